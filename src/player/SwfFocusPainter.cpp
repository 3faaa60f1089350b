#include "player/SwfFocusPainter.h"

#include "player/SwfTextField.h"
#include "player/SwfTextLayout.h"
#include "swf/format/SWFTwips.h"

#include <QPainterPath>
#include <algorithm>

namespace vantor {

namespace {

constexpr double FrameWidth = 3 * SwfTwipsPerPixel; // three pixels, in twips
const QColor FrameColour(0xFF, 0xFF, 0x00);
constexpr double CaretWidth = SwfTwipsPerPixel; // one pixel

// Where each character of a line starts, and where the line's last ends, in the field's twips.
QVector<double> characterEdges(const SwfTextField &t, const SwfTextLine &l, double lineStart)
{
    QVector<double> edges{lineStart};
    double x = lineStart;
    const QString &text = t.text();
    for (int i = l.start; i < l.start + l.length && i < text.size(); ++i) {
        const QChar c = t.edit.password ? QChar(u'*') : text[i];
        if (c != u'\r')
            x += SwfTextLayout::advance(t, t.formatAt(i), c);
        edges << x;
    }
    return edges;
}

} // namespace

void SwfFocusPainter::drawFrame(QPainter &p, const QRectF &bounds, const QTransform &stage)
{
    p.save();
    p.setTransform(stage, true);
    p.setRenderHint(QPainter::Antialiasing, false);
    const double w = std::min({FrameWidth, bounds.width() / 2, bounds.height() / 2});
    QPainterPath ring;
    ring.addRect(bounds);
    ring.addRect(bounds.adjusted(w, w, -w, -w));
    p.fillPath(ring, FrameColour);
    p.restore();
}

void SwfFocusPainter::drawSelection(QPainter &p, const SwfTextField &t, const QTransform &field, bool caret)
{
    const int begin = std::min(t.selectionBegin, t.selectionEnd), end = std::max(t.selectionBegin, t.selectionEnd);
    if (begin == end && !caret)
        return;
    const QVector<SwfTextLine> &lines = t.lines();
    if (lines.isEmpty())
        return;
    p.save();
    p.setTransform(field, true);
    p.setClipRect(t.edit.bounds, Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The lines as the field shows them: from its first shown one, moved by its horizontal scroll.
    const int first = std::clamp(t.scroll() - 1, 0, int(lines.size()) - 1);
    const double dy = SwfTextField::Gutter - lines[first].top, dx = -t.hscroll * double(SwfTwipsPerPixel);
    const QPointF origin = t.edit.bounds.topLeft();
    for (int li = first; li < lines.size(); ++li) {
        const SwfTextLine &l = lines[li];
        const double top = origin.y() + l.top + dy;
        if (top > t.edit.bounds.bottom())
            break;
        const QVector<double> edges = characterEdges(t, l, origin.x() + l.x + dx);
        const double height = std::max(l.height(), double(SwfTwipsPerPixel));
        if (begin == end) {
            // The caret stands before the character at it: on the line holding it,
            // or at the end of the last line.
            const bool here = begin >= l.start && (begin < l.start + l.length || li + 1 == lines.size());
            if (here) {
                const double x = edges[std::clamp(begin - l.start, 0, int(edges.size()) - 1)];
                p.fillRect(QRectF(x, top, CaretWidth, height), Qt::black);
                break;
            }
            continue;
        }
        const int from = std::max(begin, l.start), to = std::min(end, l.start + l.length);
        if (from >= to)
            continue;
        // Selected characters show inverted, as black on white becomes white on black.
        const double x0 = edges[from - l.start], x1 = edges[to - l.start];
        p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.fillRect(QRectF(x0, top, std::max(x1 - x0, CaretWidth), height), Qt::white);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    p.restore();
}

} // namespace vantor
