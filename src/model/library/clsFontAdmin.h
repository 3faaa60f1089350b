#pragma once
// The project's embedded fonts: one font object per face and style, keyed
// by "Face_" + "Bo" + "It" without regard to letter case. A font object's
// 1-based position is its character ID in every movie of the project.
#include "foundation/Collection.h"
#include "model/library/clsFontObject.h"
#include "swf/SWFFontSource.h"

#include <vector>

namespace vantor {

class clsPropertyText;

class clsFontAdmin : public SWFFontSource {
public:
    clsFontAdmin() = default;
    // (it keeps the font object it met last)
    Q_DISABLE_COPY_MOVE(clsFontAdmin)

    int FontCount() const override { return m_fonts.Count(); }
    QString FontName(int i) const override { return m_fonts.Item(i)->FontName; }
    const std::shared_ptr<clsFontObject> &FontObject(int i) const { return m_fonts.Item(i); }

    bool blSJis() const { return m_sjis; }
    void setblSJis(bool v);

    static QString MkFontName(const QString &face, bool bold, bool italic);
    // 1-based position of the key, FontCount + 1 when absent.
    int GetIndex(const QString &key) const;
    // The font object of the key, appended when there is none.
    std::shared_ptr<clsFontObject> CinFontObject(const QString &key);

    // Adds the glyphs that a text needs: its initial text, and for a
    // dynamic text also DefineText. A device font ("_...") gets a font
    // object without glyphs.
    void SetOutLine(const clsPropertyText &text);

    int AuthorFrame(int i) const override { return m_fonts.Item(i)->AuthorFrame(); }
    void SetAuthorFrame(int i, int frame) override;
    void InitAuthorFrame() override;
    SWFTagPtr NewDefineFont(int i, const QString &name, bool bold, bool italic, int fontLeading,
                            int fontCharSpace) override;

private:
    void addGlyphs(clsFontObject &font, const QString &chars, const QString &face, bool bold, bool italic);

    Collection<std::shared_ptr<clsFontObject>> m_fonts;
    bool m_sjis = false;
    // The face and style SetOutLine met last, and their font object.
    std::shared_ptr<clsFontObject> m_lastFont;
    QString m_lastFace;
    bool m_lastBold = false;
    bool m_lastItalic = false;
    // The characters that font object was found to hold, a bit each (made
    // when first asked): a font's characters are only ever added to, and a
    // library of many texts asks for the same few again and again, each of
    // which is otherwise looked for along the font's characters.
    std::vector<quint64> m_lastFontHolds;
};

} // namespace vantor
