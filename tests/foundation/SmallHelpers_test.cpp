/*
 * Checks small foundation helpers with tables of inputs and expected results: colour text, UTF-8
 * conversion, rectangles, key names and key strokes, sorting, shuffling and the font list. The
 * tests do not depend on each other. A test can inject its own key stroke sender or random source,
 * so that the outcome can be compared exactly. Part of the font checks runs only where certain
 * fonts are installed.
 */
#include "foundation/ColorText.h"
#include "foundation/FontList.h"
#include "foundation/KeyNames.h"
#include "foundation/Sorting.h"
#include "foundation/Utf8Text.h"
#include "foundation/ValueTypes.h"
#include "platform/fonts.h"

#include <gtest/gtest.h>

using namespace vantor;

TEST(SmallHelpers, ColourText)
{
    // Colours keep red in the lowest byte, so 0x0A0B0C reads as #0C0B0A. Swapping exchanges the
    // lowest and third bytes and leaves the others: 0x12345678 becomes 0x12785634.
    struct Case {
        std::int32_t color;
        const char *html;
        std::int32_t swapped;
    } cases[] = {
        {0x0000FF, "#FF0000", 0xFF0000},
        {0xFF0000, "#0000FF", 0x0000FF},
        {0x0A0B0C, "#0C0B0A", 0x0C0B0A},
        {0x12345678, "#78563412", 0x12785634}, // the high byte is no colour
        {-1, "#FFFFFF", -1},
    };
    for (const auto &c : cases) {
        // Cuts the eight-digit table entry #78563412 to #785634, the six digits the function
        // returns.
        EXPECT_EQ(ColorToHtml(c.color), QString::fromLatin1(c.html).left(7)) << c.color;
        EXPECT_EQ(SwapRedBlue(c.color), c.swapped) << c.color;
    }
}

TEST(SmallHelpers, Utf8)
{
    QByteArray bytes("keep");
    // An empty text returns 0 and leaves the buffer as it was, so a caller must go by the returned
    // count, not the buffer.
    EXPECT_EQ(StrToUTF8(QString(), bytes), 0);
    EXPECT_EQ(bytes, QByteArray("keep"));
    EXPECT_EQ(StrToUTF8(QStringLiteral("あa"), bytes), 4);
    EXPECT_EQ(bytes, QByteArray::fromHex("e3818261"));
    EXPECT_EQ(UTF8ToStr(QByteArray::fromHex("e38182")), QStringLiteral("あ"));
    EXPECT_EQ(UTF8ToStr(QByteArray()), QString());
}

TEST(SmallHelpers, RectAndPoint)
{
    RECT r;
    MakeRect(r, 1, 2, 3, 4);
    EXPECT_EQ(r, (RECT{1, 2, 3, 4}));
    EXPECT_EQ(MakePoint(-5, 7), (POINT{-5, 7}));
}

