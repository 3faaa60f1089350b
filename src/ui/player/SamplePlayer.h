#pragma once
// The sample movies of the dialogs (text sample, button and effect
// previews, 9-slice editor): a player of the dialog's own, loaded anew from
// its file, stopped on one frame, in high quality, on the canvas player's
// background colour, painted into the dialog's back buffer.
#include "player/SwfPlayer.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace vantor {

class SamplePlayer {
public:
    SamplePlayer();

    // Reads the movie anew (the file may be rewritten between loads) and
    // shows frame 1 stopped; false (with lastError) when it cannot be read.
    bool load(const QString &path);
    void unload();
    bool isLoaded() const { return m_player.isLoaded(); }
    QString lastError() const { return m_player.lastError(); }
    // 0xRRGGBB; the main window's canvas colour by default.
    void setBackgroundColor(quint32 rgb);
    // 0-based.
    void setFrameNum(int frame);
    int totalFrames() const { return m_player.totalFrames(); }
    // Paints the frame fitted into target, keeping its aspect: a target of
    // exactly the movie's aspect maps pixel for pixel.
    void render(QPainter &painter, const QRectF &target) const;
    SwfPlayer &player() { return m_player; }

private:
    SwfPlayer m_player;
};

} // namespace vantor
