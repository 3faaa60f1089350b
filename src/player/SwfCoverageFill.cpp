#include "player/SwfCoverageFill.h"

#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vantor {

namespace {

// Each channel of a premultiplied pixel times a / 255, rounded to the
// nearest level.
inline quint32 scaled(quint32 pixel, quint32 a)
{
    quint32 redBlue = (pixel & 0x00ff00ffu) * a + 0x00800080u;
    redBlue = ((redBlue + ((redBlue >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    quint32 alphaGreen = ((pixel >> 8) & 0x00ff00ffu) * a + 0x00800080u;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return redBlue | alphaGreen;
}

#if defined(__SSE2__)
// Each 16-bit lane times keep / 255, rounded as scaled() rounds: the lane
// times 257 over 65536 is the lane plus its high byte, over 256.
inline __m128i scaledLanes(__m128i lanes, __m128i keep)
{
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(lanes, keep), _mm_set1_epi16(0x80)), _mm_set1_epi16(257));
}
#endif

#if defined(__GNUC__) && defined(__x86_64__)
#define VANTOR_COVER_AVX2 1
// Eight pixels at a time where the processor has the wider lanes; how many
// it blended.
__attribute__((target("avx2"))) int blendEights(quint32 *line, int n, quint32 source, quint32 keep)
{
    const __m256i zero = _mm256_setzero_si256(), by = _mm256_set1_epi16(short(keep));
    const __m256i half = _mm256_set1_epi16(0x80), round = _mm256_set1_epi16(257);
    const __m256i over = _mm256_set1_epi32(int(source));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(line + i));
        const __m256i low = _mm256_mulhi_epu16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(below, zero), by), half), round);
        const __m256i high = _mm256_mulhi_epu16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(below, zero), by), half), round);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(line + i),
                            _mm256_add_epi8(_mm256_packus_epi16(low, high), over));
    }
    return i;
}

bool hasEights()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

// The upper halves of the wide registers cleared. Code run before (the
// painter's own wide roads) may leave them in use, and some processors then
// make each plain SSE step below wait on them.
__attribute__((target("avx"))) void clearUpperHalves()
{
    _mm256_zeroupper();
}
#endif

// n pixels from line on: colour times a / 255 put over each by source over.
void blendRun(quint32 *line, int n, quint32 colour, quint32 a)
{
    if (a == 0 || n <= 0)
        return;
    const quint32 source = a == 255 ? colour : scaled(colour, a);
    const quint32 keep = 255 - qAlpha(source); // what is left of the pixel below
    if (keep == 0) {
        std::fill(line, line + n, source);
        return;
    }
    int i = 0;
#if defined(VANTOR_COVER_AVX2)
    if (n >= 8 && hasEights())
        i = blendEights(line, n, source, keep);
#endif
#if defined(__SSE2__)
    // Four pixels at a time, each channel widened to 16 bits.
    const __m128i zero = _mm_setzero_si128(), by = _mm_set1_epi16(short(keep));
    const __m128i over = _mm_set1_epi32(int(source));
    for (; i + 4 <= n; i += 4) {
        const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line + i));
        const __m128i low = scaledLanes(_mm_unpacklo_epi8(below, zero), by);
        const __m128i high = scaledLanes(_mm_unpackhi_epi8(below, zero), by);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(line + i), _mm_add_epi8(_mm_packus_epi16(low, high), over));
    }
#endif
    for (; i < n; ++i)
        line[i] = source + scaled(line[i], keep);
}

// One pixel: colour times a / 255 put over it by source over. No cover
// leaves the pixel as it is (the colour scaled to nothing keeps all of
// it), and a whole cover of an opaque colour puts the colour down (it
// keeps nothing of it), without a test for either.
inline void blendOne(quint32 &pixel, quint32 colour, quint32 a)
{
    const quint32 source = scaled(colour, a);
    pixel = source + scaled(pixel, 255 - qAlpha(source));
}

