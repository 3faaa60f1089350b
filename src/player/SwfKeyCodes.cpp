/*
 * Translates Qt key events into the key code and character a movie's scripts see, and those in
 * turn into the number a button's key condition uses. Fixed tables hold the irregular keys, while
 * letters, digits and function keys are worked out by arithmetic. fromQt() finds the code first,
 * because the character can depend on it; buttonKey() then takes both results. A key without a
 * translation gives 0 throughout.
 */
#include "player/SwfKeyCodes.h"

#include "swf/format/SWFButtonCondition.h"

#include <QHash>

namespace vantor {

namespace {

// Virtual-key codes of the keys that have one of their own.
constexpr int VkBackspace = 8, VkTab = 9, VkEnter = 13, VkShift = 16, VkControl = 17, VkAlt = 18, VkPause = 19,
              VkCapsLock = 20, VkEscape = 27, VkSpace = 32, VkPageUp = 33, VkPageDown = 34, VkEnd = 35, VkHome = 36,
              VkLeft = 37, VkUp = 38, VkRight = 39, VkDown = 40, VkInsert = 45, VkDelete = 46, VkWindows = 91,
              VkMenu = 93, VkNumpad0 = 96, VkMultiply = 106, VkAdd = 107, VkSubtract = 109, VkDecimal = 110,
              VkDivide = 111, VkF1 = 112, VkNumLock = 144, VkScrollLock = 145;
// The punctuation keys of a US keyboard (each with its shifted character).
constexpr int VkSemicolon = 186, VkEquals = 187, VkComma = 188, VkMinus = 189, VkPeriod = 190, VkSlash = 191,
              VkBackquote = 192, VkBracketLeft = 219, VkBackslash = 220, VkBracketRight = 221, VkQuote = 222;
constexpr int FunctionKeys = 15; // F1 ... F15
constexpr int DeleteCharacter = 127;
constexpr int FirstPrintable = 32;
constexpr int LastControlLetter = 26; // Ctrl+A ... Ctrl+Z type 1 ... 26

// Qt reports the shifted character as the key, so Shift+1 arrives as Key_Exclam and must still
// give the code of '1', 49. Both characters of a punctuation key therefore lead to one code, by
// the US layout. The table is built on the first call and shared after that.
const QHash<int, int> &namedKeys()
{
    static const QHash<int, int> keys = {
        {Qt::Key_Backspace, VkBackspace}, {Qt::Key_Tab, VkTab}, {Qt::Key_Backtab, VkTab},
        {Qt::Key_Return, VkEnter}, {Qt::Key_Enter, VkEnter}, {Qt::Key_Shift, VkShift},
        {Qt::Key_Control, VkControl}, {Qt::Key_Alt, VkAlt}, {Qt::Key_AltGr, VkAlt},
        {Qt::Key_Pause, VkPause}, {Qt::Key_CapsLock, VkCapsLock}, {Qt::Key_Escape, VkEscape},
        {Qt::Key_Space, VkSpace}, {Qt::Key_PageUp, VkPageUp}, {Qt::Key_PageDown, VkPageDown},
        {Qt::Key_End, VkEnd}, {Qt::Key_Home, VkHome}, {Qt::Key_Left, VkLeft},
        {Qt::Key_Up, VkUp}, {Qt::Key_Right, VkRight}, {Qt::Key_Down, VkDown},
        {Qt::Key_Insert, VkInsert}, {Qt::Key_Delete, VkDelete}, {Qt::Key_Meta, VkWindows},
        {Qt::Key_Super_L, VkWindows}, {Qt::Key_Menu, VkMenu}, {Qt::Key_NumLock, VkNumLock},
        {Qt::Key_ScrollLock, VkScrollLock},
        // Punctuation, unshifted and shifted.
        {Qt::Key_Semicolon, VkSemicolon}, {Qt::Key_Colon, VkSemicolon}, {Qt::Key_Equal, VkEquals},
        {Qt::Key_Plus, VkEquals}, {Qt::Key_Comma, VkComma}, {Qt::Key_Less, VkComma},
        {Qt::Key_Minus, VkMinus}, {Qt::Key_Underscore, VkMinus}, {Qt::Key_Period, VkPeriod},
        {Qt::Key_Greater, VkPeriod}, {Qt::Key_Slash, VkSlash}, {Qt::Key_Question, VkSlash},
        {Qt::Key_QuoteLeft, VkBackquote}, {Qt::Key_AsciiTilde, VkBackquote}, {Qt::Key_BracketLeft, VkBracketLeft},
        {Qt::Key_BraceLeft, VkBracketLeft}, {Qt::Key_Backslash, VkBackslash}, {Qt::Key_Bar, VkBackslash},
        {Qt::Key_yen, VkBackslash}, {Qt::Key_BracketRight, VkBracketRight}, {Qt::Key_BraceRight, VkBracketRight},
        {Qt::Key_Apostrophe, VkQuote}, {Qt::Key_QuoteDbl, VkQuote},
        // The shifted digits are the digit keys.
        {Qt::Key_ParenRight, '0'}, {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'},
        {Qt::Key_Dollar, '4'}, {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
        {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'}};
    return keys;
}

// Keys whose code differs on the keypad. They must be looked up before namedKeys(), where the
// asterisk would be the '8' key and the plus sign the '=' key.
const QHash<int, int> &keypadKeys()
{
    static const QHash<int, int> keys = {{Qt::Key_Asterisk, VkMultiply}, {Qt::Key_Plus, VkAdd},
                                         {Qt::Key_Minus, VkSubtract},    {Qt::Key_Period, VkDecimal},
                                         {Qt::Key_Comma, VkDecimal},     {Qt::Key_Slash, VkDivide},
                                         {Qt::Key_Enter, VkEnter}};
    return keys;
}

// The control code a key types whatever its text says.
int controlCode(int code)
{
    switch (code) {
    case VkBackspace: return VkBackspace;
    case VkTab: return VkTab;
    case VkEnter: return VkEnter;
    case VkEscape: return VkEscape;
    case VkSpace: return VkSpace;
    // The one key here whose character differs from its code: code 46 is also the character '.',
    // so Delete types 127 instead.
    case VkDelete: return DeleteCharacter;
    // Zero tells asciiOf() to go by the text.
    default: return 0;
    }
}

// The special keys of a button's key conditions, by their virtual-key codes.
const QHash<int, int> &buttonKeys()
{
    using namespace buttoncond;
    static const QHash<int, int> keys = {
        {VkLeft, Left},   {VkRight, Right},     {VkHome, Home},         {VkEnd, End},       {VkInsert, Insert},
        {VkDelete, Delete}, {VkBackspace, Backspace}, {VkEnter, Enter}, {VkUp, Up},         {VkDown, Down},
        {VkPageUp, PageUp}, {VkPageDown, PageDown}, {VkTab, Tab},       {VkEscape, Escape}};
    return keys;
}

} // namespace

int SwfKeyCodes::buttonKey(int code, int ascii)
{
    // The bounds are those of the button conditions, named in full because this file has a
    // FirstPrintable of its own.
    const bool printable = ascii >= buttoncond::FirstPrintable && ascii <= buttoncond::LastPrintable;
    // The table goes first, so a special key keeps its condition number whatever character came
    // with it. Space is not in the table and counts as a character.
    return buttonKeys().value(code, printable ? ascii : 0);
}

// The keypad is tried first, since its digits carry the same Qt keys as the main row: Key_5 gives
// 96 + 5 = 101 there, but 53 otherwise. A keypad key in neither keypad case, such as Home, falls
// through to the common rules.
int SwfKeyCodes::codeOf(int qtKey, bool keypad)
{
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return VkNumpad0 + (qtKey - Qt::Key_0);
        // Comparing with constEnd() is sound because both calls return the same static table.
        if (const auto it = keypadKeys().constFind(qtKey); it != keypadKeys().constEnd())
            return *it;
    }
    // Letters and digits: Qt's key is the virtual-key code already.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // Both numberings run without gaps: F3 is 112 + 2 = 114 and F15 is 126. F16 and above find no
    // entry below and give 0.
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + FunctionKeys)
        return VkF1 + (qtKey - Qt::Key_F1);
    return namedKeys().value(qtKey, 0);
}

int SwfKeyCodes::asciiOf(int qtKey, int code, const QString &text)
{
    // Decided by the code before the text is looked at, so these keys give their character even
    // when the event brings no text or another line ending.
    if (const int control = controlCode(code))
        return control;
    if (text.isEmpty())
        return 0;
    // Only the first UTF-16 unit counts; a character outside the basic plane gives its high
    // surrogate.
    const int c = text.at(0).unicode();
    // The character is passed on as typed, so case and layout are kept: "A" gives 65 and "a" gives
    // 97.
    if (c >= FirstPrintable && c != DeleteCharacter)
        return c;
    // Ctrl with a letter types a control code: the movie hears the letter.
    if (c >= 1 && c <= LastControlLetter && qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'a' + (qtKey - Qt::Key_A);
    // Other control characters, and 127 from a key other than Delete, count as no character.
    return 0;
}

SwfKeyCodes::Key SwfKeyCodes::fromQt(int qtKey, bool keypad, const QString &text)
{
    Key k;
    k.code = codeOf(qtKey, keypad);
    // Needs k.code from the line before: with 0 there, Enter or Tab would be judged by its text, a
    // control character, and come out as 0.
    k.ascii = asciiOf(qtKey, k.code, text);
    return k;
}

} // namespace vantor
