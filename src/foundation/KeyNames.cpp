/*
 * Translates Windows virtual-key codes into display names and into Qt keys and back, and plays
 * synthetic key strokes. Both key conversions handle digits, letters, keypad digits and function
 * keys by arithmetic and search kKeys for the rest, so one table serves both directions.
 * SendKeyStroke splits a stroke into single events and hands each to the function held by
 * currentSender, or to postToFocus while that is empty. postToFocus converts the code through
 * QtKeyFromVirtualKey and remembers between events which modifiers are down.
 */
#include "foundation/KeyNames.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include <utility>

namespace vantor {

namespace {

struct KeyEntry {
    int vk;
    int qt;
    // Tells apart rows that share a Qt key: Qt::Key_Minus stands at 109 with true and at 189 with
    // false.
    bool keypad;
};

// Virtual-key codes and Qt keys; the first entry of a Qt key wins going back.
constexpr KeyEntry kKeys[] = {
    {3, Qt::Key_Cancel, false},      {8, Qt::Key_Backspace, false},   {9, Qt::Key_Tab, false},
    {12, Qt::Key_Clear, false},      {13, Qt::Key_Return, false},     {16, Qt::Key_Shift, false},
    {17, Qt::Key_Control, false},    {18, Qt::Key_Alt, false},        {19, Qt::Key_Pause, false},
    {20, Qt::Key_CapsLock, false},   {21, Qt::Key_Katakana, false},   {25, Qt::Key_Kanji, false},
    {27, Qt::Key_Escape, false},     {28, Qt::Key_Henkan, false},     {29, Qt::Key_Muhenkan, false},
    {32, Qt::Key_Space, false},      {33, Qt::Key_PageUp, false},     {34, Qt::Key_PageDown, false},
    {35, Qt::Key_End, false},        {36, Qt::Key_Home, false},       {37, Qt::Key_Left, false},
    {38, Qt::Key_Up, false},         {39, Qt::Key_Right, false},      {40, Qt::Key_Down, false},
    {41, Qt::Key_Select, false},     {42, Qt::Key_Printer, false},    {43, Qt::Key_Execute, false},
    {44, Qt::Key_Print, false},      {45, Qt::Key_Insert, false},     {46, Qt::Key_Delete, false},
    {47, Qt::Key_Help, false},       {106, Qt::Key_Asterisk, true},   {107, Qt::Key_Plus, true},
    {108, Qt::Key_Enter, true},      {109, Qt::Key_Minus, true},      {110, Qt::Key_Period, true},
    {111, Qt::Key_Slash, true},      {144, Qt::Key_NumLock, false},   {145, Qt::Key_ScrollLock, false},
    // The punctuation keys of the Japanese layout.
    {186, Qt::Key_Colon, false},     {187, Qt::Key_Semicolon, false}, {188, Qt::Key_Comma, false},
    {189, Qt::Key_Minus, false},     {190, Qt::Key_Period, false},    {191, Qt::Key_Slash, false},
    {192, Qt::Key_At, false},        {219, Qt::Key_BracketLeft, false}, {220, Qt::Key_Backslash, false},
    {221, Qt::Key_BracketRight, false}, {222, Qt::Key_AsciiCircum, false}, {226, Qt::Key_Underscore, false},
};

// The characters the Japanese layout's key map gives the punctuation keys.
QString layoutCharacter(int vk)
{
    switch (vk) {
    case 186: return QStringLiteral(":");
    case 187: return QStringLiteral(";");
    case 188: return QStringLiteral(",");
    case 189: return QStringLiteral("-");
    case 190: return QStringLiteral(".");
    case 191: return QStringLiteral("/");
    case 192: return QStringLiteral("@");
    case 219: return QStringLiteral("[");
    case 220: return QStringLiteral("\\");
    case 221: return QStringLiteral("]");
    case 222: return QStringLiteral("^");
    case 226: return QStringLiteral("\\");
    default: break;
    }
    // Only here does the code equal the character it types. Without the range check, code 91 would
    // come out as "[" instead of no name.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return QString(QChar(vk));
    return QString();
}

KeyStrokeSender &currentSender()
{
    // Built at the first call and empty until setKeyStrokeSender fills it; an empty function means
    // postToFocus.
    static KeyStrokeSender sender;
    return sender;
}

// The program's sender: Qt key events to whatever has the focus, with the
// modifiers that the strokes so far hold down.
void postToFocus(const KeyStroke &k)
{
    // Lives across calls because each stroke arrives alone: the A of Ctrl+A must still carry the
    // Ctrl pressed one call earlier.
    static Qt::KeyboardModifiers held;
    Qt::KeyboardModifier bit = Qt::NoModifier;
    if (k.virtualKey == 16)
        bit = Qt::ShiftModifier;
    else if (k.virtualKey == 17)
        bit = Qt::ControlModifier;
    else if (k.virtualKey == 18)
        bit = Qt::AltModifier;
    // Done before the focus is looked up, so a modifier's press or release counts even when there
    // is no object to post to. The modifier's own press event therefore already carries its bit,
    // and its release no longer does.
    if (bit != Qt::NoModifier)
        held.setFlag(bit, k.down);
    // The focus object belongs to QGuiApplication; under a plain QCoreApplication, or with no
    // application at all, the stroke is dropped.
    QObject *target = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::focusObject() : nullptr;
    if (!target)
        return;
    bool keypad = false;
    const int key = QtKeyFromVirtualKey(k.virtualKey, &keypad);
    if (key == 0)
        return;
    Qt::KeyboardModifiers mods = held;
    // Added to the copy, not to held, so that it marks this one key and does not stick to the
    // next.
    if (keypad)
        mods |= Qt::KeypadModifier;
    // postEvent takes ownership of the event and deletes it after delivery, hence the plain new.
    // The call returns before the target has seen the key.
    QCoreApplication::postEvent(target, new QKeyEvent(k.down ? QEvent::KeyPress : QEvent::KeyRelease, key, mods));
}

} // namespace

// Tries the two numbered ranges, then the fixed names, then the layout's characters. Code 100
// gives "Num 4", 112 gives "F1", and 65 falls through to layoutCharacter and gives "A".
QString GetKeyName(int code)
{
    if (code >= 96 && code <= 105)
        return QStringLiteral("Num %1").arg(code - 96);
    if (code >= 112 && code <= 127)
        return QStringLiteral("F%1").arg(code - 111);
    switch (code) {
    case 0: return QString();
    case 3: return QStringLiteral("Cancel");
    case 8: return QStringLiteral("BackSpace");
    case 9: return QStringLiteral("Tab");
    case 12: return QStringLiteral("Clear");
    case 13: return QStringLiteral("Enter");
    case 19: return QStringLiteral("Pause");
    case 20: return QStringLiteral("CapsLock");
    case 27: return QStringLiteral("Esc");
    case 32: return QStringLiteral("Space");
    case 33: return QStringLiteral("PageUp");
    case 34: return QStringLiteral("PageDown");
    case 35: return QStringLiteral("End");
    case 36: return QStringLiteral("Home");
    case 37: return QStringLiteral("←");
    case 38: return QStringLiteral("↑");
    case 39: return QStringLiteral("→");
    case 40: return QStringLiteral("↓");
    case 41: return QStringLiteral("Select");
    case 42: return QStringLiteral("PrintScreen");
    case 43: return QStringLiteral("Execute");
    case 44: return QStringLiteral("Snapshot");
    case 45: return QStringLiteral("Insert");
    case 46: return QStringLiteral("Delete");
    case 47: return QStringLiteral("Help");
    case 106: return QStringLiteral("Num *");
    case 107: return QStringLiteral("Num +");
    case 108: return QStringLiteral("Num Enter");
    case 109: return QStringLiteral("Num -");
    case 110: return QStringLiteral("Num Del");
    case 111: return QStringLiteral("Num /");
    case 144: return QStringLiteral("Numlock");
    default: return layoutCharacter(code);
    }
}

int QtKeyFromVirtualKey(int vk, bool *keypad)
{
    // Cleared first, so that the caller's flag is defined on each way out, also when 0 is
    // returned.
    if (keypad)
        *keypad = false;
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk; // Qt::Key_0.. and Qt::Key_A.. share the codes
    if (vk >= 96 && vk <= 105) {
        if (keypad)
            *keypad = true;
        // Qt has no separate keys for the keypad digits: 100 becomes Qt::Key_4, and only the flag
        // tells it from the 4 of the main row.
        return Qt::Key_0 + (vk - 96);
    }
    if (vk >= 112 && vk <= 135)
        return Qt::Key_F1 + (vk - 112);
    for (const KeyEntry &e : kKeys) {
        if (e.vk == vk) {
            if (keypad)
                *keypad = e.keypad;
            return e.qt;
        }
    }
    return 0;
}

// Undoes QtKeyFromVirtualKey: Qt::Key_4 gives 100 with keypad and 52 without. In kKeys the first
// pass wants the keypad flag to agree, so Qt::Key_Minus gives 109 or 189; the second takes the key
// alone, so Qt::Key_Left with the keypad flag still gives 37.
int VirtualKeyFromQtKey(int qtKey, bool keypad)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? 96 + (qtKey - Qt::Key_0) : qtKey;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;
    if (qtKey >= 'a' && qtKey <= 'z')
        return qtKey - 'a' + 'A';
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    // The keypad's own keys first when the key came from the keypad.
    for (int pass = 0; pass < 2; ++pass)
        for (const KeyEntry &e : kKeys)
            if (e.qt == qtKey && (pass == 1 || e.keypad == keypad))
                return e.vk;
    return 0;
}