// The share of a pixel (0 to 255) a running sum of cut-off areas covers.
inline quint32 coverOf(double sum)
{
#if defined(__SSE2__)
    // The same steps without the branch the compiler would make of the
    // least of the two.
    const __m128d magnitude = _mm_andnot_pd(_mm_set_sd(-0.0), _mm_set_sd(sum));
    const __m128d most = _mm_min_sd(magnitude, _mm_set_sd(1.0));
    return quint32(_mm_cvttsd_si32(_mm_add_sd(_mm_mul_sd(most, _mm_set_sd(255)), _mm_set_sd(0.5))));
#else
    return quint32(std::min(1.0, std::abs(sum)) * 255 + 0.5);
#endif
}

// Goes along cells from to to of a row, adding each to the running sum and
// clearing it, and blends the row's pixels from from to before end (the
// window's width, or to + 1 if less) each by the share the sum tells:
// colour times the share / 255 put over it by source over, as blendOne()
// puts it. room: the pixels from line to the end of the picture's row;
// cells holds nothing for three past to. The running sum is given back.
double coverRun(quint32 *line, double *cells, int from, int to, int width, int room, quint32 colour, double sum)
{
    const int end = std::min(to + 1, width);
    int c = from;
#if defined(__SSE2__)
    // Four cells at a time: the sums are taken one after the other as ever,
    // and their pixels blended together, each channel widened to 16 bits.
    // Sums and shares stay in registers: loaded back from memory straight
    // after they were stored one by one, they would wait on the stores.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i channels = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), zero);
    const __m128d sign = _mm_set1_pd(-0.0), one = _mm_set1_pd(1.0);
    const __m128d levels = _mm_set1_pd(255), half = _mm_set1_pd(0.5);
    const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
    const auto sharesOf = [&](__m128d sums) {
        const __m128d most = _mm_min_pd(_mm_andnot_pd(sign, sums), one);
        return _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(most, levels), half));
    };
    const auto two = [&](__m128i share, __m128i under) {
        const __m128i source = scaledLanes(channels, share);
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xff), 0xff);
        return _mm_add_epi16(source, scaledLanes(under, _mm_sub_epi16(full, alpha)));
    };
    for (; c <= to && c + 4 <= room; c += 4) {
        const double s0 = sum + cells[c], s1 = s0 + cells[c + 1], s2 = s1 + cells[c + 2], s3 = s2 + cells[c + 3];
        sum = s3;
        _mm_storeu_pd(cells + c, _mm_setzero_pd());
        _mm_storeu_pd(cells + c + 2, _mm_setzero_pd());
        if (c >= end)
            continue; // cells past the window's right
        // The pixels past end are given no share: written back as they were.
        const __m128i within = _mm_cmpgt_epi32(_mm_set1_epi32(end - c), lanes);
        const __m128i shares = _mm_and_si128(
            within, _mm_unpacklo_epi64(sharesOf(_mm_unpacklo_pd(_mm_set_sd(s0), _mm_set_sd(s1))),
                                       sharesOf(_mm_unpacklo_pd(_mm_set_sd(s2), _mm_set_sd(s3)))));
        const __m128i doubled = _mm_or_si128(shares, _mm_slli_epi32(shares, 16)); // the share in each half
        const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line + c));
        const __m128i low = two(_mm_unpacklo_epi32(doubled, doubled), _mm_unpacklo_epi8(below, zero));
        const __m128i high = two(_mm_unpackhi_epi32(doubled, doubled), _mm_unpackhi_epi8(below, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(line + c), _mm_packus_epi16(low, high));
    }
#else
    Q_UNUSED(room);
#endif
    // Near the picture's right edge, one by one.
    for (; c <= to; ++c) {
        sum += cells[c];
        cells[c] = 0;
        if (c < end)
            blendOne(line[c], colour, coverOf(sum));
    }
    return sum;
}

