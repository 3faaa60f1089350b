#pragma once
// A tiny writer of SWF bytes for the player's tests: just enough to spell
// headers, tags, shapes, matrices and colour transforms by hand.
#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QVector>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <QString>
#include <initializer_list>

namespace swfb {

class Bits {
public:
    QByteArray out;
    void ub(uint32_t v, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            if (m_used == 0)
                out.append('\0');
            if ((v >> i) & 1)
                out[out.size() - 1] = char(uint8_t(out[out.size() - 1]) | (0x80 >> m_used));
            m_used = (m_used + 1) % 8;
        }
    }
    void sb(int32_t v, int bits) { ub(uint32_t(v) & (bits >= 32 ? 0xffffffffu : ((1u << bits) - 1)), bits); }
    void align() { m_used = 0; }
    void u8(int v) { align(); out.append(char(v)); }
    void u16(int v) { u8(v & 0xff); u8((v >> 8) & 0xff); }
    void u32(uint32_t v) { u16(int(v & 0xffff)); u16(int(v >> 16)); }
    void bytes(const QByteArray &b) { align(); out.append(b); }
    void rgb(QColor c) { u8(c.red()); u8(c.green()); u8(c.blue()); }
    void rgba(QColor c) { rgb(c); u8(c.alpha()); }
    void str(const char *s) { align(); out.append(s); out.append('\0'); }

private:
    int m_used = 0;
};

// Signed bits needed for every value.
inline int sbits(std::initializer_list<int32_t> vs)
{
    int n = 1;
    for (int32_t v : vs) {
        int b = 1;
        while (b < 32 && (v < -(1 << (b - 1)) || v >= (1 << (b - 1))))
            ++b;
        n = b > n ? b : n;
    }
    return n;
}

inline void rect(Bits &b, int xmin, int xmax, int ymin, int ymax)
{
    b.align();
    const int n = sbits({xmin, xmax, ymin, ymax});
    b.ub(n, 5);
    b.sb(xmin, n);
    b.sb(xmax, n);
    b.sb(ymin, n);
    b.sb(ymax, n);
    b.align();
}

// A matrix's scale or skew pair as 16.16 numbers: their width, then each.
inline void fixedPair(Bits &b, double first, double second)
{
    constexpr double FixedOne = 65536;
    const int32_t a = int32_t(first * FixedOne), c = int32_t(second * FixedOne);
    const int n = sbits({a, c});
    b.ub(n, 5);
    b.sb(a, n);
    b.sb(c, n);
}

// Scale and skew as plain numbers (16.16 inside), translation in twips.
inline void matrix(Bits &b, double sx = 1, double sy = 1, double r0 = 0, double r1 = 0, int tx = 0, int ty = 0)
{
    b.align();
    const bool scale = sx != 1 || sy != 1, rot = r0 != 0 || r1 != 0;
    b.ub(scale, 1);
    if (scale)
        fixedPair(b, sx, sy);
    b.ub(rot, 1);
    if (rot)
        fixedPair(b, r0, r1);
    const int n = (tx || ty) ? sbits({tx, ty}) : 0;
    b.ub(n, 5);
    b.sb(tx, n);
    b.sb(ty, n);
    b.align();
}

// CXFORMWITHALPHA: mult in 1/256, add in 0..255 units.
inline void cxform(Bits &b, std::initializer_list<int> mult, std::initializer_list<int> add, bool alpha = true)
{
    b.align();
    const bool hasMult = mult.size() > 0, hasAdd = add.size() > 0;
    b.ub(hasAdd, 1);
    b.ub(hasMult, 1);
    int n = 1;
    for (int v : mult)
        n = std::max(n, sbits({v}));
    for (int v : add)
        n = std::max(n, sbits({v}));
    b.ub(n, 4);
    const size_t count = alpha ? 4 : 3;
    if (hasMult)
        for (size_t i = 0; i < count; ++i)
            b.sb(mult.begin()[i], n);
    if (hasAdd)
        for (size_t i = 0; i < count; ++i)
            b.sb(add.begin()[i], n);
    b.align();
}

inline QByteArray tag(int code, const QByteArray &body, bool longForm = false)
{
    Bits b;
    if (body.size() < 0x3f && !longForm) {
        b.u16((code << 6) | int(body.size()));
    } else {
        b.u16((code << 6) | 0x3f);
        b.u32(uint32_t(body.size()));
    }
    b.bytes(body);
    return b.out;
}

inline QByteArray zlib(const QByteArray &data)
{
    uLongf len = compressBound(uLong(data.size()));
    QByteArray out(int(len), '\0');
    compress(reinterpret_cast<Bytef *>(out.data()), &len, reinterpret_cast<const Bytef *>(data.constData()),
             uLong(data.size()));
    out.resize(int(len));
    return out;
}

