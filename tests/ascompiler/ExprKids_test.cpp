#include "ascompiler/ExprKids.h"

#include <gtest/gtest.h>

#include <vector>

using vantor::asc::ExprKids;

namespace {

// Counts its live instances, to see that every kid is freed once.
struct Counted {
    explicit Counted(int v) : value(v) { ++live; }
    ~Counted() { --live; }
    int value;
    static inline int live = 0;
};

} // namespace

// Kept in order at every size, past the ones held inline and across each
// move to a larger store, and all freed with the list.
TEST(ExprKids, KeepsOrderAcrossGrowthAndFreesEveryKid)
{
    for (int count : {0, 1, 2, 3, 5, 17}) {
        {
            ExprKids<Counted> kids;
            EXPECT_TRUE(kids.empty());
            for (int i = 0; i < count; ++i)
                kids.push_back(std::make_unique<Counted>(i));
            ASSERT_EQ(kids.size(), std::size_t(count));
            EXPECT_EQ(Counted::live, count);
            std::vector<int> forward, backward;
            for (const auto &k : kids)
                forward.push_back(k->value);
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                backward.push_back((*it)->value);
            for (int i = 0; i < count; ++i) {
                EXPECT_EQ(kids[std::size_t(i)]->value, i);
                EXPECT_EQ(forward[std::size_t(i)], i);
                EXPECT_EQ(backward[std::size_t(i)], count - 1 - i);
            }
            if (count > 0)
                EXPECT_EQ(kids.back()->value, count - 1);
        }
        EXPECT_EQ(Counted::live, 0) << count;
    }
    ExprKids<Counted> reserved;
    reserved.reserve(9);
    for (int i = 0; i < 9; ++i)
        reserved.push_back(std::make_unique<Counted>(i));
    EXPECT_EQ(reserved[8]->value, 8);
}
