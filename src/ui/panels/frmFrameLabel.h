#pragma once
// The frame label panel: the name of a span of a frame-label layer and
// whether it is a named anchor.
#include "ui/panels/FramePanelForm.h"

class QCheckBox;
class QLineEdit;

namespace vantor {

class clsObjFrameLabel;

class frmFrameLabel : public FramePanelForm {
    Q_OBJECT
public:
    frmFrameLabel();
    ~frmFrameLabel() override;

    void dock(const std::shared_ptr<clsLayerObject> &span, const std::shared_ptr<clsSymbolData> &layerSymbol,
              bool classTimeline) override;
    void InitFraFrameLabel(const std::shared_ptr<clsObjFrameLabel> &object);

    QLineEdit *txtFrameLabel() const { return m_txtFrameLabel; }
    QCheckBox *chkAnchor() const { return m_chkAnchor; }
    PictureBox *picFraLabel() const { return m_group; }

    // Whether a name holds characters of two bytes in the ANSI code page.
    static bool HasDoubleByte(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chkAnchor_Click();
    void commitName();
    void warnFullWidth() const;

    std::unique_ptr<clsFrame> m_groupFrame;
    PictureBox *m_group;
    QLineEdit *m_txtFrameLabel;
    QCheckBox *m_chkAnchor;
    std::shared_ptr<clsObjFrameLabel> inEditObject;
};

} // namespace vantor
