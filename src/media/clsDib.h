#pragma once
// One decoded image as a device-independent bitmap: a BITMAPINFO (header and
// 256 palette entries), the pixel rows, and its transparency as an 8-bit
// alpha image beside the colour image or as palette transparency. Loads BMP,
// PNG, JPEG and GIF files, takes a plug-in's picture, widens images to 32 bits
// with their transparency or a colour key in the fourth byte, gives the alpha
// per pixel, draws itself, and writes the decoded image as a JPEG file.
#include "media/modMemory.h"
#include "platform/imaging.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QPainter;

namespace vantor {

class clsDib {
public:
    clsDib();
    ~clsDib();
    clsDib(const clsDib &) = delete;
    clsDib &operator=(const clsDib &) = delete;

    // Source type: 0 other or none, 1 BMP, 2 PNG, 3 GIF, 4 JPEG.
    qint32 eType() const { return m_eType; }
    void seteType(qint32 v) { m_eType = v; }
    // True when the rows are stored bottom-up (biHeight >= 0); setting the
    // other value reverses the rows.
    bool blBottomUp() const;
    void setblBottomUp(bool v);
    bool blBlend() const { return m_blBlend; }
    void setblBlend(bool v) { m_blBlend = v; }
    bool blHasBlend() const { return m_blHasBlend; }
    void setblHasBlend(bool v) { m_blHasBlend = v; }
    bool blHasPalTrans() const { return m_blHasPalTrans; }
    void setblHasPalTrans(bool v) { m_blHasPalTrans = v; }
    // Background of blended drawing; its bytes 0, 1, 2 mix into pixel bytes
    // 0, 1, 2 (blue, green, red of the DIB).
    quint32 BlendColor() const { return m_BlendColor; }
    void setBlendColor(quint32 v) { m_BlendColor = v; }
    // A copy of the current colour buffer; setting stores a copy as buffer 0.
    QByteArray dib() const { return m_ColorBuffers[m_CurrentBuffer]; }
    void setdib(const QByteArray &bits);
    QByteArray ADib() const { return m_ADib; }
    void setADib(const QByteArray &bits) { m_ADib = bits; }
    // The 1064-byte BITMAPINFO and its 40-byte header.
    QByteArray BitmapInfo() const { return m_BitmapInfo; }
    QByteArray InfoHeader() const { return m_BitmapInfo.left(40); }

    // Drawing onto a painter; the stored image never changes.
    void Draw(QPainter &hdc, qint32 x, qint32 y) const;
    void StretchDraw(QPainter &hdc, qint32 x, qint32 y, qint32 width, qint32 height, bool halftone) const;
    void AjustDraw(QPainter &hdc, qint32 x, qint32 y, qint32 boxWidth, qint32 boxHeight, bool halftone) const;
    // The BITMAPINFO and bits that drawing shows (blended when the image has
    // transparency and blBlend is on).
    void DrawingSource(QByteArray &info, QByteArray &bits) const;
    // Fits w x h into the box without enlarging it.
    static void FitSize(qint32 &w, qint32 &h, qint32 boxWidth, qint32 boxHeight);

    void DeleteDIBHandle();
    bool SethMemDib(HLOCAL info, HLOCAL bits);
    // path in host or stored form; release False keeps the decoded image for SaveJpg.
    bool LoadFromFile(const QString &path, bool release);
    bool SaveJpg(const QString &path, qint32 quality);
    // The kept image (or, without one, the image held) encoded as JPEG file
    // bytes; empty when there is no picture or the encoder fails.
    QByteArray SaveJpgBytes(qint32 quality) const;

    void ChangeBF32to32();
    void Change24to32();
    void ChangeRGB16to32();
    void ChangeBF16to32();
    void Change8to32();
    void Change4to8();
    void Change1to8();
    void Change16to32();
    void ChangeTopBottom();
    void BlendAlpha();
    QByteArray GetAlphaTbl();
    void MkAlphaTable(quint8 red, quint8 green, quint8 blue, bool buildAlpha, qint32 edgeMode, qint32 edgeAmount);

    // State the loaders fill, for the windows and for tests.
    qint32 RowBytes() const { return m_RowBytes; }
    qint32 AlphaRowBytes() const { return m_AlphaRowBytes; }
    QByteArray AlphaInfo() const { return m_AlphaInfo; }
    qint32 TransIndex() const { return m_TransIndex; }
    QByteArray PalTransTable() const { return m_PalTransTable; }
    qint32 PalTransCount() const { return m_PalTransCount; }
    bool hasKeptDib() const { return m_KeptDibHandle != nullptr; }

private:
    void clearImage();
    void setRowBytes();
    bool readDib(const imaging::Dib &d);
    void keepOrRelease(const imaging::Dib &d, bool release);
    static bool loadersExtension(const QString &ext);
    bool loadByExtension(const QString &path, bool release);
    bool LoadBmpFile(const QString &path, bool release);
    bool LoadPngFile(const QString &path, bool release);
    bool LoadGifFile(const QString &path, bool release);
    bool LoadJpgFile(const QString &path, bool release);
    // Makes `bits` the current buffer of a 32-bit image.
    void setWidened(QByteArray bits, int bitCount);
    void bitFieldsTo32(int srcBits, bool inPlace);
    template <typename F>
    void forEachKeyed(F key);
    void KeyExact(quint8 r, quint8 g, quint8 b);
    void KeySoft(quint8 r, quint8 g, quint8 b, qint32 amount);
    void KeyBlur(quint8 r, quint8 g, quint8 b, qint32 amount);
    void BlendPalette(QByteArray &info) const;
    void BlendWithAlphaDib(QByteArray &info, QByteArray &bits) const;

    qint32 width() const;
    qint32 height() const; // biHeight as stored
    int bitCount() const;
    QByteArray &current() { return m_ColorBuffers[m_CurrentBuffer]; }
    const QByteArray &current() const { return m_ColorBuffers[m_CurrentBuffer]; }

    std::shared_ptr<const imaging::Dib> m_KeptDibHandle;
    qint32 m_eType = 0;
    bool m_blBlend = true;
    bool m_blHasBlend = false;
    bool m_blHasPalTrans = false;
    QByteArray m_PalTransTable;
    qint32 m_PalTransCount = 0;
    qint32 m_TransIndex = 0;
    quint32 m_BlendColor = 0;
    QByteArray m_BitmapInfo;
    QByteArray m_ColorBuffers[2];
    int m_CurrentBuffer = 0;
    qint32 m_RowBytes = 0;
    QByteArray m_AlphaInfo;
    QByteArray m_ADib;
    qint32 m_AlphaRowBytes = 0;
};

} // namespace vantor
