#include "authoring/ActionScriptScan.h"

#include "platform/codepage.h"
#include "swf/mdlSWFTag.h"

#include <optional>

namespace vantor {

namespace {

QChar at(const QString &text, int position)
{
    return position >= 1 && position <= text.size() ? text[position - 1] : QChar();
}

int endOf(const QString &text)
{
    return int(text.size()) + 1;
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

struct KeyName {
    const char *name;
    uint8_t code;
};

constexpr KeyName kKeys[] = {
    {"left", 1},      {"right", 2},  {"home", 3},  {"end", 4},     {"insert", 5},   {"delete", 6},
    {"backspace", 8}, {"enter", 13}, {"up", 14},   {"down", 15},   {"pgup", 16},    {"pageup", 16},
    {"pgdn", 17},     {"pagedown", 17}, {"tab", 18}, {"escape", 19}, {"space", 32},
};

struct EventName {
    const char *name;
    int32_t button;
    int32_t clip;
};

constexpr EventName kButtonEvents[] = {
    {"rollover", 0x0001, 0x2000},   {"rollout", 0x0002, 0x4000},         {"press", 0x0004, 0x0400},
    {"release", 0x0008, 0x0800},    {"dragout", 0x0010, 0x10000},        {"dragover", 0x0020, 0x8000},
    {"releaseoutside", 0x0040, 0x1000}, {"keypress", 0x0200, 0x20000},
};

struct ClipName {
    const char *name;
    int32_t flag;
};

constexpr ClipName kClipEvents[] = {
    {"load", 0x0001},      {"enterframe", 0x0002}, {"unload", 0x0004}, {"mousemove", 0x0008},
    {"mousedown", 0x0010}, {"mouseup", 0x0020},    {"keydown", 0x0040}, {"keyup", 0x0080},
    {"data", 0x0100},      {"initialize", 0x0200}, {"construct", 0x40000},
};

} // namespace

bool IsScriptBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x3000) || c == QLatin1Char('\t') || isLineEnd(c);
}

bool IsScriptPunctuation(QChar c)
{
    static const QString set = QStringLiteral(".,(){}[]=;<>+-*/^~%&|:?!");
    return !c.isNull() && set.contains(c);
}

int SkipComment(const QString &text, int position)
{
    if (at(text, position) != QLatin1Char('/'))
        return 0;
    const QChar next = at(text, position + 1);
    if (next == QLatin1Char('/')) {
        for (int p = position + 2; p <= text.size(); ++p) {
            const QChar c = at(text, p);
            if (c == QLatin1Char('\n'))
                return p + 1;
            if (c == QLatin1Char('\r'))
                return at(text, p + 1) == QLatin1Char('\n') ? p + 2 : p + 1;
        }
        return endOf(text);
    }
    if (next == QLatin1Char('*')) {
        const qsizetype close = text.indexOf(QStringLiteral("*/"), position + 1);
        return close < 0 ? endOf(text) : int(close) + 3;
    }
    return 0;
}

int SkipStringLiteral(const QString &text, int position)
{
    const QChar quote = at(text, position);
    int p = position + 1;
    while (p <= text.size()) {
        const QChar c = at(text, p);
        if (c == quote)
            return p + 1;
        if (isLineEnd(c))
            return p;
        p += c == QLatin1Char('\\') ? 2 : 1;
    }
    return endOf(text);
}

int SkipSpaceAndComment(const QString &text, int position)
{
    int p = std::max(position, 1);
    while (p <= text.size()) {
        if (IsScriptBlank(at(text, p))) {
            ++p;
        } else if (const int after = SkipComment(text, p)) {
            p = after;
        } else {
            break;
        }
    }
    return p;
}

int SkipToWord(const QString &text, int position)
{
    int p = std::max(position, 1);
    while (p <= text.size()) {
        const QChar c = at(text, p);
        if (IsScriptBlank(c)) {
            ++p;
        } else if (const int after = SkipComment(text, p)) {
            p = after;
        } else if (IsScriptPunctuation(c)) {
            ++p;
        } else {
            break;
        }
    }
    return p;
}