inline double cross(QPointF a, QPointF b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// Whether the corners, repeats dropped, make a convex outline gone round
// once, with some area. Dropped repeats include the closing corner.
bool convex(SwfCoverageFill::Outline &corners)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < corners.size(); ++i) {
        const QPointF p = corners[i];
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || std::abs(p.x()) > SwfCoverageFill::FarthestCorner
            || std::abs(p.y()) > SwfCoverageFill::FarthestCorner)
            return false;
        if (n > 0 && corners[n - 1] == p)
            continue;
        corners[n++] = p;
    }
    while (n > 1 && corners[n - 1] == corners[0])
        --n;
    corners.resize(n);
    if (n < 3)
        return false;
    // Every corner turns the same way (or goes straight on), and the
    // outline goes round once: its edges run down, then up, then down again
    // no more than once each (a contour turning one way only but going
    // round twice is a star, which turns from down to up twice).
    int sign = 0, turnsOfHeight = 0, lastHeight = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF in = corners[i] - corners[i == 0 ? n - 1 : i - 1];
        const QPointF out = corners[i + 1 == n ? 0 : i + 1] - corners[i];
        const double c = cross(in, out);
        if (c == 0) {
            if (QPointF::dotProduct(in, out) < 0)
                return false; // turning straight back
        } else {
            const int s = c > 0 ? 1 : -1;
            if (sign != 0 && s != sign)
                return false;
            sign = s;
        }
        const int height = out.y() > 0 ? 1 : out.y() < 0 ? -1 : 0;
        if (height != 0) {
            if (lastHeight != 0 && height != lastHeight)
                ++turnsOfHeight;
            lastHeight = height;
        }
    }
    // Closing the round: from the last edge that runs up or down to the first.
    for (qsizetype i = 0; i < n; ++i) {
        const double dy = corners[i + 1 == n ? 0 : i + 1].y() - corners[i].y();
        if (dy != 0) {
            if ((dy > 0 ? 1 : -1) != lastHeight)
                ++turnsOfHeight;
            break;
        }
    }
    constexpr int OnceRound = 2;
    return sign != 0 && turnsOfHeight == OnceRound;
}

} // namespace

bool SwfCoverageFill::convexOutline(const QPainterPath &path, const QTransform &m, Outline &out)
{
    out.clear();
    const int count = path.elementCount();
    if (count < 4 || count > MaxCorners + 1 || !m.isAffine())
        return false;
    // Each corner mapped as QTransform::map() maps it, step for step, without
    // a call a corner.
    const QTransform::TransformationType type = m.type();
    const double m11 = m.m11(), m12 = m.m12(), m21 = m.m21(), m22 = m.m22(), dx = m.dx(), dy = m.dy();
    out.resize(count);
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.type != (i == 0 ? QPainterPath::MoveToElement : QPainterPath::LineToElement))
            return false;
        switch (type) {
        case QTransform::TxNone:
            out[i] = QPointF(e.x, e.y);
            break;
        case QTransform::TxTranslate:
            out[i] = QPointF(e.x + dx, e.y + dy);
            break;
        case QTransform::TxScale:
            out[i] = QPointF(m11 * e.x + dx, m22 * e.y + dy);
            break;
        default:
            out[i] = QPointF(m11 * e.x + m21 * e.y + dx, m12 * e.x + m22 * e.y + dy);
            break;
        }
    }
    return convex(out);
}

bool SwfCoverageFill::convexOutline(const QRectF &rect, const QTransform &m, Outline &out)
{
    out.clear();
    if (!m.isAffine())
        return false;
    out.push_back(m.map(rect.topLeft()));
    out.push_back(m.map(rect.topRight()));
    out.push_back(m.map(rect.bottomRight()));
    out.push_back(m.map(rect.bottomLeft()));
    return convex(out);
}

