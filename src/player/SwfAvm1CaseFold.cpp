#include "player/SwfAvm1CaseFold.h"

#include <algorithm>
#include <iterator>

namespace vantor {

namespace {

// Upper-case letters (with the lower-case ones between them, which fold to
// themselves anyway) whose lower case came after Unicode 3.2.
struct Range {
    char16_t first, last;
};
constexpr Range NotFolded[] = {
    {0x023A, 0x023E}, {0x0241, 0x024E}, {0x0370, 0x0372}, {0x0376, 0x0376}, {0x037F, 0x037F}, {0x03CF, 0x03CF},
    {0x03F7, 0x03FA}, {0x03FD, 0x03FF}, {0x04C0, 0x04C0}, {0x04F6, 0x04F6}, {0x04FA, 0x04FE}, {0x0510, 0x052E},
    {0x10A0, 0x10C7}, {0x10CD, 0x10CD}, {0x13A0, 0x13F5}, {0x1C90, 0x1CBA}, {0x1CBD, 0x1CBF}, {0x1E9E, 0x1E9E},
    {0x1EFA, 0x1EFE}, {0x2132, 0x2132}, {0x2183, 0x2183}, {0x2C00, 0x2C2F}, {0x2C60, 0x2C64}, {0x2C67, 0x2C72},
    {0x2C75, 0x2C75}, {0x2C7E, 0x2CE2}, {0x2CEB, 0x2CED}, {0x2CF2, 0x2CF2}, {0xA640, 0xA66C}, {0xA680, 0xA69A},
    {0xA722, 0xA72E}, {0xA732, 0xA76E}, {0xA779, 0xA786}, {0xA78B, 0xA78D}, {0xA790, 0xA792}, {0xA796, 0xA7C9},
    {0xA7D0, 0xA7D0}, {0xA7D6, 0xA7D8}, {0xA7F5, 0xA7F5},
};

bool folds(char16_t c)
{
    const Range *end = std::end(NotFolded);
    const Range *r = std::lower_bound(std::begin(NotFolded), end, c,
                                      [](const Range &x, char16_t v) { return x.last < v; });
    return r == end || c < r->first;
}

} // namespace

namespace {
constexpr char16_t AsciiEnd = 0x80;

char16_t folded(char16_t u)
{
    // Names are mostly ASCII: those letters fold without a table.
    if (u < AsciiEnd)
        return u >= u'A' && u <= u'Z' ? char16_t(u - u'A' + u'a') : u;
    return folds(u) ? QChar(u).toLower().unicode() : u;
}
} // namespace

QString swfAvm1FoldCase(const QString &name)
{
    // A name already in its folded form is given back without a copy.
    qsizetype i = 0;
    const qsizetype n = name.size();
    const QChar *in = name.constData();
    while (i < n && folded(in[i].unicode()) == in[i].unicode())
        ++i;
    if (i == n)
        return name;
    QString out = name;
    QChar *c = out.data();
    for (; i < n; ++i)
        c[i] = QChar(folded(c[i].unicode()));
    return out;
}

} // namespace vantor
