// The main window's tiling: the record of MainLayout applied to the
// panels, the splitters and the canvas tool buttons.
#include "ui/main/frmMain.h"

#include "foundation/SettingKeys.h"
#include "foundation/SettingsStore.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/WidgetPlacement.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/controls/clsFrame.h"
#include "ui/controls/clsLScrollBar.h"
#include "ui/controls/clsSplitter.h"
#include "ui/main/MainMenus.h"
#include "ui/shell/FramePanel.h"

#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScrollBar>

namespace vantor {

namespace {
constexpr int StatusHeight = 18;
// The caption border of a docked frame panel when none is registered.
constexpr int DefaultFrameBorderTop = 18;
constexpr VbColor EditVisibleFontColor = vbRGB(96, 96, 96);
} // namespace

void frmMain::Form_Resize()
{
    if (!m_state.blLayoutReady || isMinimized() || m_inLayout)
        return;
    m_inLayout = true;
    setUpdatesEnabled(false);
    m_geo.W = m_client->width();
    m_geo.H = std::max(1, m_client->height() - StatusHeight);
    const FramePanel *background = framePanel(FramePanelKind::BackGround);
    m_geo.editFrameBorderTop = background ? twipsToPixels(background->BorderTop()) : DefaultFrameBorderTop;
    m_geo.classMode = m_state.blCanvasHidden;
    m_geo.scriptEditorVisible = !m_picFraScriptEditor->isHidden();
    m_geo.editorRatio = m_state.ScriptEditorRatio();
    MainLayout::Form_Resize(m_geo);
    m_state.setScriptEditorRatio(m_geo.editorRatio);
    applyGeometry();
    setUpdatesEnabled(true);
    m_inLayout = false;
}

void frmMain::MovefraSymbolWidth()
{
    MainLayout::MovefraSymbolWidth(m_geo);
    applyGeometry();
}

void frmMain::MovefraCanvasSize()
{
    m_geo.scriptEditorVisible = !m_picFraScriptEditor->isHidden();
    m_geo.classMode = m_state.blCanvasHidden;
    MainLayout::MovefraCanvasSize(m_geo);
    applyGeometry();
}

void frmMain::applyGeometry()
{
    const MainGeometry &g = m_geo;
    const bool full = g.fullCanvas;
    m_picFraSymbol->setGeometry(g.symbol);
    m_picFraSymbol->setVisible(g.symbolDocked && !full);
    m_imgSplitter[0]->setGeometry(g.splitter1);
    m_imgSplitter[2]->setGeometry(g.splitter3);
    m_imgSplitter[0]->setVisible(g.symbolDocked && !full);
    m_imgSplitter[2]->setVisible(g.symbolDocked && !full);
    m_lblEditName->setGeometry(g.editName);
    m_picToolBars->setGeometry(g.toolBars);
    // The table ends where the timeline's scroll bar begins; the selected
    // frames show beside that bar.
    const int tableHeight = std::max(1, g.dataTbl.height() - MainLayout::ScrollBarThickness);
    m_picDataTbl->setGeometry(g.dataTbl.left(), g.dataTbl.top(), g.dataTbl.width(), tableHeight);
    m_lblSelFrame->setGeometry(g.dataTbl.left(), g.dataTbl.top() + tableHeight, g.dataTbl.width(),
                               MainLayout::ScrollBarThickness);
    m_imgSplitter[1]->setGeometry(g.splitter2);
    m_picBackTimeLine->setGeometry(g.timeLine);
    const int tw = g.timeLine.width(), th = g.timeLine.height();
    const int sb = MainLayout::ScrollBarThickness;
    m_hscTimeLine->setGeometry(0, th - sb, std::max(1, tw - sb), sb);
    m_vscDataTbl->setGeometry(tw - sb, 0, sb, std::max(1, th - sb));
    m_picTimeLine->setGeometry(0, 0, std::max(1, tw - sb), std::max(1, th - sb - 1));
    m_picCmdShowLineScale->setGeometry(tw - sb, th - sb, sb, sb);
    m_imgSplitter[3]->setGeometry(g.splitter4);
    // The view switches of the header bands are placed when the bands are
    // painted (timeLineViewResized below).

    m_picFraCanvas->setGeometry(g.canvas);
    m_picBackCanvas->setGeometry(g.backCanvas);
    m_picCanvas->setGeometry(g.picCanvas);
    m_hscCanvas->setGeometry(g.hscCanvas);
    m_vscCanvas->setGeometry(g.vscCanvas);
    m_picCmdCanvasContext->setGeometry(g.cmdCanvasContext);
    m_picCanvasProgress->setGeometry(g.canvasProgress);
    m_picCanvasTools->setGeometry(g.canvasTools);
    m_picCanvasTools->setVisible(g.canvasToolsVisible);
    m_picCmdCanvasFull->setGeometry(g.cmdCanvasFull);
    m_imgSplitter[4]->setGeometry(g.splitter5);
    m_imgSplitter[4]->setVisible(g.splitter5Visible);
    if (g.scriptEditorVisible)
        m_picFraScriptEditor->setGeometry(g.scriptEditor);

    m_picEditFrame->setGeometry(g.editFrame);
    m_picEditFrame->setVisible(g.editFrameVisible && !full);
    resizeFramePanels();
    m_picCmdEditVisible->setGeometry(g.editToggle);
    m_picCmdEditVisible->setVisible(!full);
    m_picStatus->setGeometry(0, m_client->height() - StatusHeight, m_client->width(), StatusHeight);
    m_picFraCanvas->raise();
    for (clsFrame *frame : {m_fraCanvas.get(), m_fraSymbol.get(), m_fraScriptEditor.get()})
        if (frame)
            frame->Disp();
    if (m_cmdCanvasFull)
        m_cmdCanvasFull->Disp();
    if (m_cmdEditVisible)
        m_cmdEditVisible->Disp();
    // layer table and timeline view: new sizes redraw the bands and rows
    timeLineViewResized();
}

void frmMain::resizeFramePanels()
{
    // Every panel, docked or not, takes the key-frame area's height, so the
    // one docked next fits at once.
    const qint32 heightTwips = qint32(m_geo.editFrame.height()) * ScreenTwipsPerPixel;
    for (FramePanelKind kind : {FramePanelKind::BackGround, FramePanelKind::Bitmap, FramePanelKind::Label,
                                FramePanelKind::Action, FramePanelKind::Sound})
        if (FramePanel *panel = framePanel(kind))
            panel->Resize(heightTwips);
}

void frmMain::InitSplitters()
{
    for (int i = 0; i < 5; ++i) {
        auto *s = new clsSplitter(this);
        s->setObjImage(m_imgSplitter[i]);
        s->setBlHorizontal(i >= 2);
        m_splitter[i] = s;
        const int number = i + 1;
        connect(s, &clsSplitter::Change, this, [this, number](qint32 p) { moveSplitter(number, p); });
    }
    m_splitter[0]->setMin(MainLayout::Splitter1Min);
    m_splitter[0]->setMax(MainLayout::Splitter1Max);
    m_splitter[3]->setMin(m_geo.splitter4Min);
    m_splitter[3]->setMax(m_geo.splitter4Max);
    m_splitter[4]->setMin(MainLayout::BackCanvasTop + 35);
    if (GetScriptEditorSplitter() != 0)
        SetScriptEditorSplitter(0);
    m_state.setScriptEditorRatio(MainState::soundEditorRatio(GetScriptEditorRatio()));
}

void frmMain::moveSplitter(int number, int position)
{
    switch (number) {
    case 1:
        MainLayout::Splitter1Change(m_geo, position);
        break;
    case 2:
        MainLayout::Splitter2Change(m_geo, position);
        DispDataTbl();
        break;
    case 3:
        MainLayout::Splitter3Change(m_geo, position);
        break;
    case 4:
        MainLayout::Splitter4Change(m_geo, position);
        break;
    case 5:
        MainLayout::Splitter5Change(m_geo, position);
        m_state.setScriptEditorRatio(m_geo.editorRatio);
        break;
    default:
        return;
    }
    // The drag limits follow the new tiling.
    m_splitter[1]->setMin(m_geo.splitter2Min);
    m_splitter[1]->setMax(m_geo.splitter2Max);
    m_splitter[2]->setMoveTbl({m_geo.splitter3Snap[0], m_geo.splitter3Snap[1]});
    m_splitter[3]->setMax(m_geo.splitter4Max);
    m_splitter[4]->setMax(m_geo.splitter5Max);
    applyGeometry();
}

void frmMain::CreateCanvasTools()
{
    const auto make = [this](PictureBox *box, const QString &caption) {
        auto button = std::make_unique<clsCmdPictureBox>();
        button->setBoderWidth(0);
        button->setPictureBox(box);
        button->setCaption(caption);
        return button;
    };
    m_cmdCanvasFull = make(m_picCmdCanvasFull, QStringLiteral("□"));
    m_cmdShowLineScale = make(m_picCmdShowLineScale, QStringLiteral("⇔"));
    m_cmdShowLineScale->setDispHoseiY(1);
    m_cmdEditVisible = make(m_picCmdEditVisible, QStringLiteral("▼"));
    m_cmdEditVisible->setFontColor(EditVisibleFontColor);
    m_cmdCanvasContext = make(m_picCmdCanvasContext, QStringLiteral("※"));
    m_cmdCanvasContext->setDispHoseiY(1);
    connect(m_cmdCanvasFull.get(), &clsCmdPictureBox::Click, this, [this] { m_CmdCanvasFull_Click(); });
    connect(m_cmdShowLineScale.get(), &clsCmdPictureBox::Click, this, [this] { m_CmdShowLineScale_Click(); });
    connect(m_cmdEditVisible.get(), &clsCmdPictureBox::Click, this, [this] { m_CmdEditVisible_Click(); });
    connect(m_cmdCanvasContext.get(), &clsCmdPictureBox::Click, this, [this] { m_CmdCanvasContext_Click(); });
}

void frmMain::StartupLayout()
{
    // The design size can be larger than the screen (a high scale, a small
    // screen): the window opens inside the screen's free area, and the panels
    // are placed at that size.
    FitWindowToScreen(this);
    // The window is not shown yet: its layout gives the client its size now,
    // so the panels are placed at the window's size rather than a default one.
    if (layout())
        layout()->activate();
    m_geo.W = m_client->width();
    m_geo.H = std::max(1, m_client->height() - StatusHeight);
    const FramePanel *background = framePanel(FramePanelKind::BackGround);
    m_geo.editFrameBorderTop = background ? twipsToPixels(background->BorderTop()) : DefaultFrameBorderTop;
    // The canvas starts level with the docked panel's content, as every layout puts it.
    m_geo.canvas.moveTop(m_geo.editFrame.top() + m_geo.editFrameBorderTop);
    // A stored size larger than the splitter can make (a damaged or
    // hand-edited file) would squash the panels beside it: the default
    // stands in, and is what the close writes back. A smaller one is the
    // splitter's least, as the splitter itself puts it.
    const auto fitting = [](qint32 storedTwips, qint32 defaultTwips, int least, int most) {
        const int stored = twipsToPixels(storedTwips);
        return std::clamp(stored > most ? twipsToPixels(defaultTwips) : stored, least, most);
    };
    m_geo.symbol.setWidth(fitting(GetSymbolFrameWidth(), DefaultSymbolFrameWidth, MainLayout::Splitter1Min,
                                  MainLayout::Splitter1Max));
    m_geo.dataTbl.setWidth(fitting(GetLayerTblWidth(), DefaultLayerTblWidth, MainLayout::Splitter2MinWidth,
                                   MainLayout::Splitter2MaxWidth));
    MainLayout::MovefraSymbolWidth(m_geo);
    // A height below the bar's least position puts the bar there.
    m_geo.splitter4Max = std::max(m_geo.splitter4Min, m_geo.H - MainLayout::CanvasBottomGap - MainLayout::MinCanvasHeight -
                                                          DefaultFrameBorderTop - MainLayout::BarThickness);
    const int storedHeight = twipsToPixels(GetLayerTblHeight());
    const int height = storedHeight > MainLayout::StartSplitter4(m_geo, storedHeight) ? twipsToPixels(DefaultLayerTblHeight)
                                                                                      : storedHeight;
    MainLayout::Splitter4Change(m_geo, MainLayout::StartSplitter4(m_geo, height));
    m_splitter[3]->setTop(m_geo.splitter4.top());
    if (GetSymbolFrameHeightMode() != 0) {
        m_geo.splitter3.moveTop(m_geo.canvas.top() + 1);
        MainLayout::MovefraSymbolWidth(m_geo);
    }
    m_splitter[1]->setMin(m_geo.splitter2Min);
    m_splitter[1]->setMax(m_geo.splitter2Max);
    applyGeometry();
}

void frmMain::m_CmdCanvasFull_Click()
{
    setUpdatesEnabled(false);
    MainLayout::ToggleFullCanvas(m_geo);
    if (m_geo.fullCanvas) {
        m_cmdCanvasFull->setCaption(QStringLiteral("＿"));
        m_picCmdCanvasFull->setToolTip(QStringLiteral("元に戻す(縮小)"));
    } else {
        m_cmdCanvasFull->setCaption(QStringLiteral("□"));
        m_picCmdCanvasFull->setToolTip(QStringLiteral("最大化"));
    }
    setUpdatesEnabled(true);
    Form_Resize();
    applyGeometry();
}

void frmMain::m_CmdEditVisible_Click()
{
    bool visible;
    if (m_state.blLoading) {
        if (GetFlgKeyFrameEditVisible())
            return;
        visible = false;
    } else {
        visible = !m_geo.editFrameVisible;
    }
    MainLayout::SetEditFrameVisible(m_geo, visible);
    m_cmdEditVisible->setCaption(visible ? QStringLiteral("▼") : QStringLiteral("▲"));
    applyGeometry();
}

void frmMain::m_CmdShowLineScale_Click()
{
    const QRect panel = m_picBackTimeLine->rect();
    m_picLineScale->move(panel.width() - m_picLineScale->width(), panel.height() - m_picLineScale->height());
    m_picLineScale->show();
    m_picLineScale->raise();
}

void frmMain::m_CmdCanvasContext_Click()
{
    if (QMenu *menu = m_menus->menu(QStringLiteral("mnuCanvasContect")))
        menu->popup(QCursor::pos());
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lblEditName && lblEditNameEvent(event))
        return true;
    if (watched == m_client && event->type() == QEvent::Resize)
        Form_Resize();
    return QMainWindow::eventFilter(watched, event);
}

} // namespace vantor
