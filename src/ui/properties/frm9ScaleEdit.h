#pragma once
// The 9-slice grid editor "9スケール編集" of a sprite or a button: the
// symbol's sample movie in a zoomable, scrollable view with the grid's four
// guide lines over it. The lines are dragged, typed (in pixels from the
// base point) or reset to the default grid; the view pans by dragging
// elsewhere and zooms from 100% to 500% by the list or the wheel. The opener
// reads the rectangle back when the editor was not cancelled.
#include "ui/shell/ModalDialog.h"

#include "foundation/ValueTypes.h"
#include "ui/player/SamplePlayer.h"

#include <QPoint>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace vantor {

class PictureBox;

class frm9ScaleEdit : public ModalDialog {
    Q_OBJECT
public:
    // Bits of the drag mode: the lines a press grabbed; none is a pan.
    enum DragBits { DragXmin = 1, DragXmax = 2, DragYmin = 4, DragYmax = 8 };

    explicit frm9ScaleEdit(QWidget *owner = nullptr);

    // Canvas size in pixels; it comes before SetRect.
    void setCanvasWidth(qint32 pixels);
    void setCanvasHeight(qint32 pixels);
    // Twips; both x values, then both y values, then the base point. All
    // of xmax and ymax 0: the default grid of the canvas.
    void SetRect(qint32 xmin, qint32 xmax, qint32 ymin, qint32 ymax, qint32 baseX, qint32 baseY);
    // Loads the sample; a missing file changes nothing.
    void LoadSwf(const QString &path);
    // Left, top, right, bottom in twips.
    RECT Scale9Rect() const { return m_rect; }
    qint32 rct9Xmin() const { return m_rect.left; }
    qint32 rct9Xmax() const { return m_rect.right; }
    qint32 rct9Ymin() const { return m_rect.top; }
    qint32 rct9Ymax() const { return m_rect.bottom; }
    void SetDefaultScale9Rect();
    // The grid rect (twips) edited over the sample movie at path, on a
    // canvas of width x height pixels with the base point (twips) given:
    // rect is the grid shown first and, unless the editor is cancelled,
    // the grid the editor ends with.
    static void EditGrid(QWidget *owner, qint32 width, qint32 height, qint32 baseX, qint32 baseY,
                         const QString &path, RECT &rect);
    // OK's check in the dialogs with a 9-slice: 9-slice scaling turned on
    // with a grid never edited is refused, with a message; true then.
    static bool RefuseUneditedGrid(bool scaling, const RECT &rect);

    // Which lines a view point is near (the drag mode a press there gives).
    int hitTest(const QPoint &viewPoint) const;
    int zoom() const { return m_zoom; }
    // Where a line in twips lies in the view (off the view when outside).
    int viewX(qint32 twips) const;
    int viewY(qint32 twips) const;

    PictureBox *picCanvas() const { return m_canvas; }
    QScrollBar *hscCanvas() const { return m_hsc; }
    QScrollBar *vscCanvas() const { return m_vsc; }
    QComboBox *cboScale() const { return m_scale; }
    QLineEdit *txtXMin() const { return m_txtXMin; }
    QLineEdit *txtXMax() const { return m_txtXMax; }
    QLineEdit *txtYMin() const { return m_txtYMin; }
    QLineEdit *txtYMax() const { return m_txtYMax; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancelButton; }
    QPushButton *cmdDefault() const { return m_default; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    QLineEdit *newBox(const QString &name);
    void onZoomChosen();
    void SetCanvasScrollBars();
    void DrawCanvasMovie();
    void DrawScaleGuides();
    void redrawAll();
    void setBoxRange(QLineEdit *box);
    void onTyped(QLineEdit *box);
    qint32 canvasX(double viewX) const;
    qint32 canvasY(double viewY) const;
    void mousePress(QMouseEvent *event);
    void mouseMove(QMouseEvent *event);
    void setCursorFor(int mode);
    double boxValue(QLineEdit *box, qint32 lineTwips, qint32 baseTwips) const;

    PictureBox *m_canvas;
    QScrollBar *m_hsc, *m_vsc;
    QComboBox *m_scale;
    QGroupBox *m_input;
    QLineEdit *m_txtXMin, *m_txtXMax, *m_txtYMin, *m_txtYMax;
    QPushButton *m_ok, *m_cancelButton, *m_default;

    SamplePlayer m_player;
    qint32 m_canvasW = 0, m_canvasH = 0; // twips
    RECT m_rect{};
    qint32 m_baseX = 0, m_baseY = 0;
    int m_zoom = 1;
    bool m_zoomSuspended = true;
    bool m_scrollRedraw = true;
    int m_dragMode = 0;
    bool m_dragging = false;
    qint32 m_grabX = 0, m_grabY = 0;
    QPoint m_pressPoint;
    int m_pressH = 0, m_pressV = 0;
};

} // namespace vantor
