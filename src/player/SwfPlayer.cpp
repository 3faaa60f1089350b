#include "player/SwfPlayer.h"

#include "platform/RegularFile.h"
#include "player/SwfHitTest.h"
#include "player/SwfPaintThread.h"
#include "player/SwfRenderer.h"
#include "player/SwfSoundPlayback.h"
#include "player/SwfTabOrder.h"
#include "player/SwfFocusPainter.h"
#include "player/SwfDisplayTransform.h"
#include "player/SwfDrawnFrame.h"
#include "player/SwfKeyCodes.h"
#include "player/SwfPointerState.h"
#include "swf/format/SWFButtonCondition.h"
#include "swf/format/SWFTwips.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <bitset>
#include <functional>
#include <utility>
#include <QPainter>

namespace vantor {

class SwfPlayer::ActionHost : public SwfAvm1Host {
public:
    explicit ActionHost(SwfPlayer &p) : m_p(p) {}
    void raiseCommand(const QString &command, const QString &args) override { m_p.raiseCommand(command, args); }
    bool isPlaying(const SwfTimelineInstance &clip) const override
    {
        return &clip == m_p.m_root.get() ? m_p.m_playing : clip.playing;
    }
    void setPlaying(SwfTimelineInstance &clip, bool playing) override
    {
        if (&clip == m_p.m_root.get())
            m_p.m_playing = playing;
        else
            clip.playing = playing;
    }
    QPointF mouse() const override
    {
        return m_p.m_movie ? m_p.deviceTransform().inverted().map(m_p.m_pointer) : QPointF();
    }
    bool mouseDown() const override { return m_p.m_pointerDown; }
    void openUrl(const QString &url, const QString &target) override { Q_EMIT m_p.urlRequested(url, target); }
    void stopSounds() override { m_p.m_sound->stopAll(); }
    void startVoice(const void *key, quint16 id, std::shared_ptr<const SwfPcm> pcm,
                    const SwfStartSound &info) override
    {
        m_p.m_sound->startVoice(key, id, std::move(pcm), info);
    }
    void stopVoice(const void *key) override { m_p.m_sound->stopVoice(key); }
    void postRequest(const QString &url, const QString &contentType, const QByteArray &body) override
    {
        Q_EMIT m_p.requestRefused(url, contentType, body);
    }
    void setVoiceLevels(const void *key, double left, double right) override
    {
        m_p.m_sound->setVoiceLevels(key, left, right);
    }
    bool readBeside(const QString &url, QByteArray &data) override { return m_p.readBeside(url, data); }
    SwfTimelineInstance *level(int number, bool make) override { return m_p.level(number, make); }
    void removeLevel(int number) override
    {
        // The clips on it hear their unload events before it goes.
        if (auto node = m_p.m_levels.extract(number))
            SwfTimelineInstance::retire(std::move(node.mapped()));
    }
    SwfSocketTransport *sockets() override { return m_p.m_sockets.get(); }

private:
    SwfPlayer &m_p;
};

namespace {

// Every clip below a timeline (sprites, and sprites inside buttons), parents first.
void forEachClip(SwfTimelineInstance &list, const std::function<void(SwfTimelineInstance &)> &f, int nesting = 0)
{
    if (nesting > SwfInstanceBudget::MaxNesting)
        return;
    if (list.timeline())
        f(list);
    for (auto &[depth, item] : list.items)
        if (item.children)
            forEachClip(*item.children, f, nesting + 1);
}

// Whether the movie has anything for the action runner: code (frame, init
// and clip actions), a button or a text field (it binds a variable) where
// a timeline places one. A movie of shapes, pictures, text, sounds and
// sprites alone plays and draws the same without a runner, so none is made
// for it (the canvas loads such a movie for every redraw).
bool needsActionRunner(const SwfMovie &movie)
{
    // Asked on every canvas step of hundreds of placed ids: one bit a
    // character id, cleared at once, instead of a hashed set grown id by id.
    std::bitset<65536> seen;
    QVector<const SwfTimeline *> pending{&movie.root};
    while (!pending.isEmpty()) {
        const SwfTimeline *timeline = pending.takeLast();
        // Read without the frames the movie keeps as bytes until played.
        const SwfFrameTags::Contents contents = timeline->frames.contents();
        if (contents.actions)
            return true;
        for (const quint16 id : contents.placed) {
            if (seen.test(id))
                continue;
            seen.set(id);
            const SwfCharacter *c = movie.character(id);
            if (!c)
                continue;
            if (c->kind == SwfCharacter::Button || c->kind == SwfCharacter::EditText)
                return true;
            if (c->kind == SwfCharacter::Sprite)
                pending << &static_cast<const SwfSpriteChar *>(c)->timeline;
        }
    }
    return false;
}

// Buttons are objects of their own, with handlers, from this version on.
constexpr int ButtonObjectVersion = 6;

// The handler a button's or a clip's object hears for a state change, by
// its condition flag (a menu button's move onto it while held has none).
const char *buttonHandlerOf(int condition)
{
    using namespace buttoncond;
    switch (condition) {
    case IdleToOverUp: return "onRollOver";
    case OverUpToIdle: return "onRollOut";
    case OverUpToOverDown: return "onPress";
    case OverDownToOverUp: return "onRelease";
    case OverDownToOutDown: return "onDragOut";
    case OutDownToOverDown: return "onDragOver";
    case OutDownToIdle:
    case OverDownToIdle: return "onReleaseOutside";
    default: return nullptr;
    }
}

// Calls the handlers of the state changes told by the condition flags, the lowest first.
void callStateHandlers(SwfAvm1 &vm, SwfAvm1Object *o, int conditions)
{
    for (int flag = buttoncond::IdleToOverUp; flag & buttoncond::StateChanges; flag <<= 1)
        if (const char *handler = (conditions & flag) ? buttonHandlerOf(flag) : nullptr)
            vm.callHandler(o, QLatin1String(handler));
}

// Clip events as the 32-bit event flags.
constexpr quint32 EventLoad = 0x1, EventEnterFrame = 0x2, EventMouseMove = 0x8, EventMouseDown = 0x10,
                  EventMouseUp = 0x20, EventInitialize = 0x200, EventConstruct = 0x40000;

// Scripts see a movie read from a file by its name beside the files it
// loads.
void nameByFile(SwfMovie &movie, const QString &path, qint64 fileBytes)
{
    movie.url = QStringLiteral("file:///") + QFileInfo(path).fileName();
    movie.fileBytes = fileBytes;
}

} // namespace

void SwfPlayer::forEachPlayedClip(const std::function<void(SwfTimelineInstance &)> &f) const
{
    if (m_root)
        forEachClip(*m_root, f);
    for (const auto &[number, level] : m_levels)
        forEachClip(*level, f);
}

SwfTimelineInstance *SwfPlayer::level(int number, bool make)
{
    constexpr int MaxLevels = 64;
    const auto it = m_levels.find(number);
    if (it != m_levels.end())
        return it->second.get();
    if (!make || !m_movie || number <= 0 || m_levels.size() >= MaxLevels)
        return nullptr;
    auto level = std::make_unique<SwfTimelineInstance>(*m_movie, nullptr, m_budget, 0);
    level->collectActions = true;
    level->level = number;
    level->replaceMovie(nullptr); // empty until a movie comes
    return m_levels.emplace(number, std::move(level)).first->second.get();
}

void SwfPlayer::runInitActions()
{
    // Init actions run once, in their order, when a movie's timeline first
    // reaches their frame: the root's, and those of movies loaded into clips
    // and levels (on the clip they came into). Gathered first: they may
    // change the display list.
    QVector<std::pair<SwfAvm1Object *, QByteArray>> due;
    forEachPlayedClip([&](SwfTimelineInstance &c) {
        if (c.timeline() != &c.movie().root || (&c != m_root.get() && !c.showsLoadedMovie()))
            return;
        const auto &frames = c.movie().root.frames;
        const int upTo = qMin(c.currentFrame(), int(frames.size()) - 1);
        for (int f = 0; f <= upTo; ++f) {
            const auto &tags = frames[f];
            for (int i = 0; i < tags.size(); ++i) {
                const int key = f * 65536 + i;
                if (tags[i].kind != SwfControlTag::InitAction || c.initDone.contains(key))
                    continue;
                c.initDone.insert(key);
                due.append({m_vm->clipObject(&c), tags[i].actions});
            }
        }
    });
    for (const auto &[clip, code] : due)
        if (!m_vm->runOn(clip, code))
            m_scriptError = m_vm->error();
}

bool SwfPlayer::readBeside(const QString &url, QByteArray &data) const
{
    // Only a file in the movie's own folder (or below it) is read: an address
    // with a scheme, an absolute path or one that climbs out loads nothing,
    // so a movie in the preview never reaches the network or other folders.
    constexpr qint64 MaxSize = 16 * 1024 * 1024;
    const QString name = url.section(u'?', 0, 0);
    if (m_path.isEmpty() || name.isEmpty() || name.contains(u':') || name.contains(u'\\') || name.startsWith(u'/'))
        return false;
    const QDir folder = QFileInfo(m_path).absoluteDir();
    const QString base = folder.canonicalPath();
    const QFileInfo file(QDir::cleanPath(folder.absoluteFilePath(name)));
    const QString real = file.canonicalFilePath();
    if (base.isEmpty() || real.isEmpty() || !real.startsWith(base + u'/') || !file.isFile() || file.size() > MaxSize)
        return false;
    FileBytes read = readRegularFile(real, MaxSize);
    if (!read.ok())
        return false;
    data = std::move(read.bytes);
    return true;
}

void SwfPlayer::collectSounds()
{
    if (!m_root)
        return;
    forEachPlayedClip([&](SwfTimelineInstance &c) {
        if (!c.takeFrameShown())
            return;
        for (const auto &tag : c.takeSounds())
            if (tag)
                m_sound->startSound(*tag);
        if (c.timeline()->stream)
            m_sound->streamFrame(&c, *c.timeline()->stream, c.currentFrame());
    });
}

void SwfPlayer::settleFrame()
{
    collectSounds();
    forEachPlayedClip([](SwfTimelineInstance &c) {
        c.loaded = true;
        c.takeActions();
    });
    updateTimer();
}

void SwfPlayer::runActions(bool enterFrame, bool timers)
{
    if (!m_root || m_runningActions || (timers && !m_vm))
        return;
    if (!m_vm) {
        settleFrame();
        return;
    }
    m_runningActions = true;
    m_vm->beginFrame();
    struct Job {
        SwfAvm1Object *clip;
        QByteArray code;
        QString handler;               // a method to call instead of code
        SwfAvm1Object *ctor = nullptr; // or the clip's registered class to construct it
        int generation = -1;           // frame actions: of the movie the clip showed then
        bool beforeClass = false;      // runs as a plain clip: the class prototype comes after it
        int priority = 0;              // higher runs first among the actions gathered together
        bool unload = false;           // the clip's unload handlers (it left the display list)
    };
    constexpr int InitializePriority = 2, ConstructPriority = 1;
    const int version = m_movie->version;
    // A clip's enterFrame handlers, as the tick reaches it.
    auto enterFrameJobs = [&](SwfTimelineInstance &c, QVector<Job> &jobs) {
        SwfAvm1Object *o = m_vm->clipObject(&c);
        if (c.owner)
            for (const QByteArray &code : SwfAvm1::clipEventActions(c.owner->clipActions, version, EventEnterFrame))
                jobs.append({o, code, {}});
        jobs.append({o, {}, QStringLiteral("onEnterFrame")});
    };
    // A clip that just came: its initialize and construct handlers and its
    // class constructor (run ahead of the rest, see below), its load
    // handlers, then its first frame.
    std::function<void(SwfTimelineInstance &, QVector<Job> &, int)> frameJobs;
    auto arrivalJobs = [&](SwfTimelineInstance &c, QVector<Job> &jobs, int nesting) {
        SwfAvm1Object *o = m_vm->clipObject(&c);
        c.loaded = true;
        // A clip a script made and its class built at once hears neither.
        if (c.owner && !c.constructed)
            for (quint32 event : {EventInitialize, EventConstruct})
                for (const QByteArray &code : SwfAvm1::clipEventActions(c.owner->clipActions, version, event))
                    jobs.append({o, code, {}, nullptr, -1, event == EventInitialize,
                                 event == EventInitialize ? InitializePriority : ConstructPriority});
        if (SwfAvm1Object *ctor = m_vm->classOf(&c); ctor && !c.constructed) {
            c.constructed = true;
            jobs.append({o, {}, {}, ctor, -1, false, ConstructPriority});
        }
        if (c.owner)
            for (const QByteArray &code : SwfAvm1::clipEventActions(c.owner->clipActions, version, EventLoad))
                jobs.append({o, code, {}});
        if (c.parent)
            jobs.append({o, {}, QStringLiteral("onLoad")});
        frameJobs(c, jobs, nesting);
    };
    // The clips a timeline placed since its last frame ran, by whether its
    // frame's script comes before them; a button's content counts as the
    // timeline holding the button.
    std::function<void(SwfTimelineInstance &, QVector<SwfTimelineInstance *> &, QVector<SwfTimelineInstance *> &, int)>
        arrivals = [&](SwfTimelineInstance &list, QVector<SwfTimelineInstance *> &ahead,
                       QVector<SwfTimelineInstance *> &after, int nesting) {
            if (nesting > SwfInstanceBudget::MaxNesting)
                return;
            for (auto &[depth, item] : list.items) {
                SwfTimelineInstance *child = item.children.get();
                if (!child)
                    continue;
                if (!child->timeline())
                    arrivals(*child, ahead, after, nesting + 1);
                else if (!child->loaded && !child->leaving())
                    (child->placedAhead ? ahead : after) << child;
            }
        };
    // A timeline's frame: the clips it placed ahead of its script (each with
    // its own first frame), the script, then the clips placed after it.
    frameJobs = [&](SwfTimelineInstance &c, QVector<Job> &jobs, int nesting) {
        if (nesting > SwfInstanceBudget::MaxNesting)
            return;
        QVector<SwfTimelineInstance *> ahead, after;
        arrivals(c, ahead, after, nesting);
        // In the order they were placed (their tags' order), not their depths'.
        const auto byMaking = [](const SwfTimelineInstance *a, const SwfTimelineInstance *b) {
            return a->madeAt < b->madeAt;
        };
        std::stable_sort(ahead.begin(), ahead.end(), byMaking);
        std::stable_sort(after.begin(), after.end(), byMaking);
        for (SwfTimelineInstance *child : ahead)
            arrivalJobs(*child, jobs, nesting + 1);
        if (c.timeline()) {
            SwfAvm1Object *o = m_vm->clipObject(&c);
            for (const QByteArray &code : c.takeActions())
                jobs.append({o, code, {}, nullptr, c.generation()});
        }
        for (SwfTimelineInstance *child : after)
            arrivalJobs(*child, jobs, nesting + 1);
    };
    // Flash Player runs the clips in the order they were made, the newest
    // first, across the whole tree: each hears its enterFrame (on a new
    // frame), then its frame runs, with the clips that frame places.
    auto collectJobs = [&](bool tick) {
        QVector<Job> jobs;
        // On a new frame the clips a timeline took away hear it as that
        // timeline's frame comes, before its actions; those whose timeline
        // went too, first.
        QVector<SwfTimelineInstance *> gone;
        if (tick)
            gone = std::exchange(m_budget.unloading, {});
        auto unloadJobs = [&](const SwfTimelineInstance *remover, QVector<Job> &into) {
            for (SwfTimelineInstance *&c : gone)
                if (c && (!remover || c->removedBy == remover)) {
                    Job j{m_vm->clipObject(c), {}, {}};
                    j.unload = true;
                    into.append(j);
                    c = nullptr;
                }
        };
        QVector<SwfTimelineInstance *> present, fresh;
        forEachPlayedClip([&](SwfTimelineInstance &c) {
            if (c.leaving())
                return;
            if (c.loaded)
                present << &c;
            else if (!c.parent)
                fresh << &c; // a level (or the root) showing its first frame
        });
        std::stable_sort(present.begin(), present.end(),
                         [](const SwfTimelineInstance *a, const SwfTimelineInstance *b) { return a->madeAt > b->madeAt; });
        for (SwfTimelineInstance *c : present) {
            if (tick) {
                enterFrameJobs(*c, jobs);
                unloadJobs(c, jobs);
            }
            frameJobs(*c, jobs, 0);
        }
        QVector<Job> early;
        unloadJobs(nullptr, early);
        jobs = early + jobs;
        for (SwfTimelineInstance *c : fresh)
            arrivalJobs(*c, jobs, 0);
        // Initialize handlers run before every other action queued with
        // them, then construct handlers and constructors, then the rest in
        // their order.
        std::stable_sort(jobs.begin(), jobs.end(), [](const Job &a, const Job &b) { return a.priority > b.priority; });
        return jobs;
    };
    if (timers)
        m_vm->runIntervals();
    if (enterFrame) {
        m_vm->tickSounds();
        m_vm->tickSockets();
        m_vm->tickLocalConnections();
    }
    // A goto inside a frame's actions runs the reached frame's actions next;
    // scripts that keep going to each other end with the step budget.
    constexpr int MaxRounds = 256;
    for (int round = 0; round < MaxRounds && !m_vm->budgetSpent(); ++round) {
        collectSounds(); // a frame's sounds start before its actions run
        runInitActions();
        m_vm->syncTextFields(*m_root); // fields placed since give their variables their text
        // Clips that left since hear it first, before the frame's scripts
        // (on a new frame, as the timeline that took them reaches them).
        const bool tick = enterFrame && round == 0;
        if (!tick)
            m_vm->runDepartures();
        QVector<Job> jobs = collectJobs(tick);
        if (jobs.isEmpty()) {
            // Files asked for arrive once the frame's scripts have run; what
            // their handlers start runs in the rounds after.
            if (timers || !m_vm->hasLoads())
                break;
            m_vm->deliverLoads();
            continue;
        }
        for (const Job &j : jobs) {
            if (j.unload) {
                m_vm->runUnloadHandlers(j.clip);
                continue;
            }
            if (j.generation >= 0 && (!j.clip->clip || j.clip->clip->generation() != j.generation))
                continue; // the clip shows another movie since (loadMovie, unloadMovie)
            if (j.clip->clip && j.clip->clip->leaving())
                continue; // removed meanwhile: only its unload handlers run
            SwfAvm1Object *classProto = j.beforeClass ? std::exchange(j.clip->proto, m_vm->clipProto) : nullptr;
            if (j.ctor)
                m_vm->call(SwfAvm1Value::object(j.ctor), SwfAvm1Value::object(j.clip), {});
            else if (!j.handler.isEmpty())
                m_vm->callHandler(j.clip, j.handler);
            else if (!m_vm->runOn(j.clip, j.code))
                m_scriptError = m_vm->error();
            if (j.beforeClass)
                j.clip->proto = classProto;
        }
    }
    if (m_vm->budgetSpent())
        m_scriptError = m_vm->error();
    m_vm->runDepartures(); // past the budget (or the rounds) their handlers are dropped
    forEachPlayedClip([](SwfTimelineInstance &c) { c.takeActions(); });
    collectSounds();
    m_vm->syncTextFields(*m_root); // bound fields show their variables
    // The frame is shown as the scripts left it: scroll rects set take effect.
    forEachPlayedClip([&](SwfTimelineInstance &c) {
        if (SwfDisplayItem *item = m_vm->itemOf(&c))
            item->showScrollRect();
    });
    m_runningActions = false;
    syncVariables();
    updateTimer();
}

QString SwfPlayer::objectText(const SwfAvm1Value &v) const
{
    // Read after the frame's scripts, so the movie's own toString is not run
    // again for every variable: a clip shows its path, another object its kind.
    const SwfAvm1Object *o = v.o;
    if (o->kind == SwfAvm1Object::Clip)
        return o->clip ? m_vm->targetPath(o->clip, false) : QString();
    if (o->kind == SwfAvm1Object::Boxed)
        return o->primitive.toString(m_movie->version);
    return QStringLiteral("[object Object]");
}

void SwfPlayer::syncVariables()
{
    // The renderer shows root variables in text fields bound to them.
    SwfAvm1Object *root = m_vm ? m_vm->clipObject(m_root.get()) : nullptr;
    if (!root)
        return;
    m_vars.clear();
    for (const auto &p : root->properties())
        if (!p.getter && !(p.value.isObject() && p.value.o->isCallable()))
            m_vars.insert(p.name, p.value.isObject() ? objectText(p.value) : p.value.toString(m_movie->version));
}

void SwfPlayer::clipEvent(quint32 event, const QString &handler, bool key)
{
    if (!m_vm || m_runningActions)
        return;
    m_vm->beginFrame();
    QVector<std::pair<SwfAvm1Object *, QByteArray>> jobs;
    QVector<SwfAvm1Object *> handlers;
    forEachPlayedClip([&](SwfTimelineInstance &c) {
        SwfAvm1Object *o = m_vm->clipObject(&c);
        if (c.owner)
            for (const QByteArray &code : SwfAvm1::clipEventActions(c.owner->clipActions, m_movie->version, event))
                jobs.append({o, code});
        if (!key)
            handlers.append(o);
    });
    for (const auto &[o, code] : jobs)
        if (!m_vm->runOn(o, code))
            m_scriptError = m_vm->error();
    for (SwfAvm1Object *o : handlers)
        m_vm->callHandler(o, handler);
    // A key's own handler runs only on the button or clip that has the focus,
    // while the pointer has not taken it back.
    if (key && m_vm->focusHighlighted && m_vm->displayed(m_vm->focused) && !SwfAvm1::isTextField(m_vm->focused))
        m_vm->callHandler(m_vm->focused, handler);
    m_vm->notifyListeners(key, handler);
    runActions();
}

SwfTimelineInstance *SwfPlayer::clipButtonAt()
{
    if (!m_vm || !m_pointerIn)
        return nullptr;
    const QPointF stage = deviceTransform().inverted().map(m_pointer);
    SwfTimelineInstance *found = nullptr;
    forEachPlayedClip([&](SwfTimelineInstance &c) {
        if (!c.owner || !c.script || !c.owner->visible)
            return;
        bool handler = false;
        for (const char *name :
             {"onPress", "onRelease", "onReleaseOutside", "onRollOver", "onRollOut", "onDragOut", "onDragOver"}) {
            const SwfAvm1Value f = m_vm->getMember(SwfAvm1Value::object(c.script), QString::fromLatin1(name));
            handler = handler || (f.isObject() && f.o->isCallable());
        }
        const QTransform w = m_vm->placedMatrix(&c);
        if (handler && w.isInvertible()
            && SwfHitTest::hits(*m_movie, c.owner->character, c.owner, w.inverted().map(stage), 0))
            found = &c; // the last one drawn is on top
    });
    return found;
}

void SwfPlayer::clipButtonEvents(bool wasDown)
{
    if (!m_vm || m_runningActions)
        return;
    m_vm->beginFrame();
    SwfTimelineInstance *under = clipButtonAt();
    SwfAvm1Object *u = under ? under->script : nullptr;
    SwfAvm1Object *was = m_vm->pointerOver, *pressed = m_vm->pointerPressed;
    // Every clip but these is idle: the one pressed hears first, then the
    // one left, then the one come to.
    struct Heard {
        SwfAvm1Object *clip;
        int conditions;
    };
    QVector<Heard> heard;
    SwfAvm1Object *stillPressed = nullptr;
    for (SwfAvm1Object *clip : {pressed, was, u}) {
        if (!clip || std::any_of(heard.cbegin(), heard.cend(), [&](const Heard &h) { return h.clip == clip; }))
            continue;
        SwfPointerState state = SwfPointerState::of(clip == was, clip == pressed, wasDown);
        heard.append({clip, state.follow(clip == u, m_pointerDown, SwfPointerState::Target::Clip)});
        if (state.pressed())
            stillPressed = clip;
    }
    for (const Heard &h : heard)
        callStateHandlers(*m_vm, h.clip, h.conditions);
    m_vm->pointerOver = u;
    m_vm->pointerPressed = stillPressed;
    if (m_vm->budgetSpent())
        m_scriptError = m_vm->error();
    runActions();
}

void SwfPlayer::runButtonActions(SwfAvm1Object *o, const SwfButtonChar *b, int condition)
{
    const QVector<QByteArray> lists = SwfAvm1::buttonActions(b->actions, b->conditionActions, condition);
    if (lists.isEmpty() || !m_vm)
        return;
    for (const QByteArray &code : lists)
        if (!m_vm->runOn(o, code))
            m_scriptError = m_vm->error();
}

SwfPlayer::SwfPlayer(QObject *parent) : QObject(parent), m_sound(std::make_unique<SwfSoundPlayback>())
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SwfPlayer::advance);
    constexpr int CaretBlinkMs = 500;
    m_caretTimer.setInterval(CaretBlinkMs);
    connect(&m_caretTimer, &QTimer::timeout, this, [this] {
        m_caretShown = !m_caretShown;
        if (m_vm && SwfAvm1::isTextField(m_vm->focused))
            Q_EMIT updated();
    });
}

