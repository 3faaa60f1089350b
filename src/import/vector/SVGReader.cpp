#include "import/vector/SVGReader.h"

#include "foundation/AppFolder.h"
#include "foundation/Compression.h"
#include "foundation/Files.h"
#include "foundation/Geometry.h"
#include "foundation/Utf8Text.h"
#include "foundation/VantorError.h"
#include "import/vector/SvgPathData.h"
#include "import/vector/SvgScan.h"
#include "import/vector/SvgValues.h"
#include "import/vector/clsVector.h"
#include "platform/codepage.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTagDefineShape.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace vantor {
using codepage::fromAnsi;

namespace {

const QString kGt = QStringLiteral(">");
const QString kEmptyEnd = QStringLiteral("/>");

bool isTagEnd(const QString &name) { return name == kGt || name == kEmptyEnd || name == QLatin1String("?>"); }

// Leaves pos on the sign that ended the start tag, as the element routines expect.
void backOntoEnd(int &pos, const QString &name) { pos -= name == kEmptyEnd ? 2 : 1; }

void passTag(const QString &t, int &pos)
{
    const int g = int(t.indexOf(QLatin1Char('>'), pos));
    pos = g < 0 ? int(t.size()) : g + 1;
}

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

// Hands each attribute of a start tag to `each` (each costing itself only)
// and returns the sign that ended the tag, with pos just after it.
template <typename Each>
QString walkSvgAttributes(const QString &t, int &pos, Each &&each)
{
    for (;;) {
        QString value;
        const QString name = ReadSvgAttribute(t, pos, value);
        if (isTagEnd(name))
            return name;
        costsItself([&] { each(name, value); });
    }
}

// The same for the properties of a style value ("name: value; ...").
template <typename Each>
void walkSvgStyleProperties(const QString &text, Each &&each)
{
    int pos = 0;
    do {
        QString value;
        const QString name = ReadSvgStyleProperty(text, pos, value);
        if (name.isEmpty())
            return;
        costsItself([&] { each(name, value); });
    } while (pos < text.size() - 1);
}

// Appends a drawn outline to a shape's records. The outline's bounds with
// the stroke margin become the shape's; its bounds without the margin
// (the DefineShape4 edge bounds, and the image size when the document
// gives none) are taken over as well.
void appendOutline(clsSWFTShapeRecords &r, const clsSWFTShapeRecords &outline)
{
    r.AddRecordCollection(outline.colShapeRecords(), outline.XMin, outline.YMin, outline.XMax, outline.YMax);
    r.EdgeLeft = std::min(r.EdgeLeft, outline.EdgeLeft);
    r.EdgeTop = std::min(r.EdgeTop, outline.EdgeTop);
    r.EdgeRight = std::max(r.EdgeRight, outline.EdgeRight);
    r.EdgeBottom = std::max(r.EdgeBottom, outline.EdgeBottom);
}

qint32 opacityTimes(const QString &value, qint32 current) { return SvgRound(double(ParseSvgNumber(value)) * current); }

// Files bigger than this are refused before they are read, and a compressed
// one may not inflate beyond it.
constexpr qint64 kMaxSvgFileSize = 256LL * 1024 * 1024;

} // namespace

void SVGReader::addId(const QString &key, IdEntry e)
{
    // A second use of a name keeps the first: that one name is lost, not the image.
    if (!m_ids.contains(key))
        m_ids.insert(key, std::move(e));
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
    int used = 0;
    if (name == QLatin1String("stroke")) {
        style.StrokeColor = value == QLatin1String("none") ? -1 : ParseSvgColor(value);
    } else if (name == QLatin1String("stroke-width")) {
        style.StrokeWidth = ParseSvgLength(value, used, true);
    } else if (name == QLatin1String("stroke-linecap")) {
        style.LineCap = ParseLineCap(value);
    } else if (name == QLatin1String("stroke-linejoin") && lineJoin) {
        style.LineJoin = ParseLineJoin(value);
    } else if (name == QLatin1String("stroke-miterlimit")) {
        style.MiterLimit = SvgRound(double(ParseSvgNumber(value)) * 256);
    } else if (name == QLatin1String("opacity")) {
        style.Opacity = opacityTimes(value, style.Opacity);
    } else if (name == QLatin1String("fill-opacity") && fillOpacity) {
        style.FillOpacity = opacityTimes(value, style.FillOpacity);
    } else if (name == QLatin1String("stroke-opacity")) {
        style.StrokeOpacity = opacityTimes(value, style.StrokeOpacity);
    } else if (name == QLatin1String("fill") && fillText) {
        *fillText = value;
    } else {
        return false;
    }
    return true;
}

