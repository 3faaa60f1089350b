#pragma once
// The AVM1 action runner of one movie: it lives as long as the movie plays,
// keeps the scripts' objects (globals, prototypes, every clip's variables),
// and runs frame, init, button and clip actions on a clip. Every read is
// bounded; each frame has a step budget and calls a depth limit, so hostile
// bytes end with a reason instead of hanging or overflowing.
#include "player/SwfAvm1Heap.h"

#include <QElapsedTimer>
#include <QSet>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <array>
#include <memory>

namespace vantor {

class SwfMovie;
class SwfTimelineInstance;
struct SwfPcm;
struct SwfStartSound;
class SwfTextField;
struct SwfInstanceBudget;
struct SwfDisplayItem;
class SwfSocketTransport;

// What the player offers the scripts.
class SwfAvm1Host {
public:
    virtual ~SwfAvm1Host() = default;
    virtual void raiseCommand(const QString &command, const QString &args) = 0;
    virtual bool isPlaying(const SwfTimelineInstance &clip) const = 0;
    virtual void setPlaying(SwfTimelineInstance &clip, bool playing) = 0;
    // The pointer on the stage, in twips.
    virtual QPointF mouse() const { return {}; }
    virtual bool mouseDown() const { return false; }
    // An address other than "FSCommand:"; the player decides whether it opens.
    virtual void openUrl(const QString &url, const QString &target) { Q_UNUSED(url) Q_UNUSED(target) }
    // stopAllSounds: every sound the movie plays stops.
    virtual void stopSounds() {}
    // A Sound object's voice, keyed by the object: started (a sound of the
    // movie by its id, or samples loaded from beside it), stopped, and its
    // level on each side (1 = as recorded).
    virtual void startVoice(const void *key, quint16 id, std::shared_ptr<const SwfPcm> pcm,
                            const SwfStartSound &info)
    {
        Q_UNUSED(key) Q_UNUSED(id) Q_UNUSED(pcm) Q_UNUSED(info)
    }
    virtual void stopVoice(const void *key) { Q_UNUSED(key) }
    virtual void setVoiceLevels(const void *key, double left, double right)
    {
        Q_UNUSED(key) Q_UNUSED(left) Q_UNUSED(right)
    }
    // Data a script would send to an address (NetConnection.call): the
    // player sends nothing itself; the host may show or log it.
    virtual void postRequest(const QString &url, const QString &contentType, const QByteArray &body)
    {
        Q_UNUSED(url) Q_UNUSED(contentType) Q_UNUSED(body)
    }
    // A file the movie names by an address relative to its own folder, read
    // whole; false for anything else (the network, other folders).
    virtual bool readBeside(const QString &url, QByteArray &data)
    {
        Q_UNUSED(url) Q_UNUSED(data)
        return false;
    }
    // The levels above the root (_level1 ...): the clip of one, made empty
    // when make is set (null when there is none), and its removal.
    virtual SwfTimelineInstance *level(int number, bool make)
    {
        Q_UNUSED(number) Q_UNUSED(make)
        return nullptr;
    }
    virtual void removeLevel(int number) { Q_UNUSED(number) }
    // Where XMLSocket connects; null: nowhere (every connection fails).
    virtual SwfSocketTransport *sockets() { return nullptr; }
};

class SwfAvm1 {
public:
    // Per frame. Flash Player lets a script run for 15 seconds, so real
    // movies do whole-bitmap loops (setPixel over every pixel of a few
    // bitmaps) of well over a million actions in one frame; the count stays
    // a bound a hostile loop reaches in about a second.
    static constexpr int MaxActions = 2000000;
    static constexpr int MaxStack = 65536;
    static constexpr int MaxCallDepth = 256;
    static constexpr qsizetype MaxStringLength = 1 << 24;
    static constexpr qsizetype MaxArrayLength = 1 << 22;
    // _global came with SWF 6: older movies find no such name.
    static constexpr int FirstVersionWithGlobal = 6;
    // Bytes (roughly) that scripts may allocate between two collections.
    static constexpr qint64 MaxGrowth = 512LL * 1024 * 1024;
    // What the player tells scripts it is ($version of _level0, getVersion(),
    // System.capabilities.version): Flash Player 8 on Linux.
    static constexpr const char *PlayerVersion = "LNX 8,0,0,0";

    SwfAvm1(SwfAvm1Host &host, const SwfMovie &movie, SwfInstanceBudget &budget, SwfTimelineInstance &root);
    ~SwfAvm1();
    SwfAvm1(const SwfAvm1 &) = delete;
    SwfAvm1 &operator=(const SwfAvm1 &) = delete;

