/*
 * Decodes the body of a shape tag into plain structs, in one forward pass over a reader the caller
 * supplies. The version chosen at construction decides the layout: which bounds, colour width and
 * line style form are expected, and whether start and end values come in pairs. The tag decoder
 * reads the header fields, then the style arrays, then the records, and for a morph a second list
 * of records. Mismatches are reported as non-fatal test failures, so decoding goes on and later
 * values may be misread after one.
 */
#pragma once
// A decoder of shape tags for the tests, written against the public format
// with the reading primitives: style arrays, line styles and shape records
// (turned back into absolute points), so that what the writer wrote can be
// checked field by field.
#include "swf/SWFReader.h"

#include <gtest/gtest.h>
#include <vector>

namespace vantor::swftest {

// For a morph, records and endRecords run in parallel: entry i of one turns into entry i of the
// other. Otherwise endRecords stays empty.
struct DecodedGradient {
    int spread = 0, interpolation = 0;
    std::vector<std::pair<int, uint32_t>> records; // ratio, colour (RGBA, red low)
    std::vector<std::pair<int, uint32_t>> endRecords;
    int focalPoint = 0;
};

// The type decides which other fields were read; the rest keep their defaults, and the end fields
// are filled for morphs only.
struct DecodedFill {
    int type = -1;
    uint32_t color = 0, endColor = 0;
    SWFMatrix matrix, endMatrix;
    DecodedGradient gradient;
    int bitmapId = 0;
};

struct DecodedLine {
    int width = 0, endWidth = 0;
    int startCap = 0, join = 0, endCap = 0;
    bool hasFill = false, noHScale = false, noVScale = false, pixelHinting = false, noClose = false;
    int miterLimit = 0;
    uint32_t color = 0, endColor = 0;
    DecodedFill fill;
};

// Style indices count only when their has flag is set: 0 with the flag selects no style, while 0
// without it means the selection did not change. fills and lines hold the arrays that came with
// this record, not those of the tag.
struct DecodedRecord {
    int type = 0; // 0 style change, 16 curve, 17 line
    bool newStyles = false, hasFill0 = false, hasFill1 = false, hasLine = false, hasMove = false;
    int fill0 = 0, fill1 = 0, line = 0;
    std::vector<DecodedFill> fills;
    std::vector<DecodedLine> lines;
    int numBits = 0; // edges: the written NumBits + 2
    int32_t x = 0, y = 0;   // pen after the record (absolute)
    int32_t cx = 0, cy = 0; // curve control (absolute)
};

// flags stays -1 when the layout has no flags byte. Offset and offsetFieldEnd are set for morphs
// only.
struct DecodedShape {
    int id = 0;
    SWFRect bounds, endBounds, edgeBounds, endEdgeBounds;
    int flags = -1;
    uint32_t offset = 0;
    int offsetFieldEnd = 0;
    std::vector<DecodedFill> fills;
    std::vector<DecodedLine> lines;
    std::vector<DecodedRecord> records, endRecords;
};

class ShapeDecoder {
public:
    // version: 1 to 4 for DefineShape n, -1 and -2 for the morph shapes.
    explicit ShapeDecoder(SWFReader &r, int version) : m_r(r), m_ver(version) {}

    // Versions 1 and 2 store no alpha, so it is set to opaque. In version 1 the bytes 11 22 33
    // give 0xFF332211.
    uint32_t color()
    {
        const uint32_t r = m_r.GetUI(1), g = m_r.GetUI(1), b = m_r.GetUI(1);
        const uint32_t a = (m_ver == 1 || m_ver == 2) ? 255 : m_r.GetUI(1);
        return r | g << 8 | b << 16 | a << 24;
    }
    bool morph() const { return m_ver < 0; }

    int count()
    {
        int n = int(m_r.GetUI(1));
        // A byte of 255 is an escape: the real count follows in two bytes, so counts from 255 up
        // fit too.
        if (n == 255)
            n = int(m_r.GetUI(2));
        return n;
    }

