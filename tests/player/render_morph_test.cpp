// Morph shapes between their start and end: each in-between picture is the
// shape drawn from the records interpolated at ratio / 65535 (edges paired in
// order, a straight edge paired with a curve bent as a curve through its
// middle, a move on one side only a move from the other side's pen), with
// fill and line styles interpolated (colours, gradient matrices and stops,
// bitmap matrices, widths). Each case draws the morph at several ratios and
// the same picture from a plain shape written from the interpolated records.
#include "TestSupport.h"
#include "SwfBuilder.h"

#include <QDir>
#include <QPainter>
#include <QPointF>
#include <cmath>

using namespace vantor;
using namespace vantor::test;
using namespace swfb;

namespace {

constexpr int MaxRatio = 65535;
constexpr int Stage = 2000;          // twips square, 100 px at 1:1
constexpr int PixelTolerance = 40;   // a pixel off by more than this is a different picture
constexpr int StrayPixels = 6;       // anti-aliasing of sub-twip rounding may move a few
const char *const ShotDir = "/tmp/shots/f59e";

// One record in absolute twips: a move, a straight edge or a curve (control, anchor).
struct Rec {
    char kind; // 'M', 'L', 'C'; 'S' a style change that picks line style 1 again
    QPointF a, c;
};
using Recs = QVector<Rec>;

Rec M(double x, double y) { return {'M', {x, y}, {}}; }
Rec L(double x, double y) { return {'L', {x, y}, {}}; }
Rec C(double cx, double cy, double x, double y) { return {'C', {x, y}, {cx, cy}}; }
Rec S() { return {'S', {}, {}}; }

int twip(double v) { return int(std::lround(v)); }
double mix(double a, double b, double t) { return a + (b - a) * t; }
QPointF mix(QPointF a, QPointF b, double t) { return a + (b - a) * t; }
QColor mix(QColor a, QColor b, double t)
{
    auto m = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()), m(a.alpha(), b.alpha()));
}

// A fill's matrix as its parts (scale, rotate/skew, translate).
struct Mat {
    double sx = 1, sy = 1, r0 = 0, r1 = 0;
    int tx = 0, ty = 0;
};
Mat mix(const Mat &a, const Mat &b, double t)
{
    return {mix(a.sx, b.sx, t), mix(a.sy, b.sy, t), mix(a.r0, b.r0, t), mix(a.r1, b.r1, t),
            twip(mix(a.tx, b.tx, t)), twip(mix(a.ty, b.ty, t))};
}
void write(Bits &b, const Mat &m) { matrix(b, m.sx, m.sy, m.r0, m.r1, m.tx, m.ty); }

struct Stop {
    int ratio;
    QColor color;
};

// One side of a fill style.
struct Fill {
    int type = 0; // 0 solid, 0x10 linear, 0x12 radial, 0x40..0x43 bitmap
    QColor color;
    Mat matrix;
    QVector<Stop> stops;
    double focal = 0; // focal radial gradients (0x13): -1..1
};
Fill mix(const Fill &a, const Fill &b, double t)
{
    Fill f = a;
    f.focal = mix(a.focal, b.focal, t);
    f.color = mix(a.color, b.color, t);
    f.matrix = mix(a.matrix, b.matrix, t);
    for (int i = 0; i < f.stops.size(); ++i)
        f.stops[i] = {twip(mix(a.stops[i].ratio, b.stops[i].ratio, t)), mix(a.stops[i].color, b.stops[i].color, t)};
    return f;
}

constexpr quint16 BitmapId = 7;

// The plain shape's fill style (RGBA colours).
void writeFill(Bits &b, const Fill &f)
{
    b.u8(f.type);
    if (f.type == 0) {
        b.rgba(f.color);
    } else if (f.type >= 0x40) {
        b.u16(BitmapId);
        write(b, f.matrix);
    } else {
        write(b, f.matrix);
        b.u8(int(f.stops.size()));
        for (const Stop &s : f.stops) {
            b.u8(s.ratio);
            b.rgba(s.color);
        }
        if (f.type == 0x13)
            b.u16(twip(f.focal * 256) & 0xffff);
    }
}