int GetWordEnd(const QString &text, int position, QChar stop1, QChar stop2)
{
    int p = std::max(position, 1);
    while (p <= text.size()) {
        const QChar c = at(text, p);
        if (IsScriptBlank(c) || (!stop1.isNull() && c == stop1) || (!stop2.isNull() && c == stop2)
            || SkipComment(text, p))
            break;
        ++p;
    }
    return p;
}

int GetNameEnd(const QString &text, int position, QChar allowed)
{
    int p = std::max(position, 1);
    while (p <= text.size()) {
        const QChar c = at(text, p);
        if (IsScriptBlank(c) || (IsScriptPunctuation(c) && c != allowed))
            break;
        ++p;
    }
    return p;
}

namespace {

// Hands each character outside comments and string literals, from position
// on, to stop until it answers true; that position, or 0 at the end.
template <typename Stop>
int firstInCode(const QString &text, int position, Stop stop)
{
    int p = std::max(position, 1);
    while (p <= text.size()) {
        const QChar c = at(text, p);
        if (const int after = SkipComment(text, p))
            p = after;
        else if (isQuote(c))
            p = SkipStringLiteral(text, p);
        else if (stop(c))
            return p;
        else
            ++p;
    }
    return 0;
}

} // namespace

int GetStatementEnd(const QString &text, int position)
{
    int depth = 0;
    const int end = firstInCode(text, position, [&depth](QChar c) {
        if (c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char('}'))
            --depth;
        return c == QLatin1Char(';') && depth <= 0;
    });
    return end ? end : endOf(text);
}

int GetBlockEnd(const QString &text, int position)
{
    int depth = 1;
    return firstInCode(text, position, [&depth](QChar c) {
        if (c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char('}'))
            --depth;
        return depth == 0;
    });
}

uint8_t ParseKeyCode(const QString &text, int &position)
{
    const qsizetype q1 = text.indexOf(QLatin1Char('"'), std::max(position, 1) - 1);
    if (q1 < 0) {
        position = 0;
        return 0;
    }
    qsizetype q2 = -1;
    for (qsizetype i = q1 + 1; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('"'))
            continue;
        const bool escaped = text[i - 1] == QLatin1Char('\\') && !(i - 2 > q1 && text[i - 2] == QLatin1Char('\\'));
        if (!escaped) {
            q2 = i;
            break;
        }
    }
    if (q2 < 0)
        return 0;
    const QString content = text.mid(q1 + 1, q2 - q1 - 1);
    position = int(q1) + 2;
    uint8_t code = 0;
    if (content.size() == 1) {
        // The byte-wide key code holds only a single-byte character.
        std::optional<char32_t> unmapped;
        const QByteArray ansi = codepage::toAnsi(content, &unmapped);
        if (!unmapped && ansi.size() == 1)
            code = uint8_t(ansi[0]);
    } else if (content.size() == 2) {
        if (content == QStringLiteral("\\\""))
            code = 34;
        else if (content == QStringLiteral("\\'"))
            code = 39;
        else if (content == QStringLiteral("\\\\"))
            code = 92;
    } else if (content.size() >= 3 && content.startsWith(QLatin1Char('<')) && content.endsWith(QLatin1Char('>'))) {
        const QString name = content.mid(1, content.size() - 2).toLower();
        for (const KeyName &k : kKeys)
            if (name == QLatin1String(k.name))
                code = k.code;
    }
    if (code != 0)
        position = int(q2) + 2;
    return code;
}

int32_t GetButtonEventFlag(const QString &name, int mode)
{
    const QString lower = name.toLower();
    for (const EventName &e : kButtonEvents)
        if (lower == QLatin1String(e.name))
            return mode == ScriptMode::Clip ? e.clip : e.button;
    return 0;
}

int32_t GetClipEventFlag(const QString &name)
{
    const QString lower = name.toLower();
    for (const ClipName &e : kClipEvents)
        if (lower == QLatin1String(e.name))
            return e.flag;
    return 0;
}

