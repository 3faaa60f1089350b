#include "import/vector/SVGReader.h"
#include "foundation/LoadRefusal.h"

#include "foundation/AppFolder.h"
#include "foundation/Compression.h"
#include "foundation/Files.h"
#include "foundation/Geometry.h"
#include "foundation/Utf8Text.h"
#include "foundation/VantorError.h"
#include "import/vector/SvgClip.h"
#include "import/vector/SvgConditions.h"
#include "import/vector/SvgNamespaces.h"
#include "import/vector/SvgPathData.h"
#include "import/vector/SvgScan.h"
#include "import/vector/SvgValues.h"
#include "import/vector/clsVector.h"
#include "platform/codepage.h"
#include "swf/clsSWFTFillFocalRadial.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTShapeCurveEdge.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/format/SWFTwips.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <deque>

namespace vantor {
using codepage::fromAnsi;

namespace {

const QString kGt = QStringLiteral(">");
const QString kEmptyEnd = QStringLiteral("/>");

bool isTagEnd(const QString &name) { return name == kGt || name == kEmptyEnd || name == QLatin1String("?>"); }

// Leaves pos on the sign that ended the start tag, as the element routines expect.
void backOntoEnd(int &pos, const QString &name) { pos -= name == kEmptyEnd ? 2 : 1; }

// Runs one step of the reading; a value the reader cannot take costs that
// step only, while a refusal of the whole document goes on up.
template <typename Step>
void costsItself(Step &&step)
{
    try {
        step();
    } catch (const SvgRefusal &) {
        throw;
    } catch (const VantorError &) {
    }
}

// The strings the walks below read values into, one per walk in progress
// (a walk may start another from inside `each`). A value refills the room of
// the one before, so that tags read again and again, as uses do, make no
// string per value; a value a caller keeps shares its string, and the next
// one takes new room. Room beyond kKeptValueRoom is given back after the walk.
constexpr qsizetype kKeptValueRoom = 4096;
thread_local std::size_t t_walks = 0;

std::deque<QString> &walkValues()
{
    thread_local std::deque<QString> values;
    return values;
}

struct WalkValue {
    QString &value = take();
    WalkValue() = default;
    WalkValue(const WalkValue &) = delete;
    WalkValue &operator=(const WalkValue &) = delete;
    ~WalkValue()
    {
        if (value.capacity() > kKeptValueRoom)
            value = QString();
        --t_walks;
    }
    static QString &take()
    {
        auto &all = walkValues();
        if (t_walks == all.size())
            all.emplace_back();
        return all[t_walks++];
    }
};

// Hands each attribute of a start tag to `each` (each costing itself only)
// and returns the sign that ended the tag, with pos just after it.
template <typename Each>
QString walkSvgAttributes(const QString &t, int &pos, Each &&each)
{
    const WalkValue room;
    QString &value = room.value;
    for (;;) {
        const QString name = ReadSvgAttribute(t, pos, value);
        if (isTagEnd(name))
            return name;
        costsItself([&] { each(name, value); });
    }
}

// The same for the properties of a style value ("name: value; ..."). A value
// runs to its ";" (rgb(0, 128, 0) and url(#a) green keep their blanks), and
// comments are no part of it.
template <typename Each>
void walkSvgStyleProperties(const QString &text, Each &&each)
{
    QString plain = text;
    for (int open = int(plain.indexOf(QLatin1String("/*"))); open >= 0;
         open = int(plain.indexOf(QLatin1String("/*"), open))) {
        const int close = int(plain.indexOf(QLatin1String("*/"), open + 2));
        plain.remove(open, close < 0 ? plain.size() - open : close + 2 - open);
    }
    for (const QString &item : plain.split(QLatin1Char(';'))) {
        const int colon = int(item.indexOf(QLatin1Char(':')));
        if (colon < 0)
            continue;
        const QString name = item.left(colon).trimmed(), value = item.mid(colon + 1).trimmed();
        if (!name.isEmpty())
            costsItself([&] { each(name, value); });
    }
}

// A value that must be a plain number (a percentage where allowed, as a
// fraction). Anything else raises, so that the attribute is passed over
// and the inherited or initial value stays.
double strictNumber(const QString &value, bool allowPercent)
{
    static const QRegularExpression number(
        QStringLiteral("^[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?(%?)$"));
    const QString v = value.trimmed();
    const auto m = number.match(v);
    if (!m.hasMatch() || (!allowPercent && !m.captured(1).isEmpty()))
        raiseTypeMismatch(QStringLiteral("SvgNumber"), value);
    const double d = v.left(v.size() - m.captured(1).size()).toDouble();
    return m.captured(1).isEmpty() ? d : d / 100;
}

// An opacity is a fraction from 0 to 1; what lies outside is taken as the
// nearest end, so 5 is fully opaque instead of wrapping round.
double opacityFraction(const QString &value) { return std::clamp(strictNumber(value, true), 0.0, 1.0); }

// The elements the reader draws as shapes.
bool isShapeTag(QStringView name)
{
    return name == u"path" || name == u"rect" || name == u"line" || name == u"polyline" || name == u"polygon";
}

// Opacity compounds through the groups; fill and stroke opacity are
// inherited values that a nearer one replaces.
qint32 opacityTimes(const QString &value, qint32 current) { return SvgRound(opacityFraction(value) * current); }
qint32 opacityOf(const QString &value) { return SvgRound(opacityFraction(value) * 255); }

// Files bigger than this are refused before they are read, and a compressed
// one may not inflate beyond it.
constexpr qint64 kMaxSvgFileSize = 256LL * 1024 * 1024;

// A line style's miter factor (8.8 fixed point) is at least 1.
constexpr qint32 kMinMiterFactor = 256;

} // namespace

void SVGReader::addId(const QString &key, IdEntry e)
{
    // A second use of a name keeps the first: that one name is lost, not the image.
    if (!m_ids.contains(key))
        m_ids.insert(key, std::move(e));
}

// The document's own entities stand for their text wherever they are
// referred to after the declaration (attribute values included).
void SVGReader::expandEntities(int from)
{
    QString rest = m_text.mid(from);
    bool changed = false;
    for (auto it = m_ids.constBegin(); it != m_ids.constEnd(); ++it) {
        const QString ref = QLatin1Char('&') + it.key() + QLatin1Char(';');
        if (it->kind == 1 && rest.contains(ref)) {
            rest.replace(ref, it->entity);
            changed = true;
        }
    }
    if (changed) {
        m_text = m_text.left(from) + rest;
        m_v.setSvgText(m_text);
    }
}

void SVGReader::ParseEntityDecls(const QString &subset)
{
    int pos = 0;
    for (;;) {
        const int at = int(subset.indexOf(QLatin1String("<!ENTITY"), pos));
        if (at < 0)
            return;
        const int s = SkipSvgBlanks(subset, at + 8);
        const int e = FindSvgDelimiter(subset, s, QChar(), QChar());
        const QString name = subset.mid(s, e - s);
        if (name.isEmpty())
            return;
        const int q1 = int(subset.indexOf(QLatin1Char('"'), e));
        const int q2 = q1 < 0 ? -1 : int(subset.indexOf(QLatin1Char('"'), q1 + 1));
        if (q2 < 0)
            return;
        IdEntry entry;
        entry.kind = 1;
        entry.entity = subset.mid(q1 + 1, q2 - q1 - 1);
        addId(name, entry);
        pos = q2 + 1;
    }
}

// ---- presentation --------------------------------------------------------

bool SVGReader::applyPresentation(const QString &name, const QString &value, SvgStyle &style, QString *fillText,
                                  bool lineJoin, bool fillOpacity)
{
    if (name == QLatin1String("stroke")) {
        applyPaint(value, style.StrokeColor, style.StrokePaint);
    } else if (name == QLatin1String("stroke-width")) {
        style.StrokeWidth = lengthTwips(value, 2);
    } else if (name == QLatin1String("stroke-linecap")) {
        style.LineCap = ParseLineCap(value);
    } else if (name == QLatin1String("stroke-linejoin") && lineJoin) {
        style.LineJoin = ParseLineJoin(value);
    } else if (name == QLatin1String("stroke-miterlimit")) {
        // A limit below 1 is no limit SVG knows: the attribute is passed over.
        const double limit = strictNumber(value, false);
        if (limit < 1)
            raiseTypeMismatch(QStringLiteral("stroke-miterlimit"), value);
        style.MiterLimit = SvgRound(limit * 256);
    } else if (name == QLatin1String("opacity")) {
        style.Opacity = opacityTimes(value, style.Opacity);
    } else if (name == QLatin1String("fill-opacity") && fillOpacity) {
        style.FillOpacity = opacityOf(value);
    } else if (name == QLatin1String("stroke-opacity")) {
        style.StrokeOpacity = opacityOf(value);
    } else if (name == QLatin1String("fill") && fillText) {
        *fillText = value;
    } else {
        return false;
    }
    return true;
}

void SVGReader::ParseStyleAttributes(QString styleText, QString &fillText, SvgStyle &style, QString *transform)
{
    if (styleText.startsWith(QLatin1Char('&'))) {
        const int semi = int(styleText.indexOf(QLatin1Char(';')));
        if (semi > 0) {
            const auto it = m_ids.constFind(styleText.mid(1, semi - 1));
            if (it == m_ids.constEnd() || it->kind != 1)
                return;
            styleText = it->entity;
        }
    }
    walkSvgStyleProperties(styleText, [&](const QString &name, const QString &value) {
        if (name == QLatin1String("transform")) {
            if (transform)
                *transform = value;
        } else {
            applyPresentation(name, value, style, &fillText);
        }
    });
}

// An element's transform: the one its style gives stands over the
// attribute; a value that is no transform list leaves the element where it is.
void SVGReader::applyTransform(const QString &attribute, const QString &fromStyle, SvgMatrixList &list)
{
    const QString &text = fromStyle.isNull() ? attribute : fromStyle;
    if (!text.isEmpty() && IsValidSvgTransformList(text))
        costsItself([&] { ParseTransform(text, list); });
}

void SVGReader::applyGroupFill(const QString &value, SvgStyle &style)
{
    applyPaint(value, style.FillColor, style.FillPaint);
}

// A paint value into a style's colour and paint fields: none, a colour, or
// a gradient reference kept as text until the shape's box is known. What is
// no paint at all leaves the inherited one.
void SVGReader::applyPaint(const QString &value, qint32 &colour, QString &paint)
{
    const QString v = value.trimmed();
    if (v == QLatin1String("none")) {
        colour = -1;
        paint.clear();
    } else if (v.startsWith(QLatin1String("url"))) {
        colour = 0;
        paint = v;
    } else {
        qint32 rgb = 0;
        if (TryParseSvgColor(v, rgb)) {
            colour = rgb;
            paint.clear();
        }
    }
}

SVGReader::Paint SVGReader::resolvePaint(const QString &text)
{
    Paint none;
    const QString v = text.trimmed();
    if (v.isEmpty() || v == QLatin1String("none"))
        return none;
    if (!v.startsWith(QLatin1String("url"))) {
        Paint p;
        p.kind = Paint::Colour;
        TryParseSvgColor(v, p.rgb);
        return p;
    }
    const int close = int(v.indexOf(QLatin1Char(')')));
    const QString fallback =
        close < 0 ? QString() : v.mid(close + 1).trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
    // The colour after the reference stands in where the reference draws
    // nothing; a second reference there is no colour.
    auto fallbackPaint = [&] {
        return !fallback.isEmpty() && !fallback.startsWith(QLatin1String("url")) ? resolvePaint(fallback) : none;
    };
    const auto it = m_ids.find(ParseSvgUrlRef(v));
    // A reference to nothing takes the fallback.
    if (it == m_ids.end())
        return fallbackPaint();
    // A reference to an element that is no paint server paints nothing,
    // whatever the fallback says.
    if (it->kind != 3)
        return none;
    clsSvgGradientData &g = *it->gradient;
    // A gradient without stops is no paint: the fallback colour stands
    // in for it, and without one nothing is painted. With one stop, its colour.
    if (!resolveGradient(g))
        return fallbackPaint();
    Paint p;
    // One stop, a radial gradient without radius or a linear one whose
    // points meet: the area is the last stop's colour.
    const bool linear = g.GradName == QLatin1String("Linear");
    const bool collapsed = linear ? g.GradPoint1.x == g.GradPoint2.x && g.GradPoint1.y == g.GradPoint2.y : g.r <= 0;
    if (g.ColorTbl.size() == 1 || collapsed) {
        p.kind = Paint::Colour;
        p.rgb = g.ColorTbl.back();
        p.opacity = g.OpacityTbl.back();
    } else {
        p.kind = Paint::Gradient;
        p.gradient = &g;
        // What a box-relative gradient falls back to on a shape without area.
        p.fallback = fallbackPaint().kind == Paint::Colour ? fallback : QString();
    }
    return p;
}

static void parseViewBox(const QString &text, qint32 box[4])
{
    int pos = 0;
    const int n = int(text.size());
    for (int k = 0; k < 4; ++k) {
        while (pos < n && !(text[pos].isDigit() || text[pos] == QLatin1Char('+') || text[pos] == QLatin1Char('-')))
            ++pos;
        int used = 0;
        box[k] = pos < n ? ParseSvgLength(text.mid(pos), used, true) : 0;
        pos += used + 1;
    }
}

QString SVGReader::ParseSvgGroupAttributes(const QString &t, int &pos, SvgStyle &style, const QString &tag)
{
    takeFontSize(t, pos, style);
    QString transform, styleTransform, id, width, height, aspect;
    bool hasViewBox = false;
    qint32 vb[4] = {0, 0, 0, 0};
    backOntoEnd(pos, walkSvgAttributes(t, pos, [&](const QString &name, const QString &value) {
        QString fill;
        if (name == QLatin1String("fill")) {
            applyGroupFill(value, style);
        } else if (name == QLatin1String("style")) {
            ParseStyleAttributes(value, fill, style, &styleTransform);
            if (!fill.isEmpty())
                applyGroupFill(fill, style);
        } else if (applyPresentation(name, value, style, nullptr)) {
        } else if (name == QLatin1String("transform")) {
            transform = value;
        } else if (name == QLatin1String("viewBox") && tag != QLatin1String("g")) {
            parseViewBox(value, vb);
            hasViewBox = true;
        } else if (name == QLatin1String("id")) {
            id = value;
        } else if (name == QLatin1String("width")) {
            width = value;
        } else if (name == QLatin1String("height")) {
            height = value;
        } else if (name == QLatin1String("preserveAspectRatio")) {
            aspect = value.simplified();
        }
    }));
    if (tag == QLatin1String("svg")) {
        int used = 0;
        const bool wp = width.contains(QLatin1Char('%')), hp = height.contains(QLatin1Char('%'));
        qint32 W = width.isEmpty() ? vb[2] : wp ? 0 : ParseSvgLength(width, used, true);
        qint32 H = height.isEmpty() ? vb[3] : hp ? 0 : ParseSvgLength(height, used, true);
        // A percentage without the box to take it from leaves that size to
        // the shapes, instead of failing the read on a division by zero.
        costsItself([&] {
            if (wp && hp) {
                W = SvgRound(double(ParseSvgNumber(width)) * vb[2]);
                H = SvgRound(double(ParseSvgNumber(height)) * vb[3]);
            } else if (hp) {
                H = vb[2] == 0 ? 0 : SvgRound(double(ParseSvgNumber(height)) * double(qint64(vb[3]) * W / vb[2]));
            } else if (wp) {
                W = vb[3] == 0 ? 0 : SvgRound(double(ParseSvgNumber(width)) * double(qint64(vb[2]) * H / vb[3]));
            }
        });
        // A root given no area draws nothing.
        if ((!width.isEmpty() && W <= 0) || (!height.isEmpty() && H <= 0))
            m_drawNothing = true;
        m_v.setWidth((W / SwfTwipsPerPixel) * SwfTwipsPerPixel);
        m_v.setHeight((H / SwfTwipsPerPixel) * SwfTwipsPerPixel);
        m_viewW = double(hasViewBox && vb[2] > 0 ? vb[2] : W) / SwfTwipsPerPixel;
        m_viewH = double(hasViewBox && vb[3] > 0 ? vb[3] : H) / SwfTwipsPerPixel;
    }
    if (hasViewBox)
        pushViewBox(style, vb, aspect);
    // A symbol has no transform of its own: the use that draws it places it.
    if (tag != QLatin1String("symbol"))
        applyTransform(transform, styleTransform, *style.colMatrix);
    return id;
}

// The view box fitted into the current image size as preserveAspectRatio
// says: aligned at its minimum, middle or maximum on each axis, whole
// (meet, the default) or covering the image (slice), or stretched (none).
void SVGReader::pushViewBox(SvgStyle &style, const qint32 vb[4], const QString &aspect)
{
    const double W = m_v.Width(), H = m_v.height();
    double sx = W / vb[2], sy = H / vb[3];
    QString align;
    bool slice = false;
    ParseSvgAspectRatio(aspect, align, slice);
    if (align != QLatin1String("none")) {
        const double s = slice ? std::max(sx, sy) : std::min(sx, sy);
        sx = sy = std::isfinite(s) ? s : std::isfinite(sx) ? sx : sy;
    }
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return;
    auto share = [&](const char *minName, const char *maxName) {
        if (align.contains(QLatin1String(minName)))
            return 0.0;
        if (align.contains(QLatin1String(maxName)))
            return 1.0;
        return 0.5;
    };
    const double ax = align == QLatin1String("none") ? 0 : share("xMin", "xMax");
    const double ay = align == QLatin1String("none") ? 0 : share("YMin", "YMax");
    clsSvgMatrixData m;
    m.ScaleX = float(sx);
    m.ScaleY = float(sy);
    m.sftX = SvgRound((W - sx * vb[2]) * ax - sx * vb[0]);
    m.sftY = SvgRound((H - sy * vb[3]) * ay - sy * vb[1]);
    style.colMatrix->insert(style.colMatrix->begin(), m);
}

// ---- passes --------------------------------------------------------------

void SVGReader::IndexSvgIDs(const QString &t, int &pos, int depth, const QString &closing)
{
    if (depth > kMaxSvgDepth)
        throw SvgRefusal(QStringLiteral("要素の入れ子が深すぎます。"));
    for (;;) {
        const QString name = NextSvgTag(t, pos);
        const int spanStart = int(t.lastIndexOf(QLatin1Char('<'), std::min(pos, int(t.size()) - 1)));
        if (name.isEmpty() || name == QLatin1String("/svg"))
            return;
        if (!closing.isEmpty() && name == closing) {
            PassSvgTag(t, pos);
            return;
        }
        QString id;
        if (name == QLatin1String("g") || name == QLatin1String("symbol") || name == QLatin1String("switch")) {
            id = GetSvgIdAttribute(t, pos);
            const int g = int(t.indexOf(QLatin1Char('>'), pos));
            if (g < 0)
                return;
            pos = g + 1;
            if (t[g - 1] != QLatin1Char('/'))
                IndexSvgIDs(t, pos, depth + 1);
        } else if (name == QLatin1String("/g") || name == QLatin1String("/symbol") || name == QLatin1String("/switch")) {
            PassSvgTag(t, pos);
            return;
        } else if (name == QLatin1String("a") || name == QLatin1String("/a") || name == QLatin1String("defs") ||
                   name == QLatin1String("/defs")) {
            PassSvgTag(t, pos);
            continue;
        } else if (name == QLatin1String("linearGradient") || name == QLatin1String("radialGradient")) {
            if (!DefineGradient(t, pos, name == QLatin1String("linearGradient")))
                return;
            continue;
        } else if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('?')) ||
                   name.startsWith(QLatin1Char('!'))) {
            PassSvgTag(t, pos);
            continue;
        } else if (name == QLatin1String("use") || isShapeTag(name)) {
            id = GetSvgIdAttribute(t, pos);
            if (!SkipSvgElement(t, pos, name))
                return;
        } else {
            // An element that is not drawn (a text, a pattern, an element of
            // another kind) is no target of its own, but the shapes inside it
            // are: a use draws them.
            const int g = int(t.indexOf(QLatin1Char('>'), pos));
            if (g < 0)
                return;
            pos = g + 1;
            if (t[g - 1] != QLatin1Char('/'))
                IndexSvgIDs(t, pos, depth + 1, QLatin1Char('/') + name);
        }
        if (!id.isEmpty()) {
            IdEntry e;
            e.kind = 2;
            e.span = {spanStart, pos};
            addId(id, e);
        }
    }
}

