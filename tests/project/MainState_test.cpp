/*
 * Pins how MainState words the main timeline's name, handles editor ratios outside the usable
 * range, cuts the recent file list at a gap and derives the modal flag from a depth.
 */
#include "project/MainState.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vantor;

TEST(MainState, TheEditNameWritesTheRateWithoutTrailingZeros)
{
    EXPECT_EQ(MainState::MainEditName(6, 320, 320, 24.0f), QStringLiteral("メイン(SWF6,320*320,24)"));
    EXPECT_EQ(MainState::MainEditName(8, 550, 400, 12.5f), QStringLiteral("メイン(SWF8,550*400,12.5)"));
    // 0.1f is slightly more than a tenth, so printing it with a double's full digits would show
    // the excess.
    EXPECT_EQ(MainState::MainEditName(7, 1, 2, 0.1f), QStringLiteral("メイン(SWF7,1*2,0.1)"));
}

TEST(MainState, TheEditorRatioStaysWithinTheOpenUnitRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        // Both ends are excluded: 0 and 1 read as 0.5, just like NaN and infinity.
        float stored, read;
    } cases[] = {{0.25f, 0.25f}, {0.0f, 0.5f}, {1.0f, 0.5f}, {-3.0f, 0.5f}, {7.0f, 0.5f}, {nan, 0.5f}, {inf, 0.5f}};
    for (const Case &c : cases)
        EXPECT_EQ(MainState::soundEditorRatio(c.stored), c.read) << c.stored;

    MainState s;
    s.setScriptEditorRatio(150.0, 300.0);
    EXPECT_EQ(s.ScriptEditorRatio(), 0.5f);
    // 90 / 300 has no exact float, hence the tolerant comparison; 150 / 300 is exactly 0.5.
    s.setScriptEditorRatio(90.0, 300.0);
    EXPECT_FLOAT_EQ(s.ScriptEditorRatio(), 0.3f);
    // A panel with no height keeps the ratio instead of dividing by zero.
    s.setScriptEditorRatio(90.0, 0.0);
    EXPECT_FLOAT_EQ(s.ScriptEditorRatio(), 0.3f);
    // NaN leaves the earlier 0.3 in place, whereas soundEditorRatio answers 0.5.
    s.setScriptEditorRatio(nan);
    EXPECT_FLOAT_EQ(s.ScriptEditorRatio(), 0.3f);
}

TEST(MainState, RecentFilesEndAtTheFirstEmptyEntry)
{
    MainState s;
    ASSERT_EQ(s.RecentFiles.size(), MainState::RecentFileCount);
    s.RecentFiles[0] = QStringLiteral("a");
    s.RecentFiles[1] = QStringLiteral("b");
    // Slot 2 stays empty, so "d" behind it must not be listed.
    s.RecentFiles[3] = QStringLiteral("d");
    EXPECT_EQ(s.recentFileList(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_FALSE(s.blShowModal());
    s.modalDepth = 2;
    EXPECT_TRUE(s.blShowModal());
}
