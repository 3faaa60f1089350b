// Embedded video: the placement's ratio is the frame number shown.
#include "player/SwfRenderer.h"

#include "player/SwfVideoFrames.h"

namespace vantor {

namespace {
constexpr double TwipsPerPixel = 20.0;
const QColor NoPictureGrey(64, 64, 64);
} // namespace

void SwfRenderer::drawVideo(QPainter &p, const SwfDisplayItem &item, const QTransform &m, const SwfCxForm &cx)
{
    const auto *v = static_cast<const SwfVideoChar *>(item.character);
    const QRectF area(0, 0, v->width * TwipsPerPixel, v->height * TwipsPerPixel);
    QImage picture = v->frames ? v->frames->picture(item.ratio) : QImage();
    p.setWorldTransform(m);
    if (picture.isNull()) {
        // No frame to show (an empty stream, a codec we lack): where the video would be.
        p.fillRect(area, cx.apply(NoPictureGrey));
        return;
    }
    if (!cx.isIdentity()) {
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                line[x] = cx.apply(QColor::fromRgba(line[x])).rgba();
        }
    }
    p.save();
    // The stream's smoothing flag, as the player's quality allows it.
    p.setRenderHint(QPainter::SmoothPixmapTransform, v->smoothing && m_high);
    p.drawImage(area, picture);
    p.restore();
}

} // namespace vantor
