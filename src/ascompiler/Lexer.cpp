#include "ascompiler/Lexer.h"

#include "ascompiler/ScriptError.h"

#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <algorithm>

namespace vantor::asc {

namespace {

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == 0x3000 || u == 0xFEFF
        || u == 0x0B || u == 0x0C || u == 0xA0;
}

// What each ASCII character may be in a name, looked up rather than tested.
constexpr quint8 kNameStartBit = 1;
constexpr quint8 kNamePartBit = 2;
constexpr quint8 kLonePunctBit = 4; // a punctuator of one character that starts no longer one
constexpr std::array<quint8, 128> kAsciiName = [] {
    std::array<quint8, 128> t{};
    for (int c = 0; c < 128; ++c) {
        const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
        const bool digit = c >= '0' && c <= '9';
        const bool lone = c == '{' || c == '}' || c == '(' || c == ')' || c == '[' || c == ']' || c == ';'
            || c == ',' || c == '~' || c == '?' || c == ':';
        t[size_t(c)] = quint8((start ? kNameStartBit : 0) | (start || digit ? kNamePartBit : 0)
                              | (lone ? kLonePunctBit : 0));
    }
    return t;
}();

bool isNameStart(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x80 ? (kAsciiName[u] & kNameStartBit) != 0 : !isBlank(c);
}

bool isNamePart(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x80 ? (kAsciiName[u] & kNamePartBit) != 0 : !isBlank(c);
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Up to 15 decimal digits: the value is exact, so it needs no conversion
// routine (and cannot overflow).
bool smallInteger(QStringView text, double *value)
{
    constexpr qsizetype kExactDigits = 15;
    if (text.isEmpty() || text.size() > kExactDigits)
        return false;
    qint64 v = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < '0' || u > '9')
            return false;
        v = v * 10 + (u - '0');
    }
    *value = double(v);
    return true;
}

// The words the parser tells apart, found by the hash a name gets while it
// is read (an open table: a word's slot or the free ones after it).
constexpr const char *kParserWords[] = {
    "break", "case", "continue", "default", "delete", "do", "else", "for", "function", "if", "in",
    "instanceof", "new", "return", "switch", "typeof", "var", "void", "while", "with", "try", "catch",
    "finally", "throw", "true", "false", "null", "undefined", "class", "interface", "extends",
    "implements", "import", "tellTarget", "ifFrameLoaded", "add", "and", "or", "not", "eq", "ne", "lt",
    "gt", "le", "ge", "newline", "private", "public", "static",
};
constexpr std::size_t kWordSlots = 256;

constexpr std::size_t wordLength(const char *w)
{
    std::size_t n = 0;
    while (w[n])
        ++n;
    return n;
}

// The lengths of the words: a name outside them (a one-letter name, most
// often) is no word without a look.
constexpr auto kWordLengths = [] {
    std::pair<std::size_t, std::size_t> r{wordLength(kParserWords[0]), wordLength(kParserWords[0])};
    for (const char *w : kParserWords)
        r = {std::min(r.first, wordLength(w)), std::max(r.second, wordLength(w))};
    return r;
}();

constexpr std::size_t nameHash(const char *w)
{
    std::size_t h = uchar(w[0]);
    for (std::size_t i = 1; w[i]; ++i)
        h = h * 31 + uchar(w[i]);
    return h;
}

constexpr std::size_t wordSlot(std::size_t hash)
{
    return (hash ^ (hash >> 9)) % kWordSlots;
}

// A word with its hash: most names differ from the word of their slot in
// the hash already.
struct WordSlot {
    const char *word = nullptr;
    std::size_t hash = 0;
};

constexpr std::array<WordSlot, kWordSlots> kWordTable = [] {
    std::array<WordSlot, kWordSlots> t{};
    for (const char *w : kParserWords) {
        const std::size_t h = nameHash(w);
        std::size_t i = wordSlot(h);
        while (t[i].word)
            i = (i + 1) % kWordSlots;
        t[i] = {w, h};
    }
    return t;
}();

