/*
 * Holds one picture as a bitmap header with palette or colour masks plus its pixel rows, and
 * loads, converts, keys and paints it. A load clears the old state, fills the header and a colour
 * buffer, then sets m_RowBytes, by which the later pixel loops step. Depth conversions build new
 * rows, store them in the other of two buffers and switch to it. Transparency is either a separate
 * alpha plane or a property of palette indexes, and m_blHasBlend and m_blHasPalTrans tell which
 * applies. Drawing blends into copies, so painting leaves the stored picture unchanged.
 */
#include "media/clsDib.h"

#include "foundation/AppFolder.h"
#include "foundation/LoadRefusal.h"
#include "foundation/RoundHalfEven.h"
#include "platform/imaging.h"
#include "platform/DibHeader.h"

#include <QPainter>
#include <cmath>
#include <cstring>
#include <vector>

namespace vantor {

using namespace dib;

namespace {

// A zeroed block reads as width 0, height 0 and bit count 0, the state of a buffer without a
// picture.
QByteArray emptyInfo() { return QByteArray(kInfoSize, '\0'); }

uchar *bytesOf(QByteArray &b) { return reinterpret_cast<uchar *>(b.data()); }
const uchar *bytesOf(const QByteArray &b) { return reinterpret_cast<const uchar *>(b.constData()); }

// Extension of a path: the lower-cased text after the last ".", empty without one.
QString lowerExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot + 1).toLower();
}

// Mixes c over bg with weight a, where 255 keeps c and 0 gives bg. For c = 200, a = 128, bg = 100
// the result is 38300 / 255 = 150, rounded down.
quint8 blendByte(int c, int a, int bg) { return quint8((c * a + bg * (255 - a)) / 255); }

} // namespace

clsDib::clsDib() : m_PalTransTable(256, '\0'), m_BitmapInfo(emptyInfo()), m_AlphaInfo(emptyInfo()) {}

clsDib::~clsDib() { DeleteDIBHandle(); }

qint32 clsDib::width() const { return i32(m_BitmapInfo, biWidth); }
qint32 clsDib::height() const { return i32(m_BitmapInfo, biHeight); }
int clsDib::bitCount() const { return u16(m_BitmapInfo, biBitCount); }

// The sign of the height field gives the row order: negative means the top row is stored first. An
// empty picture, with height 0, counts as bottom-up.
bool clsDib::blBottomUp() const { return height() >= 0; }

void clsDib::setblBottomUp(bool v)
{
    if (v != blBottomUp())
        ChangeTopBottom();
}

// Replaces the pixels only. The header and m_RowBytes stay, so the new rows must have the size and
// depth already set there.
void clsDib::setdib(const QByteArray &bits)
{
    m_ColorBuffers[0] = bits;
    m_ColorBuffers[1].clear();
    m_CurrentBuffer = 0;
}

// The blend switch and blend colour are not touched here, so they carry over to the next picture.
void clsDib::clearImage()
{
    m_blHasPalTrans = false;
    m_blHasBlend = false;
    m_KeptDibHandle.reset(); // forgotten, not released: the caller releases a kept image first
    m_ColorBuffers[0].clear();
    m_ColorBuffers[1].clear();
    m_ADib.clear();
    m_CurrentBuffer = 0;
    m_BitmapInfo = emptyInfo();
    m_AlphaInfo = emptyInfo();
    m_RowBytes = m_AlphaRowBytes = 0;
    m_PalTransTable.fill('\0');
    m_PalTransCount = 0;
    m_TransIndex = 0;
}

// Must follow a change of width or depth. Bitmap rows end on a four-byte boundary, so 5 pixels at
// 24 bits take 16 bytes, not 15.
void clsDib::setRowBytes() { m_RowBytes = qint32(rowBytes(bitCount(), width())); }

void clsDib::DeleteDIBHandle() { m_KeptDibHandle.reset(); }

// The kept copy is the picture as decoded. Conversions made later on the colour buffers do not
// reach it, and both JPEG writers prefer it or need it.
void clsDib::keepOrRelease(const imaging::Dib &d, bool release)
{
    if (!release)
        m_KeptDibHandle = std::make_shared<const imaging::Dib>(d);
}

// Accepts only the plain 40-byte header, because the rest of the class reads the palette and masks
// at that fixed offset.
bool clsDib::readDib(const imaging::Dib &d)
{
    if (u32(d.info, biSize) != kHeaderSize)
        return false;
    m_BitmapInfo = emptyInfo();
    // A block shorter than kInfoSize leaves the remaining palette entries zero; a longer one is
    // cut.
    std::memcpy(m_BitmapInfo.data(), d.info.constData(), size_t(qMin<qsizetype>(d.info.size(), kInfoSize)));
    current() = d.bits;
    return true;
}

