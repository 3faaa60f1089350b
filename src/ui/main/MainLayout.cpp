#include "ui/main/MainLayout.h"

#include "foundation/RoundHalfEven.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {
// Default panel sizes (the settings' defaults in pixels).
constexpr int DesignSymbolWidth = 232;
constexpr int DesignLayerTblWidth = 278;
constexpr int DesignSplitter4Top = 374;

// A drawn thing keeps at least one pixel; nothing is ever negative.
int drawn(int v)
{
    return std::max(1, v);
}
} // namespace

MainGeometry MainLayout::Design(int w, int h)
{
    MainGeometry g;
    g.W = w;
    g.H = h;
    g.symbol = QRect(0, 0, DesignSymbolWidth, DesignSplitter4Top + 4);
    g.splitter3 = QRect(0, g.symbol.height(), DesignSymbolWidth, BarThickness);
    g.dataTbl = QRect(DesignSymbolWidth + 1 + BarThickness + 1, TopBand, DesignLayerTblWidth, DesignSplitter4Top - TopBand);
    g.splitter4 = QRect(g.dataTbl.left(), DesignSplitter4Top, w - g.dataTbl.left(), BarThickness);
    g.editFrame = QRect(w - EditFrameWidth + 1, g.splitter4.bottom() + 1, EditFrameWidth, h - g.splitter4.bottom() - 1);
    g.editToggle = QRect(g.editFrame.left() - EditToggleWidth, g.editFrame.top(), EditToggleWidth, g.editFrame.height());
    g.canvas = QRect(0, g.editFrame.top(), drawn(g.editToggle.left()), MinCanvasHeight);
    g.backCanvas = QRect(CanvasMargin, BackCanvasTop, 321, 225);
    g.canvasProgress = QRect(CanvasMargin, ProgressTop, 243, ProgressHeight);
    g.canvasTools = QRect(ToolsLeft, ToolsTop, 321, ToolsHeight);
    g.cmdCanvasFull = QRect(488, FullButtonTop, FullButtonWidth, FullButtonHeight);
    g.cmdCanvasContext = QRect(0, 0, CornerButton, CornerButton);
    g.splitter5 = QRect(CanvasMargin, 0, 321, Splitter5Thickness);
    g.splitter4Min = Splitter4MinRows + g.dataTbl.top() + ScrollBarThickness;
    placeUpperRow(g);
    return g;
}

void MainLayout::placeUpperRow(MainGeometry &g)
{
    g.splitter1 = QRect(g.symbol.width() + 1, 0, BarThickness, drawn(g.symbol.height()));
    g.dataTbl.moveLeft(g.symbolDocked ? g.splitter1.right() + 1 + 1 : 0);
    g.dataTbl.setHeight(drawn(g.splitter4.top() - g.dataTbl.top()));
    g.editName = QRect(g.dataTbl.left(), 2, g.dataTbl.width(), TopBand - 4);
    g.splitter2 = QRect(g.dataTbl.right() + 1, g.dataTbl.top(), BarThickness, g.dataTbl.height());
    const int timeLeft = g.splitter2.right() + 1;
    g.timeLine = QRect(timeLeft, g.dataTbl.top(), drawn(g.W - timeLeft), g.dataTbl.height());
    g.toolBars = QRect(timeLeft, 0, drawn(g.W - timeLeft), TopBand);
    g.splitter4.setLeft(g.dataTbl.left());
    g.splitter4.setWidth(drawn(g.W - g.dataTbl.left()));
    // Dragging the bar down stops where the canvas keeps its least height.
    g.splitter4Max = std::max(g.splitter4Min,
                              g.H - CanvasBottomGap - MinCanvasHeight - g.editFrameBorderTop - BarThickness);
}

int MainLayout::StartSplitter4(const MainGeometry &g, int stored)
{
    const int lowest = g.H - CanvasBottomGap - StartCanvasHeight - g.editFrameBorderTop - BarThickness;
    return std::max(g.splitter4Min, std::min(stored, lowest));
}

