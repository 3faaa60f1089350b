// Start-up and shutdown of the main window: the logged stages, the failure
// report, the first activation's command line, later starts' hand-offs and
// the ordered release at close.
#include "ui/main/frmMain.h"
#include "model/library/SymbolPreviewFile.h"
#include "ui/library/frmSymbolList.h"
#include "ui/main/MainHotKeys.h"
#include "ui/panels/frmCustomEdging.h"

#include "foundation/AppFolder.h"
#include "foundation/EntryRanges.h"
#include "foundation/FontList.h"
#include "foundation/SettingKeys.h"
#include "foundation/SettingsStore.h"
#include "foundation/Startup.h"
#include "foundation/VantorError.h"
#include "media/CollectionSusie.h"
#include "media/sound/SoundWorkFiles.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsUndoRedo.h"
#include "platform/MessageSink.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "platform/profile.h"
#include "platform/instance.h"
#include "player/SwfPlayer.h"
#include "project/ProjectFile.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/WidgetPlacement.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/controls/clsFrame.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/controls/clsSplitter.h"
#include "ui/controls/clsUpDown.h"
#include "ui/controls/frmProgress.h"
#include "ui/main/CommandLinePath.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainToolBar.h"
#include "ui/main/frmLoad.h"
#include "ui/shell/FramePanel.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/WindowCommands.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace vantor {

namespace {

void removeIfExists(QString &storedPath)
{
    if (storedPath.isEmpty())
        return;
    QFile::remove(toHostPath(storedPath));
    storedPath.clear();
}
} // namespace

bool frmMain::Form_Load(const QString &commandLine)
{
    try {
        m_state.CommandLine = commandLine;
        runStages();
    } catch (const VantorError &e) {
        reportStartFailure(e.number(), e.description());
    } catch (const std::exception &e) {
        reportStartFailure(ErrNo::ObjectError, QString::fromLocal8Bit(e.what()));
    }
    return !m_state.blStartFailed;
}