// DefineBitsLossless2 of 32-bit pixels, row by row: each colour's alpha,
// then its red, green and blue as given (the tag keeps them premultiplied).
inline QByteArray losslessBitmap(int id, int width, int height, std::initializer_list<QColor> pixels)
{
    Bits pix;
    for (QColor c : pixels) {
        pix.u8(c.alpha());
        pix.rgb(c);
    }
    Bits b;
    b.u16(id);
    b.u8(5); // 32-bit pixels
    b.u16(width);
    b.u16(height);
    b.bytes(zlib(pix.out));
    return tag(36, b.out);
}

// A whole movie: stage in twips, frame rate, frame count, tags (End added).
inline QByteArray movie(const QByteArray &tags, int width = 2000, int height = 2000, int frames = 1,
                        int version = 8, bool compressed = false, double rate = 12)
{
    Bits body;
    rect(body, 0, width, 0, height);
    body.u16(int(rate * 256));
    body.u16(frames);
    body.bytes(tags);
    body.bytes(tag(0, {}));
    Bits head;
    head.bytes(compressed ? "CWS" : "FWS");
    head.u8(version);
    head.u32(uint32_t(body.out.size() + 8));
    head.bytes(compressed ? zlib(body.out) : body.out);
    return head.out;
}

// Shape records over a bit stream, after the styles.
class ShapeWriter {
public:
    ShapeWriter(int fillBits = 4, int lineBits = 4) : m_fb(fillBits), m_lb(lineBits)
    {
        bits.u8((fillBits << 4) | lineBits);
    }
    // Style change: -1 leaves a field unchanged.
    ShapeWriter &style(int fill0, int fill1, int line, bool move = false, int x = 0, int y = 0)
    {
        bits.ub(0, 1);
        bits.ub(0, 1); // new styles
        bits.ub(line >= 0, 1);
        bits.ub(fill1 >= 0, 1);
        bits.ub(fill0 >= 0, 1);
        bits.ub(move, 1);
        if (move) {
            const int n = sbits({x, y});
            bits.ub(n, 5);
            bits.sb(x, n);
            bits.sb(y, n);
        }
        if (fill0 >= 0)
            bits.ub(fill0, m_fb);
        if (fill1 >= 0)
            bits.ub(fill1, m_fb);
        if (line >= 0)
            bits.ub(line, m_lb);
        return *this;
    }
    ShapeWriter &moveTo(int x, int y) { return style(-1, -1, -1, true, x, y); }
    ShapeWriter &line(int dx, int dy)
    {
        const int n = std::max(2, sbits({dx, dy}));
        bits.ub(1, 1);
        bits.ub(1, 1);
        bits.ub(n - 2, 4);
        bits.ub(1, 1); // general line
        bits.sb(dx, n);
        bits.sb(dy, n);
        return *this;
    }
    ShapeWriter &curve(int cdx, int cdy, int adx, int ady)
    {
        const int n = std::max(2, sbits({cdx, cdy, adx, ady}));
        bits.ub(1, 1);
        bits.ub(0, 1);
        bits.ub(n - 2, 4);
        bits.sb(cdx, n);
        bits.sb(cdy, n);
        bits.sb(adx, n);
        bits.sb(ady, n);
        return *this;
    }
    // A closed axis-aligned rectangle from the pen at (x, y).
    ShapeWriter &rect(int x, int y, int w, int h)
    {
        moveTo(x, y);
        return line(w, 0).line(0, h).line(-w, 0).line(0, -h);
    }
    QByteArray end()
    {
        bits.ub(0, 6);
        bits.align();
        return bits.out;
    }
    Bits bits;

private:
    int m_fb, m_lb;
};

// Fill style bytes: a solid colour (RGBA from shape version 3).
inline QByteArray solidFill(QColor c, int shapeVersion = 3)
{
    Bits b;
    b.u8(0);
    if (shapeVersion >= 3)
        b.rgba(c);
    else
        b.rgb(c);
    return b.out;
}

// DefineShape{version} of one style group: fills and lines already written.
inline QByteArray defineShape(int id, int version, const QVector<QByteArray> &fills,
                              const QVector<QByteArray> &lines, const QByteArray &records,
                              int bx0 = 0, int bx1 = 2000, int by0 = 0, int by1 = 2000)
{
    Bits b;
    b.u16(id);
    rect(b, bx0, bx1, by0, by1);
    if (version == 4) {
        rect(b, bx0, bx1, by0, by1);
        b.u8(0);
    }
    b.u8(int(fills.size()));
    for (const auto &f : fills)
        b.bytes(f);
    b.u8(int(lines.size()));
    for (const auto &l : lines)
        b.bytes(l);
    b.bytes(records);
    const int code = version == 1 ? 2 : version == 2 ? 22 : version == 3 ? 32 : 83;
    return tag(code, b.out);
}

