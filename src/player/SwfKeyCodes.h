#pragma once
// The keys a window hands the player, as the movie's scripts know them:
// Flash Player names a key by its Windows virtual-key code (Key.getCode,
// Key.isDown) and the character it types by its code (Key.getAscii).
#include <QString>
#include <QtCore/qnamespace.h>

namespace vantor {

class SwfKeyCodes {
public:
    struct Key {
        int code = 0;  // the virtual-key code; 0: a key the movie has no name for
        int ascii = 0; // the character typed (its UTF-16 code), or the control code of the key, or 0
    };

    // A Qt key (Qt::Key) with the keypad flag of its event and the text it
    // typed; the text decides the character, so a layout's own characters
    // come through as typed.
    static Key fromQt(int qtKey, bool keypad, const QString &text);

    // The key a button's key condition names for a key pressed (its code and
    // character): the special keys by their own numbers, a printable
    // character by itself; 0 when no condition can name it.
    static int buttonKey(int code, int ascii);

private:
    static int codeOf(int qtKey, bool keypad);
    static int asciiOf(int qtKey, int code, const QString &text);
};

} // namespace vantor