SwfPlayer::~SwfPlayer()
{
    m_sound->end();
    m_root.reset();
}

void SwfPlayer::setAudioSink(std::shared_ptr<sound::AudioSink> sink)
{
    m_sound->setSink(std::move(sink));
}

void SwfPlayer::setSoundEnabled(bool on)
{
    m_sound->setEnabled(on);
}

void SwfPlayer::unload()
{
    m_sound->end();
    m_vm.reset();
    m_host.reset();
    m_levels.clear();
    m_root.reset();
    m_budget.releaseDeparted(); // levels still kept for their unload handlers
    m_movie.reset();
    m_budget = SwfInstanceBudget();
    // The movie's variables go with it: a movie loaded next starts from none.
    m_vars.clear();
    m_playing = false;
    m_timer.stop();
}

void SwfPlayer::install(std::shared_ptr<SwfMovie> movie)
{
    // Without a movie, the variables are those the host set for the next one.
    QHash<QString, QString> given = m_movie ? QHash<QString, QString>() : std::exchange(m_vars, {});
    unload();
    ++m_setUps;
    m_vars = std::move(given);
    m_movie = std::move(movie);
    m_root = std::make_unique<SwfTimelineInstance>(*m_movie, &m_movie->root, m_budget, 0);
    m_root->collectActions = true;
    m_scriptError.clear();
    if (!m_vars.isEmpty() || needsActionRunner(*m_movie))
        actionRunner();
    m_sound->begin(*m_movie);
    // Variables set before the movie came are its root variables.
    if (m_vm)
        for (auto it = m_vars.cbegin(); it != m_vars.cend(); ++it)
            m_vm->setVariable(it.key(), SwfAvm1Value::string(it.value()));
    m_root->gotoFrame(0);
    m_playing = true; // a loaded movie plays until stopped
    runActions();
    updateButtons();
    updateTimer();
}

