#include "player/SwfPointerState.h"

#include "player/SwfCharacter.h"
#include "swf/format/SWFButtonCondition.h"

namespace vantor {

namespace {

using Phase = SwfPointerState::Phase;
using namespace buttoncond;

struct Next {
    Phase to;
    int conditions;
};

// Where the pointer is now and whether its button is down: the tables' columns.
enum Column { PointerAwayUp, PointerAwayDown, PointerOverUp, PointerOverDown, ColumnCount };

using Table = Next[SwfPointerState::PhaseCount][ColumnCount];
static_assert(int(Phase::OverHeld) + 1 == SwfPointerState::PhaseCount, "a row for every phase");

// Rows by phase (Idle, IdleHeld, OverUp, OverDown, OutDown, OverHeld). A
// press or release that comes where the pointer was not (no move before it)
// is the move and the change at once.
constexpr Table kButton = {
    {{Phase::Idle, None}, {Phase::IdleHeld, None}, {Phase::OverUp, IdleToOverUp}, {Phase::OverHeld, IdleToOverDown}},
    {{Phase::Idle, None}, {Phase::IdleHeld, None}, {Phase::OverUp, IdleToOverUp}, {Phase::OverHeld, IdleToOverDown}},
    {{Phase::Idle, OverUpToIdle},
     {Phase::IdleHeld, OverUpToIdle},
     {Phase::OverUp, None},
     {Phase::OverDown, OverUpToOverDown}},
    {{Phase::Idle, OverDownToIdle},
     {Phase::OutDown, OverDownToOutDown},
     {Phase::OverUp, OverDownToOverUp},
     {Phase::OverDown, None}},
    {{Phase::Idle, OutDownToIdle},
     {Phase::OutDown, None},
     {Phase::OverUp, IdleToOverUp},
     {Phase::OverDown, OutDownToOverDown}},
    // Taken up from a press begun elsewhere: shown down, and it goes as a press would.
    {{Phase::Idle, OverDownToIdle},
     {Phase::IdleHeld, OverDownToOutDown},
     {Phase::OverUp, OverDownToOverUp},
     {Phase::OverHeld, None}},
};

constexpr Table kClip = {
    // A press where the pointer came at once presses the clip there.
    {{Phase::Idle, None}, {Phase::IdleHeld, None}, {Phase::OverUp, IdleToOverUp}, {Phase::OverDown, OverUpToOverDown}},
    // Dragged onto with a press begun elsewhere: nothing is heard yet.
    {{Phase::Idle, None}, {Phase::IdleHeld, None}, {Phase::OverUp, IdleToOverUp}, {Phase::OverHeld, None}},
    {{Phase::Idle, OverUpToIdle},
     {Phase::IdleHeld, OverUpToIdle},
     {Phase::OverUp, None},
     {Phase::OverDown, OverUpToOverDown}},
    {{Phase::Idle, OverUpToIdle | OutDownToIdle},
     {Phase::OutDown, OverDownToOutDown},
     {Phase::OverUp, OverDownToOverUp},
     {Phase::OverDown, None}},
    {{Phase::Idle, OutDownToIdle},
     {Phase::OutDown, None},
     {Phase::OverUp, IdleToOverUp | OverDownToOverUp},
     {Phase::OverDown, OutDownToOverDown}},
    // Let go over it, it is rolled over; left, it was never rolled over.
    {{Phase::Idle, None}, {Phase::IdleHeld, None}, {Phase::OverUp, IdleToOverUp}, {Phase::OverHeld, None}},
};

} // namespace

SwfPointerState SwfPointerState::of(bool over, bool pressedHere, bool down)
{
    if (pressedHere)
        return SwfPointerState(over ? Phase::OverDown : Phase::OutDown);
    if (over)
        return SwfPointerState(down ? Phase::OverHeld : Phase::OverUp);
    return SwfPointerState(down ? Phase::IdleHeld : Phase::Idle);
}

int SwfPointerState::buttonShown() const
{
    switch (m_phase) {
    case Phase::OverUp: return SwfButtonChar::Over;
    case Phase::OverDown:
    case Phase::OverHeld: return SwfButtonChar::Down;
    case Phase::Idle:
    case Phase::IdleHeld:
    case Phase::OutDown: break;
    }
    return SwfButtonChar::Up; // dragged off, a button shows up
}

int SwfPointerState::follow(bool over, bool down, Target target)
{
    const Table &table = target == Target::Button ? kButton : kClip;
    const Next &next = table[int(m_phase)][over ? (down ? PointerOverDown : PointerOverUp) : (down ? PointerAwayDown : PointerAwayUp)];
    m_phase = next.to;
    return next.conditions;
}

} // namespace vantor
