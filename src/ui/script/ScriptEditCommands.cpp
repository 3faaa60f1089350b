#include "ui/script/ScriptEditCommands.h"

#include "platform/codepage.h"

#include <QStringList>

namespace vantor::ScriptEditCommands {

namespace {

const QChar LineFeed = QLatin1Char('\n');
const QString CommentMark = QStringLiteral("//");

QString indentUnit(int tabSpaceWidth)
{
    return tabSpaceWidth > 0 ? QString(tabSpaceWidth, QLatin1Char(' ')) : QStringLiteral("\t");
}

QString withoutTabsTrimmed(const QString &line)
{
    QString s = line;
    s.remove(QLatin1Char('\t'));
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == QLatin1Char(' '))
        ++a;
    while (b > a && s[b - 1] == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

QStringList commandLines(BlockCommand command, QStringList lines, int tabSpaceWidth)
{
    const QString unit = indentUnit(tabSpaceWidth);
    switch (command) {
    case BlockCommand::AddComment:
        for (QString &l : lines)
            l.prepend(CommentMark);
        break;
    case BlockCommand::AddIndent:
        for (QString &l : lines)
            l.prepend(unit);
        break;
    case BlockCommand::RemoveComment:
        for (QString &l : lines)
            if (withoutTabsTrimmed(l).startsWith(CommentMark))
                l.remove(l.indexOf(CommentMark), CommentMark.size());
        break;
    case BlockCommand::RemoveIndent:
        for (const QString &l : lines)
            if (!l.isEmpty() && !l.startsWith(unit))
                return lines;
        for (QString &l : lines)
            if (!l.isEmpty())
                l.remove(0, unit.size());
        break;
    }
    return lines;
}

bool isOpening(QChar c) { return c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('['); }
bool isClosing(QChar c) { return c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']'); }
bool isBracket(QChar c) { return isOpening(c) || isClosing(c); }

QChar partnerOf(QChar c)
{
    switch (c.unicode()) {
    case u'(': return QLatin1Char(')');
    case u')': return QLatin1Char('(');
    case u'{': return QLatin1Char('}');
    case u'}': return QLatin1Char('{');
    case u'[': return QLatin1Char(']');
    default: return QLatin1Char('[');
    }
}

} // namespace

bool spansLines(QStringView text, int selStart, int selLength)
{
    if (selLength <= 0)
        return false;
    if (text.mid(selStart, selLength).contains(LineFeed))
        return true;
    const bool toEnd = selStart + selLength >= text.size();
    if (!toEnd)
        return false;
    return selStart == 0 || text[selStart - 1] == LineFeed;
}

std::pair<int, int> blockOf(QStringView text, int selStart, int selLength)
{
    const int n = int(text.size());
    selStart = std::clamp(selStart, 0, n);
    selLength = std::clamp(selLength, 0, n - selStart);
    const int start = selStart == 0 ? 0 : int(text.lastIndexOf(LineFeed, selStart - 1)) + 1;
    const int from = selLength >= 1 ? selStart + selLength - 1 : selStart;
    const qsizetype lf = text.indexOf(LineFeed, from);
    const int end = lf < 0 ? n : int(lf);
    return {start, std::max(start, end)};
}

BlockEdit run(BlockCommand command, QStringView text, int selStart, int selLength, int tabSpaceWidth)
{
    const auto [start, end] = blockOf(text, selStart, selLength);
    const QStringList lines = text.mid(start, end - start).toString().split(LineFeed);
    const QString block = commandLines(command, lines, tabSpaceWidth).join(LineFeed);
    BlockEdit edit;
    edit.text = text.left(start).toString() + block + text.mid(end).toString();
    edit.selStart = start;
    edit.selLength = int(block.size()) + (end < text.size() ? 1 : 0);
    return edit;
}

int tabSpaces(QStringView lineBeforeCaret, int tabSpaceWidth)
{
    if (tabSpaceWidth <= 0)
        return 0;
    const qsizetype tab = lineBeforeCaret.lastIndexOf(QLatin1Char('\t'));
    const QStringView after = tab < 0 ? lineBeforeCaret : lineBeforeCaret.mid(tab + 1);
    const int columns = int(codepage::toAnsi(after.toString()).size());
    return tabSpaceWidth - columns % tabSpaceWidth;
}

QStringView lineBeforeCaret(QStringView text, int caret)
{
    caret = std::clamp(caret, 0, int(text.size()));
    const int start = caret == 0 ? 0 : int(text.lastIndexOf(LineFeed, caret - 1)) + 1;
    return text.mid(start, caret - start);
}

std::optional<std::pair<int, int>> matchBracket(QStringView text, int caret)
{
    const int n = int(text.size());
    int at = -1;
    if (caret >= 0 && caret < n && isBracket(text[caret]))
        at = caret;
    else if (caret > 0 && caret <= n && isBracket(text[caret - 1]))
        at = caret - 1;
    if (at < 0)
        return std::nullopt;
    const QChar c = text[at];
    const QChar partner = partnerOf(c);
    const int step = isOpening(c) ? 1 : -1;
    int depth = 0;
    for (int i = at + step; i >= 0 && i < n; i += step) {
        if (text[i] == c) {
            ++depth;
        } else if (text[i] == partner) {
            if (depth == 0)
                return std::make_pair(std::min(at, i), std::max(at, i));
            --depth;
        }
    }
    return std::nullopt;
}

int lineOf(QStringView text, int position)
{
    position = std::clamp(position, 0, int(text.size()));
    return int(text.left(position).count(LineFeed)) + 1;
}

} // namespace vantor::ScriptEditCommands
