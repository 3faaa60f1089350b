#include "player/SwfCharacter.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {
double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}
} // namespace

QRectF SwfMorphChar::boundsAt(int ratio) const
{
    const double t = std::clamp(ratio, 0, 65535) / 65535.0;
    auto side = [t](double a, double b) { return double(std::lround(mix(a, b, t))); };
    QRectF r;
    r.setCoords(side(startBounds.left(), endBounds.left()), side(startBounds.top(), endBounds.top()),
                side(startBounds.right(), endBounds.right()), side(startBounds.bottom(), endBounds.bottom()));
    return r;
}

const SwfGeometry &SwfMorphChar::at(int ratio) const
{
    ratio = std::clamp(ratio, 0, 65535);
    auto hit = m_cache.find(ratio);
    if (hit != m_cache.end())
        return hit->second;
    if (m_cache.size() > 64) // a tween shows each ratio once; keep the cache small
        m_cache.clear();

    const double t = ratio / 65535.0;
    SwfStyleGroup group;
    for (int i = 0; i < startFills.size(); ++i)
        group.fills.push_back(i < endFills.size() ? swfrec::lerp(startFills[i], endFills[i], t) : startFills[i]);
    for (int i = 0; i < startLines.size(); ++i)
        group.lines.push_back(i < endLines.size() ? swfrec::lerp(startLines[i], endLines[i], t) : startLines[i]);

    QVector<SwfShapeRecord> out;
    out.reserve(start.size());
    qsizetype j = 0;
    QPointF penA(0, 0), penB(0, 0);
    for (const SwfShapeRecord &a : start) {
        SwfShapeRecord o = a;
        if (a.kind == SwfShapeRecord::Style) {
            o.group = a.group >= 0 ? 0 : -1; // one style group for the whole morph
            if (a.moveTo) {
                while (j < end.size() && end[j].kind == SwfShapeRecord::Style && !end[j].moveTo)
                    ++j;
                QPointF b(a.x, a.y);
                if (j < end.size() && end[j].kind == SwfShapeRecord::Style) {
                    b = QPointF(end[j].x, end[j].y);
                    ++j;
                }
                penA = QPointF(a.x, a.y);
                penB = b;
                o.x = mix(a.x, b.x(), t);
                o.y = mix(a.y, b.y(), t);
            }
            out.push_back(o);
            continue;
        }
        while (j < end.size() && end[j].kind == SwfShapeRecord::Style)
            ++j;
        SwfShapeRecord b = a;
        QPointF fromB = penA;
        if (j < end.size()) {
            b = end[j++];
            fromB = penB;
        }
        // A straight edge paired with a curve becomes a curve through its middle.
        auto control = [](const SwfShapeRecord &r, QPointF from) {
            return r.kind == SwfShapeRecord::Curve ? QPointF(r.cx, r.cy) : (from + QPointF(r.x, r.y)) / 2;
        };
        if (a.kind == SwfShapeRecord::Curve || b.kind == SwfShapeRecord::Curve) {
            const QPointF ca = control(a, penA), cb = control(b, fromB);
            o.kind = SwfShapeRecord::Curve;
            o.cx = mix(ca.x(), cb.x(), t);
            o.cy = mix(ca.y(), cb.y(), t);
        }
        o.x = mix(a.x, b.x, t);
        o.y = mix(a.y, b.y, t);
        penA = QPointF(a.x, a.y);
        penB = QPointF(b.x, b.y);
        out.push_back(o);
    }
    return m_cache.emplace(ratio, SwfShape::build(out, {group}, false)).first->second;
}

int SwfFontChar::glyphOf(QChar c) const
{
    return codeIndex.value(c.unicode(), -1);
}

} // namespace vantor
