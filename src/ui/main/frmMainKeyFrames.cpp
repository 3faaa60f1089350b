// The key-frame commands of the timeline's menu (add, remove, copy, cut,
// paste, overwrite, insert, the four shifts) with their key-frame
// clipboard, and the key-frame panel's place in the window: the strip, the
// docking of the frame panels and the shared number box.
#include "ui/main/frmMain.h"

#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "ui/main/KeyFrameEditPanel.h"
#include "ui/main/MainMenus.h"
#include "ui/shell/HandlerErrors.h"

#include <QCheckBox>
#include <QLineEdit>

namespace vantor {

// The parents m_picEditFrame, m_picDataTbl and m_picTimeLine must exist before this runs, and
// ShowEditFrame, SetNumTextBox and chkTween fall back to lesser behaviour until it has run.
void frmMain::buildKeyFrameWidgets()
{
    m_keyFramePanel = new KeyFrameEditPanel(*this, m_picEditFrame);
    // The view switches of the layer table's header and the ruler band.
    m_chkLayerVisible = new QCheckBox(m_picDataTbl);
    m_chkLayerVisible->setObjectName(QStringLiteral("chkLayerVisible"));
    m_chkLayerVisible->setChecked(true);
    m_chkTimeMode = new QCheckBox(QStringLiteral("時間表示"), m_picTimeLine);
    m_chkTimeMode->setObjectName(QStringLiteral("chkTimeMode"));
    m_chkTimeMode->setStyleSheet(QStringLiteral("QCheckBox { background-color: rgb(192,255,192); }"));
    // The size hint is taken last because the caption and the style sheet can both change it.
    m_chkTimeMode->resize(m_chkTimeMode->sizeHint());
    // Qt emits clicked for a user's click but not for setChecked, so code can set either switch
    // without running its handler.
    connect(m_chkLayerVisible, &QCheckBox::clicked, this,
            [this] { guarded(QStringLiteral("Sub chkLayerVisible_Click()"), [this] { chkLayerVisible_Click(); }); });
    connect(m_chkTimeMode, &QCheckBox::clicked, this,
            [this] { guarded(QStringLiteral("Sub chkTimeMode_Click()"), [this] { chkTimeMode_Click(); }); });
}

// Goes through the key-frame panel once it exists; before that only the render is asked for.
void frmMain::ShowEditFrame()
{
    if (m_keyFramePanel)
        m_keyFramePanel->ShowEditFrame();
    else
        ShowEditSWFBitmap(0);
}

// Without a panel the request is dropped and the box stays as it was.
void frmMain::SetNumTextBox(QLineEdit *box, int mode, const QVariant &min, const QVariant &max)
{
    if (m_keyFramePanel)
        m_keyFramePanel->SetNumTextBox(box, mode, min, max);
}

bool frmMain::chkTween() const
{
    return m_keyFramePanel && m_keyFramePanel->chkTween()->isChecked();
}

// ---- availability ----

bool frmMain::IsKeyFrameAtSelFrame() const
{
    // Only the start of a span counts, and only SelFrame1 is compared: with spans starting at 1
    // and 10, frame 10 gives true and frame 5 gives false.
    const auto &layer = m_state.EditLayer;
    if (!layer)
        return false;
    for (const auto &span : layer->Spans())
        if (span->StartFrame() == m_state.SelFrame1)
            return true;
    return false;
}

// Adding and all three ways of pasting need a visible canvas on top of what CanCopyKeyFrames asks;
// copy, cut and remove ask CanCopyKeyFrames alone.
bool frmMain::CanAddKeyFrames() const
{
    return !m_state.blCanvasHidden && CanCopyKeyFrames();
}

bool frmMain::CanShiftFrames() const
{
    // Only a background layer is held back. A layer without symbol data may still be shifted.
    const auto &layer = m_state.EditLayer;
    return layer && !(layer->SymbolData() && layer->SymbolData()->eType() == SymbolTypeCode::BackGround);
}

void frmMain::registerKeyFrameCommands()
{
    struct Item {
        const char *name;
        std::function<void()> command;
        std::function<bool()> enabled;
    };
    // The three paste entries share one handler and differ in the KeyFramePaste value. For the
    // shifts the first flag means right and the second all layers; those for all layers need just
    // a layer collection, not an edited layer. The conditions read m_state when they are called,
    // not at registration.
    const Item items[] = {
        {"mnuCutKeyFrames", [this] { mnuCutKeyFrames_Click(); }, [this] { return CanCopyKeyFrames(); }},
        {"mnuCopyKeyFrames", [this] { mnuCopyKeyFrames_Click(); }, [this] { return CanCopyKeyFrames(); }},
        {"mnuPasteKeyFrames", [this] { mnuPasteKeyFrames_Click(KeyFramePaste::Plain); },
         [this] { return CanAddKeyFrames() && CanPasteKeyFrames(); }},
        {"mnuOverWriteKeyFrames", [this] { mnuPasteKeyFrames_Click(KeyFramePaste::OverWrite); },
         [this] { return CanAddKeyFrames() && CanPasteKeyFrames(); }},
        {"mnuInsertKeyFrames", [this] { mnuPasteKeyFrames_Click(KeyFramePaste::Insert); },
         [this] { return CanAddKeyFrames() && CanPasteKeyFrames(); }},
        {"mnuRemoveKeyFrames", [this] { mnuRemoveKeyFrames_Click(); }, [this] { return CanCopyKeyFrames(); }},
        {"mnuAddKeyFrame", [this] { AddKeyFrame(); },
         [this] { return CanAddKeyFrames() && !IsKeyFrameAtSelFrame(); }},
        {"mnuShiftRight", [this] { mnuShiftFrames_Click(true, false); }, [this] { return CanShiftFrames(); }},
        {"mnuShiftLeft", [this] { mnuShiftFrames_Click(false, false); }, [this] { return CanShiftFrames(); }},
        {"mnuShiftRightAll", [this] { mnuShiftFrames_Click(true, true); }, [this] { return bool(m_state.colEditLayer); }},
        {"mnuShiftLeftAll", [this] { mnuShiftFrames_Click(false, true); }, [this] { return bool(m_state.colEditLayer); }},
    };
    for (const Item &item : items) {
        const QString name = QString::fromLatin1(item.name);
        m_menus->setCommand(name, item.command);
        m_menus->setEnabledWhen(name, item.enabled);
    }
}

// ---- the commands ----

bool frmMain::AddKeyFrame()
{
    // Shortcuts and the timeline's control-click reach this directly.
    if (!CanAddKeyFrames())
        return false;
    // The qualifier is needed, since the plain name would find this method instead of the function
    // that edits the layer. When that function refuses, there is neither a redraw nor an undo
    // step.
    if (!vantor::AddKeyFrame(*m_state.EditLayer, m_state.SelFrame1, m_lastFrame))
        return false;
    ShowEditFrame();
    AddUndoRedoData(1, QString());
    return true;
}

void frmMain::mnuCopyKeyFrames_Click()
{
    guarded(QStringLiteral("Sub mnuCopyKeyFrames_Click()"), [this] {
        if (!CanCopyKeyFrames())
            return;
        // The frame count belongs to this copy: PasteKeyFrames receives both together, so neither
        // may be replaced alone.
        m_colCopyKeyFrame = CopyKeyFrames(*m_state.EditLayer, m_state.SelFrame1, m_state.SelFrame2, m_copyFrameCount);
    });
}

// A return inside the lambda leaves only the lambda, so the outcome is carried out through the
// captured flag.
bool frmMain::mnuRemoveKeyFrames_Click()
{
    bool removed = false;
    guarded(QStringLiteral("Function mnuRemoveKeyFrames_Click()"), [&] {
        if (!CanCopyKeyFrames())
            return;
        if (!RemoveKeyFrames(*m_state.EditLayer, m_state.SelFrame1, m_state.SelFrame2))
            return;
        // Set before the refresh, so the result tells whether frames went and does not depend on
        // the steps that follow.
        removed = true;
        ShowEditFrame();
        AddUndoRedoData(1, QString());
    });
    return removed;
}

void frmMain::mnuCutKeyFrames_Click()
{
    // The copy has to come first, because the removal takes the frames away. Copying adds no undo
    // step, so a cut is undone in one.
    mnuCopyKeyFrames_Click();
    mnuRemoveKeyFrames_Click();
}

void frmMain::mnuPasteKeyFrames_Click(KeyFramePaste how)
{
    // The heading names the menu command that was chosen, although all three run the same code.
    const QString heading = how == KeyFramePaste::Plain       ? QStringLiteral("Sub mnuPasteKeyFrames_Click()")
                            : how == KeyFramePaste::OverWrite ? QStringLiteral("Sub mnuOverWriteKeyFrames_Click()")
                                                              : QStringLiteral("Sub mnuInsertKeyFrames_Click()");
    guarded(heading, [&] {
        // Asked before the edited layer and the clipboard are dereferenced below.
        if (!CanAddKeyFrames() || !CanPasteKeyFrames())
            return;
        // The clipboard stays: the same frames can be pasted again.
        const auto clipboard = m_colCopyKeyFrame;
        // SelFrame1 stays at the paste position, while the end of the selection moves to the frame
        // the paste returns.
        m_state.SelFrame2 = PasteKeyFrames(*m_state.EditLayer, *clipboard, m_copyFrameCount, m_state.SelFrame1,
                                           m_lastFrame, how);
        ShowEditFrame();
        AddUndoRedoData(1, QString());
    });
}

void frmMain::mnuShiftFrames_Click(bool right, bool allLayers)
{
    if (!m_state.colEditLayer)
        return;
    const qint32 a = m_state.SelFrame1, b = m_state.SelFrame2;
    // This branch comes before CanShiftFrames on purpose of scope: a selected background layer
    // must not stop a shift of the whole table.
    if (allLayers) {
        if (!ShiftAllLayers(*m_state.colEditLayer, a, b, right))
            return;
        DispDataTbl();
        AddUndoRedoData(1, QString());
        return;
    }
    if (!CanShiftFrames())
        return;
    // The result decides how much is redrawn: the whole table when several rows moved, or just the
    // edited row's views. None returns at once, so a shift without effect leaves no undo step.
    switch (ShiftSelectedLayers(*m_state.colEditLayer, m_state.SelIndex1, m_state.SelIndex2, a, b, right)) {
    case KeyFrameShift::None:
        return;
    case KeyFrameShift::SeveralRows:
        DispDataTbl();
        break;
    case KeyFrameShift::CurrentRow:
        if (right) {
            m_keyFramePanel->showFrameNumbers();
            DispEditTimeLine();
            ShowEditSWFBitmap(0);
        } else {
            ShowEditFrame();
        }
        break;
    }
    AddUndoRedoData(1, QString());
}

} // namespace vantor
