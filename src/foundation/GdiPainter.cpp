#include "foundation/GdiPainter.h"

#include <QCache>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <mutex>
#include <vector>

namespace vantor {

namespace {

// Figures take their two corners in either order, as GDI does.
void orderCorners(int &l, int &t, int &r, int &b)
{
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
}

} // namespace

QRgb toRgb(VbColor color)
{
    if (color >= 0x80000000LL && color <= 0x80000000LL + 30) {
        const QPalette pal = QGuiApplication::palette();
        switch (int(color - 0x80000000LL)) {
        case 5: return pal.color(QPalette::Base).rgb();
        case 8: return pal.color(QPalette::Text).rgb();
        case 13: return pal.color(QPalette::Highlight).rgb();
        case 14: return pal.color(QPalette::HighlightedText).rgb();
        case 15: return pal.color(QPalette::Button).rgb();
        case 16: return pal.color(QPalette::Dark).rgb();
        case 17: return pal.color(QPalette::Disabled, QPalette::Text).rgb();
        case 18: return pal.color(QPalette::ButtonText).rgb();
        default: return pal.color(QPalette::Window).rgb();
        }
    }
    const quint32 v = quint32(color);
    return qRgb(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

VbColor fromRgb(QRgb rgb)
{
    return vbRGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

GdiPainter::GdiPainter(QImage &image) : m_image(image), m_clip(image.rect()) {}

void GdiPainter::setPen(VbColor color, int width)
{
    m_pen = true;
    m_penColor = toRgb(color);
    m_penWidth = std::max(1, width);
}

void GdiPainter::setPenStyle(PenStyle style)
{
    m_style = style;
    m_styleStep = 0;
}

bool GdiPainter::penOn()
{
    // Dots of three on and three off; dash-dot nine on, six off, three on,
    // six off: the cosmetic pens' patterns.
    switch (m_style) {
    case PenStyle::Solid:
        return true;
    case PenStyle::Dot: {
        const bool on = m_styleStep % 6 < 3;
        m_styleStep = (m_styleStep + 1) % 6;
        return on;
    }
    case PenStyle::DashDot: {
        const int i = m_styleStep % 24;
        m_styleStep = (m_styleStep + 1) % 24;
        return i < 9 || (i >= 15 && i < 18);
    }
    }
    return true;
}

void GdiPainter::setBrush(VbColor color)
{
    m_brush = true;
    m_hatch = false;
    m_brushColor = toRgb(color);
}

void GdiPainter::setHatchBrush(VbColor color, int originY)
{
    m_brush = true;
    m_hatch = true;
    m_hatchOrigin = originY;
    m_brushColor = toRgb(color);
}

QRgb GdiPainter::pixel(int x, int y) const
{
    return m_image.rect().contains(x, y) ? m_image.pixel(x, y) : 0;
}

void GdiPainter::plot(int x, int y, QRgb c)
{
    if (!m_clip.contains(x, y))
        return;
    QRgb *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
    if (m_xor)
        line[x] = 0xFF000000 | ((line[x] ^ c) & 0xFFFFFF);
    else
        line[x] = 0xFF000000 | c;
}

void GdiPainter::setPixel(int x, int y, VbColor color)
{
    plot(x, y, toRgb(color));
}

void GdiPainter::fillBand(int l, int t, int r, int b, QRgb c)
{
    const QRect area = QRect(QPoint(l, t), QPoint(r - 1, b - 1)) & m_clip;
    if (area.isEmpty())
        return;
    // A row at a time: the timeline's rows and the panels' bands are most
    // of a window's drawing, pixel by pixel the picture's line looked up
    // for each.
    uchar *bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(bits + stride * y);
        if (m_xor) {
            for (int x = area.left(); x <= area.right(); ++x)
                line[x] = 0xFF000000 | ((line[x] ^ c) & 0xFFFFFF);
        } else {
            std::fill(line + area.left(), line + area.right() + 1, QRgb(0xFF000000 | c));
        }
    }
}

void GdiPainter::brushBand(int l, int t, int r, int b)
{
    if (!m_hatch) {
        fillBand(l, t, r, b, m_brushColor);
        return;
    }
    constexpr int HatchPeriod = 8;
    const QRect area = QRect(QPoint(l, t), QPoint(r - 1, b - 1)) & m_clip;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (((x + y - m_hatchOrigin) % HatchPeriod + HatchPeriod) % HatchPeriod == HatchPeriod - 1)
                plot(x, y, m_brushColor);
}

namespace {
// Figures may come from anywhere on an endless page (a hostile file, a zoom
// far in): coordinates are carried in 64 bits, and an edge far outside the
// clip is moved to just outside it, where it draws exactly as nothing does.
int keepNear(qint64 v, int low, int high, int margin)
{
    return int(std::clamp<qint64>(v, qint64(low) - margin, qint64(high) + margin));
}
} // namespace

void GdiPainter::keepRectNear(int &l, int &t, int &r, int &b) const
{
    const int margin = m_penWidth + 2;
    l = keepNear(l, m_clip.left(), m_clip.right(), margin);
    r = keepNear(r, m_clip.left(), m_clip.right(), margin);
    t = keepNear(t, m_clip.top(), m_clip.bottom(), margin);
    b = keepNear(b, m_clip.top(), m_clip.bottom(), margin);
}

void GdiPainter::fillRect(int l, int t, int r, int b, VbColor color)
{
    orderCorners(l, t, r, b);
    keepRectNear(l, t, r, b);
    fillBand(l, t, r, b, toRgb(color));
}

void GdiPainter::rectangle(int l, int t, int r, int b)
{
    orderCorners(l, t, r, b);
    if (qint64(r) - l < 1 || qint64(b) - t < 1)
        return;
    keepRectNear(l, t, r, b);
    if (r - l < 1 || b - t < 1)
        return; // all of it beyond one side of the clip
    if (!m_pen) {
        if (m_brush)
            brushBand(l, t, r, b);
        return;
    }
    // A wide pen lies centred on the one-pixel outline.
    const int in = (m_penWidth - 1) / 2, out = m_penWidth / 2;
    if (m_brush)
        brushBand(l + 1 + in, t + 1 + in, r - 1 - in, b - 1 - in);
    // The border as one set of pixels, so that XOR touches each once.
    const int ol = l - out, ot = t - out, orr = r + out, ob = b + out;
    const int il = l + 1 + in, it = t + 1 + in, ir = r - 1 - in, ib = b - 1 - in;
    fillBand(ol, ot, orr, std::min(it, ob), m_penColor);             // top
    fillBand(ol, std::max(ib, it), orr, ob, m_penColor);             // bottom
    fillBand(ol, it, std::min(il, orr), ib, m_penColor);             // left
    fillBand(std::max(ir, il), it, orr, ib, m_penColor);             // right
}

namespace {
using Pixel = std::pair<int, int>;

// The pixels of a line from a to b as the stepping rule visits them, with
// the position of any step at hand without walking up to it: along the
// longer axis step i moves i pixels, along the other it has moved
// floor((2 · short · i + long) / (2 · long)) pixels. A line ten thousand
// times the canvas costs only the steps that lie near the canvas.
class LineSteps {
public:
    LineSteps(QPoint a, QPoint b)
        : m_a(a), m_dx(std::abs(qint64(b.x()) - a.x())), m_dy(std::abs(qint64(b.y()) - a.y())),
          m_sx(a.x() < b.x() ? 1 : -1), m_sy(a.y() < b.y() ? 1 : -1), m_xMajor(m_dx >= m_dy)
    {
    }
    // Steps from a up to b, b itself not counted.
    qint64 count() const { return std::max(m_dx, m_dy); }
    QPoint at(qint64 i) const
    {
        const qint64 along = i, across = minorOffset(i);
        if (m_xMajor)
            return QPoint(int(m_a.x() + m_sx * along), int(m_a.y() + m_sy * across));
        return QPoint(int(m_a.x() + m_sx * across), int(m_a.y() + m_sy * along));
    }
    // The first and last of the steps first .. last that lie in the
    // rectangle x0 .. x1, y0 .. y1 (inclusive); first > last when none.
    std::pair<qint64, qint64> within(qint64 first, qint64 last, qint64 x0, qint64 x1, qint64 y0, qint64 y1) const
    {
        const auto along = [&](qint64 start, int sign, qint64 lo, qint64 hi) {
            // i with lo <= start + sign · i <= hi
            return sign > 0 ? std::pair(lo - start, hi - start) : std::pair(start - hi, start - lo);
        };
        const auto [majorLo, majorHi] = m_xMajor ? along(m_a.x(), m_sx, x0, x1) : along(m_a.y(), m_sy, y0, y1);
        first = std::max(first, majorLo);
        last = std::min(last, majorHi);
        if (first > last)
            return {first, last};
        // The other axis moves one way only: search its window.
        const auto [minorLo, minorHi] = m_xMajor ? along(m_a.y(), m_sy, y0, y1) : along(m_a.x(), m_sx, x0, x1);
        qint64 lo = first, hi = last + 1;
        while (lo < hi) { // the first step at or past minorLo
            const qint64 mid = lo + (hi - lo) / 2;
            if (minorOffset(mid) < minorLo)
                lo = mid + 1;
            else
                hi = mid;
        }
        const qint64 from = lo;
        lo = first - 1;
        hi = last;
        while (lo < hi) { // the last step at or before minorHi
            const qint64 mid = hi - (hi - lo) / 2;
            if (minorOffset(mid) > minorHi)
                hi = mid - 1;
            else
                lo = mid;
        }
        return {from, lo};
    }

private:
    qint64 minorOffset(qint64 i) const
    {
        const qint64 major = std::max(m_dx, m_dy), minor = std::min(m_dx, m_dy);
        if (major == 0)
            return 0;
        const __int128 twice = __int128(2) * major;
        const __int128 n = __int128(2) * minor * i + major;
        // floor, also below zero (steps before the first)
        __int128 q = n / twice;
        if (n % twice != 0 && n < 0)
            --q;
        return qint64(q);
    }

    QPoint m_a;
    qint64 m_dx, m_dy;
    int m_sx, m_sy;
    bool m_xMajor;
};

// The steps of a line (b included when asked) that fall in the rectangle.
template <typename Visit>
void visitLineWithin(QPoint a, QPoint b, bool withEnd, const QRect &area, Visit visit)
{
    if (area.isEmpty())
        return;
    const LineSteps steps(a, b);
    const qint64 last = withEnd ? steps.count() : steps.count() - 1;
    const auto [from, to] = steps.within(0, last, area.left(), area.right(), area.top(), area.bottom());
    for (qint64 i = from; i <= to; ++i)
        visit(steps.at(i));
}

void uniquePixels(std::vector<Pixel> &pixels)
{
    std::sort(pixels.begin(), pixels.end());
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
}

constexpr int DotPeriod = 6, DashDotPeriod = 24;
} // namespace

void GdiPainter::skipPen(qint64 steps)
{
    if (steps <= 0)
        return;
    switch (m_style) {
    case PenStyle::Solid:
        return;
    case PenStyle::Dot:
        m_styleStep = int((m_styleStep + steps % DotPeriod) % DotPeriod);
        return;
    case PenStyle::DashDot:
        m_styleStep = int((m_styleStep + steps % DashDotPeriod) % DashDotPeriod);
        return;
    }
}

void GdiPainter::line(int x1, int y1, int x2, int y2)
{
    if (!m_pen)
        return;
    if (m_style == PenStyle::Solid && m_penWidth == 1 && (x1 == x2 || y1 == y2)) {
        // A solid hair line along an axis (the grids' and tables' lines,
        // the timeline's ticks): its pixels are one band, from the start
        // up to the end left out, each touched once; no pattern runs on.
        const auto span = [](qint64 from, qint64 to) {
            return from <= to ? std::pair(from, to - 1) : std::pair(to + 1, from);
        };
        const auto [x0, xe] = x1 == x2 ? std::pair<qint64, qint64>(x1, x1) : span(x1, x2);
        const auto [y0, ye] = y1 == y2 ? std::pair<qint64, qint64>(y1, y1) : span(y1, y2);
        if (m_clip.isEmpty() || (x1 == x2 && y1 == y2))
            return;
        const qint64 l = std::max<qint64>(x0, m_clip.left()), r = std::min<qint64>(xe, m_clip.right());
        const qint64 t = std::max<qint64>(y0, m_clip.top()), b = std::min<qint64>(ye, m_clip.bottom());
        if (l <= r && t <= b)
            fillBand(int(l), int(t), int(r) + 1, int(b) + 1, m_penColor);
        return;
    }
    const int lo = -(m_penWidth / 2), hi = (m_penWidth - 1) / 2;
    const LineSteps steps(QPoint(x1, y1), QPoint(x2, y2));
    const qint64 count = steps.count();
    // Only steps whose pen square touches the clip leave a pixel; the pen's
    // pattern still runs on over the others.
    std::pair<qint64, qint64> near{0, -1};
    if (!m_clip.isEmpty())
        near = steps.within(0, count - 1, qint64(m_clip.left()) - hi, qint64(m_clip.right()) - lo,
                            qint64(m_clip.top()) - hi, qint64(m_clip.bottom()) - lo);
    if (near.first > near.second) {
        skipPen(count);
        return;
    }
    skipPen(near.first);
    // The pixels as one set, so that XOR touches each once.
    std::vector<Pixel> pixels;
    for (qint64 i = near.first; i <= near.second; ++i) {
        if (!penOn())
            continue;
        const QPoint p = steps.at(i);
        for (int oy = lo; oy <= hi; ++oy)
            for (int ox = lo; ox <= hi; ++ox)
                if (m_clip.contains(p.x() + ox, p.y() + oy))
                    pixels.emplace_back(p.x() + ox, p.y() + oy);
    }
    skipPen(count - 1 - near.second);
    if (m_penWidth > 1)
        uniquePixels(pixels);
    for (const auto &p : pixels)
        plot(p.first, p.second, m_penColor);
}

void GdiPainter::lineTo(int x, int y)
{
    line(m_current.x(), m_current.y(), x, y);
    m_current = QPoint(x, y);
}

void GdiPainter::polyBezierTo(QPoint c1, QPoint c2, QPoint end)
{
    const QPoint start = m_current;
    // Enough pieces that each spans a pixel or two of the control polygon.
    const auto dist = [](QPoint a, QPoint b) {
        return std::hypot(double(b.x()) - a.x(), double(b.y()) - a.y());
    };
    const auto nearest = [](double v) { return int(std::lround(std::clamp(v, -2147483648.0, 2147483647.0))); };
    const double reach = dist(start, c1) + dist(c1, c2) + dist(c2, end);
    const int n = int(std::clamp(std::ceil(reach / 2.0), 1.0, 1000.0));
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        const double x = u * u * u * start.x() + 3 * u * u * t * c1.x() + 3 * u * t * t * c2.x() + t * t * t * end.x();
        const double y = u * u * u * start.y() + 3 * u * u * t * c1.y() + 3 * u * t * t * c2.y() + t * t * t * end.y();
        const QPoint p = i == n ? end : QPoint(nearest(x), nearest(y));
        if (p != m_current)
            lineTo(p.x(), p.y());
    }
    m_current = end;
}

void GdiPainter::ellipse(int l, int t, int r, int b)
{
    orderCorners(l, t, r, b);
    if (qint64(r) - l < 1 || qint64(b) - t < 1)
        return;
    // A pixel belongs to the figure when its centre lies in the ellipse that
    // fills the box; the edge is every such pixel with a side neighbour
    // outside.
    const double cx = (double(l) + r) / 2.0, cy = (double(t) + b) / 2.0;
    const double ax = (double(r) - l) / 2.0, ay = (double(b) - t) / 2.0;
    const auto inside = [&](qint64 x, qint64 y) {
        if (x < l || x >= r || y < t || y >= b)
            return false;
        const double dx = (double(x) + 0.5 - cx) / ax, dy = (double(y) + 0.5 - cy) / ay;
        return dx * dx + dy * dy <= 1.0;
    };
    if (m_clip.isEmpty())
        return;
    const int top = std::max(t, m_clip.top()), bottom = std::min<qint64>(b, qint64(m_clip.bottom()) + 1);
    const int left = std::max(l, m_clip.left()), right = std::min<qint64>(r, qint64(m_clip.right()) + 1);
    for (qint64 y = top; y < bottom; ++y)
        for (qint64 x = left; x < right; ++x) {
            if (!inside(x, y))
                continue;
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (edge && m_pen)
                plot(int(x), int(y), m_penColor);
            else if (m_brush)
                plot(int(x), int(y), m_brushColor);
        }
}

namespace {
// Runs a QPainter figure into a scratch mask, then plots the mask's pixels,
// so that the XOR mode and the clip follow the same rules as the rest.
template <typename Draw>
QImage figureMask(const QSize &size, Draw draw)
{
    QImage mask(size, QImage::Format_ARGB32);
    mask.fill(0);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    draw(p);
    return mask;
}
} // namespace

void GdiPainter::roundRect(int l, int t, int r, int b, int w, int h)
{
    orderCorners(l, t, r, b);
    if (r - l < 2 || b - t < 2)
        return;
    const QRectF box(l, t, r - l - 1, b - t - 1);
    const qreal rx = std::min<qreal>(w / 2.0, box.width() / 2), ry = std::min<qreal>(h / 2.0, box.height() / 2);
    QPainterPath path;
    path.addRoundedRect(box, rx, ry);
    // Qt's aliased figures cover the pixel right of and below a coordinate:
    // shifting by half a pixel makes the outline land on l .. r - 1.
    path.translate(0.5, 0.5);
    const QImage fill = figureMask(m_image.size(), [&](QPainter &p) {
        if (m_brush)
            p.fillPath(path, Qt::black);
    });
    const QImage edge = figureMask(m_image.size(), [&](QPainter &p) {
        if (m_pen)
            p.strokePath(path, QPen(Qt::black, m_penWidth > 1 ? m_penWidth : 0));
    });
    const QRect area = m_clip;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(edge.pixel(x, y)))
                plot(x, y, m_penColor);
            else if (qAlpha(fill.pixel(x, y)))
                plot(x, y, m_brushColor);
        }
}

