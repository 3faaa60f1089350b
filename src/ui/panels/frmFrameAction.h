#pragma once
// The frame action panel: the script of a span of a frame-action layer (and
// of every span of a class's layers), previewed, with its comment; edited
// either as free text in the script editor or as a simple action in the
// builder whose action group the panel hosts.
#include "ui/panels/FramePanelForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vantor {

class clsObjFrameAction;
class clsScriptData;
class frmScriptSimpleEditor;

class frmFrameAction : public FramePanelForm {
    Q_OBJECT
public:
    frmFrameAction();
    ~frmFrameAction() override;

    void dock(const std::shared_ptr<clsLayerObject> &span, const std::shared_ptr<clsSymbolData> &layerSymbol,
              bool classTimeline) override;
    void InitFraFrameAction(const std::shared_ptr<clsObjFrameAction> &object, bool classMode);
    void Resize(qint32 heightTwips) override;
    void setScript(const QString &text) override;

    static constexpr qint32 PreviewLength = 1024;
    static constexpr qint32 MinHeightTwips = 4560;

    QCheckBox *chkSimple() const { return m_chkSimple; }
    QLabel *lblScript() const { return m_lblScript; }
    // The caption the preview label holds ("&" doubled).
    QString lblScriptCaption() const { return m_previewCaption; }
    QPushButton *cmdEditScript() const { return m_cmdEditScript; }
    QLineEdit *txtFrameActionComment() const { return m_txtComment; }
    PictureBox *picFraScript() const { return m_group; }
    frmScriptSimpleEditor &builder() const { return *m_frmScriptEditor; }
    qint32 EditScriptKind() const { return m_editScriptKind; }
    qint32 ScriptModeCount() const { return m_scriptModeCount; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chkSimple_Click();
    void scriptChanged();
    void cmdEditScript_Click();
    void commitComment();
    void setPreview(const QString &caption);
    void layoutScriptGroup();
    std::shared_ptr<clsScriptData> script() const;

    std::unique_ptr<clsFrame> m_groupFrame;
    PictureBox *m_group;
    QCheckBox *m_chkSimple;
    QLabel *m_lblScript;
    QString m_previewCaption;
    QPushButton *m_cmdEditScript;
    QLineEdit *m_txtComment;
    QLabel *m_lblName;
    std::unique_ptr<frmScriptSimpleEditor> m_frmScriptEditor;
    std::shared_ptr<clsObjFrameAction> inEditObject;
    qint32 m_editScriptKind = 0;
    qint32 m_scriptModeCount = 0;
};

} // namespace vantor
