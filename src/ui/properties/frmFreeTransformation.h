#pragma once
// The free-transformation editor "自由変形": the four corners onto which a
// vector image's rectangle is mapped, shown over the transformed image in a
// zoomable, scrollable view. The corners are dragged by their handles or
// typed in pixels, and "デフォルト値" restores the untransformed rectangle.
// The quadrilateral always stays convex. Only OK writes the corners back
// into the given definition.
#include "ui/shell/ModalDialog.h"

#include "foundation/ValueTypes.h"
#include "ui/player/SamplePlayer.h"

#include <QPoint>
#include <array>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace vantor {

class PictureBox;
class clsNumTextBox;
class clsPropertyVector;

class frmFreeTransformation : public ModalDialog {
    Q_OBJECT
public:
    using Corners = std::array<POINT, 4>;

    explicit frmFreeTransformation(QWidget *owner = nullptr);

    // The definition whose corners are edited; set before the editor shows.
    void setInPropertyVector(std::shared_ptr<clsPropertyVector> source);
    const std::shared_ptr<clsPropertyVector> &inPropertyVector() const { return m_source; }

    // The default corners of an image W x H pixels, in twips.
    static Corners DefaultCorners(qint32 width, qint32 height);
    // Whether corner k (1 to 4) may move to p, keeping the quadrilateral
    // convex: the segment from p to the opposite corner crosses the other
    // diagonal, and p stays strictly beyond it.
    static bool IsConvexMove(const Corners &corners, int k, POINT p);

    const Corners &corners() const { return m_corners; }
    // Where the handle of corner i (0 to 3) lies on the canvas now.
    QPoint canvasPoint(int i) const;
    int zoom() const { return m_zoom; }
    RECT movieBounds() const { return m_bounds; }

    PictureBox *picCanvas() const { return m_canvas; }
    QScrollBar *hscCanvas() const { return m_hsc; }
    QScrollBar *vscCanvas() const { return m_vsc; }
    QComboBox *cboScale() const { return m_scale; }
    QLineEdit *txtX(int corner) const { return m_txtX[corner]; }
    QLineEdit *txtY(int corner) const { return m_txtY[corner]; }
    QPushButton *cmdDefault() const { return m_default; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancelButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    QLineEdit *newBox(const QString &name, int corner);
    qint64 originX() const;
    qint64 originY() const;
    int hitCorner(const QPointF &pos) const;
    void RefreshPreviewMovie();
    void DrawCanvasMovie();
    void DrawCornerHandles();
    void ShowCornerValues();
    void redrawAll();
    void rebuildPreview();
    bool TryMoveCorner(qint64 x, qint64 y);
    void onDefault();
    void onZoomChosen();
    // index: the box checked (0 to 7, X and Y of each corner).
    void onTyped(int corner, int index, bool &cancel);
    void mousePress(QMouseEvent *event);
    void mouseMove(QMouseEvent *event);
    void mouseRelease();

    PictureBox *m_canvas;
    QScrollBar *m_hsc, *m_vsc;
    QComboBox *m_scale;
    std::array<QLineEdit *, 4> m_txtX{}, m_txtY{};
    std::array<clsNumTextBox *, 8> m_boxes{};
    QPushButton *m_default, *m_ok, *m_cancelButton;

    SamplePlayer m_player;
    std::shared_ptr<clsPropertyVector> m_source;
    std::shared_ptr<clsPropertyVector> m_copy;
    Corners m_corners{};
    std::array<QPoint, 4> m_points{};
    RECT m_bounds{};
    int m_zoom = 1;
    bool m_loading = true;
    bool m_scrollReaction = true;
    int m_drag = 0;
    QPoint m_grab;
    QPoint m_panAt;
    int m_panH = 0, m_panV = 0;
};

} // namespace vantor
