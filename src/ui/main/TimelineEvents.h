#pragma once
// What the layer table, the timeline and the line-scale panel hear of the
// mouse and the keyboard, handed to the main window's handlers in the
// window's own terms: buttons 1 left and 2 right, the shift mask 1 Shift,
// 2 Ctrl, 4 Alt, key codes as the handlers compare them.
#include <QObject>
#include <QStringList>

class QDropEvent;
class QWidget;

namespace vantor {

class frmMain;

class TimelineEvents : public QObject {
    Q_OBJECT
public:
    TimelineEvents(frmMain &main, QWidget *dataTbl, QWidget *timeLine, QWidget *lineScale, QWidget *lineScaleBox);

    static int shiftMask(Qt::KeyboardModifiers modifiers);
    static int buttonOf(Qt::MouseButton button);
    static int buttonsOf(Qt::MouseButtons buttons);
    // The local files a drop from the desktop carries; none for anything else.
    static QStringList desktopFiles(const QDropEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool tableEvent(QEvent *event);
    bool timeLineEvent(QEvent *event);
    bool lineScaleEvent(QObject *watched, QEvent *event);

    frmMain &m_main;
    QWidget *m_dataTbl, *m_timeLine, *m_lineScale, *m_lineScaleBox;
};

} // namespace vantor