// Every other element that has an id is known too, as one that neither a
// use nor a paint may take (a stop, a circle, an element of another kind).
void SVGReader::IndexOtherSvgIDs(const QString &t, int pos)
{
    for (;;) {
        const QString name = NextSvgTag(t, pos);
        if (name.isEmpty())
            return;
        if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('?')) ||
            name.startsWith(QLatin1Char('!'))) {
            PassSvgTag(t, pos);
            continue;
        }
        const QString id = GetSvgIdAttribute(t, pos);
        if (!id.isEmpty()) {
            IdEntry e;
            e.kind = 4;
            addId(id, e);
        }
        PassSvgTag(t, pos);
    }
}

// Whether a cut of so many edges is still affordable.
bool SVGReader::mayCut(int edges) const
{
    return edges <= kMaxCutEdges && m_cutNanos < qint64(kMaxCutMilliseconds) * 1000000;
}

// Runs one cut, its time counted towards the read's allowance.
template <typename Cut>
auto SVGReader::timedCut(Cut &&cut)
{
    QElapsedTimer clock;
    clock.start();
    struct Count {
        qint64 &total;
        QElapsedTimer &clock;
        ~Count() { total += clock.nsecsElapsed(); }
    } count{m_cutNanos, clock};
    return cut();
}

void SVGReader::AddSvgShape(const clsSWFTagDefineShape &shape)
{
    // A shape too costly to cut is drawn whole, beyond the viewport as well.
    if (!m_clip || !mayCut(SvgEdgeCount(*shape.ShapeRecords))) {
        addFinished(shape);
        return;
    }
    for (const auto &piece : timedCut([&] { return ClipSvgShape(shape, *m_clip); }))
        addFinished(piece);
}

