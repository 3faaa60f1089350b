#pragma once
// How a project reader fills a medium's definition from its source file: the
// project file holds none of the media data, so every bitmap, sound, vector
// image and movie is read again when a project is opened or imported. The
// program installs the loaders of the main window; the default one reads
// through the media and vector import code below the windows.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>

namespace vantor {

class clsPropertyBmp;
class clsPropertyMovie;
class clsPropertySound;
class clsPropertyText;
class clsPropertyVector;
class clsSymbolData;
class ProgressDisplay;

class MediaLoader {
public:
    virtual ~MediaLoader() = default;
    // True when the image was decoded and the definition filled: the JPEG
    // bytes (a "jpg"/"jpeg" file, or any image when blJpegComp is on) with
    // the alpha table of a transparent colour or of the image's own alpha,
    // or the lossless pixel data of PackBitmapData; the size and bit count.
    // Nothing of the definition changes on failure, and an alpha table of an
    // earlier reading never outlives a reading that makes none.
    virtual bool SetBitmapData(clsPropertyBmp &definition, const QString &path);
    // True when the vector image was read: its size and shapes, distorted
    // onto the definition's four corners when free transformation is on.
    virtual bool SetVecterData(clsPropertyVector &definition, const QString &path);
    // 0 when the FLV file was read (the definition's movie replaced), else
    // the reader's error code.
    virtual qint32 SetMovieData(clsPropertyMovie &definition, const QString &path);
    // True when the text file was read into the definition's initial text
    // (its encoding guessed, Shift_JIS when nothing tells).
    virtual bool SetTextData(clsPropertyText &definition, const QString &path);
    // The facts of "mp3", "wav" and "rmp" files, and of "mid", "mld" and
    // "mmf" files (extension lower case, without the dot).
    virtual bool ReadWaveMp3Info(clsPropertySound &definition, const QString &path);
    virtual bool ReadMidiInfo(clsPropertySound &definition, const QString &path, const QString &extension);
    // The waveform work files of a sound symbol, shown on the caller's
    // progress display when it has one.
    virtual void ConvertSoundToWavFiles(clsSymbolData &symbol, ProgressDisplay *progress = nullptr);

    // The zlib-compressed lossless pixel data of a top-down image of 8, 16
    // or 32 bits (bitmapInfo: the 40-byte header and 256 palette entries):
    // 8 bits, the premultiplied RGBA colour table and the padded index rows;
    // 16 bits, the padded rows with each pixel's bytes swapped; 32 bits,
    // premultiplied ARGB pixels. Empty for any other depth.
    static QByteArray PackBitmapData(const QByteArray &pixels, const QByteArray &bitmapInfo);
};

// The loader in force (the default one until another is installed).
MediaLoader &mediaLoader();
// Installs a loader (none: the default again); returns the previous one.
std::shared_ptr<MediaLoader> setMediaLoader(std::shared_ptr<MediaLoader> loader);

} // namespace vantor
