// Where the pointer stands with a button or a clip acting as one: every state
// and every place of the pointer (away or over, its button up or down) gives
// the next state and the condition flags of the change; a button and a clip
// part only over a press begun elsewhere. Whole gestures, step by step, hear
// what a person's hand does.
#include "player/SwfCharacter.h"
#include "player/SwfPointerState.h"
#include "swf/format/SWFButtonCondition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantor;
using namespace vantor::buttoncond;

namespace {

using Phase = SwfPointerState::Phase;
using Target = SwfPointerState::Target;

// These are plain bools, so the compiler accepts them in either order: the place always comes
// first, then the button. A bare Over is this true, not the button picture, which is why the
// pictures are spelled SwfButtonChar::Over; without the qualifier it would silently convert to the
// int 1.
constexpr bool Away = false, Over = true, Lifted = false, Held = true; // the pointer, its button

// One cell of the transition table: a starting phase and a pointer place, with the phase and flags
// expected from a button and from a clip given that same input.
struct Row {
    const char *what;
    Phase from;
    bool over, down;
    Phase button;
    // The whole value follow returns, compared for equality, so an extra flag fails as much as a
    // missing one.
    int buttonHears;
    Phase clip;
    // One call can report two changes joined by |. A clip in OutDown whose press is let go back on
    // it hears IdleToOverUp | OverDownToOverUp, where a button hears IdleToOverUp alone.
    int clipHears;
};

// A press or release with no move before it (the pointer came there at once)
// is marked "at once".
const Row Transitions[] = {
    {"idle, stays away", Phase::Idle, Away, Lifted, Phase::Idle, None, Phase::Idle, None},
    {"idle, pressed elsewhere", Phase::Idle, Away, Held, Phase::IdleHeld, None, Phase::IdleHeld, None},
    {"idle, rolled over", Phase::Idle, Over, Lifted, Phase::OverUp, IdleToOverUp, Phase::OverUp, IdleToOverUp},
    {"idle, pressed on at once", Phase::Idle, Over, Held, Phase::OverHeld, IdleToOverDown, Phase::OverDown,
     OverUpToOverDown},
    {"held elsewhere, let go", Phase::IdleHeld, Away, Lifted, Phase::Idle, None, Phase::Idle, None},
    {"held elsewhere, moves on", Phase::IdleHeld, Away, Held, Phase::IdleHeld, None, Phase::IdleHeld, None},
    {"held elsewhere, let go over it at once", Phase::IdleHeld, Over, Lifted, Phase::OverUp, IdleToOverUp, Phase::OverUp,
     IdleToOverUp},
    {"held elsewhere, dragged onto it", Phase::IdleHeld, Over, Held, Phase::OverHeld, IdleToOverDown, Phase::OverHeld,
     None},
    {"over, rolled out", Phase::OverUp, Away, Lifted, Phase::Idle, OverUpToIdle, Phase::Idle, OverUpToIdle},
    {"over, pressed elsewhere at once", Phase::OverUp, Away, Held, Phase::IdleHeld, OverUpToIdle, Phase::IdleHeld,
     OverUpToIdle},
    {"over, moves on it", Phase::OverUp, Over, Lifted, Phase::OverUp, None, Phase::OverUp, None},
    {"over, pressed", Phase::OverUp, Over, Held, Phase::OverDown, OverUpToOverDown, Phase::OverDown,
     OverUpToOverDown},
    {"pressed, let go away at once", Phase::OverDown, Away, Lifted, Phase::Idle, OverDownToIdle, Phase::Idle,
     OverUpToIdle | OutDownToIdle},
    {"pressed, dragged off", Phase::OverDown, Away, Held, Phase::OutDown, OverDownToOutDown, Phase::OutDown,
     OverDownToOutDown},
    {"pressed, released", Phase::OverDown, Over, Lifted, Phase::OverUp, OverDownToOverUp, Phase::OverUp,
     OverDownToOverUp},
    {"pressed, moves on it", Phase::OverDown, Over, Held, Phase::OverDown, None, Phase::OverDown, None},
    {"dragged off, let go outside", Phase::OutDown, Away, Lifted, Phase::Idle, OutDownToIdle, Phase::Idle,
     OutDownToIdle},
    {"dragged off, moves on", Phase::OutDown, Away, Held, Phase::OutDown, None, Phase::OutDown, None},
    {"dragged off, let go back on it at once", Phase::OutDown, Over, Lifted, Phase::OverUp, IdleToOverUp, Phase::OverUp,
     IdleToOverUp | OverDownToOverUp},
    {"dragged off, dragged back", Phase::OutDown, Over, Held, Phase::OverDown, OutDownToOverDown, Phase::OverDown,
     OutDownToOverDown},
    {"dragged onto, let go away at once", Phase::OverHeld, Away, Lifted, Phase::Idle, OverDownToIdle, Phase::Idle, None},
    {"dragged onto, dragged off", Phase::OverHeld, Away, Held, Phase::IdleHeld, OverDownToOutDown, Phase::IdleHeld,
     None},
    {"dragged onto, let go on it", Phase::OverHeld, Over, Lifted, Phase::OverUp, OverDownToOverUp, Phase::OverUp,
     IdleToOverUp},
    {"dragged onto, moves on it", Phase::OverHeld, Over, Held, Phase::OverHeld, None, Phase::OverHeld, None},
};

// Turns a phase into a word, so that a failed comparison prints "OverUp" and not a bare number.
std::string phaseName(Phase p)
{
    // Indexed by the phase's numeric value: the order has to follow the enumerators from 0, and a
    // new phase needs its entry here or the lookup reads past the end.
    static const char *const names[] = {"Idle", "IdleHeld", "OverUp", "OverDown", "OutDown", "OverHeld"};
    return names[int(p)];
}

} // namespace

