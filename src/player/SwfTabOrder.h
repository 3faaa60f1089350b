#pragma once
// The order the Tab key moves the keyboard focus in, as Flash Player keeps
// it: the buttons, the clips acting as buttons (or given a tabIndex) and the
// input text fields shown, each unless its tabEnabled is false and none
// inside a clip whose tabChildren is false or that is hidden. When any of
// them has a tabIndex, only those with one take part, by their index (ties
// in the order of the display list); otherwise they go by the top left
// corner of their focus bounds, along lines falling a sixth of a twip for
// every twip to the right (6y + x), and of two at the same place only the
// first in the display list takes part.
#include <QRectF>
#include <QtGlobal>
#include <optional>
#include <QVector>

namespace vantor {

class SwfAvm1;
class SwfAvm1Object;
class SwfTimelineInstance;

class SwfTabOrder {
public:
    // The objects in their tab order; levels: the root first, then the levels above it.
    static QVector<SwfAvm1Object *> order(SwfAvm1 &vm, const QVector<SwfTimelineInstance *> &levels);
    // Where the focus goes from `from` (null: none yet): the one after it (before
    // it when backwards), round to the first; null when no object takes part.
    static SwfAvm1Object *next(SwfAvm1 &vm, const QVector<SwfTimelineInstance *> &levels, SwfAvm1Object *from,
                               bool backwards);
    // The arrow keys: where the focus goes from `from` toward a side (what
    // lies straight that way first, nearest first; then, going down, what
    // lies beside it; then the nearest of the rest that way); null for none.
    enum class Toward { Left, Up, Right, Down };
    static SwfAvm1Object *toward(SwfAvm1 &vm, const QVector<SwfTimelineInstance *> &levels, SwfAvm1Object *from,
                                 Toward side);
    // The bounds the focus rectangle goes round, in stage twips: a button's
    // hit area, a clip's or a text field's bounds; null for anything else.
    static QRectF focusBounds(const SwfAvm1 &vm, SwfAvm1Object *o);
    // The tabIndex an object has (-1 counts as none), or none.
    static std::optional<qint32> tabIndex(SwfAvm1 &vm, SwfAvm1Object *o);
};

} // namespace vantor
