// The named sets of symbol types, each asked about every code a symbol,
// a span or a folder icon can have (and the codes just outside them).
#include "model/timeline/SymbolTypeCode.h"

#include <gtest/gtest.h>

#include <set>

using namespace vantor;
namespace T = vantor::SymbolTypeCode;

namespace {
constexpr qint32 kLowestAsked = -1;
constexpr qint32 kHighestAsked = T::LinkSymbol + 1;

struct Set {
    const char *name;
    bool (*contains)(qint32);
    std::set<qint32> members;
};
} // namespace

TEST(SymbolTypeSets, EachSetHoldsExactlyItsTypes)
{
    const Set sets[] = {
        {"IsPlaced", T::IsPlaced,
         {T::Bitmap, T::Text, T::Vector, T::Sprite, T::Movie, T::MovieEmpty, T::Button, T::Koma}},
        {"IsPlacedOrLink", T::IsPlacedOrLink,
         {T::Bitmap, T::Text, T::Vector, T::Sprite, T::Movie, T::MovieEmpty, T::Button, T::Koma, T::LinkSymbol}},
        {"IsMovie", T::IsMovie, {T::Movie, T::MovieEmpty}},
        {"IsFrameEvent", T::IsFrameEvent, {T::FrameLabel, T::Sound, T::FrameAction}},
        // Every code but the background's and the layer folder's, the unknown ones too.
        {"HasKeyFrames", T::HasKeyFrames,
         {-1, 0, T::FrameLabel, T::Bitmap, T::Text, T::Sound, T::Vector, T::Sprite, T::Movie, T::MovieEmpty,
          T::FrameAction, T::Button, T::Koma, T::SymbolFolder, T::SymbolFolderOpen, T::Class, T::LinkSymbol, 18}},
        {"HasTimeline", T::HasTimeline, {T::Sprite, T::Class}},
        {"IsLibraryOnly", T::IsLibraryOnly, {T::SymbolFolder, T::SymbolFolderOpen, T::Class}},
        {"IsSymbolFolder", T::IsSymbolFolder, {T::SymbolFolder, T::SymbolFolderOpen}},
        {"CanMask", T::CanMask, {T::Bitmap, T::Text, T::Vector, T::Sprite, T::Button, T::Koma}},
        {"CanBeKomaFrame", T::CanBeKomaFrame, {T::Bitmap, T::Text, T::Vector}},
        {"CanBeButtonState", T::CanBeButtonState, {T::Bitmap, T::Text, T::Vector, T::Sprite}},
        {"TakesAutoHitArea", T::TakesAutoHitArea, {T::Text, T::Vector, T::Sprite}},
        {"HoldsSymbols", T::HoldsSymbols, {T::Sprite, T::Button}},
        {"HasMediumFile", T::HasMediumFile, {T::Bitmap, T::Sound, T::Vector, T::Movie}},
        {"IsReloadable", T::IsReloadable, {T::Bitmap, T::Vector, T::Movie}},
        {"HasLayerScript", T::HasLayerScript, {T::Sprite, T::Button}},
    };
    for (const Set &set : sets)
        for (qint32 code = kLowestAsked; code <= kHighestAsked; ++code)
            EXPECT_EQ(set.contains(code), set.members.count(code) == 1) << set.name << "(" << code << ")";
}

// The sets are asked in constant expressions too (switch labels, tables).
static_assert(T::IsPlaced(T::Koma) && !T::IsPlaced(T::LinkSymbol));
static_assert(T::CanMask(T::Button) && !T::CanMask(T::MovieEmpty));
