#pragma once
// Where the pointer stands with one button, or one clip acting as a button
// (a clip with pointer handlers): away from it, over it with the mouse button
// up, pressed on it and over it, pressed on it and dragged off; and, with the
// mouse button held from a press begun elsewhere, away from it or over it.
// Each move, press or release takes it to its next state, and the change is
// told by the button condition flags of the format (rolled over, pressed,
// dragged off...), which name both a button's actions and the handlers of a
// button's or a clip's object.
//
// A button and a clip differ only in a press begun elsewhere: a button takes
// it up when dragged onto it (shown down, let go there it is released), a
// clip hears nothing of it until it is let go over the clip, which then rolls
// it over.
#include <QtGlobal>

namespace vantor {

class SwfPointerState {
public:
    enum class Phase : quint8 { Idle, IdleHeld, OverUp, OverDown, OutDown, OverHeld };
    enum class Target : quint8 { Button, Clip };
    static constexpr int PhaseCount = 6;

    SwfPointerState() = default;
    explicit SwfPointerState(Phase phase) : m_phase(phase) {}
    // The state told by its parts: whether the pointer is over it, whether
    // the press held was begun on it, and whether the mouse button is down.
    static SwfPointerState of(bool over, bool pressedHere, bool down);

    Phase phase() const { return m_phase; }
    // A press begun on it is held (over it or dragged off).
    bool pressed() const { return m_phase == Phase::OverDown || m_phase == Phase::OutDown; }
    // The state a button shows for it (SwfButtonChar::Up, Over or Down).
    int buttonShown() const;

    // Goes to the state the pointer now puts it in; the condition flags of
    // the change (0 when none), heard from the lowest bit up.
    int follow(bool over, bool down, Target target);

    bool operator==(const SwfPointerState &) const = default;

private:
    Phase m_phase = Phase::Idle;
};

} // namespace vantor
