#pragma once
// A horizontal scroll bar with a signed 32-bit range, drawn into a picture
// box: two arrows, a track and a proportional thumb, hold-to-repeat on the
// arrows and the track (a step, another after 400 ms, then one every
// 60 ms) and live thumb dragging that Esc cancels.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <array>

namespace vantor {

class PictureBox;

class clsLScrollBar : public QObject {
    Q_OBJECT
public:
    explicit clsLScrollBar(QObject *parent = nullptr);

    // Attaches and lays out; attach again after the box was resized.
    void setPictureBox(PictureBox *box);
    qint32 Value() const { return m_value; }
    void setValue(qint32 v);
    qint32 Min() const { return m_min; }
    void setMin(qint32 v);
    qint32 Max() const { return m_max; }
    void setMax(qint32 v);
    qint32 LargeChange() const { return m_large; }
    void setLargeChange(qint32 v);
    qint32 SmallChange() const { return m_small; }
    void setSmallChange(qint32 v) { m_small = v; }
    bool blEvents() const { return m_events; }
    void setBlEvents(bool on) { m_events = on; }
    bool Visible() const;
    void setVisible(bool on);

    // Layout, for the owner and tests.
    PictureBox *pictureBox() const { return m_box; }
    int thumbX() const { return m_thumbX; }
    int thumbSize() const { return m_thumbSize; }
    int travel() const { return m_travel; }
    QRect leftBox() const { return m_left; }
    QRect rightBox() const { return m_right; }
    int state() const { return m_state; }
    // The repeat wait of a held arrow or track; its timeout runs the next
    // repetition (repeatTick).
    QTimer *repeatTimer() { return &m_repeat; }
    void repeatTick();

    // Where a pointer x lies: 1 left arrow, 2 right arrow, 3 thumb, 4 track
    // left of the thumb, 5 track right of it.
    int HitPart(int x) const;

Q_SIGNALS:
    void Change();
    void Scroll();
    void Cancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LayoutThumb();
    void PlaceThumb();
    void DrawBar();
    void act();
    void press(int x);

    QPointer<PictureBox> m_box;
    qint32 m_value = 0, m_min = 0, m_max = 2147483647, m_small = 1, m_large = 5;
    bool m_events = false;
    // Boxes as (left, top, right, bottom) with exclusive right and bottom.
    QRect m_left, m_right, m_track;
    std::array<QPoint, 3> m_leftArrow{}, m_rightArrow{};
    int m_thumbSize = 8, m_travel = 0, m_thumbX = 0;
    int m_state = 0;
    int m_lastX = 0;
    qint32 m_pressValue = 0;
    int m_grab = 0;
    QTimer m_repeat;
};

} // namespace vantor