void GdiPainter::polygon(const std::vector<QPoint> &points)
{
    if (points.size() < 2)
        return;
    // Inside by the alternate rule at the pixel's own coordinate, then the
    // closed outline in the pen, each pixel plotted once: of the outline only
    // what lies in the clip is gathered.
    std::vector<Pixel> edge;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i)
        visitLineWithin(points[i], points[(i + 1) % n], true, m_clip,
                        [&](QPoint p) { edge.emplace_back(p.x(), p.y()); });
    uniquePixels(edge);
    QRect bounds;
    for (const QPoint &p : points)
        bounds |= QRect(p, QSize(1, 1));
    bounds &= m_clip;
    if (m_brush)
        for (int y = bounds.top(); y <= bounds.bottom(); ++y)
            for (int x = bounds.left(); x <= bounds.right(); ++x) {
                if (m_pen && std::binary_search(edge.begin(), edge.end(), Pixel(x, y)))
                    continue;
                bool inside = false;
                for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                    const QPoint &pi = points[i], &pj = points[j];
                    if ((pi.y() > y) != (pj.y() > y) &&
                        x < (double(pj.x()) - pi.x()) * (double(y) - pi.y()) / (double(pj.y()) - pi.y()) + pi.x())
                        inside = !inside;
                }
                if (inside)
                    plot(x, y, m_brushColor);
            }
    if (m_pen)
        for (const auto &p : edge)
            plot(p.first, p.second, m_penColor);
}