void SVGReader::addFinished(const clsSWFTagDefineShape &shape)
{
    if (m_layers.empty())
        m_v.inVector()->colShapeData->Add(ShapeDataOf(shape));
    else
        m_layers.back().push_back(shape);
}

// A group's opacity falls on what it draws as one picture: while the group
// is read its shapes are held back, and when all of them are opaque apart
// from that opacity, each keeps only what the later ones leave uncovered.
// Groups too costly to cut (mayCut) are left as they are drawn.
template <typename Read>
void SVGReader::asOnePicture(qint32 alpha, Read &&read)
{
    m_layers.emplace_back();
    try {
        read();
    } catch (...) {
        m_layers.pop_back();
        throw;
    }
    std::vector<clsSWFTagDefineShape> shapes = std::move(m_layers.back());
    m_layers.pop_back();
    int edges = 0;
    for (const auto &s : shapes)
        edges += SvgEdgeCount(*s.ShapeRecords);
    if (shapes.size() > 1 &&
        std::all_of(shapes.begin(), shapes.end(), [&](const auto &s) { return SvgShapeAlphaIs(s, alpha); }) &&
        mayCut(edges))
        shapes = timedCut([&] { return FlattenSvgShapes(shapes); });
    for (const auto &s : shapes)
        addFinished(s);
}

// A symbol drawn by a use shows only what lies inside its viewport: the
// use's x, y, width and height (100 % of the image when not given) under
// the use's transform, within the viewport of any symbol around it.
QPainterPath SVGReader::symbolViewport(const SvgStyle &style, qint32 x, qint32 y, qint32 w, qint32 h) const
{
    const qint32 width = w >= 0 ? w : SvgRound(m_viewW * SwfTwipsPerPixel);
    const qint32 height = h >= 0 ? h : SvgRound(m_viewH * SwfTwipsPerPixel);
    QPolygonF corners;
    for (const auto &[cx, cy] : {std::pair{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}}) {
        qint32 px = cx, py = cy;
        MapSvgPoint(px, py, {}, *style.colMatrix);
        corners << QPointF(px, py);
    }
    QPainterPath area;
    area.addPolygon(corners);
    area.closeSubpath();
    return m_clip ? m_clip->intersected(area) : area;
}

// Whether the symbol whose start tag begins at `at` shows what lies beyond
// its viewport: its overflow (attribute or style) is visible or auto, where
// a symbol's own is hidden.
bool SVGReader::symbolOverflows(int at) const
{
    QString overflow;
    int pos = at + 7;
    walkSvgAttributes(m_text, pos, [&](const QString &name, const QString &value) {
        if (name == QLatin1String("overflow") && overflow.isEmpty())
            overflow = value.trimmed();
        else if (name == QLatin1String("style"))
            walkSvgStyleProperties(value, [&](const QString &prop, const QString &v) {
                if (prop == QLatin1String("overflow"))
                    overflow = v;
            });
    });
    return overflow == QLatin1String("visible") || overflow == QLatin1String("auto");
}

// A switch draws the first of its children that is an SVG element whose
// conditions pass; text, comments and elements of other kinds are passed over.
bool SVGReader::ParseSvgSwitch(const QString &t, int &pos, SvgStyle &style, VectorProgressScope *bar, int depth)
{
    const int g = int(t.indexOf(QLatin1Char('>'), pos));
    if (g < 0)
        return false;
    pos = g + 1;
    if (t[g - 1] == QLatin1Char('/'))
        return true;
    bool drawn = false;
    for (;;) {
        const QString name = NextSvgTag(t, pos);
        if (name.isEmpty())
            return false;
        if (name == QLatin1String("/switch")) {
            PassSvgTag(t, pos);
            return true;
        }
        if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('?')) ||
            name.startsWith(QLatin1Char('!'))) {
            PassSvgTag(t, pos);
            continue;
        }
        const int start = int(t.lastIndexOf(QLatin1Char('<'), pos));
        const bool chosen = !drawn && IsSvgElementName(name) && SvgConditionsPass(t, pos);
        if (!SkipSvgElement(t, pos, name))
            return false;
        if (!chosen)
            continue;
        drawn = true;
        const QString child = t.mid(start, pos - start);
        const int oldOffset = m_offset;
        m_offset += start;
        int p = 0;
        try {
            ParseSvgElements(child, p, style, bar, depth + 1);
        } catch (...) {
            m_offset = oldOffset;
            throw;
        }
        m_offset = oldOffset;
    }
}

void SVGReader::ParseSvgElements(const QString &t, int &pos, SvgStyle &style, VectorProgressScope *bar, int depth)
{
    if (depth > kMaxSvgDepth)
        throw SvgRefusal(QStringLiteral("要素の入れ子が深すぎます。"));
    for (;;) {
        if (++m_steps > kMaxElementSteps)
            throw SvgRefusal(QStringLiteral("要素が多すぎます。"));
        const QString name = NextSvgTag(t, pos);
        if (name.isEmpty() || name == QLatin1String("/svg"))
            return;
        if (name == QLatin1String("symbol") && !m_expandingSymbol) {
            // A symbol draws only where a use places it.
            if (!SkipSvgElement(t, pos, name))
                return;
        } else if (name == QLatin1String("switch")) {
            if (!ParseSvgSwitch(t, pos, style, bar, depth))
                return;
        } else if (name == QLatin1String("g") || name == QLatin1String("symbol")) {
            m_expandingSymbol = false;
            SvgStyle copy = style;
            const std::size_t count = style.colMatrix->size();
            ParseSvgGroupAttributes(t, pos, copy, name);
            if (!(pos < t.size() && t[pos] == QLatin1Char('/'))) {
                PassSvgTag(t, pos);
                if (copy.Opacity < style.Opacity)
                    asOnePicture(copy.Opacity, [&] { ParseSvgElements(t, pos, copy, bar, depth + 1); });
                else
                    ParseSvgElements(t, pos, copy, bar, depth + 1);
            } else {
                PassSvgTag(t, pos);
            }
            while (style.colMatrix->size() > count)
                style.colMatrix->erase(style.colMatrix->begin());
        } else if (name == QLatin1String("/g") || name == QLatin1String("/symbol")) {
            PassSvgTag(t, pos);
            return;
        } else if (name == QLatin1String("a") || name == QLatin1String("/a") || name.startsWith(QLatin1Char('/')) ||
                   name.startsWith(QLatin1Char('?')) || name.startsWith(QLatin1Char('!'))) {
            PassSvgTag(t, pos);
        } else {
            const bool isPath = name == QLatin1String("path") || name == QLatin1String("polyline") ||
                                name == QLatin1String("polygon");
            const bool isUse = name == QLatin1String("use");
            if (isPath || isUse || name == QLatin1String("rect") || name == QLatin1String("line")) {
                const int start = pos;
                const std::size_t count = style.colMatrix->size();
                // An element the reader cannot read costs that element only.
                try {
                    if (isUse) {
                        ParseSvgUse(t, pos, style, depth);
                    } else {
                        clsSWFTagDefineShape shape;
                        const bool ok = isPath ? ParseSvgPath(t, pos, shape, style, name)
                                        : name == QLatin1String("rect") ? ParseSvgRect(t, pos, shape, style)
                                                                         : ParseSvgLine(t, pos, shape, style);
                        if (ok)
                            AddSvgShape(shape);
                    }
                } catch (const SvgRefusal &) {
                    throw;
                } catch (const VantorError &) {
                    pos = start;
                    while (style.colMatrix->size() > count)
                        style.colMatrix->erase(style.colMatrix->begin());
                }
                if (m_useDepth > 0 && !isUse)
                    chargeExpansion(kExpandedShapeWork + (pos - start));
            }
            if (!SkipSvgElement(t, pos, name))
                return;
        }
        if (bar)
            bar->Disp(pos + 1, int(t.size()));
    }
}

// ---- gradients -----------------------------------------------------------

// The attributes a gradient of the kind has: the units, spread and
// transform that both kinds share, and the geometry of its own.
static bool isGradientAttribute(const QString &name, bool linear)
{
    static const QStringList shared{QStringLiteral("gradientUnits"), QStringLiteral("spreadMethod"),
                                    QStringLiteral("gradientTransform")};
    static const QStringList linearOnly{QStringLiteral("x1"), QStringLiteral("y1"), QStringLiteral("x2"),
                                        QStringLiteral("y2")};
    static const QStringList radialOnly{QStringLiteral("cx"), QStringLiteral("cy"), QStringLiteral("r"),
                                        QStringLiteral("fx"), QStringLiteral("fy")};
    return shared.contains(name) || (linear ? linearOnly : radialOnly).contains(name);
}

bool SVGReader::DefineGradient(const QString &t, int &pos, bool linear)
{
    const QString tagName = linear ? QStringLiteral("linearGradient") : QStringLiteral("radialGradient");
    const QString id = GetSvgIdAttribute(t, pos);
    if (id.isEmpty())
        return SkipSvgElement(t, pos, tagName);
    auto g = std::make_shared<clsSvgGradientData>();
    g->GradName = linear ? QStringLiteral("Linear") : QStringLiteral("Radial");
    // The attributes of its own kind are kept as written: those a gradient
    // leaves out come from the one it links to, once the chain is known.
    const bool selfClosing = walkSvgAttributes(t, pos, [&](const QString &name, const QString &value) {
        if (name == QLatin1String("xlink:href") || name == QLatin1String("href"))
            g->linkName = value.trimmed().mid(1);
        else if (isGradientAttribute(name, linear))
            g->attributes.insert(name, value.trimmed());
    }) == kEmptyEnd;
    // Stops of its own, when it has any, win over the linked gradient's.
    if (!selfClosing)
        ParseGradientStops(t, pos, *g);
    IdEntry e;
    e.kind = 3;
    e.gradient = g;
    addId(id, e);
    return pos < t.size();
}

