#pragma once
// The definition of a text symbol: the text, its font, size, style, spacing
// and colour, the settings of a dynamic (edit) text field, the advanced
// anti-aliasing settings, and the settings of a text laid along the path of
// a vector symbol. Nothing here draws or lays out text; the text writers,
// the font administration and the dialogs read it. The glyph outlines are
// made by the font service (see CharOutlines).
#include "model/timeline/ModelRevision.h"
#include "model/library/SymbolDefinition.h"
#include "model/library/TextSizer.h"
#include "model/timeline/SymbolTypeCode.h"
#include "swf/format/SWFTwips.h"

#include <QVector>
#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace vantor {

class clsPropertySprite;
// One character's outline in the font cell, as the font service gives it;
// the embedded-font code defines it.
struct CharOutline;

class clsPropertyText : public SymbolDefinition {
public:
    // Sizes in pixels that stay whole numbers of twips (× 20) in 32 bits:
    // a file's text box 10^9 wide is kept at the widest the movie can say,
    // so no later "× 20" overflows.
    static constexpr qint32 MaxTwipsPixels = std::numeric_limits<qint32>::max() / SwfTwipsPerPixel;
    static constexpr qint32 InTwipsRange(qint32 v) { return std::clamp(v, -MaxTwipsPixels, MaxTwipsPixels); }
    clsPropertyText();
    // A definition whose record is read next, which sets its font: the
    // default font, a setting of its own to read, is left unasked.
    struct ForRecord {};
    explicit clsPropertyText(ForRecord);
    ~clsPropertyText() override;

    qint32 eType() const override { return SymbolTypeCode::Text; }
    QString TypeText() const override;

    const QString &FontMap() const { return rareValue(&Rare::fontMap); }
    void setFontMap(const QString &v) { changeRare(&Rare::fontMap, v); }
    const QString &InitialText() const { return m_initialText; }
    void setInitialText(const QString &v) { change(m_initialText, v); }
    const QString &DefineText() const { return rareValue(&Rare::defineText); }
    void setDefineText(const QString &v) { changeRare(&Rare::defineText, v); }
    QString FontName() const override { return m_fontName; }
    void setFontName(const QString &v) { change(m_fontName, v); }
    qint32 FontSize() const { return m_fontSize; }
    void setFontSize(qint32 v) { change(m_fontSize, InTwipsRange(v)); }
    float FontLeading() const { return m_fontLeading; }
    void setFontLeading(float v) { change(m_fontLeading, v); }
    float FontCharSpace() const { return m_fontCharSpace; }
    // Kept to one decimal place (through the "#0.0" format).
    void setFontCharSpace(float v);
    bool FontBold() const { return m_bold; }
    void setFontBold(bool v) { change(m_bold, v); }
    bool FontItalic() const { return m_italic; }
    void setFontItalic(bool v) { change(m_italic, v); }
    // 0 left, 1 right, 2 centre.
    qint32 Alignment() const { return m_alignment; }
    void setAlignment(qint32 v) { change(m_alignment, v); }
    // Red + green x 256 + blue x 65536; the highest byte is ignored on set.
    qint32 FontColor() const;
    void setFontColor(qint32 rgb);
    quint8 FontColorRed() const { return m_red; }
    void setFontColorRed(quint8 v) { change(m_red, v); }
    quint8 FontColorGreen() const { return m_green; }
    void setFontColorGreen(quint8 v) { change(m_green, v); }
    quint8 FontColorBlue() const { return m_blue; }
    void setFontColorBlue(quint8 v) { change(m_blue, v); }
    const std::vector<qint32> &TextIndexes() const;
    void setTextIndexes(const std::vector<qint32> &v);
    bool HasSize() const override { return true; }
    qint32 Width() const override
    {
        settleSize();
        return m_width;
    }
    void setWidth(qint32 v) { change(m_width, InTwipsRange(v)); }
    qint32 height() const override
    {
        settleSize();
        return m_height;
    }
    void setHeight(qint32 v) { change(m_height, InTwipsRange(v)); }
    bool blWordWrap() const { return m_wordWrap; }
    void setblWordWrap(bool v) { change(m_wordWrap, v); }
    bool blAutoSize() const { return m_autoSize; }
    void setblAutoSize(bool v) { change(m_autoSize, v); }
    bool blDynamic() const override { return m_dynamic; }
    void setblDynamic(bool v) { change(m_dynamic, v); }
    const QString &VariableName() const { return rareValue(&Rare::variableName); }
    void setVariableName(const QString &v) { changeRare(&Rare::variableName, v); }
    bool blInput() const { return m_input; }
    void setblInput(bool v) { change(m_input, v); }
    bool blSelect() const { return m_select; }
    void setblSelect(bool v) { change(m_select, v); }
    bool blMultiLine() const { return m_multiLine; }
    void setblMultiLine(bool v) { change(m_multiLine, v); }
    bool blBorder() const { return m_border; }
    void setblBorder(bool v) { change(m_border, v); }
    bool blPassword() const { return m_password; }
    void setblPassword(bool v) { change(m_password, v); }
    bool blHtml() const { return m_html; }
    void setblHtml(bool v) { change(m_html, v); }
    bool blFlashType() const { return m_flashType; }
    void setblFlashType(bool v) { change(m_flashType, v); }
    qint32 Thickness() const { return m_thickness; }
    void setThickness(qint32 v) { change(m_thickness, v); }
    qint32 Sharpness() const { return m_sharpness; }
    void setSharpness(qint32 v) { change(m_sharpness, v); }

