// Movies and pictures loaded into clips and levels (loadMovie, MovieClipLoader), and unloading them.
#include "player/SwfAvm1.h"

#include "player/SwfAvm1Frame.h"

#include "player/SwfBitmapDecoder.h"
#include "player/SwfDisplayList.h"

namespace vantor {

using namespace avm1detail;

namespace {

constexpr int MaxMovieLoads = 1000;
constexpr int MaxMoviesReadPerFrame = 64; // more wait for the next frame
constexpr int MaxLevel = 0x7FFF;
constexpr int LevelPrefixLength = 6; // "_level"
constexpr int MaxLevelDigits = 5;
constexpr quint32 ClipEventUnload = 0x4;

// The address a file beside the movie has for the scripts (_url).
QString addressOf(const QString &url)
{
    return QStringLiteral("file:///") + url;
}

// A file's bytes as a movie: a SWF movie, or a picture shown on one frame;
// null when they are neither.
std::shared_ptr<SwfMovie> movieOf(const QByteArray &data, int version)
{
    if (data.startsWith("FWS") || data.startsWith("CWS") || data.startsWith("ZWS"))
        return SwfMovie::parse(data);
    const QImage image = SwfBitmapDecoder::decodeEmbedded(data);
    return image.isNull() ? nullptr : SwfMovie::fromImage(image, version);
}

// What a compressed movie takes once inflated: its header says.
qint64 inflatedSize(const QByteArray &data)
{
    constexpr int HeaderLength = 8;
    if (data.size() < HeaderLength)
        return data.size();
    const auto *p = reinterpret_cast<const uchar *>(data.constData()) + 4;
    const qint64 stated = qint64(p[0]) | qint64(p[1]) << 8 | qint64(p[2]) << 16 | qint64(p[3]) << 24;
    return qMax<qint64>(data.size(), qMin<qint64>(stated, SwfMovie::MaxMovieBytes));
}

// A clip whose _lockroot is true is the _root of the code inside it (a
// movie loaded into it sets it, or its loader's onLoadInit does).
bool locksRoot(const SwfTimelineInstance *clip)
{
    return clip->lockRoot;
}

} // namespace

int SwfAvm1::levelNumber(const QString &name)
{
    const qsizetype digits = name.size() - LevelPrefixLength;
    if (digits < 1 || digits > MaxLevelDigits || !name.startsWith(QLatin1String("_level"), Qt::CaseInsensitive))
        return -1;
    int n = 0;
    for (qsizetype i = LevelPrefixLength; i < name.size(); ++i) {
        if (name[i] < u'0' || name[i] > u'9')
            return -1;
        n = n * 10 + (name[i].unicode() - u'0');
    }
    return n <= MaxLevel ? n : -1;
}

SwfTimelineInstance *SwfAvm1::levelClip(int number)
{
    if (number == 0)
        return &m_root;
    return number > 0 ? m_host.level(number, false) : nullptr;
}

SwfTimelineInstance *SwfAvm1::rootOf(SwfTimelineInstance *clip)
{
    while (clip && clip->parent && !locksRoot(clip))
        clip = clip->parent;
    return clip ? clip : &m_root;
}

void SwfAvm1::loadMovie(SwfAvm1Object *into, int level, const QString &url, SwfAvm1Object *loader)
{
    if (into && into->kind != SwfAvm1Object::Clip)
        return;
    if ((!into && level < 0) || m_movieLoads.size() >= MaxMovieLoads)
        return;
    const int at = into ? -1 : level;
    // A newer load into the same place wins over one not yet begun.
    m_movieLoads.removeIf(
        [&](const MovieLoad &l) { return !l.started && !l.unloaded && l.into == into && l.level == at; });
    m_movieLoads.append({into, at, url, loader});
}

void SwfAvm1::unloadMovie(SwfAvm1Object *clip, int level)
{
    SwfAvm1Object *into = clip && clip->kind == SwfAvm1Object::Clip ? clip : nullptr;
    const int at = into ? -1 : level;
    m_movieLoads.removeIf(
        [&](const MovieLoad &l) { return !l.started && !l.unloaded && l.into == into && l.level == at; });
    SwfTimelineInstance *c = into ? into->clip : levelClip(level);
    if (!c)
        return;
    if (!c->parent && c != &m_root) {
        m_host.removeLevel(c->level);
        return;
    }
    c->replaceMovie(nullptr);
    if (c->parent && m_movieLoads.size() < MaxMovieLoads) // a clip (not a level) hears it went, after this script
        m_movieLoads.append({clipObject(c), -1, {}, nullptr, false, true});
}

void SwfAvm1::runUnloadHandlers(SwfAvm1Object *clip)
{
    if (!clip || !clip->clip || !clip->clip->parent || m_aborted)
        return;
    SwfTimelineInstance *c = clip->clip;
    if (c->owner) // its placement's handlers are written in its parent's movie
        for (const QByteArray &code : clipEventActions(c->owner->clipActions, c->parent->movie().version,
                                                       ClipEventUnload))
            runOn(clip, code);
    callHandler(clip, QStringLiteral("onUnload"));
}

void SwfAvm1::runDepartures()
{
    // A handler may remove more clips: they hear it in turn, here.
    while (!m_budget.unloading.isEmpty()) {
        SwfTimelineInstance *c = m_budget.unloading.takeFirst();
        if (!m_aborted)
            runUnloadHandlers(clipObject(c));
    }
    m_budget.releaseDeparted();
}

void SwfAvm1::loadMovieInto(const QString &url, const QString &target, SwfAvm1Object *from)
{
    const int level = levelNumber(target);
    SwfAvm1Object *clip = level < 0 ? resolveTarget(target, from) : nullptr;
    if (level < 0 && (!clip || clip->kind != SwfAvm1Object::Clip))
        return;
    if (url.isEmpty())
        unloadMovie(clip, level);
    else
        loadMovie(clip, level, url);
}

SwfTimelineInstance *SwfAvm1::loadTarget(const MovieLoad &load, bool make)
{
    if (load.into)
        return load.into->clip;
    return load.level == 0 ? &m_root : m_host.level(load.level, make);
}

void SwfAvm1::tellLoader(const MovieLoad &load, const char *event, QVector<SwfAvm1Value> args)
{
    if (!load.loader || m_aborted)
        return;
    args.prepend(SwfAvm1Value::string(QLatin1String(event)));
    m_unwind = false;
    callMethod(SwfAvm1Value::object(load.loader), QStringLiteral("broadcastMessage"), args);
    m_unwind = false;
    m_throwing = false;
}

bool SwfAvm1::startMovieLoad(MovieLoad &load)
{
    SwfTimelineInstance *clip = loadTarget(load, false);
    if (!clip && load.into)
        return false; // the clip went meanwhile
    ++m_moviesRead;
    QByteArray data;
    std::shared_ptr<SwfMovie> movie;
    if (m_host.readBeside(load.url, data)) {
        grow(inflatedSize(data)); // loaded movies count against the scripts' memory
        if (!m_aborted)
            movie = movieOf(data, clip ? clip->movie().version : m_movie.version);
    }
    if (!clip && movie)
        clip = loadTarget(load, true);
    if (!clip) { // a failed load keeps nothing new: no level comes for it
        tellLoader(load, "onLoadError", {SwfAvm1Value(), SwfAvm1Value::string(QStringLiteral("URLNotFound"))});
        return false;
    }
    // The clip shows the new address (and drops what it showed) as the load
    // begins: what it showed unloads first, the clips in it before the clip.
    SwfAvm1Object *target = clipObject(clip);
    clip->clear();
    runDepartures();
    runUnloadHandlers(target);
    if (m_aborted || loadTarget(load, false) != clip)
        return false; // its handlers took the clip away
    target->clearProperties();
    target->proto = clipProto;
    const bool ok = movie != nullptr;
    if (!movie) { // an empty movie of one frame at the address
        movie = std::make_shared<SwfMovie>();
        movie->version = clip->movie().version;
        movie->root.frames.resize(movie->root.frameCount);
    }
    movie->url = addressOf(load.url);
    movie->fileBytes = data.size();
    if (ok && clip == &m_root) // a movie on level 0 takes the place of every level
        for (int level = 1; level <= MaxLevel; ++level)
            if (m_host.level(level, false))
                m_host.removeLevel(level);
    clip->replaceMovie(movie);
    const SwfAvm1Value t = SwfAvm1Value::object(target);
    if (!ok) {
        tellLoader(load, "onLoadError", {t, SwfAvm1Value::string(QStringLiteral("URLNotFound"))});
        return false;
    }
    const qsizetype query = load.url.indexOf(u'?');
    if (query >= 0) // the address's variables belong to the loaded movie's timeline
        decodeVariables(target, load.url.mid(query + 1).toUtf8());
    const SwfAvm1Value bytes = SwfAvm1Value::number(double(data.size()));
    tellLoader(load, "onLoadStart", {t});
    tellLoader(load, "onLoadProgress", {t, bytes, bytes});
    tellLoader(load, "onLoadComplete", {t, SwfAvm1Value::number(0)});
    return true;
}

void SwfAvm1::deliverMovieLoads()
{
    QVector<MovieLoad> loads = std::exchange(m_movieLoads, {});
    for (MovieLoad &load : loads) {
        if (load.unloaded) { // scripts that ran out of budget hear nothing more
            if (!m_aborted)
                runUnloadHandlers(load.into);
            continue;
        }
        if (m_aborted || (!load.started && m_moviesRead >= MaxMoviesReadPerFrame)) {
            m_movieLoads.append(load); // the next frame takes it on
            continue;
        }
        if (load.started) {
            if (SwfTimelineInstance *clip = loadTarget(load, false))
                tellLoader(load, "onLoadInit", {SwfAvm1Value::object(clipObject(clip))});
            continue;
        }
        if (startMovieLoad(load)) {
            load.started = true;
            m_movieLoads.append(load);
        }
    }
}

} // namespace vantor
