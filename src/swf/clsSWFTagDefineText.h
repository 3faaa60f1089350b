#pragma once
// DefineText2 (33), or DefineText (11) for Ver 1: a static text laid out by
// the system's own rules. Lines break only at line feeds; each letter moves
// on by its glyph's advance at the text size plus the letter spacing; lines
// stack at the text size plus the leading and align within the widest line.
// The layout also serves the main window's text sizes and the letter
// positions of other writers.
#include "swf/SWFReader.h"
#include "swf/clsSWFTag.h"

#include <QString>
#include <memory>
#include <vector>

namespace vantor {

class clsFontObject;

class clsSWFTagDefineText : public clsSWFTag {
public:
    int Ver = 2;
    int PlaceCnt = 0;
    int m_fontID = 0;
    int FontSize = 0;      // twips
    int FontLeading = 0;   // twips
    int FontCharSpace = 0; // twips
    int Alignment = 0;     // 0 left, 1 right, 2 centre
    int Width = 0;         // twips: the widest line after a layout
    uint8_t FontColorRed = 0, FontColorGreen = 0, FontColorBlue = 0;
    std::shared_ptr<clsFontObject> FontObject;

    int TagNum() const override { return Ver == 1 ? swftag::DefineText : Ver == 2 ? swftag::DefineText2 : -1; }
    int ID() const override { return m_id; }
    void setID(int id) override { m_id = id; }
    int FontID() const override { return m_fontID; }
    bool IncPlaceCnt() override
    {
        ++PlaceCnt;
        return true;
    }

    qint32 FontColor() const { return FontColorRed | FontColorGreen << 8 | FontColorBlue << 16; }
    void setFontColor(qint32 rgb);
    const QString &Text() const { return m_text; }
    // CR LF and CR become LF.
    void setText(const QString &text);

    // Lays the text out (recomputing the advances of the font at FontSize
    // first when asked) and answers the bounds 0, 0, Width, height.
    SWFRect LayoutText(bool recomputeAdvances);
    // The extent of the letter centres along one line.
    void GetWidth4FitMode(int &offset, int &width);
    // The centre of laid-out letter k (0-based, line feeds not counted).
    void GetLetterCenter(int k, float &x, float &y) const;

    // Nothing while nothing placed it. A line of more glyphs than a record
    // holds continues in further records at the running x; offsets beyond
    // the 16-bit fields are kept at their limits.
    void Save(mdlSWFTag &out) override;

private:
    struct Line {
        int32_t left = 0, right = 0;
    };
    struct Letter {
        int32_t x = 0, top = 0, advance = 0;
    };
    void recomputeAdvances();
    int32_t alignOffset(const Line &line) const;
    void WriteTextRecords(mdlSWFTag &out, int glyphBits, int advanceBits) const;

    int m_id = 0;
    QString m_text;
    std::vector<Line> m_lines;
    std::vector<Letter> m_letters;
    int32_t m_vOffset = 0;
    int32_t m_minAdvance = 0, m_maxAdvance = 0;
};

} // namespace vantor
