#pragma once
// The movie player that windows host: loads a movie synchronously, plays it
// on a timer at its frame rate, shows any frame, and paints the current frame
// into any painter (so it renders while hidden). No window of its own.
#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"
#include "player/SwfSocketTransport.h"

#include <QHash>
#include <QSet>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QSize>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

class QPainter;

namespace vantor {

namespace sound {
class AudioSink;
}
class SwfDrawnFills;
class SwfDrawnFrame;
class SwfSoundPlayback;

class SwfPlayer : public QObject {
    Q_OBJECT
public:
    explicit SwfPlayer(QObject *parent = nullptr);
    ~SwfPlayer() override;

    // The movie path. "Window" (or an empty path) unloads and shows nothing;
    // any other path is read anew, even when unchanged, and its first frame is
    // ready when the call returns. A movie that cannot be read leaves the
    // player empty with lastError() telling why.
    void setMovie(const QString &path);
    // As setMovie(path) for a movie just written there whose bytes the
    // caller still holds: they are parsed as they are, not read back, and
    // the shapes it defines by the same bytes as the movie shown are that
    // movie's, not read again.
    void setMovie(const QString &path, const QByteArray &bytes);
    QString movie() const { return m_path; }
    bool isLoaded() const { return m_movie != nullptr; }
    QString lastError() const { return m_error; }
    // Loads from bytes already in memory (the path stays as it was).
    bool loadBytes(const QByteArray &bytes);

    // 0 low (no anti-aliasing), 1 high; 2 and 3 (automatic) count as low and high.
    void setQuality(int q);
    int quality() const { return m_quality; }
    bool highQuality() const { return m_quality != 0 && m_quality != 2; }
    // Whether frames are drawn antialiased: by the quality set here, until
    // the movie's scripts set the stage's own.
    bool drawsAntialiased() const;
    // Keeps the solid fills of each frame drawn onto a picture and puts
    // down those the next frame has unchanged (the canvas, which draws one
    // frame again after every edit); off by default.
    void setKeepsDrawnFills(bool on);

    void setLoop(bool loop) { m_loop = loop; }
    bool loop() const { return m_loop; }

    // 0-based current frame; a write shows that frame.
    int frameNum() const;
    void setFrameNum(int frame);
    int totalFrames() const;
    // A frame label of the root timeline, or -1.
    int frameOfLabel(const QString &label) const;

    bool isPlaying() const { return m_playing; }
    void play();
    void stop();
    // One timer tick: the next frame, looping or stopping at the end.
    void advance();

    // 0xRRGGBB. Reads give the last value written, or the movie's own
    // background before any write (white without a movie).
    void setBackgroundColor(int rgb);
    int backgroundColor() const;

    // The version this player plays, major << 16.
    static int flashVersion() { return 8 << 16; }

    // Movie variables: a name on the root timeline or a path to another
    // clip's ("_root.mc.score", "/mc:score"); the scripts see them too.
    // Those set while no movie is shown are the next movie's root variables;
    // a movie's own go when it is unloaded or another is loaded.
    void setVariable(const QString &name, const QString &value);
    QString getVariable(const QString &name) const;
    const QHash<QString, QString> &variables() const { return m_vars; }

    // Why the frame scripts last stopped early (a bad record, a script that
    // ran too long); empty when they ran to their end.
    QString scriptError() const { return m_scriptError; }

    // The command that carries a script's trace text.
    static constexpr const char *TraceCommand = "CorvixTrace";
    // Raised by the action runner for fscommand and "FSCommand:" addresses,
    // and as "CorvixTrace" for trace.
    void raiseCommand(const QString &command, const QString &args) { Q_EMIT fsCommand(command, args); }

    // Stage size in pixels (the movie's frame size), empty without a movie.
    QSize stageSize() const;
    // The player's size in pixels as its host placed it; the stage size until set.
    void setSize(const QSize &size) { m_size = size; }
    QSize size() const;