void MainLayout::Form_Resize(MainGeometry &g)
{
    if (g.fullCanvas) {
        g.canvas = QRect(0, 0, drawn(g.W), drawn(g.H));
        MovefraCanvasSize(g);
        return;
    }
    const int top = g.editFrame.top() + g.editFrameBorderTop;
    g.canvas.moveTop(top);
    g.canvas.setHeight(std::max(g.H - top - CanvasBottomGap, MinCanvasHeight));
    g.splitter3Snap = {{std::max(0, top - BarThickness - 1), std::max(0, g.H - BarThickness)}};
    if (g.canvas.top() < g.splitter3.top()) {
        Splitter3Change(g, g.splitter3Snap[1]);
    } else {
        MovefraSymbolWidth(g);
    }
    g.editFrame.setHeight(drawn(g.canvas.bottom() + 1 - g.editFrame.top()));
    g.editToggle.setHeight(drawn(g.H - g.editToggle.top()));
}

void MainLayout::MovefraSymbolWidth(MainGeometry &g)
{
    placeUpperRow(g);
    const int w = g.symbol.width();
    g.symbolList = QRect(SymbolListInset, SymbolListInset, w > 2 * SymbolListInset ? w - 2 * SymbolListInset : 1,
                         drawn(g.symbol.height() - 2 * SymbolListInset));
    if (g.fullCanvas)
        return;
    if (g.symbolDocked && g.symbol.height() > g.canvas.top())
        g.canvas.moveLeft(g.dataTbl.left());
    else if (!g.symbolDocked)
        g.canvas.moveLeft(0);
    MovefraEditFrame(g);
    g.splitter3.setWidth(drawn(w));
    MovefraCanvasSize(g);
    g.splitter2Min = g.dataTbl.left() + Splitter2MinWidth;
    g.splitter2Max = g.dataTbl.left() + Splitter2MaxWidth;
}

void MainLayout::MovefraEditFrame(MainGeometry &g)
{
    g.editFrame.moveLeft(g.W - g.editFrame.width() + 1);
    g.editToggle.moveLeft(g.editFrameVisible ? g.editFrame.left() - g.editToggle.width() : g.W - g.editToggle.width());
    g.editToggle.moveTop(g.canvas.top());
    if (g.editToggle.left() - g.canvas.left() >= MinCanvasWidth) {
        g.canvas.setWidth(g.editToggle.left() - g.canvas.left());
    } else {
        g.canvas.setWidth(MinCanvasWidth);
        g.editToggle.moveLeft(g.canvas.left() + MinCanvasWidth);
        if (g.editFrameVisible)
            g.editFrame.moveLeft(g.editToggle.right() + 1);
    }
}

void MainLayout::MovefraCanvasSize(MainGeometry &g)
{
    const int panelW = g.canvas.width(), panelH = g.canvas.height();
    g.backCanvas.setWidth(drawn(panelW - 2 * CanvasMargin));
    g.canvasProgress.setWidth(g.backCanvas.width());
    g.cmdCanvasFull.moveLeft(std::max(0, panelW - FullButtonWidth - FullButtonRightMargin));

    if (g.scriptEditorVisible && g.classMode) {
        // The class has no stage: the editor takes the panel.
        g.backCanvas.setHeight(1);
        g.scriptEditor = QRect(CanvasMargin, ScriptEditorClassTop, g.backCanvas.width(),
                               drawn(panelH - CanvasMargin - ScriptEditorClassTop));
        g.canvasToolsVisible = false;
        return;
    }
    if (g.scriptEditorVisible) {
        g.splitter5Visible = true;
        // The split follows the kept ratio; the ratio changes only when the
        // bar is dragged (or has to make room), so no pass re-enters another.
        int pos = RoundHalfEvenInt32(panelH * double(g.editorRatio));
        g.splitter5Max = panelH - g.scriptBoxTop - Splitter5Thickness;
        if (pos > g.splitter5Max && g.splitter5Max > BackCanvasTop) {
            pos = g.splitter5Max;
            g.editorRatio = float(double(pos) / panelH);
        }
        pos = std::max(pos, BackCanvasTop + 1);
        g.splitter5 = QRect(CanvasMargin, pos, g.backCanvas.width(), Splitter5Thickness);
        const int editorTop = g.splitter5.bottom() + 1;
        g.scriptEditor = QRect(CanvasMargin, editorTop, g.backCanvas.width(), drawn(panelH - editorTop - CanvasMargin));
        g.backCanvas.setHeight(drawn(pos - g.backCanvas.top()));
    } else {
        g.splitter5Visible = false;
        g.backCanvas.setHeight(drawn(panelH - g.backCanvas.top() - CanvasMargin));
    }

    const int w = g.backCanvas.width(), h = g.backCanvas.height();
    g.cmdCanvasContext = QRect(std::max(0, w - CornerButton), std::max(0, h - CornerButton), CornerButton, CornerButton);
    g.canvasToolsVisible = g.canvasTools.left() < g.cmdCanvasFull.left();
    if (g.canvasToolsVisible)
        g.canvasTools.setWidth(g.cmdCanvasFull.left() - g.canvasTools.left());
    g.picCanvas = QRect(0, 0, drawn(w - ScrollBarThickness - 1), drawn(h - ScrollBarThickness - 1));
    g.vscCanvas = QRect(g.picCanvas.width() + 1, 0, ScrollBarThickness, g.picCanvas.height());
    g.hscCanvas = QRect(0, g.picCanvas.height() + 1, g.picCanvas.width(), ScrollBarThickness);
}

