#pragma once
// The movie properties dialog "プロジェクトのプロパティ": canvas width and
// height, frame rate and target SWF version of the open project. The caller
// fills it, shows it and, unless cancelled, applies the four values; the
// dialog itself changes nothing.
#include "ui/options/OptionDialogBase.h"

#include <QtGlobal>

class QButtonGroup;
class QLineEdit;
class QRadioButton;

namespace vantor {

class frmPrjProperty : public OptionDialogBase {
    Q_OBJECT
public:
    explicit frmPrjProperty(QWidget *owner = nullptr);

    qint32 CanvasWidth() const { return m_width; }
    void setCanvasWidth(qint32 value);
    qint32 CanvasHeight() const { return m_height; }
    void setCanvasHeight(qint32 value);
    float FrameRate() const { return m_frameRate; }
    void setFrameRate(float value);
    qint32 SWFVersion() const { return m_version; }
    // Selects the option of the version; a version without one (a setting
    // edited by hand) selects the nearest: up to 4 is SWF4, 5 is SWF6, from
    // 9 on SWF8.
    void setSWFVersion(qint32 value);
    // The option a version maps to.
    static qint32 OptionVersion(qint32 version);

    QLineEdit *txtCanvasWidth() const { return m_txtWidth; }
    QLineEdit *txtCanvasHeight() const { return m_txtHeight; }
    QLineEdit *txtFrameRate() const { return m_txtFrameRate; }
    QRadioButton *optSWFVer(int version) const;

    // The tooltip text of an option, lines joined by CR LF.
    static QString ToolTipText(int version);

protected:
    bool store() override;

private:
    void onFrameRateValidate(bool &cancel);

    QLineEdit *m_txtWidth;
    QLineEdit *m_txtHeight;
    QLineEdit *m_txtFrameRate;
    QButtonGroup *m_versions;
    qint32 m_width = 0;
    qint32 m_height = 0;
    float m_frameRate = 0;
    qint32 m_version = 0;
};

} // namespace vantor
