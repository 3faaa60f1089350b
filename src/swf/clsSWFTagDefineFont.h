#pragma once
// DefineFont2 (48), or DefineFont (10) for Ver 1: the glyphs of one font
// object, their codes and advances. A device font ("_sans"...) names the
// font and embeds nothing. The layout keeps ascent 0 and descent 1024,
// since glyphs are drawn down from the top of the cell.
#include "swf/clsSWFTag.h"

#include <QString>
#include <memory>

namespace vantor {

class clsFontObject;

class clsSWFTagDefineFont : public clsSWFTag {
public:
    int Ver = 2;
    bool Italic = false, Bold = false;
    QString FontName;
    std::shared_ptr<clsFontObject> FontObject;
    int FontLeading = 0;   // em units
    int FontCharSpace = 0; // em units added to every advance

    int TagNum() const override { return Ver == 1 ? swftag::DefineFont : Ver == 2 ? swftag::DefineFont2 : -1; }
    int ID() const override { return m_id; }
    void setID(int id) override { m_id = id; }
    // An embedded font without glyphs writes nothing.
    void Save(mdlSWFTag &out) override;

    static bool IsDeviceFont(const QString &name) { return name.startsWith(QLatin1Char('_')); }

private:
    void WriteGlyphShapes(mdlSWFTag &out, int tableStart, int entrySize) const;
    int m_id = 0;
};

} // namespace vantor
