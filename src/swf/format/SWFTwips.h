#pragma once
// The SWF unit of length: a movie's coordinates, sizes and translations are
// in twips, twenty to a pixel. The movie writer, the player and the windows
// that make or read movies all convert through this one constant.
// Not the forms' screen twips (ScreenTwipsPerPixel in foundation/GdiPainter.h,
// fifteen to a pixel), which size the windows' own layouts.

namespace vantor {

inline constexpr int SwfTwipsPerPixel = 20;

} // namespace vantor