// A stop's offset as a ratio 0 to 255: a number or a percentage, nothing
// else (0 then), kept within 0 and 1.
static qint32 stopOffset(const QString &value)
{
    QString v = value.trimmed();
    const bool percent = v.endsWith(QLatin1Char('%'));
    if (percent)
        v.chop(1);
    bool ok = false;
    double f = v.toDouble(&ok);
    if (!ok)
        return 0;
    if (percent)
        f /= 100;
    return SvgRound(std::clamp(f, 0.0, 1.0) * 255);
}

void SVGReader::ParseGradientStops(const QString &t, int &pos, clsSvgGradientData &g)
{
    qint32 previous = 0;
    for (;;) {
        const QString name = NextSvgTag(t, pos);
        if (name.isEmpty())
            return;
        if (name == QLatin1String("/linearGradient") || name == QLatin1String("/radialGradient")) {
            PassSvgTag(t, pos);
            return;
        }
        if (name == QLatin1String("stop")) {
            qint32 colour = 0, opacity = 255, offset = 0;
            walkSvgAttributes(t, pos, [&](const QString &attr, const QString &value) {
                if (attr == QLatin1String("stop-color")) {
                    colour = ParseSvgColor(value);
                } else if (attr == QLatin1String("stop-opacity")) {
                    opacity = opacityOf(value);
                } else if (attr == QLatin1String("offset")) {
                    offset = stopOffset(value);
                } else if (attr == QLatin1String("style")) {
                    walkSvgStyleProperties(value, [&](const QString &prop, const QString &v) {
                        if (prop == QLatin1String("stop-color"))
                            colour = ParseSvgColor(v);
                        else if (prop == QLatin1String("stop-opacity"))
                            opacity = opacityOf(v);
                    });
                }
            });
            // Offsets run from 0 to 1 and never back.
            offset = std::max(offset, previous);
            previous = offset;
            g.ColorTbl.push_back(colour);
            g.OpacityTbl.push_back(opacity);
            g.ColorPosTbl.push_back(offset);
            if (g.ColorTbl.size() > 4096)
                throw SvgRefusal(QStringLiteral("グラデーションの色が多すぎます。"));
        } else if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('!')) ||
                   name.startsWith(QLatin1Char('?'))) {
            // The end tag of a stop, and the like.
            PassSvgTag(t, pos);
        } else if (!SkipSvgElement(t, pos, name)) {
            return;
        }
    }
}

bool SVGReader::resolveGradient(clsSvgGradientData &g)
{
    if (g.resolved)
        return !g.ColorTbl.empty();
    g.resolved = true;
    // The chain of links, each gradient once: a link back into the chain,
    // to a missing id or to something that is no gradient ends it.
    std::vector<const clsSvgGradientData *> chain{&g};
    QSet<const clsSvgGradientData *> seen{&g};
    for (const clsSvgGradientData *at = &g; !at->linkName.isEmpty();) {
        const auto it = m_ids.constFind(at->linkName);
        if (it == m_ids.constEnd() || it->kind != 3 || seen.contains(it->gradient.get()))
            break;
        at = it->gradient.get();
        seen.insert(at);
        chain.push_back(at);
    }
    // Each gradient of the chain takes from the one it links to only the
    // attributes its own kind has, so a linear gradient between two radial
    // ones passes on the units, spread and transform but no centre.
    QHash<QString, QString> a;
    for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
        const bool kindLinear = (*link)->GradName == QLatin1String("Linear");
        for (auto it = a.begin(); it != a.end();)
            it = isGradientAttribute(it.key(), kindLinear) ? std::next(it) : a.erase(it);
        for (auto it = (*link)->attributes.constBegin(); it != (*link)->attributes.constEnd(); ++it)
            a.insert(it.key(), it.value());
    }
    for (const auto *link : chain) {
        if (g.ColorTbl.empty() && !link->ColorTbl.empty()) {
            g.ColorTbl = link->ColorTbl;
            g.OpacityTbl = link->OpacityTbl;
            g.ColorPosTbl = link->ColorPosTbl;
        }
    }
    g.linkName.clear();
    const bool linear = g.GradName == QLatin1String("Linear");
    g.blUserSpace = a.value(QStringLiteral("gradientUnits")) == QLatin1String("userSpaceOnUse");
    const QString spread = a.value(QStringLiteral("spreadMethod"));
    g.SpreadType = spread == QLatin1String("reflect") ? 1 : spread == QLatin1String("repeat") ? 2 : 0;
    g.colGradientMatrix.clear();
    g.exactTransform = QTransform();
    if (a.contains(QStringLiteral("gradientTransform"))) {
        const QString text = a.value(QStringLiteral("gradientTransform"));
        costsItself([&] { ParseTransform(text, g.colGradientMatrix); });
        g.exactTransform = ParseSvgTransformExact(text);
    }
    // Coordinates in the gradient's units: fractions of the box, or pixels,
    // where a percentage is a share of the viewport (width, height or
    // normalised diagonal, by axis).
    const double diagonal = std::sqrt((m_viewW * m_viewW + m_viewH * m_viewH) / 2);
    auto coord = [&](const char *name, float fallback, int axis) {
        const QString v = a.value(QLatin1String(name));
        float out = fallback;
        if (!v.isEmpty())
            costsItself([&] {
                out = ParseSvgNumber(v);
                if (v.endsWith(QLatin1Char('%')) && g.blUserSpace)
                    out = float(out * (axis == 0 ? m_viewW : axis == 1 ? m_viewH : diagonal));
            });
        return out;
    };
    // Defaults are fractions: in pixels they are the same shares of the viewport.
    const float fw = g.blUserSpace ? float(m_viewW) : 1, fh = g.blUserSpace ? float(m_viewH) : 1;
    const float fd = g.blUserSpace ? float(diagonal) : 1;
    g.blPercent = false;
    if (linear) {
        g.GradPoint1 = PointF{coord("x1", 0, 0), coord("y1", 0, 1)};
        g.GradPoint2 = PointF{coord("x2", fw, 0), coord("y2", 0, 1)};
    } else {
        g.GradPoint1 = PointF{coord("cx", 0.5f * fw, 0), coord("cy", 0.5f * fh, 1)};
        g.r = coord("r", 0.5f * fd, 2);
        // The focal point is the centre unless it is given.
        g.GradPoint2 = PointF{coord("fx", g.GradPoint1.x, 0), coord("fy", g.GradPoint1.y, 1)};
    }
    return !g.ColorTbl.empty();
}

static std::vector<quint32> alphaColours(const clsSvgGradientData &g, qint32 alpha)
{
    std::vector<quint32> out;
    for (std::size_t i = 0; i < g.ColorTbl.size(); ++i)
        out.push_back((quint32(g.ColorTbl[i]) & 0xFFFFFFu) | (quint32(g.OpacityTbl[i] * alpha / 255) << 24));
    return out;
}

// A matrix list (first item applied first, translations in twips) as one transform.
static QTransform listTransform(const SvgMatrixList &list)
{
    QTransform t;
    for (const auto &m : list)
        t = t * QTransform(m.ScaleX, m.Skew0, m.Skew1, m.ScaleY, m.sftX, m.sftY);
    return t;
}

// A gradient fill whose square (-16384 to 16384 twips on both axes) the
// matrix m carries onto the drawing: written as the exact matrix, so the
// gradient's own transform and the element's reach the movie unrounded.
static std::shared_ptr<clsSWFTFillStyle> gradientStyle(qint32 mode, const clsSvgGradientData &g, qint32 alpha,
                                                       const QTransform &m, double focal = 0)
{
    auto f = std::make_shared<clsSWFTFillStyle>();
    f->setFillMode(mode);
    auto &body = f->body<clsSWFTFillLinearRadial>();
    body.spreadMode = g.SpreadType;
    body.ColorTbl = alphaColours(g, alpha);
    body.ColorPosTbl.assign(g.ColorPosTbl.begin(), g.ColorPosTbl.end());
    // A matrix gone NaN (a radius or transform of NaN) is 0, not a number
    // that no integer holds.
    auto bounded = [](double v) { return std::isnan(v) ? 0 : qint32(std::clamp(std::round(v), -1073741823.0, 1073741823.0)); };
    auto fixed = [bounded](double v) { return bounded(v * 65536.0); };
    auto twips = [bounded](double v) { return bounded(v); };
    body.SetMatrix2({fixed(m.m11()), fixed(m.m22()), fixed(m.m12()), fixed(m.m21()), twips(m.dx()), twips(m.dy())});
    if (mode == 3)
        f->body<clsSWFTFillFocalRadial>().FocalPoint = qint32(std::lround(std::clamp(std::isnan(focal) ? 0.0 : focal, -0.99, 0.99) * 256)) & 0xFFFF;
    return f;
}

// From the gradient's own units to twips of the drawing: its transform,
// then the box (objectBoundingBox) or pixels (userSpaceOnUse), then the
// element's transform and the groups'. Null when the box has no area, which
// leaves nothing to spread a box-relative gradient over.
std::optional<QTransform> SVGReader::gradientSpace(const clsSvgGradientData &g, const SvgMatrixList &own,
                                                    const SvgMatrixList &stack, qint32 x, qint32 y, qint32 w,
                                                    qint32 h) const
{
    QTransform units;
    if (g.blUserSpace) {
        units = QTransform::fromScale(20, 20);
    } else {
        if (w <= 0 || h <= 0)
            return std::nullopt;
        units = QTransform(w, 0, 0, h, x, y);
    }
    return g.exactTransform * units * listTransform(own) * listTransform(stack);
}

std::shared_ptr<clsSWFTFillStyle> SVGReader::MakeLinearGradientFill(const clsSvgGradientData &g, qint32 alpha,
                                                                   const QTransform &space)
{
    const double x1 = g.GradPoint1.x, y1 = g.GradPoint1.y, dx = g.GradPoint2.x - x1, dy = g.GradPoint2.y - y1;
    // The square's x axis runs from the first point to the second; its y
    // axis across, at the same scale.
    const double k = 1.0 / 32768;
    const QTransform square(dx * k, dy * k, -dy * k, dx * k, x1 + dx / 2, y1 + dy / 2);
    return gradientStyle(1, g, alpha, square * space);
}

