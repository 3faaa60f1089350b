#include "model/library/clsFontAdmin.h"

#include "model/timeline/ModelRevision.h"
#include "model/library/CharOutline.h"
#include "model/library/clsPropertyText.h"
#include "swf/clsSWFTagDefineFont.h"

#include <optional>

namespace vantor {

void clsFontAdmin::setblSJis(bool v)
{
    ModelRevision::Step();
    m_sjis = v;
    for (int i = 1; i <= m_fonts.Count(); ++i)
        m_fonts.Item(i)->setblSJis(v);
}

QString clsFontAdmin::MkFontName(const QString &face, bool bold, bool italic)
{
    return face + QLatin1Char('_') + (bold ? QStringLiteral("Bo") : QString()) +
           (italic ? QStringLiteral("It") : QString());
}

int clsFontAdmin::GetIndex(const QString &key) const
{
    for (int i = 1; i <= m_fonts.Count(); ++i)
        if (m_fonts.Item(i)->FontName.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return m_fonts.Count() + 1;
}

std::shared_ptr<clsFontObject> clsFontAdmin::CinFontObject(const QString &key)
{
    ModelRevision::Step();
    const int i = GetIndex(key);
    if (i <= m_fonts.Count())
        return m_fonts.Item(i);
    auto f = std::make_shared<clsFontObject>();
    f->FontName = key;
    f->setblSJis(m_sjis);
    m_fonts.Add(f);
    return f;
}

void clsFontAdmin::addGlyphs(clsFontObject &font, const QString &chars, const QString &face, bool bold, bool italic)
{
    ModelRevision::Step();
    // Most texts of a project add no glyph: the face is described for the first one missing.
    std::optional<CharFontDescription> desc;
    const bool last = &font == m_lastFont.get();
    if (last && m_lastFontHolds.empty())
        m_lastFontHolds.assign(std::size_t(1) << 10, 0);
    for (const QChar c : chars) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        if (last) {
            quint64 &word = m_lastFontHolds[c.unicode() >> 6];
            const quint64 bit = quint64(1) << (c.unicode() & 63);
            if (word & bit)
                continue;
            if (font.GetFontIndex(c) > 0) {
                word |= bit;
                continue;
            }
        } else if (font.GetFontIndex(c) > 0) {
            continue;
        }
        if (!desc)
            desc = MakeFontDescription(face, 1024, bold, italic);
        CharOutline outline;
        GetCharOutline(outline, QString(c), *desc, !font.blSJis());
        font.AddGlyph(QString(c), outline);
    }
}

void clsFontAdmin::SetOutLine(const clsPropertyText &text)
{
    ModelRevision::Step();
    // The texts of a project mostly share a face: its font object is kept
    // from the text before (the objects stay as long as the admin does).
    const QString face = text.FontName();
    if (!m_lastFont || face != m_lastFace || text.FontBold() != m_lastBold || text.FontItalic() != m_lastItalic) {
        m_lastFont = CinFontObject(MkFontName(face, text.FontBold(), text.FontItalic()));
        m_lastFontHolds.clear();
        m_lastFace = face;
        m_lastBold = text.FontBold();
        m_lastItalic = text.FontItalic();
    }
    clsFontObject &font = *m_lastFont;
    if (face.startsWith(QLatin1Char('_')))
        return;
    addGlyphs(font, text.InitialText(), face, text.FontBold(), text.FontItalic());
    if (text.blDynamic())
        addGlyphs(font, text.DefineText(), face, text.FontBold(), text.FontItalic());
}

void clsFontAdmin::SetAuthorFrame(int i, int frame)
{
    ModelRevision::Step();
    if (i >= 1 && i <= m_fonts.Count())
        m_fonts.Item(i)->setAuthorFrame(frame);
}

void clsFontAdmin::InitAuthorFrame()
{
    ModelRevision::Step();
    for (int i = 1; i <= m_fonts.Count(); ++i)
        m_fonts.Item(i)->InitAuthorFrame();
}

SWFTagPtr clsFontAdmin::NewDefineFont(int i, const QString &name, bool bold, bool italic, int fontLeading,
                                      int fontCharSpace)
{
    auto t = std::make_shared<clsSWFTagDefineFont>();
    t->setID(i);
    t->Ver = 2;
    t->FontName = name;
    t->Bold = bold;
    t->Italic = italic;
    t->FontLeading = fontLeading;
    t->FontCharSpace = fontCharSpace;
    t->FontObject = m_fonts.Item(i);
    return t;
}

} // namespace vantor