SwfAvm1 *SwfPlayer::actionRunner()
{
    if (!m_vm && m_movie && m_root) {
        m_host = std::make_unique<ActionHost>(*this);
        m_vm = std::make_unique<SwfAvm1>(*m_host, *m_movie, m_budget, *m_root);
        m_vm->setHostQuality(hostQualityName());
    }
    return m_vm.get();
}

void SwfPlayer::setMovie(const QString &path)
{
    m_path = path;
    m_error.clear();
    if (path.isEmpty() || path.compare(QLatin1String("Window"), Qt::CaseInsensitive) == 0) {
        unload();
        Q_EMIT updated();
        return;
    }
    installFrom(path, SwfMovie::load(path, &m_error), QFileInfo(path).size());
}

void SwfPlayer::setMovie(const QString &path, const QByteArray &bytes)
{
    m_path = path;
    m_error.clear();
    // The canvas's next frame defines mostly the shapes of the one shown.
    std::shared_ptr<SwfMovie> movie = SwfMovie::parse(bytes, &m_error, m_movie.get());
    if (movie && retake(movie, path, bytes.size())) {
        Q_EMIT updated();
        return;
    }
    installFrom(path, std::move(movie), bytes.size());
}

bool SwfPlayer::retake(const std::shared_ptr<SwfMovie> &movie, const QString &path, qint64 fileBytes)
{
    // Only what a fresh load would leave the same: no scripts, sounds,
    // levels or clips kept for their unload handlers on either side.
    if (!m_movie || !m_root || m_vm || m_host || !m_levels.empty() || m_movie->hasSounds || movie->hasSounds ||
        movie->root.framesArrived != -1 || movie->root.stream || m_movie->root.stream ||
        !m_budget.unloading.isEmpty() || !m_budget.departed.isEmpty() || !m_budget.retired.empty() ||
        needsActionRunner(*movie))
        return false;
    if (!m_root->retakeFrame(*movie))
        return false;
    // The shown movie goes once the root no longer shows its characters.
    const std::shared_ptr<SwfMovie> shown = std::exchange(m_movie, movie);
    nameByFile(*m_movie, path, fileBytes);
    m_vars.clear();
    m_scriptError.clear();
    m_sound->begin(*m_movie);
    m_playing = true;
    runActions();
    updateButtons();
    updateTimer();
    return true;
}

