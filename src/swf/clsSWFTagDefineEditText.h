#pragma once
// DefineEditText (37): a dynamic or input text field that the player lays
// out itself, its settings mapped onto the tag's flags, in twips.
#include "swf/clsSWFTag.h"

#include <QString>

namespace vantor {

class clsSWFTagDefineEditText : public clsSWFTag {
public:
    int Width = 0, height = 0; // twips; 0 with auto size
    bool blWordWrap = false, blMultiLine = false, blPassword = false, blReadOnly = false;
    bool blAutoSize = true, blNoSelect = false, blBorder = false, blHtml = false, blUseOutLines = false;
    int m_fontID = 0;
    int FontSize = 0; // twips
    uint8_t FontColorRed = 0, FontColorGreen = 0, FontColorBlue = 0;
    int MaxLength = 0, Alignment = 0, LeftMargin = 0, RightMargin = 0, Indent = 0, FontLeading = 0;
    QString VariableName;

    int TagNum() const override { return swftag::DefineEditText; }
    int ID() const override { return m_id; }
    void setID(int id) override { m_id = id; }
    int FontID() const override { return m_fontID; }

    qint32 FontColor() const { return FontColorRed | FontColorGreen << 8 | FontColorBlue << 16; }
    void setFontColor(qint32 rgb)
    {
        FontColorRed = uint8_t(rgb);
        FontColorGreen = uint8_t(rgb >> 8);
        FontColorBlue = uint8_t(rgb >> 16);
    }
    const QString &InitialText() const { return m_text; }
    // CR LF and CR become LF.
    void setInitialText(const QString &text);

    void Save(mdlSWFTag &out) override;

private:
    int m_id = 0;
    QString m_text;
};

} // namespace vantor
