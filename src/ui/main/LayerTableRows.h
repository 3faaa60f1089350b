#pragma once
// Which layers of the edited timeline get a row of the layer table and the
// timeline, and where: rows are numbered from the top of the whole list
// (layers inside a collapsed folder get none), the rows from the scroll
// position down are drawn until the table's height runs out, each with its
// selection code and the folder-tree table it draws its lines from. Works
// on the two pictures only, so it runs and is tested without the window.
#include "model/timeline/TimelineSymbol.h"

#include <memory>

#include <QImage>
#include <QtGlobal>

namespace vantor {

class clsLayer;

class LayerTableRows {
public:
    // The first row's band starts below the header; rows are 18 pixels apart.
    static constexpr qint32 FirstRowTop = 26;

    struct View {
        qint32 value = 1;       // the row number shown at the top (the scroll bar's value)
        int innerHeight = 0;    // of the layer table, pixels
        qint32 selIndex1 = 1, selIndex2 = 1;
        qint32 selFrame1 = 1, selFrame2 = 1;
        qint32 firstFrame = 1;  // the timeline's first shown frame
        qint32 cellWidth = 5;
    };

    struct Result {
        // True: the scroll position lay below the last layer and was lowered
        // to newValue; nothing was drawn (the scroll bar's change runs it again).
        bool lowered = false;
        qint32 newValue = 1;
        qint32 dispTopIndex = 1;
        qint32 dispBottomIndex = 0;
        qint32 largeChange = 1;
        qint32 max = 1;
    };

    // -1 the current row, -2 another row of the selected range, 0 the rest.
    static qint32 SelectionCode(qint32 index, qint32 selIndex1, qint32 selIndex2);
    // The current row or one of the range, either end the larger.
    static bool IsSelectedRow(qint32 index, qint32 selIndex1, qint32 selIndex2);

    // Numbers every layer, draws the rows in view onto the two pictures
    // (already cleared to their backgrounds) and gives the scroll range.
    static Result Disp(LayerCollection &layers, const View &view, QImage &dataTbl, QImage &timeLine);

    // ---- dropping onto the table ----
    enum class Zone { Above, Below, Into };
    // The drawn row (dispTop..dispBottom) whose band holds y: its index and
    // the part of the band (1 to 5); false when none does.
    static bool TargetRow(const LayerCollection &layers, qint32 dispTop, qint32 dispBottom, qint32 y, qint32 &index,
                          qint32 &part);
    // Where a drop on that part of the layer's row goes.
    static Zone ZoneOf(const clsLayer &layer, qint32 part);

    // The mark shown while something is dragged over the table: a line at
    // y, or with box a frame from y down to bottom; y 0 is none.
    struct Indicator {
        qint32 y = 0;
        qint32 bottom = 0;
        bool box = false;
        bool operator==(const Indicator &o) const { return y == o.y && bottom == o.bottom && box == o.box; }
    };
    // mainTimeline: nothing goes below the main timeline's background row,
    // while a symbol's timeline takes drops after its last row.
    static Indicator IndicatorAt(const LayerCollection &layers, qint32 dispTop, qint32 dispBottom, qint32 y,
                                 bool mainTimeline);

    // A drop as MoveLayers and the symbol placing take it.
    struct DropPosition {
        qint32 refAbove = 0;
        qint32 refBelow = 0;
        bool into = false;
        bool below = false;
    };
    static DropPosition DropAt(const LayerCollection &layers, qint32 dispTop, qint32 dispBottom, qint32 y);
};

} // namespace vantor
