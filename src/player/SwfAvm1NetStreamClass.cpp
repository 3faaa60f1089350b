// NetStream over a NetConnection connected to nothing (connect(null)): play()
// reads an FLV file beside the movie, whose video a Video object shows once
// attached (attachVideo), frame by frame as the stream's time passes on the
// movie's clock. The stream tells its onStatus what Flash Player tells it:
// the start, its script data at time 0 (onMetaData), a full buffer once the
// file is read; later script data (onCuePoint ...) as its time passes; when
// its last tag's time has passed, the buffer's flush, the stop and the empty
// buffer, the stream then held at its end. A seek is made on the next frame,
// told first (whether or not a file plays), and goes to the last key frame
// at or before the time asked when that is behind the stream's time, else to
// the first at or after it; with none that way, to the file's first or last tag.
// A file that cannot be read (or is no FLV) is not found.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAmf0Reader.h"
#include "player/SwfAvm1.h"
#include "player/SwfVideoFeed.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vantor::avm1builtins {

namespace {

constexpr double DefaultBufferTime = 0.1; // seconds

// A script data tag of the file: a handler's name and its AMF0 value.
struct ScriptTag {
    double time; // ms
    QByteArray body;
};

struct StreamState : SwfAvm1NativeState {
    SwfAvm1Object *connection = nullptr;
    int ticker = 0; // the interval that moves the playing file on each frame, 0 when none
    double bufferTime = DefaultBufferTime;
    qint64 bytes = 0;
    double startedAt = 0; // the clock's time at the file's time 0
    double duration = 0;  // ms: the time of its last tag
    double firstTag = 0;  // ms: the time of its first tag
    double pausedAt = -1; // the clock's time it was paused at, -1 while it plays
    double time = 0;      // ms: where the file has got to
    bool ended = false;   // told its stop: held at its end until sought or played again
    std::optional<double> queuedSeek; // ms: the time a seek asked for, made on the next frame
    std::vector<ScriptTag> scripts; // by time
    size_t nextScript = 0;          // the first not yet told
    int played = 0;                 // counts play() and close(): a handler that replays stops the telling
    std::shared_ptr<SwfVideoFeed> feed = std::make_shared<SwfVideoFeed>();
    void references(std::vector<SwfAvm1Object *> &out) const override
    {
        if (connection)
            out.push_back(connection);
    }
};

StreamState *streamOf(const V &self)
{
    return self.isObject() ? dynamic_cast<StreamState *>(self.o->state.get()) : nullptr;
}

// How long an FLV plays in milliseconds (the time of its last tag), or -1
// for what is no FLV; its script data tags by time and its first tag's time.
double scanFlv(const QByteArray &data, std::vector<ScriptTag> &scripts, double &first)
{
    constexpr int HeaderMinimum = 9, TagHeader = 11, PreviousSize = 4, ScriptDataTag = 18, TagTypeMask = 0x1F;
    scripts.clear();
    if (data.size() < HeaderMinimum || !data.startsWith("FLV"))
        return -1;
    const auto *p = reinterpret_cast<const uchar *>(data.constData());
    qint64 at = qint64(qFromBigEndian<quint32>(p + 5)) + PreviousSize;
    double last = 0;
    first = -1;
    while (at >= 0 && at + TagHeader <= data.size()) {
        const qint64 size = (qint64(p[at + 1]) << 16) | (p[at + 2] << 8) | p[at + 3];
        const quint32 time = (quint32(p[at + 7]) << 24) | (quint32(p[at + 4]) << 16) | (p[at + 5] << 8) | p[at + 6];
        last = qMax(last, double(time));
        if (first < 0)
            first = double(time);
        if ((p[at] & TagTypeMask) == ScriptDataTag && at + TagHeader + size <= data.size())
            scripts.push_back({double(time), data.mid(at + TagHeader, size)});
        at += TagHeader + size + PreviousSize;
    }
    std::stable_sort(scripts.begin(), scripts.end(),
                     [](const ScriptTag &a, const ScriptTag &b) { return a.time < b.time; });
    first = qMax(first, 0.0);
    return last;
}

void tellStatus(SwfAvm1 &vm, SwfAvm1Object *stream, const char *level, const char *code)
{
    SwfAvm1Object *info = vm.newObject();
    info->set(QStringLiteral("code"), V::string(QString::fromLatin1(code)));
    info->set(QStringLiteral("level"), V::string(QString::fromLatin1(level)));
    // An error the stream has no handler for goes to System.onStatus.
    const V handler = vm.getMember(V::object(stream), QStringLiteral("onStatus"));
    const bool handled = handler.isObject() && handler.o->isCallable();
    if (!handled && qstrcmp(level, "error") == 0)
        vm.callMethod(vm.getMember(V::object(vm.global()), QStringLiteral("System")), QStringLiteral("onStatus"),
                      {V::object(info)});
    else
        vm.call(handler, V::object(stream), {V::object(info)});
}

void stopTimer(SwfAvm1 &vm, StreamState *s)
{
    if (s->ticker)
        vm.clearInterval(std::exchange(s->ticker, 0));
}

// The file's time now, held while paused and at its end.
double streamTime(SwfAvm1 &vm, const StreamState *s)
{
    const double now = s->pausedAt >= 0 ? s->pausedAt : vm.clockTime();
    return qBound(0.0, now - s->startedAt, s->duration);
}

// Calls the stream's handlers of the script data up to a time (ms), in the
// file's order: each tag names its handler (onMetaData, onCuePoint ...) and
// gives its value. Once a handler has played or closed the stream (played
// is no longer the count the caller began with), nothing more is told.
void tellScripts(SwfAvm1 &vm, SwfAvm1Object *stream, double upTo, int played)
{
    StreamState *s = streamOf(V::object(stream));
    while (s && s->played == played && s->nextScript < s->scripts.size() && s->scripts[s->nextScript].time <= upTo) {
        const QByteArray body = s->scripts[s->nextScript++].body;
        SwfAmf0Reader r(vm, body);
        const V name = r.value();
        const V value = r.value();
        if (name.type == V::String && !name.s.isEmpty())
            vm.callMethod(V::object(stream), name.s, {value});
        s = streamOf(V::object(stream)); // a handler may have replaced the object's state
    }
}

// Makes the seek asked for since the last frame: tells it, then moves a
// playing file to its key frame that way. False when a handler played or
// closed the stream (or replaced it) meanwhile.
bool makeQueuedSeek(SwfAvm1 &vm, SwfAvm1Object *stream)
{
    StreamState *s = streamOf(V::object(stream));
    if (!s || !s->queuedSeek)
        return s != nullptr;
    const double to = *std::exchange(s->queuedSeek, std::nullopt);
    const int played = s->played;
    tellStatus(vm, stream, "status", "NetStream.Seek.Notify");
    if (!(s = streamOf(V::object(stream))) || s->played != played)
        return false;
    if (!s->ticker || to == s->time)
        return true;
    // NaN asks for no time: the next key frame from where the stream is.
    const bool back = s->time > to;
    double ms = s->feed->keyFrameToward(std::isnan(to) ? s->time : to, back);
    if (ms < 0)
        ms = back ? s->firstTag : s->duration;
    const double now = s->pausedAt >= 0 ? s->pausedAt : vm.clockTime();
    s->startedAt = now - ms;
    s->time = ms;
    s->feed->setTime(ms);
    s->ended = false;
    // Script data before the new time has passed; after it comes again.
    s->nextScript = size_t(std::upper_bound(s->scripts.begin(), s->scripts.end(), ms,
                                            [](double t, const ScriptTag &tag) { return t < tag.time; })
                           - s->scripts.begin());
    return true;
}

// The next frame after a seek of a stream that plays nothing: it is told.
V seekTick(SwfAvm1 &vm, const V &, const Args &a)
{
    if (SwfAvm1Object *stream = selfObject(arg(a, 0)))
        makeQueuedSeek(vm, stream);
    return V();
}

// Each frame: a seek asked for since is made, the video shows the file's time
// and the script data up to it is told; past its last tag it ends, held there.
V streamTick(SwfAvm1 &vm, const V &, const Args &a)
{
    SwfAvm1Object *stream = selfObject(arg(a, 0));
    StreamState *s = streamOf(arg(a, 0));
    if (!s)
        return V();
    const int played = s->played;
    if (!makeQueuedSeek(vm, stream) || !(s = streamOf(arg(a, 0))) || s->played != played)
        return V();
    s->time = streamTime(vm, s);
    s->feed->setTime(s->time);
    tellScripts(vm, stream, s->time, played);
    if (!(s = streamOf(arg(a, 0))) || s->played != played || s->ended || !s->ticker || s->pausedAt >= 0
        || vm.clockTime() - s->startedAt < s->duration)
        return V();
    s->ended = true;
    s->pausedAt = vm.clockTime();
    s->startedAt = s->pausedAt - s->duration;
    for (const char *code : {"NetStream.Buffer.Flush", "NetStream.Play.Stop", "NetStream.Buffer.Empty"})
        tellStatus(vm, stream, "status", code);
    return V();
}

void deliverStream(SwfAvm1 &vm, SwfAvm1Object *into, const QByteArray &data, bool ok)
{
    StreamState *s = streamOf(V::object(into));
    if (!s)
        return;
    std::vector<ScriptTag> scripts;
    double first = 0;
    const double duration = ok ? scanFlv(data, scripts, first) : -1;
    if (duration < 0) {
        tellStatus(vm, into, "error", "NetStream.Play.StreamNotFound");
        return;
    }
    const int played = ++s->played;
    s->bytes = data.size();
    s->feed->setFlv(data);
    s->startedAt = vm.clockTime();
    s->duration = duration;
    s->firstTag = first;
    s->pausedAt = -1;
    s->time = 0;
    s->ended = false;
    s->queuedSeek.reset();
    s->scripts = std::move(scripts);
    s->nextScript = 0;
    stopTimer(vm, s);
    s->ticker = vm.addInterval(V::object(vm.newNative(streamTick)), V(), QString(), 0, {V::object(into)});
    // The data at the file's start comes before the buffer is full.
    tellStatus(vm, into, "status", "NetStream.Play.Start");
    tellScripts(vm, into, 0, played);
    if ((s = streamOf(V::object(into))) && s->played == played)
        tellStatus(vm, into, "status", "NetStream.Buffer.Full");
}

V netStreamConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!vm.constructing() || !self.isObject())
        return V();
    auto s = std::make_unique<StreamState>();
    s->connection = selfObject(arg(a, 0));
    self.o->state = std::move(s);
    return V(); // built in script in Flash Player: nothing is given back
}

