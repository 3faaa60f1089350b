#pragma once
// Cuts ActionScript source into tokens. Keywords come out as names; the
// parser tells them apart.
#include "ascompiler/Token.h"

#include <vector>

namespace vantor::asc {

class Lexer {
public:
    explicit Lexer(const QString &source);
    // All tokens, ending with one End token; they view the source and the
    // lexer's decoded strings, so both outlive them. Throws ScriptError.
    std::vector<Token> tokenize();

private:
    bool skipBlanksAndComments(); // true when a line break was passed
    Token readName();
    Token readNumber();
    Token readString(QChar quote);
    Token readPunct();
    [[noreturn]] void fail(const QString &message) const;

    const QString &m_src;
    // Strings that held an escape, decoded (their tokens view these).
    std::vector<QString> m_decoded;
    qsizetype m_pos = 0;
    int m_line = 1;
};

} // namespace vantor::asc