Q_ALWAYS_INLINE void SwfCoverageFill::accumulate(const Edge &e, double a, double b, double dy, int width, double *cells,
                                                  Span &touched)
{
    if (a > b)
        std::swap(a, b);
    // Left of the window the piece covers the whole of every cell in it:
    // it counts as upright at the window's left edge.
    if (b <= 0) {
        cells[0] += dy;
        touched = {0, 0};
        return;
    }
    if (a < 0 || b > width) { // cut at the window's edges
        const double dx = b - a;
        if (a < 0) {
            const double left = dy * (-a / dx);
            cells[0] += left;
            dy -= left;
            a = 0;
        }
        if (b > width) {
            dy -= dy * ((b - width) / (b - a));
            b = width;
        }
    }
    const int first = int(a);
    int c = first;
    if (b <= c + 1) { // within one column (an upright piece too)
        const double mid = (a + b) * 0.5 - c;
        cells[c] += dy * (1 - mid);
        cells[c + 1] += dy * mid;
    } else {
        // The first and the last column take the share of the height the
        // piece has in them; each whole column between takes the same
        // share, half of it to its own cell and half to the next. The last
        // takes what is left, so that the row's heights add up exactly.
        const double perX = e.dyPerDx;
        const double firstEnd = c + 1.0;
        const double firstPiece = (firstEnd - a) * perX;
        const double firstMid = (a + firstEnd) * 0.5 - c;
        cells[c] += firstPiece * (1 - firstMid);
        cells[c + 1] += firstPiece * firstMid;
        // The column b falls in (the one before when b is on its left edge).
        // The least whole number not below b (which is past c + 1 here).
        const int truncated = int(b), ceilB = truncated + (double(truncated) < b);
        const int last = std::max(c + 1, ceilB - 1);
        const int whole = last - c - 1;
        if (whole > 0) {
            const double half = perX * 0.5;
            cells[c + 1] += half;
            for (int k = c + 2; k < last; ++k)
                cells[k] += perX;
            cells[last] += half;
        }
        const double lastPiece = dy - firstPiece - whole * perX;
        const double lastMid = (b - last) * 0.5;
        cells[last] += lastPiece * (1 - lastMid);
        cells[last + 1] += lastPiece * lastMid;
        c = last;
    }
    touched = {first, c + 1};
}