    DecodedFill fill()
    {
        DecodedFill f;
        f.type = int(m_r.GetUI(1));
        if (f.type == 0) {
            f.color = color();
            if (morph())
                f.endColor = color();
        } else if (f.type == 0x10 || f.type == 0x12 || f.type == 0x13) {
            f.matrix = m_r.ReadMatrixRecord();
            if (morph())
                f.endMatrix = m_r.ReadMatrixRecord();
            // A matrix is packed in bits and may end inside a byte, while the gradient starts on a
            // whole one.
            m_r.ByteAlign();
            if (morph()) {
                // Morph gradients spend the whole byte on the count and interleave start and end
                // records, so the two lists are filled in turn.
                const int n = int(m_r.GetUI(1));
                for (int i = 0; i < n; ++i) {
                    const int r0 = int(m_r.GetUI(1));
                    const uint32_t c0 = color();
                    f.gradient.records.push_back({r0, c0});
                    const int r1 = int(m_r.GetUI(1));
                    const uint32_t c1 = color();
                    f.gradient.endRecords.push_back({r1, c1});
                }
            } else {
                // One byte holds all three values: 0x43 gives spread 1, interpolation 0 and 3
                // records.
                f.gradient.spread = int(m_r.GetBits(2));
                f.gradient.interpolation = int(m_r.GetBits(2));
                const int n = int(m_r.GetBits(4));
                for (int i = 0; i < n; ++i) {
                    const int ratio = int(m_r.GetUI(1));
                    f.gradient.records.push_back({ratio, color()});
                }
                if (f.type == 0x13)
                    f.gradient.focalPoint = int(int16_t(m_r.GetUI(2)));
            }
        } else if (f.type >= 0x40 && f.type <= 0x43) {
            f.bitmapId = int(m_r.GetUI(2));
            f.matrix = m_r.ReadMatrixRecord();
            if (morph())
                f.endMatrix = m_r.ReadMatrixRecord();
        } else {
            // The length of an unknown fill cannot be told, so what is read after this failure has
            // no meaning.
            ADD_FAILURE() << "fill type " << f.type;
        }
        m_r.ByteAlign();
        return f;
    }

    DecodedLine line()
    {
        DecodedLine l;
        l.width = int(m_r.GetUI(2));
        if (morph())
            l.endWidth = int(m_r.GetUI(2));
        // This line form packs its caps, join and switches into 16 bits, which add up to two whole
        // bytes, so the reads after them start aligned.
        if (m_ver == 4 || m_ver == -2) {
            l.startCap = int(m_r.GetBits(2));
            l.join = int(m_r.GetBits(2));
            l.hasFill = m_r.GetBits(1);
            l.noHScale = m_r.GetBits(1);
            l.noVScale = m_r.GetBits(1);
            l.pixelHinting = m_r.GetBits(1);
            EXPECT_EQ(m_r.GetBits(5), 0u);
            l.noClose = m_r.GetBits(1);
            l.endCap = int(m_r.GetBits(2));
            if (l.join == 2)
                l.miterLimit = int(m_r.GetUI(2));
            // A fill takes the place of the colour, so no colour bytes follow and the function
            // returns early.
            if (l.hasFill) {
                l.fill = fill();
                return l;
            }
        }
        l.color = color();
        if (morph())
            l.endColor = color();
        return l;
    }

    void styles(std::vector<DecodedFill> &fills, std::vector<DecodedLine> &lines)
    {
        // The count is read once, in the loop's initialiser. All fills come before the line count,
        // so the two loops cannot be swapped.
        for (int i = 0, n = count(); i < n; ++i)
            fills.push_back(fill());
        for (int i = 0, n = count(); i < n; ++i)
            lines.push_back(line());
    }