    // A new frame: a fresh step budget, and garbage collected.
    void beginFrame();
    // Runs action records on a clip (the root when null) up to their end;
    // false when cut short (bad record, budget spent, uncaught throw), with
    // error() telling why.
    bool run(const QByteArray &code, SwfTimelineInstance *clip = nullptr);
    bool runOn(SwfAvm1Object *clip, const QByteArray &code);
    QString error() const { return m_error; }
    bool budgetSpent() const { return m_aborted; }
    int executed() const { return m_executed; }
    int version() const { return m_version; }

    // Movie variables by path ("score", "_root.mc.score", "/mc:score").
    SwfAvm1Value getVariable(const QString &path);
    void setVariable(const QString &path, const SwfAvm1Value &value);

    // The clip event handlers of a placement (its CLIPACTIONS record) that
    // answer an event (the 32-bit event flags: 1 load, 2 enterFrame ...).
    static QVector<QByteArray> clipEventActions(const QByteArray &clipActions, int version, quint32 event);
    // The actions of a button (DefineButton2 conditions, or DefineButton's
    // release actions) that answer a state change's condition flags, or with
    // key a key press (its button key code: 1 left ... 19 escape, or ASCII).
    static QVector<QByteArray> buttonActions(const QByteArray &actions, bool conditions, int condition, int key = 0);

    // setInterval: calls a function (or an object's method) every period ms;
    // runIntervals calls those due, at most once each per frame.
    // once: a timeout, cleared as it runs (setTimeout).
    int addInterval(const SwfAvm1Value &function, const SwfAvm1Value &object, const QString &method, double period,
                    const QVector<SwfAvm1Value> &args, bool once = false);
    void clearInterval(int id);
    void runIntervals();
    // The movie's clock in ms, as intervals read it (at least a frame's time a tick).
    double clockTime() const { return movieTime(); }
    // loadVariables: the pairs of a file beside the movie become variables of
    // a clip (or properties of an object) on delivery, once the frame's
    // scripts have run.
    void loadVariables(SwfAvm1Object *into, const QString &url);
    // XML.load and the like: on delivery the object's onData gets the file's
    // text, or undefined when it cannot be read.
    void loadData(SwfAvm1Object *into, const QString &url);
    bool hasLoads() const { return !m_loads.isEmpty() || !m_movieLoads.isEmpty(); }
    // loadMovie and MovieClipLoader.loadClip: a movie or picture file beside
    // the movie shown in a clip (or on a level, when into is null) in place
    // of what it showed, once the frame's scripts have run. A loader hears
    // of each step through its broadcastMessage (onLoadStart, onLoadProgress,
    // onLoadComplete, onLoadInit after the first frame ran, or onLoadError).
    void loadMovie(SwfAvm1Object *into, int level, const QString &url, SwfAvm1Object *loader = nullptr);
    // unloadMovie: the clip shows nothing from now on; a level above the root goes.
    void unloadMovie(SwfAvm1Object *clip, int level = -1);
    // The clips that left a display list since (the timeline, removeMovieClip,
    // a replaced character, an unloaded clip or level) hear onClipEvent(unload)
    // and onUnload, each clip's children before it; then the trees kept for
    // them go. Past the step budget the handlers are dropped.
    void runDepartures();
    // onClipEvent(unload) and onUnload of a clip whose content went.
    void runUnloadHandlers(SwfAvm1Object *clip);
    // getURL's and loadMovie's target: a level ("_level2") or a clip by its path.
    void loadMovieInto(const QString &url, const QString &target, SwfAvm1Object *from);
    // The number of a level name ("_level3" -> 3), or -1.
    static int levelNumber(const QString &name);
    // A level's clip (0 is the root); null when there is none.
    SwfTimelineInstance *levelClip(int number);
    // The level a clip is on: the clip at the top of its parents.
    SwfTimelineInstance *rootOf(SwfTimelineInstance *clip);
    // A built-in's load (Sound.loadSound): done gets the file's bytes (or ok
    // false) on delivery; with no address it is only called then (a dialog
    // the preview does not show answers as cancelled).
    using Delivery = void (*)(SwfAvm1 &vm, SwfAvm1Object *into, const QByteArray &data, bool ok);
    void loadFile(SwfAvm1Object *into, const QString &url, Delivery done);
    void defer(SwfAvm1Object *into, Delivery done) { loadFile(into, QString(), done); }
        void deliverLoads();
    // URL-encoded pairs ("a=1&b=two%20words") as string properties of an object.
    void decodeVariables(SwfAvm1Object *into, const QByteArray &encoded);
    bool hasIntervals() const { return !m_intervals.isEmpty(); }
    // Sound objects that play stay alive while they do; each tick of the
    // timer moves them on by a frame's time, and at their end they hear
    // onSoundComplete.
    void soundPlays(SwfAvm1Object *sound, bool playing);
    void tickSounds();
    bool hasSounds() const { return !m_sounds.isEmpty(); }
    // XMLSocket objects with a connection open stay alive while it is; each
    // tick hands them what arrived, and onClose once the other side closed.
    void socketOpen(SwfAvm1Object *socket, bool open);
    void tickSockets();
    // LocalConnection: receivers by their full connection name (compared
    // case-blind), and messages, each delivered at the start of the next frame.
    struct LocalMessage {
        SwfAvm1Object *sender;
        QString name, method;
        QVector<SwfAvm1Value> args;
        bool heard = false; // a receiver was connected under the name when it was sent
    };
    // False when the name is taken or the receiver already has one.
    bool connectLocal(const QString &name, SwfAvm1Object *receiver);
    void closeLocal(SwfAvm1Object *receiver);
    void sendLocal(const LocalMessage &m);
    SwfAvm1Object *localReceiver(const QString &name) const; // the one connected under the name, if any
    void tickLocalConnections();
    bool hasLocalMessages() const { return !m_localMessages.isEmpty(); }
    bool hasSockets() const { return !m_sockets.isEmpty(); }
    // Object.registerClass: clips of an exported sprite get the class's
    // prototype and run its constructor when they appear.
    void registerClass(const QString &linkage, SwfAvm1Object *ctor);
    SwfAvm1Object *classOf(const SwfTimelineInstance *clip) const;
    // The movie the running code came from (the root movie outside scripts).
    const SwfMovie &codeMovie() const;
    // The name an object's class was registered under (for AMF), or empty.
    QString classAlias(SwfAvm1Object *o);
    // The class registered under an alias (case-blind below SWF 7), or null.
    SwfAvm1Object *classForAlias(const QString &alias) const;

