#pragma once
// The ready-made values of the filter editor's convolution and colour-matrix
// pages: eight kernels with their divisor and bias, and four colour
// matrices, built from rows of comma-separated numbers.
#include <QString>
#include <array>
#include <vector>

namespace vantor {

struct ConvolutionPreset {
    QString name;
    std::array<float, 25> kernel{};
    float divisor = 1;
    float bias = 0;
};

struct ColorMatrixPreset {
    QString name;
    std::array<float, 20> matrix{};
};

// Index = the preset's menu item index.
std::vector<ConvolutionPreset> InitConvolutionPresetTbl();
std::vector<ColorMatrixPreset> InitColorMatrixPresetTbl();

} // namespace vantor
