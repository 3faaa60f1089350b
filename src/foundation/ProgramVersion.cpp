#include "foundation/ProgramVersion.h"

namespace vantor {

QString GetVersionString(const ProgramVersionNumber &v)
{
    QString s = QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.build);
    if (v.revision != 0)
        s += QStringLiteral(".%1").arg(v.revision);
    return s;
}

} // namespace vantor
