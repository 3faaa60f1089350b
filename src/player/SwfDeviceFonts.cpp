#include "player/SwfDeviceFonts.h"

#include "platform/FaceTraits.h"
#include "platform/FontLookup.h"
#include "platform/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>

#include <optional>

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

// The configuration the player resolves with, and what it resolved.
struct State {
    QMutex lock;
    std::optional<fonts::FontLookup> lookup; // unset until first asked
    bool own = false;                         // one read over the system's
    QList<int> paintFonts;                    // font files handed to the painter
    QHash<QString, QString> known;
};

State &state()
{
    static State s;
    return s;
}

// The system's fonts are asked through a copy of their configuration: the
// painter's font database adds the fonts it is handed to fontconfig's
// current one, which must not decide a movie's fonts.
const fonts::FontLookup &lookupOf(State &s)
{
    if (!s.lookup)
        s.lookup = fonts::FontLookup::systemCopy();
    return *s.lookup;
}

// How many of the kind's faces, in fontconfig's order, are looked at for
// one of that kind.
constexpr int kMostStandIns = 64;

fonts::FaceQuery queryFor(const SwfDeviceFonts::Request &r, SwfDeviceFonts::Kind kind)
{
    fonts::FaceQuery q;
    if (!r.family.isEmpty())
        q.families << r.family;
    // The kind stands in after the name and whatever the configuration puts
    // in the name's place.
    q.families << SwfDeviceFonts::genericName(kind);
    if (r.japanese)
        q.language = QStringLiteral("ja");
    return q;
}

constexpr SwfDeviceFonts::Kind kKinds[] = {SwfDeviceFonts::Kind::Sans, SwfDeviceFonts::Kind::Serif,
                                           SwfDeviceFonts::Kind::Mono};

// Whether a face is of the kind asked, by its own data: a monospaced kind
// takes a face whose letters all advance alike, a Latin sans or serif kind
// one that is not fixed pitch and not classed as the other kind. Japanese
// faces are fixed pitch in their Latin letters whatever their kind, and
// their classification tells nothing of it.
bool isOfKind(const fonts::FaceMatch &face, const SwfDeviceFonts::Request &r)
{
    const fonts::FaceTraits traits = fonts::FaceTraits::of(face);
    using Serifs = fonts::FaceTraits::Serifs;
    switch (r.kind) {
    case SwfDeviceFonts::Kind::Mono: return traits.fixedPitch;
    case SwfDeviceFonts::Kind::Serif: return r.japanese || (!traits.fixedPitch && traits.serifs != Serifs::Sans);
    case SwfDeviceFonts::Kind::Sans: break;
    }
    return r.japanese || (!traits.fixedPitch && traits.serifs != Serifs::Serif);
}

// The family fontconfig matches for a request, or "" when it has none. A
// name decides its face where fontconfig answers the same whichever kind
// follows it: the name is installed, has a metric twin, or the configuration
// puts a face in its place. Where the kind decided, the first of fontconfig's
// faces for the request that really is of the kind draws, so that the same
// kind of face draws whatever fonts the machine has.
QString match(const fonts::FontLookup &lookup, const SwfDeviceFonts::Request &r)
{
    const std::optional<fonts::FaceMatch> found = lookup.match(queryFor(r, r.kind));
    if (!found)
        return QString();
    if (!r.family.isEmpty()) {
        bool sameForEveryKind = true;
        for (SwfDeviceFonts::Kind kind : kKinds)
            if (kind != r.kind) {
                const std::optional<fonts::FaceMatch> other = lookup.match(queryFor(r, kind));
                sameForEveryKind = sameForEveryKind && other && other->family == found->family;
            }
        if (sameForEveryKind)
            return found->family;
    }
    // The faces of one family are of one kind: each family is judged once.
    QStringList judged;
    for (const fonts::FaceMatch &face : lookup.candidates(queryFor(r, r.kind), kMostStandIns)) {
        if (judged.contains(face.family))
            continue;
        if (isOfKind(face, r))
            return face.family;
        judged << face.family;
    }
    return found->family;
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
    const QString found = match(lookupOf(s), r);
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
    std::optional<fonts::FontLookup> lookup = fonts::FontLookup::withConfiguration(configFile, fontFiles);
    if (!lookup)
        return false;
    State &s = state();
    QMutexLocker hold(&s.lock);
    forgetPaintFonts(s);
    if (QGuiApplication::instance())
        for (const QString &file : fontFiles) {
            const int id = QFontDatabase::addApplicationFont(file);
            if (id >= 0)
                s.paintFonts << id;
        }
    s.lookup = std::move(lookup);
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
        s.lookup.reset();
    s.own = false;
    s.known.clear();
}

} // namespace vantor