void SwfCoverageFill::fill(QImage &picture, const QRect &clip, const Outline &outline, QRgb premultiplied)
{
    const QRect area = clip & picture.rect();
    if (area.isEmpty() || outline.size() < 3 || qAlpha(premultiplied) == 0)
        return;
#if defined(VANTOR_COVER_AVX2)
    if (hasEights())
        clearUpperHalves();
#endif
    double left = outline[0].x(), right = left, top = outline[0].y(), bottom = top;
    for (const QPointF &p : outline) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // The window: the clip's columns from the outline's leftmost to its
    // rightmost, the rows it spans.
    const int x0 = std::max(area.left(), int(std::floor(left)));
    const int x1 = std::min(area.right() + 1, int(std::ceil(right)));
    const int y0 = std::max(area.top(), int(std::floor(top)));
    const int y1 = std::min(area.bottom() + 1, int(std::ceil(bottom)));
    if (x0 >= x1 || y0 >= y1)
        return;
    const int width = x1 - x0;
    // Each row's cells: the window's width, two past it, and three more
    // that stay clear, for going over the cells four at a time.
    const int stride = width + 5;
    // The rows are worked in bands of a few kept cells' worth, edge by edge
    // down each band: every row of an edge then goes the same way through
    // its pieces.
    const int bandRows = std::clamp(BandCells / stride, 1, y1 - y0);
    if (m_cells.size() < std::size_t(bandRows) * std::size_t(stride))
        m_cells.assign(std::size_t(bandRows) * std::size_t(stride), 0.0);
    m_sides.resize(std::size_t(bandRows));
    m_edges.clear();
    for (qsizetype i = 0; i < outline.size(); ++i) {
        QPointF a = outline[i], b = outline[i + 1 == outline.size() ? 0 : i + 1];
        if (a.y() == b.y())
            continue; // level: it cuts no area off to its right
        const double dir = b.y() > a.y() ? 1 : -1;
        if (dir < 0)
            std::swap(a, b);
        const double dxPerDy = (b.x() - a.x()) / (b.y() - a.y());
        // The signed height an edge runs per unit across (unused upright).
        const double dyPerDx = dxPerDy != 0 ? dir / std::abs(dxPerDy) : 0;
        m_edges.push_back({a.x() - x0, a.y(), b.x() - x0, b.y(), dxPerDy, dyPerDx, dir});
    }
    const quint32 colour = premultiplied;
    // Written through the pixels the painter draws on: asking for them
    // writable would copy a picture shared with another image, away from
    // the painter.
    uchar *const bits = const_cast<uchar *>(picture.constBits());
    const qsizetype bytesPerLine = picture.bytesPerLine();
    const int rowRoom = picture.width() - x0; // the pixels from the window's left to the row's end
    for (int bandTop = y0; bandTop < y1; bandTop += bandRows) {
        const int bandBottom = std::min(y1, bandTop + bandRows);
        // The cells each row's pieces touched, one run for the edges that
        // run down and one for those that run up: the pieces of each side
        // of a convex outline follow on from one another along the row.
        Sides *sides = m_sides.data();
        std::fill(sides, sides + (bandBottom - bandTop), Sides{{{stride, -1}, {stride, -1}}});
        // Edge by edge in the outline's order, as each row adds them up.
        for (const Edge &e : m_edges) {
            const int top = std::max(bandTop, int(std::floor(e.yTop)));
            const int bottom = std::min(bandBottom, int(std::ceil(e.yBottom)));
            // Each of these rows has a piece of the edge; a piece starts
            // where the one above it ended.
            double xFrom = 0;
            for (int y = top; y < bottom; ++y) {
                double xTo, dy;
                if (y > top && y + 1 < bottom) {
                    // A row the edge crosses from top to bottom.
                    xTo = e.xTop + (y + 1.0 - e.yTop) * e.dxPerDy;
                    dy = e.dir;
                } else {
                    const double rowTop = y, rowBottom = y + 1.0;
                    const double from = std::max(e.yTop, rowTop), to = std::min(e.yBottom, rowBottom);
                    if (y == top)
                        xFrom = from == e.yTop ? e.xTop : e.xTop + (from - e.yTop) * e.dxPerDy;
                    xTo = to == e.yBottom ? e.xBottom : e.xTop + (to - e.yTop) * e.dxPerDy;
                    dy = e.dir * (to - from);
                }
                const double pieceFrom = std::exchange(xFrom, xTo);
                if (std::min(pieceFrom, xTo) >= width)
                    continue; // right of the window: it covers none of it
                Span t;
                accumulate(e, pieceFrom, xTo, dy, width, m_cells.data() + (y - bandTop) * stride, t);
                Span &side = sides[y - bandTop].side[e.dir > 0];
                side.first = std::min(side.first, t.first);
                side.last = std::max(side.last, t.last);
            }
        }
        for (int y = bandTop; y < bandBottom; ++y) {
            Span *runs = sides[y - bandTop].side;
            if (runs[1].first < runs[0].first)
                std::swap(runs[0], runs[1]);
            if (runs[0].last < 0)
                continue; // no piece in the row
            double *cells = m_cells.data() + (y - bandTop) * stride;
            quint32 *line = reinterpret_cast<quint32 *>(bits + y * bytesPerLine) + x0;
            // Cell by cell where the edges left something (untouched cells
            // hold nothing and leave the running sum as it is); between the
            // runs the cover stays as it is: the inside of the outline, the
            // clear run between two of its parts, and past a right edge
            // beyond the window. Runs a few cells apart are gone over as one.
            double sum = 0;
            int c = runs[0].first;
            const auto overRun = [&](int from, int to) {
                sum = coverRun(line, cells, from, to, width, rowRoom, colour, sum);
                c = to + 1;
            };
            if (runs[1].last < 0 || runs[1].first <= runs[0].last + 1 + CloseRuns) {
                overRun(runs[0].first, std::max(runs[0].last, runs[1].last));
            } else {
                overRun(runs[0].first, runs[0].last);
                blendRun(line + c, std::min(runs[1].first, width) - c, colour, coverOf(sum));
                overRun(runs[1].first, runs[1].last);
            }
            if (c < width)
                blendRun(line + c, width - c, colour, coverOf(sum));
        }
    }
}

} // namespace vantor