void SVGReader::ParseStyleAttributes(QString styleText, QString &fillText, SvgStyle &style)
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
        applyPresentation(name, value, style, &fillText);
    });
}

void SVGReader::applyGroupFill(const QString &value, SvgStyle &style)
{
    if (value == QLatin1String("none"))
        style.FillColor = -1;
    else if (!value.startsWith(QLatin1String("url")))
        style.FillColor = ParseSvgColor(value);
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
    QString transform, id, width, height;
    bool hasViewBox = false;
    qint32 vb[4] = {0, 0, 0, 0};
    backOntoEnd(pos, walkSvgAttributes(t, pos, [&](const QString &name, const QString &value) {
        QString fill;
        if (name == QLatin1String("fill")) {
            applyGroupFill(value, style);
        } else if (name == QLatin1String("style")) {
            ParseStyleAttributes(value, fill, style);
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
        m_v.setWidth((W / 20) * 20);
        m_v.setHeight((H / 20) * 20);
    }
    if (hasViewBox) {
        clsSvgMatrixData m;
        const float sx = float(m_v.Width()) / float(vb[2]), sy = float(m_v.height()) / float(vb[3]);
        const float s = std::min(sx, sy);
        if (std::isfinite(s)) {
            m.ScaleX = m.ScaleY = s;
            style.ViewScale *= s;
            m.sftX = SvgRound(SvgRound(m_v.Width() - double(s) * vb[2]) / 2 - double(s) * vb[0]);
            m.sftY = SvgRound(SvgRound(m_v.height() - double(s) * vb[3]) / 2 - double(s) * vb[1]);
            style.colMatrix->insert(style.colMatrix->begin(), m);
        }
    }
    if (!transform.isEmpty())
        costsItself([&] { ParseTransform(transform, *style.colMatrix); });
    return id;
}

// ---- passes --------------------------------------------------------------

void SVGReader::IndexSvgIDs(const QString &t, int &pos, int depth)
{
    if (depth > kMaxSvgDepth)
        throw SvgRefusal(QStringLiteral("要素の入れ子が深すぎます。"));
    for (;;) {
        const QString name = NextSvgTag(t, pos);
        const int spanStart = int(t.lastIndexOf(QLatin1Char('<'), std::min(pos, int(t.size()) - 1)));
        if (name.isEmpty() || name == QLatin1String("/svg"))
            return;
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
            passTag(t, pos);
            return;
        } else if (name == QLatin1String("a") || name == QLatin1String("/a") || name == QLatin1String("defs") ||
                   name == QLatin1String("/defs")) {
            passTag(t, pos);
            continue;
        } else if (name == QLatin1String("linearGradient") || name == QLatin1String("radialGradient")) {
            if (!DefineGradient(t, pos, name == QLatin1String("linearGradient")))
                return;
            continue;
        } else if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('?')) ||
                   name.startsWith(QLatin1Char('!'))) {
            passTag(t, pos);
            continue;
        } else {
            if (name == QLatin1String("use") || name == QLatin1String("path") || name == QLatin1String("polyline") ||
                name == QLatin1String("polygon") || name == QLatin1String("rect") || name == QLatin1String("line"))
                id = GetSvgIdAttribute(t, pos);
            if (!SkipSvgElement(t, pos, name))
                return;
        }
        if (!id.isEmpty()) {
            IdEntry e;
            e.kind = 2;
            e.span = {spanStart, pos};
            addId(id, e);
        }
    }
}

void SVGReader::AddSvgShape(const clsSWFTagDefineShape &shape)
{
    m_v.inVector()->colShapeData->Add(ShapeDataOf(shape));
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
        if (name == QLatin1String("g") || name == QLatin1String("symbol")) {
            SvgStyle copy = style;
            const std::size_t count = style.colMatrix->size();
            ParseSvgGroupAttributes(t, pos, copy, name);
            if (!(pos < t.size() && t[pos] == QLatin1Char('/'))) {
                passTag(t, pos);
                ParseSvgElements(t, pos, copy, bar, depth + 1);
            } else {
                passTag(t, pos);
            }
            while (style.colMatrix->size() > count)
                style.colMatrix->erase(style.colMatrix->begin());
        } else if (name == QLatin1String("/g") || name == QLatin1String("/symbol")) {
            passTag(t, pos);
            return;
        } else if (name == QLatin1String("a") || name == QLatin1String("/a") || name == QLatin1String("switch") ||
                   name == QLatin1String("/switch") || name.startsWith(QLatin1Char('/')) ||
                   name.startsWith(QLatin1Char('?')) || name.startsWith(QLatin1Char('!'))) {
            passTag(t, pos);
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
            }
            if (!SkipSvgElement(t, pos, name))
                return;
        }
        if (bar)
            bar->Disp(pos + 1, int(t.size()));
    }
}

