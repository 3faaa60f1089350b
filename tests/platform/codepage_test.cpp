#include "platform/codepage.h"

#include <gtest/gtest.h>

using namespace vantor;

TEST(Codepage, JapaneseTextRoundTripsThroughCp932)
{
    struct Case {
        const char *utf8;
        QByteArray bytes;
    } cases[] = {
        {"abc", QByteArray("abc")},
        {"あ", QByteArray::fromHex("82a0")},
        {"～", QByteArray::fromHex("8160")},   // Microsoft's fullwidth tilde
        {"①", QByteArray::fromHex("8740")},   // NEC special
        {"￢", QByteArray::fromHex("81ca")},
        {"\\", QByteArray("\\")},               // stays a backslash, not a yen sign
        {"ｱ", QByteArray::fromHex("b1")},      // half-width katakana
        {"漢字", QByteArray::fromHex("8abf8e9a")},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.utf8);
        std::optional<char32_t> miss;
        EXPECT_EQ(codepage::toAnsi(text, &miss).toHex(), c.bytes.toHex()) << c.utf8;
        EXPECT_FALSE(miss.has_value());
        EXPECT_EQ(codepage::fromAnsi(c.bytes), text) << c.utf8;
    }
}

TEST(Codepage, UnmappableCharactersBecomeQuestionMarks)
{
    std::optional<char32_t> miss;
    // é and an emoji (a surrogate pair) are not in CP932: one "?" each.
    const QString text = QString::fromUtf8("aé\xF0\x9F\x98\x80あ");
    EXPECT_EQ(codepage::toAnsi(text, &miss), QByteArray("a??\x82\xa0"));
    ASSERT_TRUE(miss.has_value());
    EXPECT_EQ(*miss, U'é');
}
