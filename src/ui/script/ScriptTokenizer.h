#pragma once
// The scan that colours a script: comments, numbers, strings and the words
// of the five keyword groups, as runs over the plain text. Colouring only
// reads: a keyword keeps the letters it was typed with (scripts for SWF 7
// and later are case-sensitive). Respelling keywords as their lists write
// them is a step of its own that the syntax check takes when asked to.
#include "ui/script/KeywordList.h"

#include <QString>
#include <array>
#include <vector>

namespace vantor {

struct ScriptRun {
    int start = 0;  // 0-based character position
    int length = 0;
    int scriptClass = 0; // ScriptClass 1 to 8
    friend bool operator==(const ScriptRun &, const ScriptRun &) = default;
};

struct ScriptScan {
    std::vector<ScriptRun> runs; // in text order, never overlapping
    // The text is one "#include" or "#file" directive (with its string and
    // comments) and nothing else.
    bool blIncludeOnly = false;
    int IncludePos = -1; // 0-based position of that directive
};

using KeywordGroups = std::array<KeywordList, 5>;

class ScriptTokenizer {
public:
    static ScriptScan scan(QStringView text, const KeywordGroups &groups);

    // What goes on from one line to the next: a block comment or a string
    // that has not ended.
    enum class LineState { Plain, InBlockComment, InDoubleString, InSingleString };
    // One line of a text, scanned as the whole text's scan reads it when
    // the line before ended in state; runs are positions in the line. A
    // block comment the line leaves open is coloured only when
    // openCommentCloses (a "*/" follows somewhere): the whole text's scan
    // colours no comment that is never closed.
    static LineState scanLine(QStringView line, LineState state, const KeywordGroups &groups,
                              std::vector<ScriptRun> &runs, bool openCommentCloses);

    // The characters that end a word besides quotes, "/" and "*".
    static bool isDelimiter(QChar c);
    // Decimal integers and reals (with an exponent), "#" or "0x" followed by
    // hexadecimal digits.
    static bool isNumber(QStringView word);

    // The text with every keyword outside strings and comments written as
    // its list writes it; the length of the text never changes.
    static QString respellKeywords(QStringView text, const KeywordGroups &groups);

private:
    template <typename OnWord>
    static LineState scanFrom(QStringView text, LineState state, const KeywordGroups &groups,
                              std::vector<ScriptRun> &runs, bool openCommentCloses, OnWord onWord);
};

} // namespace vantor
