/*
 * Stands in for the main window so that code reaching it through mainWindow() can run in a test
 * without the real program. A test sets the public fields to choose what the getters answer, runs
 * the code, then reads the call list or the fields that setters changed. Most services only append
 * their text to that list; the modal counter, the last activated form, the script caption and the
 * refocus flag change state without an entry. Number boxes go further: they are bound to a live
 * controller whose validation reaches the real frame panels and can come back as an undo entry.
 */
#pragma once
// A main window for window tests: it owns a project, records every service
// call by name (with its arguments) and offers real host widgets for the
// key-frame area and the docked script editor. It registers itself as the
// main window in force for its lifetime.
#include "model/timeline/clsLayer.h"
#include "project/ProjectState.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/shell/FramePanel.h"
#include "ui/shell/MainWindowServices.h"

#include <QLineEdit>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace vantor {

class FakeMainWindow : public MainWindowServices {
public:
    FakeMainWindow()
        : m_window(std::make_unique<QWidget>()), m_editFrame(new QWidget(m_window.get())),
          m_scriptHost(new QWidget(m_window.get()))
    {
        // The two hosts tile without overlap: the key-frame area fills the lower half of the 800 x
        // 600 window, the script editor the upper right quarter. The window itself is not shown
        // here.
        m_window->resize(800, 600);
        m_editFrame->setGeometry(0, 300, 800, 300);
        m_scriptHost->setGeometry(400, 0, 400, 300);
        // Editing starts on the project's main layers, with no current layer and index -1 until a
        // test sets them.
        m_editLayers = m_project.colMainLayer();
        setMainWindow(this);
    }
    ~FakeMainWindow() override
    {
        // Another window may have been registered since; clearing the pointer then would remove
        // that one instead of this.
        if (mainWindow() == this)
            setMainWindow(nullptr);
    }

    // What was called, in order: "AddUndoRedoData(1,tag)", "ShowEditSWFBitmap(0)" ...
    QStringList calls;
    // How many times a call of that name (the text before "(") was made.
    int count(const QString &name) const
    {
        // Names are compared whole, so ShowEditSWFBitmap counts "ShowEditSWFBitmap(0)" but not
        // "ShowEditSWFBitmap2()".
        int n = 0;
        for (const QString &c : calls)
            if (c.section(QLatin1Char('('), 0, 0) == name)
                ++n;
        return n;
    }

    // Test controls.
    std::shared_ptr<LayerCollection> m_editLayers;
    std::shared_ptr<clsLayer> m_editLayer;
    qint32 m_editIndex = -1;
    qint32 m_canvasWidth = -1, m_canvasHeight = -1; // -1: the movie's size
    bool m_chkTween = false;
    quint32 m_background = 0xFFFFFF;
    // SetBitmapData's answer for whatever file it is given; set it to false to play a failed load.
    bool m_setBitmapResult = true;
    bool m_modified = false;
    int m_modalDepth = 0;
    bool m_editBounds = true, m_hotKeyEnable = true;
    QString m_editName = QStringLiteral("メイン");
    QString m_scriptCaption;
    QWidget *m_lastActivated = nullptr;
    bool m_refocusPending = false;
    QLineEdit *m_numBox = nullptr;
    // What both script searches report as found; neither looks at any script.
    bool m_seekFound = false;

    ProjectState &project() override { return m_project; }
    std::shared_ptr<LayerCollection> colEditLayer() const override { return m_editLayers; }
    std::shared_ptr<clsLayer> EditLayer() const override { return m_editLayer; }
    qint32 editIndex() const override { return m_editIndex; }
    // A negative value follows the project's size as it changes. Once SetCanvasSize has stored a
    // size, even 0, that size stays in force.
    qint32 CanvasWidth() const override { return m_canvasWidth < 0 ? m_project.MainWidth() : m_canvasWidth; }
    qint32 CanvasHeight() const override { return m_canvasHeight < 0 ? m_project.MainHeight() : m_canvasHeight; }