// The morph's fill style: both sides interleaved as the format pairs them.
void writeMorphFill(Bits &b, const Fill &s, const Fill &e)
{
    b.u8(s.type);
    if (s.type == 0) {
        b.rgba(s.color);
        b.rgba(e.color);
    } else if (s.type >= 0x40) {
        b.u16(BitmapId);
        write(b, s.matrix);
        write(b, e.matrix);
    } else {
        write(b, s.matrix);
        write(b, e.matrix);
        b.u8(int(s.stops.size()));
        for (int i = 0; i < s.stops.size(); ++i) {
            b.u8(s.stops[i].ratio);
            b.rgba(s.stops[i].color);
            b.u8(e.stops[i].ratio);
            b.rgba(e.stops[i].color);
        }
        if (s.type == 0x13) {
            b.u16(twip(s.focal * 256) & 0xffff);
            b.u16(twip(e.focal * 256) & 0xffff);
        }
    }
}

// One side of a line style; the LINESTYLE2 flags are shared by both sides.
struct Line {
    int width = 0;
    QColor color;
};
struct Line2Flags {
    int startCap = 0, join = 0, endCap = 0; // 0 round; caps 1 none, 2 square; joins 1 bevel, 2 miter
    bool noClose = false;
    int miter = 3;
    bool hasFill = false; // the line is painted by a fill style (lineFillA/B)
};

void writeLine2Flags(Bits &b, const Line2Flags &f)
{
    b.ub(f.startCap, 2);
    b.ub(f.join, 2);
    b.ub(f.hasFill, 1);
    b.ub(0, 1);
    b.ub(0, 1);
    b.ub(0, 1);
    b.ub(0, 5);
    b.ub(f.noClose, 1);
    b.ub(f.endCap, 2);
    if (f.join == 2)
        b.u16(f.miter << 8);
}

// The edges as SHAPERECORDs: the first move sets fill 1 on the right and line 1 where styled.
QByteArray writeEdges(const Recs &recs, bool styled, bool hasFill, bool hasLine)
{
    ShapeWriter w(styled && hasFill ? 1 : 0, styled && hasLine ? 1 : 0);
    QPoint pen(0, 0);
    bool first = true;
    for (const Rec &r : recs) {
        if (r.kind == 'S') {
            w.style(-1, -1, 1);
            continue;
        }
        const QPoint a(twip(r.a.x()), twip(r.a.y()));
        if (r.kind == 'M') {
            if (first && styled)
                w.style(hasFill ? 0 : -1, hasFill ? 1 : -1, hasLine ? 1 : -1, true, a.x(), a.y());
            else
                w.moveTo(a.x(), a.y());
            first = false;
        } else if (r.kind == 'L') {
            w.line(a.x() - pen.x(), a.y() - pen.y());
        } else {
            const QPoint c(twip(r.c.x()), twip(r.c.y()));
            w.curve(c.x() - pen.x(), c.y() - pen.y(), a.x() - c.x(), a.y() - c.y());
        }
        pen = a;
    }
    return w.end();
}

// The records between two aligned lists (same length, a move against a move):
// a straight edge against a curve is bent through its middle.
Recs mixRecords(const Recs &s, const Recs &e, double t)
{
    Recs out;
    QPointF penS, penE;
    for (int i = 0; i < s.size(); ++i) {
        const Rec &a = s[i], &b = e[i];
        if (a.kind == 'S') {
            out.push_back(a);
            continue;
        }
        Rec o{a.kind, mix(a.a, b.a, t), {}};
        if (a.kind == 'C' || b.kind == 'C') {
            const QPointF ca = a.kind == 'C' ? a.c : (penS + a.a) / 2;
            const QPointF cb = b.kind == 'C' ? b.c : (penE + b.a) / 2;
            o.kind = 'C';
            o.c = mix(ca, cb, t);
        }
        penS = a.a;
        penE = b.a;
        out.push_back(o);
    }
    return out;
}

struct MorphCase {
    const char *name;
    int version; // 1 DefineMorphShape, 2 DefineMorphShape2
    Recs start, end;             // as the morph writes them
    Recs alignedStart, alignedEnd; // empty: the same; else the pairs the rule makes
    bool hasFill = true;
    Fill fillA, fillB;
    bool hasLine = false;
    Line lineA, lineB;
    Line2Flags flags;
    Fill lineFillA, lineFillB;
};

QByteArray lossless2x2()
{
    return losslessBitmap(BitmapId, 2, 2, {Qt::red, Qt::green, Qt::blue, Qt::yellow});
}