TEST(SmallHelpers, KeyNamesAndTheQtTable)
{
    struct Case {
        int vk;
        const char *name;
    } names[] = {
        {0, ""},          {3, "Cancel"},    {8, "BackSpace"}, {13, "Enter"},    {27, "Esc"},
        {32, "Space"},    {37, "←"},        {38, "↑"},        {39, "→"},        {40, "↓"},
        {46, "Delete"},   {65, "A"},        {90, "Z"},        {48, "0"},        {96, "Num 0"},
        {100, "Num 4"},   {105, "Num 9"},   {106, "Num *"},   {108, "Num Enter"}, {111, "Num /"},
        {112, "F1"},      {127, "F16"},     {144, "Numlock"}, {186, ":"},       {187, ";"},
        {192, "@"},       {222, "^"},       {220, "\\"},      {16, ""},
    };
    for (const auto &c : names)
        EXPECT_EQ(GetKeyName(c.vk), QString::fromUtf8(c.name)) << c.vk;

    // One table both ways; the keypad is told apart by its modifier.
    struct KeyCase {
        // 49 and 97 both map to Qt::Key_1, so the way back needs the keypad flag to pick the right
        // code.
        int vk, qt;
        bool keypad;
    } keys[] = {
        {13, Qt::Key_Return, false}, {108, Qt::Key_Enter, true},  {65, Qt::Key_A, false},
        {49, Qt::Key_1, false},      {97, Qt::Key_1, true},       {112, Qt::Key_F1, false},
        {123, Qt::Key_F12, false},   {189, Qt::Key_Minus, false}, {109, Qt::Key_Minus, true},
        {37, Qt::Key_Left, false},   {46, Qt::Key_Delete, false}, {186, Qt::Key_Colon, false},
    };
    for (const auto &c : keys) {
        // Starts as the opposite of the expected value, so the check fails if the function leaves
        // the flag unwritten.
        bool keypad = !c.keypad;
        EXPECT_EQ(QtKeyFromVirtualKey(c.vk, &keypad), c.qt) << c.vk;
        EXPECT_EQ(keypad, c.keypad) << c.vk;
        EXPECT_EQ(VirtualKeyFromQtKey(c.qt, c.keypad), c.vk) << c.vk;
    }
    EXPECT_EQ(VirtualKeyFromQtKey('a'), 65);
    EXPECT_EQ(QtKeyFromVirtualKey(255), 0);
}

TEST(SmallHelpers, SendKeyStrokeOrder)
{
    std::vector<KeyStroke> sent;
    auto previous = setKeyStrokeSender([&](const KeyStroke &k) { sent.push_back(k); });
    // Bits 1 and 2 of the mask stand for codes 16 and 17, bit 4 for 18. Modifiers go down first,
    // then the key goes down and up, and the modifiers are let go in the order they were pressed.
    SendKeyStroke(65, 3, true);
    const std::vector<KeyStroke> want{{16, true, false}, {17, true, false}, {65, true, false},
                                      {65, false, false}, {16, false, false}, {17, false, false}};
    EXPECT_EQ(sent, want);
    sent.clear();
    SendKeyStroke(16, 0, true);
    EXPECT_TRUE(sent.empty());
    SendKeyStroke(46, 4, false); // Delete is extended; nothing let go
    const std::vector<KeyStroke> held{{18, true, false}, {46, true, true}};
    EXPECT_EQ(sent, held);
    // The sender refers to the local list, so it must be replaced before the test ends.
    setKeyStrokeSender(previous);
}

TEST(SmallHelpers, QuickSorts)
{
    // Works on a copy; both bounds are inclusive, so an empty list is passed as 0 and -1.
    auto sorted = [](std::vector<QString> v) {
        QuickSortString(v, 0, int(v.size()) - 1);
        return v;
    };
    using V = std::vector<QString>;
    // Order goes by character code, capitals before small letters, not by language rules.
    EXPECT_EQ(sorted(V{"b", "B", "a"}), (V{"B", "a", "b"}));
    EXPECT_EQ(sorted(V{"b", "a"}), (V{"a", "b"})); // the scan once ran past the end here
    EXPECT_EQ(sorted(V{"x", "x", "x"}), (V{"x", "x", "x"}));
    EXPECT_EQ(sorted(V{"あ", "z", "ア", "A"}), (V{"A", "z", "あ", "ア"}));
    EXPECT_EQ(sorted(V{}), V{});

    // Long sorted, reversed and constant lists keep a shallow stack.
    for (int kind = 0; kind < 3; ++kind) {
        // Ascending, descending and equal values are the inputs on which a naive quicksort
        // recurses once per element, here 200000 levels deep.
        std::vector<std::int32_t> v(200000);
        for (int i = 0; i < int(v.size()); ++i)
            v[std::size_t(i)] = kind == 0 ? i : kind == 1 ? -i : 7;
        QuickSortLong(v, 0, int(v.size()) - 1);
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end())) << kind;
    }
    std::vector<std::int32_t> part{9, 3, 1, 2, 0};
    QuickSortLong(part, 1, 3); // only low..high
    EXPECT_EQ(part, (std::vector<std::int32_t>{9, 1, 2, 3, 0}));
    std::vector<std::int32_t> mixed{5, -3, 8, 0, 5, 2, -7, 1};
    QuickSortLong(mixed, 0, 7);
    EXPECT_EQ(mixed, (std::vector<std::int32_t>{-7, -3, 0, 1, 2, 5, 5, 8}));
}

