// The filter set: change test, copies, the two ends of a tween and the
// in-between set.
#include "model/timeline/clsFilterData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vantor;

TEST(FilterSet, ChangeTestCountsFiltersThatAreOff)
{
    clsFilterData a, b;
    EXPECT_FALSE(a.CkUpDate(b));
    b.fltBevel()->setPasses(3); // bevel off in both
    EXPECT_TRUE(a.CkUpDate(b));
    clsFilterData c;
    c.setBlColorMatrix(true);
    EXPECT_TRUE(a.CkUpDate(c));
    clsFilterData d;
    d.fltEditColor()->setAddG(5);
    EXPECT_TRUE(a.CkUpDate(d));
}

TEST(FilterSet, CopyIsDeepAndCopyToKeepsTheParameterObjects)
{
    clsFilterData a;
    a.setBlGlow(true);
    a.fltGlow()->setBlurX(7);
    auto copy = a.Copy();
    EXPECT_FALSE(a.CkUpDate(*copy));
    copy->fltGlow()->setBlurX(1);
    EXPECT_EQ(a.fltGlow()->BlurX(), 7.0f);
    EXPECT_NE(copy->fltGlow(), a.fltGlow());

    auto dest = std::make_shared<clsFilterData>();
    auto held = dest->fltConvolution();
    auto heldMatrix = dest->fltColorMatrix();
    a.fltConvolution()->setDivisor(4);
    a.CopyTo(dest);
    EXPECT_EQ(dest->fltConvolution(), held);
    EXPECT_EQ(dest->fltColorMatrix(), heldMatrix);
    EXPECT_EQ(held->Divisor(), 4.0f);
    EXPECT_TRUE(dest->blGlow());
    EXPECT_FALSE(a.CkUpDate(*dest));

    // The reference members share what they are given.
    auto shared = std::make_shared<clsFilterBlur>();
    a.setFltBlur(shared);
    shared->setPasses(9);
    EXPECT_EQ(a.fltBlur()->Passes(), 9);
}

TEST(FilterSet, AuthoringCopyPutsEveryFilterOnAtBothEnds)
{
    // Without another end: flags as they are, off filters neutral.
    clsFilterData lone;
    auto r = lone.AuthoringCopy();
    EXPECT_FALSE(r->blDropShadow());
    EXPECT_EQ(r->fltDropShadow()->DropShadowColorA(), 0);
    EXPECT_EQ(r->fltDropShadow()->Distance(), 0.0f);
    EXPECT_EQ(r->fltDropShadow()->Strength(), 0.0f);
    EXPECT_EQ(r->fltDropShadow()->BlurX(), 2.0f);
    EXPECT_EQ(r->fltDropShadow()->Angle(), 45.0f);
    EXPECT_EQ(r->fltBlur()->BlurX(), 0.0f);

    // Glow off here, on there: on, shaped like the other end, invisible.
    clsFilterData here, there;
    there.setBlGlow(true);
    there.fltGlow()->setGlowColor(0x0000FF);
    there.fltGlow()->setBlurX(5);
    there.fltGlow()->setBlurY(8);
    there.fltGlow()->setPasses(3);
    there.setBlEditColor(true);
    there.setBlColorMatrix(true);
    there.fltColorMatrix()->setMatrixTbl(0, 2);
    here.fltColorMatrix()->setMatrixTbl(0, 5); // off here: replaced by the identity
    here.setBlBevel(true);
    here.fltBevel()->setAngle(30);
    auto end = here.AuthoringCopy(&there, true);
    EXPECT_TRUE(end->blGlow());
    EXPECT_EQ(end->fltGlow()->GlowColor(), 0x0000FF);
    EXPECT_EQ(end->fltGlow()->BlurX(), 5.0f);
    EXPECT_EQ(end->fltGlow()->BlurY(), 8.0f);
    EXPECT_EQ(end->fltGlow()->Passes(), 3);
    EXPECT_EQ(end->fltGlow()->GlowColorA(), 0);
    EXPECT_EQ(end->fltGlow()->Strength(), 0.0f);
    EXPECT_FALSE(end->blEditColor()); // never switched on from the other end
    EXPECT_TRUE(end->blColorMatrix());
    EXPECT_EQ(end->fltColorMatrix()->MatrixTbl(0), 1.0f);
    EXPECT_TRUE(end->blBevel()); // on here: copied
    EXPECT_EQ(end->fltBevel()->Angle(), 30.0f);
    EXPECT_EQ(end->fltBevel()->ShadowColorA(), 100);
    EXPECT_FALSE(end->blBlur());

    // The colour adjustment is copied only when on here.
    here.setBlEditColor(true);
    here.fltEditColor()->setMultR(50);
    EXPECT_EQ(here.AuthoringCopy(&there)->fltEditColor()->MultR(), 50);
    here.setBlEditColor(false);
    EXPECT_EQ(here.AuthoringCopy(&there)->fltEditColor()->MultR(), 100);
}

