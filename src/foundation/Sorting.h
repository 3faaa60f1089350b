#pragma once
// Sorting and shuffling of plain lists. Indexes are positions in the vector;
// low..high is the part to sort.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace vantor {

// Ascending by UTF-16 code units, case-sensitive ("B" before "a").
void QuickSortString(std::vector<QString> &list, int low, int high);
void QuickSortLong(std::vector<std::int32_t> &list, int low, int high);

// A source of random numbers in [0, 1).
using RandomSource = std::function<double()>;
// A generator seeded from the clock.
RandomSource clockSeededRandom();

// n times exchanges the elements at two indexes, each the rounded product of
// a random number and the list's upper bound.
void ShuffleLongArray(std::vector<std::int32_t> &list, int n, const RandomSource &random = clockSeededRandom());

} // namespace vantor
