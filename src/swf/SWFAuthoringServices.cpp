/*
 * Holds the one installed movie compiler implementation in a function-local static pointer that
 * the three accessors share.
 */
#include "swf/SWFAuthoringServices.h"

#include "foundation/VantorError.h"

namespace vantor {

namespace {
std::shared_ptr<SWFAuthoringServices> &current()
{
    static std::shared_ptr<SWFAuthoringServices> s;
    return s;
}
} // namespace

SWFAuthoringServices *authoringServices()
{
    return current().get();
}

std::shared_ptr<SWFAuthoringServices> setAuthoringServices(std::shared_ptr<SWFAuthoringServices> services)
{
    // After the swap, services holds the previous implementation, which the caller can keep and
    // install again later.
    std::swap(current(), services);
    return services;
}

SWFAuthoringServices &requireAuthoringServices(const QString &source)
{
    SWFAuthoringServices *s = authoringServices();
    if (!s)
        raiseError(ErrNo::InvalidCall, source, QStringLiteral("ムービーのコンパイラがありません。"));
    return *s;
}

} // namespace vantor
