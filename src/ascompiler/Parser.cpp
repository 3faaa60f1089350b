#include "ascompiler/Parser.h"

#include "ascompiler/AsciiWord.h"
#include "ascompiler/LanguageTables.h"

#include "ascompiler/ScriptError.h"
#include "ascompiler/SpecialNames.h"

#include <QLocale>
#include <QHash>
#include <QSet>

#include <array>
#include <vector>


using namespace Qt::Literals::StringLiterals;

namespace vantor::asc {

namespace {

// A block or a case holds a few statements as a rule: room for them at once.
constexpr std::size_t kUsualStatements = 4;
// An object literal holds a few keys as a rule: room for them at once.
constexpr qsizetype kUsualKeys = 4;

constexpr QLatin1StringView kReservedWords[] = {
    "break"_L1, "case"_L1, "continue"_L1, "default"_L1, "delete"_L1, "do"_L1, "else"_L1, "for"_L1,
    "function"_L1, "if"_L1, "in"_L1, "instanceof"_L1, "new"_L1, "return"_L1, "switch"_L1,
    "typeof"_L1, "var"_L1, "void"_L1, "while"_L1, "with"_L1, "try"_L1, "catch"_L1, "finally"_L1,
    "throw"_L1, "true"_L1, "false"_L1, "null"_L1, "undefined"_L1, "class"_L1, "interface"_L1,
    "extends"_L1, "implements"_L1, "import"_L1, "tellTarget"_L1, "ifFrameLoaded"_L1, "add"_L1,
    "and"_L1, "or"_L1, "not"_L1, "eq"_L1, "ne"_L1, "lt"_L1, "gt"_L1, "le"_L1, "ge"_L1,
};

bool isReservedWord(QStringView word)
{
    // Every word starts with a lower-case ASCII letter: the words by it.
    constexpr int kLetters = 26;
    static const std::array<std::vector<QLatin1StringView>, kLetters> byLetter = [] {
        std::array<std::vector<QLatin1StringView>, kLetters> v;
        for (const QLatin1StringView w : kReservedWords)
            v[size_t(w[0].toLatin1() - 'a')].push_back(w);
        return v;
    }();
    if (word.isEmpty() || word[0].unicode() < u'a' || word[0].unicode() > u'z')
        return false;
    for (const QLatin1StringView w : byLetter[size_t(word[0].unicode() - u'a')])
        if (w.size() == word.size() && word == w)
            return true;
    return false;
}

// Binary operators by level, loosest first: || 0, && 1, | 2, ^ 3, & 4,
// equality 5, comparison 6, shifts 7, + - 8, * / % 9, and their words.
int binaryLevel(const Token &t)
{
    switch (t.punct) {
    case 0: break;
    case Token::punctCode("||"): return 0;
    case Token::punctCode("&&"): return 1;
    case Token::punctCode("|"): return 2;
    case Token::punctCode("^"): return 3;
    case Token::punctCode("&"): return 4;
    case Token::punctCode("=="): case Token::punctCode("!="):
    case Token::punctCode("==="): case Token::punctCode("!=="): return 5;
    case Token::punctCode("<"): case Token::punctCode(">"):
    case Token::punctCode("<="): case Token::punctCode(">="): return 6;
    case Token::punctCode("<<"): case Token::punctCode(">>"): case Token::punctCode(">>>"): return 7;
    case Token::punctCode("+"): case Token::punctCode("-"): return 8;
    case Token::punctCode("*"): case Token::punctCode("/"): case Token::punctCode("%"): return 9;
    default: return -1;
    }
    if (!t.word)
        return -1;
    const QStringView v = t.text;
    struct Word {
        QLatin1StringView text;
        int level;
    };
    static constexpr Word words[] = {
        {"or"_L1, 0}, {"and"_L1, 1}, {"eq"_L1, 5}, {"ne"_L1, 5}, {"instanceof"_L1, 6}, {"lt"_L1, 6},
        {"gt"_L1, 6}, {"le"_L1, 6}, {"ge"_L1, 6}, {"add"_L1, 8},
    };
    for (const Word &w : words)
        if (v.size() == w.text.size() && v[0] == QLatin1Char(w.text[0]) && v == w.text)
            return w.level;
    return -1;
}

// The assignments: "=" and the compound operators ("+=" ... ">>>="); the
// other punctuators ending in "=" compare.
bool isAssignOp(const Token &t)
{
    switch (t.punct) {
    case Token::punctCode("="): case Token::punctCode("+="): case Token::punctCode("-="):
    case Token::punctCode("*="): case Token::punctCode("/="): case Token::punctCode("%="):
    case Token::punctCode("&="): case Token::punctCode("|="): case Token::punctCode("^="):
    case Token::punctCode("<<="): case Token::punctCode(">>="): case Token::punctCode(">>>="):
        return true;
    default:
        return false;
    }
}

bool isModifier(QStringView word)
{
    return isWord(word, "private") || isWord(word, "public") || isWord(word, "static");
}

bool isLValue(const Expr &e)
{
    return e.kind == Expr::Name || e.kind == Expr::Member || e.kind == Expr::Index
        || (e.kind == Expr::Call && e.kids[0]->kind == Expr::Name && e.kids[0]->text == "eval"_L1
            && e.kids.size() == 2);
}

// The punctuators' texts, made once and shared by every tree: an open
// table by their packed code.
const QString *sharedPunctText(quint32 code)
{
    constexpr std::size_t kSlots = 128;
    struct Slot {
        quint32 code = 0;
        QString text;
    };
    auto slotOf = [](quint32 c) { return std::size_t((c * 2654435761u) >> 25) % kSlots; };
    static const std::array<Slot, kSlots> table = [&] {
        static constexpr const char *punctuators[] = {
            "{", "}", "(", ")", "[", "]", ";", ",", ".", "~", "?", ":", "=", "==", "===", "!", "!=",
            "!==", "<", "<=", "<<", "<<=", ">", ">=", ">>", ">>=", ">>>", ">>>=", "&", "&&", "&=", "|",
            "||", "|=", "+", "++", "+=", "-", "--", "-=", "*", "*=", "/", "/=", "%", "%=", "^", "^=",
        };
        std::array<Slot, kSlots> t{};
        for (const char *p : punctuators) {
            quint32 c = 0;
            for (int i = 0; p[i]; ++i)
                c |= quint32(uchar(p[i])) << (8 * i);
            std::size_t i = slotOf(c);
            while (t[i].code)
                i = (i + 1) % kSlots;
            t[i] = {c, QString::fromLatin1(p)};
        }
        return t;
    }();
    for (std::size_t i = slotOf(code); table[i].code; i = (i + 1) % kSlots)
        if (table[i].code == code)
            return &table[i].text;
    return nullptr;
}

QString describe(const Token &t)
{
    switch (t.kind) {
    case Token::End: return QStringLiteral("スクリプトの終わり");
    case Token::String: return QStringLiteral("文字列");
    default: return t.text.toString();
    }
}

} // namespace

Parser::Parser(Lexer &lexer, bool noteUsage) : m_lexer(lexer), m_noteUsage(noteUsage) {}

const QString &Parser::textOf(const Token &t)
{
    constexpr qsizetype kSharedLength = 16;
    if (t.punct) {
        if (const QString *shared = sharedPunctText(t.punct))
            return *shared;
    }
    const QStringView v = t.text;
    if (v.size() > kSharedLength)
        return m_texts.emplace_back(v.toString());
    // A name's hash comes with it; the other texts are hashed here.
    std::size_t h = t.hash;
    if (t.kind != Token::Name) {
        h = 0;
        for (QChar c : v)
            h = h * 31 + c.unicode();
    }
    const QString *&slot = m_recentTexts[(h ^ (h >> 7)) % m_recentTexts.size()];
    // The texts are short: a loop beats a call to compare them.
    bool same = slot && slot->size() == v.size();
    const QChar *a = same ? slot->constData() : nullptr;
    for (qsizetype i = 0; same && i < v.size(); ++i)
        same = a[i] == v[i];
    if (!same)
        slot = &m_texts.emplace_back(v.toString());
    return *slot;
}

const QString &Parser::keep(const QString &text)
{
    return m_texts.emplace_back(text);
}

void Parser::tooDeep()
{
    --m_depth;
    failAt(peek(), QStringLiteral("入れ子が深すぎます。"));
}

const Token &Parser::readCurrent()
{
    Token &t = m_window[m_read % kWindow];
    m_lexer.next(t);
    if (t.kind == Token::End)
        m_end = m_read;
    ++m_read;
    return t;
}

const Token &Parser::peek(int ahead)
{
    const size_t i = std::min(m_pos + size_t(ahead), m_end);
    while (m_read <= i) {
        Token &t = m_window[m_read % kWindow];
        m_lexer.next(t);
        if (t.kind == Token::End)
            m_end = m_read;
        ++m_read;
    }
    return m_window[i % kWindow];
}

void Parser::failAt(const Token &t, const QString &message) const
{
    throw ScriptError(t.line, message);
}

void Parser::unexpected(const Token &t) const
{
    if (t.kind == Token::End)
        failAt(t, QStringLiteral("スクリプトが途中で終わっています。"));
    failAt(t, QStringLiteral("%1 があるべきではない場所にあります。").arg(describe(t)));
}

void Parser::missingPunct(const char *p)
{
    failAt(peek(), QStringLiteral("%1 が必要です。").arg(QLatin1String(p)));
}

const QString &Parser::expectName()
{
    const Token &t = peek(); // used before more tokens are read
    if (t.kind != Token::Name || (t.word && isReservedWord(t.text)))
        failAt(t, QStringLiteral("名前が必要です。"));
    return textOf(next());
}

// A statement ends at ";", or, as the authoring tool's scripts often rely on,
// at a line break, a "}" or the end of the script.
void Parser::endStatement()
{
    if (acceptPunct(";"))
        return;
    const Token &t = peek(); // used before more tokens are read
    if (t.kind == Token::End || t.isPunct("}") || t.newlineBefore)
        return;
    failAt(t, QStringLiteral("; が必要です。"));
}

void Parser::skipTypeAnnotationRest()
{
    next(); // ":"
    if (peek().kind != Token::Name)
        failAt(peek(), QStringLiteral("型の名前が必要です。"));
    next();
    while (peek().isPunct(".") && peek(1).kind == Token::Name) {
        next();
        next();
    }
    if (peek().isPunct(".") && peek(1).isPunct("*")) { // import-style wildcard
        next();
        next();
    }
}

StmtPtr Parser::parseTopLevel()
{
    // The trees read before are gone: their texts may go too, now and then
    // (the look-up of recent texts starts again with them).
    constexpr std::size_t kKeptTexts = 4096;
    if (m_texts.size() > kKeptTexts) {
        m_recentTexts.fill(nullptr);
        m_texts.clear();
    }
    if (peek().kind == Token::End)
        return nullptr;
    return parseStatement();
}

StmtPtr Parser::parseBlockOrStatement()
{
    return parseStatement();
}

StmtPtr Parser::parseBlock()
{
    const int line = peek().line;
    expectPunct("{");
    auto s = std::make_unique<Stmt>(Stmt::Block, line);
    while (!peek().isPunct("}")) {
        if (peek().kind == Token::End)
            failAt(peek(), QStringLiteral("} が必要です。"));
        if (s->list.empty())
            s->list.reserve(kUsualStatements);
        s->list.push_back(parseStatement());
    }
    next();
    return s;
}

StmtPtr Parser::parseStatement()
{
    Depth depth(*this);
    const Token &t = peek(); // used before more tokens are read
    const int line = t.line;
    if (t.isPunct("{"))
        return parseBlock();
    if (t.isPunct(";")) {
        next();
        return std::make_unique<Stmt>(Stmt::Empty, line);
    }
    if (t.word) {
        const QStringView w = t.text;
        if (isWord(w, "var"))
            return parseVar(false);
        if (isWord(w, "if"))
            return parseIf();
        if (isWord(w, "while"))
            return parseWhile();
        if (isWord(w, "do"))
            return parseDoWhile();
        if (isWord(w, "for"))
            return parseFor();
        if (isWord(w, "switch"))
            return parseSwitch();
        if (isWord(w, "try"))
            return parseTry();
        if (isWord(w, "with"))
            return parseKeywordBlock(Stmt::With);
        if (isWord(w, "tellTarget"))
            return parseKeywordBlock(Stmt::TellTarget);
        if (isWord(w, "ifFrameLoaded"))
            return parseKeywordBlock(Stmt::IfFrameLoaded);
        if (isWord(w, "break") || isWord(w, "continue")) {
            next();
            auto s = std::make_unique<Stmt>(isWord(w, "break") ? Stmt::Break : Stmt::Continue, line);
            endStatement();
            return s;
        }
        if (isWord(w, "return")) {
            next();
            auto s = std::make_unique<Stmt>(Stmt::Return, line);
            const Token n = peek();
            if (!(n.isPunct(";") || n.isPunct("}") || n.kind == Token::End || n.newlineBefore))
                s->expr = parseExpression();
            endStatement();
            return s;
        }
        if (isWord(w, "throw")) {
            next();
            auto s = std::make_unique<Stmt>(Stmt::Throw, line);
            s->expr = parseExpression();
            endStatement();
            return s;
        }
        if (isWord(w, "function") && peek(1).kind == Token::Name) {
            next();
            const QString &name = expectName();
            if (m_function)
                m_function->usage.functions.push_back(&name);
            auto s = std::make_unique<Stmt>(Stmt::FunctionDecl, line);
            s->function = parseFunctionRest(name, line);
            return s;
        }
        if (isWord(w, "import"))
            return parseImport();
        if (isWord(w, "class") || isWord(w, "interface"))
            failAt(t, QStringLiteral("%1 はここでは使用できません。").arg(w));
        if (isWord(w, "else") || isWord(w, "case") || isWord(w, "default") || isWord(w, "catch") || isWord(w, "finally"))
            unexpected(t);
    }
    return parseExpressionStatement();
}

// import a.b.C; lets C stand for a.b.C in the rest of the script.
// Generated class code copies members with modifiers as written:
// "v1.private var x:Number = 1;" and "v1.public function m() {...}" stand
// for v1.x = 1 and v1.m = function () {...}.
StmtPtr Parser::parseModifiedMember(ExprPtr modified, int line, const UsageMark &before)
{
    ExprPtr object = std::move(modified->kids[0]);
    while (peek().word && isModifier(peek().text))
        next();
    QString name;
    ExprPtr value;
    if (peek().isName("var")) {
        next();
        name = expectName();
        skipTypeAnnotation();
        if (acceptPunct("="))
            value = parseAssignment();
    } else if (peek().isName("function")) {
        const int fline = next().line;
        name = expectName();
        value = std::make_unique<Expr>(Expr::FunctionExpr, fline);
        value->function = parseFunctionRest(QString(), fline);
        value->height = value->function->height + 1;
    } else {
        failAt(peek(), QStringLiteral("var または function が必要です。"));
    }
    endStatement();
    if (!value) { // a member without a value defines nothing
        dropUsageSince(before);
        return std::make_unique<Stmt>(Stmt::Empty, line);
    }
    auto member = std::make_unique<Expr>(Expr::Member, line);
    member->text = keep(name);
    adopt(*member, std::move(object));
    auto assign = std::make_unique<Expr>(Expr::Assign, line);
    static const QString assignment = QStringLiteral("=");
    assign->text = assignment;
    adopt(*assign, std::move(member));
    adopt(*assign, std::move(value));
    auto s = std::make_unique<Stmt>(Stmt::ExprStmt, line);
    s->expr = std::move(assign);
    return s;
}

StmtPtr Parser::parseImport()
{
    const Token keyword = next();
    QStringList path;
    path.append(expectName());
    while (acceptPunct(".")) {
        if (peek().isPunct("*"))
            failAt(peek(), QStringLiteral("import にはクラス名まで書いてください（* は使用できません）。"));
        if (peek().kind != Token::Name)
            failAt(peek(), QStringLiteral("名前が必要です。"));
        path.append(textOf(next()));
    }
    endStatement();
    if (path.size() > 1)
        m_imports.insert(path.last(), path);
    return std::make_unique<Stmt>(Stmt::Empty, keyword.line);
}

StmtPtr Parser::parseVar(bool inForHead)
{
    const int line = next().line; // "var"
    auto s = std::make_unique<Stmt>(Stmt::Var, line);
    do {
        const QString &name = expectName();
        s->names.append(name);
        noteDeclared(name);
        skipTypeAnnotation();
        if (acceptPunct("="))
            s->inits.push_back(parseAssignment(inForHead));
        else
            s->inits.push_back(nullptr);
    } while (acceptPunct(","));
    if (!inForHead)
        endStatement();
    return s;
}

StmtPtr Parser::parseIf()
{
    const int line = next().line;
    auto s = std::make_unique<Stmt>(Stmt::If, line);
    expectPunct("(");
    s->expr = parseExpression();
    expectPunct(")");
    s->body = parseBlockOrStatement();
    if (peek().isName("else")) {
        next();
        s->other = parseBlockOrStatement();
    }
    return s;
}

StmtPtr Parser::parseWhile()
{
    const int line = next().line;
    auto s = std::make_unique<Stmt>(Stmt::While, line);
    expectPunct("(");
    s->expr = parseExpression();
    expectPunct(")");
    s->body = parseBlockOrStatement();
    return s;
}

StmtPtr Parser::parseDoWhile()
{
    const int line = next().line;
    auto s = std::make_unique<Stmt>(Stmt::DoWhile, line);
    s->body = parseBlockOrStatement();
    if (!peek().isName("while"))
        failAt(peek(), QStringLiteral("while が必要です。"));
    next();
    expectPunct("(");
    s->expr = parseExpression();
    expectPunct(")");
    endStatement();
    return s;
}

StmtPtr Parser::parseFor()
{
    const int line = next().line;
    expectPunct("(");
    // for (var k in o) / for (k in o) / for (init; cond; update)
    StmtPtr init;
    ExprPtr target;
    if (peek().isName("var")) {
        init = parseVar(true);
        if (peek().isName("in") && init->names.size() == 1 && !init->inits[0]) {
            next();
            auto s = std::make_unique<Stmt>(Stmt::ForIn, line);
            s->isVar = true;
            s->names = init->names;
            s->expr = parseExpression();
            expectPunct(")");
            s->body = parseBlockOrStatement();
            return s;
        }
    } else if (!peek().isPunct(";")) {
        const int initLine = peek().line;
        ExprPtr e = parseExpression(true);
        if (peek().isName("in")) {
            if (!isLValue(*e))
                failAt(peek(), QStringLiteral("for-in の変数が正しくありません。"));
            next();
            auto s = std::make_unique<Stmt>(Stmt::ForIn, line);
            s->target = std::move(e);
            s->expr = parseExpression();
            expectPunct(")");
            s->body = parseBlockOrStatement();
            return s;
        }
        init = std::make_unique<Stmt>(Stmt::ExprStmt, initLine);
        init->expr = std::move(e);
    }
    auto s = std::make_unique<Stmt>(Stmt::For, line);
    s->init = std::move(init);
    expectPunct(";");
    if (!peek().isPunct(";"))
        s->expr = parseExpression();
    expectPunct(";");
    if (!peek().isPunct(")"))
        s->update = parseExpression();
    expectPunct(")");
    s->body = parseBlockOrStatement();
    return s;
}

StmtPtr Parser::parseSwitch()
{
    const int line = next().line;
    auto s = std::make_unique<Stmt>(Stmt::Switch, line);
    expectPunct("(");
    s->expr = parseExpression();
    expectPunct(")");
    expectPunct("{");
    bool haveDefault = false;
    while (!acceptPunct("}")) {
        const Token t = peek();
        SwitchCase c;
        c.line = t.line;
        if (t.isName("case")) {
            next();
            c.test = parseExpression();
        } else if (t.isName("default")) {
            if (haveDefault)
                failAt(t, QStringLiteral("default が二つあります。"));
            haveDefault = true;
            next();
        } else if (t.kind == Token::End) {
            failAt(t, QStringLiteral("} が必要です。"));
        } else {
            failAt(t, QStringLiteral("case が必要です。"));
        }
        expectPunct(":");
        while (!(peek().isName("case") || peek().isName("default") || peek().isPunct("}")
                 || peek().kind == Token::End)) {
            if (c.body.empty())
                c.body.reserve(kUsualStatements);
            c.body.push_back(parseStatement());
        }
        if (s->cases.empty())
            s->cases.reserve(kUsualStatements);
        s->cases.push_back(std::move(c));
    }
    return s;
}

StmtPtr Parser::parseTry()
{
    const int line = next().line;
    auto s = std::make_unique<Stmt>(Stmt::Try, line);
    s->list = std::move(parseBlock()->list);
    if (peek().isName("catch")) {
        next();
        s->hasCatch = true;
        expectPunct("(");
        const QString &name = expectName();
        s->names.append(name);
        noteDeclared(name);
        skipTypeAnnotation();
        expectPunct(")");
        s->catchList = std::move(parseBlock()->list);
    }
    if (peek().isName("finally")) {
        next();
        s->hasFinally = true;
        s->finallyList = std::move(parseBlock()->list);
    }
    if (!s->hasCatch && !s->hasFinally)
        failAt(peek(), QStringLiteral("catch または finally が必要です。"));
    return s;
}

StmtPtr Parser::parseKeywordBlock(Stmt::Kind kind)
{
    const int line = next().line;
    auto s = std::make_unique<Stmt>(kind, line);
    if (kind == Stmt::With && m_function)
        m_function->usage.dynamic = true;
    expectPunct("(");
    const UsageMark before = markUsage();
    s->expr = parseExpression();
    if (kind == Stmt::IfFrameLoaded && acceptPunct(",")) {
        // ifFrameLoaded(scene, frame): movies here have one scene
        dropUsageSince(before);
        s->expr = parseExpression();
    }
    expectPunct(")");
    s->body = parseBlockOrStatement();
    return s;
}

StmtPtr Parser::parseExpressionStatement()
{
    const int line = peek().line;
    auto s = std::make_unique<Stmt>(Stmt::ExprStmt, line);
    const UsageMark before = markUsage();
    ExprPtr e = parseAssignment();
    if (e->kind == Expr::Member && isModifier(e->text) && peek().word
        && (isModifier(peek().text) || isWord(peek().text, "var") || isWord(peek().text, "function")))
        return parseModifiedMember(std::move(e), line, before);
    // "name:Type = value;", as generated class code writes typed members
    if (peek().isPunct(":") && isLValue(*e)) {
        skipTypeAnnotation();
        if (isAssignOp(peek())) {
            const Token op = next();
            auto a = std::make_unique<Expr>(Expr::Assign, op.line);
            a->text = textOf(op);
            adopt(*a, std::move(e));
            adopt(*a, parseAssignment());
            e = std::move(a);
        }
    }
    while (peek().isPunct(",")) {
        const int l = next().line;
        auto c = std::make_unique<Expr>(Expr::Comma, l);
        adopt(*c, std::move(e));
        adopt(*c, parseAssignment());
        e = std::move(c);
    }
    s->expr = std::move(e);
    endStatement();
    return s;
}

std::shared_ptr<Function> Parser::parseFunctionRest(const QString &name, int line)
{
    auto f = std::make_shared<Function>();
    f->name = name;
    f->line = line;
    f->usage.known = m_noteUsage;
    Function *const outer = m_function;
    const std::size_t mentionsStart = m_mentions.size();
    m_function = m_noteUsage ? f.get() : nullptr;
    const int outerHeight = m_bodyHeight;
    m_bodyHeight = 0;
    expectPunct("(");
    if (!peek().isPunct(")")) {
        do {
            const QString &param = expectName();
            f->params.append(param);
            if (m_function)
                m_mentions.push_back(&param);
            skipTypeAnnotation();
        } while (acceptPunct(","));
    }
    expectPunct(")");
    skipTypeAnnotation();
    f->body = std::move(parseBlock()->list);
    f->height = m_bodyHeight + 1;
    m_bodyHeight = std::max(outerHeight, f->height);
    // What this function mentions is what the outer one finds nested in it
    // (and mentions itself, for the one outside that).
    m_function = outer;
    if (outer) {
        BodyUsage &o = outer->usage;
        o.nested.insert(o.nested.end(), m_mentions.begin() + std::ptrdiff_t(mentionsStart), m_mentions.end());
        o.nestedDynamic = o.nestedDynamic || f->usage.dynamic || f->usage.nestedDynamic;
    } else {
        m_mentions.resize(mentionsStart);
    }
    return f;
}

ExprPtr Parser::parseExpression(bool noIn)
{
    ExprPtr e = parseAssignment(noIn);
    while (peek().isPunct(",")) {
        const int line = next().line;
        auto c = std::make_unique<Expr>(Expr::Comma, line);
        adopt(*c, std::move(e));
        adopt(*c, parseAssignment(noIn));
        e = std::move(c);
    }
    return e;
}

ExprPtr Parser::parseAssignment(bool noIn)
{
    Depth depth(*this);
    ExprPtr left = parseConditional(noIn);
    if (isAssignOp(peek())) {
        const Token &op = peek(); // used before more tokens are read
        if (!isLValue(*left))
            failAt(op, QStringLiteral("代入先が正しくありません。"));
        next();
        auto a = std::make_unique<Expr>(Expr::Assign, op.line);
        a->text = textOf(op);
        adopt(*a, std::move(left));
        adopt(*a, parseAssignment(noIn));
        return a;
    }
    return left;
}

ExprPtr Parser::parseConditional(bool noIn)
{
    ExprPtr cond = parseBinary(0, noIn);
    if (!peek().isPunct("?"))
        return cond;
    const int line = next().line;
    auto c = std::make_unique<Expr>(Expr::Conditional, line);
    adopt(*c, std::move(cond));
    adopt(*c, parseAssignment());
    expectPunct(":");
    adopt(*c, parseAssignment(noIn));
    return c;
}

// Precedence climbing: operators of at least minLevel, left-associative.
ExprPtr Parser::parseBinary(int minLevel, bool noIn)
{
    ExprPtr left = atLoneOperand() ? parsePrimary() : parseUnary();
    for (;;) {
        const Token &t = peek(); // used before more tokens are read
        const int level = binaryLevel(t);
        if (level < minLevel)
            return left;
        next();
        auto b = std::make_unique<Expr>(Expr::Binary, t.line);
        b->text = textOf(t);
        adopt(*b, std::move(left));
        adopt(*b, parseBinary(level + 1, noIn));
        left = std::move(b);
    }
}

bool Parser::atLoneOperand()
{
    // parseUnary and parseCallOrMember would count two levels of nesting:
    // near the limit they are left to say so.
    constexpr int kLevelsPassed = 2;
    if (m_depth + kLevelsPassed > kMaxDepth)
        return false;
    const Token &t = peek();
    if (t.kind != Token::Number && t.kind != Token::String && (t.kind != Token::Name || t.word))
        return false;
    const Token &after = peek(1);
    return !(after.isPunct(".") || after.isPunct("[") || after.isPunct("(") || after.isPunct("++")
             || after.isPunct("--"));
}

ExprPtr Parser::parseUnary()
{
    Depth depth(*this);
    const Token &ahead = peek(); // used before more tokens are read
    const bool op = ahead.isPunct("!") || ahead.isPunct("-") || ahead.isPunct("+") || ahead.isPunct("~")
        || (ahead.word
            && (isWord(ahead.text, "typeof") || isWord(ahead.text, "void") || isWord(ahead.text, "delete")
                || isWord(ahead.text, "not")));
    if (!op && !ahead.isPunct("++") && !ahead.isPunct("--"))
        return parsePostfix();
    // The operator is needed after its operand is read: a copy.
    const Token t = ahead;
    if (op) {
        next();
        auto u = std::make_unique<Expr>(Expr::Unary, t.line);
        static const QString logicalNot = QStringLiteral("!");
        u->text = isWord(t.text, "not") ? logicalNot : textOf(t);
        adopt(*u, parseUnary());
        if (u->text == "delete"_L1 && !isLValue(*u->kids[0]))
            failAt(t, QStringLiteral("delete の対象が正しくありません。"));
        return u;
    }
    // "++" or "--"
    next();
    auto u = std::make_unique<Expr>(Expr::Update, t.line);
    u->text = textOf(t);
    u->prefix = true;
    adopt(*u, parseUnary());
    if (!isLValue(*u->kids[0]))
        failAt(t, QStringLiteral("代入先が正しくありません。"));
    return u;
}

ExprPtr Parser::parsePostfix()
{
    ExprPtr e = parseCallOrMember(true);
    const Token &t = peek(); // used before more tokens are read
    if ((t.isPunct("++") || t.isPunct("--")) && !t.newlineBefore) {
        if (!isLValue(*e))
            failAt(t, QStringLiteral("代入先が正しくありません。"));
        next();
        auto u = std::make_unique<Expr>(Expr::Update, t.line);
        u->text = textOf(t);
        adopt(*u, std::move(e));
        return u;
    }
    return e;
}

void Parser::adopt(Expr &parent, ExprPtr kid)
{
    constexpr int kMaxHeight = 1500;
    parent.height = std::max(parent.height, kid->height + 1);
    if (parent.height > kMaxHeight)
        failAt(peek(), QStringLiteral("式が複雑すぎます。"));
    m_bodyHeight = std::max(m_bodyHeight, parent.height);
    if (parent.kids.empty())
        parent.kids.reserve(2); // most nodes have two: one allocation, not two
    parent.kids.push_back(std::move(kid));
}

void Parser::adoptArguments(Expr &parent)
{
    const size_t start = m_arguments.size();
    struct Trim {
        std::vector<ExprPtr> &list;
        size_t size;
        ~Trim() { list.resize(size); }
    } trim{m_arguments, start};
    expectPunct("(");
    if (!peek().isPunct(")")) {
        do {
            m_arguments.push_back(parseAssignment());
        } while (acceptPunct(","));
    }
    expectPunct(")");
    parent.kids.reserve(parent.kids.size() + (m_arguments.size() - start));
    for (size_t i = start; i < m_arguments.size(); ++i)
        adopt(parent, std::move(m_arguments[i]));
}

ExprPtr Parser::parseCallOrMember(bool allowCall)
{
    Depth depth(*this);
    ExprPtr e;
    if (peek().isName("new")) {
        const int line = next().line;
        auto n = std::make_unique<Expr>(Expr::New, line);
        adopt(*n, parseCallOrMember(false));
        if (peek().isPunct("("))
            adoptArguments(*n);
        e = std::move(n);
    } else {
        e = parsePrimary();
    }
    for (;;) {
        const Token &t = peek(); // used before more tokens are read
        if (t.isPunct(".")) {
            next();
            const Token &name = peek(); // used before more tokens are read
            if (name.kind != Token::Name)
                failAt(name, QStringLiteral("名前が必要です。"));
            next();
            auto m = std::make_unique<Expr>(Expr::Member, name.line);
            m->text = textOf(name);
            adopt(*m, std::move(e));
            e = std::move(m);
        } else if (t.isPunct("[")) {
            next();
            auto m = std::make_unique<Expr>(Expr::Index, t.line);
            adopt(*m, std::move(e));
            adopt(*m, parseExpression());
            expectPunct("]");
            e = std::move(m);
        } else if (t.isPunct("(") && allowCall) {
            if (m_function && e->kind == Expr::Name && isWord(e->text, "eval"))
                m_function->usage.dynamic = true;
            auto c = std::make_unique<Expr>(Expr::Call, t.line);
            adopt(*c, std::move(e));
            adoptArguments(*c);
            e = std::move(c);
        } else {
            return e;
        }
    }
}

// A name read as a value (the current token, which it consumes).
ExprPtr Parser::nameExpression(const Token &t, int line)
{
    next();
    auto e = std::make_unique<Expr>(Expr::Name, line);
    e->text = textOf(t);
    if (m_imports.isEmpty())
        noteName(*e);
    else
        importedName(e);
    return e;
}

ExprPtr Parser::parsePrimary()
{
    const Token &t = peek(); // used before more tokens are read
    const int line = t.line;
    switch (t.kind) {
    case Token::Number: {
        next();
        auto e = std::make_unique<Expr>(Expr::Number, line);
        e->number = t.number();
        return e;
    }
    case Token::String: {
        next();
        auto e = std::make_unique<Expr>(Expr::String, line);
        e->text = textOf(t);
        return e;
    }
    case Token::Name: {
        const QStringView w = t.text;
        if (!t.word)
            return nameExpression(t, line);
        if (isWord(w, "true") || isWord(w, "false")) {
            next();
            auto e = std::make_unique<Expr>(Expr::Bool, line);
            e->number = isWord(w, "true") ? 1 : 0;
            return e;
        }
        if (isWord(w, "null") || isWord(w, "undefined")) {
            next();
            return std::make_unique<Expr>(isWord(w, "null") ? Expr::Null : Expr::Undefined, line);
        }
        if (isWord(w, "newline")) {
            next();
            auto e = std::make_unique<Expr>(Expr::String, line);
            static const QString lineBreak = QStringLiteral("\n");
            e->text = lineBreak;
            return e;
        }
        if (isWord(w, "function")) {
            next();
            QString name;
            if (peek().kind == Token::Name)
                name = expectName();
            auto e = std::make_unique<Expr>(Expr::FunctionExpr, line);
            e->function = parseFunctionRest(QString(), line);
            e->height = e->function->height + 1;
            Q_UNUSED(name); // a named function expression is still only a value
            return e;
        }
        if (isReservedWord(w))
            unexpected(t);
        return nameExpression(t, line);
    }
    case Token::Punct:
        if (t.isPunct("(")) {
            next();
            ExprPtr e = parseExpression();
            expectPunct(")");
            return e;
        }
        if (t.isPunct("[")) {
            next();
            auto e = std::make_unique<Expr>(Expr::Array, line);
            while (!peek().isPunct("]")) {
                if (peek().isPunct(",")) { // an elision
                    next();
                    adopt(*e, std::make_unique<Expr>(Expr::Undefined, line));
                    continue;
                }
                adopt(*e, parseAssignment());
                if (!acceptPunct(","))
                    break;
            }
            expectPunct("]");
            return e;
        }
        if (t.isPunct("{")) {
            next();
            auto e = std::make_unique<Expr>(Expr::Object, line);
            while (!peek().isPunct("}")) {
                if (e->keys.isEmpty())
                    e->keys.reserve(kUsualKeys);
                const Token k = peek();
                if (k.kind == Token::Name || k.kind == Token::String)
                    e->keys.append(textOf(k));
                else if (k.kind == Token::Number)
                    e->keys.append(QString::number(k.number(), 'g', QLocale::FloatingPointShortest));
                else
                    failAt(k, QStringLiteral("プロパティ名が必要です。"));
                next();
                expectPunct(":");
                adopt(*e, parseAssignment());
                if (!acceptPunct(","))
                    break;
            }
            expectPunct("}");
            return e;
        }
        break;
    case Token::End:
        break;
    }
    unexpected(t);
}

void Parser::importedName(ExprPtr &e)
{
    const auto it = m_imports.constFind(e->text);
    if (it == m_imports.constEnd()) {
        noteName(*e);
        return;
    }
    const int line = e->line;
    e->text = keep(it->first());
    noteName(*e);
    for (qsizetype i = 1; i < it->size(); ++i) {
        auto m = std::make_unique<Expr>(Expr::Member, line);
        m->text = keep(it->at(i));
        adopt(*m, std::move(e));
        e = std::move(m);
    }
}

void Parser::noteNameOfFunction(const Expr &name)
{
    m_function->usage.specials |= specialBit(name.text);
    m_mentions.push_back(&name.text.str());
}

void Parser::noteDeclaredOfFunction(const QString &name)
{
    m_function->usage.declared.push_back(&name);
    m_mentions.push_back(&name);
}

Parser::UsageMark Parser::markUsageOfFunction() const
{
    const BodyUsage &u = m_function->usage;
    return UsageMark{m_mentions.size(), u.nested.size(), u.specials, u.dynamic, u.nestedDynamic};
}

void Parser::dropUsageSince(const UsageMark &mark)
{
    m_mentions.resize(mark.mentions);
    if (!m_function)
        return;
    BodyUsage &u = m_function->usage;
    u.nested.resize(mark.nested);
    u.specials = mark.specials;
    u.dynamic = mark.dynamic;
    u.nestedDynamic = mark.nestedDynamic;
}

QStringList statementWords()
{
    QStringList words;
    for (const QLatin1StringView word : kReservedWords)
        words.append(word);
    words.sort(Qt::CaseInsensitive);
    return words;
}

} // namespace vantor::asc
