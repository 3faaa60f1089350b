/*
 * Gives library symbols free numbers and default names, and keeps embedded glyphs and text sizes
 * in step with the texts. Both number searches mark the used numbers in a table and take the first
 * gap. For a text, the glyphs must be in the font administration before its size is computed,
 * because measuring looks them up there. Sizes are worked out in twips and stored on the text in
 * pixels.
 */
#include "project/ProjectSymbolServices.h"

#include "foundation/VBConvert.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsFontObject.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "platform/MessageSink.h"
#include "project/ProjectState.h"
#include "swf/clsSWFTagDefineText.h"
#include "swf/format/SWFTwips.h"

#include <algorithm>
#include <vector>

namespace vantor {

// Compares each symbol's stored Index, not its place in the loop, so the Indexes must be current
// when this is called.
bool CheckID(const SymbolCollection &symbols, qint32 nID, qint32 nIndex)
{
    for (const auto &symbol : symbols)
        if (symbol->ID() == nID && symbol->Index() != nIndex)
            return false;
    return true;
}

namespace {

// The smallest number in 1..n not taken, else n + 1.
qint32 firstFree(const std::vector<bool> &taken)
{
    // Slot 0 is only padding that lets a number be its own index, so the search starts at 1. With
    // 1 and 3 taken of 3 it gives 2; with nothing but slot 0 it reaches the end and gives 1.
    const auto free = std::find(taken.begin() + 1, taken.end(), false);
    return qint32(free - taken.begin());
}

} // namespace

qint32 GetSymbolID(const SymbolCollection &symbols)
{
    // n symbols can't use up the n + 1 numbers from 1 to n + 1, so a table up to n is enough and
    // larger or non-positive IDs can be ignored. IDs 1, 2 and 7 give n = 3 and the answer 3.
    const qint32 n = symbols.Count();
    std::vector<bool> taken(std::size_t(n) + 1, false);
    for (const auto &symbol : symbols)
        if (symbol->ID() >= 1 && symbol->ID() <= n)
            taken[std::size_t(symbol->ID())] = true;
    return firstFree(taken);
}

QString GetSymbolDefName(const SymbolCollection &symbols, qint32 eType, const QString &strName)
{
    // Counts symbols of every type, which is at least as many as can hold a number under this
    // name.
    const qint32 n = symbols.Count();
    std::vector<bool> taken(std::size_t(n) + 1, false);
    for (const auto &symbol : symbols) {
        if (symbol->eType() != eType)
            continue;
        const QString name = symbol->Value();
        try {
            if (!vb::Like(name, strName + QStringLiteral("#*")))
                continue;
            const qint32 k = vb::CLng(name.mid(strName.size()));
            if (k >= 1 && k <= n)
                taken[std::size_t(k)] = true;
        } catch (const VantorError &) {
            // A rest that is no number ("1：Base") takes nothing.
        }
    }
    return strName + QString::number(firstFree(taken));
}

bool AddNewTextSymbol(ProjectState &project, clsSymbolData &symbol, const TextSymbolDialog &dialog)
{
    const SymbolCollection &symbols = *project.colSymbol();
    symbol.setFilePathName(QString());
    symbol.setID(GetSymbolID(symbols));
    if (!dialog || !dialog(symbols, symbol))
        return false;
    // The dialog can change the ID, so it is checked again after the dialog returns.
    if (!CheckID(symbols, symbol.ID(), symbol.Index())) {
        MsgBox(QStringLiteral("IDが重複しています。\r\n空いているIDへ変更します。"), Msg::Exclamation);
        symbol.setID(GetSymbolID(symbols));
    }
    if (auto text = symbol.PropertyAs<clsPropertyText>()) {
        project.inFontAdmin()->SetOutLine(*text);
        SetTextSize(project, *text);
    }
    return true;
}

void RefreshFontAdmin(ProjectState &project)
{
    auto admin = std::make_shared<clsFontAdmin>();
    admin->setblSJis(project.SWFVersion() < 5);
    // Installed while still empty; the loop below fills the same object through the shared
    // pointer.
    project.setInFontAdmin(admin);
    for (const auto &symbol : *project.colSymbol())
        if (symbol->eType() == SymbolTypeCode::Text)
            if (auto text = AsSymbolData(symbol)->PropertyAs<clsPropertyText>())
                admin->SetOutLine(*text);
}

namespace {

// Rounds ties to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
qint32 roundToInt(double v)
{
    return qint32(vb::RoundHalfEven(v));
}

void MeasureDynamicText(clsFontAdmin &fonts, clsPropertyText &definition)
{
    QString text = definition.InitialText();
    // Pairs go first; otherwise a CR LF would become two line ends and add an extra line to the
    // height.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    if (definition.blPassword())
        for (QChar &c : text)
            if (c != u'\r')
                c = u'*';
    const auto font = fonts.CinFontObject(
        clsFontAdmin::MkFontName(definition.FontName(), definition.FontBold(), definition.FontItalic()));
    // The advances at this size replace the font's (the text writer reads them).
    const double scale = double(definition.FontSize()) * SwfTwipsPerPixel / 1024.0;
    for (int i = 1; i <= font->GlyphCount(); ++i) {
        const auto &glyph = font->FontData(i);
        // With 20 twips to the pixel, size 12 gives a scale of 240 / 1024, so a CellIncX of 1008
        // becomes an advance of 240 twips.
        glyph->Advance = roundToInt(scale * (glyph->CellIncX + 16));
    }
    const qint64 leading = roundToInt(double(definition.FontLeading()) * SwfTwipsPerPixel);
    const qint64 lineHeight = qint64(definition.FontSize()) * SwfTwipsPerPixel;
    qint64 height = leading + lineHeight;
    qint64 widest = 0, line = 0;
    for (QChar c : text) {
        if (c == u'\r') {
            widest = std::max(widest, line);
            line = 0;
            height += leading + lineHeight;
            continue;
        }
        // A character without a glyph (none was made for it) adds nothing.
        const int index = font->GetFontIndex(QString(c));
        if (index >= 1)
            line += font->FontData(index)->Advance;
    }
    widest = std::max(widest, line);
    // A negative leading can pull the sum below one line, even below zero; the height never drops
    // under the font size.
    height = std::max(height, lineHeight);
    // Whole pixels, fraction dropped, plus a margin: 1010 twips give 50 + 4 = 54, or 58 for an
    // input field.
    definition.setWidth(qint32(widest / SwfTwipsPerPixel + 4 + (definition.blInput() ? 4 : 0)));
    definition.setHeight(qint32(height / SwfTwipsPerPixel + 4));
}

} // namespace

// The order of the tests matters: a dynamic text is measured from its advances even if it has a
// fit shape, and the layout at the end is reached only without one.
void SetTextSize(clsFontAdmin &fonts, clsPropertyText &text)
{
    if (!text.blAutoSize() || text.FontName().startsWith(QLatin1Char('_')))
        return;
    if (text.blDynamic()) {
        MeasureDynamicText(fonts, text);
        return;
    }
    if (const SymbolPtr shape = AsSymbolData(text.FitShapeSymbol())) {
        if (auto vector = shape->PropertyAs<clsPropertyVector>()) {
            text.setWidth(roundToInt(double(text.FitShapeScaleX()) * vector->Width()));
            text.setHeight(roundToInt(double(text.FitShapeScaleY()) * vector->height()));
        }
        // Also taken when the shape symbol has no vector property; the text then keeps its size.
        return;
    }
    clsSWFTagDefineText layout;
    layout.FontCharSpace = roundToInt(double(text.FontCharSpace()) * SwfTwipsPerPixel);
    layout.FontLeading = roundToInt(double(text.FontLeading()) * SwfTwipsPerPixel);
    layout.FontSize = text.FontSize() * SwfTwipsPerPixel;
    layout.FontObject =
        fonts.CinFontObject(clsFontAdmin::MkFontName(text.FontName(), text.FontBold(), text.FontItalic()));
    layout.setText(text.InitialText());
    const SWFRect bounds = layout.LayoutText(true);
    // Subtracting as double keeps the fraction for the rounding: a span of 250 twips is 12.5
    // pixels and is stored as 12.
    text.setWidth(roundToInt((double(bounds.Xmax) - bounds.Xmin) / SwfTwipsPerPixel));
    text.setHeight(roundToInt((double(bounds.Ymax) - bounds.Ymin) / SwfTwipsPerPixel));
}

void SetTextSize(ProjectState &project, clsPropertyText &text)
{
    SetTextSize(*project.inFontAdmin(), text);
}

} // namespace vantor