bool clsDib::LoadFromFile(const QString &path, bool release)
{
    // A refused file is noted with its reason, for the message that reports
    // the failed read.
    ClearLoadRefusal(path);
    const bool known = loadersExtension(lowerExtension(path));
    const bool ok = loadByExtension(path, release);
    if (!ok) {
        // The decoder's reason applies only when a decoder has run. For an unknown extension none
        // was called, so the fixed text is used instead.
        const QString why = known ? imaging::LastDecodeFailure() : QStringLiteral("対応していない形式のファイルです。");
        if (!why.isEmpty())
            NoteLoadRefusal(path, why);
    }
    return ok;
}

// Has to name the same extensions as loadByExtension, since LoadFromFile uses it to choose where
// the reason for a failure comes from.
bool clsDib::loadersExtension(const QString &ext)
{
    return ext == QLatin1String("bmp") || ext == QLatin1String("png") || ext == QLatin1String("jpg")
           || ext == QLatin1String("jpeg") || ext == QLatin1String("gif");
}

bool clsDib::loadByExtension(const QString &path, bool release)
{
    // The previous picture is dropped before the extension is looked at, so a failed load does not
    // bring it back.
    clearImage();
    const QString ext = lowerExtension(path);
    const QString host = toHostPath(path);
    if (ext == QLatin1String("bmp")) {
        // m_eType records the source format. The value 3, set for GIF, matters later: it selects
        // the single transparent index instead of the table of alpha values per palette entry.
        m_eType = 1;
        return LoadBmpFile(host, release);
    }
    if (ext == QLatin1String("png")) {
        m_eType = 2;
        return LoadPngFile(host, release);
    }
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) {
        m_eType = 4;
        return LoadJpgFile(host, release);
    }
    if (ext == QLatin1String("gif")) {
        m_eType = 3;
        return LoadGifFile(host, release);
    }
    m_eType = 0;
    return false;
}

bool clsDib::LoadJpgFile(const QString &path, bool release)
{
    const auto d = imaging::JPGtoDIB(path);
    if (!d || !readDib(*d))
        return false;
    keepOrRelease(*d, release);
    setRowBytes();
    return true;
}

bool clsDib::LoadPngFile(const QString &path, bool release)
{
    const auto p = imaging::PNGtoDIB(path);
    if (!p || !readDib(p->colour))
        return false;
    keepOrRelease(p->colour, release);
    // The decoder delivers either a separate alpha plane or a table of alpha values by palette
    // index. Exactly one of the two branches is recorded, and m_blHasPalTrans tells the blending
    // code which.
    if (p->alpha) {
        m_AlphaInfo = emptyInfo();
        std::memcpy(m_AlphaInfo.data(), p->alpha->info.constData(),
                    size_t(qMin<qsizetype>(p->alpha->info.size(), kInfoSize)));
        m_ADib = p->alpha->bits;
        m_blHasBlend = true;
    } else {
        m_blHasPalTrans = true;
        m_PalTransTable = p->palTrans;
        m_PalTransCount = p->palTransCount;
        // A picture without transparent entries has a count of 0, which leaves blending off
        // although m_blHasPalTrans is set.
        m_blHasBlend = m_PalTransCount != 0;
    }
    setRowBytes();
    if (m_blHasBlend)
        m_AlphaRowBytes = qint32(rowBytes(u16(m_AlphaInfo, biBitCount), i32(m_AlphaInfo, biWidth)));
    return true;
}

bool clsDib::LoadGifFile(const QString &path, bool release)
{
    const auto g = imaging::GIFtoDIB(path);
    if (!g)
        return false;
    m_TransIndex = g->transIndex;
    // Index 0 can be a real transparent colour, so this flag, not the index, says whether the
    // picture has one.
    m_blHasBlend = g->hasTransparent;
    m_blHasPalTrans = true;
    if (!readDib(g->dib))
        return false;
    keepOrRelease(g->dib, release);
    setRowBytes();
    return true;
}

bool clsDib::LoadBmpFile(const QString &path, bool release)
{
    const auto d = imaging::BMPtoDIB(path);
    if (!d)
        return false;
    const quint32 hs = u32(d->info, 0);
    if (hs == 12) {
        // OS/2 header: widened to the 40-byte header, RGB triples to RGBQUADs.
        QByteArray h = header(qint16(u16(d->info, 4)), qint16(u16(d->info, 6)), u16(d->info, 10));
        put16(h, biPlanes, u16(d->info, 8));
        put32(h, biSizeImage, 0);
        m_BitmapInfo = emptyInfo();
        std::memcpy(m_BitmapInfo.data(), h.constData(), kHeaderSize);
        // Triple i sits at 12 + 3i and goes to entry 40 + 4i, so the second colour moves from byte
        // 15 to byte 44. The fourth byte stays 0, and the loop ends at 256 entries or where the
        // data runs out.
        for (int i = 0; 12 + i * 3 + 3 <= d->info.size() && i < 256; ++i)
            std::memcpy(m_BitmapInfo.data() + kHeaderSize + i * 4, d->info.constData() + 12 + i * 3, 3);
        current() = d->bits;
    } else if (hs != kHeaderSize || !readDib(*d)) {
        return false;
    }
    keepOrRelease(*d, release);
    setRowBytes();
    return true;
}

