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

std::optional<FaceMatch> FontLookup::match(const FaceQuery &query) const
{
    FcConfig *cfg = nullptr; // fontconfig's current one
    if (m_own) {
        cfg = m_own->config.get();
        if (!cfg)
            return std::nullopt;
    } else if (!FcInit()) {
        return std::nullopt;
    }
    Pattern pattern = patternFor(query);
    if (!pattern || !FcConfigSubstitute(cfg, pattern.get(), FcMatchPattern))
        return std::nullopt;
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern found(FcFontMatch(cfg, pattern.get(), &result));
    if (!found)
        return std::nullopt;
    FaceMatch m;
    m.family = QString::fromUtf8(stringOf(found.get(), FC_FAMILY));
    m.file = stringOf(found.get(), FC_FILE);
    FcPatternGetInteger(found.get(), FC_INDEX, 0, &m.index);
    return m;
}

} // namespace vantor::fonts
