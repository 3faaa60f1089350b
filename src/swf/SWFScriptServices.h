#pragma once
// The script services the writer calls on the authoring side: compiling
// ActionScript into action bytes and splitting event handlers. Authoring
// installs them; without any, scripts do not compile.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace vantor {

struct SWFEventHandler {
    uint32_t flags = 0;
    uint8_t keyCode = 0;
    QString body;
};

class SWFScriptServices {
public:
    virtual ~SWFScriptServices() = default;
    // The compiled actions (without the closing 0) into bytes, or the
    // compiler's error text; true on success.
    virtual bool CompileActionScript(QByteArray &bytes, const QString &source, int swfVersion,
                                     bool allowUtf8) = 0;
    // The next handler from position (1-based) on; position moves to the
    // handler's closing brace, or becomes 0 when none is left. false when
    // the text there is no well-formed handler. mode 1 button, 2 clip.
    virtual bool ParseEventHandler(const QString &script, int &position, SWFEventHandler &handler,
                                   int mode) = 0;
};

// One compiled event handler: its condition or event flags, key code and
// action bytes (without the closing 0).
struct SWFCompiledHandler {
    uint32_t flags;
    uint8_t keyCode;
    QByteArray actions;
};

enum class SWFHandlerResult { OK, ParseError, CompileError };

// The handlers of a button (mode 1) or clip (mode 2) script, each compiled
// for the target version into out; handlers that compile to nothing are
// dropped. out is only filled on OK; an empty script gives OK and none.
SWFHandlerResult CompileEventHandlers(const QString &script, int mode, std::vector<SWFCompiledHandler> &out);

// The services in force (none until authoring installs them).
SWFScriptServices *scriptServices();
std::shared_ptr<SWFScriptServices> setScriptServices(std::shared_ptr<SWFScriptServices> services);

} // namespace vantor