void GdiPainter::focusRect(int l, int t, int r, int b)
{
    if (qint64(r) - l < 1 || qint64(b) - t < 1 || m_clip.isEmpty())
        return;
    const bool wasXor = m_xor;
    m_xor = true;
    // The border's pixels that lie in the clip, as one set.
    const qint64 x0 = std::max<qint64>(l, m_clip.left()), x1 = std::min<qint64>(qint64(r) - 1, m_clip.right());
    const qint64 y0 = std::max<qint64>(t, m_clip.top()), y1 = std::min<qint64>(qint64(b) - 1, m_clip.bottom());
    std::vector<Pixel> border;
    for (const qint64 row : {qint64(t), qint64(b) - 1})
        if (row >= m_clip.top() && row <= m_clip.bottom())
            for (qint64 x = x0; x <= x1; ++x)
                border.emplace_back(int(x), int(row));
    for (const qint64 column : {qint64(l), qint64(r) - 1})
        if (column >= m_clip.left() && column <= m_clip.right())
            for (qint64 y = y0; y <= y1; ++y)
                border.emplace_back(int(column), int(y));
    uniquePixels(border);
    for (const auto &p : border)
        if (((p.first + p.second) & 1) == 0)
            plot(p.first, p.second, 0xFFFFFF);
    m_xor = wasXor;
}