// ---- gradients -----------------------------------------------------------

bool SVGReader::DefineGradient(const QString &t, int &pos, bool linear)
{
    const QString tagName = linear ? QStringLiteral("linearGradient") : QStringLiteral("radialGradient");
    const QString id = GetSvgIdAttribute(t, pos);
    if (id.isEmpty())
        return SkipSvgElement(t, pos, tagName);
    auto g = std::make_shared<clsSvgGradientData>();
    g->GradName = linear ? QStringLiteral("Linear") : QStringLiteral("Radial");
    PointF p1 = linear ? PointF{0, 0} : PointF{0.5f, 0.5f};
    PointF p2 = linear ? PointF{1, 0} : PointF{0.5f, 0.5f};
    bool fSet = false;
    const bool selfClosing = walkSvgAttributes(t, pos, [&](const QString &name, const QString &value) {
        auto coord = [&](float &target) {
            target = ParseSvgNumber(value);
            g->blPercent = value.endsWith(QLatin1Char('%'));
        };
        if (name == QLatin1String("gradientUnits"))
            g->blUserSpace = value == QLatin1String("userSpaceOnUse");
        else if (linear && name == QLatin1String("x1")) coord(p1.x);
        else if (linear && name == QLatin1String("y1")) coord(p1.y);
        else if (linear && name == QLatin1String("x2")) coord(p2.x);
        else if (linear && name == QLatin1String("y2")) coord(p2.y);
        else if (!linear && name == QLatin1String("cx")) coord(p1.x);
        else if (!linear && name == QLatin1String("cy")) coord(p1.y);
        else if (!linear && name == QLatin1String("r")) coord(g->r);
        else if (!linear && name == QLatin1String("fx")) { coord(p2.x); fSet = true; }
        else if (!linear && name == QLatin1String("fy")) { coord(p2.y); fSet = true; }
        else if (name == QLatin1String("xlink:href") || name == QLatin1String("href"))
            g->linkName = value.mid(1);
        else if (name == QLatin1String("spreadMethod"))
            g->SpreadType = value == QLatin1String("reflect") ? 1 : value == QLatin1String("repeat") ? 2 : 0;
        else if (name == QLatin1String("gradientTransform"))
            ParseTransform(value, g->colGradientMatrix);
    }) == kEmptyEnd;
    (void)fSet;
    g->GradPoint1 = p1;
    g->GradPoint2 = p2;
    bool more = true;
    if (!selfClosing) {
        if (g->linkName.isEmpty()) {
            ParseGradientStops(t, pos, *g);
        } else {
            // Children of a linking gradient are not used.
            for (;;) {
                const QString name = NextSvgTag(t, pos);
                if (name.isEmpty()) {
                    more = false;
                    break;
                }
                if (name == QLatin1Char('/') + tagName) {
                    passTag(t, pos);
                    break;
                }
                if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('!')) ||
                    name.startsWith(QLatin1Char('?')))
                    passTag(t, pos);
                else if (!SkipSvgElement(t, pos, name)) {
                    more = false;
                    break;
                }
            }
        }
    }
    IdEntry e;
    e.kind = 3;
    e.gradient = g;
    addId(id, e);
    return more && pos < t.size();
}

