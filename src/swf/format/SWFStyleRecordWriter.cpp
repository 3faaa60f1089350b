/*
 * Packs gradient, fill, line and morph styles into memory the caller has already sized. The put
 * helpers write one field at a place and return where the next goes, so a record is a chain of
 * them, and bitsFrom turns the distance covered into the bit count returned. Larger records nest
 * the smaller ones: a line style may hold a fill, a fill may hold a gradient, and the outer writer
 * moves on by the inner one's count divided by 8. Field order here must stay that of the readers
 * in SWFStyleRecords.
 */
#include "swf/format/SWFStyleRecordWriter.h"

#include <algorithm>

namespace vantor::swfrecord {

namespace {
constexpr int kModeMask = 3; // the two bits of a cap, join, spread or interpolation mode

// Whole bytes, low first, from at; where the next byte goes.
uint8_t *putBytes(uint8_t *at, int n, uint32_t value)
{
    for (int i = 0; i < n; ++i)
        at[i] = uint8_t(value >> (8 * i));
    return at + n;
}

uint8_t *putShapeColour(uint8_t *at, SWFColour c, int shapeVersion)
{
    return at + (shapeVersion >= RGBAShapeVersion ? writeRGBA(at, c) : writeRGB(at, c)) / 8;
}

uint8_t *putRGBA(uint8_t *at, SWFColour c)
{
    return at + writeRGBA(at, c) / 8;
}

uint8_t *putMatrix(uint8_t *at, const SWFMatrix &m, SWFMatrixParts parts)
{
    // A matrix may end inside a byte, and the field after it starts at the next one, so its bit
    // count is rounded up: 23 bits take (23 + 7) / 8 = 3 bytes.
    return at + (writeMatrix(at, m, parts) + 7) / 8;
}

// The gradient head: spread, interpolation and the number of stops.
uint8_t *putGradientHead(uint8_t *at, const SWFGradientRecord &g, int count)
{
    *at = uint8_t((g.spread & kModeMask) << 6 | (g.interpolation & kModeMask) << 4 | count);
    return at + 1;
}

int stopCount(const SWFGradientRecord &g)
{
    // Stops past the fifteenth are not written. A count of 16 would not fit the low four bits of
    // the head and would set the lowest interpolation bit instead.
    return int(std::min<std::size_t>(g.stops.size(), GradientStopsMax));
}

int bitsFrom(const uint8_t *start, const uint8_t *end)
{
    return int(end - start) * 8;
}

uint8_t *putLineStyle2Flags(uint8_t *at, const SWFLineStyleRecord &l)
{
    // Start cap 1 with join 2 and a fill gives 0x40 | 0x20 | 0x08 = 0x68.
    at[0] = uint8_t((l.startCap & kModeMask) << 6 | (l.join & kModeMask) << 4 | (l.hasFill ? 0x08 : 0) |
                    (l.noHScale ? 0x04 : 0) | (l.noVScale ? 0x02 : 0) | (l.pixelHinting ? 0x01 : 0));
    at[1] = uint8_t((l.noClose ? 0x04 : 0) | (l.endCap & kModeMask)); // five reserved bits first
    at += 2;
    return l.hasMiterLimit ? putBytes(at, 2, l.miterLimit) : at;
}
} // namespace

int writeLineStyle2Flags(uint8_t *at, const SWFLineStyleRecord &l)
{
    return bitsFrom(at, putLineStyle2Flags(at, l));
}

int writeGradient(uint8_t *at, const SWFGradientRecord &g, int shapeVersion, bool focal)
{
    uint8_t *p = at;
    const int count = stopCount(g);
    p = putGradientHead(p, g, count);
    for (int i = 0; i < count; ++i) {
        *p++ = g.stops[std::size_t(i)].ratio;
        p = putShapeColour(p, g.stops[std::size_t(i)].colour, shapeVersion);
    }
    // The focal point follows the last stop, and only in a focal record. The cast keeps a negative
    // value's two's complement: -256 is 0xFF00, stored as 00 FF.
    if (focal)
        p = putBytes(p, FocalPointBytes, uint16_t(g.focal));
    return bitsFrom(at, p);
}

int writeMatrixFillStyle(uint8_t *at, const SWFFillStyleRecord &f, int shapeVersion, SWFMatrixParts parts)
{
    uint8_t *p = at;
    *p++ = uint8_t(f.type);
    if (f.isGradient()) {
        p = putMatrix(p, f.matrix, parts);
        p += writeGradient(p, f.gradient, shapeVersion, f.type == SWFFillStyleRecord::Focal) / 8;
    } else if (f.isBitmap()) {
        // A bitmap's id comes before the matrix, while a gradient's stops come after it.
        p = putBytes(p, 2, f.bitmapId);
        p = putMatrix(p, f.matrix, parts);
    } else {
        // writeFillStyle writes such fills itself, so this branch serves direct calls.
        p = putShapeColour(p, f.colour, shapeVersion);
    }
    return bitsFrom(at, p);
}

int writeLineStyle(uint8_t *at, const SWFLineStyleRecord &l, int shapeVersion, SWFMatrixParts fillParts)
{
    uint8_t *p = putBytes(at, 2, l.width);
    if (shapeVersion < LineStyle2ShapeVersion)
        return bitsFrom(at, putShapeColour(p, l.colour, shapeVersion));
    p = putLineStyle2Flags(p, l);
    if (l.hasFill)
        p += writeFillStyle(p, l.fill, shapeVersion, fillParts) / 8;
    else
        p = putRGBA(p, l.colour);
    return bitsFrom(at, p);
}

int writeMorphFillStyle(uint8_t *at, const SWFFillStyleRecord &start, const SWFFillStyleRecord &end,
                        SWFMatrixParts startParts, SWFMatrixParts endParts)
{
    uint8_t *p = at;
    *p++ = uint8_t(start.type);
    if (start.isGradient()) {
        p = putMatrix(p, start.matrix, startParts);
        p = putMatrix(p, end.matrix, endParts);
        // Stops are written in pairs, so the shorter gradient sets the count and neither list is
        // read past its end: 3 and 5 stops give 3 pairs.
        const int count = std::min(stopCount(start.gradient), stopCount(end.gradient));
        p = putGradientHead(p, start.gradient, count);
        for (int i = 0; i < count; ++i) {
            const auto &a = start.gradient.stops[std::size_t(i)], &b = end.gradient.stops[std::size_t(i)];
            *p++ = a.ratio;
            p = putRGBA(p, a.colour);
            *p++ = b.ratio;
            p = putRGBA(p, b.colour);
        }
        if (start.type == SWFFillStyleRecord::Focal) {
            p = putBytes(p, FocalPointBytes, uint16_t(start.gradient.focal));
            p = putBytes(p, FocalPointBytes, uint16_t(end.gradient.focal));
        }
    } else if (start.isBitmap()) {
        p = putBytes(p, 2, start.bitmapId);
        p = putMatrix(p, start.matrix, startParts);
        p = putMatrix(p, end.matrix, endParts);
    } else {
        p = putRGBA(p, start.colour);
        p = putRGBA(p, end.colour);
    }
    return bitsFrom(at, p);
}

int writeMorphLineStyle(uint8_t *at, int morphVersion, const SWFLineStyleRecord &start,
                        const SWFLineStyleRecord &end, SWFMatrixParts startParts, SWFMatrixParts endParts)
{
    uint8_t *p = putBytes(at, 2, start.width);
    p = putBytes(p, 2, end.width);
    if (morphVersion >= LineStyle2MorphVersion) {
        p = putLineStyle2Flags(p, start);
        // The fill pair stands in place of both colours, so the record ends here. The start alone
        // decides this, since the end's hasFill is not looked at.
        if (start.hasFill)
            return bitsFrom(at, p + writeMorphFillStyle(p, start.fill, end.fill, startParts, endParts) / 8);
    }
    p = putRGBA(p, start.colour);
    p = putRGBA(p, end.colour);
    return bitsFrom(at, p);
}

} // namespace vantor::swfrecord