V netStreamPlay(SwfAvm1 &vm, const V &self, const Args &a)
{
    StreamState *s = streamOf(self);
    if (!s || a.isEmpty() || !s->connection)
        return V();
    // Only a connection to nothing plays files; a server's stream never comes.
    if (!vm.toBool(vm.getMember(V::object(s->connection), QStringLiteral("isConnected"))))
        return V();
    stopTimer(vm, s);
    ++s->played;
    s->queuedSeek.reset();
    vm.loadFile(self.o, vm.toString(a[0]), deliverStream);
    return V();
}

V netStreamClose(SwfAvm1 &vm, const V &self, const Args &)
{
    // The stream's time goes back to 0; a video keeps its last picture.
    if (StreamState *s = streamOf(self)) {
        stopTimer(vm, s);
        ++s->played;
        s->queuedSeek.reset();
        s->time = 0;
    }
    return V();
}

V netStreamSetBufferTime(SwfAvm1 &vm, const V &self, const Args &a)
{
    StreamState *s = streamOf(self);
    const double t = vm.toNumber(arg(a, 0));
    if (s && t >= 0)
        s->bufferTime = t;
    return V();
}

V netStreamBufferTime(SwfAvm1 &, const V &self, const Args &)
{
    const StreamState *s = streamOf(self);
    return s ? V::number(s->bufferTime) : V();
}

