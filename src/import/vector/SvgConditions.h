#pragma once
// Which children a switch may draw: SVG's own elements, whose conditional
// attributes (requiredFeatures, requiredExtensions, systemLanguage) hold.
#include <QString>
#include <QStringList>

namespace vantor {

// Whether name is an element of SVG 1.1 (an unknown name, or one the
// namespace rules renamed away, is none).
bool IsSvgElementName(const QString &name);

// Whether the conditions of the start tag whose attributes begin at pos hold
// for a reader that knows no extensions and whose user reads `languages`.
bool SvgConditionsPass(const QString &t, int pos, const QStringList &languages);
bool SvgConditionsPass(const QString &t, int pos);

// Whether a systemLanguage value names one of the user's languages, or a
// dialect of one ("en" takes "en-US").
bool SvgLanguageMatches(const QString &systemLanguage, const QStringList &languages);

// The user's languages as BCP 47 tags, "en" where the system names none.
QStringList SvgUserLanguages();

} // namespace vantor
