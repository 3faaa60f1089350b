#pragma once
// The FILTER records of PlaceObject3's FILTERLIST as the file holds them
// (16.16 and 8.8 fixed point, radians, RGBA colours), with their reader and
// their writer: drop shadow, blur, glow, bevel, gradient glow and bevel,
// convolution and colour matrix.
#include "swf/format/SWFBitReader.h"
#include "swf/format/SWFRecordTypes.h"

#include <cstdint>
#include <vector>

namespace vantor {

// One FILTER: its id says which fields it holds.
struct SWFFilterRecord {
    enum Id {
        DropShadow = 0, Blur = 1, Glow = 2, Bevel = 3,
        GradientGlow = 4, Convolution = 5, ColorMatrix = 6, GradientBevel = 7
    };
    int id = DropShadow;
    // The drop shadow's and the glow's colour; a bevel's first colour, its
    // highlight, which players read before the shadow; a convolution's
    // default colour.
    SWFColour colour = 0;
    SWFColour bevelShadow = 0;                    // a bevel's second colour
    std::vector<SWFGradientRecord::Stop> stops;  // gradient glow and bevel
    int32_t blurX = 0, blurY = 0;                 // 16.16
    int32_t angle = 0, distance = 0;              // 16.16, the angle in radians
    uint16_t strength = 0;                        // 8.8
    bool inner = false, knockout = false, compositeSource = false, onTop = false;
    int passes = 0;                               // 5 bits; 4 where onTop is a field
    // Convolution: columns and rows, then matrixX × matrixY values, row by
    // row; the colour matrix: its 20 values.
    int matrixX = 0, matrixY = 0;
    float divisor = 0, bias = 0;
    std::vector<float> matrix;
    bool clamp = false, preserveAlpha = false;

    bool operator==(const SWFFilterRecord &) const = default;
};

namespace swfrecord {

constexpr int ColorMatrixValues = 20;

// The bytes writeFilter takes for f; an unknown id raises ("GetFilter"),
// as writeFilter does.
int filterBytes(const SWFFilterRecord &f);
// One FILTER from a byte boundary. An unknown id, or a record past the
// bytes, fails as a damaged file.
SWFFilterRecord readFilter(SWFBitReader &r);
// Packs f into room of filterBytes(f) bytes; the bits written (whole
// bytes). Fields kept to their widths: at most 255 stops, columns and rows,
// the passes masked to their bits; a convolution writes exactly its
// columns × rows values (0 past those the record holds), a colour matrix
// exactly its 20.
int writeFilter(uint8_t *at, const SWFFilterRecord &f);

} // namespace swfrecord
} // namespace vantor