namespace {

// Texts are drawn without antialiasing, so each leaves a set of whole pixels
// in the one colour, and the same set wherever it lands by whole pixels: a
// text is laid out and rasterised once, into a mask, and every later
// drawing of it in that font (the rows' and cells' types, names and numbers,
// drawn anew with every redraw) puts the mask down instead.

// A font as the texts draw it, with its measures taken once.
struct TextFont {
    QFont given;       // as the caller passes it
    QFont drawn;       // the same without antialiasing
    int ascent = 0;    // of the drawn font
    int height = 0;    // of the given font ("A")
    quint32 id = 0;    // names the font in the masks' keys
};

// A text's mask: the text as drawn at (0, 0) (or in a box of that size
// at (0, 0)) lies at origin in the mask, or nothing is kept where the text
// is not one colour in whole pixels (a coloured face) and is drawn each time.
struct TextMask {
    QPoint origin;
    QImage mask; // Format_Alpha8, 0 or 255; null where no pixel is drawn
    bool kept = false;
};

struct TextKey {
    quint32 font;
    int boxWidth, boxHeight; // a centred text's box; -1 for a text put at a point
    int dotsX, dotsY;        // the picture's resolution, which sizes the font's points
    QString text;
    bool operator==(const TextKey &o) const
    {
        return font == o.font && boxWidth == o.boxWidth && boxHeight == o.boxHeight && dotsX == o.dotsX
               && dotsY == o.dotsY && text == o.text;
    }
};
size_t qHash(const TextKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.font, k.boxWidth, k.boxHeight, k.dotsX, k.dotsY, k.text);
}

