#pragma once
// The one spin control of the program, attached to whichever numeric box
// has the focus: it moves into that box's container, flush against the
// box's right edge, and its clicks become Up and Down steps of the box.
#include "ui/controls/UpDownControl.h"
#include "ui/controls/clsNumTextBox.h"

#include <QObject>
#include <QPointer>

namespace vantor {

class clsUpDown : public QObject {
    Q_OBJECT
public:
    explicit clsUpDown(QObject *parent = nullptr);
    ~clsUpDown() override;

    QWidget *hWndParent() const { return m_parent; }
    UpDownControl *objUpDown() const { return m_control; }
    void setObjUpDown(UpDownControl *control);
    clsNumTextBox *Buddy() const { return m_buddy; }
    void setBuddy(clsNumTextBox *box);

private:
    void onMouseDown(int button, int shift);
    void onChange();
    void onMouseUp();
    // Hidden, and back in the window that held it when it was bound.
    void goHome();

    QPointer<UpDownControl> m_control;
    QPointer<clsNumTextBox> m_buddy;
    QPointer<QWidget> m_parent;
    QPointer<QWidget> m_home;
    // The served box going takes the spin control back, before a container
    // going with it can take the control down too.
    QMetaObject::Connection m_boxGone;
    bool m_tracking = false;
    int m_lastValue = 0;
    int m_pressShift = 0;
};

// The program-wide spin control that every numeric box attaches to itself
// on focus (none until the main window makes it).
clsUpDown *inUpDown();
void setInUpDown(clsUpDown *upDown);

} // namespace vantor
