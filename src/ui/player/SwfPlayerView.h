#pragma once
// A window that shows a player: paints its current frame fitted into the
// widget and passes the pointer, the wheel and the keys on to the movie, as
// the stand-alone Flash Player does while its window has the focus (every
// key, Tab and Escape included, goes to the movie). It takes the focus only
// where its window lets it (a focus policy set by the window: a preview
// inside a dialog stays out of the dialog's Tab order). The player can also
// be driven and painted while this widget is hidden.
#include "player/SwfPlayer.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <utility>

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
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // Tab and Shift+Tab reach the movie instead of moving the focus on.
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    // Keys held while the focus leaves are let go, so none stays down in the
    // movie; the movie's caret shows while the view has the keys.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The movie's Shift follows what a key event says is held, so that
    // Shift+Tab goes back even where the Shift key's own press was not seen.
    void followShift(const QKeyEvent *event);

    SwfPlayer m_player;
    QImage m_frame; // the last frame drawn, in device pixels
    int m_wheelEighths = 0; // what the wheel turned short of a whole notch
    QList<std::pair<int, int>> m_held; // the keys down (code, character), in the order pressed
};

} // namespace vantor