std::shared_ptr<clsSWFTFillStyle> SVGReader::MakeRadialGradientFill(const clsSvgGradientData &g, qint32 alpha,
                                                                   const QTransform &space)
{
    const double cx = g.GradPoint1.x, cy = g.GradPoint1.y, r = g.r;
    const double fx = g.GradPoint2.x - cx, fy = g.GradPoint2.y - cy;
    const double focalDistance = std::hypot(fx, fy);
    // The focal point lies on the square's x axis: the axis is turned
    // towards it and its distance given as a share of the radius.
    const double angle = focalDistance > 0 ? std::atan2(fy, fx) : 0;
    const double k = r / 16384, c = std::cos(angle) * k, sn = std::sin(angle) * k;
    const QTransform square(c, sn, -sn, c, cx, cy);
    const double focal = r > 0 ? focalDistance / r : 0;
    return gradientStyle(focal > 1.0 / 256 ? 3 : 2, g, alpha, square * space, focal);
}

// ---- shapes --------------------------------------------------------------

std::shared_ptr<clsSWFTFillStyle> SVGReader::paintStyle(const Paint &p, qint32 alpha, const SvgStyle &style,
                                                        const SvgMatrixList &own, qint32 x, qint32 y, qint32 w,
                                                        qint32 h)
{
    if (p.kind == Paint::None)
        return nullptr;
    if (p.kind == Paint::Colour) {
        return SolidFillStyle((quint32(p.rgb) & 0xFFFFFFu) | (quint32(p.opacity * alpha / 255) << 24));
    }
    clsSvgGradientData &g = *p.gradient;
    const auto space = resolveGradient(g) ? gradientSpace(g, own, *style.colMatrix, x, y, w, h) : std::nullopt;
    std::shared_ptr<clsSWFTFillStyle> fill;
    if (space)
        fill = g.GradName == QLatin1String("Linear") ? MakeLinearGradientFill(g, alpha, *space)
                                                     : MakeRadialGradientFill(g, alpha, *space);
    // A gradient over the box of a shape without width or height has nothing
    // to spread over: the fallback colour paints it, when there is one.
    if (!fill && !p.fallback.isEmpty())
        return paintStyle(resolvePaint(p.fallback), alpha, style, own, x, y, w, h);
    return fill;
}

qint32 SVGReader::makeFill(clsSWFTagDefineShape &shape, const QString &fillText, const SvgStyle &style,
                           const SvgMatrixList &own, qint32 x, qint32 y, qint32 w, qint32 h)
{
    const qint32 alpha = style.FillOpacity * style.Opacity / 255;
    // An element's own fill that is no paint leaves the inherited one.
    QString own_ = fillText.trimmed();
    qint32 ignored = 0;
    if (!own_.isEmpty() && own_ != QLatin1String("none") && !own_.startsWith(QLatin1String("url")) &&
        !TryParseSvgColor(own_, ignored))
        own_.clear();
    Paint p;
    if (!own_.isEmpty()) {
        p = resolvePaint(own_);
    } else if (style.FillColor >= 0) {
        if (!style.FillPaint.isEmpty()) {
            p = resolvePaint(style.FillPaint);
        } else {
            p.kind = Paint::Colour;
            p.rgb = style.FillColor;
        }
    }
    const auto f = paintStyle(p, alpha, style, own, x, y, w, h);
    if (f && f->FillMode() == 3)
        shape.Ver = 4; // the focal form lives in DefineShape4
    return f ? shape.AddNewFillStyle(f) : 0;
}

SVGReader::Paint SVGReader::strokePaint(const SvgStyle &style)
{
    Paint p;
    if (style.StrokeColor < 0 || style.StrokeWidth < 1)
        return p;
    if (!style.StrokePaint.isEmpty())
        return resolvePaint(style.StrokePaint);
    p.kind = Paint::Colour;
    p.rgb = style.StrokeColor;
    return p;
}

// A stroke that hides what lies under it, apart from the element's opacity.
bool SVGReader::opaqueStroke(const SvgStyle &style, const Paint &paint)
{
    if (style.StrokeOpacity < 255)
        return false;
    if (paint.kind == Paint::Colour)
        return paint.opacity >= 255;
    return paint.kind == Paint::Gradient && resolveGradient(*paint.gradient) &&
           std::all_of(paint.gradient->OpacityTbl.begin(), paint.gradient->OpacityTbl.end(),
                       [](qint32 o) { return o >= 255; });
}

void SVGReader::addLine(clsSWFTagDefineShape &shape, const SvgStyle &style, const Paint &paint, qint32 width,
                        qint32 startCap, qint32 miter, const SvgMatrixList &own, qint32 x, qint32 y, qint32 w,
                        qint32 h)
{
    const qint32 alpha = style.StrokeOpacity * style.Opacity / 255;
    const quint32 colour = (quint32(paint.rgb) & 0xFFFFFFu) | (quint32(paint.opacity * alpha / 255) << 24);
    // A gradient stroke is a line style filled with the gradient (SWF 8).
    std::shared_ptr<clsSWFTFillStyle> fill;
    quint32 lineColour = colour;
    if (paint.kind == Paint::Gradient) {
        fill = paintStyle(paint, alpha, style, own, x, y, w, h);
        if (!fill) {
            shape.ShapeRecords->SetLine(0);
            return;
        }
        // A fallback colour in place of the gradient is a plain line colour.
        if (fill->FillMode() == 0) {
            lineColour = fill->body<clsSWFTFillSolid>().SolidColor;
            fill.reset();
        }
    }
    qint32 n;
    if (style.LineCap == 0 && style.LineJoin == 0 && !fill) {
        n = shape.AddNewLineStyle(width, lineColour);
    } else {
        n = shape.AddNewLineStyle2(width, lineColour, startCap, style.LineJoin, startCap, false, false, false, false,
                                   miter, fill);
        shape.Ver = 4;
    }
    shape.ShapeRecords->SetLine(n);
}

namespace {

// How the corners of a stroked outline stand to a miter limit (SVG's: the
// miter's length over the stroke width): whether any corner wants a miter
// within the limit, and whether any goes beyond it, where SVG cuts the
// corner flat. Corners whose miter would stick out less than
// kMiterNegligible twips beyond the flat cut look alike either way.
struct MiterCorners {
    bool within = false, beyond = false;
};
constexpr double kMiterNegligible = 5;

MiterCorners miterCorners(const clsSWFTShapeRecords &outline, double limit, double width)
{
    MiterCorners out;
    struct Dir {
        double x = 0, y = 0;
    };
    bool haveIn = false, haveFirst = false;
    Dir in, first;
    double px = 0, py = 0, startX = 0, startY = 0;
    auto corner = [&](const Dir &a, const Dir &b) {
        const double la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
        if (la == 0 || lb == 0)
            return;
        const double c = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0, 1.0);
        // The miter's length over the width is 1 / cos(turn / 2).
        const double ratio = c <= -1 + 1e-12 ? 1e12 : std::sqrt(2 / (1 + c));
        if (width / 2 * (ratio - 1 / ratio) < kMiterNegligible)
            return;
        (ratio > limit ? out.beyond : out.within) = true;
    };
    auto closeSubpath = [&] {
        if (haveIn && haveFirst && px == startX && py == startY)
            corner(in, first);
        haveIn = haveFirst = false;
    };
    auto edge = [&](const Dir &startDir, const Dir &endDir) {
        if (haveIn)
            corner(in, startDir);
        if (!haveFirst) {
            first = startDir;
            haveFirst = true;
        }
        in = endDir;
        haveIn = true;
    };
    const auto &records = *outline.colShapeRecords();
    for (int i = 1; i <= records.Count(); ++i) {
        const SWFShapeRecord &rec = *records.Item(i);
        if (rec.RecordType() == 0) {
            const auto &c = static_cast<const clsSWFTShapeStyleChange &>(rec);
            if (c.StateMoveTo() || c.StateLineStyle()) {
                closeSubpath();
                if (c.StateMoveTo()) {
                    px = startX = c.MoveX();
                    py = startY = c.MoveY();
                }
                startX = px;
                startY = py;
            }
        } else if (rec.RecordType() == 17) {
            const auto &e = static_cast<const clsSWFTShapeStraightEdge &>(rec);
            const Dir d{e.DrawX - px, e.DrawY - py};
            if (d.x != 0 || d.y != 0)
                edge(d, d);
            px = e.DrawX;
            py = e.DrawY;
        } else {
            const auto &e = static_cast<const clsSWFTShapeCurveEdge &>(rec);
            Dir a{e.ControlX - px, e.ControlY - py}, b{double(e.AnchorX) - e.ControlX, double(e.AnchorY) - e.ControlY};
            if (a.x == 0 && a.y == 0)
                a = b;
            if (b.x == 0 && b.y == 0)
                b = a;
            if (a.x != 0 || a.y != 0)
                edge(a, b);
            px = e.AnchorX;
            py = e.AnchorY;
        }
    }
    closeSubpath();
    return out;
}

} // namespace

