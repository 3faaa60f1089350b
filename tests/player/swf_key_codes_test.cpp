// The keys a window hands the player, as the movie knows them: each Qt key
// (with the keypad flag and the text it typed) gives Flash Player's key code
// (a Windows virtual-key code) and the character code Key.getAscii answers.
#include "player/SwfKeyCodes.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

struct KeyRow {
    const char *what;
    int qtKey;
    bool keypad;
    const char16_t *text;
    int code, ascii;
};

const KeyRow Keys[] = {
    {"a", Qt::Key_A, false, u"a", 65, 97},
    {"Shift+A", Qt::Key_A, false, u"A", 65, 65},
    {"z", Qt::Key_Z, false, u"z", 90, 122},
    {"Ctrl+C", Qt::Key_C, false, u"\x03", 67, 99},
    {"0", Qt::Key_0, false, u"0", 48, 48},
    {"9", Qt::Key_9, false, u"9", 57, 57},
    {"Shift+1", Qt::Key_Exclam, false, u"!", 49, 33},
    {"Shift+9", Qt::Key_ParenLeft, false, u"(", 57, 40},
    {"Shift+0", Qt::Key_ParenRight, false, u")", 48, 41},
    {"space", Qt::Key_Space, false, u" ", 32, 32},
    {"Enter", Qt::Key_Return, false, u"\r", 13, 13},
    {"keypad Enter", Qt::Key_Enter, true, u"\r", 13, 13},
    {"Tab", Qt::Key_Tab, false, u"\t", 9, 9},
    {"Shift+Tab", Qt::Key_Backtab, false, u"", 9, 9},
    {"Backspace", Qt::Key_Backspace, false, u"\b", 8, 8},
    {"Escape", Qt::Key_Escape, false, u"\x1b", 27, 27},
    {"Delete", Qt::Key_Delete, false, u"\x7f", 46, 127},
    {"Insert", Qt::Key_Insert, false, u"", 45, 0},
    {"Left", Qt::Key_Left, false, u"", 37, 0},
    {"Up", Qt::Key_Up, false, u"", 38, 0},
    {"Right", Qt::Key_Right, false, u"", 39, 0},
    {"Down", Qt::Key_Down, false, u"", 40, 0},
    {"Home", Qt::Key_Home, false, u"", 36, 0},
    {"End", Qt::Key_End, false, u"", 35, 0},
    {"Page Up", Qt::Key_PageUp, false, u"", 33, 0},
    {"Page Down", Qt::Key_PageDown, false, u"", 34, 0},
    {"Shift", Qt::Key_Shift, false, u"", 16, 0},
    {"Control", Qt::Key_Control, false, u"", 17, 0},
    {"Alt", Qt::Key_Alt, false, u"", 18, 0},
    {"Caps Lock", Qt::Key_CapsLock, false, u"", 20, 0},
    {"Pause", Qt::Key_Pause, false, u"", 19, 0},
    {"F1", Qt::Key_F1, false, u"", 112, 0},
    {"F12", Qt::Key_F12, false, u"", 123, 0},
    {"keypad 0", Qt::Key_0, true, u"0", 96, 48},
    {"keypad 7", Qt::Key_7, true, u"7", 103, 55},
    {"keypad *", Qt::Key_Asterisk, true, u"*", 106, 42},
    {"keypad +", Qt::Key_Plus, true, u"+", 107, 43},
    {"keypad -", Qt::Key_Minus, true, u"-", 109, 45},
    {"keypad .", Qt::Key_Period, true, u".", 110, 46},
    {"keypad /", Qt::Key_Slash, true, u"/", 111, 47},
    {"keypad Home (Num Lock off)", Qt::Key_Home, true, u"", 36, 0},
    {";", Qt::Key_Semicolon, false, u";", 186, 59},
    {":", Qt::Key_Colon, false, u":", 186, 58},
    {"=", Qt::Key_Equal, false, u"=", 187, 61},
    {"+ (shifted =)", Qt::Key_Plus, false, u"+", 187, 43},
    {",", Qt::Key_Comma, false, u",", 188, 44},
    {"-", Qt::Key_Minus, false, u"-", 189, 45},
    {"_", Qt::Key_Underscore, false, u"_", 189, 95},
    {".", Qt::Key_Period, false, u".", 190, 46},
    {"/", Qt::Key_Slash, false, u"/", 191, 47},
    {"`", Qt::Key_QuoteLeft, false, u"`", 192, 96},
    {"[", Qt::Key_BracketLeft, false, u"[", 219, 91},
    {"\\", Qt::Key_Backslash, false, u"\\", 220, 92},
    {"]", Qt::Key_BracketRight, false, u"]", 221, 93},
    {"'", Qt::Key_Apostrophe, false, u"'", 222, 39},
    // A character of another layout comes through as typed.
    {"\u00e9 on a French layout", Qt::Key_2, false, u"\u00e9", 50, 0xE9},
    {"a key without a code", Qt::Key_VolumeUp, false, u"", 0, 0},
};

} // namespace

TEST(SwfKeyCodes, EachQtKeyGivesFlashPlayersCodeAndCharacter)
{
    for (const KeyRow &k : Keys) {
        const SwfKeyCodes::Key got = SwfKeyCodes::fromQt(k.qtKey, k.keypad, QString::fromUtf16(k.text));
        EXPECT_EQ(got.code, k.code) << k.what;
        EXPECT_EQ(got.ascii, k.ascii) << k.what;
    }
}

// A button's key condition names the special keys by numbers of its own and
// a printable character by itself; the keypad's Enter is Enter, and a key
// that types nothing printable and has no number of its own names nothing.
TEST(SwfKeyCodes, AKeyPressedGivesTheKeyAButtonConditionNames)
{
    struct Row {
        const char *what;
        int code, ascii, key;
    } rows[] = {
        {"Left", 37, 0, 1},        {"Right", 39, 0, 2},      {"Home", 36, 0, 3},        {"End", 35, 0, 4},
        {"Insert", 45, 0, 5},      {"Delete", 46, 127, 6},   {"Backspace", 8, 8, 8},    {"Enter", 13, 13, 13},
        {"Up", 38, 0, 14},         {"Down", 40, 0, 15},      {"Page Up", 33, 0, 16},    {"Page Down", 34, 0, 17},
        {"Tab", 9, 9, 18},         {"Escape", 27, 27, 19},   {"a", 65, 97, 97},         {"Shift+A", 65, 65, 65},
        {"space", 32, 32, 32},     {"~", 192, 126, 126},     {"keypad 7", 103, 55, 55}, {"F1", 112, 0, 0},
        {"Shift", 16, 0, 0},       {"é", 50, 0xE9, 0},       {"Ctrl+C", 67, 99, 99},
    };
    for (const Row &r : rows)
        EXPECT_EQ(SwfKeyCodes::buttonKey(r.code, r.ascii), r.key) << r.what;
}
