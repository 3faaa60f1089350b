#include "platform/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <QFile>
#include <QFileInfo>

namespace vantor::fonts {

namespace {

struct ConfigDeleter {
    void operator()(FcConfig *c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8 *utf8(const QByteArray &b) { return reinterpret_cast<const FcChar8 *>(b.constData()); }

QByteArray stringOf(FcPattern *p, const char *object)
{
    FcChar8 *s = nullptr;
    return FcPatternGetString(p, object, 0, &s) == FcResultMatch ? QByteArray(reinterpret_cast<const char *>(s))
                                                                 : QByteArray();
}

Pattern patternFor(const FaceQuery &q)
{
    Pattern p(FcPatternCreate());
    if (!p)
        return p;
    for (const QString &family : q.families)
        FcPatternAddString(p.get(), FC_FAMILY, utf8(family.toUtf8()));
    if (!q.language.isEmpty())
        FcPatternAddString(p.get(), FC_LANG, utf8(q.language.toUtf8()));
    if (q.bold)
        FcPatternAddInteger(p.get(), FC_WEIGHT, *q.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    if (q.italic)
        FcPatternAddInteger(p.get(), FC_SLANT, *q.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (q.outlinesOnly)
        FcPatternAddBool(p.get(), FC_OUTLINE, FcTrue);
    return p;
}

// The request as the configuration rewrites it, with fontconfig's defaults
// filled in: what a match or a sort is asked.
Pattern substituted(FcConfig *cfg, const FaceQuery &query)
{
    Pattern pattern = patternFor(query);
    if (!pattern || !FcConfigSubstitute(cfg, pattern.get(), FcMatchPattern))
        return nullptr;
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// A sorted list holds bitmap faces whatever the request asked.
bool isOutline(FcPattern *font)
{
    FcBool outline = FcFalse;
    return FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || outline;
}

FaceMatch faceOf(FcPattern *font)
{
    FaceMatch m;
    m.family = QString::fromUtf8(stringOf(font, FC_FAMILY));
    m.file = stringOf(font, FC_FILE);
    FcPatternGetInteger(font, FC_INDEX, 0, &m.index);
    int spacing = FC_PROPORTIONAL;
    m.listedFixedPitch = FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_DUAL;
    return m;
}

} // namespace

// A configuration of the lookup's own (null when fontconfig could not load one).
struct FontLookup::Config {
    std::unique_ptr<FcConfig, ConfigDeleter> config;
};

FontLookup::FontLookup() = default;
FontLookup::FontLookup(std::unique_ptr<Config> own) : m_own(std::move(own)) {}
FontLookup::~FontLookup() = default;
FontLookup::FontLookup(FontLookup &&) noexcept = default;
FontLookup &FontLookup::operator=(FontLookup &&) noexcept = default;

FontLookup FontLookup::systemCopy()
{
    auto own = std::make_unique<Config>();
    own->config.reset(FcInitLoadConfigAndFonts());
    return FontLookup(std::move(own));
}

std::optional<FontLookup> FontLookup::withConfiguration(const QString &configFile, const QStringList &fontFiles)
{
    auto own = std::make_unique<Config>();
    own->config.reset(FcInitLoadConfig());
    FcConfig *cfg = own->config.get();
    if (!cfg || !QFileInfo(configFile).isReadable()
        || !FcConfigParseAndLoad(cfg, utf8(QFile::encodeName(configFile)), FcTrue) || !FcConfigBuildFonts(cfg))
        return std::nullopt;
    for (const QString &file : fontFiles)
        FcConfigAppFontAddFile(cfg, utf8(QFile::encodeName(file)));
    return FontLookup(std::move(own));
}

FcConfig *FontLookup::configuration() const
{
    if (m_own)
        return m_own->config.get();
    return FcInit() ? FcConfigGetCurrent() : nullptr;
}

std::optional<FaceMatch> FontLookup::match(const FaceQuery &query) const
{
    FcConfig *cfg = configuration();
    if (!cfg)
        return std::nullopt;
    Pattern pattern = substituted(cfg, query);
    if (!pattern)
        return std::nullopt;
    FcResult result = FcResultNoMatch;
    const Pattern found(FcFontMatch(cfg, pattern.get(), &result));
    if (!found)
        return std::nullopt;
    return faceOf(found.get());
}

std::vector<FaceMatch> FontLookup::candidates(const FaceQuery &query, int most) const
{
    std::vector<FaceMatch> faces;
    FcConfig *cfg = configuration();
    if (!cfg)
        return faces;
    Pattern pattern = substituted(cfg, query);
    if (!pattern)
        return faces;
    FcResult result = FcResultNoMatch;
    FcFontSet *sorted = FcFontSort(cfg, pattern.get(), FcFalse, nullptr, &result);
    if (!sorted)
        return faces;
    for (int i = 0; i < sorted->nfont && int(faces.size()) < most; ++i) {
        const Pattern font(FcFontRenderPrepare(cfg, pattern.get(), sorted->fonts[i]));
        if (font && (!query.outlinesOnly || isOutline(font.get())))
            faces.push_back(faceOf(font.get()));
    }
    FcFontSetDestroy(sorted);
    return faces;
}

} // namespace vantor::fonts
