#include "ui/script/ScriptColors.h"
#include "platform/RegularFile.h"

#include "platform/codepage.h"
#include "ui/script/KeywordList.h"

#include <QFile>
#include <QStringList>

namespace vantor {

namespace {
constexpr int HexDigitsOfColor = 8; // a 32-bit value at most
}

std::optional<QColor> ScriptColors::parseLine(const QString &line)
{
    if (!line.startsWith(QLatin1Char('#')))
        return std::nullopt;
    const QString digits = line.mid(1);
    if (digits.isEmpty() || digits.size() > HexDigitsOfColor)
        return std::nullopt;
    bool ok = false;
    const quint32 value = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

ScriptColors ScriptColors::fromText(const QString &text)
{
    ScriptColors colors;
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (int i = 0; i < ScriptClassCount && i < lines.size(); ++i)
        colors.m_colors[std::size_t(i)] = parseLine(lines[i]);
    return colors;
}

ScriptColors ScriptColors::load()
{
    const QString path = KeywordFilePath(QStringLiteral("color.txt"));
    if (path.isEmpty())
        return ScriptColors();
    const FileBytes file = readRegularFile(path, kMaxOwnTextFileBytes);
    if (!file.ok())
        return ScriptColors();
    return fromText(codepage::fromAnsi(file.bytes));
}

std::optional<QColor> ScriptColors::color(int scriptClass) const
{
    if (scriptClass < 1 || scriptClass > ScriptClassCount)
        return std::nullopt;
    return m_colors[std::size_t(scriptClass - 1)];
}

QColor ScriptColors::colorOr(int scriptClass, const QColor &text) const
{
    return color(scriptClass).value_or(text);
}

} // namespace vantor