V netStreamBytes(SwfAvm1 &, const V &self, const Args &)
{
    const StreamState *s = streamOf(self);
    return s ? V::number(double(s->bytes)) : V();
}

// The seconds read ahead of the stream's time: the whole file is read, so
// the buffer holds its time's worth until the end draws near; 0 at the end
// and before a file comes.
V netStreamBufferLength(SwfAvm1 &, const V &self, const Args &)
{
    const StreamState *s = streamOf(self);
    if (!s)
        return V();
    constexpr double MsPerSecond = 1000;
    const double left = s->bytes > 0 && s->ticker ? qMax(0.0, s->duration - s->time) / MsPerSecond : 0;
    return V::number(qMin(s->bufferTime, left));
}

// pause(): toggles; pause(true) holds the file where it is and tells
// onStatus so (whether or not a file plays), pause(false) goes on.
V netStreamPause(SwfAvm1 &vm, const V &self, const Args &a)
{
    StreamState *s = streamOf(self);
    if (!s)
        return V();
    const bool toggles = a.isEmpty() || arg(a, 0).type == V::Undefined;
    const bool paused = s->pausedAt >= 0;
    const bool pause = toggles ? !paused : vm.toBool(a[0]);
    if (!toggles && pause) {
        SwfAvm1Object *info = vm.newObject();
        info->set(QStringLiteral("description"), V::string(QStringLiteral("Pausing")));
        info->set(QStringLiteral("level"), V::string(QStringLiteral("status")));
        info->set(QStringLiteral("code"), V::string(QStringLiteral("NetStream.Pause.Notify")));
        vm.callMethod(self, QStringLiteral("onStatus"), {V::object(info)});
        if (!(s = streamOf(self)))
            return V();
    }
    if (!s->ticker)
        return V();
    if (pause && !paused) {
        s->pausedAt = vm.clockTime();
    } else if (!pause && paused) {
        s->startedAt += vm.clockTime() - s->pausedAt;
        s->pausedAt = -1;
        s->ended = false;
    }
    return V();
}

