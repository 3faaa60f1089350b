#pragma once
// The display list of one timeline instance (the root, a placed sprite, the
// shown state of a button), advanced frame by frame.
#include "player/SwfMovie.h"
#include "player/SwfPointerState.h"
#include "player/SwfTextField.h"
#include "player/SwfVideoSlot.h"

#include <QSet>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vantor {

class SwfTimelineInstance;
class SwfAvm1Object;
class SwfDrawing;

// Shared limits for all instances of one movie: nesting and count, so that a
// sprite that places itself, or a tree of sprites placing each other, stops.
struct SwfInstanceBudget {
    static constexpr int MaxNesting = 24;
    static constexpr qint64 MaxItems = 200000;
    qint64 items = 0;
    qint64 unnamedPlaced = 0; // numbers the names of instances placed without one
    quint64 made = 0;         // counts the timelines made, for their order of execution
    // Clips taken off a display list that still have unload handlers to run,
    // in the order they hear it (the children of a clip before the clip);
    // the removed trees kept alive until then (by their top clip); and
    // levels taken away, kept for the same reason. A clip leaves these lists
    // when it is destroyed, so none of them ever points at a freed clip.
    QVector<SwfTimelineInstance *> unloading;
    QVector<SwfTimelineInstance *> departed;
    std::vector<std::unique_ptr<SwfTimelineInstance>> retired;
    // Lets every tree kept for its unload handlers go (they ran, or were dropped).
    void releaseDeparted();
    // Told of a clip with a script object just before it goes, while its
    // path can still be read; set by the script runner that owns `leavingOwner`.
    std::function<void(SwfTimelineInstance *)> leaving;
    const void *leavingOwner = nullptr;
};

// A placed object: the values its placement gave (a script may change
// them since), what it shows, and its state.
struct SwfDisplayItem : SwfPlacedValues {
    const SwfCharacter *character = nullptr;
    std::unique_ptr<SwfTimelineInstance> children; // sprites and buttons
    std::unique_ptr<SwfTextField> textField;       // edit texts
    int buttonState = SwfButtonChar::Up; // the state a button's content shows
    // Where the pointer stands with a button, which decides the state shown.
    SwfPointerState pointer;
    bool visible = true;     // _visible
    QByteArray clipActions;  // the placement's clip event handlers
    int placedAt = -1;       // the frame whose PlaceObject made it; -1 when a script did
    // _xscale, _yscale (factors) and _rotation (degrees) as a script last set
    // them; unset, they come from the matrix (see SwfDisplayTransform).
    bool partsSet = false;
    double xscale = 1, yscale = 1, rotation = 0;
    // _focusrect of this object (SWF 6 and later); unset, the root's holds.
    std::optional<bool> focusRect;
    // A script moved, scaled, turned, faded or coloured it (or swapped its
    // depth): from then on the timeline's PlaceObject tags leave its matrix,
    // colour, ratio, blend mode and filters alone, on loops and gotos too.
    bool scriptTransformed = false;
    // cacheAsBitmap as the placement or a script asked for it.
    bool cacheAsBitmap = false;
    // scale9Grid as a script set it (twips), over its symbol's; the grid in
    // force, of negative size when there is none.
    static constexpr QRectF NoScalingGrid{0, 0, -1, -1};
    std::optional<QRectF> scriptScalingGrid;
    QRectF scalingGrid() const;
    // opaqueBackground: a colour (0xRRGGBB) filling the item's bounds under it.
    std::optional<quint32> opaqueBackground;
    // A video's stream attached by a script, and how it is drawn (made on first use).
    std::shared_ptr<SwfVideoSlot> video;
    // scrollRect (twips, in the clip's own space): whether a script set one,
    // and the rectangle it gave last. What is drawn and read back follows
    // these at once; bounds and points go by the one in force, which takes
    // them up when the frame is shown (as the player does before it draws).
    bool scrollRectOn = false;
    QRectF scrollRectGiven;
    std::optional<QRectF> scrollRectShown;
    std::optional<QRectF> scrollRectDrawn() const
    {
        return scrollRectOn ? std::optional<QRectF>(scrollRectGiven) : std::nullopt;
    }
    void showScrollRect() { scrollRectShown = scrollRectDrawn(); }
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
    // withActions false: the frame's actions and sounds are left out (a goto
    // past the last frame shows it without them).
    void gotoFrame(int frame, bool withActions = true);
    // Shows a frame as though played from the first (seeking in the preview):
    // rebuilt from the first when going back, nested sprites moving on.
    void seekFrame(int frame);
    void clear();
    // A root showing the one frame of its movie, plain shapes only, takes
    // the one frame of another such movie, placing the same depths: each item
    // is placed anew from the new frame, as loading that movie would place
    // it, in the item it had (the canvas's step to a neighbouring frame).
    // False, nothing changed, where either side holds more than that.
    bool retakeFrame(const SwfMovie &movie);

