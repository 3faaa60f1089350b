#pragma once
// The four 13 x 13 pictures the layer rows draw in their visibility column:
// hidden (101), shown (102), the spare outline (103) and the background
// layer (104), in that order. The program draws its own; start-up makes them
// once.
#include <QImage>
#include <array>

namespace vantor {

// Index 0..3 for the pictures 101..104; empty images until start-up made them.
const std::array<QImage, 4> &LayerIconPictures();
void LoadLayerIconPictures();

} // namespace vantor
