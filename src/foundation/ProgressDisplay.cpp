/*
 * Gives callers the installed display or a shared silent one, so they need no null test.
 */
#include "foundation/ProgressDisplay.h"

namespace vantor {

namespace {
std::shared_ptr<ProgressDisplay> &installed()
{
    static std::shared_ptr<ProgressDisplay> display;
    return display;
}
} // namespace

ProgressDisplay &progressDisplay()
{
    static NullProgressDisplay none;
    if (auto &d = installed())
        return *d;
    return none;
}

std::shared_ptr<ProgressDisplay> setProgressDisplay(std::shared_ptr<ProgressDisplay> display)
{
    // Moved out first, so the old display outlives its replacement until the caller drops it.
    auto previous = std::move(installed());
    installed() = std::move(display);
    return previous;
}

} // namespace vantor
