/*
 * Words and asks the question shown before a character is saved as a question mark.
 */
#include "project/UnmappableWarning.h"

#include "platform/MessageSink.h"

namespace vantor {

QString UnmappableCharacterText(char32_t character)
{
    const QString shown = QString::fromUcs4(&character, 1);
    // Pads to four hex digits: é gives U+00E9, while U+1F600 keeps five.
    const QString code = QStringLiteral("U+%1").arg(quint32(character), 4, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("「") + shown + QStringLiteral("」(") + code
           + QStringLiteral(") はファイルに保存できないため「?」として保存されます。\r\nこのまま保存しますか？");
}

bool ConfirmUnmappableCharacter(char32_t character)
{
    return MsgBox(UnmappableCharacterText(character), Msg::OKCancel | Msg::Exclamation) == Msg::OK;
}

} // namespace vantor
