#include "foundation/LineEnds.h"

namespace vantor {

QString LfLineEnds(const QString &text)
{
    // One pass: replacing CR LF across the whole text moves its tail once per
    // batch of matches, which grows with the square of the script's length.
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString out(text.size(), Qt::Uninitialized);
    QChar *to = out.data();
    const QChar *from = text.constData();
    const QChar *const end = from + text.size();
    for (; from < end; ++from) {
        if (*from != QLatin1Char('\r')) {
            *to++ = *from;
            continue;
        }
        *to++ = QLatin1Char('\n');
        if (from + 1 < end && from[1] == QLatin1Char('\n'))
            ++from;
    }
    out.truncate(to - out.constData());
    return out;
}

} // namespace vantor
