/*
 * Fills bitmap, vector, text, movie and sound definitions from their source files. A bitmap is
 * decoded, takes either the JPEG or the lossless path into a local reading, and reaches the
 * definition only after the last check. The vector, text and movie readers also set their
 * definitions after their last failure exit, while the sound methods hand over to free functions
 * of the same names. Callers get the current loader from mediaLoader(), and setMediaLoader swaps
 * the one shared slot behind it.
 */
#include "project/MediaLoader.h"

#include "foundation/Files.h"
#include "foundation/TextEncoding.h"
#include "foundation/VantorError.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "media/LoadImageToDib.h"
#include "media/sound/SoundFacts.h"
#include "media/sound/SoundWorkFiles.h"
#include "model/library/clsMovie.h"
#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "platform/DibHeader.h"
#include "swf/clsSWFTagDefineBitsLossless.h"
#include "swf/format/SWFTwips.h"

#include <array>
#include <limits>
#include <optional>

namespace vantor {

namespace {

// Returns the slot itself, not a copy, so that setMediaLoader can move out of it and assign to it.
std::shared_ptr<MediaLoader> &installedLoader()
{
    static std::shared_ptr<MediaLoader> loader = std::make_shared<MediaLoader>();
    return loader;
}

using namespace dib;

// Goes by the extension alone, in either case: "a.JPG" counts, and a path without a dot does not.
bool isJpegFile(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : path.mid(dot + 1).toLower();
    return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg");
}

// The image data of one reading, committed to the definition only whole.
struct BitmapReading {
    bool jpeg = false;
    QByteArray pixels;
    // Unset means no table was made, which is not the same as an empty table: that one fails the
    // size check in SetBitmapData.
    std::optional<QByteArray> alpha;
    qint32 bitCount = 0;
    qint32 width = 0;
    qint32 height = 0;
};

// The whole file; false when it cannot be read (a missing file included).
bool readWholeFile(QByteArray &bytes, const QString &path)
{
    try {
        return ReadFileBytesUpTo(bytes, path, dib::kMaxBytes);
    } catch (const VantorError &) {
        return false;
    }
}

// With shading off, mode and amount are both 0, whatever type and number the definition still
// stores.
qint32 edgeMode(const clsPropertyBmp &d) { return d.blShading() ? d.ShadingType() : 0; }
qint32 edgeAmount(const clsPropertyBmp &d) { return d.blShading() ? d.ShadingNum() : 0; }

// JPEG data: the file's own bytes, or the decoded image encoded again at the
// definition's quality (in memory: no work file to leave behind).
bool readJpeg(clsDib &image, const clsPropertyBmp &d, const QString &path, BitmapReading &out)
{
    QByteArray bytes;
    if (d.blJpegComp())
        bytes = image.SaveJpgBytes(d.JpegQuality());
    else if (!readWholeFile(bytes, path))
        bytes.clear();
    image.DeleteDIBHandle();
    // An encoding that gave nothing and a file that could not be read both end here.
    if (bytes.isEmpty())
        return false;
    out.pixels = bytes;
    // A transparent colour takes precedence over the image's own alpha; with neither, out.alpha
    // stays unset.
    if (d.blToumei()) {
        image.setblBottomUp(false);
        image.MkAlphaTable(d.ToumeiColorRed(), d.ToumeiColorGreen(), d.ToumeiColorBlue(), true, edgeMode(d),
                           edgeAmount(d));
        out.alpha = image.ADib();
    } else if (image.blHasBlend()) {
        image.setblBottomUp(false);
        out.alpha = image.GetAlphaTbl();
    }
    // Set to 32 for all JPEG data, whatever depth the source image had.
    out.bitCount = 32;
    return true;
}

// Lossless data: the image widened to 8, 16 or 32 bits with its alpha in
// the pixels (or palette entries), then packed.
bool readLossless(clsDib &image, const clsPropertyBmp &d, BitmapReading &out)
{
    // PackBitmapData takes top-down rows.
    image.setblBottomUp(false);
    if (d.blToumei()) {
        image.MkAlphaTable(d.ToumeiColorRed(), d.ToumeiColorGreen(), d.ToumeiColorBlue(), false, edgeMode(d),
                           edgeAmount(d));
    } else {
        const QByteArray header = image.InfoHeader();
        const bool bitFields = u32(header, biCompression) == BI_BITFIELDS;
        // The header was taken before any conversion, so the cases go by the depth the image was
        // loaded with.
        switch (u16(header, biBitCount)) {
        case 32:
            if (bitFields)
                image.ChangeBF32to32();
            break;
        case 24: image.Change24to32(); break;
        case 16:
            if (bitFields)
                image.ChangeBF16to32();
            break;
        case 1: image.Change1to8(); break;
        case 4: image.Change4to8(); break;
        default: break;
        }
        // The header is fetched again because the switch may have changed the depth: a 4-bit image
        // is 8-bit by now, and goes on to 32 if it has blending but no palette transparency.
        if (u16(image.InfoHeader(), biBitCount) == 8 && image.blHasBlend() && !image.blHasPalTrans())
            image.Change8to32();
        image.BlendAlpha();
    }
    // Taken after the conversions, so that depth and palette match the pixels packed below.
    const QByteArray info = image.BitmapInfo();
    const int bits = u16(info, biBitCount);
    if (bits != 8 && bits != 16 && bits != 32)
        return false;
    out.pixels = MediaLoader::PackBitmapData(image.dib(), info);
    if (out.pixels.isEmpty())
        return false;
    out.bitCount = bits;
    return true;
}

} // namespace

bool MediaLoader::SetBitmapData(clsPropertyBmp &definition, const QString &path)
{
    BitmapReading reading;
    // Settled before loading, because the loader is passed the opposite of this flag.
    reading.jpeg = isJpegFile(path) || definition.blJpegComp();
    const std::unique_ptr<clsDib> image = LoadImageToDib(path, !reading.jpeg);
    if (!image)
        return false;
    const QByteArray header = image->InfoHeader();
    reading.width = i32(header, biWidth);
    // A DIB height may be negative, for top-down rows. The absolute value of -2147483648 is
    // 2147483648, one more than qint32 holds, hence the 64-bit minimum.
    reading.height = qint32(qMin<qint64>(absHeight(i32(header, biHeight)), std::numeric_limits<qint32>::max()));
    if (reading.width <= 0 || reading.height <= 0)
        return false;
    const bool ok = reading.jpeg ? readJpeg(*image, definition, path, reading) : readLossless(*image, definition, reading);
    image->DeleteDIBHandle();
    if (!ok)
        return false;
    // The table needs one byte per pixel: 100 x 50 needs exactly 5000. The product is made in 64
    // bits so that large sizes do not overflow.
    if (reading.alpha && reading.alpha->size() != qint64(reading.width) * reading.height)
        return false;
    // Must come before the setters: setBufAlpha is called only for a new table, so an old one has
    // to go here.
    definition.ClearImageData();
    definition.setblJpeg(reading.jpeg);
    definition.setBufBmp(reading.pixels);
    if (reading.alpha)
        definition.setBufAlpha(*reading.alpha);
    definition.setBitCount(reading.bitCount);
    definition.setWidth(reading.width);
    definition.setHeight(reading.height);
    return true;
}

QByteArray MediaLoader::PackBitmapData(const QByteArray &pixels, const QByteArray &bitmapInfo)
{
    if (bitmapInfo.size() < kHeaderSize)
        return QByteArray();
    const qint32 width = i32(bitmapInfo, biWidth);
    const qint64 height = absHeight(i32(bitmapInfo, biHeight));
    const int bits = u16(bitmapInfo, biBitCount);
    // SWF's lossless format codes; 0 marks a depth that is refused below.
    const int format = bits == 8 ? 3 : bits == 16 ? 4 : bits == 32 ? 5 : 0;
    // Guards the encoder against a short buffer: 10 x 10 pixels at 32 bits need 40 * 10 = 400
    // bytes. A longer buffer is accepted.
    if (format == 0 || width <= 0 || height <= 0 || height > std::numeric_limits<int>::max()
        || pixels.size() < rowBytes(bits, width) * height)
        return QByteArray();
    try {
        // The palette follows the header: at most 256 entries of 4 bytes, fewer if the info ends
        // sooner.
        return clsSWFTagDefineBitsLossless::MakeLosslessBits(format, width, int(height), pixels,
                                                             bitmapInfo.mid(kHeaderSize, 1024));
    } catch (const VantorError &) {
        return QByteArray();
    } catch (const std::bad_alloc &) {
        return QByteArray();
    }
}

bool MediaLoader::SetVecterData(clsPropertyVector &definition, const QString &path)
{
    clsVector vector;
    if (!vector.LoadFromFile(path) || !vector.inVector())
        return false;
    std::shared_ptr<clsVectorData> shapes = vector.inVector();
    if (definition.blFreeTrans()) {
        const std::array<POINT, 4> corners{definition.CornerPoint(0), definition.CornerPoint(1),
                                           definition.CornerPoint(2), definition.CornerPoint(3)};
        try {
            // SWF shapes are measured in twips, 20 to a pixel, so an image 100 pixels wide is
            // passed as 2000.
            shapes = shapes->TransformVectorData(vector.Width() * SwfTwipsPerPixel, vector.height() * SwfTwipsPerPixel, corners);
        } catch (const VantorError &) {
            return false; // an image without size has no corners to map
        }
        if (!shapes)
            return false;
    }
    // The size stored is that of the image as read, even when its shapes were distorted.
    definition.setWidth(vector.Width());
    definition.setHeight(vector.height());
    definition.setInVector(shapes);
    return true;
}

bool MediaLoader::SetTextData(clsPropertyText &definition, const QString &path)
{
    QByteArray bytes;
    if (!readWholeFile(bytes, path))
        return false;
    constexpr qsizetype kDetectionHead = 2048;
    int code = TextEncodingCode::Detect;
    std::uint32_t flags = 0;
    // The second argument tells the detector that the head was cut, which can split a multi-byte
    // character at its end.
    DetectTextEncodingOfHead(bytes.left(kDetectionHead), bytes.size() > kDetectionHead, code, flags);
    if (code < TextEncodingCode::JIS || code > TextEncodingCode::UTF7)
        code = TextEncodingCode::ShiftJIS;
    definition.setInitialText(DecodeTextBytes(bytes, code, flags));
    return true;
}

qint32 MediaLoader::SetMovieData(clsPropertyMovie &definition, const QString &path)
{
    auto movie = std::make_shared<clsMovie>();
    // A failure with no error code of its own becomes 1, because 0 means success to the caller.
    if (!movie->LoadFromFile(path))
        return movie->LastError() != 0 ? movie->LastError() : 1;
    definition.setInMovie(movie);
    return 0;
}

bool MediaLoader::ReadWaveMp3Info(clsPropertySound &definition, const QString &path)
{
    // The namespace is needed: the bare name would find this method and call it without end.
    return vantor::ReadWaveMp3Info(definition, path);
}

bool MediaLoader::ReadMidiInfo(clsPropertySound &definition, const QString &path, const QString &extension)
{
    return vantor::ReadMidiInfo(definition, path, extension);
}

void MediaLoader::ConvertSoundToWavFiles(clsSymbolData &symbol, ProgressDisplay *progress)
{
    vantor::ConvertSoundToWavFiles(symbol, progress);
}

MediaLoader &mediaLoader()
{
    // The reference does not own the loader, so fetch it anew rather than keep it across a
    // setMediaLoader call.
    return *installedLoader();
}

std::shared_ptr<MediaLoader> setMediaLoader(std::shared_ptr<MediaLoader> loader)
{
    // The move leaves the slot null, and mediaLoader() dereferences it unchecked, so the next line
    // must fill it. Passing the returned loader back later restores it.
    std::shared_ptr<MediaLoader> previous = std::move(installedLoader());
    installedLoader() = loader ? std::move(loader) : std::make_shared<MediaLoader>();
    return previous;
}

} // namespace vantor
