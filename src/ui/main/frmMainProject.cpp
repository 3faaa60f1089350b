// The File menu's project commands: New, Open, Save and Save As with the
// change question, the caption, the recent files and their submenu; and
// what follows a new frame rate from the movie properties.
#include "ui/main/frmMain.h"

#include "foundation/AppFolder.h"
#include "foundation/Files.h"
#include "foundation/VantorError.h"
#include "platform/MessageSink.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "project/ProjectFile.h"
#include "model/timeline/SymbolTypeCode.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/library/frmSymbolList.h"
#include "foundation/ShellDialogs.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainToolBar.h"
#include "ui/main/RecentFileList.h"
#include "ui/main/SaveAsProposal.h"
#include "ui/shell/HandlerErrors.h"

#include <QAction>
#include <QFileInfo>
#include <QCheckBox>
#include <QMenu>
#include <QScrollBar>

#include <vector>

namespace vantor {

namespace {
const QString OpenFilter = QStringLiteral("VPJファイル (*.vpj;*.vpjz)") + QChar(0) + QStringLiteral("*.vpj;*.vpjz") +
                           QChar(0);
const QString SaveFilter = QStringLiteral("VPJファイル (*.vpj)") + QChar(0) + QStringLiteral("*.vpj") + QChar(0) +
                           QStringLiteral("VPJZファイル (*.vpjz)") + QChar(0) + QStringLiteral("*.vpjz") + QChar(0);
} // namespace

QString frmMain::ProjectCaption(const QString &storedPath)
{
    return ApplicationTitle() + QStringLiteral(" [") + toHostPath(storedPath) + QLatin1Char(']');
}

void frmMain::registerProjectCommands()
{
    m_menus->setCommand(QStringLiteral("mnuNew"), [this] { mnuNew_Click(); });
    m_menus->setCommand(QStringLiteral("mnuOpen"), [this] { mnuOpen_Click(); });
    m_menus->setCommand(QStringLiteral("mnuSave"), [this] { mnuSave_Click(); });
    m_menus->setCommand(QStringLiteral("mnuSaveNew"), [this] { mnuSaveNew_Click(); });
    m_menus->setCommand(QStringLiteral("mnuUndoRedo0"), [this] { mnuUndoRedo_Click(0); });
    m_menus->setCommand(QStringLiteral("mnuUndoRedo1"), [this] { mnuUndoRedo_Click(1); });
    m_menus->setEnabledWhen(QStringLiteral("mnuUndoRedo0"), [this] { return m_undoEnabled; });
    m_menus->setEnabledWhen(QStringLiteral("mnuUndoRedo1"), [this] { return m_redoEnabled; });
    m_menus->setCommand(QStringLiteral("mnuAuthoring"), [this] { mnuAuthoring_Click(); });
    m_menus->setCommand(QStringLiteral("mnuPreViewBrowse"), [this] { mnuPreViewBrowse_Click(); });
    m_menus->setCommand(QStringLiteral("mnuPreViewStandAlone"), [this] { mnuPreViewStandAlone_Click(); });
    // A changed project is asked about before a fresh project replaces it.
    m_project.afterNewProject = [this] {
        if (m_state.blLoading)
            return;
        m_editSymbol = nullptr;
        // A fresh project has no path: the start-up caption.
        setWindowTitle(MainCaption());
        m_modified = false;
        // A frame range of the project before would be cut or deleted by the next command.
        SetSelFrame(0, 1);
        SetSelFrame(1, 1);
        SetLayers(-1, 1, 0);
        AddUndoRedoData(0, QString());
    };
    // Scrolling the timeline keeps a page of room beyond the view.
    connect(m_hscTimeLine, &QScrollBar::valueChanged, this, [this] { SetTimeLineScrollMax(); });
    m_project.beforeSave = [this] {
        ValidateFocusedInput();
        GetLastFrame();
        DispDataTbl();
    };
}

bool frmMain::AskToSaveChanges()
{
    if (!IsProjectModified())
        return true;
    int answer;
    {
        ModalScope modal(this);
        answer = MsgBox(QStringLiteral("プロジェクトは変更されています。\r\n上書き保存しますか？"),
                        Msg::Exclamation | Msg::YesNoCancel, ApplicationTitle());
    }
    if (answer == Msg::Cancel)
        return false;
    if (answer == Msg::Yes) {
        mnuSave_Click();
        return !IsProjectModified();
    }
    return true;
}

void frmMain::mnuNew_Click()
{
    if (!AskToSaveChanges())
        return;
    ValidateFocusedInput();
    m_picCanvas->setFocus();
    m_state.EditLayer.reset();
    m_state.colEditLayer.reset();
    m_editSymbol = nullptr;
    setWindowTitle(MainCaption());
    m_modified = false;
    // The model steps; the hook shows the main timeline and starts a fresh history.
    m_project.NewProject();
    RefreshFgrdSymbol();
}

void frmMain::mnuOpen_Click()
{
    ModalScope modal(this);
    OpenProject(QString());
}

bool frmMain::openProjectFile(const QString &given)
{
    // Recent list, command line and hand-off alike: no second hand-off meanwhile.
    ModalScope modal(this);
    if (!AskToSaveChanges())
        return false;
    QString path = given;
    if (path.isEmpty()) {
        path = ShowOpenFileDialog(this, OpenFilter, QString(), QString(), QStringLiteral("プロジェクトを開く"), 0, 0);
    } else if (!FileExists(path)) {
        const QString why = whyNoFile(toHostPath(path));
        MsgBox((why.isEmpty() ? QStringLiteral("ファイルが見つかりません。") : why) + QStringLiteral("\r\n\r\n")
                   + toHostPath(path),
               Msg::Exclamation, ApplicationTitle());
        path.clear();
    }
    if (path.isEmpty())
        return false;
    ValidateFocusedInput();
    m_picCanvas->setFocus();
    std::shared_ptr<const TimelineSource> openedTimeline;
    if (!LoadProjectFile(m_project, path, &openedTimeline))
        return false;
    // What saves of an earlier run left there when they were killed goes
    // now, not only when a later save in the folder finds it stale.
    removeEarlierRunsTemporaries(QFileInfo(toHostPath(path)).absolutePath());
    m_project.setProjectPath(path);
    m_state.editIndex = 0;
    m_editSymbol = nullptr;
    // The selection belonged to the project before; a failed open above keeps it with that project.
    SetSelFrame(0, 1);
    SetSelFrame(1, 1);
    SetLayers(-1, 1, 0);
    RefreshFgrdSymbol();
    m_modified = false;
    StartUndoOfOpenedFile(std::move(openedTimeline));
    AddRecentFile(path);
    setWindowTitle(ProjectCaption(path));
    ShowEditName();
    return true;
}

bool frmMain::saveTo(const QString &path)
{
    std::optional<VantorError> error;
    bool saved = false;
    try {
        saved = SaveProjectFile(m_project, path, &error);
    } catch (const VantorError &e) {
        error = e;
    } catch (const std::exception &e) {
        error = VantorError(ErrNo::InvalidCall, QStringLiteral("frmMain"), QString::fromLocal8Bit(e.what()));
    }
    if (saved)
        return true;
    // The user kept the file as it was rather than lose characters to "?".
    if (!error)
        return false;
    const int number = error ? error->number() : 0;
    const QString description = error ? error->description() : QString();
    MsgBox(QStringLiteral("保存できませんでした。\r\n\r\n「Number： ") + QString::number(number) +
               QStringLiteral("\r\n　") + description + QStringLiteral("」"),
           Msg::Critical, ApplicationTitle());
    return false;
}

void frmMain::mnuSave_Click()
{
    if (m_project.ProjectPath().isEmpty()) {
        mnuSaveNew_Click();
        return;
    }
    if (!saveTo(m_project.ProjectPath()))
        return;
    ClearModifiedState();
    ShowStatusText(QStringLiteral("保存しました"));
}

void frmMain::mnuSaveNew_Click()
{
    const SaveAsProposal proposal = SaveAsProposal::For(m_project.ProjectPath());
    QString path;
    {
        ModalScope modal(this);
        path = ShowSaveFileDialog(this, SaveFilter, proposal.name, QString(), QStringLiteral("名前を付けて保存"),
                                  proposal.filterIndex, 0);
    }
    if (path.isEmpty())
        return;
    if (!saveTo(path))
        return;
    m_project.setProjectPath(path);
    setWindowTitle(ProjectCaption(path));
    ClearModifiedState();
    AddRecentFile(path);
}

void frmMain::AddRecentFile(const QString &path)
{
    RecentFileList::AddRecentFile(m_state.RecentFiles, path);
    BuildRecentFileMenu();
}

void frmMain::BuildRecentFileMenu()
{
    QMenu *menu = m_menus->menu(QStringLiteral("mnuRecentFile"));
    if (!menu)
        return;
    // The design's placeholder item stays (the menus know it by name), out of
    // sight. The items of the list made before take their new texts: every
    // open makes the menu anew, and an item made and dropped is a widget's
    // round of events each.
    std::vector<QAction *> kept;
    for (QAction *item : menu->actions()) {
        if (item->objectName() == QLatin1String("mnuDummy"))
            item->setVisible(false);
        else if (item->objectName() == QStringLiteral("mnuRecentFile%1").arg(kept.size()))
            kept.push_back(item);
        else
            delete item;
    }
    std::size_t shown = 0;
    for (int i = 0; i < RecentFileList::Count && i < m_state.RecentFiles.size(); ++i) {
        const QString path = m_state.RecentFiles.at(i);
        if (path.isEmpty())
            break;
        const QString text = RecentFileList::MenuText(i, toHostPath(path));
        if (shown < kept.size()) {
            kept[shown]->setText(text);
        } else {
            QAction *item = menu->addAction(text);
            item->setObjectName(QStringLiteral("mnuRecentFile%1").arg(i));
            item->setData(RecentFileList::FirstCommandId + i);
            connect(item, &QAction::triggered, this, [this, i] {
                guarded(QStringLiteral("Sub OpenRecentFile()"), [this, i] { OpenRecentFile(i); });
            });
        }
        ++shown;
    }
    for (std::size_t k = shown; k < kept.size(); ++k)
        delete kept[k];
    if (shown == 0) {
        QAction *none = menu->addAction(QStringLiteral("なし"));
        none->setData(RecentFileList::FirstCommandId);
        none->setEnabled(false);
    }
}

void frmMain::OpenRecentFile(int index)
{
    if (index < 0 || index >= RecentFileList::Count || index >= m_state.RecentFiles.size())
        return;
    const QString path = m_state.RecentFiles.at(index);
    if (!path.isEmpty())
        OpenProject(path);
}

void frmMain::m_CmdSave_Leave()
{
    ShowStatusText(QString());
}

void frmMain::FrameRateChanged()
{
    // The waves are as many frames long as the sound lasts at the new rate.
    if (m_waveDisplay)
        DispAllTimeLine();
    // A selected movie's line tells the frames it needs at the project's rate.
    if (m_symbolList) {
        const SymbolPtr symbol = m_symbolList->currentSymbol();
        if (symbol && symbol->eType() == SymbolTypeCode::Movie)
            m_symbolList->m_fgrdSymbol_SelChange();
    }
    // The ruler in seconds is laid out on the rate.
    if (m_chkTimeMode->isChecked()) {
        DrawTimeLine(true);
        DispDataTbl();
    }
}

} // namespace vantor
