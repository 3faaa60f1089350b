#include "swf/SWFScriptServices.h"

namespace vantor {

namespace {
std::shared_ptr<SWFScriptServices> &current()
{
    static std::shared_ptr<SWFScriptServices> s;
    return s;
}
} // namespace

SWFScriptServices *scriptServices()
{
    return current().get();
}

std::shared_ptr<SWFScriptServices> setScriptServices(std::shared_ptr<SWFScriptServices> services)
{
    std::swap(current(), services);
    return services;
}

} // namespace vantor
