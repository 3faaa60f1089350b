#include "foundation/Utf8Text.h"

namespace vantor {

int StrToUTF8(const QString &text, QByteArray &bytes)
{
    if (text.isEmpty())
        return 0;
    bytes = text.toUtf8();
    return int(bytes.size());
}

QString UTF8ToStr(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QString() : QString::fromUtf8(bytes);
}

} // namespace vantor
