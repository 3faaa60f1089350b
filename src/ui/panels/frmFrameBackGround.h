#pragma once
// The background panel: the colour of a span of the background layer, as
// three channel bars with number boxes and a swatch that opens the colour
// picker. Every change goes into the span at once and renders the canvas.
#include "ui/panels/FramePanelForm.h"

#include <array>

class QLabel;
class QLineEdit;
class QScrollBar;

namespace vantor {

class clsObjBackGround;

class frmFrameBackGround : public FramePanelForm {
    Q_OBJECT
public:
    frmFrameBackGround();
    ~frmFrameBackGround() override;

    qint32 BorderTop() const override;
    void dock(const std::shared_ptr<clsLayerObject> &span, const std::shared_ptr<clsSymbolData> &layerSymbol,
              bool classTimeline) override;
    void InitFraBackGround(const std::shared_ptr<clsObjBackGround> &object);
    bool NumTextBox_Validate(clsNumTextBox &box, bool &changed) override;
    // The bars' colour as the canvas shows it while they move.
    qint32 LiveBackColor() const override;

    QScrollBar *hscR() const { return m_bar[0]; }
    QScrollBar *hscG() const { return m_bar[1]; }
    QScrollBar *hscB() const { return m_bar[2]; }
    QLineEdit *txtR() const { return m_text[0]; }
    QLineEdit *txtG() const { return m_text[1]; }
    QLineEdit *txtB() const { return m_text[2]; }
    PictureBox *picBackColor() const { return m_swatch; }
    PictureBox *picFraBackGround() const { return m_group; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void barMoved(int channel);
    void barChanged(int channel);
    void RecordBackGroundUndo();
    void pickColor();
    void showSwatch();

    std::unique_ptr<clsFrame> m_groupFrame;
    PictureBox *m_group;
    std::array<QScrollBar *, 3> m_bar{};
    std::array<QLineEdit *, 3> m_text{};
    std::array<QLabel *, 3> m_label{};
    std::array<int, 3> m_pressValue{};
    PictureBox *m_swatch;
    std::shared_ptr<clsObjBackGround> inEditObject;
    bool blEditEnable = true;
};

} // namespace vantor
