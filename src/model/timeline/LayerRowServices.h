#pragma once
// What the layer rows take from the main window while they draw: the
// symbol-type icon strip, the movie's frame rate (for the wave form),
// whether waves are shown at all, where a sound's work file lies and who
// makes one that is missing. The main window installs its own; the
// defaults draw no icons, take 12 frames a second, read the setting and
// know no work files (so the rows show the sounds' texts).
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

namespace vantor {

class TimelineSymbol;

struct LayerRowServices {
    // 13 x 13 cells side by side, cell i for type code i, the ground transparent.
    QImage SymbolIconStrip;
    std::function<double()> MovieFrameRate;
    std::function<bool()> WaveDisplayOn;
    // The host path of work file number n (n > 0).
    std::function<QString(qint32)> SoundWorkFilePath;
    // Asked for a sound that wants its wave drawn and has no work file yet.
    // True when the file was made at once (the definition's WavFileNum then
    // names it); false when it cannot be made or will be made later, after
    // which the maker redraws the rows itself.
    std::function<bool(const std::shared_ptr<TimelineSymbol> &)> MakeSoundWorkFile;
};

LayerRowServices &layerRowServices();

} // namespace vantor
