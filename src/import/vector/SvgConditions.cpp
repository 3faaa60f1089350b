#include "import/vector/SvgConditions.h"

#include "import/vector/SvgScan.h"

#include <QLocale>
#include <QSet>

namespace vantor {

bool IsSvgElementName(const QString &name)
{
    static const QSet<QString> known = [] {
        QSet<QString> s;
        for (const char *n :
             {"a", "altGlyph", "altGlyphDef", "altGlyphItem", "animate", "animateColor", "animateMotion",
              "animateTransform", "circle", "clipPath", "color-profile", "cursor", "defs", "desc", "ellipse",
              "feBlend", "feColorMatrix", "feComponentTransfer", "feComposite", "feConvolveMatrix",
              "feDiffuseLighting", "feDisplacementMap", "feDistantLight", "feFlood", "feFuncA", "feFuncB", "feFuncG",
              "feFuncR", "feGaussianBlur", "feImage", "feMerge", "feMergeNode", "feMorphology", "feOffset",
              "fePointLight", "feSpecularLighting", "feSpotLight", "feTile", "feTurbulence", "filter", "font",
              "font-face", "font-face-format", "font-face-name", "font-face-src", "font-face-uri", "foreignObject",
              "g", "glyph", "glyphRef", "hkern", "image", "line", "linearGradient", "marker", "mask", "metadata",
              "missing-glyph", "mpath", "path", "pattern", "polygon", "polyline", "radialGradient", "rect", "script",
              "set", "stop", "style", "svg", "switch", "symbol", "text", "textPath", "title", "tref", "tspan", "use",
              "view", "vkern"})
            s.insert(QString::fromLatin1(n));
        return s;
    }();
    return known.contains(name);
}

bool SvgLanguageMatches(const QString &systemLanguage, const QStringList &languages)
{
    for (const QString &item : systemLanguage.split(QLatin1Char(','))) {
        const QString given = item.trimmed();
        if (given.isEmpty())
            continue;
        for (const QString &user : languages) {
            if (given.compare(user, Qt::CaseInsensitive) == 0 ||
                (given.size() > user.size() && given.at(user.size()) == QLatin1Char('-') &&
                 given.startsWith(user, Qt::CaseInsensitive)))
                return true;
        }
    }
    return false;
}

QStringList SvgUserLanguages()
{
    QStringList out;
    for (QString tag : QLocale::system().uiLanguages()) {
        tag.replace(QLatin1Char('_'), QLatin1Char('-'));
        // The C locale is no language a document is written in.
        if (!tag.isEmpty() && tag != QLatin1String("C") && !out.contains(tag))
            out << tag;
    }
    if (out.isEmpty())
        out << QStringLiteral("en");
    return out;
}

bool SvgConditionsPass(const QString &t, int pos, const QStringList &languages)
{
    bool pass = true;
    QString value;
    for (;;) {
        const QString name = ReadSvgAttribute(t, pos, value);
        if (name == QLatin1String(">") || name == QLatin1String("/>") || name == QLatin1String("?>"))
            return pass;
        // No extension is known here, and an empty list of either kind is false.
        if (name == QLatin1String("requiredExtensions"))
            pass = false;
        else if (name == QLatin1String("requiredFeatures") && value.trimmed().isEmpty())
            pass = false;
        else if (name == QLatin1String("systemLanguage") && !SvgLanguageMatches(value, languages))
            pass = false;
    }
}

bool SvgConditionsPass(const QString &t, int pos)
{
    static const QStringList languages = SvgUserLanguages();
    return SvgConditionsPass(t, pos, languages);
}

} // namespace vantor
