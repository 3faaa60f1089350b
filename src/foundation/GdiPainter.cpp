#include "foundation/GdiPainter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <set>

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
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            plot(x, y, c);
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

void GdiPainter::fillRect(int l, int t, int r, int b, VbColor color)
{
    orderCorners(l, t, r, b);
    fillBand(l, t, r, b, toRgb(color));
}

void GdiPainter::rectangle(int l, int t, int r, int b)
{
    orderCorners(l, t, r, b);
    if (r - l < 1 || b - t < 1)
        return;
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
// The pixels of a line from a to b, the end point included when asked.
template <typename Visit>
void walkLine(QPoint a, QPoint b, bool withEnd, Visit visit)
{
    int dx = std::abs(b.x() - a.x()), sx = a.x() < b.x() ? 1 : -1;
    int dy = -std::abs(b.y() - a.y()), sy = a.y() < b.y() ? 1 : -1;
    int err = dx + dy, x = a.x(), y = a.y();
    while (!(x == b.x() && y == b.y())) {
        visit(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    if (withEnd)
        visit(x, y);
}
} // namespace

void GdiPainter::line(int x1, int y1, int x2, int y2)
{
    if (!m_pen)
        return;
    std::set<std::pair<int, int>> pixels;
    const int lo = -(m_penWidth / 2), hi = (m_penWidth - 1) / 2;
    walkLine(QPoint(x1, y1), QPoint(x2, y2), false, [&](int x, int y) {
        if (!penOn())
            return;
        for (int oy = lo; oy <= hi; ++oy)
            for (int ox = lo; ox <= hi; ++ox)
                pixels.insert({x + ox, y + oy});
    });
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
    const auto dist = [](QPoint a, QPoint b) { return std::hypot(double(b.x() - a.x()), double(b.y() - a.y())); };
    const double reach = dist(start, c1) + dist(c1, c2) + dist(c2, end);
    const int n = std::clamp(int(std::ceil(reach / 2.0)), 1, 1000);
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        const double x = u * u * u * start.x() + 3 * u * u * t * c1.x() + 3 * u * t * t * c2.x() + t * t * t * end.x();
        const double y = u * u * u * start.y() + 3 * u * u * t * c1.y() + 3 * u * t * t * c2.y() + t * t * t * end.y();
        const QPoint p = i == n ? end : QPoint(int(std::lround(x)), int(std::lround(y)));
        if (p != m_current)
            lineTo(p.x(), p.y());
    }
    m_current = end;
}

void GdiPainter::ellipse(int l, int t, int r, int b)
{
    orderCorners(l, t, r, b);
    if (r - l < 1 || b - t < 1)
        return;
    // A pixel belongs to the figure when its centre lies in the ellipse that
    // fills the box; the edge is every such pixel with a side neighbour
    // outside.
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0, ax = (r - l) / 2.0, ay = (b - t) / 2.0;
    const auto inside = [&](int x, int y) {
        if (x < l || x >= r || y < t || y >= b)
            return false;
        const double dx = (x + 0.5 - cx) / ax, dy = (y + 0.5 - cy) / ay;
        return dx * dx + dy * dy <= 1.0;
    };
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
            if (!inside(x, y))
                continue;
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            if (edge && m_pen)
                plot(x, y, m_penColor);
            else if (m_brush)
                plot(x, y, m_brushColor);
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
    // closed outline in the pen, each pixel plotted once.
    std::set<std::pair<int, int>> edge;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        walkLine(points[i], points[(i + 1) % n], true, [&](int x, int y) { edge.insert({x, y}); });
    }
    QRect bounds;
    for (const QPoint &p : points)
        bounds |= QRect(p, QSize(1, 1));
    bounds &= m_clip;
    if (m_brush)
        for (int y = bounds.top(); y <= bounds.bottom(); ++y)
            for (int x = bounds.left(); x <= bounds.right(); ++x) {
                if (m_pen && edge.count({x, y}))
                    continue;
                bool inside = false;
                for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                    const QPoint &pi = points[i], &pj = points[j];
                    if ((pi.y() > y) != (pj.y() > y) &&
                        x < double(pj.x() - pi.x()) * (y - pi.y()) / double(pj.y() - pi.y()) + pi.x())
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
    if (r - l < 1 || b - t < 1)
        return;
    const bool wasXor = m_xor;
    m_xor = true;
    std::set<std::pair<int, int>> border;
    for (int x = l; x < r; ++x) {
        border.insert({x, t});
        border.insert({x, b - 1});
    }
    for (int y = t; y < b; ++y) {
        border.insert({l, y});
        border.insert({r - 1, y});
    }
    for (const auto &p : border)
        if (((p.first + p.second) & 1) == 0)
            plot(p.first, p.second, 0xFFFFFF);
    m_xor = wasXor;
}

void GdiPainter::textOut(int x, int y, const QString &text, const QFont &font, VbColor color)
{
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
    if (r <= l || b <= t)
        return;
    QPainter p(&m_image);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    const QRect box(QPoint(l, t), QPoint(r - 1, b - 1));
    p.setClipRect(box & m_clip);
    QFont f = font;
    f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    p.setPen(QColor::fromRgb(toRgb(color)));
    p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
}

int GdiPainter::textHeight(const QFont &font) { return QFontMetrics(font).height(); }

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
