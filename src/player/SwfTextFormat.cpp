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
    if (mine != theirs)
        mine.reset();
}

constexpr const char *AlignNames[] = {"left", "right", "center", "justify"};

} // namespace

void SwfTextFormat::merge(const SwfTextFormat &o)
{
    take(font, o.font);
    take(url, o.url);
    take(target, o.target);
    take(size, o.size);
    take(color, o.color);
    take(leftMargin, o.leftMargin);
    take(rightMargin, o.rightMargin);
    take(indent, o.indent);
    take(leading, o.leading);
    take(blockIndent, o.blockIndent);
    take(letterSpacing, o.letterSpacing);
    take(bold, o.bold);
    take(italic, o.italic);
    take(underline, o.underline);
    take(bullet, o.bullet);
    take(kerning, o.kerning);
    take(align, o.align);
    take(tabStops, o.tabStops);
    display = o.display;
}

void SwfTextFormat::intersect(const SwfTextFormat &o)
{
    keepCommon(font, o.font);
    keepCommon(url, o.url);
    keepCommon(target, o.target);
    keepCommon(size, o.size);
    keepCommon(color, o.color);
    keepCommon(leftMargin, o.leftMargin);
    keepCommon(rightMargin, o.rightMargin);
    keepCommon(indent, o.indent);
    keepCommon(leading, o.leading);
    keepCommon(blockIndent, o.blockIndent);
    keepCommon(letterSpacing, o.letterSpacing);
    keepCommon(bold, o.bold);
    keepCommon(italic, o.italic);
    keepCommon(underline, o.underline);
    keepCommon(bullet, o.bullet);
    keepCommon(kerning, o.kerning);
    keepCommon(align, o.align);
    keepCommon(tabStops, o.tabStops);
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
