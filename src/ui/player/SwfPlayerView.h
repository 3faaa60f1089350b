#pragma once
// A window that shows a player: paints its current frame fitted into the
// widget and passes the pointer on to the movie's buttons. The player can
// also be driven and painted while this widget is hidden.
#include "player/SwfPlayer.h"

#include <QWidget>

namespace vantor {

class SwfPlayerView : public QWidget {
    Q_OBJECT
public:
    explicit SwfPlayerView(QWidget *parent = nullptr);

    SwfPlayer &player() { return m_player; }
    const SwfPlayer &player() const { return m_player; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    SwfPlayer m_player;
};

} // namespace vantor