void SVGReader::ParseGradientStops(const QString &t, int &pos, clsSvgGradientData &g)
{
    qint32 offset = 0;
    for (;;) {
        const QString name = NextSvgTag(t, pos);
        if (name.isEmpty())
            return;
        if (name == QLatin1String("/linearGradient") || name == QLatin1String("/radialGradient")) {
            passTag(t, pos);
            return;
        }
        if (name == QLatin1String("stop")) {
            qint32 colour = 0, opacity = 255;
            walkSvgAttributes(t, pos, [&](const QString &attr, const QString &value) {
                if (attr == QLatin1String("stop-color")) {
                    colour = ParseSvgColor(value);
                } else if (attr == QLatin1String("stop-opacity")) {
                    opacity = SvgRound(double(ParseSvgNumber(value)) * 255);
                } else if (attr == QLatin1String("offset")) {
                    offset = SvgRound(double(ParseSvgNumber(value)) * 255);
                } else if (attr == QLatin1String("style")) {
                    walkSvgStyleProperties(value, [&](const QString &prop, const QString &v) {
                        if (prop == QLatin1String("stop-color"))
                            colour = ParseSvgColor(v);
                        else if (prop == QLatin1String("stop-opacity"))
                            opacity = SvgRound(double(ParseSvgNumber(v)) * 255);
                    });
                }
            });
            g.ColorTbl.push_back(colour);
            g.OpacityTbl.push_back(opacity);
            g.ColorPosTbl.push_back(offset);
            if (g.ColorTbl.size() > 4096)
                throw SvgRefusal(QStringLiteral("グラデーションの色が多すぎます。"));
        } else if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('!')) ||
                   name.startsWith(QLatin1Char('?'))) {
            // The end tag of a stop, and the like.
            passTag(t, pos);
        } else if (!SkipSvgElement(t, pos, name)) {
            return;
        }
    }
}

bool SVGReader::resolveLink(clsSvgGradientData &g, int depth)
{
    if (g.linkName.isEmpty())
        return !g.ColorTbl.empty();
    if (depth > kMaxUseDepth)
        return false;
    const auto it = m_ids.find(g.linkName);
    if (it == m_ids.end() || it->kind != 3 || it->gradient.get() == &g)
        return false;
    // Links on links are followed, so a chain of gradients shares its stops.
    if (!resolveLink(*it->gradient, depth + 1))
        return false;
    g.ColorTbl = it->gradient->ColorTbl;
    g.ColorPosTbl = it->gradient->ColorPosTbl;
    g.OpacityTbl = it->gradient->OpacityTbl;
    g.linkName.clear();
    return !g.ColorTbl.empty();
}

PointF SVGReader::gradientUnits(const clsSvgGradientData &g, PointF p, qint32 x, qint32 y, qint32 w, qint32 h,
                                float s) const
{
    if (!g.blUserSpace)
        return PointF{float(x + double(p.x) * w), float(y + double(p.y) * h)};
    if (!g.blPercent)
        return PointF{p.x * 20, p.y * 20};
    return PointF{float(double(p.x) * m_v.Width() * s), float(double(p.y) * m_v.height() * s)};
}

static std::vector<quint32> alphaColours(const clsSvgGradientData &g, qint32 alpha)
{
    std::vector<quint32> out;
    for (std::size_t i = 0; i < g.ColorTbl.size(); ++i)
        out.push_back((quint32(g.ColorTbl[i]) & 0xFFFFFFu) | (quint32(g.OpacityTbl[i] * alpha / 255) << 24));
    return out;
}

static qint32 addGradientFill(clsSWFTagDefineShape &shape, qint32 mode, std::vector<quint32> colours,
                              const std::vector<qint32> &ratios, qint32 spread, qint32 cx, qint32 cy, qint32 angle,
                              float sx, float sy, float kx, float ky)
{
    auto f = std::make_shared<clsSWFTFillStyle>();
    f->setFillMode(mode);
    auto &g = f->body<clsSWFTFillLinearRadial>();
    g.spreadMode = spread;
    g.ColorTbl = std::move(colours);
    g.ColorPosTbl.assign(ratios.begin(), ratios.end());
    g.GradCenterX = cx;
    g.GradCenterY = cy;
    g.GradAngle = float(angle);
    const float minScale = 0.0006103515625f;
    g.GradScaleX = std::isnan(sx) || sx < minScale ? minScale : sx;
    g.GradScaleY = std::isnan(sy) || sy < minScale ? minScale : sy;
    g.skewX2 = kx;
    g.skewY2 = ky;
    return shape.AddNewFillStyle(f);
}

static void mapAll(PointF &p, const clsSvgGradientData &g, const SvgMatrixList &own, const SvgMatrixList &stack)
{
    MapSvgPointF(p.x, p.y, g.colGradientMatrix, {});
    MapSvgPointF(p.x, p.y, own, stack);
}