// seek(seconds): asks for the time, made on the next frame (the stream's
// time is the one it had until then), even while paused or before a file comes.
V netStreamSeek(SwfAvm1 &vm, const V &self, const Args &a)
{
    StreamState *s = streamOf(self);
    if (!s)
        return V();
    constexpr double MsPerSecond = 1000;
    const double to = vm.toNumber(arg(a, 0)) * MsPerSecond;
    if (!(s = streamOf(self))) // the conversion may have run a script
        return V();
    const bool waiting = s->queuedSeek.has_value();
    s->queuedSeek = to;
    if (!s->ticker && !waiting)
        vm.addInterval(V::object(vm.newNative(seekTick)), V(), QString(), 0, {self}, true);
    return V();
}

V netStreamTime(SwfAvm1 &, const V &self, const Args &)
{
    const StreamState *s = streamOf(self);
    constexpr double MsPerSecond = 1000;
    return s ? V::number(s->time / MsPerSecond) : V();
}

} // namespace

void installNetStream(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *sp = classPrototype(vm, g, "NetStream", netStreamConstructor);
    installMethods(vm, sp, {
        {"play", netStreamPlay, 1}, {"close", netStreamClose}, {"pause", netStreamPause}, {"seek", netStreamSeek, 1},
        {"setBufferTime", netStreamSetBufferTime, 1},
    });
    nativeProperty(vm, sp, "bufferTime", netStreamBufferTime);
    nativeProperty(vm, sp, "bufferLength", netStreamBufferLength);
    nativeProperty(vm, sp, "bytesLoaded", netStreamBytes);
    nativeProperty(vm, sp, "bytesTotal", netStreamBytes);
    nativeProperty(vm, sp, "time", netStreamTime);
}

std::shared_ptr<SwfVideoFeed> netStreamVideo(const V &stream)
{
    const StreamState *s = streamOf(stream);
    return s ? s->feed : nullptr;
}

} // namespace vantor::avm1builtins