    // notifyListeners tells the listeners of Key, or of Mouse, of an event.
    // And the keys held down and toggled (Windows virtual-key
    // codes, as Key.isDown takes them).
    void notifyListeners(bool key, const QString &name, const QVector<SwfAvm1Value> &args = {});
    void setKey(int code, int ascii, bool down);
    bool keyDown(int code) const { return m_keysDown.contains(code); }
    // Whether the key has gone down an odd number of times (Key.isToggled).
    bool keyToggled(int code) const { return m_keysToggled.contains(code); }
    int lastKey() const { return m_lastKey; }
    int lastAscii() const { return m_lastAscii; }

    // The clips with pointer handlers the pointer is over and was pressed on.
    SwfAvm1Object *pointerOver = nullptr, *pointerPressed = nullptr;

    // The keyboard focus (a text field, button or clip) and the Selection
    // object whose listeners hear of its moves.
    SwfAvm1Object *focused = nullptr, *selectionObject = nullptr;
    // The focus moved (by Tab or a script) and the pointer has not acted
    // since: the focused button or clip is framed, and Enter presses it.
    bool focusHighlighted = false;
    // Whether the focus rectangle may frame o: its own _focusrect from SWF 6
    // on where a script set one, else the root's.
    bool focusRectOn(SwfAvm1Object *o) const;
    SwfAvm1Object *buttonProto = nullptr;
    bool focusable(SwfAvm1Object *o);
    // Moves the focus (null: none), telling the object losing it, the one
    // taking it and Selection's listeners; false when o cannot take it.
    // byKeys: the tab order chose o, which takes it whatever a script could give it.
    bool setFocus(SwfAvm1Object *o, bool byKeys = false);
    // A script moving the focus: the rollOut of what loses it and the
    // rollOver of what takes it (a button or clip), after the frame's scripts.
    void highlightFocus(SwfAvm1Object *old, SwfAvm1Object *to);
    // An object made invisible gives the focus up.
    void hidden(SwfAvm1Object *o);
    // Whether an object still stands for something on the stage.
    bool displayed(SwfAvm1Object *o) const;
    // A button's object (SWF 6 and later) and a text field's.
    static bool isButton(const SwfAvm1Object *o);
    static bool isTextField(const SwfAvm1Object *o);
    // The selected characters (begin, end) of the focused text field; -1, -1 without one.
    QPair<int, int> focusSelection() const;
    void setFocusSelection(int begin, int end);
    // Calls a method of each object in an object's _listeners array.
    void broadcast(SwfAvm1Object *from, const QString &name, const QVector<SwfAvm1Value> &args);
    // A text field tells its listeners of event (onChanged, onScroller)
    // through its own broadcastMessage, which a script may replace.
    void fieldBroadcast(SwfAvm1Object *field, const QString &event);