// The returned function may be empty; passing it back restores the former state, including posting
// to the focus.
KeyStrokeSender setKeyStrokeSender(KeyStrokeSender sender)
{
    return std::exchange(currentSender(), std::move(sender));
}

// Modifiers go down before the key and come up after it, so the key's own events fall while they
// are held. Code 65 with modifiers 3 and release sends 16 down, 17 down, 65 down, 65 up, 16 up, 17
// up.
void SendKeyStroke(int code, int modifiers, bool release)
{
    if (code == 16 || code == 17 || code == 18)
        return;
    // The flag goes out with the key's press and release alike; postToFocus does not read it.
    static constexpr int kExtended[] = {19, 33, 34, 35, 36, 37, 38, 39, 40, 42, 45, 46, 108, 111, 144};
    bool extended = false;
    for (int e : kExtended)
        extended |= e == code;
    const KeyStrokeSender &sender = currentSender();
    auto send = [&](const KeyStroke &k) {
        if (sender)
            sender(k);
        else
            postToFocus(k);
    };
    static constexpr std::pair<int, int> kModifiers[] = {{1, 16}, {2, 17}, {4, 18}};
    for (const auto &[bit, vk] : kModifiers)
        if (modifiers & bit)
            send(KeyStroke{vk, true, false});
    send(KeyStroke{code, true, extended});
    // Without release the modifiers stay down too, and postToFocus keeps them in held for later
    // strokes.
    if (!release)
        return;
    send(KeyStroke{code, false, extended});
    for (const auto &[bit, vk] : kModifiers)
        if (modifiers & bit)
            send(KeyStroke{vk, false, false});
}

} // namespace vantor