void frmMain::runStages()
{
    // 0: the log begins with the libraries, loaded before the window.
    m_log.Clear();
    m_state.blLoading = true;
    m_state.blLayoutReady = false;

    // 1: the canvas renders out of sight; no input until the window is built.
    StartupLog::CheckInjected(1);
    m_canvasPlayer->setQuality(GetFlgCanvasAA() ? 1 : 0);
    setEnabled(false);

    // 2: the splash.
    const bool splash = GetFlgLoadMovie();
    if (splash) {
        m_log.Begin(QStringLiteral("ロードムービー表示："));
        StartupLog::CheckInjected(2);
        m_splash = new frmLoad;
        m_splash->setAttribute(Qt::WA_DeleteOnClose);
        m_splash->show();
        QApplication::processEvents();
        m_log.End();
    }

    // 3: caption and symbol icons.
    StartupLog::CheckInjected(3);
    setWindowTitle(MainCaption());
    MainToolBar::LoadSymbolIcons();

    m_log.Begin(QStringLiteral("フォントの列挙："));
    StartupLog::CheckInjected(4);
    LoadFontNameList();
    m_log.End();

    // 5: the frame panels register themselves when their windows load.
    m_log.Begin(QStringLiteral("各編集フォームのロード："));
    StartupLog::CheckInjected(5);
    m_log.End();

    // 6: the option copies.
    StartupLog::CheckInjected(6);
    // The settings' folder loses what killed saves of an earlier run left.
    removeEarlierRunsTemporaries(QFileInfo(AppIniPath()).absolutePath());
    m_project.setUndoRedoType(GetUndoRedoType() ? 1 : 0);
    m_state.GridWidth = GetGridWidth();
    m_state.flgMouseSelect = GetFlgMouseSelect();
    m_state.flgSameKeyFrameSelect = GetFlgSameKeyFrameSelect();
    m_state.flgDispAllTweenLine = GetFlgDispAllTweenLine();
    m_state.flgCursorFrameDisp = GetFlgCursorFrameDisp();
    clsNumTextBox::setFocusSelect(GetFlgNumBoxForcusSelect());
    m_menus->action(QStringLiteral("mnuMouseSelect"))->setChecked(m_state.flgMouseSelect);
    m_menus->action(QStringLiteral("mnuDispAllLine"))->setChecked(m_state.flgDispAllTweenLine);
    m_menus->action(QStringLiteral("mnuCurFrameDisp"))->setChecked(m_state.flgCursorFrameDisp);
    m_state.SelFrame1 = m_state.SelFrame2 = 1;
    m_state.blEditBounds = true;
    setNextWavFileNum(1);
    // Every numeric box of the program borrows this one spin control.
    m_inUpDown = std::make_unique<clsUpDown>();
    m_inUpDown->setObjUpDown(m_UpDown1);
    setInUpDown(m_inUpDown.get());

    m_log.Begin(QStringLiteral("ini読み込み："));
    StartupLog::CheckInjected(7);
    LoadMainSettings();
    const bool blank = GetFlgCanvasBlank();
    m_state.CanvasBlank = blank ? GetCanvasBlank() : 0;
    m_menus->action(QStringLiteral("mnuCanvasBlank"))->setChecked(blank);
    m_log.End();

    StartupLog::CheckInjected(8);
    InitToolTips();

    // 9: the symbol list window docks itself into picFraSymbol once built.
    m_log.Begin(QStringLiteral("シンボル用リストクラス初期化："));
    StartupLog::CheckInjected(9);
    LoadSymbolList();
    m_log.End();

    StartupLog::CheckInjected(10);
    m_state.colCopyLayer = std::make_shared<LayerCollection>();

    m_log.Begin(QStringLiteral("背景レイヤー追加："));
    StartupLog::CheckInjected(11);
    m_project.NewProject();
    m_log.End();

    // 12: the framed panels and the line-scale slider.
    StartupLog::CheckInjected(12);
    m_fraCanvas = std::make_unique<clsFrame>();
    m_fraCanvas->setPictureBox(m_picFraCanvas);
    m_fraSymbol = std::make_unique<clsFrame>();
    m_fraSymbol->setPictureBox(m_picFraSymbol);
    m_fraScriptEditor = std::make_unique<clsFrame>();
    m_fraScriptEditor->setPictureBox(m_picFraScriptEditor);
    // A panel's picture is fitted to its box when the box is resized: the frame is drawn again then.
    const std::pair<PictureBox *, std::unique_ptr<clsFrame> *> framed[] = {
        {m_picFraCanvas, &m_fraCanvas}, {m_picFraSymbol, &m_fraSymbol}, {m_picFraScriptEditor, &m_fraScriptEditor}};
    for (const auto &[box, frame] : framed)
        connect(box, &PictureBox::resized, this, [frame = frame] {
            if (*frame)
                (*frame)->Disp();
        });
    m_lscLineScale = new clsLScrollBar(this);
    m_lscLineScale->setPictureBox(m_picLScLineScale);
    m_lscLineScale->setMin(entryrange::MinMemoriScale);
    m_lscLineScale->setMax(entryrange::MaxMemoriScale);
    m_lscLineScale->setValue(GetMemoriScale());
    m_lscLineScale->setLargeChange(1);

    m_log.Begin(QStringLiteral("各スプリッターの設定："));
    StartupLog::CheckInjected(13);
    InitSplitters();
    m_log.End();

    // 14: the undo history of the whole project.
    StartupLog::CheckInjected(14);
    m_state.UndoRedoMaxCount = GetUndoRedoMaxCount();
    m_state.mainUndoRedo = std::make_shared<clsUndoRedo>();
    m_state.mainUndoRedo->setMaxHistory(m_state.UndoRedoMaxCount);
    setActiveUndoRedo(m_state.mainUndoRedo);

    // 15: the splash ends by its movie or its time limit.
    StartupLog::CheckInjected(15);
    if (m_splash) {
        m_splash->waitForEnd();
        m_splash->close();
    }
    setEnabled(true);

    m_log.Begin(QStringLiteral("ツールバーのボタン画像読込："));
    StartupLog::CheckInjected(16);
    m_toolBar->LoadToolBarButtons();
    setUndoRedoEnabled(false, false);
    // Leaving Save or Preview clears what they wrote into the status line.
    for (const auto which : {MainToolBar::Save, MainToolBar::Preview})
        if (clsCmdPictureBox *button = m_toolBar->button(which))
            connect(button, &clsCmdPictureBox::Leave, this, [this] { m_CmdSave_Leave(); });
    m_log.End();

    m_log.Begin(QStringLiteral("メインのレイヤーをセット："));
    StartupLog::CheckInjected(17);
    SetLayers(-1, 1, 0);
    m_log.End();

    StartupLog::CheckInjected(18);
    CreateCanvasTools();

    m_log.Begin(QStringLiteral("各位置調整："));
    StartupLog::CheckInjected(19);
    StartupLayout();
    m_log.End();

    m_log.Begin(QStringLiteral("レイヤーテーブル背景描画："));
    StartupLog::CheckInjected(20);
    startTimeLineView();
    m_log.End();

    m_log.Begin(QStringLiteral("アンドゥデータ初期設定："));
    StartupLog::CheckInjected(21);
    AddUndoRedoData(0, QString());
    m_log.End();

    StartupLog::CheckInjected(22);
    m_CmdEditVisible_Click();

    StartupLog::CheckInjected(23);
    m_state.blLoading = false;

    m_log.Begin(QStringLiteral("ウィンドウサイズ設定："));
    StartupLog::CheckInjected(24);
    m_state.blLayoutReady = false;
    RestoreWindowPlacement(this, QStringLiteral("Window"));
    m_state.blLayoutReady = true;
    Form_Resize();
    m_log.End();

    StartupLog::CheckInjected(25);
    if (isMaximized())
        Form_Resize();

    if (GetScriptEditorVisible()) {
        m_log.Begin(QStringLiteral("スクリプトエディターのロード："));
        StartupLog::CheckInjected(26);
        runWindowCommand(QStringLiteral("mnuScriptEditor"));
        m_log.End();
    }

    StartupLog::CheckInjected(27);
    m_state.CommandLine = m_state.CommandLine.trimmed();
    m_state.blStartFailed = false;
    m_log.Empty();
    m_state.blHotKeyEnable = true;
    m_menus->refreshEnabled();
    HotKeyFnc();
    ShowStatusText(QString());
    // The progress window waits out of sight until a long command uses it.
    frmProgress::instance()->show();
}