    // Calls a clip's event method (onEnterFrame, onPress...) when it has one.
    void callHandler(SwfAvm1Object *clip, const QString &name, const QVector<SwfAvm1Value> &args = {});
    // A clip a script made hears onConstruct before the script goes on; what
    // that throws stops there, reported as uncaught.
    void announceClip(SwfAvm1Object *clip);
    // The script object of a clip, made on first use.
    SwfAvm1Object *clipObject(SwfTimelineInstance *clip);
    // A clip about to go (or the one at a depth a new one takes): its object
    // loses the clip's variables and names the next clip made on its path.
    void detachClip(SwfTimelineInstance *clip);
    void detachAt(SwfTimelineInstance *parent, int depth);
    SwfTimelineInstance &root() { return m_root; }
    const SwfMovie &movie() const { return m_movie; }
    SwfInstanceBudget &budget() { return m_budget; }
    SwfAvm1Host &host() { return m_host; }

    // --- for the built-ins ---
    SwfAvm1Heap &heap() { return m_heap; }
    SwfAvm1Object *global() const { return m_global; }
    SwfAvm1Object *objectProto = nullptr, *functionProto = nullptr, *arrayProto = nullptr, *stringProto = nullptr,
                  *numberProto = nullptr, *booleanProto = nullptr, *dateProto = nullptr, *clipProto = nullptr,
                  *errorProto = nullptr;
    SwfAvm1Object *newObject(SwfAvm1Object *proto = nullptr);
    SwfAvm1Object *newArray(const QVector<SwfAvm1Value> &elements = {});
    SwfAvm1Object *newNative(SwfAvm1Native f, int length = 0);
    // Defines a built-in method (not enumerable).
    void method(SwfAvm1Object *on, const char *name, SwfAvm1Native f, int length = 0);

    SwfAvm1Value getMember(const SwfAvm1Value &object, const QString &name);
    void setMember(const SwfAvm1Value &object, const QString &name, const SwfAvm1Value &value);
    // setMember without asking the property's watcher.
    void storeMember(const SwfAvm1Value &object, const QString &name, const SwfAvm1Value &value);
    // How `this` is taken when the caller gives none.
    enum class ThisRule { Timeline, Global, AsGiven };
    SwfAvm1Value call(const SwfAvm1Value &function, const SwfAvm1Value &self, const QVector<SwfAvm1Value> &args,
                      ThisRule rule = ThisRule::Timeline);
    SwfAvm1Value callMethod(const SwfAvm1Value &object, const QString &name, const QVector<SwfAvm1Value> &args);
    SwfAvm1Value construct(const SwfAvm1Value &ctor, const QVector<SwfAvm1Value> &args);
    // A built-in runs under new (or a class's super call).
    bool constructing() const { return m_constructing; }
    // The innermost running script function was called under new.
    bool scriptConstructing() const;
    // Conversions that ask an object's valueOf and toString.
    SwfAvm1Value toPrimitive(const SwfAvm1Value &v, bool preferString = false);
    // What an object's valueOf gives (which may be an object), as Equals2
    // and the numeric operators take it; a clip or text field stays itself.
    SwfAvm1Value valueOfPrimitive(const SwfAvm1Value &v);
    // An Add2 operand as a primitive: its valueOf (a Date's toString from SWF 6
    // on), or the operand itself where that answers an object.
    SwfAvm1Value addPrimitive(const SwfAvm1Value &v);
    // The operators of the script's own +, < and ==, as the actions Add2,
    // Less2 and Equals2 compute them (for the built-ins written to behave
    // as scripts would).
    SwfAvm1Value add2(const SwfAvm1Value &a, const SwfAvm1Value &b);
    SwfAvm1Value less2(const SwfAvm1Value &a, const SwfAvm1Value &b);
    bool equals2(SwfAvm1Value a, SwfAvm1Value b);
    // A clip, button or text field: converted by its target path, never by valueOf.
    static bool isDisplayObject(const SwfAvm1Value &v);
    // What the object's method of that name answers when called with no
    // arguments; undefined when it has none that can be called.
    SwfAvm1Value conversionCall(const SwfAvm1Value &v, const QString &method);
    // An operand of the less-than family as a primitive; false when the comparison is false whatever the other side.
    bool comparable(const SwfAvm1Value &v, SwfAvm1Value &out);
    double toNumber(const SwfAvm1Value &v);
    // The number as a 32-bit integer, as ToInt32 makes it: NaN and the
    // infinities give 0, other numbers wrap modulo 2^32.
    qint32 toInt32(const SwfAvm1Value &v) { return toInt32(toNumber(v)); }
    static qint32 toInt32(double d);
    QString toString(const SwfAvm1Value &v);
    bool toBool(const SwfAvm1Value &v) const { return v.toBool(m_version); }
    SwfAvm1Object *toObject(const SwfAvm1Value &v);
    bool instanceOf(const SwfAvm1Value &v, SwfAvm1Object *ctor);
    QString typeOf(const SwfAvm1Value &v) const;
    // Names a script would enumerate on an object (its own, then its prototypes').
    QStringList enumerate(const SwfAvm1Value &v);
    // A clip named by a target path from a clip; null when there is none.
    SwfAvm1Object *resolveTarget(const QString &path, SwfAvm1Object *from);
    // The clip the running code targets (the root outside any code).
    SwfAvm1Object *runningTarget();
    // getURL: "FSCommand:" addresses become commands, others go to the host
    // (a new window always as "_blank").
    void openAddress(const QString &url, const QString &target);
    // Stops the scripts of this frame with a reason.
    void abort(const QString &why);
    // Counts memory the scripts take (array elements, long strings); too
    // much before the next collection stops them.
    void grow(qint64 bytes);
    // Counts work a built-in does for the script (a bitmap's pixels) as steps of the frame's budget.
    void spend(qint64 steps);
    // Ends the running action list with a reason.
    void fail(const QString &why);
    bool aborted() const { return m_aborted; }
    // The dot path of a clip ("_level0.mc") and its slash form ("/mc").
    QString targetPath(SwfTimelineInstance *clip, bool slash) const;