bool clsDib::SethMemDib(HLOCAL info, HLOCAL bits)
{
    clearImage();
    if (!IsLocalHandleValid(info) || !IsLocalHandleValid(bits) || GetLocalHandleSize(info) < kHeaderSize)
        return false;
    const uchar *pi = LockLocalHandle(info);
    const uchar *pb = LockLocalHandle(bits);
    if (!pi || !pb)
        return false;
    const qint64 infoSize = GetLocalHandleSize(info), bitsSize = GetLocalHandleSize(bits);
    // The extra 124 bytes leave room for a header longer than 40 bytes in front of a full palette.
    const QByteArray block(reinterpret_cast<const char *>(pi), qsizetype(qMin<qint64>(infoSize, kInfoSize + 124)));
    QByteArray h = block.left(kHeaderSize);
    const int bc = u16(h, biBitCount);
    const qint32 w = i32(h, biWidth), ht = i32(h, biHeight);
    const quint32 comp = u32(h, biCompression);
    // A picture whose rows the bits block cannot hold is refused, so that no
    // later operation reads past it.
    if (!validDepth(bc) || !sizeAllowed(w, absHeight(ht), bc) || !(comp == BI_RGB || comp == BI_BITFIELDS)
        || bitsSize < rowBytes(bc, w) * absHeight(ht))
        return false;
    // The palette (or the masks) follows the header in the plug-in's block.
    const quint32 hs = u32(h, biSize);
    // The table starts where the header says it ends. A size below 40, or one beyond the copied
    // block, falls back to 40.
    const qint64 tableAt = hs >= kHeaderSize && hs <= quint32(block.size()) ? hs : kHeaderSize;
    // Three four-byte masks with BI_BITFIELDS, otherwise four bytes for each palette entry.
    const qint64 want = comp == BI_BITFIELDS ? 12 : qint64(paletteEntries(h)) * 4;
    std::memcpy(m_BitmapInfo.data(), h.constData(), kHeaderSize);
    // A table that is cut short is copied as far as it goes; the other entries keep the zeros from
    // clearImage.
    const qint64 have = qMin(want, qint64(block.size()) - tableAt);
    if (have > 0)
        std::memcpy(m_BitmapInfo.data() + kHeaderSize, block.constData() + tableAt, size_t(have));
    // This constructor makes a deep copy, so the picture no longer depends on the caller's memory
    // block.
    m_ColorBuffers[0] = QByteArray(reinterpret_cast<const char *>(pb), qsizetype(bitsSize));
    setRowBytes();
    return true;
}

bool clsDib::SaveJpg(const QString &path, qint32 quality)
{
    // Needs the kept decoder image, so it returns false after a load with release set and for a
    // picture taken over by SethMemDib.
    if (!m_KeptDibHandle)
        return false;
    return imaging::DIBtoJPG(toHostPath(path), *m_KeptDibHandle, quality);
}

QByteArray clsDib::SaveJpgBytes(qint32 quality) const
{
    // A plug-in's picture keeps no decoder image: its own buffer is the image.
    const imaging::Dib own{m_BitmapInfo, current()};
    return imaging::DIBtoJPGBytes(m_KeptDibHandle ? *m_KeptDibHandle : own, quality).value_or(QByteArray());
}

// ---- pixel formats ----

