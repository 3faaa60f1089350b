#include "platform/GlyphOutlines.h"

#include "platform/FontLookup.h"
#include "platform/fonts.h"
#include "platform/RegularFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cmath>
#include <mutex>

namespace vantor::fonts {

namespace {

struct Resolved {
    QByteArray file;
    int index = 0;
    bool synthBold = false, synthItalic = false;
};

// A font file held in memory for its face, which reads from the bytes for
// as long as it lives (every face is kept once opened); or why the file gave
// no face.
struct LoadedFace {
    FT_Face face = nullptr;
    QByteArray bytes;
    QString refusal;
};

std::mutex g_mutex;
FT_Library g_library = nullptr;
QHash<QString, LoadedFace> g_faces;     // file#index
QHash<QString, Resolved> g_resolved;    // request key

Resolved resolve(const FontRequest &req)
{
    const QString key = req.face + QLatin1Char('|') + QString::number(req.bold) + QString::number(req.italic);
    auto it = g_resolved.constFind(key);
    if (it != g_resolved.cend())
        return *it;
    Resolved r;
    QString family = resolveFamily(req.face);
    if (family.isEmpty())
        family = req.face;
    FaceQuery q;
    q.families << family;
    q.bold = req.bold;
    q.italic = req.italic;
    q.outlinesOnly = true;
    // fontconfig's current configuration: the faces the painter draws with.
    if (const std::optional<FaceMatch> m = FontLookup().match(q)) {
        r.file = m->file;
        r.index = m->index;
        // Whether the style must be made is decided from the face itself
        // (fontconfig's own synthesis rules relabel the match).
        r.synthBold = req.bold;
        r.synthItalic = req.italic;
    }
    g_resolved.insert(key, r);
    return r;
}

// The face of the file, read through the bounded reader of outside files:
// FreeType is handed the bytes and never opens the file itself, so that a
// named pipe, a device or a huge file named as a font is refused with its
// reason (kept in refusal) instead of waiting or reading without end.
FT_Face openFace(const QByteArray &file, int index, QString &refusal)
{
    if (file.isEmpty())
        return nullptr;
    if (!g_library && FT_Init_FreeType(&g_library) != 0)
        return nullptr;
    const QString path = QFile::decodeName(file);
    const QString key = path + QLatin1Char('#') + QString::number(index);
    auto it = g_faces.find(key);
    if (it == g_faces.end()) {
        LoadedFace loaded;
        FileBytes read = readRegularFile(path, kMaxFontFileBytes);
        if (!read.ok()) {
            loaded.refusal = refusalText(read);
        } else {
            loaded.bytes = std::move(read.bytes);
            FT_Face face = nullptr;
            if (FT_New_Memory_Face(g_library, reinterpret_cast<const FT_Byte *>(loaded.bytes.constData()),
                                   FT_Long(loaded.bytes.size()), FT_Long(index), &face)
                == 0)
                loaded.face = face;
            else
                loaded.refusal = QStringLiteral("フォントファイルとして読み込めません。");
        }
        if (!loaded.face)
            loaded.bytes.clear();
        it = g_faces.insert(key, std::move(loaded));
    }
    refusal = it->refusal;
    return it->face;
}

struct Walk {
    double scale;
    std::vector<GlyphPolygon> *out;
    FT_Vector last{};

