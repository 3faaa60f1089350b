/*
 * Builds gradient records from parallel colour and ratio tables. A fill standing alone gets its
 * modes and stops through gradientInto, while a morph goes straight to stopsInto for both ends.
 * The movie's version sets the stop limit in both cases.
 */
#include "swf/clsSWFTFillLinearRadial.h"

#include <algorithm>

namespace vantor {

namespace {
constexpr int kModesVersion = 8; // the spread and interpolation modes, and 15 stops
constexpr int kStopsMax = 15, kStopsMaxBefore8 = 8;
} // namespace

void clsSWFTFillLinearRadial::stopsInto(SWFGradientRecord &g, int count) const
{
    g.stops.resize(std::size_t(std::max(count, 0)));
    // Reads through the bounds-checked accessors, so a colour with no matching ratio gets ratio 0.
    for (int i = 0; i < int(g.stops.size()); ++i)
        g.stops[std::size_t(i)] = {uint8_t(ColorPosValue(i)), ColorValue(i)};
}

void clsSWFTFillLinearRadial::gradientInto(SWFGradientRecord &g, int targetVersion) const
{
    const bool modes = targetVersion >= kModesVersion;
    g.spread = modes ? spreadMode : 0;
    g.interpolation = modes ? InterpolationMode : 0;
    stopsInto(g, std::min(int(ColorTbl.size()), modes ? kStopsMax : kStopsMaxBefore8));
}

void clsSWFTFillLinearRadial::MakeRecords(int, int targetVersion, const SWFFillBody *end, SWFFillRecords &w) const
{
    w.start.matrix = FillMatrixRecord(true, w.startParts);
    const auto *e = dynamic_cast<const clsSWFTFillLinearRadial *>(end);
    if (!e) {
        gradientInto(w.start.gradient, targetVersion);
        return;
    }
    // A morph gradient carries no modes, and the stops both ends have.
    w.pair = true;
    w.end.type = w.start.type;
    w.end.matrix = e->FillMatrixRecord(false, w.endParts);
    // Both ends must have equal stop counts: with 12 and 10 colours, version 7 writes 8 stops and
    // version 8 writes 10.
    const int count = std::min({int(ColorTbl.size()), int(e->ColorTbl.size()),
                                targetVersion >= kModesVersion ? kStopsMax : kStopsMaxBefore8});
    stopsInto(w.start.gradient, count);
    e->stopsInto(w.end.gradient, count);
}

} // namespace vantor