void SwfPlayer::installFrom(const QString &path, std::shared_ptr<SwfMovie> movie, qint64 fileBytes)
{
    if (movie) {
        nameByFile(*movie, path, fileBytes);
        install(std::move(movie));
    }
    else
        unload();
    Q_EMIT updated();
}

bool SwfPlayer::loadBytes(const QByteArray &bytes)
{
    m_error.clear();
    auto movie = SwfMovie::parse(bytes, &m_error);
    if (movie)
        install(std::move(movie));
    else
        unload();
    Q_EMIT updated();
    return isLoaded();
}

void SwfPlayer::setQuality(int q)
{
    if (q == m_quality)
        return;
    m_quality = q;
    if (m_vm)
        m_vm->setHostQuality(hostQualityName());
    Q_EMIT updated();
}

QString SwfPlayer::hostQualityName() const
{
    return highQuality() ? QStringLiteral("HIGH") : QStringLiteral("LOW");
}

void SwfPlayer::setKeepsDrawnFills(bool on)
{
    if (!on) {
        m_drawnFills.reset();
        m_drawnFrame.reset();
    } else if (!m_drawnFills) {
        m_drawnFills = std::make_unique<SwfDrawnFills>();
        m_drawnFrame = std::make_unique<SwfDrawnFrame>();
    }
}

