#pragma once
// The spin control: two arrow halves stacked, a value that the upper half
// raises and the lower half lowers by one, repeating while the button is
// held. It takes no focus, so that the box it serves keeps it.
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace vantor {

class UpDownControl : public QWidget {
    Q_OBJECT
public:
    explicit UpDownControl(QWidget *parent = nullptr);

    int value() const { return m_value; }
    void setValue(int v);
    void setRange(int min, int max);
    // One repeat step of the held half (the repeat timer calls it).
    void autoRepeat();
    QTimer *repeatTimer() { return &m_repeat; }

Q_SIGNALS:
    // Button 1 left, 2 right; shift 1 Shift, 2 Ctrl, 4 Alt.
    void mouseDown(int button, int shift);
    void changed();
    void mouseUp();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    void step();

    int m_value = 0, m_min = 0, m_max = 100;
    int m_held = 0; // +1 upper half, -1 lower half
    QTimer m_repeat;
};

} // namespace vantor
