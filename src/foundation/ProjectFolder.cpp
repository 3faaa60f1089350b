/*
 * One function-local string backs both calls; the returned reference shows later changes too.
 */
#include "foundation/ProjectFolder.h"

namespace vantor {

namespace {
QString &value()
{
    static QString folder;
    return folder;
}
} // namespace

const QString &ProjectFolder()
{
    return value();
}

void setProjectFolder(const QString &folder)
{
    value() = folder;
}

} // namespace vantor