void frmMain::reportStartFailure(int number, const QString &description)
{
    if (m_splash)
        m_splash->close();
    setEnabled(true);
    MsgBox(m_log.FailureText(number, description), Msg::Exclamation | Msg::OKOnly, ApplicationTitle());
    m_log.Empty();
    m_state.blStartFailed = true;
    m_state.blLoading = false;
    close();
}

void frmMain::InitToolTips()
{
    m_chk[0]->setToolTip(QStringLiteral("編集レイヤーよりも\n「前面」にあるレイヤーを表示"));
    m_chk[1]->setToolTip(QStringLiteral("編集レイヤーよりも\n「後面」にあるレイヤーを表示"));
    m_chk[2]->setToolTip(QStringLiteral("グリッド線を表示"));
    m_chk[3]->setToolTip(QStringLiteral("グリッドに吸着"));
    m_chk[4]->setToolTip(QStringLiteral("トゥイーン時の\n移動点の編集モードに切替"));
    m_picCmdShowLineScale->setToolTip(QStringLiteral("目盛り幅"));
    m_picCmdCanvasFull->setToolTip(QStringLiteral("最大化"));
    m_picCmdCanvasContext->setToolTip(QStringLiteral("キャンバスの設定"));
}

// ---- activation and hand-off ----

bool frmMain::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        guarded(QStringLiteral("Sub Form_Activate()"), [this] { Form_Activate(); });
    else if (event->type() == QEvent::WindowDeactivate && !m_state.blLoading)
        guarded(QStringLiteral("Sub Form_Deactivate()"), [this] { Form_Deactivate(); });
    return QMainWindow::event(event);
}

void frmMain::Form_Deactivate()
{
    // A number still being typed is applied; a refused one keeps the window in front.
    auto *box = qobject_cast<QLineEdit *>(focusWidget());
    if (!box)
        return;
    for (clsNumTextBox *number : findChildren<clsNumTextBox *>())
        if (number->TextObject() == box && number->validate()) {
            raise();
            activateWindow();
            return;
        }
}

void frmMain::Form_Activate()
{
    setLastActivatedForm(this);
    // The docked script editor's box lost the focus only for a moment (its
    // completion list): it gets it back, once (cleared below).
    if (m_editorRefocus)
        if (QWidget *editor = findChild<QWidget *>(QStringLiteral("frmScriptEditor")))
            if (auto *box = editor->findChild<QWidget *>(QStringLiteral("rtxtScript")); box && box->isVisible())
                box->setFocus();
    if (!m_state.CommandLine.isEmpty()) {
        const QString path = CommandLinePath::ProjectPath(m_state.CommandLine);
        m_state.CommandLine.clear();
        if (!path.isEmpty()) {
            setVisible(true);
            QApplication::processEvents();
            OpenProject(path);
        }
    }
    m_editorRefocus = false;
    HotKeyFnc();
}