void MainLayout::Splitter1Change(MainGeometry &g, int p)
{
    g.symbol.setWidth(std::clamp(p, Splitter1Min, Splitter1Max));
    MovefraSymbolWidth(g);
}

void MainLayout::Splitter2Change(MainGeometry &g, int p)
{
    const int right = g.splitter2Max > g.splitter2Min ? std::clamp(p, g.splitter2Min, g.splitter2Max) : p;
    g.dataTbl.setWidth(drawn(right - g.dataTbl.left()));
    placeUpperRow(g);
}

void MainLayout::Splitter3Change(MainGeometry &g, int p)
{
    g.symbol.setHeight(drawn(p));
    g.splitter3.moveTop(std::max(0, p));
    g.splitter1.setHeight(drawn(p));
    if (g.symbolDocked)
        g.symbolList.setHeight(drawn(p - 2 * SymbolListInset));
    g.canvas.moveLeft(g.canvas.top() >= p || !g.symbolDocked ? 0 : g.dataTbl.left());
    MovefraEditFrame(g);
    MovefraCanvasSize(g);
}

void MainLayout::Splitter4Change(MainGeometry &g, int p)
{
    p = std::max(p, g.splitter4Min);
    if (g.splitter4Max > g.splitter4Min)
        p = std::min(p, g.splitter4Max);
    const bool symbolAboveCanvas = g.canvas.top() > g.splitter3.top();
    g.splitter4.moveTop(p);
    placeUpperRow(g);
    g.editFrame.moveTop(g.splitter4.bottom() + 1);
    g.canvas.moveTop(g.editFrame.top() + g.editFrameBorderTop);
    g.editToggle.moveTop(g.canvas.top());
    if (symbolAboveCanvas) {
        g.splitter3.moveTop(p + 4);
        Splitter3Change(g, p + 4);
    }
    Form_Resize(g);
}

void MainLayout::Splitter5Change(MainGeometry &g, int p)
{
    if (g.canvas.height() > 0)
        g.editorRatio = std::clamp(float(double(p) / g.canvas.height()), 0.01f, 0.99f);
    MovefraCanvasSize(g);
}

void MainLayout::ToggleFullCanvas(MainGeometry &g)
{
    if (!g.fullCanvas) {
        g.savedCanvasTop = g.canvas.top();
        g.fullCanvas = true;
    } else {
        g.fullCanvas = false;
        g.canvas.moveTop(g.savedCanvasTop);
    }
    Form_Resize(g);
}

void MainLayout::SetEditFrameVisible(MainGeometry &g, bool visible)
{
    g.editFrameVisible = visible;
    MovefraEditFrame(g);
    MovefraCanvasSize(g);
}

} // namespace vantor
