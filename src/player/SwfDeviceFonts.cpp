#include "player/SwfDeviceFonts.h"

#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>

#include <memory>
#include <vector>

namespace vantor {

namespace {

// The player's own names and the kinds they ask for.
struct OwnName {
    const char *name; // UTF-8
    SwfDeviceFonts::Kind kind;
    bool japanese;
};
constexpr OwnName kOwnNames[] = {
    {"_sans", SwfDeviceFonts::Kind::Sans, false},     {"_serif", SwfDeviceFonts::Kind::Serif, false},
    {"_typewriter", SwfDeviceFonts::Kind::Mono, false}, {"_ゴシック", SwfDeviceFonts::Kind::Sans, true},
    {"_明朝", SwfDeviceFonts::Kind::Serif, true},      {"_等幅", SwfDeviceFonts::Kind::Mono, true},
};

// Words in a family's name that tell its kind (the name lower-cased).
const char *const kMonoWords[] = {"mono", "courier", "typewriter", "console", "consolas", "fixed", "等幅"};
const char *const kSerifWords[] = {"serif",   "times",    "roman",    "mincho",  "明朝",  "georgia",
                                   "garamond", "century", "bookman", "palatino", "cambria", "baskerville"};
// Words that name a Japanese face though the name is in Latin letters.
const char *const kJapaneseWords[] = {"gothic", "mincho", "meiryo", "osaka", "hiragino", "ms ui", "ms p", "yu "};

bool containsAny(const QString &lower, const char *const *words, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (lower.contains(QString::fromUtf8(words[i])))
            return true;
    return false;
}

struct ConfigDeleter {
    void operator()(FcConfig *c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};

// The configuration the player resolves with, and what it resolved.
struct State {
    QMutex lock;
    std::unique_ptr<FcConfig, ConfigDeleter> config; // null until first asked
    bool own = false;                                 // one read over the system's
    QList<int> paintFonts;                            // font files handed to the painter
    QHash<QString, QString> known;
};

State &state()
{
    static State s;
    return s;
}

FcConfig *configOf(State &s)
{
    if (!s.config)
        s.config.reset(FcInitLoadConfigAndFonts());
    return s.config.get();
}

const FcChar8 *utf8(const QByteArray &b) { return reinterpret_cast<const FcChar8 *>(b.constData()); }

// The family fontconfig matches for a request, or "" when it has none.
QString match(FcConfig *cfg, const SwfDeviceFonts::Request &r)
{
    if (!cfg)
        return QString();
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    if (!r.family.isEmpty())
        FcPatternAddString(pattern.get(), FC_FAMILY, utf8(r.family.toUtf8()));
    // The kind stands in after the name and whatever the configuration puts
    // in the name's place.
    FcPatternAddString(pattern.get(), FC_FAMILY, utf8(SwfDeviceFonts::genericName(r.kind).toUtf8()));
    if (r.japanese)
        FcPatternAddString(pattern.get(), FC_LANG, utf8(QByteArrayLiteral("ja")));
    if (!FcConfigSubstitute(cfg, pattern.get(), FcMatchPattern))
        return QString();
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, PatternDeleter> found(FcFontMatch(cfg, pattern.get(), &result));
    FcChar8 *family = nullptr;
    if (!found || FcPatternGetString(found.get(), FC_FAMILY, 0, &family) != FcResultMatch)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char *>(family));
}

QString resolve(State &s, const QString &movieName)
{
    const SwfDeviceFonts::Request r = SwfDeviceFonts::requestFor(movieName);
    // Windows' Japanese names go to the faces the font layer gives them.
    if (!r.family.isEmpty() && fonts::isAlias(r.family)) {
        const QString alias = fonts::resolveFamily(r.family);
        if (!alias.isEmpty())
            return alias;
    }
    const QString found = match(configOf(s), r);
    return found.isEmpty() ? r.family : found;
}

void forgetPaintFonts(State &s)
{
    if (QGuiApplication::instance())
        for (int id : s.paintFonts)
            QFontDatabase::removeApplicationFont(id);
    s.paintFonts.clear();
}

} // namespace

QString SwfDeviceFonts::genericName(Kind kind)
{
    switch (kind) {
    case Kind::Serif: return QStringLiteral("serif");
    case Kind::Mono: return QStringLiteral("monospace");
    case Kind::Sans: break;
    }
    return QStringLiteral("sans-serif");
}

SwfDeviceFonts::Request SwfDeviceFonts::requestFor(const QString &movieName)
{
    const QString name = movieName.trimmed();
    for (const OwnName &own : kOwnNames)
        if (name == QString::fromUtf8(own.name))
            return {QString(), own.kind, own.japanese};
    // A field without a font of its own shows in the player's default, Times New Roman.
    if (name.isEmpty())
        return {QStringLiteral("Times New Roman"), Kind::Serif, false};
    const QString lower = name.toLower();
    Kind kind = Kind::Sans;
    if (containsAny(lower, kMonoWords, std::size(kMonoWords)))
        kind = Kind::Mono;
    else if (containsAny(lower, kSerifWords, std::size(kSerifWords)) && !lower.contains(QLatin1String("sans")))
        kind = Kind::Serif;
    bool japanese = containsAny(lower, kJapaneseWords, std::size(kJapaneseWords));
    for (QChar c : name)
        japanese = japanese || c.unicode() > 0xFF; // a name written in Japanese
    return {name, kind, japanese};
}

QString SwfDeviceFonts::family(const QString &movieName)
{
    State &s = state();
    QMutexLocker hold(&s.lock);
    const auto it = s.known.constFind(movieName);
    if (it != s.known.cend())
        return it.value();
    const QString found = resolve(s, movieName);
    s.known.insert(movieName, found);
    return found;
}

bool SwfDeviceFonts::useConfiguration(const QString &configFile, const QStringList &fontFiles)
{
    std::unique_ptr<FcConfig, ConfigDeleter> cfg(FcInitLoadConfig());
    if (!cfg || !QFileInfo(configFile).isReadable()
        || !FcConfigParseAndLoad(cfg.get(), utf8(QFile::encodeName(configFile)), FcTrue)
        || !FcConfigBuildFonts(cfg.get()))
        return false;
    for (const QString &file : fontFiles)
        FcConfigAppFontAddFile(cfg.get(), utf8(QFile::encodeName(file)));
    State &s = state();
    QMutexLocker hold(&s.lock);
    forgetPaintFonts(s);
    if (QGuiApplication::instance())
        for (const QString &file : fontFiles) {
            const int id = QFontDatabase::addApplicationFont(file);
            if (id >= 0)
                s.paintFonts << id;
        }
    s.config = std::move(cfg);
    s.own = true;
    s.known.clear();
    return true;
}

void SwfDeviceFonts::useSystemConfiguration()
{
    State &s = state();
    QMutexLocker hold(&s.lock);
    forgetPaintFonts(s);
    if (s.own)
        s.config.reset();
    s.own = false;
    s.known.clear();
}

} // namespace vantor