    // Paints the current frame fitted into target (aspect kept, centred, the
    // rest in the background colour). Answers true when the frame was drawn
    // over the opaque background by source over alone, so that target is
    // opaque (false: a blend mode was drawn onto the stage, which may or may
    // not have left a pixel see-through).
    bool render(QPainter &p, const QRectF &target) const;
    // Paints the current frame over the whole of frame, a picture that
    // holds what the last call drew into it (or anything, the first time
    // and after forgetDrawnFrame). With the kept fills on, only the boxes
    // of the objects that changed since are drawn again where the player
    // can tell them; the picture is then as a whole redraw leaves it.
    // Answers as render() does for the picture as it now is.
    bool renderOnto(QImage &frame);
    // The next renderOnto draws the whole frame (the picture was drawn over).
    void forgetDrawnFrame();
    // The current frame as an image of a size (default: size()).
    QImage renderImage(const QSize &size = QSize()) const;

    // Pointer in player pixels (0..size()), for buttons' over and down states.
    void pointerMove(const QPointF &pos);
    void pointerPress(const QPointF &pos);
    void pointerRelease(const QPointF &pos);
    void pointerLeave();
    // The wheel turned over the player by `lines` (positive: away from the
    // person): the Mouse listeners' onMouseWheel hears it with the object
    // under the pointer, and a text field there scrolls by as many lines.
    void pointerWheel(const QPointF &pos, int lines);
    // Keys as Windows virtual-key codes (Key.isDown, Key.getCode) with the
    // character they type (Key.getAscii), for key events and buttons' key
    // presses. What no button's key press took goes on: typed into the
    // focused input field, Tab (Shift+Tab) moves the focus, and Enter or
    // Space presses the button or clip the keys moved the focus to.
    void keyPress(int keyCode, int ascii);
    void keyRelease(int keyCode, int ascii);

    // Whether the keys come to the player (its window has the keyboard
    // focus): only then does a focused text field show its caret and selection.
    void setKeysHere(bool here);
    bool keysHere() const { return m_keysHere; }

    // Sound: where the movie's sounds play (null: the program's output, or
    // silence where there is none), and whether they play at all.
    void setAudioSink(std::shared_ptr<sound::AudioSink> sink);
    void setSoundEnabled(bool on);
    const SwfSoundPlayback &soundPlayback() const { return *m_sound; }

    // Where the movie's XMLSocket connections go (null, as by default: they
    // all fail and nothing reaches the network). Kept for the next movie too.
    void setSocketTransport(std::shared_ptr<SwfSocketTransport> transport) { m_sockets = std::move(transport); }