QByteArray morphTag(const MorphCase &m)
{
    Bits b;
    b.u16(1);
    rect(b, 0, Stage, 0, Stage);
    rect(b, 0, Stage, 0, Stage);
    if (m.version == 2) {
        rect(b, 0, Stage, 0, Stage);
        rect(b, 0, Stage, 0, Stage);
        b.u8(1); // scaling strokes
    }
    Bits styles;
    styles.u8(m.hasFill ? 1 : 0);
    if (m.hasFill)
        writeMorphFill(styles, m.fillA, m.fillB);
    styles.u8(m.hasLine ? 1 : 0);
    if (m.hasLine) {
        styles.u16(m.lineA.width);
        styles.u16(m.lineB.width);
        if (m.version == 2)
            writeLine2Flags(styles, m.flags);
        if (m.flags.hasFill) {
            writeMorphFill(styles, m.lineFillA, m.lineFillB);
        } else {
            styles.rgba(m.lineA.color);
            styles.rgba(m.lineB.color);
        }
    }
    const QByteArray startEdges = writeEdges(m.start, true, m.hasFill, m.hasLine);
    const QByteArray endEdges = writeEdges(m.end, false, m.hasFill, m.hasLine);
    b.u32(uint32_t(styles.out.size() + startEdges.size()));
    b.bytes(styles.out);
    b.bytes(startEdges);
    b.bytes(endEdges);
    return tag(m.version == 2 ? 84 : 46, b.out, true);
}

// The plain shape of the interpolated records and styles (DefineShape3, or 4 for LINESTYLE2).
QByteArray referenceTag(const MorphCase &m, double t)
{
    const Recs &s = m.alignedStart.isEmpty() ? m.start : m.alignedStart;
    const Recs &e = m.alignedEnd.isEmpty() ? m.end : m.alignedEnd;
    QVector<QByteArray> fills, lines;
    if (m.hasFill) {
        Bits f;
        writeFill(f, mix(m.fillA, m.fillB, t));
        fills.push_back(f.out);
    }
    if (m.hasLine) {
        Bits l;
        l.u16(twip(mix(m.lineA.width, m.lineB.width, t)));
        if (m.version == 2)
            writeLine2Flags(l, m.flags);
        if (m.flags.hasFill)
            writeFill(l, mix(m.lineFillA, m.lineFillB, t));
        else
            l.rgba(mix(m.lineA.color, m.lineB.color, t));
        lines.push_back(l.out);
    }
    return defineShape(1, m.version == 2 ? 4 : 3, fills, lines, writeEdges(mixRecords(s, e, t), true, m.hasFill,
                                                                           m.hasLine));
}

QImage draw(const QByteArray &def, int ratio)
{
    Place3 p;
    p.charId = 1;
    p.ratio = ratio;
    return renderMovie(movie(background(Qt::white) + lossless2x2() + def + p.bytes() + showFrame()), {100, 100})
        .convertToFormat(QImage::Format_ARGB32);
}

int channelGap(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

int offPixels(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += channelGap(a.pixel(x, y), b.pixel(x, y)) > PixelTolerance;
    return n;
}

int inkedPixels(const QImage &a)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += channelGap(a.pixel(x, y), qRgb(255, 255, 255)) > PixelTolerance;
    return n;
}

Fill solid(QColor c) { return {0, c, {}, {}}; }
Fill gradient(int type, Mat m, QVector<Stop> stops) { return {type, {}, m, stops}; }
Fill bitmap(Mat m) { return {0x43, {}, m, {}}; }

// A square at (x, y) of side w, clockwise from its top left.
Recs square(double x, double y, double w)
{
    return {M(x, y), L(x + w, y), L(x + w, y + w), L(x, y + w), L(x, y)};
}

