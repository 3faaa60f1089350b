#include "ui/shell/HandlerErrors.h"

#include "foundation/VantorError.h"
#include "platform/MessageSink.h"

#include <exception>
#include <new>

namespace vantor {

void ShowHandlerError(const QString &heading, int number, const QString &description)
{
    MsgBox(heading + QStringLiteral("\r\nErr Number：") + QString::number(number) + QStringLiteral("\r\n") +
               description,
           Msg::Exclamation);
}

bool guarded(const QString &heading, const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (const VantorError &e) {
        ShowHandlerError(heading, e.number(), e.description());
    } catch (const std::bad_alloc &) {
        ShowHandlerError(heading, ErrNo::OutOfMemory, QStringLiteral("メモリが不足しています。"));
    } catch (const std::exception &e) {
        ShowHandlerError(heading, ErrNo::InvalidCall, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowHandlerError(heading, ErrNo::InvalidCall, QString());
    }
    return false;
}

} // namespace vantor