void clsDib::ChangeTopBottom()
{
    const qint64 rb = m_RowBytes, h = absHeight(height());
    const QByteArray &src = current();
    // With too few bytes for all rows nothing is changed, not even the sign of the height.
    if (rb <= 0 || src.size() < rb * h)
        return;
    QByteArray out(rb * h, '\0');
    for (qint64 y = 0; y < h; ++y)
        std::memcpy(out.data() + y * rb, src.constData() + (h - 1 - y) * rb, size_t(rb));
    // Row order and sign change together, so the picture looks the same afterwards; changing only
    // one would turn it upside down.
    put32(m_BitmapInfo, biHeight, quint32(-height()));
    const int other = 1 - m_CurrentBuffer;
    m_ColorBuffers[other] = out;
    m_ColorBuffers[m_CurrentBuffer].clear();
    m_CurrentBuffer = other;
    // The alpha plane is matched to the colours by stored row, so it has to be flipped with them.
    // Transparency by palette index has no rows and needs nothing.
    if (m_blHasBlend && !m_blHasPalTrans) {
        const qint64 arb = m_AlphaRowBytes, ah = absHeight(i32(m_AlphaInfo, biHeight));
        if (arb > 0 && m_ADib.size() >= arb * ah) {
            QByteArray a(arb * ah, '\0');
            for (qint64 y = 0; y < ah; ++y)
                std::memcpy(a.data() + y * arb, m_ADib.constData() + (ah - 1 - y) * arb, size_t(arb));
            m_ADib = a;
        }
        put32(m_AlphaInfo, biHeight, quint32(-i32(m_AlphaInfo, biHeight)));
    }
}

void clsDib::Change1to8()
{
    // Handles both 1-bit and 4-bit pictures, which is why Change4to8 simply calls it; other depths
    // are left as they are.
    if (bitCount() != 1 && bitCount() != 4)
        return;
    const int bits = bitCount();
    const qint64 w = width(), h = absHeight(height()), rb = m_RowBytes, rb8 = rowBytes(8, w);
    const QByteArray &src = current();
    if (src.size() < rb * h)
        return;
    QByteArray out(rb8 * h, '\0');
    for (qint64 y = 0; y < h; ++y) {
        const uchar *s = bytesOf(src) + y * rb;
        uchar *o = bytesOf(out) + y * rb8;
        // The leftmost pixel is in the highest bits. At 1 bit, pixel 10 is bit 5 of byte 1; at 4
        // bits, pixel 2 is the high half of byte 1 and pixel 3 the low half.
        for (qint64 x = 0; x < w; ++x)
            o[x] = bits == 1 ? (s[x / 8] >> (7 - x % 8)) & 1 : ((x & 1) ? s[x / 2] & 0x0F : s[x / 2] >> 4);
    }
    // The pixel values are still the same palette indexes, so the palette needs no change.
    put16(m_BitmapInfo, biBitCount, 8);
    put32(m_BitmapInfo, biSizeImage, quint32(rb8 * h));
    m_RowBytes = qint32(rb8);
    const int other = 1 - m_CurrentBuffer;
    m_ColorBuffers[other] = out;
    m_ColorBuffers[m_CurrentBuffer].clear();
    m_CurrentBuffer = other;
}

void clsDib::Change4to8() { Change1to8(); }

// Takes finished rows and makes header, row length and current buffer agree with them. The rows
// must already have the length rowBytes gives for the new depth, and m_RowBytes is set first
// because the image size is computed from it.
void clsDib::setWidened(QByteArray bits, int bitCount)
{
    put16(m_BitmapInfo, biBitCount, quint16(bitCount));
    m_RowBytes = qint32(rowBytes(bitCount, width()));
    put32(m_BitmapInfo, biSizeImage, quint32(qint64(m_RowBytes) * absHeight(height())));
    const int other = 1 - m_CurrentBuffer;
    m_ColorBuffers[other] = std::move(bits);
    m_ColorBuffers[m_CurrentBuffer].clear();
    m_CurrentBuffer = other;
}

void clsDib::Change24to32()
{
    const qint64 w = width(), h = absHeight(height()), rb = m_RowBytes;
    if (bitCount() != 24 || current().size() < rb * h)
        return;
    // 32-bit rows need no padding, so w * 4 is the full row length, while the source is still
    // stepped by its padded rb. The fourth byte stays 0 until an alpha step fills it.
    QByteArray out(w * 4 * h, '\0');
    for (qint64 y = 0; y < h; ++y)
        for (qint64 x = 0; x < w; ++x)
            std::memcpy(out.data() + (y * w + x) * 4, current().constData() + y * rb + x * 3, 3);
    setWidened(out, 32);
}

void clsDib::ChangeRGB16to32()
{
    const qint64 w = width(), h = absHeight(height()), rb = m_RowBytes;
    if (bitCount() != 16 || current().size() < rb * h)
        return;
    QByteArray out(w * 4 * h, '\0');
    uchar *o = bytesOf(out);
    for (qint64 y = 0; y < h; ++y)
        for (qint64 x = 0; x < w; ++x) {
            // Five bits per channel, blue lowest and red highest, each moved to the top of its
            // byte. The low three bits stay 0, so 0x7FFF becomes 248, 248, 248 and not 255.
            const unsigned v = qFromLittleEndian<quint16>(bytesOf(current()) + y * rb + x * 2);
            uchar *p = o + (y * w + x) * 4;
            p[0] = uchar((v & 31) * 8);
            p[1] = uchar((v / 4) & 248);
            p[2] = uchar((v / 128) & 248);
        }
    setWidened(out, 32);
}

