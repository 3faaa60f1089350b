#pragma once
// The conditions of a DefineButton2 action record: the button state changes
// that run it, one flag each, and in the top seven bits the key whose press
// runs it. A button is idle (the pointer away), over and up, over and down
// (pressed on it), or out and down (pressed on it and dragged off); a menu
// button also goes between idle and over-and-down with the button held.
// Header only, like the tag and action codes beside it.
#include <cstdint>

namespace vantor::buttoncond {

enum Flag : std::uint16_t {
    None = 0,
    IdleToOverUp = 0x0001,      // rolled over
    OverUpToIdle = 0x0002,      // rolled out
    OverUpToOverDown = 0x0004,  // pressed
    OverDownToOverUp = 0x0008,  // released on it
    OverDownToOutDown = 0x0010, // dragged off
    OutDownToOverDown = 0x0020, // dragged back over
    OutDownToIdle = 0x0040,     // released away from it
    IdleToOverDown = 0x0080,    // dragged onto it, held
    OverDownToIdle = 0x0100,    // let go while off it
};

// The bits of the state changes, below the key.
constexpr std::uint16_t StateChanges = 0x01FF;
// The key code's place: (conditions >> KeyShift) & KeyMask.
constexpr int KeyShift = 9;
constexpr std::uint16_t KeyMask = 0x7F;

// The keys a condition names by a number of its own; a printable ASCII
// character (32 to 126) names itself.
enum Key : std::uint8_t {
    Left = 1,
    Right = 2,
    Home = 3,
    End = 4,
    Insert = 5,
    Delete = 6,
    Backspace = 8,
    Enter = 13,
    Up = 14,
    Down = 15,
    PageUp = 16,
    PageDown = 17,
    Tab = 18,
    Escape = 19,
};
constexpr int FirstPrintable = 32, LastPrintable = 126;

} // namespace vantor::buttoncond