    GlyphPoint pt(const FT_Vector *v) const { return {double(v->x) * scale, double(v->y) * scale}; }
    GlyphCurve &curve(int type)
    {
        auto &curves = out->back().curves;
        if (type == 1 && !curves.empty() && curves.back().type == 1)
            return curves.back();
        curves.push_back({type, {}});
        return curves.back();
    }
};

int moveTo(const FT_Vector *to, void *user)
{
    auto *w = static_cast<Walk *>(user);
    w->out->push_back({w->pt(to), {}});
    w->last = *to;
    return 0;
}

int lineTo(const FT_Vector *to, void *user)
{
    auto *w = static_cast<Walk *>(user);
    w->curve(1).points.push_back(w->pt(to));
    w->last = *to;
    return 0;
}

int conicTo(const FT_Vector *control, const FT_Vector *to, void *user)
{
    auto *w = static_cast<Walk *>(user);
    GlyphCurve &c = w->curve(2);
    c.points = {w->pt(control), w->pt(to)};
    w->last = *to;
    return 0;
}

// A cubic becomes quadratics: cut into pieces small enough that each one's
// best quadratic stays within a small fraction of a unit of it.
int cubicTo(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user)
{
    auto *w = static_cast<Walk *>(user);
    const GlyphPoint p0 = w->pt(&w->last), p1 = w->pt(c1), p2 = w->pt(c2), p3 = w->pt(to);
    const double dx = p3.x - 3 * p2.x + 3 * p1.x - p0.x, dy = p3.y - 3 * p2.y + 3 * p1.y - p0.y;
    const double err = std::sqrt(dx * dx + dy * dy) * std::sqrt(3.0) / 36.0;
    int n = int(std::ceil(std::cbrt(err / 0.2)));
    n = std::clamp(n, 1, 64);
    auto at = [&](double t) {
        const double u = 1 - t;
        return GlyphPoint{u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                          u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
    };
    auto tangent = [&](double t) {
        const double u = 1 - t;
        return GlyphPoint{3 * (u * u * (p1.x - p0.x) + 2 * u * t * (p2.x - p1.x) + t * t * (p3.x - p2.x)),
                          3 * (u * u * (p1.y - p0.y) + 2 * u * t * (p2.y - p1.y) + t * t * (p3.y - p2.y))};
    };
    for (int i = 0; i < n; ++i) {
        const double t0 = double(i) / n, t1 = double(i + 1) / n, h = t1 - t0;
        const GlyphPoint a = at(t0), b = at(t1), da = tangent(t0), db = tangent(t1);
        // The piece's own control points, then the midpoint quadratic.
        const GlyphPoint q1{a.x + da.x * h / 3, a.y + da.y * h / 3}, q2{b.x - db.x * h / 3, b.y - db.y * h / 3};
        const GlyphPoint control{(3 * (q1.x + q2.x) - a.x - b.x) / 4, (3 * (q1.y + q2.y) - a.y - b.y) / 4};
        w->out->back().curves.push_back({2, {control, b}});
    }
    w->last = *to;
    return 0;
}

} // namespace

namespace {

GlyphOutline outlineInFile(const Resolved &r, const FontRequest &font, char32_t ch)
{
    GlyphOutline g;
    FT_Face face = openFace(r.file, r.index, g.fontRefusal);
    if (!face)
        return g;
    g.fontFound = true;
    g.fontFile = QFileInfo(QString::fromUtf8(r.file)).canonicalFilePath();
    const auto *os2face = static_cast<TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const bool boldFace = (face->style_flags & FT_STYLE_FLAG_BOLD) || (os2face && os2face->usWeightClass >= 600);
    const bool italicFace = face->style_flags & FT_STYLE_FLAG_ITALIC;
    double up = 0, down = 0;
    if (auto *os2 = static_cast<TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF
        && os2->usWinAscent + os2->usWinDescent > 0) {
        up = os2->usWinAscent;
        down = os2->usWinDescent;
    } else {
        up = face->ascender;
        down = -face->descender;
    }
    if (up + down <= 0)
        up = face->units_per_EM;
    const double scale = double(font.cellHeight) / (up + down);
    g.ascent = int(std::lround(up * scale));
    g.descent = int(std::lround(down * scale));
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(ch));
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0
        || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return g;
    FT_Outline &outline = face->glyph->outline;
    double advance = double(face->glyph->advance.x);
    if (r.synthBold && !boldFace) {
        const FT_Pos strength = FT_Pos(face->units_per_EM / 24);
        FT_Outline_EmboldenXY(&outline, strength, strength);
        advance += double(strength);
    }
    if (r.synthItalic && !italicFace) {
        FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
        FT_Outline_Transform(&outline, &shear);
    }
    g.cellIncX = int(std::lround(advance * scale));
    Walk w{scale, &g.polygons};
    FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    FT_Outline_Decompose(&outline, &funcs, &w);
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    if (outline.n_points > 0) {
        g.originX = int(std::lround(double(box.xMin) * scale));
        g.originY = int(std::lround(double(box.yMax) * scale));
        g.blackBoxX = int(std::lround(double(box.xMax - box.xMin) * scale));
        g.blackBoxY = int(std::lround(double(box.yMax - box.yMin) * scale));
    }
    return g;
}

} // namespace

GlyphOutline glyphOutline(const FontRequest &font, char32_t ch)
{
    std::lock_guard lock(g_mutex);
    return outlineInFile(resolve(font), font, ch);
}

GlyphOutline glyphOutlineInFile(const QString &file, int index, const FontRequest &font, char32_t ch)
{
    std::lock_guard lock(g_mutex);
    Resolved r;
    r.file = QFile::encodeName(file);
    r.index = index;
    r.synthBold = font.bold;
    r.synthItalic = font.italic;
    return outlineInFile(r, font, ch);
}

} // namespace vantor::fonts