TEST(SwfPointerState, EachStateAndPlaceOfThePointerGivesTheNextStateAndWhatIsHeard)
{
    // Four places (away or over, lifted or held) for each phase: the six phases named above make
    // 24 rows. Only the number of rows is checked, so an edited row must keep its own combination
    // of from, over and down.
    ASSERT_EQ(std::size(Transitions), size_t(SwfPointerState::PhaseCount * 4)); // every cell once
    for (const Row &r : Transitions) {
        SCOPED_TRACE(r.what);
        // Two separate states, because follow moves the state it is called on; with a shared one
        // the clip would start where the button ended.
        SwfPointerState button(r.from), clip(r.from);
        EXPECT_EQ(button.follow(r.over, r.down, Target::Button), r.buttonHears);
        // Read after follow, which both returns the flags and takes the state to its next phase.
        EXPECT_EQ(phaseName(button.phase()), phaseName(r.button));
        EXPECT_EQ(clip.follow(r.over, r.down, Target::Clip), r.clipHears);
        EXPECT_EQ(phaseName(clip.phase()), phaseName(r.clip));
    }
}

// Unlike the table, where each row starts from a given phase, one state is carried through all
// steps of a gesture, so each step depends on the phase the last one left.
TEST(SwfPointerState, GesturesHearWhatTheHandDid)
{
    struct Step {
        bool over, down;
    };
    struct Gesture {
        const char *what;
        Target target;
        std::vector<Step> steps;
        // Steps that change nothing audible leave no entry, so this can be shorter than steps: the
        // clip let go on after a drag from elsewhere takes three steps and hears only
        // IdleToOverUp.
        std::vector<int> heard; // the changes, in order
        int shownAtEnd;
    } gestures[] = {
        {"a click", Target::Button, {{Over, Lifted}, {Over, Held}, {Over, Lifted}},
         {IdleToOverUp, OverUpToOverDown, OverDownToOverUp}, SwfButtonChar::Over},
        {"dragged off and back, let go on it", Target::Button,
         {{Over, Lifted}, {Over, Held}, {Away, Held}, {Over, Held}, {Over, Lifted}},
         {IdleToOverUp, OverUpToOverDown, OverDownToOutDown, OutDownToOverDown, OverDownToOverUp}, SwfButtonChar::Over},
        {"dragged off and let go outside", Target::Clip, {{Over, Lifted}, {Over, Held}, {Away, Held}, {Away, Lifted}},
         {IdleToOverUp, OverUpToOverDown, OverDownToOutDown, OutDownToIdle}, SwfButtonChar::Up},
        // A press begun beside it, dragged onto it and let go there.
        {"a button takes up a press dragged onto it", Target::Button, {{Away, Held}, {Over, Held}, {Over, Lifted}},
         {IdleToOverDown, OverDownToOverUp}, SwfButtonChar::Over},
        {"a clip is rolled over when let go on it", Target::Clip, {{Away, Held}, {Over, Held}, {Over, Lifted}},
         {IdleToOverUp}, SwfButtonChar::Over},
    };
    for (const Gesture &g : gestures) {
        SCOPED_TRACE(g.what);
        // A new state for each gesture, since a phase left by the one before would change what the
        // first step reports.
        SwfPointerState s;
        std::vector<int> heard;
        for (const Step &step : g.steps)
            if (const int c = s.follow(step.over, step.down, g.target))
                heard.push_back(c);
        EXPECT_EQ(heard, g.heard);
        EXPECT_EQ(s.buttonShown(), g.shownAtEnd);
        // Every gesture ends with the button lifted, so no press may remain, wherever the pointer
        // was let go.
        EXPECT_FALSE(s.pressed());
    }
}

// Here the state is built directly from three facts instead of being reached through follow.
TEST(SwfPointerState, AStateToldByItsPartsShowsAsAButtonWould)
{
    // Hides the table's Row inside this test. pressedHere tells apart phases that share a pointer
    // place: over and held is OverDown if the press began here, OverHeld if it began elsewhere.
    struct Row {
        bool over, pressedHere, down;
        Phase phase;
        int shown;
    } rows[] = {
        {Away, false, Lifted, Phase::Idle, SwfButtonChar::Up},
        {Away, false, Held, Phase::IdleHeld, SwfButtonChar::Up},
        {Over, false, Lifted, Phase::OverUp, SwfButtonChar::Over},
        {Over, false, Held, Phase::OverHeld, SwfButtonChar::Down},
        {Over, true, Held, Phase::OverDown, SwfButtonChar::Down},
        {Away, true, Held, Phase::OutDown, SwfButtonChar::Up}, // dragged off, it shows up
    };
    for (const Row &r : rows) {
        const SwfPointerState s = SwfPointerState::of(r.over, r.pressedHere, r.down);
        EXPECT_EQ(phaseName(s.phase()), phaseName(r.phase));
        EXPECT_EQ(s.buttonShown(), r.shown) << phaseName(r.phase);
        // A press counts only where it began: OutDown is still pressed though it shows up, while
        // OverHeld shows down and is not pressed.
        EXPECT_EQ(s.pressed(), r.pressedHere) << phaseName(r.phase);
    }
}
