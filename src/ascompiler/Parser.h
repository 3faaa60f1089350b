#pragma once
// Recursive-descent parser for ActionScript 1 with the ActionScript 2 surface
// syntax (type annotations are read and dropped).
#include "ascompiler/Ast.h"
#include "ascompiler/Token.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <vector>

namespace vantor::asc {

class Parser {
public:
    explicit Parser(std::vector<Token> tokens);
    // The whole script. Throws ScriptError.
    StmtList parseProgram();

private:
    const Token &peek(int ahead = 0) const;
    const Token &next();
    bool acceptPunct(const char *p);
    void expectPunct(const char *p);
    QString expectName();
    // The token's text, taken out of the source for the tree.
    QString textOf(const Token &t);
    [[noreturn]] void failAt(const Token &t, const QString &message) const;
    [[noreturn]] void unexpected(const Token &t) const;
    void endStatement();
    void skipTypeAnnotation();

    StmtPtr parseStatement();
    StmtPtr parseBlockOrStatement();
    StmtPtr parseBlock();
    StmtPtr parseVar(bool inForHead);
    StmtPtr parseIf();
    StmtPtr parseWhile();
    StmtPtr parseDoWhile();
    StmtPtr parseFor();
    StmtPtr parseSwitch();
    StmtPtr parseTry();
    StmtPtr parseKeywordBlock(Stmt::Kind kind); // with, tellTarget, ifFrameLoaded
    StmtPtr parseExpressionStatement();
    StmtPtr parseImport();
    StmtPtr parseModifiedMember(ExprPtr modified, int line);
    std::shared_ptr<Function> parseFunctionRest(const QString &name, int line);

    ExprPtr parseExpression(bool noIn = false);
    ExprPtr parseAssignment(bool noIn = false);
    ExprPtr parseConditional(bool noIn);
    ExprPtr parseBinary(int level, bool noIn);
    ExprPtr parseUnary();
    ExprPtr parsePostfix();
    ExprPtr parseCallOrMember(bool allowCall);
    ExprPtr parsePrimary();
    std::vector<ExprPtr> parseArguments();
    void adopt(Expr &parent, ExprPtr kid);

    // Counts nested statements and expressions, so that a hostile script
    // cannot exhaust the stack here or in the code generator.
    struct Depth {
        Depth(Parser &p);
        ~Depth() { --m_parser.m_depth; }
        Parser &m_parser;
    };

    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    int m_depth = 0;
    int m_bodyHeight = 0; // the highest expression of the function being read
    QHash<QString, QStringList> m_imports; // short class name -> its full path
    std::array<QString, 256> m_recentTexts;
};

} // namespace vantor::asc
