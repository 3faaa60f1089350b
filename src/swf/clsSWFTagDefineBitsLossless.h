#pragma once
// DefineBitsLossless (20, 15-bit pixels) and DefineBitsLossless2 (36,
// colour-mapped or 32-bit ARGB): the zlib-compressed pixel data as given.
#include "swf/clsSWFTag.h"

#include <QByteArray>

namespace vantor {

class clsSWFTagDefineBitsLossless : public clsSWFTag {
public:
    int Ver = 2;
    int Format = 0; // 3 colour-mapped, 4 15-bit RGB, 5 32-bit ARGB
    int Width = 0, height = 0;

    int TagNum() const override { return Ver == 1 ? swftag::DefineBitsLossless : Ver == 2 ? swftag::DefineBitsLossless2 : -1; }
    int ID() const override { return m_id; }
    void setID(int id) override { m_id = id; }
    const QByteArray &PixelData() const { return m_pixels; }

    // 8, 16 and 32 bits per pixel choose the format and keep the data; any
    // other count changes nothing.
    void SetBitmap(const QByteArray &data, int bitCount);
    void Save(mdlSWFTag &out) override;

    // Pixels in the layouts the bitmap buffers hold (top-down rows) made into
    // the compressed ZlibBitmapData of a format: 3 from index rows padded to
    // 4 bytes and 256 blue-green-red-alpha palette entries, 4 from
    // little-endian 15-bit values in rows padded to 4 bytes, 5 from
    // blue-green-red-alpha pixels. Colours are premultiplied by alpha.
    // Raises an error when zlib fails.
    static QByteArray MakeLosslessBits(int format, int width, int height, const QByteArray &pixels,
                                       const QByteArray &palette = QByteArray());

private:
    int m_id = 0;
    QByteArray m_pixels;
};

} // namespace vantor
