// The canvas of the main window: the full and the quick render through the
// edit movie, the view and overlay stages, the canvas size, the zoom list,
// the grid and view switches, the hover outline and the wheel.
#include "ui/main/frmMain.h"

#include "foundation/SettingKeys.h"
#include "foundation/VBConvert.h"
#include "model/timeline/clsLayer.h"
#include "player/SwfPlayer.h"
#include "ui/controls/PictureBox.h"
#include "ui/main/CanvasEvents.h"
#include "ui/main/CanvasHitTest.h"
#include "ui/main/CanvasProgress.h"
#include "ui/main/CanvasView.h"
#include "ui/main/EditMovieRender.h"
#include "ui/main/MainMenus.h"
#include "ui/shell/FramePanel.h"
#include "ui/shell/HandlerErrors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QSignalBlocker>

namespace vantor {

namespace {
// Percent used when the zoom list gives no usable value; a zoom of 100 stands for a factor of 1.
constexpr int DefaultZoomValue = 100;
}

// Builds the helpers before any signal is connected, because the handlers reach through
// m_editMovie and m_canvasView. m_menus, the canvas picture box, the scroll bars and the check
// boxes must already exist when this runs.
void frmMain::InitCanvas()
{
    m_editMovie = std::make_unique<EditMovieRender>(m_state, m_project, *m_canvasPlayer);
    m_canvasView = std::make_unique<CanvasView>(m_picCanvas, m_hoverLayerIndex);
    m_canvasProgress = std::make_unique<CanvasProgress>(m_picCanvasProgress, CanvasProgress::Start::AfterFirstShow);
    m_picCanvas->setBackColor(CanvasView::BackColorPlain);

    // The scroll bars redraw on every value change, even while loading. Code that moves both at
    // once therefore blocks their signals and issues one redraw itself.
    connect(m_hscCanvas, &QScrollBar::valueChanged, this, [this] { ShowEditSwf(); });
    connect(m_vscCanvas, &QScrollBar::valueChanged, this, [this] { ShowEditSwf(); });
    connect(m_picCanvas, &PictureBox::resized, this, [this] {
        if (!m_state.blLoading)
            ShowEditSwf();
    });
    connect(m_cboCanvasScale, &QComboBox::currentIndexChanged, this, [this] { cboCanvasScale_Click(); });
    connect(chkGrid(), &QCheckBox::toggled, this, [this] {
        if (!m_state.blLoading)
            ShowEditSwf2();
    });
    connect(chkEditTweenLine(), &QCheckBox::toggled, this, [this] { chkEditTweenLine_Click(); });
    // The box is captured along with the form, so that chkVisibleLayer_Click can ask whether the
    // one that toggled is enabled.
    for (QCheckBox *box : {chkVisibleForwardLayer(), chkVisibleBackLayer()})
        connect(box, &QCheckBox::toggled, this, [this, box] { chkVisibleLayer_Click(box); });
    m_menus->setCommand(QStringLiteral("mnuCanvasBlank"), [this] { mnuCanvasBlank_Click(); });
    m_menus->setCommand(QStringLiteral("mnuCurFrameDisp"), [this] { mnuCurFrameDisp_Click(); });
    m_menus->setCommand(QStringLiteral("mnuMouseSelect"), [this] { mnuMouseSelect_Click(); });

    m_canvasEvents = new CanvasEvents(m_picCanvas);
    m_canvasEvents->press = [this](int b, int s, float x, float y) { picCanvas_MouseDown(b, s, x, y); };
    m_canvasEvents->move = [this](int b, int s, float x, float y) { picCanvas_MouseMove(b, s, x, y); };
    m_canvasEvents->release = [this](int b, int s, float x, float y) { picCanvas_MouseUp(b, s, x, y); };
    m_canvasEvents->doubleClick = [this](float x, float y) { picCanvas_DblClick(x, y); };
    m_canvasEvents->keyDown = [this](int key, int shift) { picCanvas_KeyDown(key, shift); };
    m_canvasEvents->keyPress = [this](int key) { picCanvas_KeyPress(key); };
    m_canvasEvents->leave = [this] { picCanvas_Leave(); };
    m_canvasEvents->focusOut = [this] { picCanvas_LostFocus(); };
    m_canvasEvents->wheel = [this](int notches) { picCanvas_Wheel(notches); };

    registerTweenPointCommands();
    // toggled fires only on later changes, so the starting state of the box is copied into the
    // overlay by hand.
    m_canvasView->EditBounds.mode = chkEditTweenLine()->isChecked() ? 1 : 0;
}

// ---- the movie stage ----

void frmMain::SetCanvasSize(qint32 width, qint32 height)
{
    // The state takes the size first, then the scroll ranges and the edit movie follow. Callers
    // that change CanvasBlank run this again with an unchanged size, after storing the new margin
    // in the state.
    m_state.CanvasWidth = width;
    m_state.CanvasHeight = height;
    {
        // The scroll values stay; only their ranges follow the stage.
        const QSignalBlocker h(m_hscCanvas), v(m_vscCanvas);
        const auto hr = CanvasGeometry::HorizontalRange(width);
        const auto vr = CanvasGeometry::VerticalRange(height);
        m_hscCanvas->setRange(hr.min, hr.max);
        m_vscCanvas->setRange(vr.min, vr.max);
    }
    m_editMovie->SetCanvasSize(width, height);
}

// Collects the render switches from the controls, has the edit movie render the frame, and goes on
// to the view stage only when that succeeds. The callers on the canvas pass 0 as the frame.
void frmMain::ShowEditSWFBitmap(qint32 frame)
{
    guarded(QStringLiteral("Sub ShowEditSWFBitmap()"), [&] {
        EditMovieRender::Switches switches;
        switches.forwardLayers = chkVisibleForwardLayer()->isChecked();
        switches.backLayers = chkVisibleBackLayer()->isChecked();
        // Without a background panel, liveBackColor keeps the value it was constructed with.
        if (const FramePanel *panel = framePanel(FramePanelKind::BackGround))
            switches.liveBackColor = panel->LiveBackColor();
        // The progress bar is only lent for the render; m_canvasProgress stays its owner.
        switches.progress = m_canvasProgress.get();
        // A movie that could not be written leaves the canvas as it was.
        if (m_editMovie->ShowEditSWFBitmap(frame, switches))
            ShowEditSwf();
        // The bar goes, and the next compile's bar starts anew.
        m_canvasProgress->HideEx();
    });
}

void frmMain::ShowEditSWFBitmap2()
{
    // The edit movie decides how much work is needed. It may ask for the full render, which then
    // does its own view redraw; a finished quick render or a refreshed buffer needs only the view
    // redraw; a failure leaves the picture on screen untouched.
    guarded(QStringLiteral("Sub ShowEditSWFBitmap2()"), [&] {
        switch (m_editMovie->ShowEditSWFBitmap2()) {
        case EditMovieRender::Quick::FullRender:
            ShowEditSWFBitmap(0);
            break;
        case EditMovieRender::Quick::Rendered:
        case EditMovieRender::Quick::BufferOnly:
            ShowEditSwf();
            break;
        case EditMovieRender::Quick::Failed:
            break;
        }
    });
}

void frmMain::DrawFlashToBuffer()
{
    m_editMovie->DrawFlashToBuffer();
}

quint32 frmMain::canvasBackgroundColor() const
{
    // Keeps the low 24 bits and drops the top byte, so 0xFF336699 becomes 0x336699.
    return quint32(m_canvasPlayer->backgroundColor()) & 0xFFFFFFu;
}

// ---- the view and overlay stages ----

CanvasGeometry frmMain::canvasGeometry() const
{
    // A snapshot of sizes, margin, scroll values and zoom, taken anew for each draw and each hit
    // test. Both work from the same sources, so a hit test matches what was drawn as long as a
    // redraw follows each change.
    CanvasGeometry g;
    g.scaleWidth = int(vb::RoundHalfEven(m_picCanvas->ScaleWidth()));
    g.scaleHeight = int(vb::RoundHalfEven(m_picCanvas->ScaleHeight()));
    g.canvasWidth = m_state.CanvasWidth;
    g.canvasHeight = m_state.CanvasHeight;
    g.canvasBlank = m_state.CanvasBlank;
    g.hScroll = m_hscCanvas->value();
    g.vScroll = m_vscCanvas->value();
    const QVariant zoom = m_cboCanvasScale->currentData();
    // currentData() is an invalid QVariant when no zoom is selected. That case and a value of zero
    // or less both fall back to the default, which keeps later divisions by zoomValue away from
    // zero.
    g.zoomValue = zoom.isValid() && zoom.toInt() > 0 ? zoom.toInt() : DefaultZoomValue;
    return g;
}

namespace {
// Gathers what the view needs besides the geometry. editIndex counts from 1: with three symbols, 1
// to 3 set editSymbol, while 0 or 4 leaves it unset.
CanvasView::Scene sceneOf(const MainState &state, const ProjectState &project, const QCheckBox *grid)
{
    CanvasView::Scene scene;
    scene.editIndex = state.editIndex;
    const auto &symbols = project.colSymbol();
    if (state.editIndex > 0 && symbols && state.editIndex <= symbols->Count())
        scene.editSymbol = symbols->Item(state.editIndex);
    scene.grid = grid->isChecked();
    scene.gridWidth = state.GridWidth;
    scene.blEditBounds = state.blEditBounds;
    scene.editLayer = state.EditLayer;
    return scene;
}
} // namespace

void frmMain::ShowEditSwf()
{
    // The complete view stage: it hands the view both movie buffers as well as the scene. The flag
    // for the tween lines is copied into the overlay before the draw, because the overlay keeps
    // its own copy.
    guarded(QStringLiteral("Sub ShowEditSwf()"), [&] {
        m_canvasView->EditBounds.blDrawAllLine = m_state.flgDispAllTweenLine;
        m_canvasView->ShowEditSwf(canvasGeometry(), m_editMovie->CanvasBuffer(), sceneOf(m_state, m_project, chkGrid()),
                                  m_editMovie->FineCanvasBuffer());
    });
}

void frmMain::ShowEditSwf2()
{
    // The overlay stage alone. It passes no movie buffer, so it serves hover, drag and grid
    // changes, where the rendered picture and the view position stay the same.
    guarded(QStringLiteral("Sub ShowEditSwf2()"), [&] {
        m_canvasView->EditBounds.blDrawAllLine = m_state.flgDispAllTweenLine;
        m_canvasView->ShowEditSwf2(canvasGeometry(), sceneOf(m_state, m_project, chkGrid()));
    });
}

qint32 frmMain::GetCanvasObjectAt(float x, float y)
{
    // The hit test gets the view's HoverLayerIndex and HoverOutline to work on. The mouse handlers
    // call this for that effect: they ignore the returned number, read m_hoverLayerIndex
    // afterwards and leave the redraw to their own code.
    CanvasHitTest::Inputs in;
    in.objects = m_editMovie->CanvasPlaceObjects().get();
    in.layers = m_state.colEditLayer.get();
    in.editLayer = m_state.EditLayer.get();
    in.flgMouseSelect = m_state.flgMouseSelect;
    in.flgSameKeyFrameSelect = m_state.flgSameKeyFrameSelect;
    return CanvasHitTest::GetCanvasObjectAt(x, y, in, canvasGeometry(), m_canvasView->HoverLayerIndex,
                                            m_canvasView->HoverOutline);
}

// ---- switches ----

void frmMain::cboCanvasScale_Click()
{
    if (m_state.blLoading)
        return;
    // The hover was found at the old zoom, and another object may lie under the mouse at the new
    // one.
    m_canvasView->HoverLayerIndex = 0;
    ShowEditSwf();
}

void frmMain::chkEditTweenLine_Click()
{
    // Mode 1 is the path view with the movement points, 0 the normal one. Mode and background
    // colour follow the box even while loading; only the redraw is held back.
    m_canvasView->EditBounds.mode = chkEditTweenLine()->isChecked() ? 1 : 0;
    m_picCanvas->setBackColor(chkEditTweenLine()->isChecked() ? CanvasView::BackColorTweenLine
                                                              : CanvasView::BackColorPlain);
    if (!m_state.blLoading)
        ShowEditSwf();
}

void frmMain::chkVisibleLayer_Click(QCheckBox *box)
{
    // A box toggled by code while it is disabled causes no render. Layer visibility is an input of
    // the render itself, so a view redraw would not show the change.
    if (!m_state.blLoading && box->isEnabled())
        ShowEditSWFBitmap(0);
}

void frmMain::mnuCanvasBlank_Click()
{
    QAction *item = m_menus->action(QStringLiteral("mnuCanvasBlank"));
    const bool wasOn = GetFlgCanvasBlank();
    SetFlgCanvasBlank(!wasOn);
    item->setChecked(!wasOn);
    // The margin in use is 0 when switched off and the stored amount when on. With a stored 50,
    // the switch alternates between 0 and 50 and the stored amount survives. It must be in the
    // state before SetCanvasSize and the render run.
    m_state.CanvasBlank = wasOn ? 0 : GetCanvasBlank();
    SetCanvasSize(m_state.CanvasWidth, m_state.CanvasHeight);
    ShowEditSWFBitmap(0);
}

void frmMain::ApplyOptions(qint32 gridWidth, bool canvasBlank, bool previousCanvasAA)
{
    // Takes over the stored options. At most one of the three branches below runs: a changed
    // margin renders anew, changed smoothing reloads the movie, a changed grid only redraws. Each
    // branch stores the grid width, so that change is not lost when an earlier branch is taken.
    guarded(QStringLiteral("Sub mnuOption_Click()"), [&] {
        m_state.flgMouseSelect = GetFlgMouseSelect();
        if (QAction *item = m_menus->action(QStringLiteral("mnuMouseSelect")))
            item->setChecked(m_state.flgMouseSelect);
        m_canvasView->HoverLayerIndex = 0;
        ApplyWaveDisplay();
        const qint32 blank = canvasBlank ? GetCanvasBlank() : 0;
        // Read by the next hit test, so it needs no redraw of its own.
        m_state.flgSameKeyFrameSelect = GetFlgSameKeyFrameSelect();
        const bool antialias = GetFlgCanvasAA();
        if (blank != m_state.CanvasBlank) {
            m_state.GridWidth = gridWidth;
            m_state.CanvasBlank = blank;
            SetCanvasSize(m_state.CanvasWidth, m_state.CanvasHeight);
            ShowEditSWFBitmap(0);
        } else if (antialias != previousCanvasAA) {
            m_state.GridWidth = gridWidth;
            // The order matters: the quality is set first, then the movie is loaded again, drawn
            // into the buffer, and the buffer shown.
            m_canvasPlayer->setQuality(antialias ? 1 : 0);
            m_editMovie->LoadEditSwf();
            DrawFlashToBuffer();
            ShowEditSwf();
        } else if (gridWidth != m_state.GridWidth) {
            m_state.GridWidth = gridWidth;
            ShowEditSwf();
        }
    });
}

void frmMain::mnuCurFrameDisp_Click()
{
    // Keeps state, menu mark and stored setting in step, then renders. The same flag later decides
    // which frame a click on another layer's object refers to.
    m_state.flgCursorFrameDisp = !m_state.flgCursorFrameDisp;
    m_menus->action(QStringLiteral("mnuCurFrameDisp"))->setChecked(m_state.flgCursorFrameDisp);
    SetFlgCursorFrameDisp(m_state.flgCursorFrameDisp);
    ShowEditSWFBitmap(0);
}

void frmMain::mnuMouseSelect_Click()
{
    // No redraw here: the flag takes effect at the next hit test.
    m_state.flgMouseSelect = !m_state.flgMouseSelect;
    SetFlgMouseSelect(m_state.flgMouseSelect);
    m_menus->action(QStringLiteral("mnuMouseSelect"))->setChecked(m_state.flgMouseSelect);
}

// ---- the mouse over the canvas ----

void frmMain::picCanvas_Leave()
{
    // The mouse has left: the pointer, the status line and the outline go.
    if (m_canvasView->EditBounds.DragStatus != 0)
        return;
    // Clears the hover or the overlay's hit mark and redraws only if one was set. A running drag
    // returned above, so it survives the mouse leaving the canvas.
    picCanvas_LostFocus();
    setCanvasPointer(clsEditBounds::PointerDefault);
    ShowStatusText(QString());
}

void frmMain::picCanvas_Wheel(int notches)
{
    // A negative index means the zoom stays. Setting a new one fires currentIndexChanged, and
    // cboCanvasScale_Click does the redraw.
    const int index = CanvasGeometry::WheelZoomIndex(m_cboCanvasScale->currentIndex(), notches);
    if (index >= 0)
        m_cboCanvasScale->setCurrentIndex(index);
}

} // namespace vantor
