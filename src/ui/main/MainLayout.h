#pragma once
// The main window's tiling as arithmetic on a record of rectangles, so that
// it runs and is tested without widgets; frmMain applies the record to its
// panels after each pass. All sizes are pixels. The upper row holds the
// symbol panel, splitter 1, the layer table, splitter 2 and the timeline;
// splitter 4 runs under the table and the timeline; below it lie the canvas
// panel, the key-frame panel toggle and the key-frame panel (right-aligned).
// The inside of the canvas panel (canvas, its scroll bars, the tool strip,
// the buttons and a docked script editor) is in the panel's coordinates,
// the canvas and its scroll bars in picBackCanvas's.
#include <QRect>
#include <array>

namespace vantor {

struct MainGeometry {
    // ---- what the window tells ----
    int W = 0, H = 0; // the area the panels tile
    bool symbolDocked = true;
    bool editFrameVisible = true;
    bool scriptEditorVisible = false;
    bool classMode = false;
    bool fullCanvas = false;
    int savedCanvasTop = 0;    // the canvas top kept while full-canvas
    int editFrameBorderTop = 0; // the caption border of the docked frame panels
    int scriptBoxTop = 40;      // room the docked script editor keeps above its text
    float editorRatio = 0.5f;   // canvas share above a docked script editor

    // ---- the upper row ----
    QRect symbol, splitter1, splitter3, dataTbl, splitter2, timeLine, splitter4, editName, toolBars;
    QRect symbolList; // the docked library window, inside the symbol panel
    // ---- the lower row ----
    QRect canvas, editFrame, editToggle;
    // ---- inside the canvas panel ----
    QRect backCanvas, canvasProgress, canvasTools, cmdCanvasFull, scriptEditor, splitter5;
    bool canvasToolsVisible = true;
    bool splitter5Visible = false;
    // ---- inside picBackCanvas ----
    QRect picCanvas, hscCanvas, vscCanvas, cmdCanvasContext;

    // ---- limits the passes recompute ----
    std::array<int, 2> splitter3Snap{{0, 0}};
    int splitter2Min = 0, splitter2Max = 0;
    int splitter4Min = 0, splitter4Max = 0;
    int splitter5Max = 0;
};

class MainLayout {
public:
    // Fixed numbers of the tiling.
    static constexpr int BarThickness = 3;      // splitters 1 to 4
    static constexpr int Splitter5Thickness = 4;
    static constexpr int ScrollBarThickness = 16;
    static constexpr int TopBand = 24;          // name line and toolbar above the table
    static constexpr int CanvasBottomGap = 3;
    static constexpr int MinCanvasHeight = 105;
    // The canvas panel's height that the opening layout keeps where the
    // window is short; dragging the bar later may go down to MinCanvasHeight.
    static constexpr int StartCanvasHeight = 240;
    static constexpr int MinCanvasWidth = 96;
    static constexpr int CanvasMargin = 8;      // picBackCanvas left, right and bottom
    static constexpr int BackCanvasTop = 26;
    static constexpr int ProgressTop = 23, ProgressHeight = 3;
    static constexpr int ToolsLeft = 78, ToolsTop = 5, ToolsHeight = 17;
    static constexpr int FullButtonWidth = 19, FullButtonHeight = 18, FullButtonTop = 3, FullButtonRightMargin = 4;
    static constexpr int CornerButton = 17;
    static constexpr int EditFrameWidth = 388;
    static constexpr int EditToggleWidth = 9;
    static constexpr int Splitter1Min = 4, Splitter1Max = 469;
    static constexpr int Splitter2MinWidth = 124, Splitter2MaxWidth = 488;
    static constexpr int Splitter4MinRows = 47;
    static constexpr int ScriptEditorClassTop = 4;
    static constexpr int SymbolListInset = 2;

    // The design state before any setting is applied: a window of w x h
    // with the default panel sizes.
    static MainGeometry Design(int w, int h);

    // Where the bar under the layer table starts: the stored position, but
    // not so low that a short window (a high scale, a small screen) leaves
    // the canvas panel below StartCanvasHeight; never above splitter4Min.
    static int StartSplitter4(const MainGeometry &g, int stored);

    // The whole window; in full-canvas mode the canvas panel only.
    static void Form_Resize(MainGeometry &g);
    // After the symbol panel's width or the library's docking changed.
    static void MovefraSymbolWidth(MainGeometry &g);
    // The key-frame panel and its toggle at the right; the canvas panel
    // gets the width left of them, at least MinCanvasWidth.
    static void MovefraEditFrame(MainGeometry &g);
    // The inside of the canvas panel.
    static void MovefraCanvasSize(MainGeometry &g);

    // The splitters' moves (p: the bar's new position).
    static void Splitter1Change(MainGeometry &g, int p);
    static void Splitter2Change(MainGeometry &g, int p);
    static void Splitter3Change(MainGeometry &g, int p);
    static void Splitter4Change(MainGeometry &g, int p);
    static void Splitter5Change(MainGeometry &g, int p);

    // The canvas panel fills the window, or goes back to its kept top.
    static void ToggleFullCanvas(MainGeometry &g);
    // Shows or hides the key-frame panel.
    static void SetEditFrameVisible(MainGeometry &g, bool visible);

private:
    static void placeUpperRow(MainGeometry &g);
};

} // namespace vantor