    // Places a character at a depth as a script does (duplicateMovieClip,
    // attachMovie), replacing what is there; null when it cannot.
    SwfDisplayItem *placeCharacter(quint16 charId, int depth, const QString &name, const QTransform &matrix,
                                   const SwfCxForm &cx);
    // Places a clip with an empty one-frame timeline (createEmptyMovieClip).
    SwfDisplayItem *placeEmptyClip(int depth, const QString &name);
    // Shows another movie in this clip's place (loadMovie): what it showed
    // goes and the movie's first frame is shown; null leaves the clip empty
    // (unloadMovie). The clip keeps the movie alive.
    void replaceMovie(std::shared_ptr<const SwfMovie> movie);
    // The movie whose characters this timeline shows.
    const SwfMovie &movie() const { return *m_movie; }
    // Whether the timeline shows a loaded movie (or was emptied by an unload).
    bool showsLoadedMovie() const { return m_replaced; }
    // Counts the movies shown here: actions taken from one replaced since do not run.
    int generation() const { return m_generation; }
    bool removeDepth(int depth);
    // The timeline goes with its level (unloadMovieNum): the clips on it hear
    // their unload events, and the level is kept by the budget until then.
    static void retire(std::unique_ptr<SwfTimelineInstance> level);
    // Whether the clip, or a clip inside it, has an unload handler to run
    // (onClipEvent(unload) of its placement, or an onUnload method).
    static bool hearsUnload(const SwfTimelineInstance &clip, int nesting = 0);
    // Whether the clip was taken off the display list (or is inside one that
    // was) and is kept only for its unload handlers: its frames and other
    // events no longer run.
    bool leaving() const;
    // A removed item kept for its unload handlers lies at a depth below every
    // other, where no script can place, swap or remove it: getDepth reads
    // -32769 less the depth it read before.
    static constexpr int departedDepth(int depth) { return -1 - depth; }
    // Moves the item at one depth to another, and what was there (if
    // anything) to the first; both keep their place in memory, and are no
    // longer the timeline's own (swapDepths).
    bool swapDepths(int from, int to);
    // Gives an item a text field of its own (createTextField, or an edit text placed).
    SwfTextField *attachTextField(SwfDisplayItem &item, const SwfEditTextChar &definition);
    const SwfTimeline *timeline() const { return m_timeline; }

