#include "foundation/StringBuffer.h"
#include "foundation/VantorError.h"

#include <gtest/gtest.h>

using namespace vantor;

TEST(StringBuffer, GrowsByTheShortfallPlusTheStep)
{
    StringBuffer b;
    EXPECT_EQ(b.Capacity(), 128);
    const struct {
        qint32 append, capacity;
    } steps[] = {{200, 328}, {100, 328}, {100, 528}, {0, 528}, {128, 528}, {1, 657}};
    qint32 used = 0;
    for (const auto &s : steps) {
        b.Append(QString(s.append, u'x'));
        used += s.append;
        EXPECT_EQ(b.Capacity(), s.capacity) << "after " << used;
        EXPECT_EQ(b.length(), used);
    }
    EXPECT_EQ(b.Text(), QString(used, u'x'));

    for (qint32 size : {0, -5}) {
        b.Init(size);
        EXPECT_EQ(b.Capacity(), 128) << size;
        EXPECT_EQ(b.length(), 0);
    }
    b.Init(4);
    b.Append(QStringLiteral("abcdef")); // 2 short: 4 + 2 + 4
    EXPECT_EQ(b.Capacity(), 10);

    b.setText(QStringLiteral("abc"));
    EXPECT_EQ(b.Capacity(), 3);
    b.Init(128);
    b.setText(QStringLiteral("abc"));
    b.Append(QStringLiteral("d"));
    EXPECT_EQ(b.Capacity(), 132);
    EXPECT_EQ(b.ToString(), QStringLiteral("abcd"));

    b.Clear();
    EXPECT_EQ(b.Capacity(), 0);
    EXPECT_EQ(b.Text(), QString());
    b.Append(QStringLiteral("ab"));
    EXPECT_EQ(b.Capacity(), 130);
}

TEST(StringBuffer, CutDownKeepsTheCapacity)
{
    StringBuffer b;
    b.Append(QStringLiteral("abcdef"));
    b.CutDown(3);
    EXPECT_EQ(b.Text(), QStringLiteral("abc"));
    b.Append(QStringLiteral("XY")); // the cut part was cleared, nothing old shows through
    EXPECT_EQ(b.Text(), QStringLiteral("abcXY"));
    b.CutDown(10);
    EXPECT_EQ(b.Text(), QString());
    EXPECT_EQ(b.length(), 0);
    EXPECT_EQ(b.Capacity(), 128);
    b.CutDown(1); // nothing left to cut
    EXPECT_EQ(b.length(), 0);
}

TEST(StringBuffer, SubStringIsOneBased)
{
    StringBuffer b;
    b.Append(QStringLiteral("abcdef"));
    const struct {
        qint32 start, length;
        const char *text;
    } cases[] = {{2, 3, "bcd"}, {5, 10, "ef"}, {2, 0, "bcdef"}, {2, -4, "bcdef"}, {7, 1, ""},
                 {7, 0, ""},    {1, 5, "abcde"}, {6, 1, "f"}, {1, 6, "abcdef"}};
    for (const auto &c : cases)
        EXPECT_EQ(b.SubString(c.start, c.length), QString::fromLatin1(c.text)) << c.start << "," << c.length;
    for (qint32 bad : {0, -1}) {
        try {
            b.SubString(bad, 1);
            ADD_FAILURE() << bad;
        } catch (const VantorError &e) {
            EXPECT_EQ(e.number(), static_cast<int>(0x80040010u));
            EXPECT_EQ(e.description(), QStringLiteral("クラスのメソッド、プロパティーが不正なパラメータで呼び出されました"));
        }
    }
}

TEST(StringBuffer, CStrIsCp932)
{
    StringBuffer b;
    b.Append(QStringLiteral("ab"));
    EXPECT_EQ(b.c_str(true), QByteArray("ab\0", 3));
    EXPECT_EQ(b.c_str(false), QByteArray("ab"));
    b.setText(QStringLiteral("あ"));
    EXPECT_EQ(b.c_str(true), QByteArray("\x82\xa0\0", 3));
    b.setText(QStringLiteral("é"));
    EXPECT_EQ(b.c_str(false), QByteArray("?"));
}
