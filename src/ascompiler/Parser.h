#pragma once
// Recursive-descent parser for ActionScript 1 with the ActionScript 2 surface
// syntax (type annotations are read and dropped).
#include "ascompiler/Ast.h"
#include "ascompiler/Lexer.h"
#include "ascompiler/Token.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <deque>
#include <vector>

namespace vantor::asc {

class Parser {
public:
    // Reads the lexer's tokens as it goes; the lexer outlives the parser.
    // With noteUsage, each function's BodyUsage is gathered as it is read.
    explicit Parser(Lexer &lexer, bool noteUsage = false);
    // The next statement of the script's top level, null at its end: the
    // caller finishes with one (its tree gone) before the next is read.
    // Throws ScriptError.
    StmtPtr parseTopLevel();

private:
    // Valid until a few more tokens are read: keep a copy across parsing.
    const Token &peek()
    {
        // m_pos never passes the End token, so a read token is at hand.
        return m_pos < m_read ? m_window[m_pos % kWindow] : readCurrent();
    }
    // The current token when it is not read yet (m_pos == m_read).
    const Token &readCurrent();
    const Token &peek(int ahead);
    const Token &next()
    {
        const Token &t = peek();
        if (m_pos < m_end)
            ++m_pos;
        return t;
    }
    template <size_t N>
    bool acceptPunct(const char (&p)[N])
    {
        if (!peek().isPunct(p))
            return false;
        next();
        return true;
    }
    template <size_t N>
    void expectPunct(const char (&p)[N])
    {
        if (!acceptPunct(p))
            missingPunct(p);
    }
    [[noreturn]] void missingPunct(const char *p);
    // The name, kept while the statement's tree lives.
    const QString &expectName();
    // The token's text, taken out of the source for the tree: kept while
    // the statement's tree lives.
    const QString &textOf(const Token &t);
    // A text kept as long.
    const QString &keep(const QString &text);
    [[noreturn]] void failAt(const Token &t, const QString &message) const;
    [[noreturn]] void unexpected(const Token &t) const;
    [[noreturn]] void tooDeep(); // the nesting limit passed: the count taken back
    void endStatement();
    void skipTypeAnnotation()
    {
        if (peek().isPunct(":"))
            skipTypeAnnotationRest();
    }
    void skipTypeAnnotationRest();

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
    struct UsageMark;
    StmtPtr parseModifiedMember(ExprPtr modified, int line, const UsageMark &before);
    std::shared_ptr<Function> parseFunctionRest(const QString &name, int line);

    ExprPtr parseExpression(bool noIn = false);
    ExprPtr parseAssignment(bool noIn = false);
    ExprPtr parseConditional(bool noIn);
    ExprPtr parseBinary(int level, bool noIn);
    ExprPtr parseUnary();
    // A name, number or string that nothing after it extends (a member,
    // index, call or update): parsePrimary reads it as parseUnary would.
    bool atLoneOperand();
    ExprPtr parsePostfix();
    ExprPtr parseCallOrMember(bool allowCall);
    ExprPtr parsePrimary();
    // A name that an import stands for becomes the path it imported.
    void importedName(ExprPtr &e);
    ExprPtr nameExpression(const Token &t, int line);

    // What the function being read uses (BodyUsage), noted as it is read.
    void noteName(const Expr &name)
    {
        if (m_function)
            noteNameOfFunction(name);
    }
    void noteNameOfFunction(const Expr &name);
    void noteDeclared(const QString &name)
    {
        if (m_function)
            noteDeclaredOfFunction(name);
    }
    void noteDeclaredOfFunction(const QString &name);
    // A part read and then dropped (x in "x.private var y;") must leave no
    // trace: the facts noted since a mark are taken back. Only expressions
    // are dropped, so declarations of the body itself never are.
    struct UsageMark {
        std::size_t mentions = 0;
        std::size_t nested = 0;
        unsigned specials = 0;
        bool dynamic = false;
        bool nestedDynamic = false;
    };
    UsageMark markUsage() const
    {
        return m_function ? markUsageOfFunction() : UsageMark{m_mentions.size()};
    }
    UsageMark markUsageOfFunction() const;
    void dropUsageSince(const UsageMark &mark);
    // "(" arguments ")", each adopted by parent in its order once all are read.
    void adoptArguments(Expr &parent);
    void adopt(Expr &parent, ExprPtr kid);

    // Counts nested statements and expressions, so that a hostile script
    // cannot exhaust the stack here or in the code generator.
    static constexpr int kMaxDepth = 300;
    struct Depth {
        Depth(Parser &p) : m_parser(p)
        {
            if (++m_parser.m_depth > kMaxDepth)
                m_parser.tooDeep();
        }
        ~Depth() { --m_parser.m_depth; }
        Parser &m_parser;
    };

    // Arguments being read, nested calls' above their caller's: one store
    // for them all instead of a list per call.
    std::vector<ExprPtr> m_arguments;
    // The tokens around the current one, read as the parser reaches them:
    // they never pile up for the whole script.
    static constexpr size_t kWindow = 16; // a power of two above the look-ahead
    Lexer &m_lexer;
    std::array<Token, kWindow> m_window;
    size_t m_pos = 0;      // the current token, counted from the script's start
    size_t m_read = 0;     // tokens taken from the lexer
    size_t m_end = size_t(-1); // the End token's number once read
    int m_depth = 0;
    int m_bodyHeight = 0; // the highest expression of the function being read
    QHash<QString, QStringList> m_imports; // short class name -> its full path
    // The innermost function being read, null outside functions.
    Function *m_function = nullptr;
    bool m_noteUsage = false;
    // The names mentioned by the functions being read, an inner function's
    // after its outer's: each function's from where it started, which are
    // those its outer function finds in it when it ends.
    std::vector<const QString *> m_mentions;
    // The texts of the statements being read: a script names the same few
    // over and over, and recent short ones are found by their hash.
    std::deque<QString> m_texts;
    std::array<const QString *, 256> m_recentTexts{};
};

} // namespace vantor::asc
