// Sound: a sound the movie exports (attachSound) or an MP3 file beside it
// (loadSound) played through the player's mixer, with its volume, pan and
// transform, its duration and position, and the text of its ID3 tag. The
// position moves on with the movie's timer, a frame's time each tick, so a
// movie sees the same events however fast its frames are drawn.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfId3Tag.h"
#include "player/SwfMovie.h"
#include "player/SwfSound.h"
#include "platform/sound/MpegFeedDecoder.h"

#include <cmath>
#include <map>
#include <memory>

namespace vantor {

namespace {

using V = SwfAvm1Value;
using Args = QVector<SwfAvm1Value>;

// Methods movies before SWF 6 do not see.
constexpr int Swf6Only = 1 << 7;
constexpr double FullVolume = 100;

// The levels of one clip's sounds, or of the movie's as a whole: every
// Sound made on the same clip (or every one made on none) sets and reads the
// same levels.
struct SoundLevels {
    double volume = FullVolume, pan = 0;
    double ll = FullVolume, lr = 0, rl = 0, rr = FullVolume;
    QVector<SwfAvm1Object *> playing; // the Sound objects whose voices these levels set
};

// Kept with Sound.prototype: the levels by the clip they belong to (null:
// the movie's). The clips stay known while their levels are kept.
struct SoundLevelsTable : SwfAvm1NativeState {
    std::map<const SwfAvm1Object *, std::shared_ptr<SoundLevels>> byTarget;
    void references(std::vector<SwfAvm1Object *> &out) const override
    {
        for (const auto &[target, levels] : byTarget) {
            if (target)
                out.push_back(const_cast<SwfAvm1Object *>(target));
            out.insert(out.end(), levels->playing.begin(), levels->playing.end());
        }
    }
};

struct SoundState : SwfAvm1NativeState {
    SwfAvm1Object *target = nullptr; // the clip whose sounds it sets; null for the movie's
    std::shared_ptr<SoundLevels> levels = std::make_shared<SoundLevels>();
    quint16 soundId = 0;             // an attached sound's character
    std::shared_ptr<const SwfPcm> pcm;
    double duration = 0, position = 0; // ms
    double offset = 0;                 // where the run started, ms
    int loopsLeft = 0;
    bool playing = false, streaming = false, loading = false;
    qint64 bytesTotal = -1;