bool isParserWord(const QChar *d, qsizetype n, std::size_t hash)
{
    if (std::size_t(n) < kWordLengths.first || std::size_t(n) > kWordLengths.second)
        return false;
    for (std::size_t i = wordSlot(hash); const char *w = kWordTable[i].word; i = (i + 1) % kWordSlots) {
        if (kWordTable[i].hash != hash)
            continue;
        qsizetype k = 0;
        while (k < n && w[k] && d[k].unicode() == uchar(w[k]))
            ++k;
        if (k == n && !w[k])
            return true;
    }
    return false;
}

} // namespace

Lexer::Lexer(const QString &source) : m_src(source), m_data(source.constData()), m_size(source.size()) {}

double Token::number() const
{
    if (kind != Number)
        return 0;
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        double v = 0;
        for (QChar c : text.sliced(2))
            v = v * 16 + hexValue(c);
        return v;
    }
    // Short runs of digits are exact integers; the rest goes to the full
    // conversion.
    double v = 0;
    if (smallInteger(text, &v))
        return v;
    return text.toDouble();
}

void Lexer::fail(const QString &message) const
{
    failAtLine(m_line, message);
}

void Lexer::failAtLine(int line, const QString &message) const
{
    m_failed = true;
    throw ScriptError(line, message);
}

void Lexer::checkRest()
{
    if (m_failed)
        return;
    Token t;
    do {
        next(t);
    } while (t.kind != Token::End);
}

void Lexer::next(Token &t)
{
    t.hash = 0;
    t.punct = 0;
    t.word = false;
    bool newline = m_first;
    m_first = false;
    // The blanks between tokens are mostly spaces and line breaks: those
    // are passed here, the rest (comments, other blanks) by the full loop.
    const QChar *d = m_data;
    const qsizetype n = m_size;
    qsizetype pos = m_pos;
    while (pos < n) {
        const char16_t u = d[pos].unicode();
        if (u == ' ') {
            ++pos;
        } else if (u == '\n') {
            ++m_line;
            newline = true;
            ++pos;
        } else {
            break;
        }
    }
    m_pos = pos;
    if (pos < n) {
        const char16_t u = d[pos].unicode();
        if (!(u > ' ' && u < 0x80 && u != '/'))
            newline = skipBlanksAndComments() || newline;
    }
    t.newlineBefore = newline;
    if (m_pos >= n) {
        t.kind = Token::End;
        t.line = m_line;
        t.text = QStringView();
        return;
    }
    const QChar c = d[m_pos];
    if (c.unicode() < 0x80 && (kAsciiName[c.unicode()] & kLonePunctBit)) {
        t.kind = Token::Punct;
        t.line = m_line;
        t.text = QStringView(d + m_pos, 1);
        t.punct = c.unicode();
        ++m_pos;
        return;
    }
    if (isNameStart(c))
        readName(t);
    else if (c.isDigit() || (c == '.' && m_pos + 1 < n && d[m_pos + 1].isDigit()))
        readNumber(t);
    else if (c == '"' || c == '\'')
        readString(t, c);
    else
        readPunct(t);
}

bool Lexer::skipBlanksAndComments()
{
    bool newline = false;
    const qsizetype n = m_size;
    const QChar *d = m_data;
    while (m_pos < n) {
        const QChar c = d[m_pos];
        const char16_t u = c.unicode();
        if (u == ' ') {
            ++m_pos;
        } else if (u == '\n') {
            ++m_line;
            newline = true;
            ++m_pos;
        } else if (u > ' ' && u < 0x80 && u != '/') {
            break; // the common case: the next token starts here
        } else if (isBlank(c)) {
            ++m_pos;
        } else if (c == '/' && m_pos + 1 < n && m_src[m_pos + 1] == '/') {
            while (m_pos < n && m_src[m_pos] != '\n')
                ++m_pos;
        } else if (c == '/' && m_pos + 1 < n && m_src[m_pos + 1] == '*') {
            const int startLine = m_line;
            m_pos += 2;
            for (;;) {
                if (m_pos >= n)
                    failAtLine(startLine, QStringLiteral("コメントが閉じていません。"));
                if (m_src[m_pos] == '*' && m_pos + 1 < n && m_src[m_pos + 1] == '/') {
                    m_pos += 2;
                    break;
                }
                if (m_src[m_pos] == '\n') {
                    ++m_line;
                    newline = true;
                }
                ++m_pos;
            }
        } else {
            break;
        }
    }
    return newline;
}