    // The fit-to-shape vector symbol's Index and ID, 0 without one.
    qint32 FitShapeIndex() const;
    qint32 FitShapeID() const;
    const std::shared_ptr<TimelineSymbol> &FitShapeSymbol() const { return rareValue(&Rare::fitShape); }
    void setFitShapeSymbol(const std::shared_ptr<TimelineSymbol> &v) { changeRare(&Rare::fitShape, v); }
    float FitShapeScaleX() const { return m_fitScaleX; }
    void setFitShapeScaleX(float v) { change(m_fitScaleX, v); }
    float FitShapeScaleY() const { return m_fitScaleY; }
    void setFitShapeScaleY(float v) { change(m_fitScaleY, v); }
    bool blFitAngle() const { return m_fitAngle; }
    void setblFitAngle(bool v) { change(m_fitAngle, v); }
    bool blFitEven() const { return m_fitEven; }
    void setblFitEven(bool v) { change(m_fitEven, v); }
    bool blFitOpposite() const { return m_fitOpposite; }
    void setblFitOpposite(bool v) { change(m_fitOpposite, v); }
    qint32 eBasePos() const { return m_basePos; }
    void setEBasePos(qint32 v) { change(m_basePos, v); }
    // The letters' sprite that the text-on-a-path writer attaches.
    const std::shared_ptr<clsPropertySprite> &inSprite() const;
    void setInSprite(const std::shared_ptr<clsPropertySprite> &v);

    // The outline list that the font service fills, one per distinct character.
    const std::vector<std::shared_ptr<CharOutline>> &CharOutlines() const;
    void setCharOutlines(const std::vector<std::shared_ptr<CharOutline>> &v);
    // One outline per distinct character of the text at its size, in order
    // of first appearance, and per position its outline's index (-1 at a
    // line break).
    void MakeOutlines();

    // The settings that make a look (not DefineText, VariableName, the
    // anti-aliasing settings or the working data): the target keeps its own.
    void CopyTo(std::shared_ptr<SymbolDefinition> &target) const override;
    void Load(clsCSV &csv) override;
    void Save(clsCSV &csv) const override;

