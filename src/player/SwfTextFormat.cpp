/*
 * Combines text formats whose fields may each be unset, and maps alignments to and from their
 * script names. Merging and intersecting share one walk over the fields, eachField, and differ in
 * the small function they hand it. An optional field left out of that walk would be passed over by
 * both.
 */
#include "player/SwfTextFormat.h"

namespace vantor {

namespace {

template <typename T> void take(std::optional<T> &mine, const std::optional<T> &theirs)
{
    if (theirs)
        mine = theirs;
}

template <typename T> void keepCommon(std::optional<T> &mine, const std::optional<T> &theirs)
{
    // Two unset fields are equal and stay unset; a value against an unset field counts as a
    // difference and is dropped.
    if (mine != theirs)
        mine.reset();
}

// Indexed by SwfTextFormat::Align, so the order must follow that enum.
constexpr const char *AlignNames[] = {"left", "right", "center", "justify"};

// Applies f to each field of a and the same field of b.
template <typename F> void eachField(SwfTextFormat &a, const SwfTextFormat &b, F f)
{
    f(a.font, b.font);
    f(a.url, b.url);
    f(a.target, b.target);
    f(a.size, b.size);
    f(a.color, b.color);
    f(a.leftMargin, b.leftMargin);
    f(a.rightMargin, b.rightMargin);
    f(a.indent, b.indent);
    f(a.leading, b.leading);
    f(a.blockIndent, b.blockIndent);
    f(a.letterSpacing, b.letterSpacing);
    f(a.bold, b.bold);
    f(a.italic, b.italic);
    f(a.underline, b.underline);
    f(a.bullet, b.bullet);
    f(a.kerning, b.kerning);
    f(a.align, b.align);
    f(a.tabStops, b.tabStops);
}

} // namespace

void SwfTextFormat::merge(const SwfTextFormat &o)
{
    eachField(*this, o, [](auto &mine, const auto &theirs) { take(mine, theirs); });
    // display has no unset state, so the other format's value replaces this one even when it is
    // the default Block.
    display = o.display;
}

void SwfTextFormat::intersect(const SwfTextFormat &o)
{
    eachField(*this, o, [](auto &mine, const auto &theirs) { keepCommon(mine, theirs); });
}

SwfTextFormat SwfTextFormat::defaults()
{
    SwfTextFormat f;
    f.font = QStringLiteral("Times New Roman");
    f.size = 12;
    f.color = 0;
    f.bold = f.italic = f.underline = f.bullet = f.kerning = false;
    f.url = f.target = QString();
    f.align = Left;
    f.leftMargin = f.rightMargin = f.indent = f.leading = f.blockIndent = f.letterSpacing = 0;
    f.tabStops = QVector<int>();
    return f;
}

const char *SwfTextFormat::alignName(int align)
{
    return align >= 0 && align <= Justify ? AlignNames[align] : "left";
}

int SwfTextFormat::alignOf(const QString &name)
{
    for (int i = 0; i <= Justify; ++i)
        if (name.compare(QLatin1String(AlignNames[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace vantor