    // A movie clip's property by its number (_x 0 .. _ymouse 21).
    SwfAvm1Value clipProperty(SwfTimelineInstance *clip, int index);
    void setClipProperty(SwfTimelineInstance *clip, int index, const SwfAvm1Value &value);
    static int propertyIndex(const QString &name);
    // A number a property is set to; NaN (left as it is) for undefined and null.
    double settableNumber(const SwfAvm1Value &value);
    // The clip holding a clip: before SWF 6 a button's content between them
    // is passed over.
    SwfTimelineInstance *parentClip(SwfTimelineInstance *clip) const;
    // The item of that name and character kind (one with content of its own) placed on the clip, or null.
    SwfDisplayItem *namedChild(SwfTimelineInstance *clip, const QString &name, int kind) const;
    // The button of that name placed on the clip, or null.
    SwfDisplayItem *buttonItem(SwfTimelineInstance *clip, const QString &name) const;
    // What a tabIndex set to v keeps: text fields an unsigned, buttons and clips a signed 32-bit number.
    SwfAvm1Value tabIndexValue(const SwfAvm1Value &v, bool unsignedIndex);
    // The focus rectangle shown round what has the focus (_focusrect of
    // the root, and of every object below SWF 6).
    SwfAvm1Value globalFocusRect() const;
    void setGlobalFocusRect(const SwfAvm1Value &v);
    // GetProperty's and SetProperty's index as a property number; -1 for none.
    int propertyNumber(const SwfAvm1Value &index);
    // The properties of any placed item (_x, _alpha, _name ...) and their
    // setting, with the item's own (untransformed) bounds and the object
    // standing for it.
    SwfAvm1Value itemProperty(SwfDisplayItem *item, int index);
    void setItemProperty(SwfDisplayItem *item, const QRectF &local, int index, const SwfAvm1Value &value,
                         SwfAvm1Object *object);
    // The clip under which a child of that name is placed, or null.
    SwfTimelineInstance *childClip(SwfTimelineInstance *clip, const QString &name) const;
    // Text fields: one placed in a clip under a name, its script object
    // (made on first use), its dot path, its own members (_x, _parent ...)
    // and the variable it shows.
    SwfTextField *childTextField(SwfTimelineInstance *clip, const QString &name) const;
    SwfAvm1Object *textFieldObject(SwfTextField *field);
    QString textFieldPath(SwfTextField *field) const;
    SwfAvm1Value textFieldMember(SwfTextField *field, const QString &name, bool &found);
    void setTextFieldProperty(SwfTextField *field, int index, const SwfAvm1Value &value);
    // The text a field bound to a variable shows: the variable's value, or
    // its own text given to a variable not yet set.
    void syncTextField(SwfTextField *field);
    // A bound field's new text given to its variable.
    void setTextFieldVariable(SwfTextField *field, const SwfAvm1Value &value);
    // Every bound field of a clip's tree shows its variable.
    void syncTextFields(SwfTimelineInstance &clip);
    // A key typed into the focused input field (characters, line breaks,
    // erasing and caret keys); false when no field took it.
    bool typeIntoFocusedField(int keyCode, int ascii);
    // duplicateMovieClip on a field: a new one of its definition, placed as it is.
    SwfTextField *duplicateTextField(SwfTextField *field, const QString &name, int depth);
    SwfAvm1Object *textFieldProto = nullptr, *textFormatProto = nullptr;
    // From a clip's content (its children and drawing, moved by its scroll
    // rect) to the stage's twips; and from its own space, where its scroll
    // rect's window lies, to the stage's.
    QTransform worldMatrix(SwfTimelineInstance *clip) const;
    QTransform placedMatrix(SwfTimelineInstance *clip) const;
    // Goes to a frame (0-based) of a clip and plays or stops there.
    void gotoFrame(SwfTimelineInstance *clip, int frame, bool play);
    // nextFrame and prevFrame: a step to a frame the clip has; on its last
    // (or first) frame the clip is left as it is, playing on if it played.
    void stepFrame(SwfTimelineInstance *clip, int by);
    // A frame given as a number (1-based) or label; -1 when there is none.
    int frameOf(SwfTimelineInstance *clip, const SwfAvm1Value &frame);
    void startDrag(SwfAvm1Object *clip, bool lockCenter, const QRectF &constraint);
    void stopDrag() { m_drag = nullptr; }
    SwfAvm1Object *dragged() const { return m_drag; }
    // Moves the dragged clip after the pointer (stage twips).
    void pointerMoved(const QPointF &stage);

private:
    struct Frame;
    // The register a frame's code names by number: its own (DefineFunction2)
    // or a shared one; null past both.
    SwfAvm1Value *registerSlot(Frame &f, int id);
    enum class Flow { Normal, Return, Throw, Abort };
    Flow exec(Frame &f, int start, int end, int &pc);
    Flow doAction(Frame &f, int op, const char *d, int len, int &pc);
    // Steps over the next actions (WaitForFrame of a frame not loaded).
    void skipActions(Frame &f, int &pc, int count);
    // One function for each family of actions.
    Flow stackAction(Frame &f, int op, const char *d, int len, int &pc);
    Flow arithmeticAction(Frame &f, int op, const char *d, int len, int &pc);
    Flow comparisonAction(Frame &f, int op, const char *d, int len, int &pc);
    Flow stringAction(Frame &f, int op, const char *d, int len, int &pc);
    Flow variableAction(Frame &f, int op, const char *d, int len, int &pc);
    Flow objectAction(Frame &f, int op, const char *d, int len, int &pc);
    Flow callAction(Frame &f, int op, const char *d, int len, int &pc);
    // Whether the clip the frame's actions belong to left its display list
    // while they ran (a call removed it): the actions end there.
    bool originalLeft(const Frame &f) const;
    Flow flowAction(Frame &f, int op, const char *d, int len, int &pc);
    Flow timelineAction(Frame &f, int op, const char *d, int len, int &pc);
    // WaitForFrame2's frame (a number, "label", "path:frame") has arrived on its clip.
    bool frameArrived(const SwfAvm1Value &frame, SwfTimelineInstance *target);
    Flow movieAction(Frame &f, int op, const char *d, int len, int &pc);
    // How a function is called: under new, how `this` is taken when none is
    // given, and the object the function was found on (where `super` starts).
    struct CallSite {
        bool constructing = false;
        ThisRule rule = ThisRule::Timeline;
        SwfAvm1Object *home = nullptr;
    };
    SwfAvm1Value callFunction(SwfAvm1Object *fn, const SwfAvm1Value &self, const QVector<SwfAvm1Value> &args,
                              SwfAvm1Object *target, const CallSite &site);
    // Where a script function's code runs: the timeline it acts on and the scope chain it sees.
    void placeCall(Frame &f, const SwfAvm1Function &s, const SwfAvm1Value &self, SwfAvm1Object *target, bool closure);
    static SwfAvm1Object *openTimeline(const SwfAvm1Value &self, SwfAvm1Object *target);
    // Calls a method found on an object (or a super object) with its home known.
    SwfAvm1Value callFound(const SwfAvm1Value &fn, const SwfAvm1Value &self, const QVector<SwfAvm1Value> &args,
                           SwfAvm1Object *home);
    // The object along a chain that holds a property itself.
    SwfAvm1Object *holderOf(SwfAvm1Object *o, const QString &name);
    SwfAvm1Object *defineFunction(Frame &f, const char *d, int len, int &pc, bool function2);
    bool doPush(Frame &f, const char *p, int len);
    QString text(const char *p, int len) const;
    SwfAvm1Value fromFlag(bool v) const;
    SwfAvm1Value pop();
    void push(const SwfAvm1Value &v);
    QVector<SwfAvm1Value> popArgs();
    // Variables through a frame's scope chain.
    SwfAvm1Value lookup(Frame &f, const QString &name);
    void assign(Frame &f, const QString &name, const SwfAvm1Value &value);
    SwfAvm1Object *findScope(Frame &f, const QString &name);
    // The scope entry an assignment to a plain name sets.
    SwfAvm1Object *assignedScope(Frame &f, const QString &name);
    bool splitPath(const QString &name, QString &target, QString &var) const;
    SwfAvm1Value resolvePath(Frame &f, const QString &path);
    // One step of a target path: a clip's child before its variable of the name.
    SwfAvm1Value pathStep(const SwfAvm1Value &from, const QString &name);
    // A slash path with no variable, from the scope chain's entries in turn.
    SwfAvm1Object *slashPathThroughScopes(Frame &f, const QString &path);
    // A variable after a path of dotted names ("o.k"), from the scope chain's entries in turn.
    static bool isDottedNames(const QString &path);
    SwfAvm1Value variableThroughScopes(Frame &f, const QString &path, const QString &var, bool &reached);
    // A SWF 4 target: slashes only, a level only at its start.
    SwfAvm1Object *resolveSlashTarget(const QString &path, SwfAvm1Object *from);
    // The level a SWF 4 path starts with ("_level2", "_flash0..."), or -1.
    static int slashPathLevel(const QString &path);
    bool hasMember(SwfAvm1Object *o, const QString &name);
    // The level a GetURL2 target names ("_level2", "_level2.0", "_level"), or -1.
    static int urlLevel(const QString &target);
    // The level a clip's member "_levelN" names (isLevel false for other names).
    int levelMember(const QString &name, bool &isLevel) const;
    SwfAvm1Value resolveMissing(const SwfAvm1Value &object, SwfAvm1Object *chain, const QString &name);
    // Arrays: their 32-bit length, and numbered members that move it; false
    // when the member is to be stored as an ordinary property.
    static qint32 arrayLength(const SwfAvm1Object *a);
    void setArrayLength(SwfAvm1Object *a, qint32 length);
    bool storeArrayMember(SwfAvm1Object *a, const QString &name, const SwfAvm1Value &value);
    // A numbered member made where there was none: kept in the order of making once that leaves the numbers' order.
    void noteMadeElement(SwfAvm1Object *a, qsizetype index);
    // Getters, setters and watchers nest only so deep (a watcher counts
    // double); past that they are not called.
    static constexpr int MaxAccessorDepth = 130, AccessorCost = 1, WatcherCost = 2;
    bool enterAccessor(int cost);
    void leaveAccessor(int cost);
    SwfAvm1Object::Property *findProperty(SwfAvm1Object *o, const QString &name);
    static bool visibleIn(int flags, int version);
    SwfAvm1Value specialName(Frame &f, const QString &name, bool &found);
    SwfAvm1Object *frameTarget(Frame &f) const;
    // The clip an action names by a value (a clip, or a path from the target).
    SwfAvm1Object *clipNamed(Frame &f, const SwfAvm1Value &t);
    void setTarget(Frame &f, SwfAvm1Object *o);
    QVector<SwfAvm1Object *> roots() const;
    SwfAvm1Object *superOf(Frame &f);
    // A super object follows a prototype chain changed since it was made.
    void refreshSuper(SwfAvm1Object *s);
    void settleSuper(SwfAvm1Object *s, SwfAvm1Object *home);
    SwfAvm1Value superCall(Frame &f, SwfAvm1Object *super, const QVector<SwfAvm1Value> &args);
    QRectF localBounds(SwfTimelineInstance *clip, int nesting) const;
    void gatherTextFields(SwfTimelineInstance &clip, QVector<SwfAvm1Object *> &out, int nesting);

public:
    // Bounds of a clip in its parent's twips.
    QRectF clipBounds(SwfTimelineInstance *clip) const;
    // The root's own clip properties as scripts set them (_x, _xscale, _alpha ...).
    const SwfDisplayItem *rootItem() const { return m_rootItem.get(); }
    // The stage's quality as scripts read and set it ("LOW", "MEDIUM",
    // "HIGH", "BEST"): the host's until a script sets it (_quality,
    // _highquality, toggleHighQuality), the movie's own from then on.
    const QString &stageQuality() const { return m_quality; }
    void setHostQuality(const QString &q)
    {
        if (!m_qualityByScript)
            m_quality = q;
    }
    bool stageQualitySetByScript() const { return m_qualityByScript; }
    // Clip properties of a clip: its placement's, or the root's own (which no
    // placement holds); null for a level above the root.
    SwfDisplayItem *itemOf(SwfTimelineInstance *clip) const;
    // A called function threw and the throw has not been caught yet.
    bool throwing() const { return m_throwing; }

private:

    std::unique_ptr<SwfDisplayItem> m_rootItem;
    // References to clips that went, by the path they named them by.
    QHash<QString, SwfAvm1Object *> m_detachedByPath;
    QString detachedKey(SwfTimelineInstance *clip) const;
    SwfAvm1Object *reattached(SwfTimelineInstance *clip);
    QString m_quality = QStringLiteral("HIGH");
    bool m_qualityByScript = false;
    bool m_focusRect = true;
    int m_soundBufTime = 5;

    SwfAvm1Host &m_host;
    const SwfMovie &m_movie;
    SwfInstanceBudget &m_budget;
    SwfTimelineInstance &m_root;
    int m_version;
    SwfAvm1Heap m_heap;
    SwfAvm1Object *m_global = nullptr;
    QVector<SwfAvm1Value> m_stack;
    QStringList m_pool;
    int m_executed = 0;
    int m_depth = 0;
    int m_accessorDepth = 0;
    bool m_aborted = false; // the budget is spent: no more scripts this frame
    bool m_unwind = false;  // the running list ends (bad bytes, recursion)
    SwfAvm1Value m_result;  // what Return and Throw carry
    bool m_throwing = false; // a called function threw m_result
    bool m_constructing = false;
    QString m_error;
    SwfAvm1Object *m_drag = nullptr;
    bool m_dragLock = false;
    QRectF m_dragLimit;
    QPointF m_dragOffset;
    Frame *m_frame = nullptr; // the innermost running frame
    QElapsedTimer m_clock;
    struct Interval {
        int id;
        SwfAvm1Value function, object;
        QString method;
        QVector<SwfAvm1Value> args;
        double period, due;
        bool once;
    };
    QVector<Interval> m_intervals;
    double m_tickTime = 0; // ms: a frame's time for each tick of the timer
    double movieTime() const { return qMax(double(m_clock.elapsed()), m_tickTime); }
    struct Load {
        SwfAvm1Object *into;
        QByteArray data;
        bool variables = true;
        bool ok = true;
        Delivery done = nullptr;
    };
    QVector<Load> m_loads;
    struct MovieLoad {
        SwfAvm1Object *into; // null: a level
        int level;
        QString url;
        SwfAvm1Object *loader;
        bool started = false; // shown: onLoadInit comes once its first frame ran
        bool unloaded = false; // not a load: the clip's unload handlers, due once the frame's scripts ran
    };
    QVector<MovieLoad> m_movieLoads;
    void deliverMovieLoads();
    // Shows the file of a load in its clip, telling the loader; false when it cannot be read.
    bool startMovieLoad(MovieLoad &load);
    void tellLoader(const MovieLoad &load, const char *event, QVector<SwfAvm1Value> args);
    SwfTimelineInstance *loadTarget(const MovieLoad &load, bool make);
    // getBounds of a clip with nothing in it gives the largest coordinate
    // twips hold, and one twip more after any call from SWF 8 code.
    bool m_emptyBoundsRounded = false;
    int m_moviesRead = 0; // files loadMovie read this frame

public:
    // The corner of an empty box: the largest coordinate twips hold, in
    // pixels, until code of SWF 8 or later has asked a clip's bounds (or
    // the root movie is one); from then on that rounded up.
    static constexpr double LargestBoundsCorner = 0x7FFFFFF / 20.0;
    double emptyBoundsCorner() const;
    void noteBoundsCall();

private:
    // Movies up to SWF 6 share one list of registered classes, later ones
    // another: (from SWF 7, linkage name in lower case) -> constructor.
    // Movies up to SWF 6 and later ones each have built-ins of their own
    // (_global, the classes, their prototypes): the running side's are in
    // the fields, the other side's kept here, made when its first code runs.
    static constexpr int WorldFields = 13;
    std::array<SwfAvm1Object **, WorldFields> worldFields();
    std::array<SwfAvm1Object *, WorldFields> m_otherWorld{};
    bool m_laterSide = false; // the running side is SWF 7 and later
    // The code of a version runs from now on: m_version and its side's built-ins; the version before is returned.
    int useVersion(int version);
    using ClassKey = std::pair<bool, QString>;
    QHash<ClassKey, SwfAvm1Object *> m_classes;
    static constexpr int FirstVersionOfOwnClasses = 7;
    // Names are compared as written from this version on, case-blind below it.
    static constexpr int CaseSensitiveVersion = 7;
    QVector<SwfAvm1Object *> m_sounds; // Sound objects playing
    QVector<SwfAvm1Object *> m_sockets; // XMLSocket objects connected
    QVector<std::pair<QString, SwfAvm1Object *>> m_localReceivers;
    QVector<LocalMessage> m_localMessages;
    QVector<std::pair<QString, SwfAvm1Object *>> m_aliases; // registerClass names, in order
    // The four registers timeline code and DefineFunction functions share,
    // and those a DefineFunction2 function has none of its own for.
    static constexpr int SharedRegisters = 4;
    SwfAvm1Value m_sharedRegisters[SharedRegisters];
    QSet<int> m_keysDown;
    QSet<int> m_keysToggled;
    int m_lastKey = 0, m_lastAscii = 0;
    int m_nextInterval = 1;
    size_t m_collectAt = 20000;
    qint64 m_grown = 0;
};

} // namespace vantor
