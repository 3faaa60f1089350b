#pragma once
// The player's forms of the records tags share (rects, matrices, colours, cx
// forms, fill/line styles: from the shared swfrecord parser; filters).
// A matrix is read by the shared parser itself and turned by transformOf.
#include "swf/format/SWFBitReader.h"
#include "swf/format/SWFRecordTypes.h"
#include "swf/format/SWFTwips.h"

#include <QColor>
#include <QRectF>
#include <QTransform>
#include <QVector>

#include <memory>

class QImage;

namespace vantor {

// A colour transform: each channel times mult, plus add (0..255 units).
struct SwfCxForm {
    double mult[4] = {1, 1, 1, 1}; // r, g, b, a
    double add[4] = {0, 0, 0, 0};

    bool isIdentity() const;
    QColor apply(const QColor &c) const;
    // This transform applied after inner: result(c) = this(inner(c)).
    SwfCxForm after(const SwfCxForm &inner) const;
};

struct SwfGradient {
    int spread = 0;        // 0 pad, 1 reflect, 2 repeat
    int interpolation = 0; // 0 normal RGB, 1 linear RGB
    double focal = 0;      // focal gradients only, -1..1
    struct Stop {
        int ratio;
        QColor color;
    };
    QVector<Stop> stops;
};

struct SwfFillStyle {
    enum Type { Solid = 0x00, Linear = 0x10, Radial = 0x12, Focal = 0x13,
                BitmapRepeat = 0x40, BitmapClip = 0x41, BitmapRepeatHard = 0x42, BitmapClipHard = 0x43 };
    int type = Solid;
    QColor color = Qt::black;
    QTransform matrix;
    SwfGradient gradient;
    quint16 bitmapId = 0xFFFF;
    // A bitmap fill of a script's bitmap (beginBitmapFill) holds its pixels
    // here, as they are and as they go on changing; the movie's bitmap of
    // bitmapId is drawn otherwise.
    std::shared_ptr<const QImage> pixels;

    bool isGradient() const { return type == Linear || type == Radial || type == Focal; }
    bool isBitmap() const { return type >= BitmapRepeat && type <= BitmapClipHard; }
};

struct SwfLineStyle {
    double width = SwfTwipsPerPixel; // twips
    QColor color = Qt::black;
    int startCap = 0, endCap = 0; // 0 round, 1 none, 2 square
    int join = 0;                 // 0 round, 1 bevel, 2 miter
    double miterLimit = 3;
    bool hasFill = false;
    SwfFillStyle fill;
    bool noHScale = false, noVScale = false, noClose = false;
};

struct SwfFilter {
    enum Type { DropShadow = 0, Blur = 1, Glow = 2, Bevel = 3, GradientGlow = 4, Convolution = 5,
                ColorMatrix = 6, GradientBevel = 7 };
    int type = Blur;
    QColor color;  // shadow / glow colour; the bevel's first colour
    QColor color2; // the bevel's second colour
    double blurX = 0, blurY = 0, angle = 0, distance = 0, strength = 1;
    bool inner = false, knockout = false, compositeSource = true, onTop = false;
    int passes = 1;
    QVector<QColor> colors; // gradient glow / bevel
    QVector<int> ratios;
    int matrixX = 0, matrixY = 0;
    float divisor = 1, bias = 0;
    QVector<float> matrix; // convolution (X*Y) or colour matrix (20)
    QColor defaultColor;
    bool clamp = true, preserveAlpha = false;
};

namespace swfrec {

QRectF readRect(SWFBitReader &r);
// A MATRIX as the player draws it (read by swfrecord::readMatrix).
QTransform transformOf(const SWFMatrix &m);
QColor readRGB(SWFBitReader &r);
QColor readRGBA(SWFBitReader &r);
// CXFORM (withAlpha false) or CXFORMWITHALPHA.
SwfCxForm readCxForm(SWFBitReader &r, bool withAlpha);
// shapeVersion 1..4 picks RGB or RGBA and the focal form.
SwfGradient readGradient(SWFBitReader &r, int shapeVersion, bool focal);
SwfFillStyle readFillStyle(SWFBitReader &r, int shapeVersion);
QVector<SwfFillStyle> readFillStyles(SWFBitReader &r, int shapeVersion);
QVector<SwfLineStyle> readLineStyles(SWFBitReader &r, int shapeVersion);
// Morph styles come as start and end pairs.
void readMorphFillStyles(SWFBitReader &r, QVector<SwfFillStyle> &start, QVector<SwfFillStyle> &end);
void readMorphLineStyles(SWFBitReader &r, int morphVersion, QVector<SwfLineStyle> &start, QVector<SwfLineStyle> &end);
QVector<SwfFilter> readFilters(SWFBitReader &r);

// Interpolation of morph styles at ratio t (0 start, 1 end).
QColor lerp(const QColor &a, const QColor &b, double t);
QTransform lerp(const QTransform &a, const QTransform &b, double t);
SwfFillStyle lerp(const SwfFillStyle &a, const SwfFillStyle &b, double t);
SwfLineStyle lerp(const SwfLineStyle &a, const SwfLineStyle &b, double t);

} // namespace swfrec
} // namespace vantor
