// The timeline's ruler as a list of texts and ticks, with measures fixed
// so the positions do not hang on the installed fonts.
#include "ui/ensureApplication.h"
#include "ui/main/TimelineRuler.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {
// Every character 6 pixels wide, "A" 12 high.
TimelineRuler::Measures fixedMeasures()
{
    TimelineRuler::Measures m;
    m.textWidth = [](const QString &s, const QFont &) { return int(s.size()) * 6; };
    m.textHeight = [](const QFont &) { return 12; };
    return m;
}

TimelineRuler::View frames(int width, qint32 cell, qint32 first)
{
    TimelineRuler::View v;
    v.innerWidth = width;
    v.cellWidth = cell;
    v.firstFrame = first;
    return v;
}

TimelineRuler::View seconds(int width, qint32 cell, qint32 first, float rate)
{
    TimelineRuler::View v = frames(width, cell, first);
    v.timeMode = true;
    v.frameRate = rate;
    return v;
}

const RulerItem *textItem(const std::vector<RulerItem> &items, const QString &text)
{
    for (const auto &item : items)
        if (item.kind == RulerItem::Text && item.text == text)
            return &item;
    return nullptr;
}

// The top of the tick at x, -1 when there is none.
int tickTop(const std::vector<RulerItem> &items, int x)
{
    for (const auto &item : items)
        if (item.kind == RulerItem::Line && item.x == x)
            return item.y;
    return -1;
}
} // namespace

TEST(TimelineRuler, FrameTicksAndNumbers)
{
    const auto items = TimelineRuler::items(frames(100, 5, 1), fixedMeasures());
    // "1" is centred on frame 1's tick.
    ASSERT_TRUE(textItem(items, QStringLiteral("1")));
    EXPECT_EQ(textItem(items, QStringLiteral("1"))->x + 3, 4);
    const int shortTop = 26 - (2 * 12) / 5, mediumTop = 26 - (4 * 12) / 5;
    for (int x : {4, 9, 14, 19})
        EXPECT_EQ(tickTop(items, x), shortTop) << x;
    EXPECT_EQ(tickTop(items, 24), mediumTop);
    EXPECT_EQ(tickTop(items, 49), 12) << "tens reach the text";
    ASSERT_TRUE(textItem(items, QStringLiteral("10")));
    EXPECT_EQ(textItem(items, QStringLiteral("10"))->x, 49 - 6);
    for (const auto &item : items)
        if (item.kind == RulerItem::Line)
            EXPECT_EQ(item.bottom, 25);

    // Scrolled to frame 11: the ten before shows its right half at x = -1.
    const auto scrolled = TimelineRuler::items(frames(100, 10, 11), fixedMeasures());
    ASSERT_TRUE(textItem(scrolled, QStringLiteral("10")));
    EXPECT_EQ(textItem(scrolled, QStringLiteral("10"))->x + 6, -1);
    EXPECT_EQ(tickTop(scrolled, 99), 12);
    ASSERT_TRUE(textItem(scrolled, QStringLiteral("20")));
    EXPECT_EQ(textItem(scrolled, QStringLiteral("20"))->x, 99 - 6);
}

TEST(TimelineRuler, FontSizeFollowsTheCellAndTheSecond)
{
    ensureApplication();
    const auto m = fixedMeasures();
    EXPECT_EQ(TimelineRuler::rulerFont(frames(100, 3, 1), m).pointSize(), 9);
    EXPECT_EQ(TimelineRuler::rulerFont(frames(100, 4, 1), m).pointSize(), 10);
    EXPECT_FALSE(TimelineRuler::rulerFont(frames(100, 4, 1), m).bold());
    EXPECT_TRUE(TimelineRuler::rulerFont(seconds(100, 5, 1, 12), m).bold());
    EXPECT_EQ(TimelineRuler::rulerFont(seconds(100, 5, 1, 12), m).pointSize(), 10);
    // Three pixels a second: the text shrinks until it falls below 4 point.
    TimelineRuler::Measures scaled = m;
    scaled.textWidth = [](const QString &s, const QFont &f) { return int(s.size()) * f.pointSize() / 2; };
    const int points = TimelineRuler::rulerFont(seconds(100, 3, 1, 1), scaled).pointSize();
    EXPECT_LT(points, 4);
    EXPECT_GE(points, 1);
}

TEST(TimelineRuler, SecondsInTimeMode)
{
    const auto items = TimelineRuler::items(seconds(130, 5, 1, 12), fixedMeasures());
    // One second is 60 pixels.
    ASSERT_TRUE(textItem(items, QStringLiteral("0:00")));
    EXPECT_EQ(textItem(items, QStringLiteral("0:00"))->x, 1);
    EXPECT_EQ(textItem(items, QStringLiteral("0:00"))->y, (26 - 12) / 2);
    EXPECT_EQ(tickTop(items, 59), 0);
    ASSERT_TRUE(textItem(items, QStringLiteral("0:01")));
    EXPECT_EQ(textItem(items, QStringLiteral("0:01"))->x, 60);
    EXPECT_EQ(tickTop(items, 119), 0);
    // The last line may lie just beyond the box.
    EXPECT_EQ(tickTop(items, 179), 0);
    EXPECT_EQ(tickTop(items, 239), -1);

    // Minutes are unpadded and unbounded.
    const struct {
        qint64 second;
        const char *label;
    } labels[] = {{5, "0:05"}, {75, "1:15"}, {600, "10:00"}, {7500, "125:00"}};
    for (const auto &c : labels) {
        const auto at = TimelineRuler::items(seconds(50, 5, qint32(c.second * 12 + 1), 12), fixedMeasures());
        ASSERT_TRUE(textItem(at, QString::fromLatin1(c.label))) << c.label;
        EXPECT_EQ(textItem(at, QString::fromLatin1(c.label))->x, 1) << c.label;
    }
}

TEST(TimelineRuler, PagesAndFarFrames)
{
    EXPECT_EQ(TimelineRuler::pageFrames(2, 5), 1) << "a timeline narrower than a cell";
    EXPECT_EQ(TimelineRuler::pageFrames(100, 5), 20);
    // Frames near the largest number: the positions stay in 64 bits.
    const auto items = TimelineRuler::items(frames(100, 24, 2147483600), fixedMeasures());
    ASSERT_FALSE(items.empty());
    ASSERT_TRUE(textItem(items, QStringLiteral("2147483600")));
    EXPECT_EQ(tickTop(items, 23), 12);
    const auto timed = TimelineRuler::items(seconds(100, 24, 2147483600, 100), fixedMeasures());
    EXPECT_FALSE(timed.empty());
    EXPECT_LT(timed.size(), 20u);
}
