/*
 * Lists the installed families through fontconfig and maps Windows font names to substitutes among
 * them. listFamilies does the query and gives each family with all its names and the one to show;
 * families and resolveFamily both start from it and look up substitutes with firstInstalled. The
 * alias table holds the Windows names, and targets gives the families to try for each kind. The
 * deleters tie fontconfig's objects to unique_ptr, so that early returns free them.
 */
#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>

#include <QSet>
#include <memory>

namespace vantor::fonts {

namespace {

// Windows font names and the families that stand in for them, best first.
struct Alias {
    const char *windowsName; // UTF-8
    bool mincho;
    bool proportional;
};

constexpr Alias kAliases[] = {
    {"ＭＳ ゴシック", false, false}, {"MS Gothic", false, false},
    {"ＭＳ Ｐゴシック", false, true}, {"MS PGothic", false, true},
    {"MS UI Gothic", false, true},   {"メイリオ", false, true},
    {"Meiryo", false, true},         {"Meiryo UI", false, true},
    {"游ゴシック", false, true},     {"Yu Gothic", false, true},
    {"ＭＳ 明朝", true, false},      {"MS Mincho", true, false},
    {"ＭＳ Ｐ明朝", true, true},      {"MS PMincho", true, true},
    {"游明朝", true, true},          {"Yu Mincho", true, true},
};

// The kind with the same spacing comes first and the other kind of the same design next: "MS
// PGothic" tries IPAPGothic, then IPAGothic, before the families of other makers.
QStringList targets(const Alias &a)
{
    if (a.mincho)
        return a.proportional ? QStringList{QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho"),
                                            QStringLiteral("Noto Serif CJK JP")}
                              : QStringList{QStringLiteral("IPAMincho"), QStringLiteral("IPAPMincho"),
                                            QStringLiteral("Noto Serif CJK JP")};
    return a.proportional ? QStringList{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                        QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic")}
                          : QStringList{QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"),
                                        QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL Gothic")};
}

struct PatternDeleter {
    void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet *s) const { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet *o) const { FcObjectSetDestroy(o); }
};

struct ConfigDeleter {
    void operator()(FcConfig *c) const { FcConfigDestroy(c); }
};

// Our own configuration, loaded once and released at exit (the library's
// implicit one never is).
FcConfig *config()
{
    // Null when fontconfig cannot load; listFamilies then returns an empty list.
    static std::unique_ptr<FcConfig, ConfigDeleter> cfg(FcInitLoadConfigAndFonts());
    return cfg.get();
}

struct Family {
    QString shown;        // the Japanese name where there is one
    QStringList allNames; // every name fontconfig knows it by
};

std::vector<Family> listFamilies(bool japaneseOnly)
{
    std::vector<Family> out;
    FcConfig *cfg = config();
    if (!cfg)
        return out;
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    if (japaneseOnly) {
        FcLangSet *ls = FcLangSetCreate();
        FcLangSetAdd(ls, reinterpret_cast<const FcChar8 *>("ja"));
        FcPatternAddLangSet(pattern.get(), FC_LANG, ls);
        // The pattern holds its own copy of the language set, so this one is freed here.
        FcLangSetDestroy(ls);
    }
    // Just the names and their languages are asked for, so that faces which differ only in style
    // or weight do not come out as separate entries.
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr));
    std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(cfg, pattern.get(), objects.get()));
    if (!set)
        return out;
    for (int i = 0; i < set->nfont; ++i) {
        Family f;
        QString japanese;
        // A family's names and their languages are parallel lists: entry k of FC_FAMILYLANG is the
        // language of entry k of FC_FAMILY. The loop ends at the first k without a name.
        for (int k = 0;; ++k) {
            FcChar8 *name = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, k, &name) != FcResultMatch)
                break;
            const QString n = QString::fromUtf8(reinterpret_cast<const char *>(name));
            f.allNames << n;
            FcChar8 *lang = nullptr;
            // The first name tagged "ja" is kept, and later ones go into allNames alone.
            if (japanese.isEmpty() && FcPatternGetString(set->fonts[i], FC_FAMILYLANG, k, &lang) == FcResultMatch
                && qstrcmp(reinterpret_cast<const char *>(lang), "ja") == 0)
                japanese = n;
        }
        if (f.allNames.isEmpty())
            continue;
        f.shown = japanese.isEmpty() ? f.allNames.first() : japanese;
        out.push_back(f);
    }
    return out;
}

// The first installed family among the names, as listed by fontconfig.
QString firstInstalled(const QStringList &wanted, const std::vector<Family> &installed)
{
    // The wanted names form the outer loop, so their order decides and not the order in which
    // fontconfig lists the families. The answer is the family's shown name, which may differ from
    // the name that matched.
    for (const QString &w : wanted)
        for (const Family &f : installed)
            if (f.allNames.contains(w, Qt::CaseInsensitive))
                return f.shown;
    return QString();
}

const Alias *aliasOf(const QString &name)
{
    // The match is exact, with case and full-width letters counting. The pointer goes into the
    // static table, so nobody frees it.
    for (const Alias &a : kAliases)
        if (name == QString::fromUtf8(a.windowsName))
            return &a;
    return nullptr;
}

} // namespace

QStringList families(bool japaneseOnly)
{
    const std::vector<Family> installed = listFamilies(japaneseOnly);
    QSet<QString> seen;
    QStringList out;
    // Different entries can share a shown name, so repeats are dropped here.
    for (const Family &f : installed)
        if (!seen.contains(f.shown)) {
            seen.insert(f.shown);
            out << f.shown;
        }
    for (const Alias &a : kAliases) {
        const QString name = QString::fromUtf8(a.windowsName);
        // Targets are looked for in the same filtered list, so with japaneseOnly an alias needs a
        // target that covers Japanese. A name already listed as an installed family is not added
        // again.
        if (!seen.contains(name) && !firstInstalled(targets(a), installed).isEmpty()) {
            seen.insert(name);
            out << name;
        }
    }
    return out;
}

QString resolveFamily(const QString &storedName)
{
    const std::vector<Family> installed = listFamilies(false);
    // Installed families are tried before the aliases, so a machine that has the real Windows font
    // uses it. Any of a family's names will do, but here the case must match, unlike in
    // firstInstalled.
    for (const Family &f : installed)
        if (f.allNames.contains(storedName))
            return f.shown;
    // "MS Mincho" with only IPAPMincho installed finds no IPAMincho and resolves to IPAPMincho.
    // When none of the targets is there, the result is empty, as for an unknown name.
    if (const Alias *a = aliasOf(storedName))
        return firstInstalled(targets(*a), installed);
    return QString();
}

bool isAlias(const QString &storedName)
{
    // Looks at the table alone, so it is true even when resolveFamily finds no target installed.
    return aliasOf(storedName) != nullptr;
}

} // namespace vantor::fonts
