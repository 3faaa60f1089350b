#pragma once
// The SWF format's small records as the file holds them: whole numbers in the
// file's own units (twips, 16.16 and 8.8 fixed point, 0xAABBGGRR colours).
// The writer, the readers and the player share these; each side converts
// them to its own forms.
#include <cstdint>
#include <vector>

namespace vantor {

struct SWFRect {
    int32_t Xmin = 0, Ymin = 0, Xmax = 0, Ymax = 0;
    bool operator==(const SWFRect &) const = default;
};

// The six values of a MATRIX: scales and rotate-skews in 16.16, translation
// in twips.
struct SWFMatrix {
    int32_t ScaleX = 65536, ScaleY = 65536;
    int32_t RotateSkew0 = 0, RotateSkew1 = 0;
    int32_t TranslateX = 0, TranslateY = 0;
    bool operator==(const SWFMatrix &) const = default;
};

// The eight terms of a colour transform with alpha (multipliers 256 = 1.0).
struct SWFColorTransform {
    int32_t MultRed = 256, MultGreen = 256, MultBlue = 256, MultAlpha = 256;
    int32_t AddRed = 0, AddGreen = 0, AddBlue = 0, AddAlpha = 0;
    bool operator==(const SWFColorTransform &) const = default;
};

struct SWFPoint {
    int32_t x = 0, y = 0;
};

// A colour as GetUI(4) reads an RGBA record: red in the low byte, alpha in
// the high one; an RGB record reads with alpha 0xFF.
using SWFColour = uint32_t;

struct SWFGradientRecord {
    int spread = 0;        // 0 pad, 1 reflect, 2 repeat
    int interpolation = 0; // 0 normal RGB, 1 linear RGB
    int16_t focal = 0;     // focal gradients only, 8.8
    struct Stop {
        uint8_t ratio = 0;
        SWFColour colour = 0;
        bool operator==(const Stop &) const = default;
    };
    std::vector<Stop> stops;
    bool operator==(const SWFGradientRecord &) const = default;
};

// One FILLSTYLE.
struct SWFFillStyleRecord {
    enum Type {
        Solid = 0x00, Linear = 0x10, Radial = 0x12, Focal = 0x13,
        BitmapRepeat = 0x40, BitmapClip = 0x41, BitmapRepeatHard = 0x42, BitmapClipHard = 0x43
    };
    int type = Solid;
    SWFColour colour = 0xFF000000u;
    SWFMatrix matrix;
    SWFGradientRecord gradient;
    uint16_t bitmapId = 0xFFFF;

    bool isGradient() const { return type == Linear || type == Radial || type == Focal; }
    bool isBitmap() const { return type >= BitmapRepeat && type <= BitmapClipHard; }
    bool operator==(const SWFFillStyleRecord &) const = default;
};

// One LINESTYLE, or LINESTYLE2 of DefineShape4 and DefineMorphShape2.
struct SWFLineStyleRecord {
    uint16_t width = 20; // twips
    SWFColour colour = 0xFF000000u;
    int startCap = 0, endCap = 0; // 0 round, 1 none, 2 square
    int join = 0;                 // 0 round, 1 bevel, 2 miter
    bool hasMiterLimit = false;   // join 2 carries the factor
    uint16_t miterLimit = 0;      // 8.8
    bool hasFill = false, noHScale = false, noVScale = false, pixelHinting = false, noClose = false;
    SWFFillStyleRecord fill;      // with hasFill
    bool operator==(const SWFLineStyleRecord &) const = default;
};

} // namespace vantor
