// The layer's two rows: its row of the layer table and its row of the
// timeline, drawn into the main window's pictures, the hit tests on them and
// the frames of a span while it is dragged.
#include "model/timeline/clsLayer.h"

#include "foundation/GdiPainter.h"
#include "foundation/LayerIconPictures.h"
#include "foundation/RoundHalfEven.h"
#include "foundation/clsFileMap.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/LayerRowServices.h"
#include "model/timeline/SoundFormatCode.h"
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjSound.h"
#include "platform/fonts.h"

#include <QFont>
#include <QImage>
#include <algorithm>
#include <climits>
#include <cmath>

namespace vantor {

namespace {

// Row geometry.
constexpr qint32 RowPitch = 18;   // the separator is at Top + 18
constexpr qint32 RowBand = 17;    // Bottom = Top + 17
constexpr qint32 ColumnBlock = 123; // the columns right of the name
constexpr qint32 IndentStep = 14;
constexpr qint32 IconSize = 13;
constexpr qint32 VisibilityWidth = 16;
constexpr qint32 EdgeSlack = 2; // pixels beside a span's edge that still take it

// Colours, red in the low byte.
constexpr VbColor TableLine = vbRGB(192, 192, 192);
constexpr VbColor TreeLine = vbRGB(128, 128, 128);
constexpr VbColor HiddenText = vbRGB(192, 192, 192);
constexpr VbColor GridLine = vbRGB(175, 175, 175);
constexpr VbColor TenthLine = vbRGB(79, 79, 79);
constexpr VbColor KeyCell = vbRGB(255, 0, 0);
constexpr VbColor TweenBody = vbRGB(255, 207, 207);
constexpr VbColor PlainBody = vbRGB(207, 207, 207);
constexpr VbColor SelectedKey = vbRGB(128, 128, 255);
constexpr VbColor SelectedHiddenKey = vbRGB(224, 224, 255);
constexpr VbColor FolderText = vbRGB(0, 128, 0);
constexpr VbColor WaveColor = vbRGB(0, 0, 255);
constexpr VbColor HatchDragging = vbRGB(254, 254, 254);
constexpr VbColor HatchResting = vbRGB(85, 85, 85);
constexpr VbColor BackgroundIconPen = vbRGB(100, 100, 100);
constexpr VbColor Black = vbRGB(0, 0, 0);
constexpr VbColor Blue = vbRGB(0, 0, 255);
constexpr VbColor White = vbRGB(255, 255, 255);
constexpr VbColor Highlight = SysColor(13);
constexpr VbColor HighlightText = SysColor(14);
constexpr VbColor WindowText = SysColor(8);

constexpr int RowFontPoints = 10;
constexpr qint32 StreamStart = 2;

// The font is built on the first call and shared by every later one, so the family is resolved
// once and not at each row drawn.
const QFont &rowFont()
{
    static const QFont font = [] {
        QFont f(fonts::resolveFamily(QStringLiteral("ＭＳ Ｐゴシック")));
        f.setPointSize(RowFontPoints);
        return f;
    }();
    return font;
}

// A drawing coordinate from 64-bit frame arithmetic: far-off frames stay
// just outside the picture instead of wrapping.
int px(qint64 v) { return int(std::clamp<qint64>(v, -(1 << 20), 1 << 20)); }

// Frames count from 1, so a 64-bit result is brought into 1 to INT_MAX before it is narrowed.
qint32 clampFrame(qint64 v) { return qint32(std::clamp<qint64>(v, 1, INT_MAX)); }

// The start of a span's text, no more than most characters of it: a label
// may be as long as a project allows, and only its start is ever shown.
QString spanText(const clsLayerObject &span, qsizetype most)
{
    if (auto label = span.ObjectAs<clsObjFrameLabel>()) {
        if (!label->blAnchor())
            return label->LabelName().left(most);
        // The anchor mark takes one of the characters allowed, so the name gets one fewer; the max
        // keeps that count from going negative.
        return QStringLiteral("▼") + label->LabelName().left(std::max<qsizetype>(most - 1, 0));
    }
    if (auto action = span.ObjectAs<clsObjFrameAction>())
        return action->TimeLineText().left(most);
    // A sound's text is not cut here; CellText cuts it when it is drawn.
    if (auto sound = span.ObjectAs<clsObjSound>())
        return sound->TimeLineText();
    return QString();
}

} // namespace

// The table entry for a folder depth, or 0 for a depth outside the table, so DrawDataRow may ask
// for any depth.
qint32 clsLayer::rootDispTbl(qint32 depth) const
{
    return depth >= 0 && std::size_t(depth) < view().rootDispTbl.size() ? view().rootDispTbl[std::size_t(depth)] : 0;
}

// Places the row at y, stores the scroll position and cell width, draws both rows and returns the
// top of the row below, y + 18. The hit tests and later redraws rely on what is stored here, so a
// row has to pass through here before they can work.
qint32 clsLayer::DispRow(QImage &dataTbl, QImage &timeLine, qint32 y, qint32 firstFrame, qint32 cellWidth,
                         qint32 selA, qint32 selB)
{
    m_top = y;
    m_bottom = y + RowBand;
    view().cellWidth = std::max(1, cellWidth);
    view().firstFrame = std::max(1, firstFrame);
    // The last frame counts the cell cut off at the right edge too: 405 pixels at 10 a cell from
    // frame 1 give 1 + 40 = 41.
    view().lastFrame = clampFrame(qint64(view().firstFrame) + timeLine.width() / view().cellWidth);
    // The table row counts as selected only while selB is not 0. A negative selB therefore
    // highlights the table row, though drawTimeLine shows no frames selected for it.
    DrawDataRow(dataTbl, selB != 0 ? selA : 0);
    drawTimeLine(timeLine, selA, selB);
    return m_bottom + 1;
}

// Redraws the table row where DispRow last put it. A row taken off by SetInVisible has a bottom of
// -1 and is passed over.
void clsLayer::ReDrawData(QImage &dataTbl, qint32 selFlag)
{
    if (m_bottom > 0)
        DrawDataRow(dataTbl, selFlag);
}

void clsLayer::ReDrawTimeLine(QImage &timeLine, qint32 selA, qint32 selB, qint32 newFirstFrame, qint32 newCellWidth)
{
    if (m_bottom <= 0)
        return;
    // A first frame of 0 keeps both the scroll position and the cell width; newCellWidth is then
    // ignored.
    if (newFirstFrame != 0) {
        view().cellWidth = std::max(1, newCellWidth);
        view().firstFrame = std::max(1, newFirstFrame);
        view().lastFrame = clampFrame(qint64(view().firstFrame) + timeLine.width() / view().cellWidth);
    }
    drawTimeLine(timeLine, selA, selB);
}

void clsLayer::drawTimeLine(QImage &timeLine, qint32 selA, qint32 selB)
{
    // The other rows of a several-row selection show no frames selected.
    if (selB < 0)
        selA = selB = 0;
    // The background goes first, since it would cover anything already drawn in the row.
    ClearTimeLineBack(timeLine);
    if (symbolType() == SymbolTypeCode::LayerFolder)
        DrawFolderTimeLineRow(timeLine, selA, selB);
    else
        DrawTimeLineRow(timeLine, selA, selB);
}

void clsLayer::ClearTimeLineBack(QImage &timeLine)
{
    GdiPainter p(timeLine);
    p.fillRect(0, m_top + 1, timeLine.width(), m_bottom + 1, m_symbol ? m_symbol->BackColor() : White);
}

// Takes the row off the pictures: with a bottom of -1 the redraws do nothing and CheckRow answers
// 0, until DispRow places the row again.
void clsLayer::SetInVisible()
{
    m_top = -1;
    m_bottom = -1;
}

// Answers 0 off the row, else a band number counted from 1. The row is 17 high, so a band is 17 /
// 4 = 4 pixels: offsets 0 to 3 give 1, 12 to 15 give 4, and the last two, 16 and 17, give 5. The
// hit tests here only ask whether it is 0.
qint32 clsLayer::CheckRow(qint32 y) const
{
    if (m_bottom <= 0 || y < m_top || y > m_bottom)
        return 0;
    const qint32 h = m_bottom - m_top;
    // Below 4 pixels the division under this would be by zero.
    if (h < 4)
        return 0;
    return (y - m_top) / (h / 4) + 1;
}

// Tells which part of the table row a point is on: 0 none, 1 the name side, 2 the visibility
// column, 6 a folder's icon, 7 the columns right of visibility. The x positions compared are those
// recorded by DrawDataRow and DrawTypeIcon, so the row must be drawn first. A background row
// always answers 0.
qint32 clsLayer::CheckBoundsDataTbl(qint32 x, qint32 y) const
{
    if (symbolType() == SymbolTypeCode::BackGround || CheckRow(y) == 0)
        return 0;
    if (x >= view().visColumnX && x < view().visColumnX + VisibilityWidth)
        return 2;
    if (x >= view().visColumnX + VisibilityWidth)
        return 7;
    // The y range is the 13 pixels the icon covers, Top + 3 to Top + 15.
    if (symbolType() == SymbolTypeCode::LayerFolder && x >= view().typeIconX && x < view().typeIconX + IconSize
        && y > m_top + 2 && y <= m_top + 15)
        return 6;
    return 1;
}

// Finds what a drag from this point would do to the selected span: 1 move its start, 2 move it
// whole, 3 move its end, 0 nothing. The answer is also kept as dragMode, which MouseEditMove goes
// by, so this has to run before a drag.
qint32 clsLayer::CheckBoundsTimeLine(qint32 x, qint32 y)
{
    const qint32 type = symbolType();
    if (!SymbolTypeCode::HasKeyFrames(type))
        return 0;
    qint32 mode = 0;
    const auto sel = SelectObject();
    if (CheckRow(y) != 0 && sel) {
        // With the key cell at x 100, a span of 3 frames and 10 pixels a cell: x 97 to 99 give 1,
        // x 100 to 128 give 2, and x 129 to 131 give 3.
        const qint64 r = qint64(x) + 1 - cellX(sel->StartFrame());
        if (r >= -EdgeSlack && r <= 0) {
            mode = 1;
        } else if (r >= 1) {
            const qint64 r2 = r - (qint64(sel->endFrame()) - sel->StartFrame() + 1) * view().cellWidth;
            mode = r2 < 0 ? 2 : r2 <= EdgeSlack ? 3 : 0;
        }
        // Label, sound and action spans can only be moved.
        if (mode != 0 && SymbolTypeCode::IsFrameEvent(type))
            mode = 2;
    }
    view().dragMode = mode;
    return mode;
}

// The frame under x: at 10 pixels a cell and first frame 5, x 25 is frame 2 + 5 = 7. The result is
// never below 1.
qint32 clsLayer::CheckFrame(qint32 x) const
{
    return clampFrame(qint64(x / std::max(1, view().cellWidth)) + view().firstFrame);
}

// The 1-based index of the span whose first frame lies under x, else 0. A point on the rest of a
// span's frames finds nothing.
qint32 clsLayer::GetCursorObjIndex(qint32 x) const
{
    const qint64 frame = qint64(x / std::max(1, view().cellWidth)) + view().firstFrame;
    for (qint32 i = 1; i <= ObjectCount(); ++i)
        if (Object(i)->StartFrame() == frame)
            return i;
    return 0;
}

// Keeps the mouse position and the span's frames as they were when the drag began. MouseEditMove
// measures each move from these and not from the previous move, so rounding does not add up.
void clsLayer::SetMouseEditData(qint32 mouseDownX, qint32 startFrame, qint32 endFrame)
{
    view().dragX = mouseDownX;
    view().dragStart = startFrame;
    view().dragEnd = endFrame;
}

// Works out the frames the dragged span would have with the mouse at x, without changing the span.
// Where the drag is not allowed it returns early and leaves start and end as the caller passed
// them.
void clsLayer::MouseEditMove(qint32 x, qint32 &start, qint32 &end, qint32 lastFrame) const
{
    const qint32 type = symbolType();
    if (type == SymbolTypeCode::BackGround || (SymbolTypeCode::IsFrameEvent(type) && view().dragMode != 2))
        return;
    const auto sel = SelectObject();
    if (!sel)
        return;
    // The distance in whole frames, rounded to the nearest: at 10 pixels a cell, 14 pixels are one
    // frame and 16 are two.
    const qint64 d = qint64(NearestHalfEven(double(qint64(x) - view().dragX) / std::max(1, view().cellWidth)));
    const qint64 s0 = view().dragStart, e0 = view().dragEnd;
    const auto previous = PreviousObject();
    const auto next = NextObject();
    const bool held = sel->blFixed() || sel->blTween(); // its end follows the next key frame
    // The earliest start allowed. After a previous span on frames 5 to 8 it is 9, but 6 when that
    // span is fixed or tweened, because its end gives way and only its key frame has to stay.
    qint64 lo = 1;
    if (m_selectIndex > 1 && previous)
        lo = previous->blFixed() || previous->blTween() ? qint64(previous->StartFrame()) + 1
                                                         : qint64(previous->endFrame()) + 1;
    qint64 s = start, e = end;
    switch (view().dragMode) {
    case 3:
        if (held)
            return;
        e = e0 + d;
        // Growing stops on the frame before the next span's key.
        if (d > 0 && next)
            e = std::min<qint64>(e, qint64(next->StartFrame()) - 1);
        // Shrinking leaves at least the key frame.
        if (d <= 0)
            e = std::max<qint64>(e, start);
        break;
    case 1:
        s = s0 + d;
        // The start may go left as far as lo and right as far as the end, which stays put, so one
        // frame always remains.
        if (d < 0)
            s = std::max(s, lo);
        else
            s = std::min<qint64>(s, end);
        break;
    case 2:
        if (d < 0) {
            // A held span with another after it cannot move whole, since its end is tied to that
            // next key frame.
            if (next && held)
                return;
            // The limited start decides and the end follows at the old length: 10 to 14 moved by
            // -6 with lo at 6 becomes 6 to 10.
            s = std::max(s0 + d, lo);
            e = e0 - s0 + s;
        } else if (d > 0) {
            if (next) {
                if (held)
                    return;
                // To the right the end is limited first and the start follows: 10 to 14 moved by 5
                // with the next key at 18 becomes 13 to 17.
                e = std::min<qint64>(e0 + d, qint64(next->StartFrame()) - 1);
                s = s0 - e0 + e;
            } else {
                s = s0 + d;
                e = e0 + d;
            }
        } else {
            // Back at the starting position the original frames are restored, undoing what earlier
            // moves put in start and end.
            s = s0;
            e = e0;
        }
        // A held last span runs to the timeline's end, as re-fitting would make it.
        if (!next && held)
            e = s > lastFrame ? s : lastFrame;
        break;
    default:
        return;
    }
    // The span's setters refuse frames below 1 and an end before the start, so both are ruled out
    // here.
    start = clampFrame(s);
    end = std::max(start, clampFrame(e));
}

// Ends the drag: works out the frames once more for the final x and writes them to the selected
// span. Returns true only when they differ from the span's present ones.
bool clsLayer::MouseEditUp(qint32 x, qint32 &start, qint32 &end, qint32 lastFrame)
{
    ModelRevision::Step();
    MouseEditMove(x, start, end, lastFrame);
    const auto sel = SelectObject();
    if (!sel || (start == sel->StartFrame() && end == sel->endFrame()))
        return false;
    // The start has to go first. For 10 to 12 moved to 3 to 5, an end of 5 would lie before the
    // old start and be refused.
    sel->setStartFrame(start);
    sel->setEndFrame(end);
    return true;
}

// ---- drawing ----------------------------------------------------------------

qsizetype clsLayer::CellTextLength(qint32 pixels)
{
    // Every character drawn moves the pen on by a pixel at least.
    return pixels <= 0 ? 0 : qsizetype(pixels) + 1;
}

QString clsLayer::CellText(QStringView text, qint32 pixels)
{
    // A width of 50 pixels keeps at most 51 characters.
    qsizetype n = std::min(text.size(), CellTextLength(pixels));
    // A pair of surrogates stays whole or goes whole.
    if (n > 0 && n < text.size() && text[n - 1].isHighSurrogate())
        --n;
    return text.left(n).toString();
}

void clsLayer::DrawClippedText(GdiPainter &p, qint32 top, qint32 left, qint32 width, qint32 height,
                               const QString &text, const QFont &font, qint64 color) const
{
    // What lies beyond the right of the picture is never seen either.
    width = qint32(std::min<qint64>(width, qint64(p.width()) - left));
    if (width <= 0 || height <= 0)
        return;
    p.setClip(QRect(left, top, width, height));
    // Cut before it is laid out: laying out a long text costs its whole
    // length, however little of it the cell shows.
    p.textOut(left, top + (height - GdiPainter::textHeight(font)) / 2, CellText(text, width), font, color);
    // The painter is shared with the drawing that follows, which must not be cut to this cell.
    p.clearClip();
}

// Draws the icon left of the name and records its x for CheckBoundsDataTbl. The clip keeps a
// deeply indented icon out of the columns to the right.
void clsLayer::DrawTypeIcon(GdiPainter &p, qint32 x, qint32 y, qint32 width)
{
    view().typeIconX = x;
    p.setClip(QRect(x, y, width, RowPitch));
    const qint32 type = symbolTypeEx();
    if (type == SymbolTypeCode::BackGround) {
        // A background layer shows a swatch of its first span's colour in place of an icon, white
        // when there is none.
        const auto first = FastObject();
        const auto ground = first ? first->ObjectAs<clsObjBackGround>() : nullptr;
        p.setPen(BackgroundIconPen);
        p.setBrush(ground ? ground->BackColor() : White);
        p.rectangle(x, y + 2, x + IconSize, y + 15);
    } else {
        // The strip holds icons 13 pixels wide side by side, picked by code: code 3 begins at 39.
        // A folder swaps its code for the open or closed picture.
        qint32 icon = type;
        if (type == SymbolTypeCode::LayerFolder) {
            const auto folder = Folder();
            icon = folder && folder->Expand() ? SymbolTypeCode::SymbolFolderOpen : SymbolTypeCode::SymbolFolder;
        }
        const QImage &strip = layerRowServices().SymbolIconStrip;
        if (!strip.isNull())
            p.drawImage(x, y + 2, strip, QRect(IconSize * icon, 0, IconSize, IconSize));
    }
    p.clearClip();
}

// Draws the table row from back to front: fill, folder tree, column lines, then name, icon, eye
// and the text columns. selFlag is 0 for an unselected row; -2 highlights without the focus frame,
// and other values add it.
void clsLayer::DrawDataRow(QImage &dataTbl, qint32 selFlag)
{
    GdiPainter p(dataTbl);
    const int w = dataTbl.width();
    p.setPen(TableLine);
    p.line(0, m_top + RowPitch, w, m_top + RowPitch);
    const VbColor back = m_symbol ? m_symbol->BackColor() : White;
    if (selFlag != 0)
        p.fillRect(0, m_top + 1, w, m_top + RowPitch, Highlight);
    else if (back != White)
        p.fillRect(0, m_top + 1, w, m_top + RowPitch, back);

    const qint32 depth = FolderDepth();
    // Each folder level moves the name 14 pixels right: depth 2 gives 29.
    const qint32 indent = depth * IndentStep + 1;
    const qint32 c = w - ColumnBlock;
    // Kept for CheckBoundsDataTbl, which finds the columns by it.
    view().visColumnX = c;

    // The folder tree, dotted: outer levels that go on below, then the own level.
    auto dotted = [&](int x, int y, int dx, int dy, int length) {
        for (int i = 0; i < length; i += 2)
            p.setPixel(x + dx * i, y + dy * i, TreeLine);
    };
    if (depth >= 1) {
        for (qint32 k = 1; k <= depth - 1; ++k)
            if (rootDispTbl(k) != 0)
                dotted(7 + IndentStep * (k - 1), m_top + 1, 0, 1, RowBand);
        const int x = 7 + IndentStep * (depth - 1);
        // With a nonzero entry the level's line runs the full height with a branch at the middle;
        // otherwise it stops at the middle and turns into the branch, closing the level.
        if (rootDispTbl(depth) != 0) {
            dotted(x, m_top + 1, 0, 1, RowBand);
            dotted(x + 1, m_top + 9, 1, 0, 6);
        } else {
            dotted(x, m_top + 1, 0, 1, 8);
            dotted(x, m_top + 9, 1, 0, 7);
        }
    }

    p.setPen(TableLine);
    for (int x : {c, c + VisibilityWidth, c + 67, c + 91})
        p.line(x, m_top + 1, x, m_top + RowPitch);

    VbColor text = WindowText;
    if (selFlag != 0) {
        if (selFlag != -2)
            p.focusRect(0, m_top + 1, w, m_top + RowPitch);
        text = HighlightText;
    }
    // This comes after the selection's colour on purpose: a hidden layer stays grey even when
    // highlighted.
    if (!Visible(false))
        text = HiddenText;

    // The name begins 15 pixels in, past the 13-pixel icon. On a narrow table with deep indent
    // there may be no room, and the name or the icon is left out.
    if (c > indent + 15)
        DrawClippedText(p, m_top + 1, indent + 15, c - indent - 15, RowPitch, LayerNameView(), rowFont(), text);
    if (c > indent)
        DrawTypeIcon(p, indent, m_top + 1, c - indent);

    const auto &pictures = LayerIconPictures();
    const QImage &eye = symbolType() == SymbolTypeCode::BackGround ? pictures[3]
                        : Visible(true)                             ? pictures[1]
                                                                    : pictures[0];
    if (!eye.isNull())
        p.drawImage(c + (17 - eye.width()) / 2, m_top + 1 + (RowPitch - eye.height()) / 2, eye, eye.rect());

    const QString type = m_symbol ? m_symbol->TypeTextEx() + m_symbol->OptionText() : QString();
    p.centredText(c + 18, m_top + 1, c + 67, m_top + 19, type, rowFont(), text);
    p.centredText(c + 70, m_top + 1, c + 91, m_top + 19,
                  ClippingDepth() == 0 ? QStringLiteral("-") : QString::number(ClippingDepth()), rowFont(), text);
    p.centredText(c + 94, m_top + 1, c + ColumnBlock, m_top + 19, ExpText(), rowFont(), text);
}

// Draws the right border of each cell in the range, every tenth darker, and returns the next frame
// to draw. Past the picture it returns lastFrame + 1, which ends the caller's walk. An empty
// range, with to one below from, draws nothing and returns from.
qint32 clsLayer::DrawGridLines(GdiPainter &p, qint32 from, qint32 to) const
{
    for (qint64 f = from; f <= to; ++f) {
        const int x = px(cellX(qint32(f)) + view().cellWidth - 1);
        p.setPen(f % 10 == 0 ? TenthLine : GridLine);
        p.line(x, m_top + 1, x, m_bottom);
        if (f >= view().lastFrame)
            return view().lastFrame + 1; // the walk passed the last frame shown
    }
    return to + 1;
}

// As DrawGridLines, for the inside of a span: short marks at top and bottom leave the body looking
// whole, and only tenth frames get a full line.
qint32 clsLayer::DrawGridTicks(GdiPainter &p, qint32 from, qint32 to) const
{
    p.setPen(GridLine);
    for (qint64 f = from; f <= to; ++f) {
        const int x = px(cellX(qint32(f)) + view().cellWidth - 1);
        if (f % 10 == 0) {
            p.line(x, m_top + 1, x, m_bottom);
        } else {
            p.line(x, m_top + 1, x, m_top + 4);
            p.line(x, m_bottom - 2, x, m_bottom + 1);
        }
        if (f >= view().lastFrame)
            return view().lastFrame + 1;
    }
    return to + 1;
}

// Draws the spans in one walk from left to right, then the selected key, the texts or sound waves,
// and the selection hatch on top. The walk relies on the spans standing in frame order.
void clsLayer::DrawTimeLineRow(QImage &timeLine, qint32 selA, qint32 selB)
{
    GdiPainter p(timeLine);
    const int w = timeLine.width();
    p.setPen(TenthLine);
    p.line(0, m_top + RowPitch, w, m_top + RowPitch);

    // The next frame not yet drawn. The grid helpers move it on, and a value above lastFrame means
    // the picture is full.
    qint32 cur = view().firstFrame;
    // It starts at -1 so that a span begun left of the picture gets its body from x 0: frames 2 to
    // 8 seen from frame 5 at 10 pixels a cell fill 0 to 4 * 10 - 1 = 39.
    qint64 right = -1; // right border of the last key cell drawn
    const qint32 count = ObjectCount();
    for (qint32 i = 1; i <= count && cur <= view().lastFrame; ++i) {
        const auto span = Object(i);
        const qint32 s = span->StartFrame();
        // A key frame left of the picture has no cell to draw, only what is left of its body.
        if (s >= cur) {
            cur = DrawGridLines(p, cur, s - 1);
            if (cur > view().lastFrame)
                break;
            const qint64 x = cellX(s) - 1;
            p.setPen(KeyCell);
            p.setBrush(span->blVisible() ? KeyCell : White);
            p.rectangle(px(x + 1), m_top + 1, px(x + view().cellWidth), m_top + RowPitch);
            cur = DrawGridLines(p, s, s);
            right = x + view().cellWidth;
            if (cur > view().lastFrame)
                break;
        }
        qint64 e;
        VbColor body;
        if (span->blTween()) {
            if (i == count)
                continue; // a tweened last span has no body
            // A tween reaches up to the next key frame, whatever its own length says.
            e = qint64(Object(i + 1)->StartFrame()) - 1;
            body = TweenBody;
        } else {
            e = span->endFrame();
            body = PlainBody;
        }
        // False for a span of one frame and for one that ends left of the picture; neither has a
        // body to show.
        if (e >= cur) {
            const qint32 end = qint32(std::min<qint64>(e, INT_MAX));
            p.setPen(body);
            p.setBrush(body);
            p.rectangle(px(right + 1), m_top + 1, px((qint64(end) - cur + 1) * view().cellWidth + right), m_top + RowPitch);
            // Ticks inside the body, then a full line after its last frame to close it.
            cur = DrawGridTicks(p, cur, end - 1);
            if (cur <= view().lastFrame)
                cur = DrawGridLines(p, end, end);
        }
    }
    if (cur <= view().lastFrame)
        DrawGridLines(p, cur, view().lastFrame);

    const auto sel = SelectObject();
    // The selected key is drawn again over the finished row, one pixel wider than its cell on the
    // right, and only if its frame is in view.
    if (selA != 0 && sel && sel->StartFrame() >= view().firstFrame && sel->StartFrame() <= view().lastFrame) {
        const int x = px(cellX(sel->StartFrame()) - 1);
        p.setPen(sel->blVisible() ? Black : Blue);
        p.setBrush(sel->blVisible() ? SelectedKey : SelectedHiddenKey);
        p.rectangle(x, m_top + 1, x + view().cellWidth + 1, m_top + RowPitch);
    }

    const qint32 type = symbolType();
    if (SymbolTypeCode::IsFrameEvent(type) && count > 0 && Object(1)->StartFrame() < view().lastFrame) {
        const bool waves = type == SymbolTypeCode::Sound && layerRowServices().WaveDisplayOn
                           && layerRowServices().WaveDisplayOn();
        const TimelineSymbolDefinition *sound = m_symbol ? m_symbol->PropertyData() : nullptr;
        auto drawText = [&](const clsLayerObject &span, qint32 m, qint64 n, qint64 textWidth) {
            // The x after the key cell: frame 5 seen from frame 1 at 10 pixels a cell gives 50.
            const qint64 left = (qint64(m) - view().firstFrame + 1) * view().cellWidth;
            const auto object = span.ObjectAs<clsObjSound>();
            bool drawn = false;
            // Only a sound span with this event code gets a wave; if none can be drawn, the text
            // takes its place.
            if (waves && sound && object && object->eEvent() == StreamStart)
                drawn = DrawSoundWave(p, w, *sound, *object, m, qint32(std::min<qint64>(n, INT_MAX)));
            if (!drawn) {
                const int x = px(left + 1);
                // A negative textWidth means the text ends 3 pixels short of the next key: with
                // that key at frame 10 and left at 50 the width is 90 - 50 - 3 = 37. Otherwise
                // textWidth is the x of the right limit.
                const int width = px(textWidth < 0 ? (n - view().firstFrame) * view().cellWidth - left - 3 : textWidth - left);
                // Only the part inside the picture counts, so a span thousands of frames long does
                // not ask for text nobody sees.
                const qint64 seen = std::min<qint64>(width, qint64(w) - x);
                DrawClippedText(p, m_top + 1, x, width, RowPitch, spanText(span, CellTextLength(qint32(seen))),
                                rowFont(), WindowText);
            }
        };
        qint32 i = 1;
        for (; i < count; ++i) {
            const auto span = Object(i);
            const qint32 n = Object(i + 1)->StartFrame();
            // A span whose next key is at or before the first frame shown lies wholly to the left
            // and is skipped.
            if (n > view().firstFrame)
                drawText(*span, span->StartFrame(), n, -1);
            if (n >= view().lastFrame)
                break;
        }
        // The last span has no next key, so its text runs to the picture's right edge. i equals
        // count only when the loop was not stopped early.
        if (i == count && Object(count)->StartFrame() < view().lastFrame)
            drawText(*Object(count), Object(count)->StartFrame(), qint64(view().lastFrame) + 1, qint64(w) - 2);
    }

    DrawSelection(p, selA, selB);
}

// A folder has no frames to draw; its row shows the number of layers in it and whether it is open.
// Without a folder object it reads as empty and closed.
void clsLayer::DrawFolderTimeLineRow(QImage &timeLine, qint32 selA, qint32 selB)
{
    GdiPainter p(timeLine);
    p.setPen(TenthLine);
    p.line(0, m_top + RowPitch, timeLine.width(), m_top + RowPitch);
    const auto folder = Folder();
    const QString text = QStringLiteral("[格納レイヤー数：%1] [状態：%2]")
                             .arg(folder ? folder->LayerCount() : 0)
                             .arg(folder && folder->Expand() ? QStringLiteral("開") : QStringLiteral("閉"));
    p.textOut(2, (RowPitch - GdiPainter::textHeight(rowFont())) / 2 + m_top + 1, text, rowFont(), FolderText);
    DrawSelection(p, selA, selB);
}

// Hatches the frames a to b, given in either order and cut to those shown. For no selection both
// are 0, which lies before any first frame, so nothing is drawn.
void clsLayer::DrawSelection(GdiPainter &p, qint32 a, qint32 b) const
{
    if (a > b)
        std::swap(a, b);
    if (b < view().firstFrame || a > view().lastFrame)
        return;
    a = std::max(a, view().firstFrame);
    b = std::min(b, view().lastFrame);
    const qint64 x = cellX(a) - 1;
    const qint64 r = (qint64(b) - a + 1) * view().cellWidth + x + 1;
    p.setPen(Black);
    // Four passes of a sparse hatch, each moved down two pixels, make it dense.
    for (int origin : {0, 2, 4, 6}) {
        p.setHatchBrush(view().mouseEdit ? HatchDragging : HatchResting, origin);
        p.rectangle(px(x), m_top + 1, px(r), m_top + RowPitch);
    }
    p.setNullBrush();
}

// Draws the sound's levels over the span's frames, each pixel column as a line from its highest to
// its lowest level. Returns false when there is nothing to draw from, and the caller then shows
// the text.
bool clsLayer::DrawSoundWave(GdiPainter &p, int width, const TimelineSymbolDefinition &sound,
                             const clsObjSound &object, qint32 fromFrame, qint32 toFrame) const
{
    try {
        if (!sound.blWavRead())
            return false;
        // A sound without its work file asks the main window for one; until
        // it exists the span shows its text.
        const LayerRowServices &services = layerRowServices();
        if (sound.WavFileNum() == 0
            && !(m_symbol && services.MakeSoundWorkFile && services.MakeSoundWorkFile(m_symbol)))
            return false;
        // Asked again because the request above may have given the sound its file number.
        if (sound.WavFileNum() == 0 || !services.SoundWorkFilePath)
            return false;
        // PCM's work file holds one level a sample, the others one a four.
        const bool everySample = sound.eFormat() == SoundFormatCode::Uncompressed;
        // Levels a second: 44100 samples give 44100 for PCM and 11025 for the others.
        const qint32 rate = everySample ? sound.sampleRate() : sound.sampleRate() / 4;
        const double fps = services.MovieFrameRate ? services.MovieFrameRate() : 0;
        // Written as a negation so that a frame rate that is not a number is turned away too.
        if (rate <= 0 || !(fps > 0))
            return false;
        clsFileMap map;
        std::span<const std::uint8_t> levels;
        if (!map.FileMapOpen(levels, services.SoundWorkFilePath(sound.WavFileNum())) || levels.empty())
            return false;
        // 11025 levels a second at 12 frames a second and 10 pixels a cell make 91.875 a column.
        const double k = rate / (fps * view().cellWidth); // bytes a pixel column
        const qint64 start = object.StartSample(rate);
        const qint64 lastIndex = qint64(levels.size()) - 1;
        const qint64 x0 = cellX(fromFrame);
        const qint64 x1 = std::min<qint64>(cellX(toFrame), width);
        qint64 first = start;
        qint64 x = x0;
        // A span begun left of the picture skips the levels of its unseen columns: 40 columns at
        // 91.875 skip 3675.
        if (x0 < 0) {
            first += qint64(NearestHalfEven(double(-x0) * k));
            x = 0;
        }
        p.setPen(WaveColor);
        QPoint pen(px(x0), m_top + 9);
        for (; x < x1 && first <= lastIndex; ++x) {
            // Each column's end is counted from the span's start, so the fractions of k do not add
            // up: at 91.875 the first two columns end at start + 91 and start + 183. The clamp
            // gives each column at least one level and keeps it inside the file.
            const qint64 last =
                std::clamp<qint64>(qint64(NearestHalfEven(double(x - x0 + 1) * k)) + start - 1, first, lastIndex);
            const auto [lo, hi] = std::minmax_element(levels.begin() + first, levels.begin() + last + 1);
            // Level 255 lands on Top + 1, 128 on Top + 9 and 0 on Top + 17, so the wave fills the
            // row's band.
            const QPoint top(int(x), m_top + (255 - *hi) * RowBand / 256 + 1);
            const QPoint bottom(int(x), m_top + (255 - *lo) * RowBand / 256 + 1);
            // Joined to the bottom of the column before, so the wave has no gaps.
            p.line(pen.x(), pen.y(), top.x(), top.y());
            p.line(top.x(), top.y(), bottom.x(), bottom.y());
            pen = bottom;
            first = last + 1;
        }
        // levels is only a view of the mapped file, so the map is closed after the last column has
        // been read.
        map.FileMapClose(levels);
        return true;
    } catch (...) {
        // A failure while the file is made or read must not stop the row's drawing; the span falls
        // back to its text.
        return false;
    }
}

} // namespace vantor
