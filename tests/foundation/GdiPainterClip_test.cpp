// Figures that reach far beyond the picture: the painter draws only what
// lies in its clip, yet pixel for pixel what the plain walk of every pixel
// (kept here as the reference) draws there, pen widths, dash patterns that
// run on across lines and XOR's each-pixel-once included. A figure a
// thousand million pixels long is drawn at once and in little memory.
#include "foundation/GdiPainter.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace vantor;

namespace {

constexpr QRgb Ground = 0xFF336699;
constexpr QRgb Pen = 0xFF00CCFF; // vbRGB(0, 0xCC, 0xFF)
constexpr QRgb Brush = 0xFF44AA00; // vbRGB(0x44, 0xAA, 0)
constexpr int Width = 40, Height = 30;

QImage ground()
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Ground);
    return image;
}

// ---- the reference: every pixel of the figure walked and gathered ----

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

struct Reference {
    QImage &image;
    QRect clip;
    bool xorMode = true;
    int penWidth = 1;
    GdiPainter::PenStyle style = GdiPainter::PenStyle::Solid;
    int step = 0;

    void plot(int x, int y, QRgb c)
    {
        if (!clip.contains(x, y))
            return;
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        line[x] = xorMode ? 0xFF000000 | ((line[x] ^ c) & 0xFFFFFF) : 0xFF000000 | c;
    }
    bool penOn()
    {
        switch (style) {
        case GdiPainter::PenStyle::Solid:
            return true;
        case GdiPainter::PenStyle::Dot: {
            const bool on = step % 6 < 3;
            step = (step + 1) % 6;
            return on;
        }
        case GdiPainter::PenStyle::DashDot: {
            const int i = step % 24;
            step = (step + 1) % 24;
            return i < 9 || (i >= 15 && i < 18);
        }
        }
        return true;
    }
    void line(QPoint a, QPoint b)
    {
        std::set<std::pair<int, int>> pixels;
        const int lo = -(penWidth / 2), hi = (penWidth - 1) / 2;
        walkLine(a, b, false, [&](int x, int y) {
            if (!penOn())
                return;
            for (int oy = lo; oy <= hi; ++oy)
                for (int ox = lo; ox <= hi; ++ox)
                    pixels.insert({x + ox, y + oy});
        });
        for (const auto &p : pixels)
            plot(p.first, p.second, Pen);
    }
    void polygon(const std::vector<QPoint> &points)
    {
        std::set<std::pair<int, int>> edge;
        const std::size_t n = points.size();
        for (std::size_t i = 0; i < n; ++i)
            walkLine(points[i], points[(i + 1) % n], true, [&](int x, int y) { edge.insert({x, y}); });
        QRect bounds;
        for (const QPoint &p : points)
            bounds |= QRect(p, QSize(1, 1));
        bounds &= clip;
        for (int y = bounds.top(); y <= bounds.bottom(); ++y)
            for (int x = bounds.left(); x <= bounds.right(); ++x) {
                if (edge.count({x, y}))
                    continue;
                bool inside = false;
                for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                    const QPoint &pi = points[i], &pj = points[j];
                    if ((pi.y() > y) != (pj.y() > y) &&
                        x < double(pj.x() - pi.x()) * (y - pi.y()) / double(pj.y() - pi.y()) + pi.x())
                        inside = !inside;
                }
                if (inside)
                    plot(x, y, Brush);
            }
        for (const auto &p : edge)
            plot(p.first, p.second, Pen);
    }
    void focusRect(int l, int t, int r, int b)
    {
        if (r - l < 1 || b - t < 1)
            return;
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
    }
};

// The first pixel where the two pictures differ, or "" where none does.
std::string firstDifference(const QImage &a, const QImage &b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return {};
}

QPoint randomPoint(std::mt19937 &random, int reach)
{
    std::uniform_int_distribution<int> x(-reach, Width + reach), y(-reach, Height + reach);
    return QPoint(x(random), y(random));
}

struct ClipCase {
    const char *name;
    QRect clip; // empty: the whole picture
    int reach;  // how far beyond the picture the figures' points may lie
};

const ClipCase kClipCases[] = {
    {"whole picture, points inside", QRect(), 0},
    {"whole picture, points around it", QRect(), 60},
    {"whole picture, points far around it", QRect(), 900},
    {"a clip inside the picture", QRect(7, 5, 19, 13), 60},
    {"a clip of one pixel", QRect(11, 9, 1, 1), 40},
    {"a clip at the picture's edge", QRect(-10, 20, 25, 40), 60},
};