TEST(SmallHelpers, ShuffleWithAnInjectedSource)
{
    // The indexes are the random numbers times the upper bound, rounded.
    std::vector<double> draws{0.0, 1.0 / 3, 0.5, 0.99};
    std::size_t next = 0;
    auto source = [&]() { return draws[next++ % draws.size()]; };
    std::vector<std::int32_t> v{10, 11, 12, 13};
    // Two rounds use up the four draws, two indexes a round. The upper bound is 3, the last index,
    // so the draw 1/3 gives 1.
    ShuffleLongArray(v, 2, source);
    // swap(0, 1) then swap(R(1.5) = 2, R(2.97) = 3)
    EXPECT_EQ(v, (std::vector<std::int32_t>{11, 10, 13, 12}));

    std::vector<std::int32_t> w{1, 2, 3, 4, 5, 6, 7, 8};
    // Without a source the order is random, so only the contents are compared, after sorting.
    ShuffleLongArray(w, 50);
    std::sort(w.begin(), w.end());
    EXPECT_EQ(w, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::vector<std::int32_t> none;
    ShuffleLongArray(none, 5);
}

TEST(SmallHelpers, FontListAndWindowsNames)
{
    LoadFontNameList();
    const QStringList &list = FontNameList();
    ASSERT_FALSE(list.isEmpty());
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    EXPECT_TRUE(IsFontAvailable(QStringLiteral("_sans")));
    EXPECT_FALSE(IsFontAvailable(QStringLiteral("NoSuchFont")));
    EXPECT_EQ(DeviceFontNames().first(), QStringLiteral("_sans"));
    EXPECT_EQ(DeviceFontNames().size(), 6);

    // With the IPA fonts installed (scripts/deps.sh), the Windows names that
    // projects store are available and resolve to them.
    if (fonts::resolveFamily(QStringLiteral("IPAGothic")).isEmpty())
        GTEST_SKIP() << "IPA fonts not installed";
    // Reached only with the fonts present, since the skip above returns from the test after the
    // general checks have run.
    struct Case {
        const char *stored;
        const char *resolved;
    } cases[] = {
        {"ＭＳ ゴシック", "IPAゴシック"}, {"ＭＳ 明朝", "IPA明朝"},       {"ＭＳ Ｐゴシック", "IPA Pゴシック"},
        {"ＭＳ Ｐ明朝", "IPA P明朝"},    {"MS UI Gothic", "IPA Pゴシック"}, {"メイリオ", "IPA Pゴシック"},
        {"IPAGothic", "IPAゴシック"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fonts::resolveFamily(QString::fromUtf8(c.stored)), QString::fromUtf8(c.resolved)) << c.stored;
    }
    for (const char *stored : {"ＭＳ ゴシック", "ＭＳ 明朝", "メイリオ", "IPAゴシック"})
        EXPECT_TRUE(IsFontAvailable(QString::fromUtf8(stored))) << stored;
    // The name lookup tells full-width small letters from capitals, so this spelling is not found
    // although ＭＳ ゴシック is.
    EXPECT_FALSE(IsFontAvailable(QStringLiteral("ｍｓ ゴシック")));
    EXPECT_TRUE(fonts::resolveFamily(QStringLiteral("NoSuchFont")).isEmpty());
    const QStringList japanese = JapaneseFontNames();
    EXPECT_TRUE(japanese.contains(QStringLiteral("IPAゴシック")));
    EXPECT_TRUE(japanese.contains(QStringLiteral("ＭＳ ゴシック")));
}