bool frmMain::handOffsRefused() const
{
    // Any modal window counts, also one that is not the program's own.
    return m_state.blShowModal() || m_state.blLoading || QApplication::activeModalWidget() != nullptr;
}

void frmMain::Form_LinkExecute(const QString &commandText)
{
    if (handOffsRefused())
        return;
    // The same reading as the first activation's.
    const QString path = CommandLinePath::ProjectPath(commandText);
    if (path.isEmpty())
        return;
    raise();
    activateWindow();
    OpenProject(path);
}

bool frmMain::listenForHandOffs()
{
    if (!m_handOffServer)
        m_handOffServer = instance::listenForHandOffs(this);
    if (!m_handOffServer)
        return false;
    connect(m_handOffServer, &QLocalServer::newConnection, this, &frmMain::readHandOffs, Qt::UniqueConnection);
    return true;
}

void frmMain::readHandOffs()
{
    while (QLocalSocket *socket = m_handOffServer->nextPendingConnection()) {
        // The buffer lives in the socket's handlers and goes with them. They
        // only read and queue (takeHandOff), so no event loop runs under them.
        auto buffer = std::make_shared<QByteArray>();
        const auto read = [this, socket, buffer] {
            buffer->append(socket->readAll());
            while (const auto message = instance::takeHandOffMessage(*buffer)) {
                // The second start waits for this answer and tells it.
                const char answer = instance::handOffAnswerByte(takeHandOff(*message));
                if (socket->state() == QLocalSocket::ConnectedState) {
                    socket->write(&answer, 1);
                    socket->flush();
                }
            }
        };
        connect(socket, &QLocalSocket::readyRead, socket, read);
        connect(socket, &QLocalSocket::disconnected, socket, [socket, read] {
            read();
            socket->deleteLater();
        });
        read();
    }
}

instance::HandOff frmMain::takeHandOff(const QString &message)
{
    // A hand-off that meets a modal window is dropped, and the second start
    // learns it.
    if (handOffsRefused())
        return instance::HandOff::Busy;
    // A text that names no project is not taken; nor a file that is not
    // there, or a pipe, a folder or a device (whose reading could hang the
    // window): the window says why, and the second start learns it.
    const QString path = CommandLinePath::ProjectPath(message);
    if (path.isEmpty())
        return instance::HandOff::NotAProject;
    const QFileInfo file(toHostPath(path));
    if (!file.exists() || !file.isFile()) {
        const bool missing = !file.exists();
        const QString why = whyNoFile(file.absoluteFilePath());
        // Shown once the socket's handler has returned, as the opening is.
        QMetaObject::invokeMethod(
            this,
            [this, why, path] {
                guarded(QStringLiteral("Sub Form_LinkExecute()"), [&] {
                    MsgBox(why + QStringLiteral("\r\n\r\n") + toDisplayPath(path), Msg::Exclamation, ApplicationTitle());
                });
            },
            Qt::QueuedConnection);
        return missing ? instance::HandOff::Missing : instance::HandOff::NotAFile;
    }
    // Opening asks questions and shows messages, whose event loops must not
    // run under the socket's handler (the socket may go meanwhile): the
    // project opens once the handler has returned.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            guarded(QStringLiteral("Sub Form_LinkExecute()"), [&] { Form_LinkExecute(message); });
        },
        Qt::QueuedConnection);
    return instance::HandOff::Taken;
}

// ---- shutdown ----

void frmMain::closeEvent(QCloseEvent *event)
{
    bool proceed = true;
    if (!m_unloaded)
        guarded(QStringLiteral("Sub Form_QueryUnload()"), [&] { proceed = Form_QueryUnload(); });
    if (proceed)
        event->accept();
    else
        event->ignore();
}