static float dist(PointF a, PointF b) { return float(std::hypot(double(b.x) - a.x, double(b.y) - a.y)); }

qint32 SVGReader::MakeLinearGradientFill(clsSWFTagDefineShape &shape, clsSvgGradientData &g, qint32 alpha,
                                         const SvgMatrixList &own, const SvgMatrixList &stack, qint32 x, qint32 y,
                                         qint32 w, qint32 h, float invScale)
{
    if (!resolveLink(g, 0))
        return 0;
    const PointF a = g.GradPoint1, b = g.GradPoint2;
    const PointF r = RotatePoint(b.x - a.x, b.y - a.y, -90);
    PointF p1 = gradientUnits(g, a, x, y, w, h, invScale), p2 = gradientUnits(g, b, x, y, w, h, invScale);
    PointF p3 = gradientUnits(g, PointF{a.x + r.x, a.y + r.y}, x, y, w, h, invScale);
    mapAll(p1, g, own, stack);
    mapAll(p2, g, own, stack);
    mapAll(p3, g, own, stack);
    float angle, L1;
    const float L2 = std::fabs(p2.y - p1.y);
    if (g.blUserSpace && g.blPercent) {
        angle = VectorAngleDeg(p2, p1) - 90;
        L1 = dist(p1, p2);
    } else {
        angle = VectorAngleDeg(p3, p1);
        L1 = std::fabs(SkewedLength(p2.x - p1.x, p1.y - p2.y, angle + 90));
        float d = VectorAngleDeg(p2, p1) - angle;
        while (d < 0)
            d += 360;
        if (d > 180)
            angle += angle <= 180 ? 180 : -180;
    }
    return addGradientFill(shape, 1, alphaColours(g, alpha), g.ColorPosTbl, g.SpreadType,
                           SvgRound(double(p1.x) + p2.x) / 2, SvgRound(double(p1.y) + p2.y) / 2, SvgRound(angle),
                           L1 / 32768, L2 / 32768, 0, 0);
}

qint32 SVGReader::MakeRadialGradientFill(clsSWFTagDefineShape &shape, clsSvgGradientData &g, qint32 alpha,
                                         const SvgMatrixList &own, const SvgMatrixList &stack, qint32 x, qint32 y,
                                         qint32 w, qint32 h, float invScale)
{
    if (!resolveLink(g, 0))
        return 0;
    PointF C = gradientUnits(g, g.GradPoint1, x, y, w, h, invScale);
    float rx, ry;
    if (!g.blUserSpace) {
        rx = g.r * w, ry = g.r * h;
    } else if (!g.blPercent) {
        rx = ry = g.r * 20;
    } else {
        rx = float(double(g.r) * m_v.Width() * invScale), ry = float(double(g.r) * m_v.height() * invScale);
    }
    PointF X{C.x + rx, C.y}, Y{C.x, C.y + ry};
    mapAll(C, g, own, stack);
    mapAll(X, g, own, stack);
    mapAll(Y, g, own, stack);
    const float ta = VectorAngleDeg(X, C), tb = VectorAngleDeg(Y, C);
    float d = tb - ta;
    while (d < 0)
        d += 360;
    const float skew = d <= 180 ? 90 - d : 270 - d;
    const float angle = ta - 90;
    float Lx = dist(C, X);
    float Ly = std::fabs(SkewedLength(Y.x - C.x, C.y - Y.y, angle));
    const float t = float(std::tan(double(skew) * kPi / 180));
    float k;
    if (g.blUserSpace && g.blPercent) {
        Lx = Ly = (Lx + Ly) / 2;
        k = t;
    } else {
        k = t * Ly / Lx;
    }
    return addGradientFill(shape, 2, alphaColours(g, alpha), g.ColorPosTbl, g.SpreadType, SvgRound(C.x),
                           SvgRound(C.y), SvgRound(angle), Lx / 16384, Ly / 16384, k, 0);
}

// ---- shapes --------------------------------------------------------------