    void AddUndoRedoData(qint32 mode, const QString &tag) override
    {
        // An empty tag leaves the comma in place: mode 1 is recorded as "AddUndoRedoData(1,)".
        record(QStringLiteral("AddUndoRedoData(%1,%2)").arg(mode).arg(tag));
    }
    void markProjectModified() override
    {
        m_modified = true;
        record(QStringLiteral("markProjectModified()"));
    }
    void ShowEditSWFBitmap(qint32 frame) override { record(QStringLiteral("ShowEditSWFBitmap(%1)").arg(frame)); }
    void ShowEditSWFBitmap2() override { record(QStringLiteral("ShowEditSWFBitmap2()")); }
    void ShowEditSwf() override { record(QStringLiteral("ShowEditSwf()")); }
    void DispEditData() override { record(QStringLiteral("DispEditData()")); }
    void DispEditTimeLine() override { record(QStringLiteral("DispEditTimeLine()")); }
    void DispDataTbl() override { record(QStringLiteral("DispDataTbl()")); }
    void RefreshFgrdSymbol() override { record(QStringLiteral("RefreshFgrdSymbol()")); }
    void RefreshFontAdmin() override { record(QStringLiteral("RefreshFontAdmin()")); }
    void SetTextSize(clsPropertyText &) override { record(QStringLiteral("SetTextSize()")); }
    void SetCanvasSize(qint32 width, qint32 height) override
    {
        m_canvasWidth = width;
        m_canvasHeight = height;
        record(QStringLiteral("SetCanvasSize(%1,%2)").arg(width).arg(height));
    }
    bool SetBitmapData(clsPropertyBmp &, const QString &file) override
    {
        record(QStringLiteral("SetBitmapData(%1)").arg(file));
        return m_setBitmapResult;
    }
    void ShowEditFrame() override { record(QStringLiteral("ShowEditFrame()")); }
    QString editNameCaption() const override { return m_editName; }
    void setEditNameCaption(const QString &caption) override
    {
        m_editName = caption;
        record(QStringLiteral("setEditNameCaption(%1)").arg(caption));
    }

    // A depth rather than a flag, so nested dialogs work: after two begins and one end the depth
    // is 1 and blShowModal() is still true.
    void beginModal() override { ++m_modalDepth; }
    void endModal() override { --m_modalDepth; }
    bool blShowModal() const override { return m_modalDepth > 0; }
    void setBlEditBounds(bool on) override
    {
        m_editBounds = on;
        // The flag is written as a number, so true is recorded as "setBlEditBounds(1)".
        record(QStringLiteral("setBlEditBounds(%1)").arg(on));
    }
    void setBlHotKeyEnable(bool on) override
    {
        m_hotKeyEnable = on;
        record(QStringLiteral("setBlHotKeyEnable(%1)").arg(on));
    }
    bool chkTween() const override { return m_chkTween; }
    quint32 canvasBackgroundColor() const override { return m_background; }
    void SetNumTextBox(QLineEdit *box, int mode, const QVariant &min, const QVariant &max) override
    {
        m_numBox = box;
        record(QStringLiteral("SetNumTextBox(%1,%2,%3)").arg(mode).arg(min.toString(), max.toString()));
        bindNumTextBox(box, mode, min, max);
    }
    // The shared number-box controller, bound as the main window binds it:
    // a value that passed its check goes to the frame panel of the current
    // layer's kind (sound, background, else placed object), and a True
    // answer is recorded with an empty tag.
    std::unique_ptr<clsNumTextBox> m_inNumTextBox;
    // Can be called directly to bind a box without leaving a SetNumTextBox entry. Each call
    // replaces the controller, and the old one's Validate connection goes with it.
    void bindNumTextBox(QLineEdit *box, int mode, const QVariant &min, const QVariant &max)
    {
        m_inNumTextBox = std::make_unique<clsNumTextBox>();
        m_inNumTextBox->setMode(mode);
        // Limits are left alone only when both are -1. With -1 and 100 both are set, -1 included,
        // and an invalid QVariant reads as 0, so it counts as a limit.
        if (min.toInt() != -1 || max.toInt() != -1) {
            m_inNumTextBox->setMin(min.toInt());
            m_inNumTextBox->setMax(max.toInt());
        }
        m_inNumTextBox->setTextObject(box);
        // The default is the text in the box at binding time, so fill the box first; a null box
        // gives an empty default.
        m_inNumTextBox->setDefaultString(box ? box->text() : QString());
        QObject::connect(m_inNumTextBox.get(), &clsNumTextBox::Validate, [this](bool &) {
            // Looked up at each validation, not at binding, so a test may change the current layer
            // in between. With no layer or no symbol the type is 0, which picks the Bitmap panel.
            const qint32 type = m_editLayer && m_editLayer->SymbolData() ? m_editLayer->SymbolData()->eType() : 0;
            FramePanel *panel = framePanel(type == 5   ? FramePanelKind::Sound
                                           : type == 1 ? FramePanelKind::BackGround
                                                       : FramePanelKind::Bitmap);
            bool changed = false;
            // With no panel registered for that kind nothing is recorded. The panel's return
            // value, not changed, decides whether an undo entry is made.
            if (panel && panel->NumTextBox_Validate(*m_inNumTextBox, changed))
                AddUndoRedoData(1, QString());
        });
    }

