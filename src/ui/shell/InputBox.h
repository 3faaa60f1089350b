#pragma once
// The program's one-line input box (prompt, title, default text). Cancel is
// told apart from an empty answer. Tests queue answers instead of typing.
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace vantor {

// The text typed, or nothing when the box was cancelled.
std::optional<QString> InputBox(QWidget *owner, const QString &prompt, const QString &title,
                                const QString &defaultText = QString());

// Tests: the next boxes answer these, front first (nothing = Cancel),
// without showing; each box asked is recorded as "title|prompt|default".
void queueInputBoxAnswer(std::optional<QString> answer);
QStringList takeInputBoxRequests();

} // namespace vantor
