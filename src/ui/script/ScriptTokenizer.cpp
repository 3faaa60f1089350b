#include "ui/script/ScriptTokenizer.h"

#include "ui/script/ScriptColors.h"

namespace vantor {

namespace {

constexpr int MaxHexDigits = 8;
constexpr char16_t IdeographicSpace = 0x3000;

bool isHexDigits(QStringView s)
{
    if (s.isEmpty() || s.size() > MaxHexDigits)
        return false;
    for (QChar c : s)
        if (!isxdigit(c.unicode() < 128 ? c.unicode() : 'g'))
            return false;
    return true;
}

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool isWordEnd(QChar c)
{
    return ScriptTokenizer::isDelimiter(c) || c == QLatin1Char('"') || c == QLatin1Char('\'')
        || c == QLatin1Char('/') || c == QLatin1Char('*');
}

bool isLineEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

} // namespace

bool ScriptTokenizer::isDelimiter(QChar c)
{
    switch (c.unicode()) {
    case u' ': case IdeographicSpace: case u'.': case u',': case u'(': case u')': case u'{':
    case u'}': case u'[': case u']': case u'=': case u';': case u'<': case u'>': case u'\t':
    case u'\r': case u'\n': case u'+': case u'-': case u'^': case u'%': case u'&': case u'|':
    case u':': case u'?': case u'!':
        return true;
    default:
        return false;
    }
}

bool ScriptTokenizer::isNumber(QStringView word)
{
    if (word.isEmpty())
        return false;
    if (word.front() == QLatin1Char('#'))
        return isHexDigits(word.mid(1));
    if (word.size() >= 2 && word[0] == QLatin1Char('0') && (word[1] == QLatin1Char('x') || word[1] == QLatin1Char('X')))
        return isHexDigits(word.mid(2));
    // Digits, then an optional exponent; the point and the signs are
    // delimiters, so a word holds neither.
    qsizetype i = 0;
    while (i < word.size() && isAsciiDigit(word[i]))
        ++i;
    if (i == 0)
        return false;
    if (i == word.size())
        return true;
    if (word[i] != QLatin1Char('e') && word[i] != QLatin1Char('E'))
        return false;
    const qsizetype expStart = ++i;
    while (i < word.size() && isAsciiDigit(word[i]))
        ++i;
    return i == word.size() && i > expStart;
}

template <typename OnWord>
ScriptTokenizer::LineState ScriptTokenizer::scanFrom(QStringView t, LineState state, const KeywordGroups &groups,
                                                     std::vector<ScriptRun> &runs, bool openCommentCloses,
                                                     OnWord onWord)
{
    const qsizetype n = t.size();
    bool inBlock = state == LineState::InBlockComment;
    qsizetype blockStart = 0;
    auto emit = [&](qsizetype start, qsizetype length, ScriptClass cls) {
        runs.push_back({int(start), int(length), int(cls)});
    };
    bool anyWords = false;
    for (const KeywordList &g : groups)
        anyWords = anyWords || !g.isEmpty();
    QString folded;
    LineState endState = LineState::Plain;
    // A string that began before the text goes on from its start.
    auto stringFrom = [&](qsizetype open, qsizetype j, QChar c) {
        // A backslash and the character after it are one escape pair,
        // so "\\" before the closing quote does not hide the quote.
        while (j < n && t[j] != c)
            j += t[j] == QLatin1Char('\\') ? 2 : 1;
        if (j >= n) // never closed: the string runs to the end
            endState = c == QLatin1Char('"') ? LineState::InDoubleString : LineState::InSingleString;
        j = std::min(j, n);
        emit(open, std::min(j + 1, n) - open, ScriptClass::String);
        return j + 1;
    };
    qsizetype i = 0;
    if (state == LineState::InDoubleString || state == LineState::InSingleString)
        i = stringFrom(0, 0, state == LineState::InDoubleString ? QLatin1Char('"') : QLatin1Char('\''));
    while (i < n) {
        const QChar c = t[i];
        if (isDelimiter(c)) {
            ++i;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            if (inBlock) {
                ++i;
                continue;
            }
            i = stringFrom(i, i + 1, c);
        } else if (c == QLatin1Char('/')) {
            if (inBlock) {
                ++i;
            } else if (i + 1 < n && t[i + 1] == QLatin1Char('/')) {
                qsizetype e = i + 2;
                while (e < n && !isLineEnd(t[e]))
                    ++e;
                emit(i, e - i, ScriptClass::Comment);
                i = e + 1;
            } else if (i + 1 < n && t[i + 1] == QLatin1Char('*')) {
                blockStart = i;
                inBlock = true;
                i += 2;
            } else {
                ++i;
            }
        } else if (c == QLatin1Char('*')) {
            if (inBlock && i + 1 < n && t[i + 1] == QLatin1Char('/')) {
                emit(blockStart, i - blockStart + 2, ScriptClass::Comment);
                inBlock = false;
                i += 2;
            } else {
                ++i;
            }
        } else if (inBlock) {
            ++i;
        } else {
            qsizetype j = i + 1;
            while (j < n && !isWordEnd(t[j]))
                ++j;
            const QStringView w = t.mid(i, j - i);
            onWord(w, i);
            bool keyword = false;
            if (anyWords) {
                folded.resize(0);
                folded.append(w);
                folded = std::move(folded).toCaseFolded();
            }
            for (std::size_t g = 0; g < groups.size() && !keyword && anyWords; ++g) {
                if (!groups[g].isEmpty() && groups[g].containsFolded(folded)) {
                    emit(i, j - i, ScriptClass(int(ScriptClass::Keyword1) + int(g)));
                    keyword = true;
                }
            }
            if (!keyword && isNumber(w))
                emit(i, j - i, ScriptClass::Number);
            i = j;
        }
    }
    if (inBlock) {
        if (openCommentCloses && blockStart < n)
            emit(blockStart, n - blockStart, ScriptClass::Comment);
        endState = LineState::InBlockComment;
    }
    return endState;
}

ScriptScan ScriptTokenizer::scan(QStringView t, const KeywordGroups &groups)
{
    ScriptScan out;
    int words = 0;
    bool include = false;
    scanFrom(t, LineState::Plain, groups, out.runs, false, [&](QStringView w, qsizetype at) {
        if (words == 0 && w.front() == QLatin1Char('#')
            && (w.compare(u"#file", Qt::CaseInsensitive) == 0 || w.compare(u"#include", Qt::CaseInsensitive) == 0)) {
            include = true;
            out.IncludePos = int(at);
        }
        ++words;
    });
    out.blIncludeOnly = include && words == 1;
    if (!include)
        out.IncludePos = -1;
    return out;
}

ScriptTokenizer::LineState ScriptTokenizer::scanLine(QStringView line, LineState state, const KeywordGroups &groups,
                                                     std::vector<ScriptRun> &runs, bool openCommentCloses)
{
    return scanFrom(line, state, groups, runs, openCommentCloses, [](QStringView, qsizetype) {});
}

QString ScriptTokenizer::respellKeywords(QStringView text, const KeywordGroups &groups)
{
    QString out = text.toString();
    constexpr int FirstKeyword = int(ScriptClass::Keyword1);
    for (const ScriptRun &run : scan(text, groups).runs) {
        if (run.scriptClass < FirstKeyword || run.scriptClass > int(ScriptClass::Keyword5))
            continue;
        const QStringView typed = text.mid(run.start, run.length);
        const QString listed = groups[std::size_t(run.scriptClass - FirstKeyword)].find(typed);
        // Folding keeps one unit for one unit; a spelling of another length
        // would shift every position after it, so it is left as typed.
        if (listed.size() == typed.size())
            out.replace(run.start, run.length, listed);
    }
    return out;
}

} // namespace vantor