    // Rebuilds a button item's content for a state (Up, Over, Down, HitTest).
    // holder: the timeline the button is placed on, the content's parent.
    static void showButtonState(SwfDisplayItem &item, int state, const SwfMovie &movie, SwfInstanceBudget &budget,
                                int nesting, SwfTimelineInstance *holder);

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
    bool placedAhead = false; // placed before its parent's frame script: its first frame runs first
    bool lockRoot = false;    // _lockroot: the _root of the code inside it is itself
    // The timeline that took it (or the clip holding it) off its display
    // list, while it waits for its unload handlers; never followed.
    const SwfTimelineInstance *removedBy = nullptr;
    bool constructed = false; // its registered class's constructor ran
    // When it was made among the movie's timelines: the clips made last run
    // their frame first, whatever their place in the tree.
    quint64 madeAt = 0;
    SwfAvm1Object *script = nullptr;
    // A level (no parent): its number, and the name scripts gave it.
    int level = 0;
    QString levelName;
    // The init actions of its movie run so far, by their place in the movie's root timeline.
    QSet<int> initDone;
    // What scripts drew into the clip, under its children.
    std::unique_ptr<SwfDrawing> drawing;
    // attachBitmap: the pixels (premultiplied) this clip shows over its
    // drawing, shared with the script's bitmap so they show its changes;
    // smoothed when scaled if asked, and placed on whole pixels by its
    // snapping ("auto": when neither scaled nor turned).
    enum class PixelSnapping { Auto, Always, Never };
    std::shared_ptr<const QImage> bitmap;
    bool bitmapSmoothing = false;
    PixelSnapping bitmapSnapping = PixelSnapping::Auto;
    // setMask: the clip whose shapes this one shows through (null: none), and
    // for a clip that is such a mask, the clip it shows (a mask is not drawn
    // itself). Each side forgets the other when either goes.
    SwfTimelineInstance *masker = nullptr;
    SwfTimelineInstance *maskee = nullptr;
    // A text field as this clip's mask (in place of a clip): it shows
    // through the field's glyphs. A clip has one mask of either kind.
    SwfTextField *fieldMasker = nullptr;
    // Makes mask (null: none) this clip's mask; what either showed or was
    // shown through before is let go.
    void setMasker(SwfTimelineInstance *mask);
    void setFieldMasker(SwfTextField *field);

private:
    friend struct SwfInstanceBudget; // lets the trees it keeps go
    using Items = std::map<int, SwfDisplayItem>;
    // Takes an item off the display list: a clip tree with unload handlers is
    // kept (not drawn, not found by name) until they ran, the rest goes now.
    Items::iterator dropItem(Items::iterator it);
    void clearItems(bool keepDeparted);
    // A character replacing another on an item (PlaceObject moving it with a new one).
    void departContent(SwfDisplayItem &item);
    // Queues the unload handlers of a removed tree: the children first, in depth order.
    void noteUnloads(SwfTimelineInstance &clip, int nesting);
    void releaseDeparted(SwfTimelineInstance *clip);
    void applyFrame(int frame);
    // Goes back to an earlier frame (or loops to the first) as Flash Player
    // does: what the timeline placed at or before it stays, with its state.
    void rewindTo(int frame);
    // Goes on to a later frame as a goto does, by what the frames passed add up to.
    void fastForwardTo(int frame);
    // keptActions: how many of the actions gathered stay (-1: all, the reached frame's too).
    void settleGoto(int frame, qsizetype keptActions);
    // A PlaceObject that moves an item, laid over the one before it.
    static void mergeMove(SwfPlace &into, const SwfPlace &m);
    // The move that brings an item a rewind keeps back to how the timeline
    // shows it at the frame gone to: its PlaceObject and the moves since.
    static SwfPlace rewoundPlace(const QVector<const SwfPlace *> &tags);
    void collectFrame(int frame);
    void place(const SwfPlace &p);
    // What a placement sets in the item it places (found, or made for it).
    void placeInto(SwfDisplayItem &item, const SwfPlace &p);
    void attach(SwfDisplayItem &item);
    void nameUnnamed(SwfDisplayItem &item);

    const SwfMovie *m_movie;
    const SwfTimeline *m_timeline;
    std::shared_ptr<const SwfMovie> m_loadedMovie;
    bool m_replaced = false;
    int m_generation = 0;
    SwfInstanceBudget &m_budget;
    int m_nesting;
    int m_frame = -1;
    QVector<QByteArray> m_actions;
    bool m_frameShown = false;
    QVector<std::shared_ptr<const SwfStartSound>> m_sounds;
    bool m_leaving = false;
    bool m_unloadNoted = false;
    std::vector<Items::node_type> m_departed;                 // removed items kept for their unload handlers
    std::vector<std::shared_ptr<const SwfMovie>> m_keptMovies; // the movies whose characters they show
};

} // namespace vantor
