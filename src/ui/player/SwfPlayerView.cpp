#include "ui/player/SwfPlayerView.h"

#include <QMouseEvent>
#include <QPainter>

namespace vantor {

SwfPlayerView::SwfPlayerView(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_player, &SwfPlayer::updated, this, qOverload<>(&QWidget::update));
}

void SwfPlayerView::paintEvent(QPaintEvent *)
{
    m_player.setSize(size()); // hidden widgets get no resize event
    QPainter p(this);
    m_player.render(p, QRectF(rect()));
}

void SwfPlayerView::resizeEvent(QResizeEvent *event)
{
    m_player.setSize(size());
    QWidget::resizeEvent(event);
}

void SwfPlayerView::mouseMoveEvent(QMouseEvent *event)
{
    m_player.setSize(size());
    m_player.pointerMove(event->position());
}

void SwfPlayerView::mousePressEvent(QMouseEvent *event)
{
    m_player.setSize(size());
    if (event->button() == Qt::LeftButton)
        m_player.pointerPress(event->position());
}

void SwfPlayerView::mouseReleaseEvent(QMouseEvent *event)
{
    m_player.setSize(size());
    if (event->button() == Qt::LeftButton)
        m_player.pointerRelease(event->position());
}

void SwfPlayerView::leaveEvent(QEvent *event)
{
    m_player.pointerLeave();
    QWidget::leaveEvent(event);
}

} // namespace vantor
