/*
 * Holds one bitmap, fills it and draws it into picture boxes or plain images. Files, resources and
 * newly allocated bitmaps pass through adopt, which fixes the pixel format and records whether the
 * object made the bitmap itself. Unscaled drawing ends in Draw2, which combines pixels by hand;
 * scaled drawing goes through QPainter and ignores the mask. Filling the object again drops the
 * mask, so CreateMask has to follow the load and precede masked drawing.
 */
#include "ui/controls/clsPicture.h"
#include "platform/imaging.h"

#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "ui/controls/PictureBox.h"

#include <QPainter>

namespace vantor {

void clsPicture::adopt(QImage image, bool own)
{
    // Draw2 reads scan lines as 32-bit QRgb values, so other formats are converted here; a file's
    // alpha channel is not kept.
    m_image = image.convertToFormat(QImage::Format_RGB32);
    m_loaded = true;
    m_own = own;
}

// QImage shares pixels by reference count, so the local copy keeps them alive while UnLoad
// releases the member. A picture from a file or resource yields a null image, yet is unloaded all
// the same.
QImage clsPicture::UnloadWithOutBmp()
{
    QImage taken = hBmp() ? m_image : QImage();
    UnLoad();
    return taken;
}

void clsPicture::UnLoad()
{
    if (!m_loaded)
        return;
    m_image = QImage();
    m_loaded = false;
    m_own = false;
    m_mask.reset();
}

QImage *clsPicture::CreateDDB(int width, int height, VbColor fill)
{
    const QSize size(std::max(1, width), std::max(1, height));
    // Reuse requires that nobody else shares the pixels: filling a shared image would first detach
    // it into a new buffer.
    if (hBmp() && m_image.size() == size && m_image.format() == QImage::Format_RGB32 && m_image.isDetached()) {
        // The same size again (the canvas's buffer, each project opened):
        // the memory held is cleared rather than given back and taken anew,
        // page by page.
        m_mask.reset();
        m_image.fill(0xFF000000);
    } else {
        UnLoad();
        QImage image(size, QImage::Format_RGB32);
        image.fill(0xFF000000);
        adopt(image, true);
    }
    if (fill != 0) {
        GdiPainter g(m_image);
        g.fillRect(0, 0, width, height, fill);
    }
    return &m_image;
}

QImage *clsPicture::Load(const QString &fileName)
{
    // Unloading first means a failed read leaves the object empty instead of keeping the previous
    // picture.
    UnLoad();
    const QImage image = imaging::ReadImageFile(fileName);
    if (image.isNull())
        return nullptr;
    adopt(image, false);
    return &m_image;
}

QImage *clsPicture::LoadRes(int resourceNumber, const QString &format)
{
    UnLoad();
    const QString path = QStringLiteral(":/vantor/%1.%2").arg(resourceNumber).arg(format.toLower());
    QImage image;
    if (!image.load(path) || image.isNull())
        raiseError(ErrNo::ResourceNotFound, QStringLiteral("clsPicture"),
                   QStringLiteral("リソース %1 は見つかりません。").arg(resourceNumber));
    adopt(image, false);
    return &m_image;
}

// Splits the picture in two: pixels of the key colour turn white here and stay black in the mask,
// all others turn white in the mask. The picture itself is changed, so a second call with the same
// colour no longer finds those pixels unless the key is white.
void clsPicture::CreateMask(VbColor color)
{
    if (!m_loaded)
        return;
    auto mask = std::make_unique<clsPicture>();
    mask->CreateDDB(m_image.width(), m_image.height(), 0);
    const QRgb key = toRgb(color) & 0xFFFFFF;
    for (int y = 0; y < m_image.height(); ++y)
        for (int x = 0; x < m_image.width(); ++x) {
            if ((m_image.pixel(x, y) & 0xFFFFFF) == key)
                m_image.setPixel(x, y, 0xFFFFFFFF);
            else
                mask->m_image.setPixel(x, y, 0xFFFFFFFF);
        }
    m_mask = std::move(mask);
}

// Rewrites only the picture; an existing mask keeps its shape.
void clsPicture::ChangeColor(VbColor oldColor, VbColor newColor)
{
    if (!m_loaded)
        return;
    const QRgb from = toRgb(oldColor) & 0xFFFFFF, to = toRgb(newColor);
    for (int y = 0; y < m_image.height(); ++y)
        for (int x = 0; x < m_image.width(); ++x)
            if ((m_image.pixel(x, y) & 0xFFFFFF) == from)
                m_image.setPixel(x, y, to);
}

void clsPicture::Draw2(QImage *target, int x, int y, int w, int h, int srcX, int srcY, int rop)
{
    if (!m_loaded || !target || w <= 0 || h <= 0)
        return;
    // Pixel by pixel, so that OR and AND act on the colour bits exactly.
    const QRect dst = QRect(x, y, w, h) & target->rect();
    for (int ty = dst.top(); ty <= dst.bottom(); ++ty) {
        // Clipping the target keeps the source aligned: with x = -3 and srcX = 0, the first
        // visible column 0 reads source column 3.
        const int sy = srcY + ty - y;
        if (sy < 0 || sy >= m_image.height())
            continue;
        const QRgb *src = reinterpret_cast<const QRgb *>(m_image.constScanLine(sy));
        QRgb *out = reinterpret_cast<QRgb *>(target->scanLine(ty));
        for (int tx = dst.left(); tx <= dst.right(); ++tx) {
            const int sx = srcX + tx - x;
            if (sx < 0 || sx >= m_image.width())
                continue;
            const QRgb s = src[sx] & 0xFFFFFF, d = out[tx] & 0xFFFFFF;
            // A code other than SrcPaint or SrcAnd copies.
            const QRgb v = rop == Rop::SrcPaint ? (s | d) : rop == Rop::SrcAnd ? (s & d) : s;
            out[tx] = 0xFF000000 | v;
        }
    }
}

void clsPicture::Draw(PictureBox *box, int x, int y, int rop)
{
    if (box)
        Draw2(&box->image(), x, y, m_image.width(), m_image.height(), 0, 0, rop);
}

void clsPicture::ScaleDraw(PictureBox *box, int x, int y, float sx, float sy, bool halftone)
{
    if (!m_loaded || !box)
        return;
    const int w = int(vb::RoundHalfEven(double(float(m_image.width()) * sx)));
    const int h = int(vb::RoundHalfEven(double(float(m_image.height()) * sy)));
    QPainter p(&box->image());
    p.setRenderHint(QPainter::SmoothPixmapTransform, halftone);
    p.drawImage(QRect(x, y, w, h), m_image);
}

void FitSize(int &pw, int &ph, int w, int h)
{
    // Cross-multiplied in 64 bits, this asks whether the picture is narrower in proportion than
    // the area, so that height is the limit. 300x400 into 200x200 gives 60000 < 80000, hence
    // 150x200.
    if (qint64(pw) * h < qint64(ph) * w && ph > h) {
        pw = ph ? int(qint64(pw) * h / ph) : pw;
        ph = h;
    } else if (pw > w) {
        ph = pw ? int(qint64(ph) * w / pw) : ph;
        pw = w;
    }
}

void clsPicture::StretchDraw(PictureBox *box, int x, int y, int w, int h, bool halftone)
{
    if (!m_loaded || !box)
        return;
    if (w == -1)
        w = int(vb::RoundHalfEven(box->ScaleWidth()));
    if (h == -1)
        h = int(vb::RoundHalfEven(box->ScaleHeight()));
    int pw = m_image.width(), ph = m_image.height();
    FitSize(pw, ph, w, h);
    QPainter p(&box->image());
    p.setRenderHint(QPainter::SmoothPixmapTransform, halftone);
    // The fitted picture is centred: 150 wide in 200 leaves 25 on the left.
    p.drawImage(QRect(x + (w - pw) / 2, y + (h - ph) / 2, pw, ph), m_image);
}

void clsPicture::MaskDraw(PictureBox *box, int x, int y)
{
    if (box)
        MaskDraw2(&box->image(), x, y, m_image.width(), m_image.height(), 0, 0);
}

// The order matters. OR with the mask whitens opaque pixels, and AND then puts the picture's
// colour there; where the mask is black, OR keeps the target and AND with white leaves it alone.
// Without a mask nothing is drawn.
void clsPicture::MaskDraw2(QImage *target, int x, int y, int w, int h, int srcX, int srcY)
{
    if (!m_mask)
        return;
    if (m_mask->m_loaded)
        m_mask->Draw2(target, x, y, w, h, srcX, srcY, Rop::SrcPaint);
    if (m_loaded)
        Draw2(target, x, y, w, h, srcX, srcY, Rop::SrcAnd);
}

} // namespace vantor