bool SwfPlayer::drawsAntialiased() const
{
    if (m_vm && m_vm->stageQualitySetByScript())
        return m_vm->stageQuality() != QLatin1String("LOW");
    return highQuality();
}

int SwfPlayer::frameNum() const
{
    return m_root ? qMax(0, m_root->currentFrame()) : 0;
}

int SwfPlayer::totalFrames() const
{
    return m_movie ? m_movie->root.frameCount : 0;
}

int SwfPlayer::frameOfLabel(const QString &label) const
{
    return m_movie ? m_movie->root.labels.value(label, -1) : -1;
}

void SwfPlayer::setFrameNum(int frame)
{
    if (!m_root)
        return;
    m_root->seekFrame(qBound(0, frame, totalFrames() - 1));
    runActions();
    updateButtons();
    Q_EMIT updated();
}

void SwfPlayer::play()
{
    if (!m_movie)
        return;
    if (!m_loop && frameNum() >= totalFrames() - 1 && totalFrames() > 1)
        m_root->seekFrame(0); // played out: start again
    m_playing = true;
    runActions();
    updateTimer();
}

void SwfPlayer::stop()
{
    m_playing = false;
    if (m_root)
        m_sound->stopStream(m_root.get()); // a held timeline's stream falls silent
    updateTimer();
}

bool SwfPlayer::scriptsNeedTicks() const
{
    // Clips that play on, or answer frame events, under a stopped root.
    bool any = m_vm && (m_vm->hasIntervals() || m_vm->hasSounds() || m_vm->hasSockets()
                              || m_vm->hasLocalMessages());
    if (m_root)
        forEachPlayedClip([&](SwfTimelineInstance &c) {
            any = any || ((c.parent || c.level > 0) && c.playing && c.frameCount() > 1)
                  || (c.owner && !c.owner->clipActions.isEmpty())
                  || (c.script && c.script->find(QStringLiteral("onEnterFrame")));
        });
    return any;
}

void SwfPlayer::updateTimer()
{
    if (!(m_playing || scriptsNeedTicks()) || !m_movie || !QCoreApplication::instance()) { // no event loop, no ticks
        m_timer.stop();
        return;
    }
    const double rate = m_movie->frameRate > 0 ? m_movie->frameRate : 12;
    m_timer.start(qBound(1, qRound(1000.0 / rate), 60000));
}

void SwfPlayer::advance()
{
    if (!m_root)
        return;
    m_sound->pump(); // what played until this tick, before its frame changes the voices
    // The timers due run between the frames: they see the frame before this
    // tick's, and what they start (a goto's actions) runs before it moves on.
    if (m_vm && m_vm->hasIntervals()) {
        runActions(false, true);
        if (!m_root)
            return;
    }
    const int last = totalFrames() - 1;
    if (m_root->currentFrame() >= last && !m_loop) {
        // Nested sprites keep moving on the last frame; the root stays.
        m_root->stepChildren();
        stepLevels();
        if (last > 0)
            stop();
        runActions(true);
    } else if (!m_playing) {
        m_root->stepChildren(); // a stopped root: its clips play on
        stepLevels();
        runActions(true);
    } else {
        m_root->step();
        stepLevels();
        runActions(true);
    }
    m_sound->endTick();
    updateButtons();
    Q_EMIT updated();
}

void SwfPlayer::stepLevels()
{
    // Each level plays on by itself; a script may remove one meanwhile.
    QVector<SwfTimelineInstance *> levels;
    for (const auto &[number, level] : m_levels)
        levels << level.get();
    for (SwfTimelineInstance *level : levels)
        level->step();
}

