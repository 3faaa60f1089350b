#pragma once
// Cuts ActionScript source into tokens. Keywords come out as names; the
// parser tells them apart.
#include "ascompiler/Token.h"

#include <vector>

namespace vantor::asc {

class Lexer {
public:
    explicit Lexer(const QString &source);
    // The next token into t; End at the end of the script, and again on every call
    // after it. Tokens view the source and the lexer's decoded strings, so
    // both outlive them. Throws ScriptError.
    void next(Token &t);
    // Reads the rest of the script for a lexical error, which is reported
    // before any error of the grammar. Throws ScriptError; nothing after a
    // lexical error already reported.
    void checkRest();

private:
    bool skipBlanksAndComments(); // true when a line break was passed
    // Each fills the token's kind, line and text.
    void readName(Token &t);
    void readNumber(Token &t);
    void readString(Token &t, QChar quote);
    void readPunct(Token &t);
    // Both note that a lexical error was reported (checkRest reads no further).
    [[noreturn]] void fail(const QString &message) const;
    [[noreturn]] void failAtLine(int line, const QString &message) const;

    const QString &m_src;
    // The source's characters and their count, read for every token.
    const QChar *m_data;
    qsizetype m_size;
    // Strings that held an escape, decoded (their tokens view these).
    std::vector<QString> m_decoded;
    qsizetype m_pos = 0;
    int m_line = 1;
    bool m_first = true;
    mutable bool m_failed = false;
};

} // namespace vantor::asc