const QVector<MorphCase> &cases()
{
    static const QVector<MorphCase> all = [] {
        QVector<MorphCase> v;
        const Mat gradA{0.03, 0.03, 0, 0, 600, 600}, gradB{0.05, 0.02, 0.02, -0.01, 1300, 1200};
        {
            MorphCase m{"solid_square_moves_and_grows", 1, square(200, 200, 600), square(900, 700, 900)};
            m.fillA = solid(Qt::red);
            m.fillB = solid(QColor(0, 0, 255, 128));
            v.push_back(m);
        }
        {
            // A straight top edge against a curve bulging up: bent as a curve through its middle.
            MorphCase m{"straight_against_curve", 1,
                        {M(200, 800), L(1800, 800), L(1800, 1800), L(200, 1800), L(200, 800)},
                        {M(200, 800), C(1000, -400, 1800, 800), L(1800, 1800), C(1000, 1200, 200, 1800),
                         L(200, 800)}};
            m.fillA = solid(Qt::darkGreen);
            m.fillB = solid(Qt::darkGreen);
            v.push_back(m);
        }
        {
            // Two contours: the second move pairs with the end's second move.
            Recs s = square(100, 100, 500), e = square(1200, 100, 600);
            s += square(100, 1200, 500);
            e += square(300, 1000, 700);
            MorphCase m{"two_contours_pair_their_moves", 1, s, e};
            m.fillA = solid(Qt::black);
            m.fillB = solid(Qt::magenta);
            v.push_back(m);
        }
        {
            // The end has a move where the start goes on from its pen: the start
            // side of that move is where its pen stands.
            Recs s = {M(200, 200), L(1000, 200), L(1000, 1000), L(200, 1000), L(200, 200),
                      L(600, 600), L(900, 600), L(900, 900), L(600, 600)};
            Recs e = {M(200, 200), L(1000, 200), L(1000, 1000), L(200, 1000), L(200, 200),
                      M(1200, 1200), L(1800, 1200), L(1800, 1800), L(1200, 1800), L(1200, 1200)};
            Recs as = s, ae = e;
            as.insert(5, M(200, 200));
            MorphCase m{"a_move_on_one_side_moves_from_the_other_pen", 1, s, e, as, ae};
            m.hasFill = false;
            m.hasLine = true;
            m.lineA = {40, Qt::black};
            m.lineB = {40, Qt::black};
            v.push_back(m);
        }
        {
            // A style change in the start where the end moves to where its pen
            // stands: the outline stays one path (miter joins show a break).
            Recs s = {M(300, 300), L(1700, 300), S(), L(1700, 1700), L(300, 1700), L(300, 300)};
            Recs e = {M(500, 200), L(1500, 500), M(1500, 500), L(1600, 1500), L(400, 1600), L(500, 200)};
            Recs as = s, ae = e;
            ae[2] = S();
            MorphCase m{"a_style_change_against_a_move_to_the_pen", 2, s, e, as, ae};
            m.hasFill = false;
            m.hasLine = true;
            m.lineA = {160, Qt::black};
            m.lineB = {160, Qt::darkCyan};
            m.flags = {2, 2, 2, false, 10};
            v.push_back(m);
        }
        {
            MorphCase m{"linear_gradient_matrix_and_stops", 1, square(100, 100, 1800), square(100, 100, 1800)};
            m.fillA = gradient(0x10, gradA, {{0, Qt::red}, {128, Qt::yellow}, {255, Qt::blue}});
            m.fillB = gradient(0x10, gradB, {{60, Qt::green}, {200, Qt::black}, {255, QColor(255, 255, 255, 40)}});
            v.push_back(m);
        }
        {
            MorphCase m{"radial_gradient_matrix_and_stops", 1, square(100, 100, 1800), square(300, 200, 1500)};
            m.fillA = gradient(0x12, gradA, {{0, Qt::white}, {255, Qt::darkBlue}});
            m.fillB = gradient(0x12, gradB, {{100, Qt::red}, {240, Qt::darkGreen}});
            v.push_back(m);
        }
        {
            MorphCase m{"bitmap_fill_matrix", 1, square(0, 0, 2000), square(0, 0, 2000)};
            m.fillA = bitmap({500, 500, 0, 0, 0, 0});
            m.fillB = bitmap({300, 400, 200, -100, 400, 300});
            v.push_back(m);
        }
        {
            MorphCase m{"line_width_and_colour", 1, square(300, 300, 1400), square(500, 500, 1000)};
            m.fillA = solid(Qt::white);
            m.fillB = solid(Qt::yellow);
            m.hasLine = true;
            m.lineA = {40, Qt::red};
            m.lineB = {300, Qt::blue};
            v.push_back(m);
        }
        {
            // DefineMorphShape2: flat caps, bevel joins, an open path that is not closed.
            MorphCase m{"morph2_caps_joins_and_widths", 2,
                        {M(200, 1600), L(1000, 300), L(1800, 1600)},
                        {M(300, 1000), C(1000, 1800, 1700, 1000), L(1800, 300)}};
            m.hasFill = false;
            m.hasLine = true;
            m.lineA = {100, Qt::black};
            m.lineB = {260, Qt::darkRed};
            m.flags = {1, 1, 1, true, 3};
            v.push_back(m);
        }
        {
            MorphCase m{"morph2_miter_joins", 2, square(400, 400, 1200), {M(400, 400), L(1600, 700), L(1300, 1600),
                                                                       L(700, 1300), L(400, 400)}};
            m.hasFill = false;
            m.hasLine = true;
            m.lineA = {160, Qt::blue};
            m.lineB = {80, Qt::red};
            m.flags = {2, 2, 2, false, 4};
            v.push_back(m);
        }
        {
            // DefineMorphShape2: a focal radial gradient whose focus moves across.
            MorphCase m{"morph2_focal_gradient", 2, square(100, 100, 1800), square(100, 100, 1800)};
            Fill a = gradient(0x13, {0.06, 0.06, 0, 0, 1000, 1000}, {{0, Qt::yellow}, {255, Qt::darkBlue}});
            Fill b = gradient(0x13, {0.04, 0.05, 0, 0, 900, 1100}, {{40, Qt::white}, {230, Qt::darkRed}});
            a.focal = -0.75;
            b.focal = 0.75;
            m.fillA = a;
            m.fillB = b;
            v.push_back(m);
        }
        {
            // DefineMorphShape2: a wide line painted by a gradient whose matrix and stops move.
            MorphCase m{"morph2_line_filled_by_a_gradient", 2, {M(200, 1000), L(1800, 1000)},
                        {M(200, 400), C(1000, 1900, 1800, 400)}};
            m.hasFill = false;
            m.hasLine = true;
            m.lineA = {300, {}};
            m.lineB = {500, {}};
            m.flags = {1, 0, 1, true, 3, true};
            m.lineFillA = gradient(0x10, gradA, {{0, Qt::red}, {255, Qt::blue}});
            m.lineFillB = gradient(0x10, gradB, {{80, Qt::green}, {255, Qt::magenta}});
            v.push_back(m);
        }
        return v;
    }();
    return all;
}

} // namespace

