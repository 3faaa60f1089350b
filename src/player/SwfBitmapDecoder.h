#pragma once
// Bitmap tags to images: JPEG (with the movie's shared tables, with an alpha
// plane), PNG and GIF inside JPEG tags, lossless colormapped and direct.
#include <QByteArray>
#include <QImage>

namespace vantor {

class SwfBitmapDecoder {
public:
    // Largest bitmap we decode: anything bigger is refused as hostile.
    static constexpr int MaxSide = 8192;
    static constexpr qint64 MaxPixels = 32LL * 1024 * 1024;

    // DefineBits: tables from JPEGTables (may be empty) and the image's data.
    static QImage decodeJpeg(const QByteArray &tables, const QByteArray &data);
    // DefineBitsJPEG2 and JPEG3's image part (JPEG, PNG or GIF).
    static QImage decodeEmbedded(const QByteArray &data);
    // DefineBitsJPEG3: the zlib alpha plane applied to the image.
    static QImage applyAlpha(const QImage &image, const QByteArray &zlibAlpha);
    // DefineBitsLossless (version 1) and DefineBitsLossless2 (version 2):
    // the tag body after the character id.
    static QImage decodeLossless(const QByteArray &body, int version);
};

} // namespace vantor