// The fonts and masks of one thread (painting on pictures may run on any).
// The fonts on the machine changing (an application font added) lets all
// of it go, as the faces a text falls back to may have changed with them.
std::atomic<quint64> fontsChanged{0};
std::atomic<QCoreApplication *> watchedApp{nullptr};

class TextMasks {
public:
    // The font as known here, looked up by the font object's identity and
    // only on a miss by comparing fonts; null where nothing may be kept.
    const TextFont *font(const QFont &given)
    {
        if (!watchFonts())
            return nullptr;
        const quint64 changed = fontsChanged.load(std::memory_order_relaxed);
        if (changed != m_fontsSeen) {
            clear();
            m_fontsSeen = changed;
        }
        for (TextFont &f : m_fonts)
            if (f.given.isCopyOf(given) && f.given.resolveMask() == given.resolveMask())
                return &f;
        for (TextFont &f : m_fonts)
            if (f.given.resolveMask() == given.resolveMask() && f.given == given) {
                f.given = given; // found by identity from now on
                return &f;
            }
        if (m_fonts.size() >= MostFonts)
            clear();
        TextFont f;
        f.given = given;
        f.drawn = given;
        f.drawn.setStyleStrategy(QFont::NoAntialias);
        f.ascent = QFontMetrics(f.drawn).ascent();
        f.height = QFontMetrics(given).height();
        f.id = ++m_nextFont;
        m_fonts.push_back(f);
        return &m_fonts.back();
    }