TEST(SwfMorphRender, InBetweensAreTheShapeOfTheInterpolatedRecords)
{
    QDir().mkpath(QString::fromLatin1(ShotDir));
    const int ratios[] = {0, MaxRatio / 3, 32768, 49151, MaxRatio};
    constexpr int Cell = 102;
    for (const MorphCase &m : cases()) {
        const QByteArray morph = morphTag(m);
        // One sheet a case: the morph at each ratio above, the plain shape below.
        QImage sheet(Cell * int(std::size(ratios)), 2 * Cell, QImage::Format_ARGB32);
        sheet.fill(Qt::gray);
        QPainter painter(&sheet);
        for (int i = 0; i < int(std::size(ratios)); ++i) {
            const int ratio = ratios[i];
            const QImage got = draw(morph, ratio);
            const QImage want = draw(referenceTag(m, ratio / double(MaxRatio)), 0);
            painter.drawImage(i * Cell, 0, got);
            painter.drawImage(i * Cell, Cell, want);
            EXPECT_GT(inkedPixels(want), 50) << m.name << " ratio " << ratio;
            EXPECT_LE(offPixels(got, want), StrayPixels) << m.name << " ratio " << ratio;
        }
        painter.end();
        sheet.save(QStringLiteral("%1/%2.png").arg(QString::fromLatin1(ShotDir), QString::fromLatin1(m.name)));
    }
}

// Ratios outside 0..65535 cannot be written; the two ends are the start and end shapes.
TEST(SwfMorphRender, TheEndsAreTheStartAndEndShapes)
{
    const MorphCase &m = cases().front();
    const QImage atStart = draw(morphTag(m), 0);
    const QImage atEnd = draw(morphTag(m), MaxRatio);
    EXPECT_TRUE(regionIs(atStart, QRect(12, 12, 26, 26), Qt::red, 4));
    EXPECT_TRUE(regionIs(atStart, QRect(50, 40, 40, 40), Qt::white, 4));
    EXPECT_TRUE(regionIs(atEnd, QRect(47, 37, 41, 41), QColor(127, 127, 255), 4));
    EXPECT_TRUE(regionIs(atEnd, QRect(12, 12, 20, 20), Qt::white, 4));
}