void SwfPlayer::setBackgroundColor(int rgb)
{
    m_background = rgb & 0xFFFFFF;
    Q_EMIT updated();
}

int SwfPlayer::backgroundColor() const
{
    if (m_background >= 0)
        return m_background;
    if (m_movie && m_movie->background.isValid())
        return int(m_movie->background.rgb() & 0xFFFFFF);
    return 0xFFFFFF;
}

void SwfPlayer::setVariable(const QString &name, const QString &value)
{
    if (actionRunner()) {
        m_vm->setVariable(name, SwfAvm1Value::string(value));
        if (m_root)
            m_vm->syncTextFields(*m_root);
        syncVariables();
    } else {
        m_vars.insert(name, value);
    }
    Q_EMIT updated();
}

QString SwfPlayer::getVariable(const QString &name) const
{
    // A movie shown without an action runner gets one to answer: its
    // properties and paths read as the runner tells them.
    SwfAvm1 *vm = const_cast<SwfPlayer *>(this)->actionRunner();
    if (!vm)
        return m_vars.value(name);
    const SwfAvm1Value v = vm->getVariable(name);
    return v.type == SwfAvm1Value::Undefined ? QString() : vm->toString(v);
}

QSize SwfPlayer::stageSize() const
{
    if (!m_movie)
        return QSize();
    return QSize(qRound(m_movie->frameRect.width() / SwfTwipsPerPixel),
                 qRound(m_movie->frameRect.height() / SwfTwipsPerPixel));
}

QSize SwfPlayer::size() const
{
    return m_size.isValid() && !m_size.isEmpty() ? m_size : stageSize();
}

namespace {

// Whether an object and every clip holding it are visible.
bool shownOnStage(const SwfDisplayItem *item, const SwfTimelineInstance *holder)
{
    if (!item || !item->visible)
        return false;
    for (int n = 0; holder && holder->owner && n <= SwfInstanceBudget::MaxNesting; holder = holder->parent, ++n)
        if (!holder->owner->visible)
            return false;
    return true;
}

bool shownOnStage(const SwfAvm1Object *o)
{
    if (SwfAvm1::isTextField(o))
        return shownOnStage(o->textField->item, o->textField->parent);
    return o && o->kind == SwfAvm1Object::Clip && o->clip && shownOnStage(o->clip->owner, o->clip->parent);
}

} // namespace

bool SwfPlayer::render(QPainter &p, const QRectF &target) const
{
    return paintFrame(p, target, nullptr);
}

bool SwfPlayer::renderOnto(QImage &frame)
{
    const QRectF target(QPointF(0, 0), QSizeF(frame.size()));
    QPainter p(&frame);
    if (!m_drawnFrame || !m_movie || !m_root || frame.format() != QImage::Format_ARGB32_Premultiplied
        || frame.devicePixelRatio() != 1) {
        if (m_drawnFrame)
            m_drawnFrame->forget();
        return paintFrame(p, target, nullptr);
    }
    const SwfDisplayItem *rootItem = m_vm ? m_vm->rootItem() : nullptr;
    const bool plainRoot = !rootItem
                           || (rootItem->visible && rootItem->matrix.isIdentity() && rootItem->cx.isIdentity()
                               && !rootItem->scrollRectDrawn());
    QRectF focusBox;
    const bool followed = plainRoot && m_levels.empty() && !focusFrameShown(focusBox)
                          && !(m_keysHere && m_vm && m_vm->focused);
    const SwfDrawnFrame::Stage stage{frame.size(), target, QRgb(0xFF000000u | quint32(backgroundColor())),
                                     drawsAntialiased(), SwfRenderer::stageTransform(*m_movie, target)};
    const std::optional<QVector<QRect>> boxes = m_drawnFrame->changes(stage, *m_root, followed);
    if (!boxes) {
        m_drawnOpaque = paintFrame(p, target, nullptr);
        return m_drawnOpaque;
    }
    if (!boxes->isEmpty())
        m_drawnOpaque = paintFrame(p, target, &*boxes) && m_drawnOpaque;
    return m_drawnOpaque;
}

void SwfPlayer::forgetDrawnFrame()
{
    if (m_drawnFrame)
        m_drawnFrame->forget();
}

bool SwfPlayer::paintFrame(QPainter &p, const QRectF &target, const QVector<QRect> *boxes) const
{
    bool opaque = true;
    SwfPaintThread::run(p, [&] { opaque = drawFrame(p, target, boxes); });
    return opaque;
}

bool SwfPlayer::drawFrame(QPainter &p, const QRectF &target, const QVector<QRect> *boxes) const
{
    const QColor bg = QColor::fromRgb(QRgb(0xFF000000u | quint32(backgroundColor())));
    if (!m_movie || !m_root) {
        p.fillRect(target, bg);
        return true;
    }
    SwfRenderer r(*m_movie, drawsAntialiased());
    r.setVariables(&m_vars);
    r.setDrawnFills(m_drawnFills.get());
    QVector<const SwfTimelineInstance *> levels;
    for (const auto &[number, level] : m_levels)
        levels << level.get();
    const bool opaque = r.renderStage(p, *m_root, target, bg, levels, m_vm ? m_vm->rootItem() : nullptr, boxes);
    const QTransform stage = SwfRenderer::stageTransform(*m_movie, target);
    QRectF frame;
    if (focusFrameShown(frame))
        SwfFocusPainter::drawFrame(p, frame, stage);
    // The focused field's selection and caret show while the keys come here.
    SwfAvm1Object *focus = m_vm ? m_vm->focused : nullptr;
    if (m_keysHere && SwfAvm1::isTextField(focus) && shownOnStage(focus)) {
        const SwfTextField &t = *focus->textField;
        SwfFocusPainter::drawSelection(p, t, t.item->matrix * m_vm->worldMatrix(t.parent) * stage,
                                       m_caretShown && !t.edit.readOnly);
    }
    return opaque;
}