qint32 SVGReader::makeFill(clsSWFTagDefineShape &shape, const QString &fillText, const SvgStyle &style,
                           const SvgMatrixList &own, qint32 x, qint32 y, qint32 w, qint32 h)
{
    const qint32 alpha = style.FillOpacity * style.Opacity / 255;
    auto solid = [&](qint32 rgb) { return AddSolidFill(shape, (quint32(rgb) & 0xFFFFFFu) | (quint32(alpha) << 24)); };
    if (fillText.isEmpty())
        return style.FillColor >= 0 ? solid(style.FillColor) : 0;
    if (fillText == QLatin1String("none"))
        return 0;
    if (fillText.startsWith(QLatin1String("url"))) {
        const auto it = m_ids.find(ParseSvgUrlRef(fillText));
        if (it == m_ids.end() || it->kind != 3)
            return solid(0);
        auto &g = *it->gradient;
        const float inv = 1.0f / style.ViewScale;
        return g.GradName == QLatin1String("Linear")
                   ? MakeLinearGradientFill(shape, g, alpha, own, *style.colMatrix, x, y, w, h, inv)
                   : MakeRadialGradientFill(shape, g, alpha, own, *style.colMatrix, x, y, w, h, inv);
    }
    return solid(ParseSvgColor(fillText));
}

void SVGReader::addLine(clsSWFTagDefineShape &shape, const SvgStyle &style, qint32 width, qint32 startCap, qint32 miter)
{
    const qint32 alpha = style.StrokeOpacity * style.Opacity / 255;
    const quint32 colour = (quint32(style.StrokeColor) & 0xFFFFFFu) | (quint32(alpha) << 24);
    qint32 n;
    if (style.LineCap == 0 && style.LineJoin == 0) {
        n = shape.AddNewLineStyle(width, colour);
    } else {
        n = shape.AddNewLineStyle2(width, colour, startCap, style.LineJoin, startCap, false, false, false, false,
                                   miter, nullptr);
        shape.Ver = 4;
    }
    shape.ShapeRecords->SetLine(n);
}

bool SVGReader::ParseSvgPath(const QString &t, int &pos, clsSWFTagDefineShape &shape, SvgStyle style, const QString &tag)
{
    SvgMatrixList own;
    QString fillText, geometry;
    backOntoEnd(pos, walkSvgAttributes(t, pos, [&](const QString &name, const QString &value) {
        if (name == QLatin1String("style"))
            ParseStyleAttributes(value, fillText, style);
        else if (name == QLatin1String("transform"))
            ParseTransform(value, own);
        else if (name == QLatin1String("d") || name == QLatin1String("points"))
            geometry = value;
        else
            applyPresentation(name, value, style, &fillText);
    }));
    if (geometry.isEmpty())
        return false;
    const qint32 fillNo = (!fillText.isEmpty() || style.FillColor >= 0) ? shape.colFillStyles->Count() + 1 : 0;
    const bool stroked = style.StrokeColor >= 0 && style.StrokeWidth >= 1;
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
    if (b.right == b.left && b.bottom == b.top)
        return false;
    if (b.left > b.right)
        return false;
    const qint32 fill = makeFill(shape, fillText, style, own, b.left, b.top, SvgLong(qint64(b.right) - b.left),
                                 SvgLong(qint64(b.bottom) - b.top));
    clsSWFTShapeRecords &r = *shape.ShapeRecords;
    r.SetFill0(fill);
    if (!stroked) {
        r.SetLine(0);
    } else {
        const PointF s = GetSvgMatrixScale(own, stack);
        addLine(shape, style, SvgRound((double(s.x) + s.y) * style.StrokeWidth) / 2, style.LineCap, style.MiterLimit);
    }
    appendOutline(r, *outline);
    return true;
}

// Reads a length attribute (twips) into the slot of its name; false for other names.
struct LengthSlot {
    const char *name;
    qint32 *target;
};
static bool readLength(const QString &name, const QString &value, std::initializer_list<LengthSlot> slots)
{
    for (const auto &slot : slots)
        if (name == QLatin1String(slot.name)) {
            int used = 0;
            *slot.target = ParseSvgLength(value, used, true);
            return true;
        }
    return false;
}