void clsDib::bitFieldsTo32(int srcBits, bool inPlace)
{
    const qint64 w = width(), h = absHeight(height()), rb = m_RowBytes;
    if (bitCount() != srcBits || current().size() < rb * h)
        return;
    // Masks are unsigned; a zero mask gives 0 rather than a division by zero.
    const quint32 m[3] = {u32(m_BitmapInfo, 48), u32(m_BitmapInfo, 44), u32(m_BitmapInfo, 40)}; // blue, green, red
    // The bits that no colour mask claims are taken as the alpha mask of a 32-bit pixel.
    const quint32 rest = ~(m[0] | m[1] | m[2]);
    auto channel = [](quint32 v, quint32 mask) -> uchar {
        if (mask == 0)
            return 0;
        // Value and mask share the same bit position, so their ratio scales the channel without a
        // shift. With mask 0xF800 and masked value 0x8000 this is 32768 * 255 / 63488 = 131.6,
        // stored as 132.
        return uchar(RoundHalfEvenInt32(double(v & mask) * (255.0 / double(mask))));
    };
    QByteArray out = inPlace ? current() : QByteArray(w * 4 * h, '\0');
    // Taking the writable pointer detaches out from the current buffer, so the in-place case still
    // reads unchanged source pixels.
    uchar *o = bytesOf(out);
    const uchar *s = bytesOf(current());
    for (qint64 y = 0; y < h; ++y)
        for (qint64 x = 0; x < w; ++x) {
            const quint32 v = srcBits == 16 ? qFromLittleEndian<quint16>(s + y * rb + x * 2)
                                            : qFromLittleEndian<quint32>(s + y * rb + x * 4);
            uchar *p = o + (inPlace ? y * rb + x * 4 : (y * w + x) * 4);
            p[0] = channel(v, m[0]);
            p[1] = channel(v, m[1]);
            p[2] = channel(v, m[2]);
            p[3] = srcBits == 32 ? channel(v, rest) : 0;
        }
    // The pixels are now in plain blue, green, red order. Leaving BI_BITFIELDS set would let the
    // masks be applied a second time.
    put32(m_BitmapInfo, biCompression, BI_RGB);
    if (inPlace)
        current() = out;
    else
        setWidened(out, 32);
}

void clsDib::ChangeBF16to32() { bitFieldsTo32(16, false); }
void clsDib::ChangeBF32to32() { bitFieldsTo32(32, true); }

void clsDib::Change16to32()
{
    // Anything other than BI_RGB is read as having colour masks after the header.
    if (u32(m_BitmapInfo, biCompression) == BI_RGB)
        ChangeRGB16to32();
    else
        ChangeBF16to32();
}

void clsDib::Change8to32()
{
    const qint64 w = width(), h = absHeight(height()), rb = m_RowBytes;
    if (bitCount() != 8 || current().size() < rb * h)
        return;
    QByteArray out(w * 4 * h, '\0');
    for (qint64 y = 0; y < h; ++y)
        for (qint64 x = 0; x < w; ++x) {
            const int v = bytesOf(current())[y * rb + x];
            // Copies all four bytes of the entry, so alpha written into the palette beforehand
            // moves on to the pixels. Keying a palette picture before widening it relies on this.
            std::memcpy(out.data() + (y * w + x) * 4, m_BitmapInfo.constData() + kHeaderSize + v * 4, 4);
        }
    setWidened(out, 32);
}

void clsDib::BlendAlpha()
{
    const int bits = bitCount();
    uchar *pal = bytesOf(m_BitmapInfo) + kHeaderSize;
    const qint64 w = width(), h = absHeight(height()), rb = m_RowBytes;
    // Without transparency the alpha bytes are set to opaque, in the pixels or in the palette.
    // Depths of 16 and 24 bits have no such byte and stay unchanged.
    if (!m_blHasBlend) {
        if (bits == 32) {
            QByteArray &b = current();
            for (qint64 i = 3; i < b.size(); i += 4)
                b[i] = char(255);
        } else if (bits <= 8) {
            for (int i = 0; i < 256; ++i)
                pal[i * 4 + 3] = 255;
        }
        return;
    }
    if (bits == 32) {
        QByteArray &b = current();
        const qint64 arb = m_AlphaRowBytes;
        if (b.size() < rb * h)
            return;
        for (qint64 y = 0; y < h; ++y)
            for (qint64 x = 0; x < w; ++x) {
                const qint64 a = y * arb + x;
                // Pixels beyond the end of the alpha plane count as opaque.
                b[y * rb + x * 4 + 3] = a < m_ADib.size() ? m_ADib[a] : char(255);
            }
    } else if (bits <= 8) {
        if (m_eType == 3) {
            for (int i = 0; i < 256; ++i)
                pal[i * 4 + 3] = 255;
            // A GIF has one fully clear entry; all others were just made opaque.
            if (m_TransIndex >= 0 && m_TransIndex < 256)
                pal[m_TransIndex * 4 + 3] = 0;
        } else {
            // A PNG's tRNS entries carry their own alpha (soft edges of a
            // palette image), not only "clear".
            for (int i = 0; i < 256; ++i)
                pal[i * 4 + 3] = i < m_PalTransCount ? quint8(m_PalTransTable[i]) : 255;
        }
    }
}