    // A SHAPE from the current position up to its end record.
    std::vector<DecodedRecord> records(bool endEdges = false)
    {
        // These widths apply to the style indices until a record with new styles brings its own
        // pair.
        int fillBits = int(m_r.GetBits(4)), lineBits = int(m_r.GetBits(4));
        std::vector<DecodedRecord> out;
        int32_t x = 0, y = 0;
        for (;;) {
            DecodedRecord rec;
            if (m_r.GetBits(1)) {
                const bool straight = m_r.GetBits(1);
                // The field stores the width less 2, so a written 3 means that the deltas take 5
                // bits each.
                const int n = int(m_r.GetBits(4)) + 2;
                rec.numBits = n;
                if (straight) {
                    rec.type = 17;
                    // A first set bit means both deltas are present. Otherwise a second bit picks
                    // a vertical line, with y alone, or a horizontal one, with x alone.
                    if (m_r.GetBits(1)) {
                        x += m_r.GetSBits(n);
                        y += m_r.GetSBits(n);
                    } else if (m_r.GetBits(1)) {
                        y += m_r.GetSBits(n);
                    } else {
                        x += m_r.GetSBits(n);
                    }
                } else {
                    rec.type = 16;
                    // The control point is relative to the pen, and the end point to the control
                    // point. From pen (100, 50), deltas (10, 0) and (10, 20) give control (110,
                    // 50) and pen (120, 70).
                    rec.cx = x + m_r.GetSBits(n);
                    rec.cy = y + m_r.GetSBits(n);
                    x = rec.cx + m_r.GetSBits(n);
                    y = rec.cy + m_r.GetSBits(n);
                }
            } else {
                rec.newStyles = m_r.GetBits(1);
                rec.hasLine = m_r.GetBits(1);
                rec.hasFill1 = m_r.GetBits(1);
                rec.hasFill0 = m_r.GetBits(1);
                rec.hasMove = m_r.GetBits(1);
                // A non-edge record with all five flags clear is the end record; it is not added
                // to the result.
                if (!(rec.newStyles || rec.hasLine || rec.hasFill1 || rec.hasFill0 || rec.hasMove))
                    break;
                if (rec.hasMove) {
                    const int n = int(m_r.GetBits(5));
                    // A move is measured from the shape's origin and not from the pen, hence
                    // assignment where edges add.
                    x = m_r.GetSBits(n);
                    y = m_r.GetSBits(n);
                }
                // The end shape of a morph takes its styles from the start shape, so its records
                // may only move and draw.
                EXPECT_FALSE(endEdges && (rec.newStyles || rec.hasLine || rec.hasFill0 || rec.hasFill1));
                if (rec.hasFill0)
                    rec.fill0 = int(m_r.GetBits(fillBits));
                if (rec.hasFill1)
                    rec.fill1 = int(m_r.GetBits(fillBits));
                if (rec.hasLine)
                    rec.line = int(m_r.GetBits(lineBits));
                // New styles come last in the record: the indices above were still read with the
                // old widths. Replacing the widths earlier would misread them.
                if (rec.newStyles) {
                    m_r.ByteAlign();
                    styles(rec.fills, rec.lines);
                    fillBits = int(m_r.GetBits(4));
                    lineBits = int(m_r.GetBits(4));
                }
            }
            rec.x = x;
            rec.y = y;
            out.push_back(rec);
        }
        return out;
    }

    // The body of a shape tag (after the tag header).
    DecodedShape tag()
    {
        DecodedShape s;
        s.id = int(m_r.GetUI(2));
        s.bounds = m_r.ReadRect();
        if (m_ver == 4) {
            s.edgeBounds = m_r.ReadRect();
            m_r.ByteAlign();
            s.flags = int(m_r.GetUI(1));
        }
        if (morph()) {
            s.endBounds = m_r.ReadRect();
            if (m_ver == -2) {
                s.edgeBounds = m_r.ReadRect();
                s.endEdgeBounds = m_r.ReadRect();
                m_r.ByteAlign();
                s.flags = int(m_r.GetUI(1));
            }
            // The offset counts from the end of its own field to the end edges, so that position
            // is kept for the check below.
            s.offset = m_r.GetUI(4);
            s.offsetFieldEnd = m_r.BytePos;
        }
        m_r.ByteAlign();
        styles(s.fills, s.lines);
        s.records = records();
        if (morph()) {
            // The start records can end inside a byte. With the offset field ending at 30 and the
            // end edges starting at 75, the stored offset must be 45.
            m_r.ByteAlign();
            EXPECT_EQ(uint32_t(m_r.BytePos - s.offsetFieldEnd), s.offset);
            s.endRecords = records(true);
        }
        m_r.ByteAlign();
        return s;
    }

private:
    // Held by reference: the reader must outlive the decoder, and its position moves on with each
    // read.
    SWFReader &m_r;
    int m_ver;
};

// Gives the version the decoder's constructor expects, negative for morphs. 0 means the code is no
// shape tag, so test for it before making a decoder.
inline int shapeVersionOf(int tagCode)
{
    switch (tagCode) {
    case 2:
        return 1;
    case 22:
        return 2;
    case 32:
        return 3;
    case 83:
        return 4;
    case 46:
        return -1;
    case 84:
        return -2;
    default:
        return 0;
    }
}

} // namespace vantor::swftest
