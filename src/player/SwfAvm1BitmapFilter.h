#pragma once
// The flash.filters classes (SWF 8): what a filter object keeps out of the
// scripts' sight, the properties that read and set it with Flash Player's
// clamping, and its conversion to and from the filter records a placed
// clip renders with.
#include "player/SwfAvm1BuiltinSupport.h"
#include "player/SwfRecords.h"

#include <array>

namespace vantor::avm1builtins {

struct SwfAvm1BitmapFilter : SwfAvm1NativeState {
    enum Kind { Bevel, Blur, ColorMatrix, Convolution, DisplacementMap, DropShadow, Glow, GradientBevel, GradientGlow };
    static constexpr int MaxGradientStops = 16;
    static constexpr int MaxMatrixSide = 15;
    static constexpr int ColorMatrixSize = 20;

    explicit SwfAvm1BitmapFilter(Kind k);

    Kind kind;
    double distance = 4;
    double angle = 0.785398163; // radians
    double blurX = 4, blurY = 4, strength = 1;
    int quality = 1;
    // The colour and its alpha (0..255); the bevel's shadow.
    quint32 color = 0;
    int alpha = 255;
    quint32 highlightColor = 0xFFFFFF;
    int highlightAlpha = 255;
    bool inner = false, knockout = false, hideObject = false, preserveAlpha = true, clamp = true;
    QString type = QStringLiteral("inner"); // bevels and gradient filters: inner, outer or full
    // Gradient stops: the first `stops` count; the rest keep what they had.
    int stops = 0;
    std::array<quint32, MaxGradientStops> colors{};
    std::array<int, MaxGradientStops> alphas{}; // 0..255
    std::array<int, MaxGradientStops> ratios{};
    QVector<double> matrix;
    int matrixX = 0, matrixY = 0;
    double divisor = 1, bias = 0;
    SwfAvm1Value mapBitmap;
    int mapX = 0, mapY = 0, componentX = 0, componentY = 0;
    double scaleX = 0, scaleY = 0;
    QString mode = QStringLiteral("wrap");

    void references(std::vector<SwfAvm1Object *> &out) const override;
};

// The filter an object stands for, or null.
SwfAvm1BitmapFilter *filterOf(const V &v);

// A property of the filter classes: its name and the functions reading and setting it.
struct FilterProperty {
    const char *name;
    SwfAvm1Native get;
    SwfAvm1Native set;
};
// The property of that name, or null.
const FilterProperty *filterProperty(const char *name);

// The filter a placed clip renders from a filter's state, and back; false
// (nothing made) for a displacement map, which placed clips do not keep.
bool filterRecord(const SwfAvm1BitmapFilter &f, SwfFilter &out);
SwfAvm1BitmapFilter filterFromRecord(const SwfFilter &r);

// A new filter object of the state's class.
V newFilterObject(SwfAvm1 &vm, const SwfAvm1BitmapFilter &f);
// A new array of copies of the filters an array holds (other elements left out).
V filterArrayCopy(SwfAvm1 &vm, const V &array);

void installBitmapFilters(SwfAvm1 &vm, SwfAvm1Object *g);

} // namespace vantor::avm1builtins
