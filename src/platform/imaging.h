#pragma once
// The image decoders and encoders the bitmap buffer loads through: BMP, PNG,
// JPEG and GIF files decoded into device-independent bitmaps, a JPEG encoder
// with a quality, a BMP writer and the file-kind sniffer of the plug-in host.
//
// Forms of the decoded bitmaps (bottom-up rows padded to four bytes):
// - BMP: the file's own depth (1, 4, 8, 16, 24, 32 bits); RLE4 and RLE8
//   expanded to 4 and 8 bits; the info block holds the header as the file
//   has it (12 bytes and RGB triples for the OS/2 form, 40 bytes and
//   RGBQUADs otherwise; 108- and 124-byte headers come as 40 bytes), then
//   the bit-field masks of a BI_BITFIELDS image, then the palette.
// - PNG: palette images 8 bits with their palette (tRNS as the palette
//   transparency table); grey images 8 bits with a grey ramp; RGB 24 bits;
//   RGBA 32 bits; images with an alpha channel or a tRNS colour key also give
//   the alpha as an 8-bit image (grey stays 8 bits, RGB becomes 32 bits).
//   16-bit samples are reduced to 8.
// - JPEG: 24 bits, grey JPEGs 8 bits with a grey ramp.
// - GIF: the first image over the logical screen, 1, 4 or 8 bits by the size
//   of its colour table, with the palette indexes of the file, and its
//   transparent index.
// Every size read from a file is checked against the limits of DibHeader.h
// and the data present before it drives an allocation.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace vantor::imaging {

struct Dib {
    QByteArray info; // header followed by masks or palette
    QByteArray bits; // the pixel rows
};

std::optional<Dib> BMPtoDIB(const QString &path);
// BMP file bytes (file header included).
std::optional<Dib> BMPtoDIB(const QByteArray &file);
std::optional<Dib> JPGtoDIB(const QString &path);

struct PngImage {
    Dib colour;
    std::optional<Dib> alpha;  // the alpha channel as an 8-bit image
    QByteArray palTrans;       // 256 alpha values, one per palette entry (255 beyond the tRNS entries)
    int palTransCount = 0;     // number of leading palette entries the tRNS chunk gives
};
std::optional<PngImage> PNGtoDIB(const QString &path);

struct GifImage {
    Dib dib;
    bool hasTransparent = false;
    int transIndex = 0;
};
std::optional<GifImage> GIFtoDIB(const QString &path);
std::optional<GifImage> GIFtoDIB(const QByteArray &file);

// Why the last of BMPtoDIB, JPGtoDIB, PNGtoDIB and GIFtoDIB called with a
// path on this thread gave no image: the file's refusal (no such file, no
// permission, not a regular file, too large) or the format's (the image
// reader's own words where it has them); empty after an image was read.
QString LastDecodeFailure();

// The image as Qt sees it (alpha bytes ignored, as a device shows a DIB);
// a null image when the header or the bits do not make a picture.
QImage dibToImage(const QByteArray &info, const QByteArray &bits);

// Any image file Qt reads (pictures of the program's windows: skins,
// previews), read as a regular file within the DIB limits; a null image
// when it is none, too large, or not a picture.
QImage ReadImageFile(const QString &hostPath);

// Encodes the bitmap as a JPEG file at quality 0..100; false on failure.
bool DIBtoJPG(const QString &path, const Dib &dib, int quality);

// The same JPEG encoding into memory; nothing when the bitmap is no picture
// or the encoder fails.
std::optional<QByteArray> DIBtoJPGBytes(const Dib &dib, int quality);

// Writes a BMP file from an info block (header and palette or masks) and the
// rows; false when the header is not one of a drawable DIB, a block is
// shorter than the header says, or the file cannot be written.
bool SaveToBITMAPFile(const QByteArray &info, const QByteArray &bits, const QString &path);

// File kinds by content: 0 BMP, 1 PNG, 2 JPEG with the JFIF identifier,
// 3 GIF, 16 LZH, 17 ZIP, -1 other or unreadable.
int GetFileInformation(const QString &path);

} // namespace vantor::imaging