inline void Lexer::readName(Token &t)
{
    t.kind = Token::Name;
    t.line = m_line;
    const qsizetype start = m_pos;
    const QChar *d = m_data;
    const qsizetype n = m_size;
    qsizetype p = m_pos + 1; // the first is known to start a name
    std::size_t h = d[m_pos].unicode();
    while (p < n && isNamePart(d[p])) {
        h = h * 31 + d[p].unicode();
        ++p;
    }
    m_pos = p;
    t.text = QStringView(d + start, p - start);
    t.hash = h;
    t.word = isParserWord(d + start, p - start, h);
}

void Lexer::readNumber(Token &t)
{
    t.kind = Token::Number;
    t.line = m_line;
    const qsizetype start = m_pos;
    const qsizetype n = m_size;
    // A lone ASCII digit, the most common number, is whole when no name
    // part (digit, letter) or point follows it.
    const char16_t first = m_data[m_pos].unicode();
    if (first >= '0' && first <= '9'
        && (m_pos + 1 >= n || !(isNamePart(m_data[m_pos + 1]) || m_data[m_pos + 1] == '.'))) {
        t.text = QStringView(m_data + m_pos, 1);
        ++m_pos;
        return;
    }
    if (m_src[m_pos] == '0' && m_pos + 1 < n && (m_src[m_pos + 1] == 'x' || m_src[m_pos + 1] == 'X')) {
        m_pos += 2;
        const qsizetype digits = m_pos;
        while (m_pos < n && hexValue(m_src[m_pos]) >= 0)
            ++m_pos;
        if (m_pos == digits)
            fail(QStringLiteral("数値が正しくありません。"));
    } else {
        while (m_pos < n && m_src[m_pos].isDigit())
            ++m_pos;
        if (m_pos < n && m_src[m_pos] == '.') {
            ++m_pos;
            while (m_pos < n && m_src[m_pos].isDigit())
                ++m_pos;
        }
        if (m_pos < n && (m_src[m_pos] == 'e' || m_src[m_pos] == 'E')) {
            qsizetype p = m_pos + 1;
            if (p < n && (m_src[p] == '+' || m_src[p] == '-'))
                ++p;
            if (p < n && m_src[p].isDigit()) {
                m_pos = p;
                while (m_pos < n && m_src[m_pos].isDigit())
                    ++m_pos;
            }
        }
        const QStringView written = QStringView(m_src).sliced(start, m_pos - start);
        double value = 0;
        bool ok = smallInteger(written, &value);
        if (!ok)
            (void)written.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("数値が正しくありません。"));
    }
    if (m_pos < n && isNamePart(m_src[m_pos]))
        fail(QStringLiteral("数値が正しくありません。"));
    t.text = QStringView(m_src).sliced(start, m_pos - start);
}

