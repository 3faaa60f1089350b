#pragma once
// The display list of one timeline instance (the root, a placed sprite, the
// shown state of a button), advanced frame by frame.
#include "player/SwfMovie.h"
#include "player/SwfTextField.h"

#include <map>
#include <memory>
#include <utility>

namespace vantor {

class SwfTimelineInstance;
class SwfAvm1Object;

// Shared limits for all instances of one movie: nesting and count, so that a
// sprite that places itself, or a tree of sprites placing each other, stops.
struct SwfInstanceBudget {
    static constexpr int MaxNesting = 24;
    static constexpr qint64 MaxItems = 200000;
    qint64 items = 0;
    qint64 unnamedPlaced = 0; // numbers the names of instances placed without one
};

struct SwfDisplayItem {
    int depth = 0;
    quint16 charId = 0;
    const SwfCharacter *character = nullptr;
    QTransform matrix;
    SwfCxForm cx;
    int ratio = 0;
    QString name;
    int clipDepth = 0;
    QVector<SwfFilter> filters;
    int blendMode = 0;
    std::unique_ptr<SwfTimelineInstance> children; // sprites and buttons
    std::unique_ptr<SwfTextField> textField;       // edit texts
    int buttonState = SwfButtonChar::Up;
    bool visible = true;     // _visible
    QByteArray clipActions;  // the placement's clip event handlers
    int placedAt = -1;       // the frame whose PlaceObject made it; -1 when a script did
    // _xscale, _yscale and _rotation as a script last set them (a matrix
    // cannot keep -5 % or Infinity); they hold while the matrix is the one made from them.
    struct ScriptedScale {
        QTransform made;
        double xscale = 100, yscale = 100, rotation = 0;
        bool set = false;
    } scripted;
};

class SwfTimelineInstance {
public:
    // timeline null: a button's content, set by showButtonState.
    SwfTimelineInstance(const SwfMovie &movie, const SwfTimeline *timeline, SwfInstanceBudget &budget, int nesting);
    ~SwfTimelineInstance();

    int currentFrame() const { return m_frame; } // 0-based; -1 before the first
    int frameCount() const { return m_timeline ? m_timeline->frameCount : 1; }

    // Advances nested sprites, then shows the next frame (the first after the last).
    void step();
    // Advances nested sprites only (a timeline held on its frame).
    void stepChildren();
    // Shows a frame as a script's goto does: going back keeps what the
    // timeline placed at or before it, and the clips shown do not move on.
    void gotoFrame(int frame);
    // Shows a frame as though played from the first (seeking in the preview):
    // rebuilt from the first when going back, nested sprites moving on.
    void seekFrame(int frame);
    void clear();

    // Places a character at a depth as a script does (duplicateMovieClip,
    // attachMovie), replacing what is there; null when it cannot.
    SwfDisplayItem *placeCharacter(quint16 charId, int depth, const QString &name, const QTransform &matrix,
                                   const SwfCxForm &cx);
    bool removeDepth(int depth);
    // Gives an item a text field of its own (createTextField, or an edit text placed).
    SwfTextField *attachTextField(SwfDisplayItem &item, const SwfEditTextChar &definition);
    const SwfTimeline *timeline() const { return m_timeline; }

    // Rebuilds a button item's content for a state (Up, Over, Down, HitTest).
    static void showButtonState(SwfDisplayItem &item, int state, const SwfMovie &movie, SwfInstanceBudget &budget,
                                int nesting);

    std::map<int, SwfDisplayItem> items; // by depth

    // When set, the frame actions of the last frame shown are kept for the
    // action runner, which takes them once the frame is complete (frames
    // passed over by a goto run none).
    bool collectActions = false;
    QVector<QByteArray> takeActions() { return std::exchange(m_actions, {}); }
    bool hasActions() const { return !m_actions.isEmpty(); }
    // Likewise for the sound player: whether a frame was shown since the
    // last take, and the StartSound tags of the last one shown.
    bool takeFrameShown() { return std::exchange(m_frameShown, false); }
    QVector<std::shared_ptr<const SwfStartSound>> takeSounds() { return std::exchange(m_sounds, {}); }

    // For the action runner: the timeline holding this one and the item
    // that shows it (null for the root), whether it plays on, whether its
    // load event ran, and its script object (cleared when either goes).
    SwfTimelineInstance *parent = nullptr;
    SwfDisplayItem *owner = nullptr;
    bool playing = true;
    bool loaded = false;
    SwfAvm1Object *script = nullptr;

private:
    void applyFrame(int frame);
    // Goes back to an earlier frame (or loops to the first) as Flash Player
    // does: what the timeline placed at or before it stays, with its state.
    void rewindTo(int frame);
    void collectFrame(int frame);
    void place(const SwfPlace &p);
    void attach(SwfDisplayItem &item);

    const SwfMovie &m_movie;
    const SwfTimeline *m_timeline;
    SwfInstanceBudget &m_budget;
    int m_nesting;
    int m_frame = -1;
    QVector<QByteArray> m_actions;
    bool m_frameShown = false;
    QVector<std::shared_ptr<const SwfStartSound>> m_sounds;
};

} // namespace vantor
