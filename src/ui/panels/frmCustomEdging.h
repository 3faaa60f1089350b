#pragma once
// The dialog "カスタムイージング": the two custom easing curves of a placed
// object (its position's and its other properties') on a 10 x 10 grid, with
// control points added by a double click or the pop-up, dragged within their
// neighbours and dropped off the graph to delete them; copy, paste and reset
// of the points, the eased value at every frame of the tween, and a preview
// of any frame on the main window's canvas. The object is written while the
// dialog is open; Cancel puts both curves and the all-mode back.
#include "foundation/ValueTypes.h"
#include "ui/shell/ModalDialog.h"

#include <QPoint>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace vantor {

class PictureBox;
class clsLScrollBar;
class clsLayerObjElement;

class frmCustomEdging : public ModalDialog {
    Q_OBJECT
public:
    explicit frmCustomEdging(QWidget *owner = nullptr);
    ~frmCustomEdging() override;

    void setFrameCnt(qint32 count);
    void setStartFrame(qint32 frame);
    // Snapshots both curves and the all-mode and chooses the edit mode.
    void setObjElement(const std::shared_ptr<clsLayerObjElement> &element);

    // The eased fraction at time t of a curve (control points, then (1, 1)).
    static float CurveValue(const std::vector<PointF> &points, float t);
    // The program-wide point copy shared by every opening; released at exit.
    static void ReleaseEdgingCopyTbl();
    static bool hasEdgingCopyTbl();

    // The points being edited, and their pixels in the graph.
    const std::vector<PointF> &points() const { return m_points; }
    QPoint pointPixel(int index) const;
    qint32 hoverIndex() const { return m_hover; }

    PictureBox *Picture1() const { return m_picture; }
    QComboBox *cboEditMode() const { return m_cboEditMode; }
    QCheckBox *chkAllMode() const { return m_chkAllMode; }
    QCheckBox *chkFramePntVisible() const { return m_chkFramePntVisible; }
    QCheckBox *chkPreview() const { return m_chkPreview; }
    PictureBox *picLScPreview() const { return m_picLScPreview; }
    clsLScrollBar &lscPreview() const { return *m_lscPreview; }
    QLabel *lblPrevFrame() const { return m_lblPrevFrame; }
    QLabel *verticalTitle() const { return m_lblTween; }
    QPushButton *cmdCopy() const { return m_cmdCopy; }
    QPushButton *cmdPaste() const { return m_cmdPaste; }
    QPushButton *cmdReset() const { return m_cmdReset; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }
    QMenu *mnuRightClick() const { return m_menu; }
    QAction *mnuAddPoint() const { return m_mnuAddPoint; }
    QAction *mnuDelPoint() const { return m_mnuDelPoint; }

    // Graph geometry in pixels of Picture1.
    int graphLeft() const { return m_left; }
    int graphTop() const { return m_top; }
    int graphWidth() const { return m_width; }
    int graphHeight() const { return m_height; }
    // The x of each vertical grid line drawn (frame lines when frame points are on).
    const std::vector<int> &gridLines() const { return m_gridLines; }
    // The pixels of the frame points drawn last.
    const std::vector<QPoint> &framePoints() const { return m_framePoints; }

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawVerticalTitle();
    void SetFrameRange();
    void cboEditMode_Click();
    void chkAllMode_Click();
    void drawBackground();
    void DrawEdgingGraph();
    void DrawFramePoints(class QPainter &p);
    QPoint LimitPointPos(QPoint position, int index, bool inserting) const;
    PointF toPoint(QPoint pixel) const;
    void evaluateHover(QPoint mouse);
    void addPoint(QPoint at);
    void deletePoint(int index);
    void refresh();
    void previewRefresh();
    void storeWorking();
    void cmdOK_Click();

    PictureBox *m_picture;
    QComboBox *m_cboEditMode;
    QCheckBox *m_chkAllMode, *m_chkFramePntVisible, *m_chkPreview;
    PictureBox *m_picLScPreview;
    std::unique_ptr<clsLScrollBar> m_lscPreview;
    QLabel *m_lblPrevFrame, *m_lblProperty, *m_lblTween, *m_lblFrame;
    QPushButton *m_cmdCopy, *m_cmdPaste, *m_cmdReset, *m_cmdOK, *m_cmdCancel;
    QMenu *m_menu;
    QAction *m_mnuAddPoint, *m_mnuDelPoint;

    qint32 m_frameCnt = 0, m_startFrame = 0;
    QString m_baseCaption;
    std::shared_ptr<clsLayerObjElement> m_element;
    std::vector<PointF> m_snapXY, m_snapPrm;
    qint32 m_snapAllMode = 0;
    bool m_restored = false;
    std::vector<PointF> m_points;
    qint32 m_hover = -1, m_drag = -1;
    QPoint m_grab, m_last, m_rightPress;
    int m_left = 0, m_top = 0, m_width = 1, m_height = 1;
    std::vector<int> m_gridLines;
    std::vector<QPoint> m_framePoints;
    bool m_loading = true;
    int m_lastMode = 0;
};

} // namespace vantor