// Returns width * height alpha bytes in stored row order, without padding. Whatever cannot be
// looked up stays 255, that is opaque.
QByteArray clsDib::GetAlphaTbl()
{
    const qint64 w = qMax(0, width()), h = absHeight(height());
    if (!m_blHasBlend)
        return QByteArray(w * h, char(255));
    QByteArray t(w * h, char(255));
    if (!m_blHasPalTrans) {
        const qint64 arb = m_AlphaRowBytes;
        for (qint64 y = 0; y < h; ++y)
            for (qint64 x = 0; x < w; ++x)
                if (y * arb + x < m_ADib.size())
                    t[y * w + x] = m_ADib[y * arb + x];
        return t;
    }
    // This changes the picture itself: after the call a 1-bit or 4-bit image with palette
    // transparency is stored with 8 bits.
    if (bitCount() == 1 || bitCount() == 4)
        Change1to8();
    // One byte per pixel, without the row padding of the colour buffer.
    if (bitCount() != 8 || current().size() < qint64(m_RowBytes) * h)
        return t;
    for (qint64 y = 0; y < h; ++y)
        for (qint64 x = 0; x < w; ++x) {
            const int v = bytesOf(current())[y * m_RowBytes + x];
            if (m_eType == 3)
                t[y * w + x] = v == m_TransIndex ? char(0) : char(255);
            else
                t[y * w + x] = v < m_PalTransCount ? m_PalTransTable[v] : char(255);
        }
    return t;
}

// The callback gets four bytes in the order blue, green, red, alpha. Pictures of 16 or 24 bits
// would have only their palette area keyed, so MkAlphaTable widens them first.
template <typename F>
void clsDib::forEachKeyed(F key)
{
    // A 32-bit image is keyed per pixel, any other per palette entry.
    if (bitCount() == 32) {
        QByteArray &buf = current();
        for (qint64 i = 0; i + 4 <= buf.size(); i += 4)
            key(bytesOf(buf) + i);
    } else {
        for (int i = 0; i < 256; ++i)
            key(bytesOf(m_BitmapInfo) + kHeaderSize + i * 4);
    }
}

// Overwrites the alpha byte everywhere, so earlier alpha values are lost: 0 for the exact colour,
// 255 for the rest.
void clsDib::KeyExact(quint8 r, quint8 g, quint8 b)
{
    forEachKeyed([&](uchar *p) { p[3] = (p[0] == b && p[1] == g && p[2] == r) ? 0 : 255; });
}

void clsDib::KeySoft(quint8 r, quint8 g, quint8 b, qint32 amount)
{
    // Alpha grows with the squared colour distance up to this limit. For amount 10 the limit is
    // 101, so a colour 5 away in one channel gets 25 * 255 / 101 = 63. The added 1 keeps the
    // divisor above zero.
    const qint64 t = qint64(amount) * amount + 1;
    forEachKeyed([&](uchar *p) {
        const qint64 d = qint64(p[2] - r) * (p[2] - r) + qint64(p[1] - g) * (p[1] - g) + qint64(p[0] - b) * (p[0] - b);
        p[3] = uchar(d < t ? d * 255 / t : 255);
    });
}

