#include "model/library/clsFontAdmin.h"

#include "model/timeline/ModelRevision.h"
#include "model/library/CharOutline.h"
#include "model/library/clsPropertyText.h"
#include "swf/clsSWFTagDefineFont.h"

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
    const CharFontDescription desc = MakeFontDescription(face, 1024, bold, italic);
    for (const QChar c : chars) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || font.GetFontIndex(QString(c)) > 0)
            continue;
        CharOutline outline;
        GetCharOutline(outline, QString(c), desc, !font.blSJis());
        font.AddGlyph(QString(c), outline);
    }
}

void clsFontAdmin::SetOutLine(const clsPropertyText &text)
{
    ModelRevision::Step();
    const QString key = MkFontName(text.FontName(), text.FontBold(), text.FontItalic());
    const std::shared_ptr<clsFontObject> font = CinFontObject(key);
    if (text.FontName().startsWith(QLatin1Char('_')))
        return;
    addGlyphs(*font, text.InitialText(), text.FontName(), text.FontBold(), text.FontItalic());
    if (text.blDynamic())
        addGlyphs(*font, text.DefineText(), text.FontName(), text.FontBold(), text.FontItalic());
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
