// Video: embedded, the placement's ratio is the frame number shown; with a
// stream attached by a script, the stream's picture at its time. Either is
// drawn over the video's size.
#include "player/SwfRenderer.h"

#include "player/SwfVideoFeed.h"
#include "player/SwfVideoFrames.h"
#include "swf/format/SWFTwips.h"

namespace vantor {

namespace {
const QColor NoPictureGrey(64, 64, 64);
constexpr int NoDeblocking = 1; // Video.deblocking
} // namespace

void SwfRenderer::drawVideo(QPainter &p, const SwfDisplayItem &item, const QTransform &m, const SwfCxForm &cx)
{
    const auto *v = static_cast<const SwfVideoChar *>(item.character);
    const QRectF area(0, 0, double(v->width) * SwfTwipsPerPixel, double(v->height) * SwfTwipsPerPixel);
    SwfVideoSlot *slot = item.video.get();
    const bool streamed = slot && slot->feed;
    // Cleared by a script: nothing shows until another frame comes.
    if (slot && slot->clearedFrame >= 0) {
        if (slot->clearedFrame == (streamed ? slot->feed->frameAt() : item.ratio))
            return;
        slot->clearedFrame = -1;
    }
    QImage picture;
    if (streamed)
        picture = slot->feed->picture(slot->deblocking != NoDeblocking);
    else if (v->frames)
        picture = v->frames->picture(item.ratio);
    p.setWorldTransform(m);
    if (picture.isNull() && streamed)
        return; // no frame of the stream yet: nothing shows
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
    // The stream's (or the script's) smoothing, as the player's quality allows it.
    const bool smoothing = v->smoothing || (slot && slot->smoothing);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smoothing && m_high);
    p.drawImage(area, picture);
    p.restore();
}

} // namespace vantor
