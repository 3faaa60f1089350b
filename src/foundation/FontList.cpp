/*
 * Keeps one list of font families for the whole program: LoadFontNameList replaces it, and
 * FontNameList and IsFontAvailable read it. Until the first load it is empty, not even holding the
 * fallback name.
 */
#include "foundation/FontList.h"

#include "foundation/Sorting.h"
#include "platform/fonts.h"

#include <vector>

namespace vantor {

namespace {

QStringList &fontNameList()
{
    static QStringList list;
    return list;
}

QStringList sortedOrFallback(const QStringList &names)
{
    if (names.isEmpty())
        return {fallbackFontName()};
    std::vector<QString> v(names.begin(), names.end());
    // The last index is never -1 here, as an empty list has already returned the fallback.
    QuickSortString(v, 0, int(v.size()) - 1);
    return QStringList(v.begin(), v.end());
}

} // namespace

QString fallbackFontName()
{
    return QStringLiteral("ＭＳ ゴシック");
}

const QStringList &DeviceFontNames()
{
    static const QStringList names{QStringLiteral("_sans"),       QStringLiteral("_serif"),
                                   QStringLiteral("_typewriter"), QStringLiteral("_ゴシック"),
                                   QStringLiteral("_等幅"),       QStringLiteral("_明朝")};
    return names;
}

void LoadFontNameList()
{
    fontNameList() = sortedOrFallback(fonts::families(false));
}

const QStringList &FontNameList()
{
    return fontNameList();
}

QStringList JapaneseFontNames()
{
    return sortedOrFallback(fonts::families(true));
}

bool IsFontAvailable(const QString &name)
{
    // Any name with a leading underscore passes, without a look at DeviceFontNames.
    if (name.startsWith(QLatin1Char('_')))
        return true;
    return fontNameList().contains(name, Qt::CaseSensitive);
}

} // namespace vantor