    const TextMask *find(const TextKey &key) { return m_masks.object(key); }
    // The text's advance in the font, measured once.
    int width(const TextFont &font, const QString &text)
    {
        const TextKey key{font.id, -2, -2, 0, 0, text};
        if (const int *kept = m_widths.object(key))
            return *kept;
        const int w = QFontMetrics(font.given).horizontalAdvance(text);
        m_widths.insert(key, new int(w), text.size() * 2 + 32);
        return w;
    }
    const TextMask *keep(const TextKey &key, TextMask mask)
    {
        const qsizetype cost = mask.mask.sizeInBytes() + key.text.size() * 2 + 64;
        auto *kept = new TextMask(std::move(mask));
        return m_masks.insert(key, kept, cost) ? kept : nullptr;
    }

private:
    static constexpr std::size_t MostFonts = 64;

    // Whether the fonts are watched for changes, in the application there
    // is now (a new one counts as a change).
    static bool watchFonts()
    {
        QCoreApplication *const now = QCoreApplication::instance();
        if (now && watchedApp.load(std::memory_order_acquire) == now)
            return true;
        auto *app = qobject_cast<QGuiApplication *>(now);
        if (!app)
            return false;
        static std::mutex watching;
        const std::lock_guard<std::mutex> hold(watching);
        if (watchedApp.load(std::memory_order_relaxed) != now) {
            const auto changed = [] { fontsChanged.fetch_add(1, std::memory_order_relaxed); };
            QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, changed, Qt::DirectConnection);
            QObject::connect(app, &QObject::destroyed, [changed] {
                watchedApp.store(nullptr, std::memory_order_release);
                changed();
            });
            changed();
            watchedApp.store(now, std::memory_order_release);
        }
        return true;
    }

    void clear()
    {
        m_fonts.clear();
        m_masks.clear();
        m_widths.clear();
    }

    std::deque<TextFont> m_fonts; // stable addresses
    QCache<TextKey, TextMask> m_masks{8 << 20};
    QCache<TextKey, int> m_widths{1 << 20};
    quint64 m_fontsSeen = 0;
    quint32 m_nextFont = 0;
};

