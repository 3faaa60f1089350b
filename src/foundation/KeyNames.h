#pragma once
// Keys are stored as Windows virtual-key codes (shortcut files, app.ini):
// their display names, the one table between them and Qt's keys, and the
// synthetic key strokes the hot-key code sends.
#include <QString>
#include <functional>

namespace vantor {

// Display name of a virtual-key code ("Enter", "←", "Num 4", "F1", "A"); the
// character of the Japanese 106/109 layout for the other codes, "" for a code
// with none.
QString GetKeyName(int virtualKey);

// The Qt key of a virtual-key code (Qt::Key values), 0 for none; keypad is
// set for the numeric keypad's keys, which Qt tells by a modifier.
int QtKeyFromVirtualKey(int virtualKey, bool *keypad = nullptr);
// The virtual-key code of a Qt key (keypad: the key came with the keypad
// modifier); 0 for none. Letters are taken without case.
int VirtualKeyFromQtKey(int qtKey, bool keypad = false);

// One synthetic key event.
struct KeyStroke {
    int virtualKey = 0;
    bool down = true;
    bool extended = false;
    friend bool operator==(const KeyStroke &, const KeyStroke &) = default;
};
using KeyStrokeSender = std::function<void(const KeyStroke &)>;
// Installs where synthetic strokes go (the program posts them to the focused
// object as Qt key events, tests record them); returns the previous sender.
KeyStrokeSender setKeyStrokeSender(KeyStrokeSender sender);

// Presses the key with the modifiers (1 Shift, 2 Ctrl, 4 Alt) and, with
// release, lets it and them go again. Shift, Ctrl and Alt themselves are not
// sent.
void SendKeyStroke(int virtualKey, int modifiers, bool release);

} // namespace vantor