TEST(FilterSet, MorphingFiltersTakesTheFiltersOnInThisSet)
{
    clsFilterData a, b;
    a.setBlBlur(true);
    a.setBlEditColor(true);
    a.fltBlur()->setBlurX(2);
    b.fltBlur()->setBlurX(40000); // b's blur is off: its values still count
    b.fltGlow()->setBlurX(6);
    a.fltGlow()->setBlurX(2);
    auto w10 = a.MorphingFilters(b, 1, 0);
    EXPECT_TRUE(w10->blBlur());
    EXPECT_EQ(double(w10->fltBlur()->BlurX()), 32767.990234375);
    EXPECT_FALSE(w10->blGlow()); // off in this set: off, default values
    EXPECT_EQ(w10->fltGlow()->BlurX(), 10.0f);
    EXPECT_FALSE(w10->blEditColor());

    a.fltBlur()->setPasses(1);
    auto w01 = a.MorphingFilters(b, 0, 1);
    EXPECT_EQ(w01->fltBlur()->BlurX(), 2.0f);
    EXPECT_EQ(w01->fltBlur()->Passes(), 1);

    // Booleans come from the other set's filter.
    a.setBlDropShadow(true);
    b.fltDropShadow()->setBlInner(true);
    EXPECT_TRUE(a.MorphingFilters(b, 0, 1)->fltDropShadow()->blInner());
}

TEST(FilterSet, TweenEndsBlendIntoTheInBetweenSet)
{
    // Start: glow on, shadow off. End: shadow on, glow off.
    clsFilterData start, stop;
    start.setBlGlow(true);
    start.fltGlow()->setGlowColor(0x00FF00);
    start.fltGlow()->setStrength(2);
    start.fltGlow()->setBlurX(4);
    stop.setBlDropShadow(true);
    stop.fltDropShadow()->setDistance(10);
    stop.fltDropShadow()->setAngle(90);
    stop.fltDropShadow()->setDropShadowColorA(80);

    auto from = start.AuthoringCopy(&stop);
    auto to = stop.AuthoringCopy(&start);
    ASSERT_TRUE(from->blGlow() && from->blDropShadow());
    ASSERT_TRUE(to->blGlow() && to->blDropShadow());

    // A quarter into the tween: w1 weighs the end, w2 the start.
    auto mid = from->MorphingFilters(*to, 0.25, 0.75);
    EXPECT_TRUE(mid->blGlow());
    EXPECT_EQ(mid->fltGlow()->GlowColor(), 0x00FF00);
    EXPECT_EQ(mid->fltGlow()->GlowColorA(), 75);
    EXPECT_EQ(mid->fltGlow()->Strength(), 1.5f);
    EXPECT_EQ(mid->fltGlow()->BlurX(), 4.0f);
    EXPECT_TRUE(mid->blDropShadow());
    EXPECT_EQ(mid->fltDropShadow()->DropShadowColorA(), 20);
    EXPECT_EQ(mid->fltDropShadow()->Distance(), 2.5f);
    EXPECT_EQ(mid->fltDropShadow()->Angle(), 90.0f);
    EXPECT_EQ(mid->fltDropShadow()->Strength(), 0.25f);
    EXPECT_FALSE(mid->blBlur());
}

namespace {
// Sets of every kind of filter, on and off, with values of their own.
std::vector<std::shared_ptr<clsFilterData>> variedSets()
{
    std::vector<std::shared_ptr<clsFilterData>> sets;
    sets.push_back(std::make_shared<clsFilterData>());
    auto shadowed = std::make_shared<clsFilterData>();
    shadowed->setBlDropShadow(true);
    shadowed->fltDropShadow()->setDistance(9);
    shadowed->fltDropShadow()->setBlurX(12);
    shadowed->fltBlur()->setPasses(3); // off: its values still go into the neutral form
    shadowed->fltGlow()->setGlowColor(0x00FF00);
    sets.push_back(shadowed);
    auto many = std::make_shared<clsFilterData>();
    many->setBlBlur(true);
    many->fltBlur()->setBlurX(7);
    many->setBlBevel(true);
    many->fltBevel()->setAngle(120);
    many->setBlConvolution(true);
    many->fltConvolution()->setDivisor(3);
    many->setBlEditColor(true);
    many->fltEditColor()->setMultR(40);
    many->fltColorMatrix()->setMatrixTbl(3, 0.5f);
    sets.push_back(many);
    auto rest = std::make_shared<clsFilterData>();
    rest->setBlGlow(true);
    rest->fltGlow()->setStrength(2);
    rest->setBlColorMatrix(true);
    rest->fltColorMatrix()->setMatrixTbl(0, 2);
    rest->fltDropShadow()->setAngle(10);
    sets.push_back(rest);
    return sets;
}
} // namespace