bool SVGReader::ParseSvgRect(const QString &t, int &pos, clsSWFTagDefineShape &shape, SvgStyle style)
{
    SvgMatrixList own;
    QString fillText;
    qint32 x = 0, y = 0, w = 0, h = 0;
    backOntoEnd(pos, walkSvgAttributes(t, pos, [&](const QString &name, const QString &value) {
        if (name == QLatin1String("style"))
            ParseStyleAttributes(value, fillText, style);
        else if (name == QLatin1String("transform"))
            ParseTransform(value, own);
        else if (readLength(name, value, {{"x", &x}, {"y", &y}, {"width", &w}, {"height", &h}})) {
        } else if (name == QLatin1String("rx") || name == QLatin1String("ry")) {
            if (SvgRound(ParseSvgNumber(value)) > 0)
                style.LineJoin = 0;
        } else
            applyPresentation(name, value, style, &fillText);
    }));
    if (w == 0 && h == 0)
        return false;
    auto outline = std::make_shared<clsSWFTShapeRecords>();
    if (style.StrokeColor >= 0)
        outline->LineWidth = style.StrokeWidth / 2;
    const SvgMatrixList &stack = *style.colMatrix;
    const qint32 right = SvgLong(qint64(x) + w), bottom = SvgLong(qint64(y) + h);
    SvgPoint c[4] = {{x, y}, {right, y}, {right, bottom}, {x, bottom}};
    for (auto &p : c)
        MapSvgPoint(p.x, p.y, own, stack);
    outline->MovePenTo(c[0].x, c[0].y);
    for (int i = 1; i < 4; ++i)
        outline->DrawLineTo(c[i].x, c[i].y);
    outline->DrawLineTo(c[0].x, c[0].y);
    const double tw = SvgRound(std::hypot(double(c[1].x) - c[0].x, double(c[1].y) - c[0].y));
    const double th = SvgRound(std::hypot(double(c[3].x) - c[0].x, double(c[3].y) - c[0].y));
    const qint32 fill = makeFill(shape, fillText, style, own, x, y, w, h);
    clsSWFTShapeRecords &r = *shape.ShapeRecords;
    r.SetFill0(fill);
    if (style.StrokeColor < 0 || style.StrokeWidth < 1) {
        r.SetLine(0);
    } else {
        const double sw = style.StrokeWidth;
        const qint32 width = w == 0   ? SvgRound(th / h * sw)
                             : h == 0 ? SvgRound(tw / w * sw)
                                      : SvgRound((tw / w + th / h) * sw) / 2;
        const qint32 miter = style.LineJoin == 2 ? SvgRound(width * 1.41421356) : style.MiterLimit;
        addLine(shape, style, width, 1, miter);
    }
    appendOutline(r, *outline);
    return true;
}

bool SVGReader::ParseSvgLine(const QString &t, int &pos, clsSWFTagDefineShape &shape, SvgStyle style)
{
    SvgMatrixList own;
    QString fillText;
    qint32 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    backOntoEnd(pos, walkSvgAttributes(t, pos, [&](const QString &name, const QString &value) {
        if (name == QLatin1String("style"))
            ParseStyleAttributes(value, fillText, style);
        else if (name == QLatin1String("transform"))
            ParseTransform(value, own);
        else if (readLength(name, value, {{"x1", &x1}, {"y1", &y1}, {"x2", &x2}, {"y2", &y2}})) {
        } else if (name != QLatin1String("fill") && name != QLatin1String("fill-opacity"))
            applyPresentation(name, value, style, nullptr, false, false);
    }));
    auto outline = std::make_shared<clsSWFTShapeRecords>();
    if (style.StrokeColor >= 0)
        outline->LineWidth = style.StrokeWidth / 2;
    const SvgMatrixList &stack = *style.colMatrix;
    SvgPoint a{x1, y1}, b{x2, y2};
    MapSvgPoint(a.x, a.y, own, stack);
    MapSvgPoint(b.x, b.y, own, stack);
    outline->MovePenTo(a.x, a.y);
    outline->DrawLineTo(b.x, b.y);
    clsSWFTShapeRecords &r = *shape.ShapeRecords;
    r.SetFill0(0);
    if (style.StrokeColor < 0 || style.StrokeWidth < 1) {
        r.SetLine(0);
    } else {
        qint32 width = style.StrokeWidth;
        const double dx = double(x2) - x1, dy = double(y2) - y1;
        if (dx != 0 || dy != 0) {
            // The extent with the stroke margin.
            const double ew = outline->BoundsWidth(), eh = outline->BoundsHeight();
            width = SvgRound(std::sqrt(ew * ew + eh * eh) / std::sqrt(dx * dx + dy * dy) * width);
        }
        addLine(shape, style, width, style.LineCap, style.MiterLimit);
    }
    appendOutline(r, *outline);
    return true;
}

