#pragma once
// What the layer rows take from the main window while they draw: the
// symbol-type icon strip, the movie's frame rate (for the wave form) and
// whether waves are shown at all. The main window installs its own; the
// defaults draw no icons, take 12 frames a second and read the setting.
#include <QImage>
#include <functional>

namespace vantor {

struct LayerRowServices {
    // 13 x 13 cells side by side, cell i for type code i, the ground transparent.
    QImage SymbolIconStrip;
    std::function<double()> MovieFrameRate;
    std::function<bool()> WaveDisplayOn;
};

LayerRowServices &layerRowServices();

} // namespace vantor