void clsDib::KeyBlur(quint8 r, quint8 g, quint8 b, qint32 amount)
{
    // The hard key comes first and is then softened. The widening below has to follow it, because
    // a blurred alpha depends on position and a palette entry cannot hold that.
    KeyExact(r, g, b);
    if (bitCount() == 8)
        Change8to32();
    // The kernel is bounded so that a damaged amount cannot demand an endless blur.
    const qint64 n = qBound(0, amount, 255);
    const qint64 w = width(), h = absHeight(height());
    QByteArray &buf = current();
    if (bitCount() != 32 || n == 0 || w <= 0 || buf.size() < w * 4 * h)
        return;
    // The tent weights (n + 1 - |dx|)(n + 1 - |dy|) are separable: rows first,
    // then columns, over the plane extended by its edge pixels.
    std::vector<qint64> across(size_t(w * h));
    uchar *p = bytesOf(buf);
    for (qint64 y = 0; y < h; ++y)
        for (qint64 x = 0; x < w; ++x) {
            qint64 s = 0;
            // Positions outside the row use the nearest edge pixel, so the weights add up to the
            // same sum at the border as in the middle.
            for (qint64 dx = -n; dx <= n; ++dx)
                s += (n + 1 - (dx < 0 ? -dx : dx)) * p[(y * w + qBound<qint64>(0, x + dx, w - 1)) * 4 + 3];
            across[size_t(y * w + x)] = s;
        }
    // The weights of one direction add up to (n + 1) squared, so both give the fourth power. For n
    // = 1 they are 1, 2, 1 and the total is 16; a lone clear pixel among opaque ones ends at 255 *
    // 12 / 16 = 191.
    const qint64 total = (n + 1) * (n + 1) * (n + 1) * (n + 1);
    for (qint64 y = 0; y < h; ++y)
        for (qint64 x = 0; x < w; ++x) {
            qint64 s = 0;
            for (qint64 dy = -n; dy <= n; ++dy)
                s += (n + 1 - (dy < 0 ? -dy : dy)) * across[size_t(qBound<qint64>(0, y + dy, h - 1) * w + x)];
            p[(y * w + x) * 4 + 3] = uchar(s / total);
        }
}

void clsDib::MkAlphaTable(quint8 red, quint8 green, quint8 blue, bool buildAlpha, qint32 edgeMode, qint32 edgeAmount)
{
    // Keying needs an alpha byte in each pixel or palette entry, so pictures are first brought to
    // 32 bits or to an 8-bit palette.
    switch (bitCount()) {
    case 32:
        if (u32(m_BitmapInfo, biCompression) == BI_BITFIELDS)
            ChangeBF32to32();
        break;
    case 24: Change24to32(); break;
    case 16: Change16to32(); break;
    case 1: Change1to8(); break;
    case 4: Change4to8(); break;
    default: break;
    }
    if (edgeAmount == 0)
        KeyExact(red, green, blue);
    else if (edgeMode == 1)
        KeySoft(red, green, blue, edgeAmount);
    else
        KeyBlur(red, green, blue, edgeAmount);
    if (buildAlpha) {
        // The alpha image is read from the fourth byte of every pixel: a
        // palette image carries its key in the palette entries until widened.
        if (bitCount() == 8)
            Change8to32();
        m_AlphaInfo = emptyInfo();
        put32(m_AlphaInfo, biSize, kHeaderSize);
        put32(m_AlphaInfo, biWidth, quint32(width()));
        put32(m_AlphaInfo, biHeight, quint32(height()));
        put16(m_AlphaInfo, biPlanes, u16(m_BitmapInfo, biPlanes));
        put16(m_AlphaInfo, biBitCount, 8);
        put32(m_AlphaInfo, biSizeImage, quint32(current().size() / 4));
        // This plane is packed with one byte per pixel and no padding, unlike a decoded one, whose
        // row length comes from rowBytes.
        m_AlphaRowBytes = width();
        m_ADib = QByteArray(current().size() / 4, '\0');
        for (qint64 i = 0; i < m_ADib.size(); ++i)
            m_ADib[i] = current()[i * 4 + 3];
    }
}

// ---- drawing ----

void clsDib::BlendPalette(QByteArray &info) const
{
    uchar *pal = bytesOf(info) + kHeaderSize;
    // The lowest byte of the blend colour is blue, matching the byte order of entries and pixels:
    // 0xFF8000 gives blue 0, green 128, red 255.
    const uchar bg[3] = {uchar(m_BlendColor), uchar(m_BlendColor >> 8), uchar(m_BlendColor >> 16)};
    if (m_eType == 3) {
        if (m_TransIndex >= 0 && m_TransIndex < 256)
            std::memcpy(pal + m_TransIndex * 4, bg, 3);
        return;
    }
    for (int i = 0; i < m_PalTransCount && i < 256; ++i) {
        // The table holds plain chars; without the cast an alpha of 255 could be read as -1.
        const int a = static_cast<uchar>(m_PalTransTable[i]);
        for (int c = 0; c < 3; ++c)
            pal[i * 4 + c] = blendByte(pal[i * 4 + c], a, bg[c]);
        pal[i * 4 + 3] = 0;
    }
}

