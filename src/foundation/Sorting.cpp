#include "foundation/Sorting.h"

#include "foundation/RoundHalfEven.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <cmath>
#include <random>
#include <utility>

namespace vantor {

namespace {

// Ascending over low..high. Elements that compare equal are equal (code
// units, integers), so any correct sort gives the quicksort's result; this
// one stays within the part (the hand-written scans ran past its ends) and
// does not turn quadratic on sorted lists.
template <typename T>
void sortPart(std::vector<T> &a, int low, int high)
{
    if (low < 0)
        low = 0;
    if (high >= int(a.size()))
        high = int(a.size()) - 1;
    if (low >= high)
        return;
    std::sort(a.begin() + low, a.begin() + high + 1);
}

} // namespace

void QuickSortString(std::vector<QString> &list, int low, int high)
{
    sortPart(list, low, high);
}

void QuickSortLong(std::vector<std::int32_t> &list, int low, int high)
{
    sortPart(list, low, high);
}

RandomSource clockSeededRandom()
{
    auto engine = std::make_shared<std::mt19937>(
        std::uint32_t(std::chrono::system_clock::now().time_since_epoch().count()));
    return [engine]() { return std::generate_canonical<double, 32>(*engine); };
}

void ShuffleLongArray(std::vector<std::int32_t> &list, int n, const RandomSource &random)
{
    if (list.empty())
        return;
    const double upper = double(list.size() - 1);
    auto pick = [&]() {
        double r = random();
        if (!(r >= 0) || r >= 1)
            r = 0;
        return std::size_t(NearestHalfEven(r * upper));
    };
    for (int k = 0; k < n; ++k) {
        const std::size_t a = pick();
        const std::size_t b = pick();
        std::swap(list[a], list[b]);
    }
}

} // namespace vantor