    // The size is to be worked out by sizer when it is first asked for (or
    // before any setting changes), as sizer would work it out now: the
    // fonts a text is laid out with do not change what they give its
    // characters, and a library of very many texts opens without laying
    // out each one. Setting the size gives it.
    void SizeWhenAsked(std::shared_ptr<const TextSizer> sizer) { m_sizer = std::move(sizer); }
    bool SizeIsPending() const { return m_sizer != nullptr; }

private:
    void settleSize() const
    {
        if (m_sizer)
            workOutSize();
    }
    void workOutSize() const;
    // Every setter: the size owed is laid out first (it reads the fields as
    // they were read from the file), and the model has changed.
    template <class T, class V> void change(T &field, V &&value)
    {
        settleSize();
        ModelRevision::Step();
        field = std::forward<V>(value);
    }

    // What few texts have (a define text, a variable name, a font map, a
    // shape to lie along), made when one of them is set to other than none:
    // a library may hold very many texts, and each text's definition is
    // then a smaller block of its pool.
    struct Rare {
        QString defineText;
        QString variableName;
        QString fontMap;
        std::shared_ptr<TimelineSymbol> fitShape;
    };
    static const Rare kNoRare;
    // A copy of a text has rare members of its own, as it has every other.
    class RareMembers {
    public:
        RareMembers() = default;
        RareMembers(const RareMembers &other) : m_rare(copied(other)) {}
        RareMembers &operator=(const RareMembers &other)
        {
            if (this != &other)
                m_rare = copied(other);
            return *this;
        }
        RareMembers(RareMembers &&) noexcept = default;
        RareMembers &operator=(RareMembers &&) noexcept = default;
        explicit operator bool() const { return m_rare != nullptr; }
        Rare &operator*() const { return *m_rare; }
        void make() { m_rare = std::make_unique<Rare>(); }

    private:
        static std::unique_ptr<Rare> copied(const RareMembers &other)
        {
            return other.m_rare ? std::make_unique<Rare>(*other.m_rare) : nullptr;
        }
        std::unique_ptr<Rare> m_rare;
    };
    RareMembers m_rare;
    template <class T> const T &rareValue(T Rare::*member) const { return (m_rare ? *m_rare : kNoRare).*member; }
    // The member set, made only for a value other than none.
    template <class T> void putRare(T Rare::*member, const T &value)
    {
        if (!m_rare) {
            if (value == kNoRare.*member)
                return;
            m_rare.make();
        }
        (*m_rare).*member = value;
    }
    template <class T> void changeRare(T Rare::*member, const T &value)
    {
        settleSize();
        ModelRevision::Step();
        putRare(member, value);
    }

    // What only the movie writers make (the outlines and the letters'
    // sprite), made when set: a library may hold very many texts. Copies
    // of a text share it until one of them sets it.
    struct Work {
        std::vector<std::shared_ptr<CharOutline>> outlines;
        std::vector<qint32> textIndexes;
        std::shared_ptr<clsPropertySprite> inSprite;
    };
    Work &work();

    QString m_initialText;
    QString m_fontName;
    mutable std::shared_ptr<const TextSizer> m_sizer;
    std::shared_ptr<Work> m_work;
    qint32 m_fontSize = 0;
    qint32 m_alignment = 0;
    qint32 m_basePos = 1;
    qint32 m_thickness = 0;
    qint32 m_sharpness = 0;
    qint32 m_width = 0;
    qint32 m_height = 0;
    float m_fontLeading = 0;
    float m_fontCharSpace = 0;
    float m_fitScaleX = 1.0f;
    float m_fitScaleY = 1.0f;
    quint8 m_blue = 0, m_green = 0, m_red = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_wordWrap = false;
    bool m_autoSize = true;
    bool m_dynamic = false;
    bool m_input = false;
    bool m_select = false;
    bool m_multiLine = false;
    bool m_border = false;
    bool m_password = false;
    bool m_html = false;
    bool m_fitAngle = true;
    bool m_fitEven = false;
    bool m_fitOpposite = false;
    bool m_flashType = false;
};

} // namespace vantor
