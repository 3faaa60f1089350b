#pragma once
// Which layers of the edited timeline get a row of the layer table and the
// timeline, and where: rows are numbered from the top of the whole list
// (layers inside a collapsed folder get none), the rows from the scroll
// position down are drawn until the table's height runs out, each with its
// selection code and the folder-tree table it draws its lines from. Works
// on the two pictures only, so it runs and is tested without the window.
#include "model/timeline/TimelineSymbol.h"

#include <QImage>
#include <QtGlobal>

namespace vantor {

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
};

} // namespace vantor
