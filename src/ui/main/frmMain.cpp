/*
 * Assembles the main window and carries out the smaller requests that other windows make of it.
 * The constructor builds the menus, the widgets and the canvas in that order, then registers
 * commands and adds the key-frame and timeline parts; the window is made known to the program only
 * at the end. Most widgets get no position here, because tiling belongs to the layout code working
 * from m_geo. The name line, the status line and the canvas switch work on m_state, m_geo and the
 * widgets. The remaining services mostly pass the call on with the open project.
 */
#include "ui/main/frmMain.h"

#include "project/MediaLoader.h"
#include "project/ProjectSymbolServices.h"

#include "foundation/ProgramVersion.h"
#include "model/timeline/clsLayer.h"
#include "player/SwfPlayer.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/controls/clsFrame.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/controls/UpDownControl.h"
#include "ui/controls/clsSplitter.h"
#include "ui/controls/clsUpDown.h"
#include "ui/main/CanvasEvents.h"
#include "ui/main/CanvasProgress.h"
#include "ui/main/CanvasView.h"
#include "ui/main/EditMovieRender.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainToolBar.h"
#include "ui/shell/HandlerErrors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QWindow>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>

namespace vantor {

namespace {
constexpr int DesignClientWidth = 1024;
constexpr int DesignClientHeight = 720;
constexpr int MinOuterWidth = 640;
constexpr int MinOuterHeight = 480;
constexpr VbColor EditNameBack = vbRGB(192, 192, 255);

// The parent owns the box and deletes it, so callers keep the pointer but never free it.
PictureBox *pictureBox(QWidget *parent, const char *name, PictureBox::Scale scale = PictureBox::Scale::Pixels)
{
    auto *box = new PictureBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setScaleMode(scale);
    return box;
}

// Red sits in the lowest byte: 0xFFC0C0 gives "rgb(192,192,255)".
QString css(VbColor c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
}
} // namespace

QString frmMain::ApplicationTitle()
{
    return QStringLiteral("Vantor");
}

// The leading space belongs to the tag, since callers append it straight after the version number.
QString frmMain::EditionTag()
{
    return QStringLiteral(" for Linux");
}

QString frmMain::MainCaption()
{
    return ApplicationTitle() + QStringLiteral(" Ver.") + GetVersionString() + EditionTag();
}

frmMain::frmMain(QWidget *parent) : QMainWindow(parent), m_canvasPlayer(new SwfPlayer(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(MainCaption());
    setMinimumSize(MinOuterWidth, MinOuterHeight);
    m_menus = new MainMenus(menuBar(), this);
    buildWidgets();
    InitCanvas();
    // Editing starts on the main timeline, so the layers and the canvas size are both taken from
    // the project's main movie.
    m_state.colEditLayer = m_project.colMainLayer();
    m_state.CanvasWidth = m_project.MainWidth();
    m_state.CanvasHeight = m_project.MainHeight();
    // close() goes through closeEvent, so leaving by the menu takes the same path as the window's
    // close button.
    m_menus->setCommand(QStringLiteral("mnuUnloadMain"), [this] { close(); });
    registerProjectCommands();
    registerImportCommand();
    registerToolCommands();
    // key-frame and layer commands
    buildKeyFrameWidgets();
    registerKeyFrameCommands();
    registerLayerCommands();
    // layer table and timeline view
    buildTimeLineView();
    registerShortCutCommands();
    connect(m_toolBar, &MainToolBar::clicked, this, [this](const QString &command) {
        // The toolbar's preview runs the preview the options name.
        if (command == QLatin1String("mnuPreView"))
            guarded(QStringLiteral("Sub m_CmdPreview_Click()"), [this] { m_CmdPreview_Click(); });
        else
            m_menus->run(command);
    });
    OpenProject = [this](const QString &path) { return openProjectFile(path); };
    // The menu bar takes its height out of the window, so it is added here to leave the central
    // widget the full 720 pixels.
    resize(DesignClientWidth, DesignClientHeight + menuBar()->sizeHint().height());
    // The 720 pixels include the top band, while the design geometry is given the height without
    // it.
    m_geo = MainLayout::Design(DesignClientWidth, DesignClientHeight - MainLayout::TopBand);
    setMainWindow(this);
}

// Members such as m_canvasView are destroyed as soon as this body ends, but the child widgets go
// later, in the base class destructor. Whatever those widgets could still call has to be cut off
// in here.
frmMain::~frmMain()
{
    // Activation changes while the window goes down reach no hot keys.
    QObject::disconnect(qApp, &QGuiApplication::focusWindowChanged, this, nullptr);
    // key-frame panel: a docked panel's area goes back to its own form, so
    // the panel outlives this window whichever way it closes.
    ReleaseFrameForms();
    // The canvas hears nothing more: its focus and leave events as the
    // widgets go would reach a canvas view already gone.
    delete m_canvasEvents;
    m_canvasEvents = nullptr;
    // Cleared only while it still points here, so another window that has registered itself since
    // keeps its place.
    if (mainWindow() == this)
        setMainWindow(nullptr);
}

// Siblings created later lie above earlier ones, so moving a creation line can change what covers
// what.
void frmMain::buildWidgets()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
    m_client->installEventFilter(this);

    m_picFraSymbol = pictureBox(m_client, "picFraSymbol");
    m_picToolBars = pictureBox(m_client, "picToolBars");
    m_toolBar = new MainToolBar(m_picToolBars, this);
    // The order is fixed: the header's accessors pick boxes by index, from chkVisibleForwardLayer
    // at 0 to chkEditTweenLine at 4, and the captions below follow the same order.
    static const char *checkNames[5] = {"chkVisibleForwardLayer", "chkVisibleBackLayer", "chkGrid", "chkGridAdsorp",
                                        "chkEditTweenLine"};
    static const char16_t *checkCaptions[5] = {u"前面", u"後面", u"グリッド", u"吸着", u"移動点編集"};
    int checkLeft = 140;
    for (int i = 0; i < 5; ++i) {
        m_chk[i] = new QCheckBox(QString::fromUtf16(checkCaptions[i]), m_picToolBars);
        m_chk[i]->setObjectName(QString::fromLatin1(checkNames[i]));
        // Each box as wide as its caption needs.
        const int width = m_chk[i]->sizeHint().width();
        m_chk[i]->setGeometry(checkLeft, 3, width, 18);
        // A first box 50 wide starts at 140 and puts the next one at 192, leaving a gap of 2.
        checkLeft += width + 2;
    }
    m_lblEditName = new QLabel(m_client);
    m_lblEditName->setObjectName(QStringLiteral("lblEditName"));
    // Without this a caption containing something like "<b>" would be taken for rich text and
    // shown without its tags.
    m_lblEditName->setTextFormat(Qt::PlainText);
    // A plain QLabel has no click signal, so its mouse events are picked up through eventFilter.
    m_lblEditName->installEventFilter(this);
    m_lblEditName->setAutoFillBackground(true);
    m_lblEditName->setStyleSheet(QStringLiteral("QLabel { background-color: %1; padding-left: 2px; }").arg(css(EditNameBack)));
    m_picDataTbl = pictureBox(m_client, "picDataTbl");
    m_picDataTbl->setBackColor(vbRGB(255, 255, 255));
    m_UpDown1 = new UpDownControl(m_client);
    m_UpDown1->setObjectName(QStringLiteral("UpDown1"));
    m_UpDown1->hide();
    m_lblSelFrame = new QLabel(m_client);
    m_lblSelFrame->setObjectName(QStringLiteral("lblSelFrame"));
    m_lblSelFrame->setTextFormat(Qt::PlainText);
    m_picBackTimeLine = pictureBox(m_client, "picBackTimeLine");
    m_picTimeLine = pictureBox(m_picBackTimeLine, "picTimeLine");
    m_picTimeLine->setBackColor(vbRGB(255, 255, 255));
    m_hscTimeLine = new QScrollBar(Qt::Horizontal, m_picBackTimeLine);
    m_hscTimeLine->setObjectName(QStringLiteral("hscTimeLine"));
    m_hscTimeLine->setRange(1, 100);
    m_vscDataTbl = new QScrollBar(Qt::Vertical, m_picBackTimeLine);
    m_vscDataTbl->setObjectName(QStringLiteral("vscDataTbl"));
    m_picCmdShowLineScale = pictureBox(m_picBackTimeLine, "picCmdShowLineScale");
    m_picLineScale = pictureBox(m_picBackTimeLine, "picLineScale");
    m_picLineScale->setBorder(true);
    m_picLineScale->hide();
    m_picLScLineScale = pictureBox(m_picLineScale, "picLScLineScale");
    // Leaves 2 pixels free on every side of the panel: 2 + 120 + 2 is 124 and 2 + 16 + 2 is 20.
    m_picLScLineScale->setGeometry(2, 2, 120, 16);
    m_picLineScale->resize(124, 20);

    m_picFraCanvas = pictureBox(m_client, "picFraCanvas");
    m_picBackCanvas = pictureBox(m_picFraCanvas, "picBackCanvas");
    m_picCanvas = pictureBox(m_picBackCanvas, "picCanvas");
    m_picCanvas->setBackColor(vbRGB(128, 128, 128));
    m_hscCanvas = new QScrollBar(Qt::Horizontal, m_picBackCanvas);
    m_hscCanvas->setObjectName(QStringLiteral("hscCanvas"));
    m_vscCanvas = new QScrollBar(Qt::Vertical, m_picBackCanvas);
    m_vscCanvas->setObjectName(QStringLiteral("vscCanvas"));
    m_picCmdCanvasContext = pictureBox(m_picBackCanvas, "picCmdCanvasContext");
    m_picCanvasProgress = pictureBox(m_picFraCanvas, "picCanvasProgress");
    m_picCanvasTools = pictureBox(m_picFraCanvas, "picCanvasTools");
    m_cboCanvasScale = new QComboBox(m_picCanvasTools);
    m_cboCanvasScale->setObjectName(QStringLiteral("cboCanvasScale"));
    m_cboCanvasScale->setGeometry(0, 0, 70, 17);
    m_picStatus = pictureBox(m_client, "picStatus");
    m_picCmdCanvasFull = pictureBox(m_picFraCanvas, "picCmdCanvasFull");
    m_picFraScriptEditor = pictureBox(m_picFraCanvas, "picFraScriptEditor");
    m_picFraScriptEditor->hide();
    m_picEditFrame = pictureBox(m_client, "picEditFrame");
    m_picCmdEditVisible = pictureBox(m_client, "picCmdEditVisible");

    static const char *barNames[5] = {"imgSplitter1", "imgSplitter2", "imgSplitter3", "imgSplitter4", "imgSplitter5"};
    for (int i = 0; i < 5; ++i) {
        // The fifth splitter belongs to the canvas panel because the script editor it borders is a
        // child of that panel; the other four divide the client area.
        m_imgSplitter[i] = new QWidget(i == 4 ? static_cast<QWidget *>(m_picFraCanvas) : m_client);
        m_imgSplitter[i]->setObjectName(QString::fromLatin1(barNames[i]));
    }
    // Starts hidden together with the script editor's frame above.
    m_imgSplitter[4]->hide();
}

// ---- name line, status line, canvas visibility ----

void frmMain::ShowEditName()
{
    // An index of -1 stands for the main timeline. While a sprite or class is edited the label
    // keeps that symbol's caption, so a changed project size or frame rate does not overwrite it.
    if (m_state.editIndex != -1)
        return;
    setEditNameCaption(MainState::MainEditName(m_project.SWFVersion(), m_project.MainWidth(), m_project.MainHeight(),
                                               m_project.ProjectFrameRate()));
}

QString frmMain::editNameCaption() const
{
    return m_lblEditName->text();
}

void frmMain::setEditNameCaption(const QString &caption)
{
    m_lblEditName->setText(caption);
}

// Asking for the state already in force does nothing, which saves a layout pass and leaves the
// script editor where it is.
void frmMain::SetCanvasVisible(bool visible)
{
    if (!visible && !m_state.blCanvasHidden) {
        m_state.blCanvasHidden = true;
        Form_Resize();
    } else if (visible && m_state.blCanvasHidden) {
        // Changed before Form_Resize so that the layout pass sees the new state. The editor's top
        // then goes to the first row under the splitter: a splitter covering rows 400 to 403 puts
        // it at 404, its height unchanged.
        m_state.blCanvasHidden = false;
        // The docked script editor goes back below the canvas.
        m_geo.scriptEditor.moveTop(m_geo.splitter5.bottom() + 1);
        Form_Resize();
    }
}

void frmMain::ShowStatusText(const QString &text)
{
    // Kept beside the drawn picture because statusText() cannot read the text back from pixels.
    m_statusText = text;
    m_picStatus->Cls();
    QPainter p(&m_picStatus->image());
    p.setPen(Qt::black);
    p.setFont(m_picStatus->font());
    // drawText expects the baseline, so the ascent is added: with an ascent of 11 the baseline is
    // 12 and the text begins 1 pixel below the top.
    p.drawText(QPoint(2, 1 + p.fontMetrics().ascent()), text);
    // The painter has to let go of the image before the box is refreshed from it.
    p.end();
    m_picStatus->Refresh();
}

void frmMain::setUndoRedoEnabled(bool undo, bool redo)
{
    m_cUndoRedo_OnUndo(undo);
    m_cUndoRedo_OnRedo(redo);
}

// ---- services: the parts that later windows fill ----

void frmMain::RefreshFgrdSymbol()
{
    // Symbols are numbered by library position; the library window shows
    // them, numbering them as it takes its rows (one walk of the library).
    if (m_symbolList) {
        RefreshSymbolList();
        return;
    }
    // Without the library window the numbers are given here, counting from 1: three symbols get 1,
    // 2 and 3, and an empty library is left alone.
    SymbolCollection &symbols = *m_project.colSymbol();
    for (int i = 1; i <= symbols.Count(); ++i)
        symbols.Item(i)->setIndex(i);
}
void frmMain::RefreshFontAdmin()
{
    // The namespace is needed: inside the class the bare name finds this method, which hides the
    // free function of the same name. SetTextSize below is written this way for the same reason.
    vantor::RefreshFontAdmin(m_project);
}
void frmMain::SetTextSize(clsPropertyText &text)
{
    vantor::SetTextSize(m_project, text);
}
bool frmMain::SetBitmapData(clsPropertyBmp &bitmap, const QString &file)
{
    return mediaLoader().SetBitmapData(bitmap, file);
}
void frmMain::setFraScriptEditorCaption(const QString &caption)
{
    // A caption that arrives before the editor's frame exists is dropped, not kept for later.
    if (m_fraScriptEditor)
        m_fraScriptEditor->setCaption(caption);
}

} // namespace vantor
