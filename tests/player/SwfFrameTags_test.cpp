// A movie's frames keep their control tags as bytes until first asked for:
// read in any order they give what the file holds, a sound start keeps its
// place among them, a damaged one still refuses the whole file, and what
// the action runner looks for is known without reading them.
#include "player/SwfMovie.h"
#include "SwfBuilder.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace swfb;

namespace {

constexpr int kFrames = 4;

QByteArray moveTo(int depth, int tx)
{
    Bits b;
    b.u8(0x01 | 0x04);
    b.u16(depth);
    matrix(b, 1, 1, 0, 0, tx, 0);
    return tag(26, b.out);
}

QByteArray startSound(int id)
{
    Bits b;
    b.u16(id);
    b.u8(0);
    return tag(15, b.out);
}

QByteArray frameAction()
{
    return tag(12, QByteArray(1, '\0')); // an empty DoAction (its End action)
}

// Four frames: a placement; a move and a removal; a label, a move and a
// frame action; a placement of another character.
QByteArray fourFrames(bool compressed)
{
    const QByteArray tags = rectShape(1, Qt::red, 0, 0, 20, 20) + rectShape(2, Qt::blue, 0, 0, 20, 20) + place(1, 1)
                            + showFrame() + moveTo(1, 100) + remove(1) + showFrame() + place(1, 3) + moveTo(3, 300)
                            + frameAction() + showFrame() + place(2, 4, 40) + showFrame();
    return movie(tags, 2000, 2000, kFrames, 8, compressed);
}

TEST(SwfFrameTags, FramesReadInAnyOrderGiveTheirTags)
{
    for (bool compressed : {false, true}) {
        QString err;
        const auto m = SwfMovie::parse(fourFrames(compressed), &err);
        ASSERT_TRUE(m) << err.toStdString();
        ASSERT_EQ(m->root.frames.size(), kFrames);
        const SwfFrameTags &frames = m->root.frames;
        // The last first, then the others.
        ASSERT_EQ(frames[3].size(), 1);
        EXPECT_EQ(frames[3][0].place.charId, 2);
        EXPECT_EQ(frames[3][0].place.depth, 4);
        EXPECT_EQ(frames[3][0].place.matrix.dx(), 40);
        ASSERT_EQ(frames[1].size(), 2);
        EXPECT_TRUE(frames[1][0].place.move);
        EXPECT_EQ(frames[1][0].place.matrix.dx(), 100);
        EXPECT_EQ(frames[1][1].kind, SwfControlTag::Remove);
        EXPECT_EQ(frames[1][1].depth, 1);
        ASSERT_EQ(frames[2].size(), 3);
        EXPECT_EQ(frames[2][2].kind, SwfControlTag::DoAction);
        ASSERT_EQ(frames[0].size(), 1);
        EXPECT_EQ(frames[0][0].place.charId, 1);
        // Asked again, the same tags.
        EXPECT_EQ(frames[3][0].place.charId, 2);
    }
}

TEST(SwfFrameTags, ASoundStartKeepsItsPlaceAmongTheFramesTags)
{
    const QByteArray tags = rectShape(1, Qt::red, 0, 0, 20, 20) + place(1, 1) + startSound(7) + moveTo(1, 50)
                            + showFrame();
    const auto m = SwfMovie::parse(movie(tags));
    ASSERT_TRUE(m);
    const auto &frame = m->root.frames[0];
    ASSERT_EQ(frame.size(), 3);
    EXPECT_EQ(frame[0].kind, SwfControlTag::Place);
    EXPECT_EQ(frame[1].kind, SwfControlTag::StartSound);
    EXPECT_EQ(frame[2].kind, SwfControlTag::Place);
    EXPECT_EQ(frame[2].place.matrix.dx(), 50);
}

TEST(SwfFrameTags, ADamagedPlacementInALaterFrameStillRefusesTheFile)
{
    QByteArray cut = place(1, 2);
    cut = tag(26, cut.mid(2, 3)); // flags and depth, the character id cut off
    const QByteArray tags = rectShape(1, Qt::red, 0, 0, 20, 20) + place(1, 1) + showFrame() + showFrame() + cut
                            + showFrame();
    QString err;
    EXPECT_FALSE(SwfMovie::parse(movie(tags, 2000, 2000, 3), &err));
    EXPECT_FALSE(err.isEmpty());
}

TEST(SwfFrameTags, ContentsAreKnownWithoutReadingTheFrames)
{
    const auto m = SwfMovie::parse(fourFrames(false));
    ASSERT_TRUE(m);
    const SwfFrameTags::Contents c = m->root.frames.contents();
    EXPECT_TRUE(c.actions);
    EXPECT_EQ(c.placed, (QSet<quint16>{1, 2}));

    const auto still = SwfMovie::parse(movie(rectShape(1, Qt::red, 0, 0, 20, 20) + place(1, 1) + showFrame()));
    ASSERT_TRUE(still);
    EXPECT_FALSE(still->root.frames.contents().actions);
}

} // namespace
