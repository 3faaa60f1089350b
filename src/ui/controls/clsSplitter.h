#pragma once
// A splitter bar made of a plain control: a left drag moves a grey ghost
// of the bar (kept within Min .. Max, or snapped to the positions of a
// table), and the release moves the bar and reports its new position.
// Positions are in the container's units (pixels of its widget).
#include <QObject>
#include <QPointer>
#include <QRect>
#include <vector>

class QWidget;

namespace vantor {

class clsSplitter : public QObject {
    Q_OBJECT
public:
    explicit clsSplitter(QObject *parent = nullptr);
    ~clsSplitter() override;

    QWidget *objImage() const { return m_bar; }
    void setObjImage(QWidget *bar);
    bool blHorizontal() const { return m_horizontal; }
    void setBlHorizontal(bool on);
    // Snap positions in ascending order; once set, snapping stays on. An
    // empty table snaps nowhere: the bar keeps to Min .. Max.
    void setMoveTbl(const std::vector<qint32> &positions);
    qint32 MoveTblValue(int index) const { return m_table.at(std::size_t(index)); }

    int Left() const;
    void setLeft(int v);
    int Top() const;
    // Below Min stores Min.
    void setTop(int v);
    int Width() const;
    void setWidth(int v);
    int height() const;
    void setHeight(int v);
    int Right() const { return Left() + Width(); }
    void setRight(int v) { setWidth(v - Left()); }
    int Bottom() const { return Top() + height(); }
    void setBottom(int v) { setHeight(v - Top()); }

    qint32 Min() const { return m_min; }
    void setMin(qint32 v) { m_min = v; }
    qint32 Max() const { return m_max; }
    void setMax(qint32 v) { m_max = v; }
    qint32 ShiftX() const { return m_shiftX; }
    void setShiftX(qint32 v) { m_shiftX = v; }
    qint32 ShiftY() const { return m_shiftY; }
    void setShiftY(qint32 v) { m_shiftY = v; }

    // The ghost while dragging (in the bar's window), for the owner and tests.
    bool ghostShown() const;
    QRect ghostRect() const;
    // The target of a pointer at (x, y) of the bar.
    QPoint DragTarget(int x, int y) const;

Q_SIGNALS:
    void Change(qint32 position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MoveDragBar(int x, int y);
    void EraseDragBar();
    void setCursorShape();

    QPointer<QWidget> m_bar;
    QPointer<QWidget> m_ghost;
    bool m_horizontal = false;
    qint32 m_min = 0, m_max = 0;
    std::vector<qint32> m_table;
    bool m_snap = false;
    qint32 m_shiftX = 0, m_shiftY = 0;
    bool m_dragging = false;
    QPoint m_press;
};

} // namespace vantor
