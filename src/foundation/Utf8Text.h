#pragma once
// UTF-8 bytes where a caller wants them (the movie writer's UTF-8 texts).
#include <QByteArray>
#include <QString>

namespace vantor {

// The text's UTF-8 bytes into bytes; returns their count. An empty text
// gives 0 and leaves bytes as they were.
int StrToUTF8(const QString &text, QByteArray &bytes);
// The text of UTF-8 bytes; "" for none.
QString UTF8ToStr(const QByteArray &bytes);

} // namespace vantor