TextMasks &textMasks()
{
    thread_local TextMasks masks;
    return masks;
}

// Where a mask is made at all: not for a giant text, which is cut by its
// cell anyway and would keep a large mask for one drawing.
constexpr qint64 MostMaskPixels = 1 << 18;

// The mask of what draw leaves on a clear picture of size, the picture's
// resolution that of the picture drawn on; a mask only where every pixel
// is either untouched or the pen's white, and none touches the edge when
// the picture does not clip the text itself.
template <typename Draw>
TextMask makeMask(const QImage &like, QSize size, QPoint origin, bool clipped, Draw draw)
{
    TextMask made;
    made.origin = origin;
    QImage scratch(size, QImage::Format_ARGB32_Premultiplied);
    scratch.setDotsPerMeterX(like.dotsPerMeterX());
    scratch.setDotsPerMeterY(like.dotsPerMeterY());
    scratch.fill(0);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setPen(QColor(Qt::white));
        draw(p);
    }
    int left = size.width(), right = -1, top = size.height(), bottom = -1;
    for (int y = 0; y < size.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            if (line[x] == 0)
                continue;
            if (line[x] != 0xFFFFFFFFu)
                return made; // not one colour in whole pixels
            if (!clipped && (x == 0 || y == 0 || x == size.width() - 1 || y == size.height() - 1))
                return made; // reaching past the room given
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    made.kept = true;
    if (right < 0)
        return made; // nothing drawn
    made.origin += QPoint(left, top);
    made.mask = QImage(right - left + 1, bottom - top + 1, QImage::Format_Alpha8);
    for (int y = top; y <= bottom; ++y) {
        const QRgb *from = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
        uchar *to = made.mask.scanLine(y - top);
        for (int x = left; x <= right; ++x)
            to[x - left] = from[x] ? 0xFF : 0;
    }
    return made;
}

// Pictures a mask may be put on as the painter would draw: a pixel of the
// pen's colour is that colour, opaque, in each of these.
bool takesMasks(const QImage &image)
{
    const QImage::Format f = image.format();
    return (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied)
           && image.devicePixelRatio() == 1.0;
}

} // namespace

void GdiPainter::putMask(const QImage &mask, int x, int y, QRgb c)
{
    const QRect area = QRect(QPoint(x, y), mask.size()) & m_clip;
    if (area.isEmpty())
        return;
    uchar *bits = m_image.bits();
    const qsizetype stride = m_image.bytesPerLine();
    const QRgb pen = 0xFF000000 | c;
    for (int row = area.top(); row <= area.bottom(); ++row) {
        const uchar *from = mask.constScanLine(row - y) + (area.left() - x);
        QRgb *to = reinterpret_cast<QRgb *>(bits + stride * row);
        for (int col = area.left(); col <= area.right(); ++col, ++from)
            if (*from)
                to[col] = pen;
    }
}

