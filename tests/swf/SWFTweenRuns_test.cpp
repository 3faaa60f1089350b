// The tween runs of one movie as its frames are written: in each frame the
// runs whose steps it holds step, in the order they were filed, whatever
// frame they start in; a run never filed never steps; runs made in blocks
// stay where they were made.
#include "swf/SWFTweenRuns.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vantor;

namespace {
struct Filed {
    int first, last; // frames of the first and last step; first 0: never filed
};

uint32_t addRun(SWFTweenRuns &runs, int count)
{
    clsSWFTagPlaceObject start, end;
    end.TranslateX = 200;
    const SWFPath path{{0, {{0, 0}, {10, 0}}, 10, 10, 0}};
    return runs.add(start, end, path, SWFTweenEasing(0, nullptr), count, SWFTweenRun::StepValue::None, 8);
}
} // namespace

TEST(SWFTweenRuns, EachFrameStepsItsRunsInFilingOrder)
{
    // Filed out of frame order, and more than a block of runs.
    std::vector<Filed> filed = {{5, 9}, {2, 3}, {0, 0}, {2, 12}, {7, 7}, {5, 6}, {12, 14}, {3, 5}};
    for (int i = 0; i < 150; ++i)
        filed.push_back({2 + (i * 7) % 11, 2 + (i * 7) % 11 + i % 5});
    SWFTweenRuns runs;
    std::vector<uint32_t> ids;
    uint32_t order = 0;
    for (const Filed &f : filed) {
        const uint32_t id = addRun(runs, f.first ? f.last - f.first + 2 : 30);
        ids.push_back(id);
        if (f.first)
            runs.setSpan(id, f.first, f.last, ++order);
    }
    std::vector<SWFTweenRun *> made;
    for (const uint32_t id : ids)
        made.push_back(&runs.run(id));
    // Written twice, as a movie saved again is.
    for (int pass = 0; pass < 2; ++pass) {
        runs.rewind();
        for (int frame = 1; frame <= 20; ++frame) {
            runs.enterFrame(frame);
            std::vector<SWFTweenRun *> expected;
            for (std::size_t i = 0; i < filed.size(); ++i)
                if (filed[i].first && filed[i].first <= frame && frame <= filed[i].last)
                    expected.push_back(made[i]);
            std::vector<SWFTweenRun *> got;
            uint32_t before = 0;
            for (const SWFTweenRuns::Stepping &s : runs.stepping()) {
                got.push_back(s.run);
                EXPECT_GT(s.order, before) << "frame " << frame;
                before = s.order;
            }
            ASSERT_EQ(got, expected) << "pass " << pass << " frame " << frame;
            runs.leaveFrame(frame);
        }
        EXPECT_TRUE(runs.stepping().empty());
    }
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(&runs.run(ids[i]), made[i]);
}

// A run's steps are written from its first to its last, one a frame, and
// written again alike after a rewind.
TEST(SWFTweenRuns, AStepIsWrittenEachFrameItSteps)
{
    SWFTweenRuns runs;
    const uint32_t id = addRun(runs, 5);
    runs.setSpan(id, 2, 5, 1);
    std::vector<std::vector<char>> written[2];
    for (auto &pass : written) {
        runs.rewind();
        for (int frame = 1; frame <= 6; ++frame) {
            runs.enterFrame(frame);
            mdlSWFTag out(8);
            for (const SWFTweenRuns::Stepping &s : runs.stepping())
                SWFTweenRuns::writeStep(s, out);
            pass.emplace_back(out.data(), out.data() + out.size());
            runs.leaveFrame(frame);
        }
    }
    EXPECT_EQ(written[0], written[1]);
    EXPECT_TRUE(written[0][0].empty());
    EXPECT_TRUE(written[0][5].empty());
    for (int frame = 2; frame <= 5; ++frame)
        EXPECT_FALSE(written[0][std::size_t(frame - 1)].empty()) << frame;
    EXPECT_NE(written[0][1], written[0][2]); // each step has its own place
}
