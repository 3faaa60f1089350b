#pragma once
// How a project reader fills a medium's definition from its source file: the
// project file holds none of the media data, so every bitmap, sound, vector
// image and movie is read again when a project is opened or imported. The
// program installs the loaders of the main window; the default one reads
// through the media and vector import code below the windows.
#include <QString>
#include <QtGlobal>
#include <memory>

namespace vantor {

class clsPropertyBmp;
class clsPropertyMovie;
class clsPropertySound;
class clsPropertyVector;
class clsSymbolData;

class MediaLoader {
public:
    virtual ~MediaLoader() = default;
    // True when the image was decoded. The default fills the size and bit
    // count; the main window's loader also builds the pixel data.
    virtual bool SetBitmapData(clsPropertyBmp &definition, const QString &path);
    // True when the vector image was read (its size and shapes set).
    virtual bool SetVecterData(clsPropertyVector &definition, const QString &path);
    // 0 when the FLV file was read (the definition's movie replaced), else
    // the reader's error code.
    virtual qint32 SetMovieData(clsPropertyMovie &definition, const QString &path);
    // The facts of "mp3", "wav" and "rmp" files, and of "mid", "mld" and
    // "mmf" files (extension lower case, without the dot).
    virtual bool ReadWaveMp3Info(clsPropertySound &definition, const QString &path);
    virtual bool ReadMidiInfo(clsPropertySound &definition, const QString &path, const QString &extension);
    // The waveform work files of a sound symbol.
    virtual void ConvertSoundToWavFiles(clsSymbolData &symbol);
};

// The loader in force (the default one until another is installed).
MediaLoader &mediaLoader();
// Installs a loader (none: the default again); returns the previous one.
std::shared_ptr<MediaLoader> setMediaLoader(std::shared_ptr<MediaLoader> loader);

} // namespace vantor