bool frmMain::Form_QueryUnload()
{
    m_shutdownSteps.clear();
    // The spin control goes back to this window from the box it serves.
    if (m_inUpDown && m_inUpDown->Buddy())
        m_inUpDown->setBuddy(nullptr);
    step(QStringLiteral("UpDownBuddy"));
    if (!m_state.blStartFailed && IsProjectModified()) {
        const int answer = MsgBox(QStringLiteral("プロジェクトは変更されています。\r\n上書き保存しますか？"),
                                  Msg::Exclamation | Msg::YesNoCancel, ApplicationTitle());
        if (answer == Msg::Cancel)
            return false;
        if (answer == Msg::Yes) {
            m_menus->run(QStringLiteral("mnuSave"));
            if (IsProjectModified())
                return false;
        }
    }
    step(QStringLiteral("SavePrompt"));
    // Every setting the windows store from here on is written at once, at
    // the end: a settings file of many sections costs one write, not one
    // per key.
    const ProfileWriteBatch settingsAtOnce;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<frmProgress *>(w))
            w->close();
    step(QStringLiteral("Progress"));
    // The trace, preview, script editor and input candidate windows; the
    // others are left alone here.
    bool editorOpen = false;
    static const QStringList closedHere = {QStringLiteral("frmTrace"), QStringLiteral("frmPreView"),
                                           QStringLiteral("frmScriptEditor"), QStringLiteral("frmInputCandidate")};
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == this || !closedHere.contains(w->objectName()))
            continue;
        if (w->objectName() == QLatin1String("frmScriptEditor")) {
            if (!w->isVisible())
                continue;
            editorOpen = true;
            w->setEnabled(false);
        }
        w->close();
    }
    // A docked editor is no window of its own but lies inside this one.
    if (QWidget *docked = findChild<QWidget *>(QStringLiteral("frmScriptEditor")); docked && docked->isVisible())
        editorOpen = true;
    step(QStringLiteral("Windows"));
    if (m_symbolList)
        m_symbolList->Unload();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmSymbolList"))
            w->close();
    step(QStringLiteral("SymbolList"));
    if (!m_state.blStartFailed)
        SetScriptEditorVisible(editorOpen);
    step(QStringLiteral("ScriptEditorVisible"));
    step(QStringLiteral("FontNameList"));
    step(QStringLiteral("ToolTips"));
    m_state.blHotKeyEnable = false;
    if (m_hotKeys)
        m_hotKeys->UnregisterAllHotKeys();
    step(QStringLiteral("HotKeys"));
    m_toolBar->ReleaseToolBarButtons();
    m_cmdCanvasFull.reset();
    m_cmdShowLineScale.reset();
    m_cmdEditVisible.reset();
    m_cmdCanvasContext.reset();
    step(QStringLiteral("ToolBarButtons"));
    removeWorkFiles();
    step(QStringLiteral("WorkFiles"));
    ReleaseFrameForms();
    step(QStringLiteral("FramePanels"));
    SusiePlugins().RemoveAll();
    step(QStringLiteral("ImagePlugins"));
    if (!m_state.blStartFailed)
        SaveMainSettings();
    step(QStringLiteral("SaveMainSettings"));
    // placed-object panel: the custom easing editor's point copy goes with the window
    frmCustomEdging::ReleaseEdgingCopyTbl();
    step(QStringLiteral("EasingCopy"));
    m_fraCanvas.reset();
    m_fraSymbol.reset();
    m_fraScriptEditor.reset();
    if (inUpDown() == m_inUpDown.get())
        setInUpDown(nullptr);
    m_inUpDown.reset();
    m_lastActive = nullptr;
    MainToolBar::ReleaseSymbolIcons();
    step(QStringLiteral("Release"));
    m_state.colCopyLayer.reset();
    setActiveUndoRedo(nullptr);
    m_state.mainUndoRedo.reset();
    m_state.EditLayer.reset();
    m_state.colEditLayer.reset();
    step(QStringLiteral("Collections"));
    FreeOutsideLibraries();
    step(QStringLiteral("OutsideLibraries"));
    QDir::setCurrent(programFolder());
    step(QStringLiteral("CurrentFolder"));
    m_unloaded = true;
    return true;
}

void frmMain::ReleaseFrameForms()
{
    // A panel's editing area docked into the key-frame area goes back to its
    // own window, so it does not go down with the main window.
    for (const FramePanelKind kind : {FramePanelKind::BackGround, FramePanelKind::Bitmap, FramePanelKind::Label,
                                      FramePanelKind::Action, FramePanelKind::Sound}) {
        FramePanel *panel = framePanel(kind);
        if (!panel)
            continue;
        QWidget *edit = panel->fraEdit();
        auto *form = dynamic_cast<QWidget *>(panel);
        if (!edit || !form || !m_picEditFrame->isAncestorOf(edit))
            continue;
        edit->hide();
        edit->setParent(form);
    }
}

void frmMain::removeWorkFiles()
{
    try {
        if (!m_state.PreviewSwfPath.isEmpty()) {
            removeIfExists(m_state.PreviewSwfPath);
            removeIfExists(m_state.PreviewHtmlPath);
        }
        removeIfExists(m_state.EditSwfPath);
        RemoveSoundWorkFiles();
        RemoveSymbolPreviewFiles();
    } catch (...) {
        // A file that cannot be deleted stays behind.
    }
}

} // namespace vantor
