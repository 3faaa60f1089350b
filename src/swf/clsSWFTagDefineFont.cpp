/*
 * Writes a font tag, either a bare table of glyph shapes or the fuller version with name, codes
 * and metrics. Offsets are not known in advance, so Save reserves the table and WriteGlyphShapes
 * fills in each entry as it reaches the glyph. Glyphs, codes and advances are matched by position,
 * so their order must agree.
 */
#include "swf/clsSWFTagDefineFont.h"

#include "model/library/clsFontObject.h"
#include "platform/codepage.h"

namespace vantor {

namespace {
quint32 ansiCode(QChar c)
{
    return clsFontObject::GlyphCode(c, true);
}
} // namespace

// Expects BytePos just past the reserved table. Offsets count from tableStart: with 3 glyphs and
// 4-byte entries plus the closing one, the table takes 16 bytes and the first entry is 16.
void clsSWFTagDefineFont::WriteGlyphShapes(mdlSWFTag &out, int tableStart, int entrySize) const
{
    const int n = FontObject ? FontObject->GlyphCount() : 0;
    for (int i = 1; i <= n; ++i) {
        out.ByteAlign();
        out.PatchBytes(tableStart + (i - 1) * entrySize, entrySize, uint32_t(out.BytePos - tableStart));
        // One fill bit and no line bits: a glyph is a filled outline without strokes.
        FontObject->FontData(i)->tagShapeRecords->Save(out, 1, 0, 3);
    }
    if (Ver == 2) {
        out.ByteAlign();
        // The entry after the last glyph points at the code table, which follows the shapes.
        out.PatchBytes(tableStart + n * entrySize, entrySize, uint32_t(out.BytePos - tableStart));
    }
}

void clsSWFTagDefineFont::Save(mdlSWFTag &out)
{
    const bool device = IsDeviceFont(FontName);
    const int n = FontObject ? FontObject->GlyphCount() : 0;
    if (!device && n == 0)
        return;
    const int lengthPos = out.BeginLongTag(TagNum());
    out.SetBytes(2, m_id);
    auto reserve = [&](int bytes) {
        // Space is secured before BytePos skips over it, because the entries are patched in later.
        out.EnsureBufferSpace(bytes);
        const int start = out.BytePos;
        out.BytePos += bytes;
        return start;
    };
    if (Ver != 2) {
        const int start = reserve(n * 2);
        WriteGlyphShapes(out, start, 2);
        out.EndLongTag(lengthPos);
        return;
    }
    const int target = out.TargetVersion();
    const QString map = FontObject ? FontObject->FontMap() : QString();
    const QChar second = FontName.size() > 1 ? FontName.at(1) : QChar();
    // The character after the underscore decides: the "s" of "_sans" is 115, so that name is not
    // wide.
    const bool wideDevice = device && ansiCode(second) > 128;
    // Below version 6, codes need two bytes once some character takes more than one in ANSI: 3
    // characters giving 5 bytes are wide.
    const bool wideCodes = target >= 6 || (n > 0 && codepage::toAnsi(map).size() != map.size());
    out.SetBits(1, n > 0 ? 1 : 0);
    out.SetBits(1, device && target < 6 && wideDevice ? 1 : 0);
    out.SetBits(1, 0);
    out.SetBits(1, device && target < 6 && !wideDevice ? 1 : 0);
    out.SetBits(1, n > 0 ? 1 : 0);
    out.SetBits(1, wideCodes ? 1 : 0);
    out.SetBits(1, Italic ? 1 : 0);
    out.SetBits(1, Bold ? 1 : 0);
    out.SetBytes(1, target < 6 ? 0 : (device && !wideDevice ? 1 : 2));
    QByteArray name = mdlSWFTag::SWFStringBytes(FontName, true, target);
    // FontNameLen is one byte: a longer name is cut at a character boundary.
    if (name.size() > 255) {
        QString cut = FontName;
        while (!cut.isEmpty() && mdlSWFTag::SWFStringBytes(cut, true, target).size() > 255)
            cut.chop(1);
        name = mdlSWFTag::SWFStringBytes(cut, true, target);
    }
    out.SetBytes(1, int(name.size()));
    out.WriteByteArray(name);
    out.SetBytes(2, n);
    if (n == 0) {
        // No glyphs means the wide offsets flag is off, so the code table offset is a two-byte
        // field that points just past itself.
        out.SetBytes(2, 2);
        out.EndLongTag(lengthPos);
        return;
    }
    const int start = reserve(n * 4 + 4);
    WriteGlyphShapes(out, start, 4);
    // The map must hold one character per glyph, as the reader expects n codes.
    for (const QChar c : map) {
        if (target >= 6)
            out.SetBytes(2, c.unicode());
        else if (wideCodes)
            out.SetBytes(2, int32_t(ansiCode(c)));
        else
            out.SetBytes(1, int32_t(ansiCode(c)));
    }
    out.SetBytes(2, 0);
    out.SetBytes(2, 1024);
    out.SetBytes(2, FontLeading);
    // Letter spacing is built into the advance: 600 with a spacing of 20 is stored as 620.
    for (int i = 1; i <= n; ++i)
        out.SetBytes(2, FontObject->FontData(i)->CellIncX + FontCharSpace);
    for (int i = 1; i <= n; ++i)
        out.WriteRect(0, 0, 0, 0);
    // No kerning pairs.
    out.SetBytes(2, 0);
    out.EndLongTag(lengthPos);
}

} // namespace vantor