int32_t ParseEventList(const QString &text, int &position, bool clipEventNames, int mode, QString &message,
                       uint8_t &keyCode)
{
    const int32_t keyPressFlag = mode == ScriptMode::Clip ? 0x20000 : 0x0200;
    int32_t flags = 0;
    int p = position;
    auto fail = [&](const QString &m, int where) {
        message = m;
        position = where;
        return 0;
    };
    for (;;) {
        p = SkipSpaceAndComment(text, p);
        const int nameEnd = GetWordEnd(text, p, QLatin1Char(')'), QLatin1Char(','));
        const QString name = text.mid(p - 1, nameEnd - p);
        int32_t flag = 0;
        int next = nameEnd;
        if (!clipEventNames) {
            flag = GetButtonEventFlag(name, mode);
            if (flag == keyPressFlag) {
                const uint8_t code = ParseKeyCode(text, next);
                if (code == 0)
                    return fail(QStringLiteral("キー定義が正しくありません。"), next > 0 ? next : nameEnd);
                keyCode = code;
            }
        } else {
            flag = GetClipEventFlag(name);
        }
        if (flag == 0) {
            if (name.isEmpty())
                return fail(QStringLiteral("イベント名が必要です。"), p);
            return fail(QStringLiteral("不明なイベント名です。\r\n\"") + name + QLatin1Char('"'), p);
        }
        flags |= flag;
        p = SkipSpaceAndComment(text, next);
        const QChar c = at(text, p);
        if (c == QLatin1Char(')')) {
            position = p + 1;
            return flags;
        }
        if (c == QLatin1Char(',')) {
            ++p;
            if (p > text.size())
                return fail(QStringLiteral("イベント定義が正しくありません。"), p);
            continue;
        }
        if (c == QLatin1Char('{'))
            return fail(QStringLiteral(") が必要です。"), p);
        return fail(QStringLiteral("イベント定義が正しくありません。"), p);
    }
}

bool ParseEventHandler(const QString &text, int &position, EventHandlerRecord &record, int mode)
{
    int p = SkipSpaceAndComment(text, position);
    if (p > text.size()) {
        position = 0;
        return true;
    }
    auto fail = [&](const QString &m, int where) {
        record.position = where;
        record.text = m;
        return false;
    };
    record.position = p;
    record.keyCode = 0;
    const bool clipEvent = mode == ScriptMode::Clip && text.mid(p - 1, 11).toLower() == QLatin1String("onclipevent");
    int listStart = 0;
    if (clipEvent) {
        const int open = SkipSpaceAndComment(text, p + 11);
        if (at(text, open) != QLatin1Char('('))
            return fail(QStringLiteral("( が必要です。"), open);
        listStart = open + 1;
    } else {
        if (text.mid(p - 1, 2).toLower() != QLatin1String("on"))
            return fail(QStringLiteral("onClipEvent または on が必要です。"), p);
        if (mode == ScriptMode::Clip && TargetSWFVersion() < 6)
            return fail(QStringLiteral("SWF") + QString::number(TargetSWFVersion())
                            + QStringLiteral("では、クリップアクションにOnイベントは使用できません。"),
                        p);
        const int open = SkipSpaceAndComment(text, p + 2);
        if (at(text, open) != QLatin1Char('('))
            return fail(QStringLiteral("( が必要です。"), open);
        listStart = open + 1;
    }
    int listEnd = listStart;
    QString message;
    uint8_t key = 0;
    const int32_t flags = ParseEventList(text, listEnd, clipEvent, mode, message, key);
    if (flags == 0)
        return fail(message, listEnd);
    record.eventFlags = flags;
    record.keyCode = key;
    const int close = listEnd - 1;
    record.position = close;
    const int brace = SkipSpaceAndComment(text, listEnd);
    if (at(text, brace) != QLatin1Char('{'))
        return fail(QStringLiteral("{ が必要です。"), close);
    const int end = GetBlockEnd(text, brace + 1);
    if (end == 0)
        return fail(QStringLiteral("} が必要です。"), int(text.size()));
    record.position = brace + 1;
    record.text = text.mid(brace, end - brace - 1);
    position = end;
    return true;
}

} // namespace vantor