    const SwfMovie *parsedMovie() const { return m_movie.get(); }
    const SwfTimelineInstance *rootInstance() const { return m_root.get(); }
    // How many movies were set up from nothing (a new display list) since
    // the player was made; a step that lays a movie onto the display list
    // shown leaves it as it was.
    quint64 setUps() const { return m_setUps; }

Q_SIGNALS:
    // The movie's command event (command, arguments).
    void fsCommand(const QString &command, const QString &args);
    // A script asked to open an address (getURL other than "FSCommand:");
    // the player opens nothing itself.
    void urlRequested(const QString &url, const QString &target);
    // A script asked to send data (a NetConnection call, POSTed as
    // contentType); it is not sent: a preview reaches no network.
    void requestRefused(const QString &url, const QString &contentType, const QByteArray &body);
    // The picture changed: a new frame, a button state, a new movie.
    void updated();

private:
    class ActionHost;
    // The stage quality's name for the quality set here ("HIGH" or "LOW").
    QString hostQualityName() const;
    // Runs the frame actions the root timeline collected, and those of the
    // frames their gotos reach, with one step budget. enterFrame: on a new
    // frame (the enterFrame handlers run); timers: the intervals due run
    // first, between two frames (files asked for are not delivered then).
    void runActions(bool enterFrame = false, bool timers = false);
    void runInitActions();
    // Starts the sounds of the frames the timelines just showed and feeds their streams.
    void collectSounds();
    void runButtonActions(SwfAvm1Object *holder, const SwfButtonChar *button, int condition);
    // A mouse or key event: clip event handlers, then the clips' methods
    // (mouse only) and the listeners.
    void clipEvent(quint32 event, const QString &handler, bool key = false);
    void syncVariables();
    QString objectText(const SwfAvm1Value &v) const;
    // Clips with onPress, onRelease... act as buttons: the one on top under
    // the pointer, and their handlers told of what the pointer did (wasDown:
    // whether its button was down before).
    SwfTimelineInstance *clipButtonAt();
    void clipButtonEvents(bool wasDown);
    void unload();
    // The root, then the levels above it.
    QVector<SwfTimelineInstance *> levelList() const;
    // The key press no button took: typing, Tab, Enter and Space.
    bool focusKeys(int keyCode, int ascii);
    // Tab: the focus goes on (back) in the tab order, what it leaves rolled
    // out of and what it reaches rolled over.
    void moveFocus(bool backwards);
    // The keys give to the focus: what it leaves rolled out of, what it
    // reaches rolled over, and the rectangle shown.
    void focusByKeys(SwfAvm1Object *to);
    // Enter or Space on what the keys focused: pressed and let go at once.
    void pressFocused();
    // The pointer acting puts the focus rectangle away (the focus stays).
    void pointerActed(bool press);
    // The topmost text field shown under the pointer (selectable ones only
    // when `selectable`), or null.
    SwfAvm1Object *fieldAtPointer(bool selectable);
    // A press in a focused field puts the caret at the end of the line pressed.
    void placeCaretAtPointer(SwfAvm1Object *field);
    // The focus rectangle: whether it shows, and where (stage twips).
    bool focusFrameShown(QRectF &bounds) const;
    // The action runner of the movie shown, made now when the movie went
    // without one so far (null without a movie).
    SwfAvm1 *actionRunner();
    // What runActions does for a movie without an action runner: the
    // frame's sounds start and its clips count as loaded.
    void settleFrame();
    // Every clip of the root and of the levels above it, parents first.
    void forEachPlayedClip(const std::function<void(SwfTimelineInstance &)> &f) const;
    SwfTimelineInstance *level(int number, bool make);
    void stepLevels();
    void install(std::shared_ptr<SwfMovie> movie);
    // The canvas's step: the movie just parsed, of one frame of plain
    // shapes at the depths the one shown places, laid onto the display list
    // shown rather than set up anew (the same result); false, nothing
    // changed, where it cannot be.
    bool retake(const std::shared_ptr<SwfMovie> &movie, const QString &path, qint64 fileBytes);
    // A movie read from path (none: unloaded), its file fileBytes long.
    void installFrom(const QString &path, std::shared_ptr<SwfMovie> movie, qint64 fileBytes);
    void updateTimer();
    bool scriptsNeedTicks() const;
    // events: the pointer moved or pressed, so state changes run button actions.
    void updateButtons(bool events = false);
    QTransform deviceTransform() const;
    // render(), or only these device boxes of it drawn again.
    bool drawFrame(QPainter &p, const QRectF &target, const QVector<QRect> *boxes) const;
    // drawFrame, on a thread of Qt's pool where p paints onto an image (SwfPaintThread).
    bool paintFrame(QPainter &p, const QRectF &target, const QVector<QRect> *boxes) const;

    QString m_path;
    QString m_error;
    int m_quality = 1;
    bool m_loop = true;
    bool m_playing = false;
    int m_background = -1;
    QSize m_size;
    QHash<QString, QString> m_vars;
    QString m_scriptError;
    bool readBeside(const QString &url, QByteArray &data) const;
    bool m_runningActions = false;
    QPointF m_pointer;
    bool m_pointerIn = false, m_pointerDown = false;
    bool m_keysHere = false;
    // The caret blinks while the keys come here; a key or a press shows it again at once.
    bool m_caretShown = true;
    QTimer m_caretTimer;
    void showCaret();
    std::shared_ptr<SwfMovie> m_movie;
    SwfInstanceBudget m_budget;
    std::unique_ptr<SwfTimelineInstance> m_root; // after m_budget: destroyed first
    std::map<int, std::unique_ptr<SwfTimelineInstance>> m_levels; // _level1 and up
    std::shared_ptr<SwfSocketTransport> m_sockets; // outlives the runner
    std::unique_ptr<ActionHost> m_host;
    std::unique_ptr<SwfAvm1> m_vm; // after m_root: destroyed before it
    std::unique_ptr<SwfSoundPlayback> m_sound;
    QTimer m_timer;
    std::unique_ptr<SwfDrawnFills> m_drawnFills;
    // What the picture renderOnto drew last shows, and whether it is opaque.
    std::unique_ptr<SwfDrawnFrame> m_drawnFrame;
    bool m_drawnOpaque = false;
    quint64 m_setUps = 0;
};

} // namespace vantor
