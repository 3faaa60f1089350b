/*
 * Splits a button or clip script into handlers, then compiles each through the script services
 * installed for the process. Splitting runs to the end of the text first, so a malformed last
 * handler gives ParseError before anything is compiled. The services sit in one static holder that
 * takes no lock.
 */
#include "swf/SWFScriptServices.h"

#include "swf/mdlSWFTag.h"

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
    // After the swap the parameter holds the previous services, so the caller can put them back
    // later.
    std::swap(current(), services);
    return services;
}

SWFHandlerResult CompileEventHandlers(const QString &script, int mode, std::vector<SWFCompiledHandler> &out)
{
    if (script.isEmpty())
        return SWFHandlerResult::OK;
    SWFScriptServices *svc = scriptServices();
    if (!svc)
        return SWFHandlerResult::ParseError;
    std::vector<SWFEventHandler> handlers;
    int pos = 1;
    for (;;) {
        SWFEventHandler h;
        if (!svc->ParseEventHandler(script, pos, h, mode))
            return SWFHandlerResult::ParseError;
        if (pos == 0)
            break;
        handlers.push_back(h);
        // Steps past the closing brace the parser stopped at.
        pos += 1;
    }
    std::vector<SWFCompiledHandler> records;
    for (const SWFEventHandler &h : handlers) {
        QByteArray bytes;
        if (!svc->CompileActionScript(bytes, h.body, TargetSWFVersion(), true))
            return SWFHandlerResult::CompileError;
        if (!bytes.isEmpty())
            records.push_back({h.flags, h.keyCode, bytes});
    }
    out = std::move(records);
    return SWFHandlerResult::OK;
}

} // namespace vantor
