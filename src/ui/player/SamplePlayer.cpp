/*
 * Wraps one SwfPlayer that shows a movie file on a single still frame. load() opens and stops it,
 * setFrameNum() picks the frame, and render() paints it.
 */
#include "ui/player/SamplePlayer.h"

#include "ui/shell/MainWindowServices.h"

namespace vantor {

SamplePlayer::SamplePlayer()
{
    m_player.setQuality(1);
    m_player.setLoop(false);
    if (MainWindowServices *main = mainWindow())
        setBackgroundColor(main->canvasBackgroundColor());
}

bool SamplePlayer::load(const QString &path)
{
    // Switching first to the name unload() uses lets go of the movie shown, so the same path is
    // read again.
    m_player.setMovie(QStringLiteral("Window"));
    m_player.setMovie(path);
    if (!m_player.isLoaded())
        return false;
    m_player.stop();
    return true;
}

void SamplePlayer::unload() { m_player.setMovie(QStringLiteral("Window")); }

void SamplePlayer::setBackgroundColor(quint32 rgb) { m_player.setBackgroundColor(int(rgb & 0xFFFFFF)); }

void SamplePlayer::setFrameNum(int frame)
{
    if (m_player.isLoaded())
        m_player.setFrameNum(frame);
}

void SamplePlayer::render(QPainter &painter, const QRectF &target) const { m_player.render(painter, target); }

} // namespace vantor