void clsDib::BlendWithAlphaDib(QByteArray &info, QByteArray &bits) const
{
    const int bc = bitCount();
    const qint64 w = width(), h = absHeight(height()), rb = m_RowBytes, arb = m_AlphaRowBytes;
    const uchar bg[3] = {uchar(m_BlendColor), uchar(m_BlendColor >> 8), uchar(m_BlendColor >> 16)};
    const QByteArray &src = current();
    // A 16-bit picture, or one with missing rows, is passed on unblended.
    if (src.size() < rb * h || (bc != 24 && bc != 32 && bc > 8))
        return;
    auto alphaAt = [&](qint64 x, qint64 y) -> int {
        const qint64 i = y * arb + x;
        return i < m_ADib.size() ? static_cast<uchar>(m_ADib[i]) : 255;
    };
    if (bc >= 24) {
        bits = src;
        const int step = bc / 8;
        for (qint64 y = 0; y < h; ++y)
            for (qint64 x = 0; x < w; ++x) {
                // The first write detaches bits from the stored buffer, so only the copy is
                // blended.
                uchar *p = bytesOf(bits) + y * rb + x * step;
                const int a = alphaAt(x, y);
                for (int c = 0; c < 3; ++c)
                    p[c] = blendByte(p[c], a, bg[c]);
                if (step == 4)
                    p[3] = 0;
            }
        return;
    }
    // Palette images become 24 bits, the pixel value taken as a grey level.
    const qint64 rb24 = rowBytes(24, w);
    QByteArray out(rb24 * h, '\0');
    for (qint64 y = 0; y < h; ++y)
        for (qint64 x = 0; x < w; ++x) {
            const uchar *s = bytesOf(src) + y * rb;
            const int v = bc == 8 ? s[x] : bc == 4 ? ((x & 1) ? s[x / 2] & 0x0F : s[x / 2] >> 4) : (s[x / 8] >> (7 - x % 8)) & 1;
            const int a = alphaAt(x, y);
            for (int c = 0; c < 3; ++c)
                out[y * rb24 + x * 3 + c] = char(blendByte(v, a, bg[c]));
        }
    // The header copy has to describe the new 24-bit rows, or the image built from it would read
    // them at the old depth.
    put16(info, biBitCount, 24);
    put32(info, biSizeImage, quint32(out.size()));
    put32(info, biClrUsed, 0);
    bits = out;
}

// Hands out copies that share their data with the picture until blending writes to them. Blending
// needs both the switch m_blBlend and a picture with transparency.
void clsDib::DrawingSource(QByteArray &info, QByteArray &bits) const
{
    info = m_BitmapInfo;
    bits = current();
    if (!m_blBlend || !m_blHasBlend)
        return;
    if (m_blHasPalTrans)
        BlendPalette(info);
    else
        BlendWithAlphaDib(info, bits);
}

void clsDib::Draw(QPainter &hdc, qint32 x, qint32 y) const
{
    QByteArray info, bits;
    DrawingSource(info, bits);
    const QImage img = imaging::dibToImage(info, bits);
    if (!img.isNull())
        hdc.drawImage(QPoint(x, y), img);
}

void clsDib::StretchDraw(QPainter &hdc, qint32 x, qint32 y, qint32 width, qint32 height, bool halftone) const
{
    QByteArray info, bits;
    DrawingSource(info, bits);
    const QImage img = imaging::dibToImage(info, bits);
    if (img.isNull())
        return;
    // Saving and restoring the painter keeps the smoothing setting from affecting what the caller
    // draws next.
    hdc.save();
    hdc.setRenderHint(QPainter::SmoothPixmapTransform, halftone);
    hdc.drawImage(QRect(x, y, width, height), img);
    hdc.restore();
}

// Shrinks to the box in proportion and never enlarges. Cross-multiplying in 64 bits compares the
// proportions without fractions or overflow. In a 200 x 200 box, 400 x 300 becomes 200 x 150 and
// 300 x 400 becomes 150 x 200.
void clsDib::FitSize(qint32 &w, qint32 &h, qint32 boxWidth, qint32 boxHeight)
{
    if (qint64(w) * boxHeight < qint64(h) * boxWidth && h > boxHeight) {
        w = qint32(qint64(w) * boxHeight / h);
        h = boxHeight;
    } else if (w > boxWidth) {
        h = qint32(qint64(h) * boxWidth / w);
        w = boxWidth;
    }
}

void clsDib::AjustDraw(QPainter &hdc, qint32 x, qint32 y, qint32 boxWidth, qint32 boxHeight, bool halftone) const
{
    // The stored height is negative for top-down pictures, so its absolute value is fitted.
    qint32 w = width(), h = qint32(absHeight(height()));
    FitSize(w, h, boxWidth, boxHeight);
    // The unused space is split evenly: a 200 x 150 result in a 200 x 200 box starts 25 pixels
    // below its top.
    StretchDraw(hdc, x + (boxWidth - w) / 2, y + (boxHeight - h) / 2, w, h, halftone);
}

} // namespace vantor
