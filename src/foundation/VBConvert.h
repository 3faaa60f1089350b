#pragma once
// Number <-> text conversions with the Visual Basic rules that the stored
// records and the number boxes rely on: CStr of Single (7 significant
// digits) and Double (15), Val's leading-number scan, CInt/CLng/CByte with
// halves to even and overflow checks, CBool of "True"/"False" or a number,
// Hex$, Format with digit patterns, and the Like pattern match.
// Decimal text always uses "." whatever the locale; thousands separators
// are never read.
//
// Conversions from text raise the type-mismatch error (ErrNo::TypeMismatch)
// for a text that is not a number, and ErrNo::Overflow for a number that
// does not fit the target type.
#include "foundation/RoundHalfEven.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>

namespace vantor::vb {

// ---- number to text -------------------------------------------------------

// Single: at most 7 significant digits, shortest form, exponent form
// "1E+20", "-1.5E-05" below 1E-04 and from 1E+07 on. Zero is "0".
QString CStr(float value);
// The same text in chars of buf, for writers of many numbers (no string made).
struct NumberChars {
    char data[32];
};
QLatin1StringView CStrChars(float value, NumberChars &buf);
// Double: the same with 15 significant digits.
QString CStr(double value);
QString CStr(int value);
QString CStr(qint64 value);
// "True" / "False".
QString CStr(bool value);

// Upper-case hexadecimal digits of the 32-bit two's complement ("FF", "FFFFFFFF" for -1).
QString Hex(qint32 value);
// Of a 16-bit value, as Hex$ of an Integer ("FFFF" for -1).
QString Hex16(qint16 value);

// Format with a digit pattern: "0" a digit always shown, "#" a digit shown
// when significant, one "." for the decimal point, "," between integer
// placeholders for thousands grouping ("#0.0", "#0.00", "0.00", "0000",
// "#,##0"). Halves are rounded away from zero on the value's decimal text
// (7 significant digits of a single, 15 of a double), as the program's users
// typed it. A result that rounds to zero carries no minus sign.
QString Format(double value, const QString &pattern);
QString Format(float value, const QString &pattern);
QString Format(qint64 value, const QString &pattern);

// ---- text to number -------------------------------------------------------

// Val: the leading number of the text; blanks, tabs and line feeds are
// skipped anywhere; "&H" hex and "&O" octal (16-bit values of up to 4 hex
// digits wrap as an Integer, a trailing "&" keeps them 32-bit); stops at the
// first character that does not continue the number; 0 when there is none.
// Raises the overflow error only for a number beyond the double range.
double Val(const QString &text);

// True when CDbl would convert the text (a decimal number with optional
// sign, fraction and exponent, or "&H"/"&O" digits, surrounded by blanks).
// "True" and "False" are not numeric.
bool IsNumeric(const QString &text);

// Text conversions. Leading and trailing blanks are allowed; "True" and
// "False" (any case) convert as the Boolean values -1 and 0.
double CDbl(const QString &text);
float CSng(const QString &text);
qint32 CLng(const QString &text);
qint16 CInt(const QString &text);
quint8 CByte(const QString &text);
// "True"/"False" in any case, or a number (non-zero is True).
bool CBool(const QString &text);

// Number conversions: round halves to even, then check the range.
qint32 CLng(double value);
qint16 CInt(double value);
quint8 CByte(double value);
// Overflow when the value lies beyond the single range.
float CSng(double value);

// ---- rounding and integer arithmetic -------------------------------------

// RoundHalfEven (nearest integer, halves to even) is in foundation/RoundHalfEven.h.
// value × 10^decimals rounded halves to even, divided back ("rounded to four decimals").
double RoundDecimals(double value, int decimals);
// The same for a single: the product is a single, as the runtime multiplies
// a Single by an Integer; the quotient is stored as a single.
float RoundDecimals(float value, int decimals);
// A single held as a scaled Long ("held as the value × 10000"): the product
// in single precision, rounded halves to even (16383.99 × 10000 holds
// 163839904). Overflow beyond the Long range.
qint32 RoundSingleProduct(float value, float factor);
// The value formatted with the pattern and read back as a single
// ("rounded to one decimal place" through "#0.0").
float RoundByFormat(float value, const QString &pattern);
// a \ b: both rounded to Long, then the quotient truncated towards zero.
// Raises the division-by-zero error for a zero divisor.
qint32 IntDiv(double a, double b);
// a Mod b: both rounded to Long, the remainder with the sign of a.
qint32 Mod(double a, double b);

// ---- pattern match ---------------------------------------------------------

// The Like operator (binary compare): the whole text must match; "*" any run,
// "?" any one character, "#" one digit, "[abc]" / "[a-z]" one of the list,
// "[!...]" one not in it; other characters match themselves case-sensitively.
// A malformed pattern (an unclosed "[") raises the invalid-call error.
bool Like(const QString &text, const QString &pattern);

} // namespace vantor::vb