void GdiPainter::textOut(int x, int y, const QString &text, const QFont &font, VbColor color)
{
    if (text.isEmpty())
        return;
    TextMasks &masks = textMasks();
    const TextFont *known = masks.font(font);
    // Only at or right of and below the picture's corner, where the pixels
    // the painter rounds to move with the text by whole pixels.
    if (known && x >= 0 && y >= 0 && takesMasks(m_image)) {
        const TextKey key{known->id, -1, -1, m_image.dotsPerMeterX(), m_image.dotsPerMeterY(), text};
        const TextMask *mask = masks.find(key);
        if (!mask) {
            const QFontMetrics fm(known->drawn);
            const QRect bound = fm.boundingRect(text);
            // Room around the text for faces that reach past their measures.
            const int pad = std::max(4, fm.height());
            const qint64 x0 = qint64(std::min(0, bound.left())) - pad;
            const qint64 x1 = qint64(std::max(fm.horizontalAdvance(text), bound.right() + 1)) + pad;
            const qint64 y0 = qint64(std::min(0, known->ascent + bound.top())) - pad;
            const qint64 y1 = qint64(std::max(fm.height(), known->ascent + bound.bottom() + 1)) + pad;
            if ((x1 - x0) * (y1 - y0) <= MostMaskPixels)
                mask = masks.keep(key, makeMask(m_image, QSize(int(x1 - x0), int(y1 - y0)), QPoint(int(x0), int(y0)),
                                                false, [&](QPainter &p) {
                                                    p.setFont(known->drawn);
                                                    p.drawText(QPoint(int(-x0), int(-y0) + known->ascent), text);
                                                }));
        }
        if (mask && mask->kept) {
            if (!mask->mask.isNull())
                putMask(mask->mask, x + mask->origin.x(), y + mask->origin.y(), toRgb(color));
            return;
        }
    }
    QPainter p(&m_image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setClipRect(m_clip);
    QFont f = font;
    f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    p.setPen(QColor::fromRgb(toRgb(color)));
    const QFontMetrics fm(f);
    p.drawText(QPoint(x, y + fm.ascent()), text);
}

void GdiPainter::centredText(int l, int t, int r, int b, const QString &text, const QFont &font, VbColor color)
{
    if (r <= l || b <= t || text.isEmpty())
        return;
    const QRect box(QPoint(l, t), QPoint(r - 1, b - 1));
    TextMasks &masks = textMasks();
    const TextFont *known = masks.font(font);
    if (known && l >= 0 && t >= 0 && qint64(box.width()) * box.height() <= MostMaskPixels && takesMasks(m_image)) {
        const TextKey key{known->id, box.width(), box.height(), m_image.dotsPerMeterX(), m_image.dotsPerMeterY(),
                          text};
        const TextMask *mask = masks.find(key);
        if (!mask)
            mask = masks.keep(key, makeMask(m_image, box.size(), QPoint(0, 0), true, [&](QPainter &p) {
                                  const QRect at(QPoint(0, 0), box.size());
                                  p.setClipRect(at);
                                  p.setFont(known->drawn);
                                  p.drawText(at, Qt::AlignCenter | Qt::TextSingleLine, text);
                              }));
        if (mask && mask->kept) {
            if (!mask->mask.isNull()) {
                const QRect clip = m_clip;
                m_clip &= box;
                putMask(mask->mask, l + mask->origin.x(), t + mask->origin.y(), toRgb(color));
                m_clip = clip;
            }
            return;
        }
    }
    QPainter p(&m_image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setClipRect(box & m_clip);
    QFont f = font;
    f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    p.setPen(QColor::fromRgb(toRgb(color)));
    p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
}

int GdiPainter::textWidth(const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return 0;
    TextMasks &masks = textMasks();
    if (const TextFont *known = masks.font(font))
        return masks.width(*known, text);
    return QFontMetrics(font).horizontalAdvance(text);
}

int GdiPainter::textHeight(const QFont &font)
{
    if (const TextFont *known = textMasks().font(font))
        return known->height;
    return QFontMetrics(font).height();
}

void GdiPainter::drawImage(int x, int y, const QImage &picture, const QRect &source)
{
    const QRect from = source & picture.rect();
    for (int sy = from.top(); sy <= from.bottom(); ++sy)
        for (int sx = from.left(); sx <= from.right(); ++sx) {
            const QRgb c = picture.pixel(sx, sy);
            if (qAlpha(c) >= 128)
                plot(x + sx - from.left(), y + sy - from.top(), c);
        }
}

} // namespace vantor