QImage SwfPlayer::renderImage(const QSize &wanted) const
{
    QSize s = wanted.isValid() && !wanted.isEmpty() ? wanted : size();
    if (s.isEmpty())
        s = QSize(1, 1);
    QImage img(s, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return img;
    QPainter p(&img);
    render(p, QRectF(QPointF(0, 0), QSizeF(s)));
    return img;
}

QTransform SwfPlayer::deviceTransform() const
{
    return SwfRenderer::stageTransform(*m_movie, QRectF(QPointF(0, 0), QSizeF(size())));
}

void SwfPlayer::updateButtons(bool events)
{
    if (!m_root)
        return;
    SwfDisplayItem *under =
        m_pointerIn ? SwfHitTest::buttonAt(*m_movie, *m_root, deviceTransform(), m_pointer) : nullptr;
    // A button the keys focused shows as the pointer over it would, until the pointer acts.
    if (!under && m_vm && m_vm->focusHighlighted && SwfAvm1::isButton(m_vm->focused))
        under = m_vm->focused->clip->owner;
    bool changed = false;
    struct Change {
        SwfAvm1Object *holder;
        const SwfButtonChar *button;
        int condition;
        SwfAvm1Object *instance; // the button's own object (SWF 6 on), whose handlers hear it too
    };
    QVector<Change> fired;
    std::function<void(SwfTimelineInstance &, int)> walk = [&](SwfTimelineInstance &list, int nesting) {
        if (nesting > SwfInstanceBudget::MaxNesting)
            return;
        for (auto &[d, item] : list.items) {
            if (!item.character)
                continue;
            if (item.character->kind == SwfCharacter::Button) {
                const int conditions =
                    item.pointer.follow(&item == under, m_pointerDown, SwfPointerState::Target::Button);
                if (item.pointer.buttonShown() != item.buttonState) {
                    SwfTimelineInstance::showButtonState(item, item.pointer.buttonShown(), *m_movie, m_budget,
                                                         nesting, &list);
                    changed = true;
                }
                if (conditions && events && m_vm && list.timeline()) {
                    SwfAvm1Object *instance = item.children && m_vm->version() >= ButtonObjectVersion
                                                  ? m_vm->clipObject(item.children.get())
                                                  : nullptr;
                    fired.append({m_vm->clipObject(&list), static_cast<const SwfButtonChar *>(item.character),
                                  conditions, instance});
                }
            }
            if (item.children)
                walk(*item.children, nesting + 1);
        }
    };
    walk(*m_root, 0);
    if (!fired.isEmpty())
        m_vm->beginFrame(); // before the calls: holders stay alive through them
    for (const Change &c : fired) {
        // The button's own actions first, then the handler a script gave its object.
        runButtonActions(c.holder, c.button, c.condition);
        if (c.instance)
            callStateHandlers(*m_vm, c.instance, c.condition);
    }
    if (!fired.isEmpty())
        runActions();
    if (changed || !fired.isEmpty())
        Q_EMIT updated();
}

void SwfPlayer::pointerMove(const QPointF &pos)
{
    if (pos != m_pointer || !m_pointerIn)
        pointerActed(false);
    m_pointer = pos;
    m_pointerIn = true;
    if (m_vm && m_vm->dragged()) {
        m_vm->pointerMoved(deviceTransform().inverted().map(pos));
        Q_EMIT updated();
    }
    clipEvent(EventMouseMove, QStringLiteral("onMouseMove"));
    clipButtonEvents(m_pointerDown);
    updateButtons(true);
}

void SwfPlayer::pointerPress(const QPointF &pos)
{
    m_pointer = pos;
    m_pointerIn = true;
    const bool wasDown = std::exchange(m_pointerDown, true);
    pointerActed(true);
    showCaret();
    clipEvent(EventMouseDown, QStringLiteral("onMouseDown"));
    clipButtonEvents(wasDown);
    updateButtons(true);
    // A press in a text field that can be typed in or selected gives it the
    // focus; a press anywhere else takes it from a field (buttons and clips
    // neither take nor lose it so).
    if (m_vm && !m_runningActions) {
        SwfAvm1Object *field = fieldAtPointer(true);
        const bool fieldFocused = SwfAvm1::isTextField(m_vm->focused) && m_vm->displayed(m_vm->focused);
        if (field || fieldFocused) {
            m_vm->beginFrame();
            m_vm->setFocus(field);
            placeCaretAtPointer(field);
            runActions();
            Q_EMIT updated();
        }
    }
}

void SwfPlayer::pointerRelease(const QPointF &pos)
{
    m_pointer = pos;
    const bool wasDown = std::exchange(m_pointerDown, false);
    pointerActed(false);
    clipEvent(EventMouseUp, QStringLiteral("onMouseUp"));
    clipButtonEvents(wasDown);
    updateButtons(true);
}

void SwfPlayer::keyPress(int keyCode, int ascii)
{
    if (!m_vm)
        return;
    showCaret();
    m_vm->setKey(keyCode, ascii, true);
    clipEvent(0x40, QStringLiteral("onKeyDown"), true);
    Q_EMIT updated(); // what the handlers moved shows before the next frame
    if (!m_vm || m_runningActions)
        return;
    const int key = SwfKeyCodes::buttonKey(keyCode, ascii);
    QVector<std::pair<SwfAvm1Object *, const SwfButtonChar *>> buttons;
    if (key)
        forEachPlayedClip([&](SwfTimelineInstance &c) {
            for (auto &[d, item] : c.items)
                if (item.character && item.character->kind == SwfCharacter::Button)
                    buttons.append({m_vm->clipObject(&c), static_cast<const SwfButtonChar *>(item.character)});
        });
    m_vm->beginFrame();
    bool ran = false;
    for (const auto &[holder, b] : buttons)
        for (const QByteArray &code : SwfAvm1::buttonActions(b->actions, b->conditionActions, 0, key)) {
            ran = true;
            if (!m_vm->runOn(holder, code))
                m_scriptError = m_vm->error();
        }
    // A key a button took is neither typed nor moves the focus.
    if (!ran)
        ran = focusKeys(keyCode, ascii);
    if (ran) {
        runActions();
        Q_EMIT updated();
    }
}

namespace {
constexpr int TabKey = 9, EnterKey = 13, ShiftKey = 16, SpaceCharacter = 32;
} // namespace

bool SwfPlayer::focusKeys(int keyCode, int ascii)
{
    if (m_vm->typeIntoFocusedField(keyCode, ascii))
        return true;
    if (keyCode == TabKey) {
        moveFocus(m_vm->keyDown(ShiftKey));
        return true;
    }
    QRectF frame;
    if (!focusFrameShown(frame))
        return false;
    if (keyCode == EnterKey || ascii == SpaceCharacter) {
        pressFocused();
        return true;
    }
    // While the rectangle shows, the arrows move the focus toward their side.
    static const QHash<int, SwfTabOrder::Toward> arrows = {{37, SwfTabOrder::Toward::Left},
                                                           {38, SwfTabOrder::Toward::Up},
                                                           {39, SwfTabOrder::Toward::Right},
                                                           {40, SwfTabOrder::Toward::Down}};
    if (const auto it = arrows.constFind(keyCode); it != arrows.cend()) {
        if (SwfAvm1Object *to = SwfTabOrder::toward(*m_vm, levelList(), m_vm->focused, *it))
            focusByKeys(to);
        return true;
    }
    return false;
}

QVector<SwfTimelineInstance *> SwfPlayer::levelList() const
{
    QVector<SwfTimelineInstance *> levels;
    if (m_root)
        levels << m_root.get();
    for (const auto &[number, level] : m_levels)
        levels << level.get();
    return levels;
}

void SwfPlayer::moveFocus(bool backwards)
{
    SwfAvm1Object *from = m_vm->displayed(m_vm->focused) ? m_vm->focused : nullptr;
    if (SwfAvm1Object *to = SwfTabOrder::next(*m_vm, levelList(), from, backwards))
        focusByKeys(to);
}

void SwfPlayer::focusByKeys(SwfAvm1Object *to)
{
    // What the keys reach is rolled over as by the pointer, at once: a
    // clip's handlers here, a button's state (and its actions) with the
    // button states below.
    SwfAvm1Object *over = m_vm->pointerOver;
    const bool clip = !SwfAvm1::isButton(to) && !SwfAvm1::isTextField(to);
    m_vm->pointerOver = clip ? to : nullptr;
    if (over != m_vm->pointerOver) {
        m_vm->callHandler(over, QStringLiteral("onRollOut"));
        m_vm->callHandler(m_vm->pointerOver, QStringLiteral("onRollOver"));
    }
    m_vm->focusHighlighted = true;
    m_vm->setFocus(to, true);
    runActions();
    updateButtons(true);
}

void SwfPlayer::pressFocused()
{
    SwfAvm1Object *o = m_vm->focused;
    if (SwfAvm1::isButton(o)) {
        const auto *b = static_cast<const SwfButtonChar *>(o->clip->owner->character);
        SwfAvm1Object *holder = m_vm->clipObject(o->clip->parent);
        for (int condition : {buttoncond::OverUpToOverDown, buttoncond::OverDownToOverUp})
            runButtonActions(holder, b, condition);
    }
    // Pressed and let go at once: no key-up is waited for.
    m_vm->callHandler(o, QStringLiteral("onPress"));
    m_vm->callHandler(o, QStringLiteral("onRelease"));
    if (m_vm->budgetSpent())
        m_scriptError = m_vm->error();
}

void SwfPlayer::placeCaretAtPointer(SwfAvm1Object *field)
{
    SwfTextField *t = SwfAvm1::isTextField(field) ? field->textField : nullptr;
    if (!t || !t->item || m_vm->focused != field)
        return;
    const QTransform placed = t->item->matrix * m_vm->worldMatrix(t->parent);
    if (!placed.isInvertible())
        return;
    const QPointF local = placed.inverted().map(deviceTransform().inverted().map(m_pointer));
    const QVector<SwfTextLine> &lines = t->lines();
    const int first = qBound(0, t->scroll() - 1, int(lines.size()) - 1);
    const double y = local.y() - t->edit.bounds.top() - SwfTextField::Gutter + lines[first].top;
    int at = first;
    while (at + 1 < lines.size() && y >= lines[at + 1].top)
        ++at;
    const SwfTextLine &line = lines[at];
    int caret = line.start + line.length;
    if (caret > line.start && caret <= t->length() && t->text().at(caret - 1) == u'\r')
        --caret; // before the line's break
    t->select(caret, caret);
}

bool SwfPlayer::focusFrameShown(QRectF &bounds) const
{
    SwfAvm1Object *o = m_vm ? m_vm->focused : nullptr;
    if (!o || !m_vm->focusHighlighted || !shownOnStage(o) || SwfAvm1::isTextField(o) || !m_vm->focusRectOn(o))
        return false;
    bounds = SwfTabOrder::focusBounds(*m_vm, o);
    // Nothing to frame (an empty clip) shows no rectangle.
    return bounds.width() > 0 && bounds.height() > 0;
}

void SwfPlayer::pointerActed(bool press)
{
    // Up to SWF 8 any move or click of the pointer puts the rectangle
    // away; later movies only a press.
    constexpr int LastMovingVersion = 8;
    if (!m_vm || !m_vm->focusHighlighted || (!press && m_movie->version > LastMovingVersion))
        return;
    m_vm->focusHighlighted = false;
    Q_EMIT updated();
}

SwfAvm1Object *SwfPlayer::fieldAtPointer(bool selectable)
{
    if (!m_vm || !m_pointerIn)
        return nullptr;
    const QPointF stage = deviceTransform().inverted().map(m_pointer);
    SwfAvm1Object *found = nullptr;
    std::function<void(SwfTimelineInstance &, const QTransform &, int)> walk =
        [&](SwfTimelineInstance &list, const QTransform &m, int nesting) {
            if (nesting > SwfInstanceBudget::MaxNesting)
                return;
            for (auto &[depth, item] : list.items) {
                if (!item.visible || depth < 0)
                    continue;
                const QTransform placed = item.matrix * m;
                if (item.textField) {
                    const SwfEditTextChar &e = item.textField->edit;
                    const bool takes = !selectable || !e.readOnly || !e.noSelect;
                    if (takes && placed.isInvertible() && e.bounds.contains(placed.inverted().map(stage)))
                        found = m_vm->textFieldObject(item.textField.get()); // the last one drawn is on top
                } else if (item.children && item.children->timeline()) {
                    walk(*item.children, SwfDisplayTransform::scrollShift(item.scrollRectShown) * placed, nesting + 1);
                }
            }
        };
    for (SwfTimelineInstance *level : levelList())
        walk(*level, QTransform(), 0);
    return found;
}

void SwfPlayer::keyRelease(int keyCode, int ascii)
{
    if (!m_vm)
        return;
    m_vm->setKey(keyCode, ascii, false);
    clipEvent(0x80, QStringLiteral("onKeyUp"), true);
    Q_EMIT updated(); // what the handlers moved shows before the next frame
}

void SwfPlayer::pointerWheel(const QPointF &pos, int lines)
{
    m_pointer = pos;
    m_pointerIn = true;
    if (!m_vm || m_runningActions || lines == 0)
        return;
    m_vm->beginFrame();
    // The listeners hear of it first, with what the wheel turned over: the
    // text field there, or else the clip acting as a button.
    SwfAvm1Object *field = fieldAtPointer(false);
    SwfTimelineInstance *clip = field ? nullptr : clipButtonAt();
    SwfAvm1Object *target = field ? field : clip ? m_vm->clipObject(clip) : nullptr;
    m_vm->notifyListeners(false, QStringLiteral("onMouseWheel"),
                          {SwfAvm1Value::number(lines), target ? SwfAvm1Value::object(target) : SwfAvm1Value()});
    // Then the field scrolls: turned away from the person, back towards its first line.
    if (field && field->textField && field->textField->mouseWheelEnabled) {
        SwfTextField *t = field->textField;
        const int was = t->scroll();
        t->setScroll(was - lines);
        if (t->scroll() != was)
            m_vm->fieldBroadcast(field, QStringLiteral("onScroller"));
    }
    runActions();
    Q_EMIT updated();
}

void SwfPlayer::setKeysHere(bool here)
{
    if (here == m_keysHere)
        return;
    m_keysHere = here;
    if (here)
        showCaret();
    else
        m_caretTimer.stop();
    Q_EMIT updated();
}

void SwfPlayer::showCaret()
{
    m_caretShown = true;
    if (m_keysHere)
        m_caretTimer.start();
}

void SwfPlayer::pointerLeave()
{
    m_pointerIn = false;
    m_pointerDown = false;
    updateButtons();
}

} // namespace vantor