// A filled rectangle shape with one solid style.
inline QByteArray rectShape(int id, QColor c, int x, int y, int w, int h)
{
    ShapeWriter s;
    s.style(-1, 1, -1).rect(x, y, w, h);
    return defineShape(id, 3, {solidFill(c)}, {}, s.end(), x, x + w, y, y + h);
}

// PlaceObject2 with a character (new) and an optional matrix translation.
inline QByteArray place(int id, int depth, int tx = 0, int ty = 0, double sx = 1, double sy = 1)
{
    Bits b;
    b.u8(0x02 | 0x04);
    b.u16(depth);
    b.u16(id);
    matrix(b, sx, sy, 0, 0, tx, ty);
    return tag(26, b.out);
}

inline QByteArray showFrame()
{
    return tag(1, {});
}

inline QByteArray background(QColor c)
{
    Bits b;
    b.rgb(c);
    return tag(9, b.out);
}

} // namespace swfb

namespace swfb {

// DefineEditText with the parts a test names (bounds in twips); the flags
// follow what is given, as Flash writes them.
struct EditText {
    int id = 1;
    int x0 = 0, x1 = 2000, y0 = 0, y1 = 400;
    const char *text = ""; // null: none
    int fontId = 0;        // 0: none
    int height = 240;      // twips, with a font
    bool colour = true;    // black
    const char *variable = "";
    bool wordWrap = false, multiline = false, readOnly = false;
    bool outlines = false, html = false, border = false;
    // Over the rectangle's twips, its right and bottom edges within.
    EditText &over(QRect bounds)
    {
        x0 = bounds.left();
        x1 = bounds.right() + 1;
        y0 = bounds.top();
        y1 = bounds.bottom() + 1;
        return *this;
    }
    QByteArray bytes() const
    {
        Bits b;
        b.u16(id);
        rect(b, x0, x1, y0, y1);
        b.u8((text ? 0x80 : 0) | (wordWrap ? 0x40 : 0) | (multiline ? 0x20 : 0) | (readOnly ? 0x08 : 0)
             | (colour ? 0x04 : 0) | (fontId ? 0x01 : 0));
        b.u8((border ? 0x08 : 0) | (html ? 0x02 : 0) | (outlines ? 0x01 : 0));
        if (fontId) {
            b.u16(fontId);
            b.u16(height);
        }
        if (colour)
            b.rgba(Qt::black);
        b.str(variable);
        if (text)
            b.str(text);
        return tag(37, b.out);
    }
};

// PlaceObject3 with the optional parts a test names; flags follow the tag.
struct Place3 {
    int depth = 1;
    int charId = -1; // -1: none (a move)
    bool move = false;
    int tx = 0, ty = 0;
    double sx = 1, sy = 1;
    bool hasMatrix = true;
    int ratio = -1;
    int clipDepth = 0;
    int blend = 0;
    QByteArray filters; // the filter list bytes (count first)
    const char *name = nullptr;
    bool cacheAsBitmap = false;
    QByteArray bytes() const
    {
        Bits b;
        int f = (move ? 1 : 0) | (charId >= 0 ? 2 : 0) | (hasMatrix ? 4 : 0) | (ratio >= 0 ? 0x10 : 0)
                | (name ? 0x20 : 0) | (clipDepth ? 0x40 : 0);
        int f2 = (filters.isEmpty() ? 0 : 1) | (blend ? 2 : 0) | (cacheAsBitmap ? 4 : 0);
        b.u8(f);
        b.u8(f2);
        b.u16(depth);
        if (charId >= 0)
            b.u16(charId);
        if (hasMatrix)
            matrix(b, sx, sy, 0, 0, tx, ty);
        if (ratio >= 0)
            b.u16(ratio);
        if (name)
            b.str(name);
        if (clipDepth)
            b.u16(clipDepth);
        if (!filters.isEmpty())
            b.bytes(filters);
        if (blend)
            b.u8(blend);
        if (cacheAsBitmap)
            b.u8(1);
        return tag(70, b.out);
    }
};

inline QByteArray remove(int depth)
{
    Bits b;
    b.u16(depth);
    return tag(28, b.out);
}

inline QByteArray sprite(int id, int frames, const QByteArray &tags)
{
    Bits b;
    b.u16(id);
    b.u16(frames);
    b.bytes(tags);
    b.bytes(tag(0, {}));
    return tag(39, b.out, true);
}

// DefineMorphShape of character id: a red square at x 0..400 twips turning
// into a blue one at x 1000..1400 (y 0..400 throughout), no line styles.
inline QByteArray movingSquareMorph(int id)
{
    Bits b;
    b.u16(id);
    rect(b, 0, 400, 0, 400);
    rect(b, 1000, 1400, 0, 400);
    Bits fills;
    fills.u8(1);
    fills.u8(0);
    fills.rgba(Qt::red);
    fills.rgba(Qt::blue);
    fills.u8(0); // no line styles
    ShapeWriter start;
    start.style(-1, 1, -1).rect(0, 0, 400, 400);
    const QByteArray startEdges = start.end();
    ShapeWriter end;
    end.rect(1000, 0, 400, 400);
    const QByteArray endEdges = end.end();
    b.u32(uint32_t(fills.out.size() + startEdges.size()));
    b.bytes(fills.out);
    b.bytes(startEdges);
    b.bytes(endEdges);
    return tag(46, b.out, true);
}

// DefineFont2 (or 3, or 1 with its info) with square glyphs: glyph i covers (0, -size)..(size, 0)
// in font units, for the characters of codes.
// fontLeading: the font's own leading, in font units (its em is 1024, or 20480 in DefineFont3).
inline QByteArray squareFont(int id, const QString &codes, int version = 2, const char *name = "Sq", int fontLeading = 0)
{
    const int em = version == 3 ? 20480 : 1024;
    const int size = em / 2;
    QVector<QByteArray> glyphs;
    for (int i = 0; i < codes.size(); ++i) {
        ShapeWriter s(1, 0);
        s.style(-1, 1, -1, true, 0, 0).line(size, 0).line(0, -size).line(-size, 0).line(0, size);
        glyphs.push_back(s.end());
    }
    if (version == 1) { // DefineFont and DefineFontInfo
        Bits f;
        f.u16(id);
        int off = int(2 * codes.size());
        for (const auto &g : glyphs) {
            f.u16(off);
            off += int(g.size());
        }
        for (const auto &g : glyphs)
            f.bytes(g);
        Bits info;
        info.u16(id);
        info.u8(int(strlen(name)));
        info.bytes(name);
        info.u8(0x01); // wide codes
        for (QChar c : codes)
            info.u16(c.unicode());
        return tag(10, f.out, true) + tag(13, info.out, true);
    }
    Bits b;
    b.u16(id);
    b.u8(0x80 | 0x04 | 0x08); // layout, wide codes, wide offsets
    b.u8(1);
    b.u8(int(strlen(name)));
    b.bytes(name);
    b.u16(int(codes.size()));
    uint32_t off = uint32_t(4 * (codes.size() + 1));
    for (const auto &g : glyphs) {
        b.u32(off);
        off += uint32_t(g.size());
    }
    b.u32(off);
    for (const auto &g : glyphs)
        b.bytes(g);
    for (QChar c : codes)
        b.u16(c.unicode());
    b.u16(em * 3 / 4); // ascent
    b.u16(em / 4);     // descent
    b.u16(fontLeading);
    for (int i = 0; i < codes.size(); ++i)
        b.u16(em * 3 / 4); // advance
    for (int i = 0; i < codes.size(); ++i)
        rect(b, 0, size, -size, 0);
    b.u16(0); // no kerning
    return tag(version == 3 ? 75 : 48, b.out, true);
}

// A button over a 1000-twip square: up red, over green, down blue, its hit
// area the left half. DefineButton (version 1) or DefineButton2.
inline QByteArray buttonMovie(int version)
{
    auto record = [version](int states, int id, int depth) {
        Bits b;
        b.u8(states);
        b.u16(id);
        b.u16(depth);
        matrix(b);
        if (version == 2)
            cxform(b, {}, {});
        return b.out;
    };
    Bits btn;
    btn.u16(30);
    if (version == 2) {
        btn.u8(0);
        btn.u16(0);
    }
    btn.bytes(record(1, 1, 1) + record(2, 2, 1) + record(4, 3, 1) + record(8, 4, 1));
    btn.u8(0);
    if (version == 1)
        btn.u8(0); // no actions
    return movie(background(Qt::white) + rectShape(1, Qt::red, 0, 0, 1000, 1000)
                 + rectShape(2, Qt::green, 0, 0, 1000, 1000) + rectShape(3, Qt::blue, 0, 0, 1000, 1000)
                 + rectShape(4, Qt::black, 0, 0, 500, 1000) + tag(version == 2 ? 34 : 7, btn.out) + place(30, 1)
                 + showFrame());
}

} // namespace swfb