class GdiPainterClip : public ::testing::TestWithParam<ClipCase> {
protected:
    void SetUp() override
    {
        if (!GetParam().clip.isEmpty()) {
            drawn.setClip(GetParam().clip);
            reference.clip = GetParam().clip & picture.rect();
        }
    }
    QImage picture = ground(), expected = ground();
    GdiPainter drawn{picture};
    Reference reference{expected, expected.rect()};
    std::mt19937 random{20261224};
};

const GdiPainter::PenStyle kStyles[] = {GdiPainter::PenStyle::Solid, GdiPainter::PenStyle::Dot,
                                       GdiPainter::PenStyle::DashDot};

TEST_P(GdiPainterClip, LinesInEveryDirectionPenAndPatternGiveTheWalkedPixels)
{
    drawn.setXor(true);
    for (int width = 1; width <= 4; ++width)
        for (const auto style : kStyles) {
            drawn.setPen(vbRGB(0, 0xCC, 0xFF), width);
            drawn.setPenStyle(style);
            reference.penWidth = width;
            reference.style = style;
            reference.step = 0;
            // A chain, so that the pattern runs on from line to line.
            QPoint from = randomPoint(random, GetParam().reach);
            drawn.moveTo(from.x(), from.y());
            for (int i = 0; i < 25; ++i) {
                const QPoint to = randomPoint(random, GetParam().reach);
                drawn.lineTo(to.x(), to.y());
                reference.line(from, to);
                from = to;
            }
            ASSERT_EQ(firstDifference(picture, expected), "") << "pen " << width << " style " << int(style);
        }
}

TEST_P(GdiPainterClip, FilledPolygonsAndFocusRectanglesGiveTheWalkedPixels)
{
    drawn.setPen(vbRGB(0, 0xCC, 0xFF));
    drawn.setBrush(vbRGB(0x44, 0xAA, 0));
    reference.xorMode = false;
    for (int i = 0; i < 30; ++i) {
        std::vector<QPoint> points;
        for (int k = 0; k < 3 + i % 4; ++k)
            points.push_back(randomPoint(random, GetParam().reach));
        drawn.polygon(points);
        reference.polygon(points);
        ASSERT_EQ(firstDifference(picture, expected), "") << "polygon " << i;
    }
    reference.xorMode = true;
    for (int i = 0; i < 40; ++i) {
        const QPoint a = randomPoint(random, GetParam().reach), b = randomPoint(random, GetParam().reach);
        drawn.focusRect(a.x(), a.y(), b.x(), b.y());
        reference.focusRect(a.x(), a.y(), b.x(), b.y());
        ASSERT_EQ(firstDifference(picture, expected), "") << "focus rectangle " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, GdiPainterClip, ::testing::ValuesIn(kClipCases),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Figures as a hostile file places them: corners a thousand million pixels
// out, and the extremes of the coordinates. What reaches the picture is
// drawn, exactly as a short figure over the same pixels (a walk of every
// pixel would take minutes and gigabytes here).
TEST(GdiPainterHugeFigures, FiguresFarBeyondThePictureDrawWhatCrossesIt)
{
    constexpr int Far = 1000000000, Edge = std::numeric_limits<int>::max(), Least = std::numeric_limits<int>::min();
    QImage picture = ground(), expected = ground();
    GdiPainter g(picture), e(expected);
    for (GdiPainter *p : {&g, &e}) {
        p->setXor(true);
        p->setPen(vbRGB(255, 255, 255));
    }
    // A row and a column across, a diagonal through (0, 0).
    g.line(-Far, 5, Far, 5);
    e.line(-1, 5, Width + 1, 5);
    g.line(Least, 7, Edge, 7);
    e.line(-1, 7, Width + 1, 7);
    g.line(9, Edge, 9, Least);
    e.line(9, Height + 1, 9, -1);
    g.line(-Far, -Far, Far, Far);
    e.line(-1, -1, Height + 1, Height + 1);
    // The outline of a text box a thousand million pixels wide.
    g.rectangle(3, 12, Far, 20);
    e.rectangle(3, 12, Width + 5, 20);
    g.rectangle(Least, Least, Edge, Edge);
    g.focusRect(2, 22, Far, 26);
    e.focusRect(2, 22, Width + 2, 26);
    g.polygon({QPoint(-Far, 28), QPoint(Far, 28), QPoint(Far, Far), QPoint(-Far, Far)});
    e.polygon({QPoint(-2, 28), QPoint(Width + 2, 28), QPoint(Width + 2, Height + 2), QPoint(-2, Height + 2)});
    g.ellipse(-Far, -Far, Far, Far);
    EXPECT_EQ(firstDifference(picture, expected), "");
}

} // namespace
