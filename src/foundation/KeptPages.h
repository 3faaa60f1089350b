#pragma once
// The large working buffers of a save (a movie's bytes as they are written,
// their packed form), in whole pages beside the heap and kept when given
// back, for the next save: pages fresh from the system are cleared at their
// first touch (some 4,000 page faults for a movie of 16 MB), and heap memory
// of that size goes back to the system when freed, to be cleared again the
// next time. A few blocks, the largest, are kept for the process; their
// pages stay the process's memory between saves.
#include <cstddef>

namespace vantor {

// A block of at least size bytes, its bytes whatever they last held: a kept
// one when one is large enough, else fresh pages (a multiple of 2 MB). got
// receives the block's size. Null when the system has no memory left.
void *TakeKeptPages(std::size_t size, std::size_t &got);

// The block p of oldSize bytes (from TakeKeptPages) grown to at least size
// bytes, its bytes moved with it where it cannot stay; got receives the new
// size. Null when the system has no memory left (p is then kept as it was).
void *GrowKeptPages(void *p, std::size_t oldSize, std::size_t size, std::size_t &got);

// Keeps the block of size bytes for a later taker, or gives it back to the
// system when larger ones are kept.
void GiveBackKeptPages(void *p, std::size_t size);

} // namespace vantor