    void references(std::vector<SwfAvm1Object *> &out) const override { out.push_back(target); }
    double length() const { return duration - offset; }
};

SoundState *stateOf(const V &self)
{
    return self.isObject() ? dynamic_cast<SoundState *>(self.o->state.get()) : nullptr;
}

double durationOf(const SwfPcm &pcm)
{
    return pcm.rate > 0 ? std::round(double(pcm.frames()) * 1000 / pcm.rate) : 0;
}

void applyLevels(SwfAvm1 &vm, SwfAvm1Object *o, const SoundState &s)
{
    // Pan lowers the far side; the transform's straight parts set each side.
    const SoundLevels &l = *s.levels;
    const double v = l.volume / FullVolume;
    const double left = v * l.ll / FullVolume * (l.pan > 0 ? (FullVolume - l.pan) / FullVolume : 1);
    const double right = v * l.rr / FullVolume * (l.pan < 0 ? (FullVolume + l.pan) / FullVolume : 1);
    vm.host().setVoiceLevels(o, qMax(0.0, left), qMax(0.0, right));
    for (SwfAvm1Object *other : l.playing) // the clip's other sounds
        if (other != o)
            vm.host().setVoiceLevels(other, qMax(0.0, left), qMax(0.0, right));
}

V position(SwfAvm1 &, const V &self, const Args &)
{
    const SoundState *s = stateOf(self);
    return s ? V::number(std::round(s->position)) : V();
}

V duration(SwfAvm1 &, const V &self, const Args &)
{
    const SoundState *s = stateOf(self);
    return s ? V::number(std::round(s->duration)) : V();
}

// The duration and position properties come with a sound; ones the movie
// set on the object itself beforehand stay while it keeps both.
void addTimeProperties(SwfAvm1 &vm, SwfAvm1Object *o)
{
    if (vm.version() < 6)
        return;
    auto plain = [o](const char *name) {
        const SwfAvm1Object::Property *p = o->find(QString::fromLatin1(name));
        return p && !p->getter;
    };
    if (plain("duration") && plain("position"))
        return;
    static const struct { const char *name; SwfAvm1Native get; } properties[] = {{"duration", duration},
                                                                                 {"position", position}};
    for (const auto &[name, get] : properties) {
        SwfAvm1Object::Property &p = o->set(QString::fromLatin1(name), V(), SwfAvm1Object::DontEnum);
        p.value = V();
        p.getter = vm.newNative(get);
        p.setter = nullptr;
    }
}

void stopPlaying(SwfAvm1 &vm, SwfAvm1Object *o, SoundState &s)
{
    vm.host().stopVoice(o);
    s.playing = false;
    s.levels->playing.removeAll(o);
    vm.soundPlays(o, false);
}

void startPlaying(SwfAvm1 &vm, SwfAvm1Object *o, SoundState &s, double offsetMs, int loops)
{
    vm.host().stopVoice(o);
    if (!s.pcm || s.duration <= 0)
        return;
    s.offset = qBound(0.0, offsetMs, s.duration);
    s.position = s.offset;
    s.loopsLeft = qBound(1, loops, 32767);
    s.playing = true;
    if (!s.levels->playing.contains(o))
        s.levels->playing.append(o);
    SwfStartSound info;
    info.soundId = s.soundId;
    info.hasInPoint = s.offset > 0;
    info.inPoint = quint32(s.offset / 1000 * 44100);
    info.loops = s.loopsLeft;
    vm.host().startVoice(o, s.soundId, s.pcm, info);
    applyLevels(vm, o, s);
    vm.soundPlays(o, true);
}

V soundConstructor(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!vm.constructing() || !self.isObject())
        return V();
    auto s = std::make_unique<SoundState>();
    const V target = avm1builtins::arg(a, 0);
    if (target.isObject() && target.o->kind == SwfAvm1Object::Clip) {
        s->target = target.o;
    } else if (!target.isNil()) {
        // A path names the clip from the timeline the calling code is aimed at.
        SwfAvm1Object *clip = vm.resolveTarget(vm.toString(target), vm.runningTarget());
        if (clip && clip->kind == SwfAvm1Object::Clip)
            s->target = clip;
    }
    // The table is found up the new object's prototypes (a subclass's too).
    for (SwfAvm1Object *p = self.o->proto; p; p = p->proto) {
        if (auto *table = dynamic_cast<SoundLevelsTable *>(p->state.get())) {
            std::shared_ptr<SoundLevels> &shared = table->byTarget[s->target];
            if (!shared)
                shared = s->levels;
            s->levels = shared;
            break;
        }
    }
    self.o->state = std::move(s);
    return self;
}

V soundAttach(SwfAvm1 &vm, const V &self, const Args &a)
{
    SoundState *s = stateOf(self);
    if (!s || a.isEmpty())
        return V();
    const quint16 id = vm.movie().exports.value(vm.toString(a[0]).toLower(), 0);
    const auto *sound = vm.movie().characterAs<SwfSoundChar>(id, SwfCharacter::Sound);
    if (!sound)
        return V();
    stopPlaying(vm, self.o, *s);
    s->soundId = id;
    s->pcm = sound->pcm();
    s->duration = s->pcm ? durationOf(*s->pcm) : 0;
    s->position = 0;
    addTimeProperties(vm, self.o);
    return V();
}

V soundStart(SwfAvm1 &vm, const V &self, const Args &a)
{
    SoundState *s = stateOf(self);
    if (!s)
        return V();
    const double seconds = a.size() > 0 ? vm.toNumber(a[0]) : 0;
    const double loops = a.size() > 1 ? vm.toNumber(a[1]) : 1;
    startPlaying(vm, self.o, *s, std::isnan(seconds) ? 0 : seconds * 1000, std::isnan(loops) ? 1 : int(loops));
    return V();
}

V soundStop(SwfAvm1 &vm, const V &self, const Args &a)
{
    SoundState *s = stateOf(self);
    if (!s)
        return V();
    if (!a.isEmpty()) { // only this sound's runs of one exported sound
        const quint16 id = vm.movie().exports.value(vm.toString(a[0]).toLower(), 0);
        if (id == 0 || id != s->soundId)
            return V();
    }
    stopPlaying(vm, self.o, *s);
    return V();
}

V soundGetVolume(SwfAvm1 &, const V &self, const Args &)
{
    const SoundState *s = stateOf(self);
    return s ? V::number(s->levels->volume) : V();
}

V soundGetPan(SwfAvm1 &, const V &self, const Args &)
{
    const SoundState *s = stateOf(self);
    return s ? V::number(s->levels->pan) : V();
}

// setVolume and setPan: a number, or nothing changes.
template <double SoundLevels::*Field, int Low, int High> V soundSetLevel(SwfAvm1 &vm, const V &self, const Args &a)
{
    SoundState *s = stateOf(self);
    if (!s || a.isEmpty())
        return V();
    const double n = vm.toNumber(a[0]);
    if (std::isnan(n))
        return V();
    s->levels.get()->*Field = Low < 0 ? qBound(double(Low), std::trunc(n), double(High)) : std::trunc(n);
    applyLevels(vm, self.o, *s);
    return V();
}

V soundGetTransform(SwfAvm1 &vm, const V &self, const Args &)
{
    const SoundState *s = stateOf(self);
    if (!s)
        return V();
    SwfAvm1Object *t = vm.newObject();
    t->set(QStringLiteral("ll"), V::number(s->levels->ll));
    t->set(QStringLiteral("lr"), V::number(s->levels->lr));
    t->set(QStringLiteral("rr"), V::number(s->levels->rr));
    t->set(QStringLiteral("rl"), V::number(s->levels->rl));
    return V::object(t);
}

V soundSetTransform(SwfAvm1 &vm, const V &self, const Args &a)
{
    SoundState *s = stateOf(self);
    if (!s || a.isEmpty() || !a[0].isObject())
        return V();
    static const struct { const char *name; double SoundLevels::*field; } parts[] = {
        {"ll", &SoundLevels::ll}, {"lr", &SoundLevels::lr}, {"rl", &SoundLevels::rl}, {"rr", &SoundLevels::rr}};
    // Only the object's own members count (not its prototype's), each read
    // as a 32-bit integer; one that is there but undefined is 0.
    for (const auto &[name, field] : parts) {
        const QString member = QString::fromLatin1(name);
        if (a[0].o->find(member))
            s->levels.get()->*field = vm.toInt32(vm.getMember(a[0], member));
    }
    applyLevels(vm, self.o, *s);
    return V();
}

V soundGetDuration(SwfAvm1 &vm, const V &self, const Args &a)
{
    return duration(vm, self, a);
}

V soundGetPosition(SwfAvm1 &vm, const V &self, const Args &a)
{
    return position(vm, self, a);
}

V soundBytesLoaded(SwfAvm1 &, const V &self, const Args &)
{
    const SoundState *s = stateOf(self);
    return s && s->bytesTotal >= 0 && !s->loading ? V::number(double(s->bytesTotal)) : V();
}

V soundBytesTotal(SwfAvm1 &, const V &self, const Args &)
{
    const SoundState *s = stateOf(self);
    return s && s->bytesTotal >= 0 ? V::number(double(s->bytesTotal)) : V();
}

// The tag's text frames as the id3 object: each frame by its id, the main
// ones by a name too, comments gathered in an array (the last one named).
SwfAvm1Object *id3Object(SwfAvm1 &vm, const QVector<SwfId3Tag::Frame> &frames)
{
    static const struct { const char *id, *name; } names[] = {
        {"TPE1", "artist"}, {"TALB", "album"}, {"TIT2", "songname"}, {"TRCK", "track"},
        {"TYER", "year"},   {"TCON", "genre"}, {"COMM", "comment"}};
    SwfAvm1Object *id3 = vm.newObject();
    id3->proto = nullptr; // as Flash Player's: no methods, equal to undefined
    SwfAvm1Object *comments = nullptr;
    for (const SwfId3Tag::Frame &f : frames) {
        for (const auto &n : names)
            if (f.id == QLatin1String(n.id))
                id3->set(QString::fromLatin1(n.name), V::string(f.text));
        if (f.id != QLatin1String("COMM")) {
            id3->set(f.id, V::string(f.text));
            continue;
        }
        if (!comments) {
            comments = vm.newArray();
            id3->set(f.id, V::object(comments));
        }
        vm.grow(qint64(sizeof(V)) + f.text.size() * 2);
        comments->elements.append(V::string(f.text));
    }
    return id3;
}

void deliverSound(SwfAvm1 &vm, SwfAvm1Object *o, const QByteArray &data, bool ok)
{
    SoundState *s = stateOf(V::object(o));
    if (!s)
        return;
    s->loading = false;
    const V self = V::object(o);
    if (!ok) {
        vm.callMethod(self, QStringLiteral("onLoad"), {V::boolean(false)});
        return;
    }
    s->bytesTotal = data.size();
    addTimeProperties(vm, o);
    const QVector<SwfId3Tag::Frame> frames = SwfId3Tag::read(data);
    if (!frames.isEmpty()) {
        o->set(QStringLiteral("id3"), V::object(id3Object(vm, frames)), SwfAvm1Object::DontEnum);
        vm.callMethod(self, QStringLiteral("onID3"), {V::boolean(true)});
        if (vm.aborted() || stateOf(self) != s)
            return;
    }
    auto pcm = std::make_shared<SwfPcm>();
    if (sound::MpegFeedDecoder::decodeAll(data, pcm->samples, &pcm->rate, &pcm->channels) && pcm->frames() > 0) {
        vm.grow(pcm->samples.size() * qint64(sizeof(qint16)));
        s->soundId = 0;
        s->pcm = std::move(pcm);
        s->duration = durationOf(*s->pcm);
        s->position = 0;
    }
    if (s->streaming && s->pcm)
        startPlaying(vm, o, *s, 0, 1);
    vm.callMethod(self, QStringLiteral("onLoad"), {V::boolean(s->pcm != nullptr)});
}

V soundLoad(SwfAvm1 &vm, const V &self, const Args &a)
{
    SoundState *s = stateOf(self);
    if (!s || a.isEmpty())
        return V();
    stopPlaying(vm, self.o, *s);
    s->streaming = a.size() > 1 && vm.toBool(a[1]);
    s->loading = true;
    vm.loadFile(self.o, vm.toString(a[0]), deliverSound);
    return V();
}

} // namespace