namespace {

// Whether a transform keeps shapes' proportions (a turn, a mirror and one
// scale for both axes), so that a line style's width stays true under it.
bool isSimilarity(const QTransform &t)
{
    constexpr double kTolerance = 1e-3;
    const double scale = std::max({std::abs(t.m11()), std::abs(t.m12()), std::abs(t.m21()), std::abs(t.m22())});
    if (scale == 0)
        return true;
    const double e = kTolerance * scale;
    const bool turn = std::abs(t.m11() - t.m22()) <= e && std::abs(t.m12() + t.m21()) <= e;
    const bool mirror = std::abs(t.m11() + t.m22()) <= e && std::abs(t.m12() - t.m21()) <= e;
    return turn || mirror;
}

// A solid colour's alpha, 0 to 1.
double alphaOf(quint32 argb) { return (argb >> 24) / 255.0; }

// Colour a over colour b (alphas 0 to 1), as one opaque-or-less colour.
quint32 over(quint32 a, double aa, quint32 b, double ab)
{
    const double out = aa + ab * (1 - aa);
    if (out <= 0)
        return 0;
    auto channel = [&](int shift) {
        const double v = (((a >> shift) & 0xFF) * aa + ((b >> shift) & 0xFF) * ab * (1 - aa)) / out;
        return quint32(std::clamp(std::lround(v), 0L, 255L)) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

} // namespace

bool SVGReader::ParseSvgPath(const QString &t, int &pos, clsSWFTagDefineShape &shape, SvgStyle style, const QString &tag)
{
    takeFontSize(t, pos, style);
    SvgMatrixList own;
    QString fillText, geometry, transform, styleTransform;
    backOntoEnd(pos, walkSvgAttributes(t, pos, [&](const QString &name, const QString &value) {
        if (name == QLatin1String("style"))
            ParseStyleAttributes(value, fillText, style, &styleTransform);
        else if (name == QLatin1String("transform"))
            transform = value;
        else if (name == QLatin1String("d") || name == QLatin1String("points"))
            geometry = value;
        else
            applyPresentation(name, value, style, &fillText);
    }));
    applyTransform(transform, styleTransform, own);
    return buildShape(shape, style, fillText, own, geometry, tag);
}

bool SVGReader::buildShape(clsSWFTagDefineShape &shape, const SvgStyle &style, const QString &fillText,
                           const SvgMatrixList &own, const QString &geometry, const QString &tag)
{
    if (geometry.isEmpty())
        return false;
    const qint32 fillNo = (!fillText.isEmpty() || style.FillColor >= 0) ? shape.colFillStyles->Count() + 1 : 0;
    const Paint stroke = strokePaint(style);
    const bool stroked = stroke.kind != Paint::None;
    const qint32 lineNo = stroked ? shape.colLineStyles->Count() + 1 : 0;
    SvgBounds b;
    std::shared_ptr<clsSWFTShapeRecords> outline;
    const SvgMatrixList &stack = *style.colMatrix;
    if (tag == QLatin1String("path")) {
        outline = ParsePathData(geometry, b, fillNo, lineNo, style.StrokeWidth, own, stack);
    } else {
        outline = std::make_shared<clsSWFTShapeRecords>();
        outline->LineWidth = style.StrokeWidth / 2;
        int p = -1;
        const auto nums = ReadSvgNumbers(geometry, p);
        SvgPoint cur, first;
        for (std::size_t k = 0; k + 1 < nums.size(); k += 2) {
            ExtendSvgBounds(b, cur, nums[k], nums[k + 1]);
            qint32 x = nums[k], y = nums[k + 1];
            MapSvgPoint(x, y, own, stack);
            if (k == 0) {
                outline->MovePenTo(x, y);
                first = {x, y};
            } else {
                outline->DrawLineTo(x, y);
            }
        }
        if (fillNo != 0 && (outline->CurrentX != first.x || outline->CurrentY != first.y)) {
            if (tag == QLatin1String("polyline") && lineNo != 0) {
                outline->SetLine(0);
                outline->LineWidth = 0;
            }
            outline->DrawLineTo(first.x, first.y);
        }
    }
    // A single point is drawn only as the caps of a stroke.
    if (b.right == b.left && b.bottom == b.top && !(stroked && style.LineCap != 1))
        return false;
    if (b.left > b.right)
        return false;
    const qint32 bw = SvgLong(qint64(b.right) - b.left), bh = SvgLong(qint64(b.bottom) - b.top);
    const qint32 fill = makeFill(shape, fillText, style, own, b.left, b.top, bw, bh);
    clsSWFTShapeRecords &r = *shape.ShapeRecords;
    r.SetFill0(fill);
    if (!stroked) {
        r.SetLine(0);
    } else {
        const PointF s = GetSvgMatrixScale(own, stack);
        const qint32 width = SvgRound((double(s.x) + s.y) * style.StrokeWidth) / 2;
        SvgStyle lineStyle = style;
        qint32 miter = style.MiterLimit;
        if (style.LineJoin == 2) {
            // SVG cuts a miter beyond its limit flat (a bevel); a line style's
            // miter is cut off square at its factor times the width beyond
            // the corner, which is half SVG's measure. An outline whose
            // pointed corners all go beyond the limit is drawn with bevels.
            const MiterCorners corners = miterCorners(*outline, style.MiterLimit / 256.0, width);
            if (corners.beyond && !corners.within)
                lineStyle.LineJoin = 1;
            miter = std::max(kMinMiterFactor, style.MiterLimit / 2);
        }
        addLine(shape, lineStyle, stroke, width, style.LineCap, miter, own, b.left, b.top, bw, bh);
        if (shape.colLineStyles->Count() > 0 && (style.Opacity == 255 || fill == 0) &&
            !isSimilarity(listTransform(own) * listTransform(stack)) && mayCut(SvgEdgeCount(*outline)) &&
            strokeAsArea(shape, *outline, fill, style.StrokeWidth, listTransform(own) * listTransform(stack)))
            return true;
        // An element's opacity falls on its fill and stroke as one picture:
        // where an opaque stroke covers the fill, only the stroke shows. The
        // fill is drawn without the stroke's area, then the stroke alone.
        if (style.Opacity < 255 && fill != 0 && shape.colLineStyles->Count() > 0 && !opaqueStroke(style, stroke) &&
            mayCut(SvgEdgeCount(*outline)) && drawAsOnePicture(shape, *outline, fill, style.Opacity))
            return true;
        if (style.Opacity < 255 && fill != 0 && shape.colLineStyles->Count() > 0 && opaqueStroke(style, stroke) &&
            mayCut(SvgEdgeCount(*outline))) {
            const qint32 line = shape.colLineStyles->Count();
            const auto uncovered = timedCut(
                [&] { return SvgAreaRecords(SvgFillUncoveredByStroke(*outline, *shape.colLineStyles->Item(line))); });
            r.SetLine(0);
            if (uncovered)
                AppendSvgOutline(r, *uncovered);
            r.SetFill0(0);
            r.SetLine(line);
        }
    }
    AppendSvgOutline(r, *outline);
    return true;
}


// A stroke under a transform that stretches or skews: no line style has a
// width that varies with direction, so the stroke is drawn as the area its
// pen covers, over the fill's area.
bool SVGReader::strokeAsArea(clsSWFTagDefineShape &shape, const clsSWFTShapeRecords &outline, qint32 fill,
                             qint32 localWidth, const QTransform &t)
{
    const clsSWFTLineStyle &line = *shape.colLineStyles->Item(shape.colLineStyles->Count());
    const auto strokeRecords = timedCut([&] { return SvgAreaRecords(SvgStrokeAreaUnder(outline, line, localWidth, t)); });
    const auto fillRecords = fill != 0 ? timedCut([&] { return SvgAreaRecords(SvgFillArea(outline)); }) : nullptr;
    if (!strokeRecords && !fillRecords)
        return false;
    clsSWFTShapeRecords &r = *shape.ShapeRecords;
    r.SetLine(0);
    if (fillRecords) {
        r.SetFill0(fill);
        AppendSvgOutline(r, *fillRecords);
    }
    if (strokeRecords) {
        r.SetFill0(shape.AddNewFillStyle(line.inFillStyle ? line.inFillStyle : SolidFillStyle(line.Color)));
        AppendSvgOutline(r, *strokeRecords);
    }
    return true;
}

// A translucent stroke over a fill under an element opacity: the opacity
// falls on fill and stroke as one picture, so where the stroke lies over the
// fill the two are mixed first and the opacity taken once. Drawn as three
// areas of solid colour; false (nothing changed) where a paint is a gradient.
bool SVGReader::drawAsOnePicture(clsSWFTagDefineShape &shape, const clsSWFTShapeRecords &outline, qint32 fill,
                                 qint32 opacity)
{
    const auto *fillStyle = dynamic_cast<const clsSWFTFillStyle *>(shape.colFillStyles->Item(fill).get());
    const clsSWFTLineStyle &line = *shape.colLineStyles->Item(shape.colLineStyles->Count());
    if (!fillStyle || fillStyle->FillMode() != 0 || line.inFillStyle || opacity <= 0)
        return false;
    const double o = opacity / 255.0;
    const quint32 fillColour = fillStyle->body<clsSWFTFillSolid>().SolidColor, strokeColour = line.Color;
    // The colours carry the element's opacity: without it, the paints' own.
    const double af = std::min(1.0, alphaOf(fillColour) / o), as = std::min(1.0, alphaOf(strokeColour) / o);
    const double both = as + af * (1 - as);
    const auto colour = [](quint32 rgb, double alpha) {
        return (rgb & 0xFFFFFFu) | (quint32(std::clamp(std::lround(alpha * 255), 0L, 255L)) << 24);
    };
    const SvgStrokeAndFillAreas areas =
        timedCut([&] { return SvgSplitStrokeAndFill(outline, line); });
    clsSWFTShapeRecords &r = *shape.ShapeRecords;
    r.SetLine(0);
    const qint32 mixed = shape.AddNewFillStyle(SolidFillStyle(colour(over(strokeColour, as, fillColour, af), both * o)));
    const qint32 strokeOnly = shape.AddNewFillStyle(SolidFillStyle(strokeColour));
    for (const auto &[area, style] : {std::pair{&areas.fillOnly, fill}, {&areas.both, mixed}, {&areas.strokeOnly, strokeOnly}}) {
        if (const auto records = SvgAreaRecords(*area)) {
            r.SetFill0(style);
            AppendSvgOutline(r, *records);
        }
    }
    return true;
}

// Lengths beyond any drawing are held at a size that still adds up
// without overflow, so that a huge value draws a huge shape.
static qint32 clampedTwips(double v)
{
    constexpr double kLimit = 1e8;
    return SvgRound(std::isnan(v) ? 0 : std::clamp(v, -kLimit, kLimit));
}

static QString px(double twips) { return QString::number(twips / SwfTwipsPerPixel, 'f', 3); }

qint32 SVGReader::lengthTwips(const QString &value, int axis) const
{
    static const QRegularExpression length(QStringLiteral(
        "^([-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)\\s*(px|pt|pc|mm|cm|in|em|ex|%)?$"));
    const QString v = value.trimmed();
    const auto m = length.match(v);
    if (!m.hasMatch())
        raiseTypeMismatch(QStringLiteral("SvgLength"), value);
    const double n = m.captured(1).toDouble();
    const QString unit = m.captured(2);
    if (unit == QLatin1String("%")) {
        // A percentage of the viewport: its width, its height, or for other
        // lengths its normalised diagonal.
        const double base = axis == 0   ? m_viewW
                            : axis == 1 ? m_viewH
                                        : std::sqrt((m_viewW * m_viewW + m_viewH * m_viewH) / 2);
        return clampedTwips(n / 100 * base * SwfTwipsPerPixel);
    }
    if (unit == QLatin1String("em") || unit == QLatin1String("ex"))
        return clampedTwips(n * m_em * (unit == QLatin1String("ex") ? 0.5 : 1) * SwfTwipsPerPixel);
    return clampedTwips(n * SvgUnitFactor(unit) * SwfTwipsPerPixel);
}

// An element's font-size, given as an attribute or in its style, read
// before its other attributes, whose em lengths it sizes.
void SVGReader::takeFontSize(const QString &t, int pos, SvgStyle &style)
{
    QString attribute, property;
    walkSvgAttributes(t, pos, [&](const QString &name, const QString &value) {
        if (name == QLatin1String("font-size"))
            attribute = value;
        else if (name == QLatin1String("style"))
            walkSvgStyleProperties(value, [&](const QString &prop, const QString &v) {
                if (prop == QLatin1String("font-size"))
                    property = v;
            });
    });
    // The style's value stands over the attribute's.
    for (const QString &value : {attribute, property})
        if (!value.isEmpty())
            style.FontSize = SvgFontSize(value, style.FontSize);
    m_em = style.FontSize;
}

bool SVGReader::ParseSvgRect(const QString &t, int &pos, clsSWFTagDefineShape &shape, SvgStyle style)
{
    takeFontSize(t, pos, style);
    SvgMatrixList own;
    QString fillText, transform, styleTransform;
    qint32 x = 0, y = 0, w = 0, h = 0, rx = -1, ry = -1;
    backOntoEnd(pos, walkSvgAttributes(t, pos, [&](const QString &name, const QString &value) {
        if (name == QLatin1String("style"))
            ParseStyleAttributes(value, fillText, style, &styleTransform);
        else if (name == QLatin1String("transform"))
            transform = value;
        else if (name == QLatin1String("x")) x = lengthTwips(value, 0);
        else if (name == QLatin1String("y")) y = lengthTwips(value, 1);
        else if (name == QLatin1String("width")) w = lengthTwips(value, 0);
        else if (name == QLatin1String("height")) h = lengthTwips(value, 1);
        else if (name == QLatin1String("rx")) rx = lengthTwips(value, 0);
        else if (name == QLatin1String("ry")) ry = lengthTwips(value, 1);
        else
            applyPresentation(name, value, style, &fillText);
    }));
    applyTransform(transform, styleTransform, own);
    // A rectangle without area (or with a negative side) is not drawn.
    if (w <= 0 || h <= 0)
        return false;
    // A missing or negative radius takes the other one; both are kept within
    // half the sides.
    if (rx < 0)
        rx = ry;
    if (ry < 0)
        ry = rx;
    rx = std::clamp(rx, 0, w / 2);
    ry = std::clamp(ry, 0, h / 2);
    const double l = x, tp = y, r = double(x) + w, bt = double(y) + h;
    QString d;
    if (rx > 0 && ry > 0) {
        // Quarter ellipses as cubic curves (the control points at 0.5523 of
        // the radius keep them within a hair of the true arc).
        const double k = 0.5522847498, kx = rx * (1 - k), ky = ry * (1 - k);
        d = QStringLiteral("M%1 %2 H%3 C%4 %2 %5 %6 %5 %7 V%8 C%5 %9 %4 %10 %3 %10 H%1 C%11 %10 %12 %9 %12 %8 "
                           "V%7 C%12 %6 %11 %2 %1 %2 Z")
                .arg(px(l + rx), px(tp), px(r - rx), px(r - kx), px(r), px(tp + ky), px(tp + ry), px(bt - ry),
                     px(bt - ky))
                .arg(px(bt), px(l + kx), px(l));
    } else {
        d = QStringLiteral("M%1 %2 H%3 V%4 H%1 Z").arg(px(l), px(tp), px(r), px(bt));
    }
    return buildShape(shape, style, fillText, own, d, QStringLiteral("path"));
}

bool SVGReader::ParseSvgLine(const QString &t, int &pos, clsSWFTagDefineShape &shape, SvgStyle style)
{
    takeFontSize(t, pos, style);
    SvgMatrixList own;
    QString fillText, transform, styleTransform;
    qint32 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    backOntoEnd(pos, walkSvgAttributes(t, pos, [&](const QString &name, const QString &value) {
        if (name == QLatin1String("style"))
            ParseStyleAttributes(value, fillText, style, &styleTransform);
        else if (name == QLatin1String("transform"))
            transform = value;
        else if (name == QLatin1String("x1")) x1 = lengthTwips(value, 0);
        else if (name == QLatin1String("y1")) y1 = lengthTwips(value, 1);
        else if (name == QLatin1String("x2")) x2 = lengthTwips(value, 0);
        else if (name == QLatin1String("y2")) y2 = lengthTwips(value, 1);
        else if (name != QLatin1String("fill") && name != QLatin1String("fill-opacity"))
            applyPresentation(name, value, style, nullptr);
    }));
    applyTransform(transform, styleTransform, own);
    // A line is stroked only; drawn as a path, its stroke width goes through
    // the transforms as a path's does.
    style.FillColor = -1;
    style.FillPaint.clear();
    const QString d = QStringLiteral("M%1 %2 L%3 %4").arg(px(x1), px(y1), px(x2), px(y2));
    return buildShape(shape, style, QString(), own, d, QStringLiteral("path"));
}

void SVGReader::chargeExpansion(qint64 work)
{
    m_expansionWork += std::max<qint64>(work, 0);
    if (m_expansionWork > m_expansionLimit)
        throw SvgRefusal(QStringLiteral("要素が多すぎます。"));
}

namespace {

// The id a use tag's href names ("#id"), empty for none.
QString hrefOf(QStringView tag)
{
    const qsizetype at = tag.indexOf(u"href");
    if (at < 0)
        return QString();
    qsizetype p = tag.indexOf(u'=', at);
    if (p < 0)
        return QString();
    ++p;
    while (p < tag.size() && tag[p].isSpace())
        ++p;
    if (p >= tag.size() || (tag[p] != u'"' && tag[p] != u'\''))
        return QString();
    const QChar quote = tag[p];
    const qsizetype end = tag.indexOf(quote, p + 1);
    if (end < 0 || p + 1 >= end || tag[p + 1] != u'#')
        return QString();
    return tag.mid(p + 2, end - p - 2).toString();
}

} // namespace

qint64 SVGReader::expansionLimitFor(qint64 length)
{
    return std::clamp(std::max<qint64>(length, 0) * kExpansionWorkPerCharacter, kMinExpansionWork, kMaxExpansionWork);
}

qint64 SVGReader::expansionCost(const QString &id, int depth)
{
    if (const auto known = m_expansionCost.constFind(id); known != m_expansionCost.constEnd())
        return *known;
    const auto it = m_ids.constFind(id);
    // Not followed: nothing to count.
    if (it == m_ids.constEnd() || it->kind != 2 || depth > kMaxUseDepth || m_costing.contains(id))
        return 0;
    const qsizetype from = std::clamp<qsizetype>(it->span.SIndex, 0, m_text.size());
    const qsizetype to = std::clamp<qsizetype>(it->span.EIndex, from, m_text.size());
    const QStringView part = QStringView(m_text).mid(from, to - from);
    m_costing.insert(id);
    // The text is read twice: once as the use's part, once by its shapes.
    qint64 cost = 2 * part.size();
    for (qsizetype p = part.indexOf(u'<'); p >= 0 && cost <= kMaxExpansionWork; p = part.indexOf(u'<', p + 1)) {
        qsizetype e = p + 1;
        while (e < part.size() && !part[e].isSpace() && part[e] != u'/' && part[e] != u'>')
            ++e;
        const QStringView name = part.mid(p + 1, e - p - 1);
        if (isShapeTag(name)) {
            cost += kExpandedShapeWork;
        } else if (name == u"use") {
            const qsizetype close = part.indexOf(u'>', e);
            const QString ref = hrefOf(part.mid(e, (close < 0 ? part.size() : close) - e));
            if (!ref.isEmpty())
                cost += expansionCost(ref, depth + 1);
        }
    }
    m_costing.remove(id);
    cost = std::min(cost, kMaxExpansionWork + 1);
    m_expansionCost.insert(id, cost);
    return cost;
}

bool SVGReader::ParseSvgUse(const QString &t, int &pos, SvgStyle style, int depth)
{
    takeFontSize(t, pos, style);
    const int useStart = int(t.lastIndexOf(QLatin1Char('<'), pos));
    const qint32 oldW = m_v.Width(), oldH = m_v.height();
    const std::size_t count = style.colMatrix->size();
    QString id, transform, styleTransform;
    qint32 x = 0, y = 0, useW = -1, useH = -1;
    backOntoEnd(pos, walkSvgAttributes(t, pos, [&](const QString &name, const QString &value) {
        QString fill;
        if (name == QLatin1String("fill"))
            applyGroupFill(value, style);
        else if (name == QLatin1String("style")) {
            ParseStyleAttributes(value, fill, style, &styleTransform);
            if (!fill.isEmpty())
                applyGroupFill(fill, style);
        }
        else if (name == QLatin1String("transform"))
            transform = value;
        else if (name == QLatin1String("x")) x = lengthTwips(value, 0);
        else if (name == QLatin1String("y")) y = lengthTwips(value, 1);
        else if (name == QLatin1String("width")) m_v.setWidth(useW = lengthTwips(value, 0));
        else if (name == QLatin1String("height")) m_v.setHeight(useH = lengthTwips(value, 1));
        else if (name == QLatin1String("xlink:href") || name == QLatin1String("href")) id = value.mid(1);
        else if (name != QLatin1String("style"))
            applyPresentation(name, value, style, nullptr);
    }));
    applyTransform(transform, styleTransform, *style.colMatrix);
    bool done = false;
    const std::optional<QPainterPath> outerClip = m_clip;
    // A use inside what it refers to, directly or through others, is not followed again.
    if (!id.isEmpty() && !m_activeUses.contains(id) && m_useDepth < kMaxUseDepth) {
        const auto target = m_ids.constFind(id);
        if (target != m_ids.constEnd() && target->kind == 2 &&
            QStringView(m_text).mid(target->span.SIndex).startsWith(QLatin1String("<symbol")) &&
            !symbolOverflows(target->span.SIndex))
            m_clip = symbolViewport(style, x, y, useW, useH);
        if (x != 0 || y != 0) {
            clsSvgMatrixData m;
            m.sftX = x;
            m.sftY = y;
            style.colMatrix->insert(style.colMatrix->begin(), m);
        }
        const auto it = m_ids.constFind(id);
        // A use inside the element it refers to would draw itself without end.
        const int here = m_offset + useStart;
        if (it != m_ids.constEnd() && it->kind == 2 && !(it->span.SIndex <= here && here < it->span.EIndex)) {
            if (m_expansionWork + expansionCost(id, m_useDepth) > m_expansionLimit)
                throw SvgRefusal(QStringLiteral("要素が多すぎます。"));
            chargeExpansion(it->span.EIndex - it->span.SIndex);
            const QString part = m_text.mid(it->span.SIndex, it->span.EIndex - it->span.SIndex);
            m_activeUses.insert(id);
            ++m_useDepth;
            const int oldOffset = m_offset;
            m_offset = it->span.SIndex;
            m_expandingSymbol = part.startsWith(QLatin1String("<symbol"));
            try {
                int p = 0;
                ParseSvgElements(part, p, style, nullptr, depth + 1);
                done = true;
            } catch (const SvgRefusal &) {
                m_activeUses.remove(id);
                --m_useDepth;
                m_offset = oldOffset;
                m_expandingSymbol = false;
                throw;
            } catch (const VantorError &) {
            }
            m_offset = oldOffset;
            m_expandingSymbol = false;
            m_activeUses.remove(id);
            --m_useDepth;
        }
    }
    m_clip = outerClip;
    while (style.colMatrix->size() > count)
        style.colMatrix->erase(style.colMatrix->begin());
    m_v.setWidth(oldW);
    m_v.setHeight(oldH);
    return done;
}

// ---- the file ------------------------------------------------------------

// Where the document's first element starts, past comments, instructions
// and declarations; -1 when it has none.
static int rootElementAt(const QString &t, int from)
{
    for (int lt = int(t.indexOf(QLatin1Char('<'), from)); lt >= 0; lt = int(t.indexOf(QLatin1Char('<'), lt + 1))) {
        const QStringView rest = QStringView(t).mid(lt + 1);
        if (rest.startsWith(u"!--")) {
            const int end = int(t.indexOf(QLatin1String("-->"), lt + 4));
            if (end < 0)
                return -1;
            lt = end + 2;
        } else if (!rest.startsWith(u'!') && !rest.startsWith(u'?') && !rest.startsWith(u'/')) {
            return lt;
        }
    }
    return -1;
}

// Whether the element whose tag opens at lt is named svg, with or without a
// prefix: a document whose root is another element holds no picture.
static bool isSvgElementAt(const QString &t, int lt)
{
    int end = lt + 1;
    while (end < t.size() && !t.at(end).isSpace() && t.at(end) != u'>' && t.at(end) != u'/')
        ++end;
    const QStringView name = QStringView(t).mid(lt + 1, end - lt - 1);
    const qsizetype colon = name.lastIndexOf(u':');
    return name.mid(colon + 1) == u"svg";
}

// Whether the element whose name has just been read ends before the text
// does: its attributes close their quotes and reach the tag's end, and each
// child does the same up to the element's end tag.
static bool elementEnds(const QString &t, int &pos, const QString &name, int depth)
{
    if (depth > kMaxSvgDepth)
        return false;
    QString sign, value;
    for (;;) {
        if (SkipSvgBlanks(t, pos) >= t.size())
            return false;
        sign = ReadSvgAttribute(t, pos, value);
        if (isTagEnd(sign))
            break;
        // An attribute is a name, "=" and a quoted value: anything else in a
        // tag is no well-formed document.
        if (pos < 1 || (t[pos - 1] != QLatin1Char('"') && t[pos - 1] != QLatin1Char('\'')))
            return false;
    }
    if (sign == kEmptyEnd)
        return true;
    return SkipSvgContent(t, pos, name, [&](const QString &tag) { return elementEnds(t, pos, tag, depth + 1); });
}

// The line (1-based) of the text that position pos stands on.
static qint32 svgLineAt(const QString &t, int pos)
{
    qint32 line = 1;
    const int end = std::min<int>(pos, int(t.size()));
    for (int i = 0; i < end; ++i)
        if (t[i] == QLatin1Char('\n') || (t[i] == QLatin1Char('\r') && (i + 1 >= t.size() || t[i + 1] != QLatin1Char('\n'))))
            ++line;
    return line;
}

bool SVGReader::LoadSVGFile(const QString &hostPath, const QString &extension)
{
    QByteArray bytes;
    // Each refusal keeps its reason (and where in the text it lies) for the
    // failure report.
    const auto refuse = [&hostPath](const QString &why) {
        NoteLoadRefusal(hostPath, why);
        return false;
    };
    const QString tooLarge = QStringLiteral("ファイルが大きすぎます（%1バイトまで）。").arg(kMaxSvgFileSize);
    if (QFileInfo(toHostPath(hostPath)).size() > kMaxSvgFileSize)
        return refuse(tooLarge);
    try {
        if (extension == QLatin1String("svg")) {
            if (!ReadFileBytesUpTo(bytes, hostPath, kMaxSvgFileSize))
                return refuse(QFileInfo(toHostPath(hostPath)).size() > kMaxSvgFileSize ? tooLarge
                                                                                    : QStringLiteral("ファイルを読み込めません。"));
        } else {
            QByteArray head(2, '\0');
            if (ReadFileHead(head, hostPath) < 2)
                return refuse(QStringLiteral("ファイルが短すぎます。"));
            const QString broken = QStringLiteral("圧縮されたデータを展開できません。");
            if (quint8(head[0]) == 0x78) {
                if (InflateFileToBytes(bytes, hostPath, kMaxSvgFileSize) != 0)
                    return refuse(broken);
            } else if (GunzipFileToBytes(bytes, hostPath, kMaxSvgFileSize) == 0) {
                return refuse(broken);
            }
        }
    } catch (const VantorError &e) {
        return refuse(e.description());
    }
    VectorProgressScope progress(hostPath);
    try {
        const QString head = fromAnsi(bytes.left(1024));
        bool utf8 = false;
        int declEnd = 0;
        const int xml = int(head.indexOf(QLatin1String("<?xml")));
        if (xml >= 0) {
            int p = xml + 5;
            for (;;) {
                QString value;
                const QString name = ReadSvgAttribute(head, p, value);
                if (isTagEnd(name) || p >= head.size())
                    break;
                if (name == QLatin1String("encoding") && value.toLower() == QLatin1String("utf-8"))
                    utf8 = true;
            }
        }
        m_text = utf8 ? UTF8ToStr(bytes) : fromAnsi(bytes);
        bytes.clear();
        m_expansionLimit = expansionLimitFor(m_text.size());
        m_v.setSvgText(m_text);
        const QString &T = m_text;
        if (xml >= 0) {
            const int at = int(T.indexOf(QLatin1String("?>"), int(T.indexOf(QLatin1String("<?xml")))));
            declEnd = at < 0 ? 0 : at + 2;
        }
        m_v.setInVector(std::make_shared<clsVectorData>());
        m_ids.clear();
        int after = declEnd;
        const int doctype = int(T.indexOf(QLatin1String("<!DOCTYPE"), declEnd));
        if (doctype >= 0) {
            const int gt = int(T.indexOf(QLatin1Char('>'), doctype));
            if (gt >= 0) {
                const int br = int(T.indexOf(QLatin1Char('['), doctype));
                if (br >= 0 && br < gt) {
                    const int close = int(T.indexOf(QLatin1Char(']'), br));
                    if (close >= 0) {
                        ParseEntityDecls(T.mid(br + 1, close - br));
                        after = close + 1;
                        expandEntities(after);
                    } else {
                        after = gt + 1;
                    }
                } else {
                    after = gt + 1;
                }
            }
        }
        const int svg = rootElementAt(T, after);
        const bool hasSvg = svg >= 0 && isSvgElementAt(T, svg);
        if (!hasSvg || !NormaliseSvgNamespaces(m_text, svg)) {
            m_ids.clear();
            return refuse(!hasSvg ? QStringLiteral("svg要素がありません。")
                                  : QStringLiteral("%1行目：svg要素の名前空間が不正です。").arg(svgLineAt(T, svg)));
        }
        m_v.setSvgText(m_text);
        int pos = svg + 4;
        SvgStyle style;
        m_drawNothing = false;
        m_clip.reset();
        m_layers.clear();
        m_cutNanos = 0;
        ParseSvgGroupAttributes(T, pos, style, QStringLiteral("svg"));
        PassSvgTag(T, pos);
        int indexPos = pos;
        IndexSvgIDs(T, indexPos, 0);
        IndexOtherSvgIDs(T, pos);
        if (!m_drawNothing) {
            if (style.Opacity < 255)
                asOnePicture(style.Opacity, [&] { ParseSvgElements(T, pos, style, &progress, 0); });
            else
                ParseSvgElements(T, pos, style, &progress, 0);
        }
        const auto &shapes = *m_v.inVector()->colShapeData;
        // A whole document that draws nothing (no children, no area, nothing
        // the reader draws) is the empty picture; one cut off before its root
        // ends is no document.
        int rootEnd = svg + 4;
        const bool ok = shapes.Count() > 0 || elementEnds(T, rootEnd, QStringLiteral("svg"), 0);
        if (ok && (m_v.Width() == 0 || m_v.height() == 0)) {
            qint32 xmax = 0, ymax = 0;
            for (int i = 1; i <= shapes.Count(); ++i) {
                const auto &r = *shapes.Item(i)->inSWFTShapeRecords;
                // What was drawn, without the stroke margin.
                if (r.EdgeLeft <= r.EdgeRight) {
                    xmax = std::max(xmax, r.EdgeRight);
                    ymax = std::max(ymax, r.EdgeBottom);
                }
            }
            if (m_v.Width() == 0)
                m_v.setWidth(xmax);
            if (m_v.height() == 0)
                m_v.setHeight(ymax);
        }
        m_v.setWidth(qint32((qint64(m_v.Width()) + SwfTwipsPerPixel - 1) / SwfTwipsPerPixel));
        m_v.setHeight(qint32((qint64(m_v.height()) + SwfTwipsPerPixel - 1) / SwfTwipsPerPixel));
        m_ids.clear();
        if (!ok && SkipSvgBlanks(T, rootEnd) >= T.size())
            return refuse(QStringLiteral("%1行目で始まるsvg要素が閉じないうちにファイルが終わっています。")
                              .arg(svgLineAt(T, svg)));
        if (!ok)
            return refuse(QStringLiteral("%1行目：タグが正しく書かれていません。").arg(svgLineAt(T, rootEnd)));
        return true;
    } catch (const SvgRefusal &e) {
        // A refusal of the whole document keeps its reason for the report.
        NoteLoadRefusal(hostPath, e.description());
        m_ids.clear();
        m_v.setInVector(std::make_shared<clsVectorData>());
        return false;
    } catch (const VantorError &e) {
        m_ids.clear();
        m_v.setInVector(std::make_shared<clsVectorData>());
        return refuse(e.description());
    }
}

} // namespace vantor
