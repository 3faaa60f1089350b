#pragma once
// The glyphs of one face and style: one per character of FontMap, kept in
// ascending glyph code (the ANSI code page's code in Shift_JIS mode, the
// UTF-16 code unit otherwise), as the SWF font's code table requires.
#include "model/timeline/ModelRevision.h"
#include "model/library/clsFontData.h"

#include <QString>
#include <memory>
#include <vector>

namespace vantor {

struct CharOutline;

class clsFontObject {
public:
    QString FontName; // the font key ("Face_BoIt")
    const QString &FontMap() const { return m_map; }
    int GlyphCount() const { return int(m_map.size()); }
    // The glyph at a 1-based position; outside raises the index error.
    const std::shared_ptr<clsFontData> &FontData(int index) const;

    qint32 AuthorFrame() const { return m_authorFrame; }
    // Keeps the earliest non-zero frame reported.
    void setAuthorFrame(qint32 frame);
    void InitAuthorFrame() { ModelRevision::Step(); m_authorFrame = 0; }

    bool blSJis() const { return m_sjis; }
    // A change of mode re-sorts the glyphs by the new codes.
    void setblSJis(bool v);

    // 1-based position of the character in FontMap, 0 when absent.
    int GetFontIndex(const QString &character) const;
    int GetFontIndex(QChar character) const { return int(m_map.indexOf(character)) + 1; }

    // Adds the glyph of a character from its outline, in code order.
    void AddGlyph(const QString &character, const CharOutline &outline);

    // The glyph code of a character in the mode given.
    static quint32 GlyphCode(QChar c, bool sjis);

private:
    QString m_map;
    std::vector<std::shared_ptr<clsFontData>> m_glyphs;
    bool m_sjis = false;
    qint32 m_authorFrame = 0;
};

} // namespace vantor
