#include "ui/properties/SymbolListText.h"

#include "model/library/clsSymbolData.h"
#include "platform/codepage.h"

#include <QFont>
#include <QFontDatabase>
#include <QWidget>

namespace vantor {

namespace {
constexpr int ShortColumnBytes = 5;
constexpr int ExColumnBytes = 7;
} // namespace

QString LeftAnsiBytes(const QString &text, int bytes)
{
    QString out;
    int used = 0;
    for (qsizetype i = 0; i < text.size() && used < bytes;) {
        const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, len);
        const int width = int(codepage::toAnsi(ch).size());
        if (used + width > bytes) {
            out += QString(bytes - used, QLatin1Char(' '));
            used = bytes;
            break;
        }
        out += ch;
        used += width;
        i += len;
    }
    return out;
}

QString SymbolListText(const clsSymbolData &symbol, const QString &typeColumn, int columnBytes)
{
    const qint64 n = symbol.ID();
    const QString id = (n < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("%1").arg(n < 0 ? -n : n, 4, 10, QLatin1Char('0'));
    QString column = LeftAnsiBytes(typeColumn, columnBytes);
    const int width = int(codepage::toAnsi(column).size());
    if (width < columnBytes)
        column += QString(columnBytes - width, QLatin1Char(' '));
    return id + QStringLiteral(" |") + column + QStringLiteral(" |") + symbol.Value();
}

void UseSymbolListFont(QWidget *list)
{
    // A Japanese Gothic whose full-width characters are two half-width ones wide.
    QFont font(QStringLiteral("IPAGothic"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(list->font().pointSizeF());
    list->setFont(font);
}

QString SymbolListTextShort(const clsSymbolData &symbol)
{
    return SymbolListText(symbol, symbol.TypeText(), ShortColumnBytes);
}

QString SymbolListTextEx(const clsSymbolData &symbol)
{
    return SymbolListText(symbol, symbol.TypeTextEx() + symbol.OptionText(), ExColumnBytes);
}

} // namespace vantor