void Lexer::readString(Token &t, QChar quote)
{
    t.kind = Token::String;
    t.line = m_line;
    const qsizetype n = m_size;
    ++m_pos;
    // A string without escapes is a view of the source.
    const qsizetype start = m_pos;
    while (m_pos < n && m_src[m_pos] != quote && m_src[m_pos] != '\\' && m_src[m_pos] != '\n')
        ++m_pos;
    if (m_pos < n && m_src[m_pos] == quote) {
        t.text = QStringView(m_src).sliced(start, m_pos - start);
        ++m_pos;
        return;
    }
    QString s = m_src.sliced(start, m_pos - start);
    for (;;) {
        if (m_pos >= n || m_src[m_pos] == '\n')
            fail(QStringLiteral("文字列が閉じていません。"));
        const QChar c = m_src[m_pos++];
        if (c == quote)
            break;
        if (c != '\\') {
            s.append(c);
            continue;
        }
        if (m_pos >= n)
            fail(QStringLiteral("文字列が閉じていません。"));
        const QChar e = m_src[m_pos++];
        switch (e.unicode()) {
        case 'n': s.append(QChar('\n')); break;
        case 'r': s.append(QChar('\r')); break;
        case 't': s.append(QChar('\t')); break;
        case 'b': s.append(QChar('\b')); break;
        case 'f': s.append(QChar('\f')); break;
        case 'x':
        case 'u': {
            const int digits = e == 'x' ? 2 : 4;
            int v = 0;
            int i = 0;
            for (; i < digits && m_pos + i < n && hexValue(m_src[m_pos + i]) >= 0; ++i)
                v = v * 16 + hexValue(m_src[m_pos + i]);
            if (i < digits) {
                s.append(e); // not an escape after all: keep the letter
            } else {
                s.append(QChar(char16_t(v)));
                m_pos += digits;
            }
            break;
        }
        case '\n': // a line continuation
            ++m_line;
            break;
        default:
            s.append(e);
        }
    }
    m_decoded.push_back(std::move(s));
    t.text = m_decoded.back();
}

inline void Lexer::readPunct(Token &t)
{
    t.kind = Token::Punct;
    t.line = m_line;
    // The longest punctuator at this place: ">>>=" wins over ">>" and ">".
    const QChar *rest = m_data + m_pos;
    const qsizetype left = m_size - m_pos;
    auto at = [&](qsizetype i) -> char16_t { return i < left ? rest[i].unicode() : u'\0'; };
    const char16_t first = rest[0].unicode();
    qsizetype size = 0;
    switch (first) {
    case '{': case '}': case '(': case ')': case '[': case ']':
    case ';': case ',': case '.': case '~': case '?': case ':':
        size = 1;
        break;
    case '=': case '!': // = == ===, ! != !==
        size = at(1) != '=' ? 1 : at(2) == '=' ? 3 : 2;
        break;
    case '<': // < <= << <<=
        size = at(1) == '=' ? 2 : at(1) != '<' ? 1 : at(2) == '=' ? 3 : 2;
        break;
    case '>': // > >= >> >>= >>> >>>=
        if (at(1) == '=')
            size = 2;
        else if (at(1) != '>')
            size = 1;
        else if (at(2) == '=')
            size = 3;
        else if (at(2) != '>')
            size = 2;
        else
            size = at(3) == '=' ? 4 : 3;
        break;
    case '&': case '|': case '+': case '-': // && &= &, || |= |, ++ += +, -- -= -
        size = at(1) == first || at(1) == '=' ? 2 : 1;
        break;
    case '*': case '/': case '%': case '^':
        size = at(1) == '=' ? 2 : 1;
        break;
    default:
        break;
    }
    if (size > 0) {
        t.text = QStringView(rest, size);
        quint32 code = 0;
        for (qsizetype i = 0; i < size; ++i)
            code |= quint32(rest[i].unicode()) << (8 * i);
        t.punct = code;
        m_pos += size;
        return;
    }
    const QChar c = m_src[m_pos];
    if (c == '#') {
        qsizetype end = m_pos + 1;
        while (end < m_size && isNamePart(m_src[end]))
            ++end;
        fail(QStringLiteral("%1 はここでは使用できません。").arg(m_src.mid(m_pos, end - m_pos)));
    }
    fail(QStringLiteral("使用できない文字 '%1' があります。").arg(c));
}

} // namespace vantor::asc