    // This widget and the two hosts below belong to the fake; callers must not delete them or keep
    // them past its lifetime.
    QWidget *mainWidget() override { return m_window.get(); }
    QWidget *picEditFrame() override { return m_editFrame; }
    QWidget *picFraScriptEditor() override { return m_scriptHost; }
    void setFraScriptEditorCaption(const QString &caption) override { m_scriptCaption = caption; }
    void MovefraCanvasSize() override { record(QStringLiteral("MovefraCanvasSize()")); }

    void ApplyOptions(qint32 gridWidth, bool canvasBlank, bool previousCanvasAA) override
    {
        record(QStringLiteral("ApplyOptions(%1,%2,%3)").arg(gridWidth).arg(canvasBlank).arg(previousCanvasAA));
    }
    void FrameRateChanged() override { record(QStringLiteral("FrameRateChanged()")); }
    void InvalidateShortCutMenus() override { record(QStringLiteral("InvalidateShortCutMenus()")); }
    void Form_KeyDown(int &keyCode, int &shift) override
    {
        // Both arguments come by reference but are left as they were, so the caller sees the key
        // as not consumed.
        record(QStringLiteral("Form_KeyDown(%1,%2)").arg(keyCode).arg(shift));
    }
    void setLastActivatedForm(QWidget *form) override { m_lastActivated = form; }
    QWidget *lastActivatedForm() const override { return m_lastActivated; }
    void ValidateFocusedInput() override { record(QStringLiteral("ValidateFocusedInput()")); }
    void setEditorRefocusPending(bool on) override { m_refocusPending = on; }
    void SeekScriptText(QString &text, bool whole, int compare, bool &found) override
    {
        // Overwrites whatever the caller had in found, while text is recorded and handed back
        // unchanged.
        found = m_seekFound;
        record(QStringLiteral("SeekScriptText(%1,%2,%3)").arg(text).arg(whole).arg(compare));
    }
    void SeekScriptTextRev(QString &text, bool whole, int compare, bool &found) override
    {
        found = m_seekFound;
        record(QStringLiteral("SeekScriptTextRev(%1,%2,%3)").arg(text).arg(whole).arg(compare));
    }

private:
    void record(const QString &call) { calls << call; }

    ProjectState m_project;
    // Must stay declared before the two hosts: members are initialised in this order, and the
    // hosts take this window as their parent. The parent also deletes them, hence their plain
    // pointers.
    std::unique_ptr<QWidget> m_window;
    QWidget *m_editFrame;
    QWidget *m_scriptHost;
};

} // namespace vantor
