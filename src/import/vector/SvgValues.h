#pragma once
// Value syntaxes of the SVG reader: colours, lengths, numbers, caps and
// joins, transform lists, number runs and the point mapping.
#include "foundation/ValueTypes.h"
#include "import/vector/clsSvgMatrixData.h"

#include <QString>
#include <QTransform>
#include <vector>

namespace vantor {

// RGB, red in the low byte; 0 (black) for what is not a colour.
qint32 ParseSvgColor(const QString &text);
// The same, false (and black) for what is no colour.
bool TryParseSvgColor(const QString &text, qint32 &rgb);
// A length in pixels or twips; consumed is the index after the number (0 without one).
qint32 ParseSvgLength(const QString &text, int &consumed, bool toTwips);
// A number with units, or a percentage as a fraction; a text without a number raises.
float ParseSvgNumber(const QString &text, int &consumed);
inline float ParseSvgNumber(const QString &text)
{
    int c = 0;
    return ParseSvgNumber(text, c);
}
// Pixels per unit ("px", "mm" ...; 1 for an unknown or empty unit).
double SvgUnitFactor(const QString &unit);
// A font-size value in pixels: a length, a percentage or em/ex of the
// parent's size, or a keyword (medium is 12, each step 1.2 times); what is
// none of them, or negative, keeps the parent's.
double SvgFontSize(const QString &value, double parent);
qint32 ParseLineCap(const QString &text);
qint32 ParseLineJoin(const QString &text);
// Each recognised item becomes a matrix inserted before the list's first.
void ParseTransform(const QString &text, SvgMatrixList &list);
// A transform attribute in pixels with double precision, as one transform
// (the identity for what does not read).
QTransform ParseSvgTransformExact(const QString &text);
// Whether a transform value follows the grammar of a transform list (an
// empty one does): a value that does not is no transform at all.
bool IsValidSvgTransformList(const QString &text);
// A preserveAspectRatio value as its alignment ("none", "xMidYMid" ...) and
// whether it slices; an invalid value gives "xMidYMid" meet.
void ParseSvgAspectRatio(const QString &value, QString &align, bool &slice);
// The run of numbers after pos, in twips; pos ends on the last character read.
std::vector<qint32> ReadSvgNumbers(const QString &text, int &pos);
void MapSvgPointF(float &x, float &y, const SvgMatrixList &first, const SvgMatrixList &second);
void MapSvgPoint(qint32 &x, qint32 &y, const SvgMatrixList &own, const SvgMatrixList &stack);
PointF GetSvgMatrixScale(const SvgMatrixList &first, const SvgMatrixList &second);
// Nearest whole number, halves to even; raises for what does not fit.
qint32 SvgRound(double v);
// A whole number of twips worked out wider; beyond 32 bits is the overflow error.
qint32 SvgLong(qint64 v);

} // namespace vantor
