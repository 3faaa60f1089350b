#include "ascompiler/TextIndex.h"

#include <gtest/gtest.h>

using vantor::asc::TextIndex;

namespace {

// Adds text as the pool does: looked up first, added at the place the
// look-up gave when it missed.
int numberOf(TextIndex &index, QStringList &texts, const QString &text)
{
    const TextIndex::Place place = index.find(text);
    if (place.number >= 0)
        return place.number;
    texts.append(text);
    index.add(place, int(texts.size()) - 1);
    return int(texts.size()) - 1;
}

} // namespace

// Each text keeps the number it was first given, at any size of the table
// (it is rebuilt as it fills); only the very same characters find it.
TEST(TextIndex, FindsEveryTextByItsNumberAtAnySize)
{
    for (int count : {1, 2, 255, 256, 257, 1000, 5000}) {
        QStringList texts;
        TextIndex index(texts);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(numberOf(index, texts, QStringLiteral("t%1").arg(i)), i) << count;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(index.find(QStringLiteral("t%1").arg(i)).number, i) << count;
        EXPECT_EQ(numberOf(index, texts, QStringLiteral("t0")), 0) << count;
        EXPECT_EQ(texts.size(), count) << "nothing added twice";
        for (const QString &missing : {QStringLiteral("T0"), QStringLiteral("t0 "), QStringLiteral("t"), QString()})
            EXPECT_EQ(index.find(missing).number, -1) << count << missing.toStdString();
    }
}

// The empty text and texts beyond ASCII are texts like any other.
TEST(TextIndex, EmptyAndWideTextsHaveNumbers)
{
    QStringList texts;
    TextIndex index(texts);
    EXPECT_EQ(index.find(QString()).number, -1);
    EXPECT_EQ(numberOf(index, texts, QString()), 0);
    EXPECT_EQ(numberOf(index, texts, QStringLiteral("名前")), 1);
    EXPECT_EQ(numberOf(index, texts, QStringLiteral("名")), 2);
    EXPECT_EQ(index.find(QString()).number, 0);
    EXPECT_EQ(index.find(QStringLiteral("名前")).number, 1);
    EXPECT_EQ(index.find(QStringLiteral("前")).number, -1);
}
