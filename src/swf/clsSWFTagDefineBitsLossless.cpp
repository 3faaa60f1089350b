/*
 * Holds one bitmap and writes it as a lossless bitmap tag, and separately turns raw pixels into
 * the compressed bytes such a tag carries. SetBitmap stores its bytes as they come, so they must
 * already have the form MakeLosslessBits returns for the matching format. Width and height are not
 * set by SetBitmap; the caller fills them in before Save.
 */
#include "swf/clsSWFTagDefineBitsLossless.h"

#include "foundation/Compression.h"
#include "foundation/VantorError.h"

namespace vantor {

void clsSWFTagDefineBitsLossless::SetBitmap(const QByteArray &data, int bitCount)
{
    switch (bitCount) {
    case 8:
        Format = 3;
        Ver = 2;
        break;
    case 16:
        Format = 4;
        Ver = 1;
        break;
    case 32:
        Format = 5;
        Ver = 2;
        break;
    default:
        return;
    }
    m_pixels = data;
}

void clsSWFTagDefineBitsLossless::Save(mdlSWFTag &out)
{
    // Seven bytes precede the pixels: ID 2, format 1, width 2, height 2. Format 3 adds the colour
    // count byte.
    out.WriteTagHeader(TagNum(), int(m_pixels.size()) + (Format == 3 ? 8 : 7), true);
    out.SetBytes(2, m_id);
    out.SetBytes(1, Format);
    out.SetBytes(2, Width);
    out.SetBytes(2, height);
    // The count is stored less one, so 255 stands for the 256 palette entries.
    if (Format == 3)
        out.SetBytes(1, 255);
    out.WriteByteArray(m_pixels);
}

QByteArray clsSWFTagDefineBitsLossless::MakeLosslessBits(int format, int width, int height,
                                                         const QByteArray &pixels, const QByteArray &palette)
{
    // Pixel bytes missing at the end of a short buffer read as 0.
    const auto in = [&](qsizetype i) { return i < pixels.size() ? uint8_t(pixels[i]) : uint8_t(0); };
    QByteArray out;
    if (format == 3) {
        out.resize(1024 + pixels.size());
        for (int i = 0; i < 256; ++i) {
            const auto pal = [&](int k) {
                const qsizetype at = qsizetype(i) * 4 + k;
                return at < palette.size() ? uint8_t(palette[at]) : uint8_t(0);
            };
            const unsigned a = pal(3);
            out[i * 4 + 0] = char(pal(2) * a / 255);
            out[i * 4 + 1] = char(pal(1) * a / 255);
            out[i * 4 + 2] = char(pal(0) * a / 255);
            out[i * 4 + 3] = char(a);
        }
        std::copy(pixels.begin(), pixels.end(), out.begin() + 1024);
    } else if (format == 4) {
        // Rows round up to 4 bytes: a width of 3 needs 6 bytes and takes 8.
        const qsizetype row = (qsizetype(width) * 2 + 3) / 4 * 4;
        out = QByteArray(row * height, '\0');
        for (qsizetype y = 0; y < height; ++y)
            for (qsizetype x = 0; x < width; ++x) {
                const qsizetype at = y * row + x * 2;
                // The two bytes are swapped, because the tag wants the high byte first.
                out[at] = char(in(at + 1));
                out[at + 1] = char(in(at));
            }
    } else {
        const qsizetype n = qsizetype(width) * height;
        out = QByteArray(n * 4, '\0');
        for (qsizetype i = 0; i < n; ++i) {
            const unsigned a = in(i * 4 + 3);
            // A fully transparent pixel keeps the zeros the buffer was filled with.
            if (a == 0)
                continue;
            out[i * 4] = char(a);
            // Premultiplied with the fraction dropped: 200 at alpha 128 gives 200 * 128 / 255 =
            // 100.
            out[i * 4 + 1] = char(in(i * 4 + 2) * a / 255);
            out[i * 4 + 2] = char(in(i * 4 + 1) * a / 255);
            out[i * 4 + 3] = char(in(i * 4) * a / 255);
        }
    }
    const int rc = CompressBytes(out);
    if (rc != 0)
        raiseError(ErrNo::FileIO, QStringLiteral("clsSWFTagDefineBitsLossless[MakeLosslessBits]"),
                   QStringLiteral("画像を圧縮できません。(zlib %1)").arg(rc));
    return out;
}

} // namespace vantor
