/*
 * Turns the bits of style, matrix and colour records into the plain structs of SWFRecordTypes. The
 * functions share one SWFBitReader, whose position moves with each read, so the order of the calls
 * is the record layout and cannot be rearranged. Larger records call the smaller readers in turn,
 * down from line style to fill, gradient and colour. A field the record leaves out keeps the value
 * its struct starts with, and an unknown fill type ends the read by raising an error.
 */
#include "swf/format/SWFStyleRecords.h"

#include "foundation/VantorError.h"

namespace vantor::swfrecord {

namespace {
constexpr int kRectBitsWidth = 5;
constexpr int kMatrixBitsWidth = 5;
constexpr int kCxFormBitsWidth = 4;
constexpr int kExtendedCount = 0xFF;
// The join value after which a miter limit is stored.
constexpr int kMiterJoin = 2;
constexpr int kRGBAShapeVersion = 3;
constexpr int kLineStyle2Version = 4;

void readScalePair(SWFBitReader &r, int32_t &a, int32_t &b)
{
    const int bits = int(r.ub(kMatrixBitsWidth));
    a = r.sb(bits);
    b = r.sb(bits);
}

[[noreturn]] void raiseFillType()
{
    raiseError(ErrNo::InvalidCall, QStringLiteral("GetFillStyle"), QStringLiteral("Fill Style Typeが不正です"));
}

// The gradient head: spread, interpolation and the number of stops.
int readGradientHead(SWFBitReader &r, SWFGradientRecord &g)
{
    // Spread is in the top two bits, interpolation in the next two, the count in the low four:
    // 0x52 is spread 1, interpolation 1 and 2 stops.
    const quint8 head = r.u8();
    g.spread = (head >> 6) & 3;
    g.interpolation = (head >> 4) & 3;
    return head & 15;
}

// The LINESTYLE2 flags, from the start cap to the end cap.
void readLineStyle2Flags(SWFBitReader &r, SWFLineStyleRecord &l)
{
    // These reads take exactly 16 bits up to the end cap, so the reserved five must be read too,
    // or noClose and the end cap would come from the wrong bits.
    l.startCap = int(r.ub(2));
    l.join = int(r.ub(2));
    l.hasFill = r.flag();
    l.noHScale = r.flag();
    l.noVScale = r.flag();
    l.pixelHinting = r.flag();
    r.ub(5); // reserved
    l.noClose = r.flag();
    l.endCap = int(r.ub(2));
    l.hasMiterLimit = l.join == kMiterJoin;
    if (l.hasMiterLimit)
        l.miterLimit = r.u16();
}
} // namespace

SWFRect readRect(SWFBitReader &r)
{
    // Skips what the record before left unread of its last byte, as records do not align after
    // themselves.
    r.align();
    const int bits = int(r.ub(kRectBitsWidth));
    SWFRect rect;
    rect.Xmin = r.sb(bits);
    rect.Xmax = r.sb(bits);
    rect.Ymin = r.sb(bits);
    rect.Ymax = r.sb(bits);
    return rect;
}

SWFMatrix readMatrix(SWFBitReader &r)
{
    r.align();
    SWFMatrix m;
    if (r.flag())
        readScalePair(r, m.ScaleX, m.ScaleY);
    if (r.flag())
        readScalePair(r, m.RotateSkew0, m.RotateSkew1);
    // The translation has no presence flag, unlike the two parts before it, so its width field is
    // always read.
    readScalePair(r, m.TranslateX, m.TranslateY);
    return m;
}

SWFColour readRGB(SWFBitReader &r)
{
    // The record holds no alpha, so the top byte is set to 0xFF, which makes the colour opaque.
    return r.unsignedBytes(3) | 0xFF000000u;
}

SWFColour readRGBA(SWFBitReader &r)
{
    return r.u32();
}

SWFColorTransform readCxForm(SWFBitReader &r, bool withAlpha)
{
    r.align();
    SWFColorTransform t;
    // The add flag comes first in the record although the multiplier terms come before the
    // additions. The two declarators are evaluated left to right, so swapping them would swap the
    // flags.
    const bool hasAdd = r.flag(), hasMult = r.flag();
    // One width serves the multipliers and the additions alike, and it is read even when neither
    // follows.
    const int bits = int(r.ub(kCxFormBitsWidth));
    if (hasMult) {
        t.MultRed = r.sb(bits);
        t.MultGreen = r.sb(bits);
        t.MultBlue = r.sb(bits);
        if (withAlpha)
            t.MultAlpha = r.sb(bits);
    }
    if (hasAdd) {
        t.AddRed = r.sb(bits);
        t.AddGreen = r.sb(bits);
        t.AddBlue = r.sb(bits);
        if (withAlpha)
            t.AddAlpha = r.sb(bits);
    }
    return t;
}

SWFColour readShapeColour(SWFBitReader &r, int shapeVersion)
{
    return shapeVersion >= kRGBAShapeVersion ? readRGBA(r) : readRGB(r);
}

void readGradientStops(SWFBitReader &r, int count, int shapeVersion, SWFGradientRecord &g)
{
    g.stops.resize(std::size_t(count));
    for (auto &stop : g.stops) {
        stop.ratio = r.u8();
        stop.colour = readShapeColour(r, shapeVersion);
    }
}

SWFGradientRecord readGradient(SWFBitReader &r, int shapeVersion, bool focal)
{
    SWFGradientRecord g;
    // The head is read while the arguments are evaluated, so before the stops, and hands its count
    // straight on.
    readGradientStops(r, readGradientHead(r, g), shapeVersion, g);
    if (focal)
        g.focal = r.s16();
    return g;
}

SWFFillStyleRecord readFillStyle(SWFBitReader &r, int shapeVersion)
{
    SWFFillStyleRecord f;
    f.type = r.u8();
    if (f.type == SWFFillStyleRecord::Solid) {
        f.colour = readShapeColour(r, shapeVersion);
    } else if (f.isGradient()) {
        f.matrix = readMatrix(r);
        f.gradient = readGradient(r, shapeVersion, f.type == SWFFillStyleRecord::Focal);
    } else if (f.isBitmap()) {
        f.bitmapId = r.u16();
        f.matrix = readMatrix(r);
    } else {
        raiseFillType();
    }
    return f;
}

SWFLineStyleRecord readLineStyle(SWFBitReader &r, int shapeVersion)
{
    SWFLineStyleRecord l;
    l.width = r.u16();
    if (shapeVersion < kLineStyle2Version) {
        l.colour = readShapeColour(r, shapeVersion);
        return l;
    }
    readLineStyle2Flags(r, l);
    if (l.hasFill)
        l.fill = readFillStyle(r, shapeVersion);
    else
        l.colour = readRGBA(r);
    return l;
}

int readStyleCount(SWFBitReader &r, bool extended)
{
    const int count = r.u8();
    // Where extended is false, 255 is an ordinary count and nothing more is read.
    return count == kExtendedCount && extended ? r.u16() : count;
}

void readMorphFillStyle(SWFBitReader &r, SWFFillStyleRecord &a, SWFFillStyleRecord &b)
{
    // The record holds a single type for the pair, so both styles get it and the tests below need
    // look only at a.
    a.type = b.type = r.u8();
    if (a.type == SWFFillStyleRecord::Solid) {
        a.colour = readRGBA(r);
        b.colour = readRGBA(r);
    } else if (a.isGradient()) {
        a.matrix = readMatrix(r);
        b.matrix = readMatrix(r);
        const int count = readGradientHead(r, a.gradient);
        b.gradient.spread = a.gradient.spread;
        b.gradient.interpolation = a.gradient.interpolation;
        a.gradient.stops.resize(std::size_t(count));
        b.gradient.stops.resize(std::size_t(count));
        // The stops are interleaved, start then end for each index, not one whole gradient after
        // the other.
        for (int k = 0; k < count; ++k) {
            a.gradient.stops[std::size_t(k)].ratio = r.u8();
            a.gradient.stops[std::size_t(k)].colour = readRGBA(r);
            b.gradient.stops[std::size_t(k)].ratio = r.u8();
            b.gradient.stops[std::size_t(k)].colour = readRGBA(r);
        }
        if (a.type == SWFFillStyleRecord::Focal) {
            a.gradient.focal = r.s16();
            b.gradient.focal = r.s16();
        }
    } else if (a.isBitmap()) {
        a.bitmapId = b.bitmapId = r.u16();
        a.matrix = readMatrix(r);
        b.matrix = readMatrix(r);
    } else {
        raiseFillType();
    }
}

void readMorphLineStyle(SWFBitReader &r, int morphVersion, SWFLineStyleRecord &a, SWFLineStyleRecord &b)
{
    a.width = r.u16();
    b.width = r.u16();
    if (morphVersion < 2) {
        a.colour = readRGBA(r);
        b.colour = readRGBA(r);
        return;
    }
    readLineStyle2Flags(r, a);
    // The flags, caps and miter limit are stored once for the pair, so b takes them by copying a.
    // The copy would also overwrite the end width already read, hence it is kept aside and put
    // back. The copy must come before the fills or colours are read, which differ between the two.
    const uint16_t endWidth = b.width;
    b = a;
    b.width = endWidth;
    if (a.hasFill) {
        readMorphFillStyle(r, a.fill, b.fill);
    } else {
        a.colour = readRGBA(r);
        b.colour = readRGBA(r);
    }
}

} // namespace vantor::swfrecord