TEST(FilterSet, AuthoringCopyIntoAReusedSetEqualsANewCopy)
{
    const auto sets = variedSets();
    clsFilterData reused;
    // Every pair, each end with and without the other, one after another
    // into the same set, forwards and backwards.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t n = 0; n < sets.size() * (sets.size() + 1); ++n) {
            const std::size_t k = pass == 0 ? n : sets.size() * (sets.size() + 1) - 1 - n;
            const clsFilterData &here = *sets[k / (sets.size() + 1)];
            const std::size_t o = k % (sets.size() + 1);
            const clsFilterData *there = o < sets.size() ? sets[o].get() : nullptr;
            here.AuthoringCopyInto(reused, there);
            const auto made = here.AuthoringCopy(there);
            EXPECT_FALSE(made->CkUpDate(reused)) << "pass " << pass << " case " << k;
            EXPECT_EQ(reused.fltDropShadow()->Distance(), made->fltDropShadow()->Distance()) << k;
            EXPECT_EQ(reused.fltBlur()->Passes(), made->fltBlur()->Passes()) << k;
            EXPECT_EQ(reused.fltEditColor()->MultR(), made->fltEditColor()->MultR()) << k;
        }
}

TEST(FilterSet, AuthoringCopyIntoLeavesParameterObjectsOthersHold)
{
    clsFilterData source;
    source.setBlBlur(true);
    source.fltBlur()->setBlurX(20);
    clsFilterData target;
    auto held = std::make_shared<clsFilterBlur>();
    held->setBlurX(5);
    target.setFltBlur(held);
    source.AuthoringCopyInto(target, nullptr);
    EXPECT_EQ(held->BlurX(), 5.0f);
    EXPECT_NE(target.fltBlur(), held);
    EXPECT_EQ(target.fltBlur()->BlurX(), 20.0f);

    // A parameter object of a new set, which shares its allocation with the
    // set's other six: held outside, it is left too; held by none, reused.
    clsFilterData fresh;
    const auto heldOwn = fresh.fltBlur();
    heldOwn->setBlurX(5);
    source.AuthoringCopyInto(fresh, nullptr);
    EXPECT_EQ(heldOwn->BlurX(), 5.0f);
    EXPECT_NE(fresh.fltBlur(), heldOwn);
    EXPECT_EQ(fresh.fltBlur()->BlurX(), 20.0f);
    clsFilterData unheld;
    const clsFilterBlur *blur = unheld.fltBlur().get();
    const clsFilterGlow *glow = unheld.fltGlow().get();
    source.AuthoringCopyInto(unheld, nullptr);
    EXPECT_EQ(unheld.fltBlur().get(), blur);
    EXPECT_EQ(unheld.fltGlow().get(), glow);
    EXPECT_EQ(unheld.fltBlur()->BlurX(), 20.0f);
}

TEST(FilterSet, NewSetsAndTheirCopiesStandApart)
{
    // Sets with nothing changed, copied every way and then edited: each
    // edit lands in its own set alone, and a set new afterwards is as new.
    clsFilterData a;
    auto copy = a.Copy();
    std::shared_ptr<clsFilterData> into;
    a.CopyTo(into);
    copy->fltGlow()->setBlurX(3);
    into->fltBevel()->setPasses(1);
    EXPECT_EQ(a.fltGlow()->BlurX(), 10.0f);
    EXPECT_EQ(a.fltBevel()->Passes(), 2);
    EXPECT_EQ(into->fltGlow()->BlurX(), 10.0f);
    EXPECT_EQ(clsFilterData().fltGlow()->BlurX(), 10.0f);
    EXPECT_EQ(clsFilterData().fltBevel()->Passes(), 2);

    // An edited set copied over by a new one keeps its parameter objects,
    // with new values.
    auto edited = std::make_shared<clsFilterData>();
    edited->fltGlow()->setBlurX(5);
    const auto glow = edited->fltGlow();
    clsFilterData().CopyTo(edited);
    EXPECT_EQ(edited->fltGlow(), glow);
    EXPECT_EQ(glow->BlurX(), 10.0f);
    EXPECT_FALSE(edited->CkUpDate(clsFilterData()));

    // An in-between set of no filter on reads as new.
    auto between = clsFilterData().MorphingFilters(*copy, 0.5, 0.5);
    EXPECT_FALSE(between->CkUpDate(clsFilterData()));
}