void SwfAvm1::soundPlays(SwfAvm1Object *sound, bool playing)
{
    m_sounds.removeAll(sound);
    if (playing && sound)
        m_sounds.append(sound);
}

void SwfAvm1::tickSounds()
{
    const double frameMs = 1000.0 / (m_movie.frameRate > 0 ? m_movie.frameRate : 12);
    const QVector<SwfAvm1Object *> playing = m_sounds; // handlers start and stop sounds
    for (SwfAvm1Object *o : playing) {
        SoundState *s = stateOf(V::object(o));
        if (!s || !s->playing || !m_sounds.contains(o)) {
            m_sounds.removeAll(o);
            continue;
        }
        s->position += frameMs;
        if (s->position < s->duration)
            continue;
        if (--s->loopsLeft > 0 && s->length() > 0) {
            s->position = s->offset + std::fmod(s->position - s->offset, s->length());
            continue;
        }
        s->position = s->duration;
        s->playing = false;
        s->levels->playing.removeAll(o);
        m_sounds.removeAll(o);
        m_unwind = false;
        callMethod(V::object(o), QStringLiteral("onSoundComplete"), {});
        m_unwind = false;
        if (m_aborted)
            return;
    }
}

namespace avm1builtins {

void installSound(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *sp = vm.newObject();
    sp->state = std::make_unique<SoundLevelsTable>();
    ctor(vm, g, "Sound", soundConstructor, sp);
    installMethods(vm, sp, {
        {"getPan", soundGetPan}, {"getTransform", soundGetTransform}, {"getVolume", soundGetVolume},
        {"setPan", soundSetLevel<&SoundLevels::pan, -100, 100>, 1}, {"setTransform", soundSetTransform, 1},
        {"setVolume", soundSetLevel<&SoundLevels::volume, 0, 0>, 1}, {"stop", soundStop},
        {"attachSound", soundAttach, 1}, {"start", soundStart},
    });
    static const struct { const char *name; SwfAvm1Native f; int length; } since6[] = {
        {"getDuration", soundGetDuration, 0}, {"setDuration", answerNothing, 1},
        {"getPosition", soundGetPosition, 0}, {"setPosition", answerNothing, 1},
        {"loadSound", soundLoad, 2},          {"getBytesLoaded", soundBytesLoaded, 0},
        {"getBytesTotal", soundBytesTotal, 0}};
    for (const auto &m : since6) {
        vm.method(sp, m.name, m.f, m.length);
        sp->find(QString::fromLatin1(m.name))->flags |= Swf6Only;
    }
}

} // namespace avm1builtins

} // namespace vantor