bool SVGReader::ParseSvgUse(const QString &t, int &pos, SvgStyle style, int depth)
{
    const qint32 oldW = m_v.Width(), oldH = m_v.height();
    const std::size_t count = style.colMatrix->size();
    QString id;
    qint32 x = 0, y = 0;
    backOntoEnd(pos, walkSvgAttributes(t, pos, [&](const QString &name, const QString &value) {
        int used = 0;
        if (name == QLatin1String("fill"))
            applyGroupFill(value, style);
        else if (name == QLatin1String("transform"))
            ParseTransform(value, *style.colMatrix);
        else if (name == QLatin1String("x")) x = ParseSvgLength(value, used, true);
        else if (name == QLatin1String("y")) y = ParseSvgLength(value, used, true);
        else if (name == QLatin1String("width")) m_v.setWidth(ParseSvgLength(value, used, true));
        else if (name == QLatin1String("height")) m_v.setHeight(ParseSvgLength(value, used, true));
        else if (name == QLatin1String("xlink:href") || name == QLatin1String("href")) id = value.mid(1);
        else if (name != QLatin1String("style"))
            applyPresentation(name, value, style, nullptr);
    }));
    bool done = false;
    // A use inside what it refers to, directly or through others, is not followed again.
    if (!id.isEmpty() && !m_activeUses.contains(id) && m_useDepth < kMaxUseDepth) {
        if (x != 0 || y != 0) {
            clsSvgMatrixData m;
            m.sftX = x;
            m.sftY = y;
            style.colMatrix->insert(style.colMatrix->begin(), m);
        }
        const auto it = m_ids.constFind(id);
        if (it != m_ids.constEnd() && it->kind == 2) {
            const QString part = m_text.mid(it->span.SIndex, it->span.EIndex - it->span.SIndex);
            m_activeUses.insert(id);
            ++m_useDepth;
            try {
                int p = 0;
                ParseSvgElements(part, p, style, nullptr, depth + 1);
                done = true;
            } catch (const SvgRefusal &) {
                m_activeUses.remove(id);
                --m_useDepth;
                throw;
            } catch (const VantorError &) {
            }
            m_activeUses.remove(id);
            --m_useDepth;
        }
    }
    while (style.colMatrix->size() > count)
        style.colMatrix->erase(style.colMatrix->begin());
    m_v.setWidth(oldW);
    m_v.setHeight(oldH);
    return done;
}

// ---- the file ------------------------------------------------------------

bool SVGReader::LoadSVGFile(const QString &hostPath, const QString &extension)
{
    QByteArray bytes;
    if (QFileInfo(toHostPath(hostPath)).size() > kMaxSvgFileSize)
        return false;
    try {
        if (extension == QLatin1String("svg")) {
            if (!ReadFileBytes(bytes, hostPath))
                return false;
        } else {
            QByteArray head(2, '\0');
            if (ReadFileHead(head, hostPath) < 2)
                return false;
            if (quint8(head[0]) == 0x78) {
                if (InflateFileToBytes(bytes, hostPath, kMaxSvgFileSize) != 0)
                    return false;
            } else if (GunzipFileToBytes(bytes, hostPath, kMaxSvgFileSize) == 0) {
                return false;
            }
        }
    } catch (const VantorError &) {
        return false;
    }
    VectorProgressScope progress(hostPath);
    try {
        const QString head = fromAnsi(bytes.left(1024));
        bool utf8 = false;
        int declEnd = 0;
        const int xml = int(head.indexOf(QLatin1String("<?xml")));
        if (xml >= 0) {
            int p = xml;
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
                    } else {
                        after = gt + 1;
                    }
                } else {
                    after = gt + 1;
                }
            }
        }
        const int svg = int(T.indexOf(QLatin1String("<svg"), after));
        if (svg < 0) {
            m_ids.clear();
            return false;
        }
        int pos = svg + 4;
        SvgStyle style;
        ParseSvgGroupAttributes(T, pos, style, QStringLiteral("svg"));
        passTag(T, pos);
        int indexPos = pos;
        IndexSvgIDs(T, indexPos, 0);
        ParseSvgElements(T, pos, style, &progress, 0);
        const auto &shapes = *m_v.inVector()->colShapeData;
        const bool ok = shapes.Count() > 0;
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
        m_v.setWidth(qint32((qint64(m_v.Width()) + 19) / 20));
        m_v.setHeight(qint32((qint64(m_v.height()) + 19) / 20));
        m_ids.clear();
        return ok;
    } catch (const VantorError &) {
        m_ids.clear();
        m_v.setInVector(std::make_shared<clsVectorData>());
        return false;
    }
}

} // namespace vantor
