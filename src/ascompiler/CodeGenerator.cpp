#include "ascompiler/CodeGenerator.h"

#include "ascompiler/AsciiWord.h"
#include "ascompiler/LanguageTables.h"

#include "ascompiler/ScriptError.h"
#include "ascompiler/SpecialNames.h"
#include "swf/format/SWFClipProperty.h"
#include "platform/codepage.h"

#include <QLocale>
#include <QSet>
#include <QVarLengthArray>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace vantor::asc {

namespace {

// kSpecialNames[i] as a text, made once.
const QString &specialName(unsigned i)
{
    static const std::array<QString, std::size(kSpecialNames)> names = [] {
        std::array<QString, std::size(kSpecialNames)> n;
        for (std::size_t k = 0; k < n.size(); ++k)
            n[k] = QString::fromLatin1(kSpecialNames[k]);
        return n;
    }();
    return names[i];
}
// The operator of a compound assignment ("+" for "+="), shared rather
// than cut from the text each time.
QString compoundOperator(const QString &assignOp)
{
    static const QString known[] = {
        QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"),
        QStringLiteral("%"), QStringLiteral("&"), QStringLiteral("|"), QStringLiteral("^"),
        QStringLiteral("<<"), QStringLiteral(">>"), QStringLiteral(">>>"),
    };
    const QStringView op = QStringView(assignOp).chopped(1);
    for (const QString &k : known)
        if (k.size() == op.size() && QStringView(k) == op)
            return k;
    return op.toString();
}

// Movie-clip properties by their GetProperty/SetProperty index.
const QHash<QString, int> &propertyTable()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        for (int i = 0; i < clipprop::Count; ++i)
            t.insert(QString::fromLatin1(clipprop::Names[i]), i);
        return t;
    }();
    return table;
}

QString numberText(double d)
{
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// A payload of one byte, held for the call it is passed to.
struct OneByte {
    char value;
    operator QByteArrayView() const { return QByteArrayView(&value, 1); }
};

// An action's payload being made: most fit in place.
constexpr qsizetype kUsualPayload = 128;
using Payload = QVarLengthArray<char, kUsualPayload>;

template <class Bytes>
void appendU16(Bytes &b, int v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

// What a function body uses, for DefineFunction2's registers and flags.
struct Usage {
    std::vector<const QString *> declared; // var and catch names of the body itself, repeats included
    QSet<QString> functions;  // names of functions declared in the body
    QSet<QString> nested;     // every name that a nested function mentions
    unsigned specials = 0;    // this, arguments, super ... used by the body itself (specialBit)
    bool dynamic = false;     // eval or with: names are looked up at run time
    bool nestedDynamic = false; // the same in a nested function, which may reach our locals

    void stmts(const StmtList &l, bool inNested)
    {
        for (const auto &s : l)
            stmt(s.get(), inNested);
    }
    void stmt(const Stmt *s, bool inNested)
    {
        if (!s)
            return;
        if (s->kind == Stmt::FunctionDecl) {
            if (!inNested)
                functions.insert(s->function->name);
            function(*s->function);
            return;
        }
        if (!inNested) {
            if (s->kind == Stmt::Var || (s->kind == Stmt::ForIn && s->isVar))
                for (const QString &n : s->names)
                    declared.push_back(&n);
            if (s->kind == Stmt::Try && s->hasCatch)
                declared.push_back(&s->names[0]);
            if (s->kind == Stmt::With)
                dynamic = true;
        } else {
            for (const QString &n : s->names)
                nested.insert(n);
            if (s->kind == Stmt::With)
                nestedDynamic = true;
        }
        expr(s->expr.get(), inNested);
        expr(s->update.get(), inNested);
        expr(s->target.get(), inNested);
        for (const auto &e : s->inits)
            expr(e.get(), inNested);
        stmt(s->init.get(), inNested);
        stmt(s->body.get(), inNested);
        stmt(s->other.get(), inNested);
        stmts(s->list, inNested);
        stmts(s->catchList, inNested);
        stmts(s->finallyList, inNested);
        for (const auto &c : s->cases) {
            expr(c.test.get(), inNested);
            stmts(c.body, inNested);
        }
    }
    void function(const Function &f)
    {
        for (const QString &p : f.params)
            nested.insert(p);
        stmts(f.body, true);
    }
    // The facts gathered while the body was read, or the body walked for
    // them when its tree was changed after.
    void of(const Function &f)
    {
        const BodyUsage &u = f.usage;
        if (!u.known) {
            stmts(f.body, false);
            return;
        }
        declared = u.declared;
        for (const QString *n : u.functions)
            functions.insert(*n);
        for (const QString *n : u.nested)
            nested.insert(*n);
        specials = u.specials;
        dynamic = u.dynamic;
        nestedDynamic = u.nestedDynamic;
    }
    void expr(const Expr *e, bool inNested)
    {
        if (!e)
            return;
        if (e->kind == Expr::FunctionExpr) {
            function(*e->function);
            return;
        }
        if (e->kind == Expr::Name) {
            if (inNested) {
                nested.insert(e->text);
            } else {
                specials |= specialBit(e->text);
            }
        }
        if (e->kind == Expr::Call && e->kids[0]->kind == Expr::Name && isWord(e->kids[0]->text, "eval"))
            (inNested ? nestedDynamic : dynamic) = true;
        for (const auto &k : e->kids)
            expr(k.get(), inNested);
    }
};

} // namespace

CodeGenerator::CodeGenerator(int swfVersion) : m_version(swfVersion) {}

void CodeGenerator::fail(int line, const QString &message) const
{
    throw ScriptError(line, message);
}

void CodeGenerator::requireVersion(int version, int line, const QString &what) const
{
    if (m_version < version)
        fail(line, QStringLiteral("%1は SWF%2 以降で使用できます（SWF%3 では使用できません）。")
                       .arg(what).arg(version).arg(m_version));
}

void CodeGenerator::begin()
{
    m_top = Context();
    m_ctx = &m_top;
    m_top.endLabel = m_out.newLabel();
}

void CodeGenerator::topLevelFunction(const Stmt &declaration)
{
    m_ctx = &m_top;
    m_loops.clear(); // (those of a statement that failed)
    genStatement(declaration);
}

void CodeGenerator::topLevelStatement(const Stmt &statement)
{
    m_ctx = &m_top;
    m_loops.clear();
    m_out.startRecording();
    try {
        genStatement(statement);
    } catch (...) {
        m_out.stopRecording();
        throw;
    }
    m_out.stopRecording();
}

void CodeGenerator::writeStatements()
{
    if (m_written)
        return;
    m_written = true;
    // Pool indexes in the order the texts were first pushed, after every
    // text of the functions: the order the pushes are made in. The pool is
    // then whole, and goes before the records.
    m_pendingIndex.reserve(size_t(m_pending.size()));
    for (const QString &s : std::as_const(m_pending))
        m_pendingIndex.push_back(poolIndex(s));
    if (!m_pool.isEmpty()) {
        QByteArray pool;
        // The texts' bytes with their ends are counted as they are added.
        constexpr qsizetype kPoolHeader = 5;
        pool.reserve(kPoolHeader + m_poolBytes);
        pool.append(char(op::ConstantPool));
        appendU16(pool, 0); // the length, below
        appendU16(pool, int(m_pool.size()));
        for (const QString &s : std::as_const(m_pool)) {
            appendEncoded(pool, s);
            pool.append('\0');
        }
        const qsizetype length = pool.size() - 3;
        pool[1] = char(length & 0xFF);
        pool[2] = char((length >> 8) & 0xFF);
        m_out.prepend(pool);
    }
    m_out.replay([this](int n) { pushPending(n); });
    m_pending.clear();
    m_pendingIndex = std::vector<int>();
}

QByteArray CodeGenerator::finish()
{
    writeStatements();
    m_out.bind(m_top.endLabel);
    m_out.resolve();
    m_ctx = nullptr;
    return m_out.take();
}

// ---------------------------------------------------------------- values

QByteArray CodeGenerator::encode(const QString &s) const
{
    QByteArray b = m_version >= 6 ? s.toUtf8() : codepage::toAnsi(s);
    const qsizetype nul = b.indexOf('\0');
    if (nul >= 0) // a string ends at its first NUL in the file format
        b.truncate(nul);
    return b;
}

qsizetype CodeGenerator::asciiEncoding(const QString &s) const
{
    // From SWF 6 the text is UTF-8, which is the text itself for ASCII: most
    // names and strings need no encoder. A string ends at its first NUL.
    if (m_version < 6)
        return -1;
    const QChar *p = s.constData();
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (p[i].unicode() == 0)
            return i;
        if (p[i].unicode() >= 0x80)
            return -1;
    }
    return s.size();
}

template <class Bytes>
void CodeGenerator::appendEncoded(Bytes &out, const QString &s) const
{
    const qsizetype n = asciiEncoding(s);
    if (n < 0) {
        const QByteArray encoded = encode(s);
        out.append(encoded.constData(), encoded.size());
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + n);
    char *d = out.data() + at;
    const QChar *p = s.constData();
    for (qsizetype i = 0; i < n; ++i)
        d[i] = char(p[i].unicode());
}

CodeGenerator::PoolHit &CodeGenerator::poolHit(const QString &s)
{
    const auto at = reinterpret_cast<std::uintptr_t>(s.constData());
    return m_poolHits[((at >> 4) ^ (at >> 12) ^ std::uintptr_t(s.size())) % kPoolHits];
}

int CodeGenerator::poolIndex(const QString &s)
{
    PoolHit &hit = poolHit(s);
    if (hit.data == s.constData() && hit.size == s.size())
        return hit.index;
    const TextIndex::Place place = m_poolIndex.find(s);
    if (place.number >= 0) {
        const int index = place.number;
        const QString &entry = m_pool[index];
        PoolHit &own = poolHit(entry);
        own = {entry.constData(), entry.size(), index};
        return index;
    }
    const qsizetype ascii = asciiEncoding(s);
    const int bytes = int(ascii >= 0 ? ascii : encode(s).size()) + 1;
    // The pool is one action: its length must fit 16 bits.
    if (m_pool.size() >= 0xFFFF || m_poolBytes + bytes + 2 > 0xFFFF)
        return -1;
    const int index = int(m_pool.size());
    if (index == 0) {
        // Room for the texts of a sizeable script at once: the list need
        // not be moved as it fills.
        constexpr qsizetype kUsualTexts = 256;
        m_pool.reserve(kUsualTexts);
    }
    m_pool.append(s);
    m_poolIndex.add(place, index);
    const QString &entry = m_pool.back();
    poolHit(entry) = {entry.constData(), entry.size(), index};
    m_poolBytes += bytes;
    return index;
}

void CodeGenerator::pushPoolIndex(int index)
{
    if (index < 256) {
        const char v[] = {char(op::push::Constant8), char(index)};
        m_out.pushValue(QByteArrayView(v, 2));
    } else {
        const char v[] = {char(op::push::Constant16), char(index & 0xFF), char(index >> 8)};
        m_out.pushValue(QByteArrayView(v, 3));
    }
}

void CodeGenerator::pushText(const QString &s)
{
    // Short ASCII texts (most) are written without a byte array.
    constexpr qsizetype kShort = 62;
    const qsizetype ascii = asciiEncoding(s);
    if (ascii >= 0 && ascii <= kShort) {
        char v[kShort + 2];
        v[0] = char(op::push::String);
        const QChar *p = s.constData();
        for (qsizetype i = 0; i < ascii; ++i)
            v[i + 1] = char(p[i].unicode());
        v[ascii + 1] = '\0';
        m_out.pushValue(QByteArrayView(v, ascii + 2));
        return;
    }
    QByteArray v;
    v.append(char(op::push::String));
    appendEncoded(v, s);
    v.append('\0');
    m_out.pushValue(v);
}

int CodeGenerator::pendingNumber(const QString &s)
{
    // A text seen again by its characters' address keeps its number; the
    // same text held elsewhere gets one more (its pool index is the same).
    const auto at = reinterpret_cast<std::uintptr_t>(s.constData());
    PoolHit &hit = m_pendingHits[((at >> 4) ^ (at >> 12) ^ std::uintptr_t(s.size())) % kPoolHits];
    if (hit.data == s.constData() && hit.size == s.size())
        return hit.index;
    const int n = int(m_pending.size());
    m_pending.append(s);
    hit = {s.constData(), s.size(), n};
    return n;
}

void CodeGenerator::pushPending(int n)
{
    const int index = m_pendingIndex[size_t(n)];
    if (index >= 0)
        pushPoolIndex(index);
    else
        pushText(m_pending[n]);
}

void CodeGenerator::pushString(const QString &s)
{
    if (m_version >= 5) {
        if (m_out.recording()) {
            m_out.pushPending(pendingNumber(s));
            return;
        }
        const int index = poolIndex(s);
        if (index >= 0) {
            pushPoolIndex(index);
            return;
        }
    }
    pushText(s);
}

void CodeGenerator::pushNumber(double d)
{
    if (m_version < 5) { // SWF 4 keeps every value as text
        pushString(numberText(d));
        return;
    }
    char v[9];
    if (d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0 && !(d == 0 && std::signbit(d))) {
        v[0] = char(op::push::Integer);
        qToLittleEndian(qint32(d), v + 1);
        m_out.pushValue(QByteArrayView(v, 5));
    } else {
        v[0] = char(op::push::Double);
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        // The high 32 bits come first, each half little-endian.
        qToLittleEndian(quint32(bits >> 32), v + 1);
        qToLittleEndian(quint32(bits), v + 5);
        m_out.pushValue(QByteArrayView(v, 9));
    }
}

void CodeGenerator::pushBool(bool b)
{
    if (m_version < 5) {
        pushString(b ? QStringLiteral("1") : QStringLiteral("0"));
        return;
    }
    const char v[] = {char(op::push::Boolean), char(b ? 1 : 0)};
    m_out.pushValue(QByteArrayView(v, 2));
}

void CodeGenerator::pushNull()
{
    if (m_version < 5) {
        pushString(QString());
        return;
    }
    const char v = char(op::push::Null);
    m_out.pushValue(QByteArrayView(&v, 1));
}

void CodeGenerator::pushUndefined()
{
    if (m_version < 5) {
        pushString(QString());
        return;
    }
    const char v = char(op::push::Undefined);
    m_out.pushValue(QByteArrayView(&v, 1));
}

void CodeGenerator::pushRegister(int r)
{
    const char v[] = {char(op::push::Register), char(r)};
    m_out.pushValue(QByteArrayView(v, 2));
}

void CodeGenerator::storeRegister(int r)
{
    m_out.action(op::StoreRegister, OneByte{char(r)});
}

int CodeGenerator::allocTemp()
{
    if (m_version < 5)
        return -1;
    Context &c = *m_ctx;
    if (c.df2) {
        if (c.nextReg > 254)
            return -1;
        const int r = c.nextReg++;
        c.maxReg = std::max(c.maxReg, r);
        return r;
    }
    for (int r = 0; r < 4; ++r) {
        if (c.freeGlobal & (1 << r)) {
            c.freeGlobal &= quint8(~(1 << r));
            return r;
        }
    }
    return -1;
}

void CodeGenerator::freeTemp(int r)
{
    if (r < 0)
        return;
    Context &c = *m_ctx;
    if (c.df2) {
        if (r == c.nextReg - 1)
            --c.nextReg;
    } else {
        c.freeGlobal |= quint8(1 << r);
    }
}

// ---------------------------------------------------------------- statements

void CodeGenerator::genStatements(const StmtList &list)
{
    // Function declarations come first, so that code above them can call them.
    for (const auto &s : list)
        if (s->kind == Stmt::FunctionDecl)
            genStatement(*s);
    for (const auto &s : list)
        if (s->kind != Stmt::FunctionDecl)
            genStatement(*s);
}

void CodeGenerator::genStatement(const Stmt &s)
{
    switch (s.kind) {
    case Stmt::ExprStmt: genEffect(*s.expr); break;
    case Stmt::Var: genVar(s); break;
    case Stmt::If: genIf(s); break;
    case Stmt::While:
    case Stmt::DoWhile:
    case Stmt::For: genLoop(s); break;
    case Stmt::ForIn: genForIn(s); break;
    case Stmt::Switch: genSwitch(s); break;
    case Stmt::Break:
    case Stmt::Continue: genBreakContinue(s); break;
    case Stmt::Return: genReturn(s); break;
    case Stmt::With: genWith(s); break;
    case Stmt::TellTarget: genTellTarget(s); break;
    case Stmt::IfFrameLoaded: genIfFrameLoaded(s); break;
    case Stmt::FunctionDecl: genFunction(*s.function, s.line); break;
    case Stmt::Block:
        for (const auto &c : s.list)
            genStatement(*c);
        break;
    case Stmt::Empty: break;
    case Stmt::Try: genTry(s); break;
    case Stmt::Throw:
        requireVersion(7, s.line, QStringLiteral("throw "));
        genExpr(*s.expr);
        m_out.simple(op::Throw);
        break;
    }
}

void CodeGenerator::genVar(const Stmt &s)
{
    for (qsizetype i = 0; i < s.names.size(); ++i) {
        const QString &name = s.names[i];
        const Expr *init = s.inits[size_t(i)].get();
        const int reg = registerOf(name);
        if (reg > 0) {
            if (init) {
                genExpr(*init);
                storeRegister(reg);
                m_out.simple(op::Pop);
            }
            continue;
        }
        if (m_version < 5) { // no locals in SWF 4: a timeline variable
            if (init) {
                pushString(name);
                genExpr(*init);
                m_out.simple(op::SetVariable);
            }
            continue;
        }
        pushString(name);
        if (init) {
            genExpr(*init);
            m_out.simple(op::DefineLocal);
        } else {
            m_out.simple(op::DefineLocal2);
        }
    }
}

void CodeGenerator::jumpUnless(const Expr &cond, int label)
{
    if (cond.kind == Expr::Unary && isWord(cond.text, "!")) {
        genExpr(*cond.kids[0]);
    } else {
        genExpr(cond);
        m_out.simple(op::Not);
    }
    m_out.branch(op::If, label, cond.line);
}

void CodeGenerator::genIf(const Stmt &s)
{
    const int elseLabel = m_out.newLabel();
    jumpUnless(*s.expr, elseLabel);
    genStatement(*s.body);
    if (s.other) {
        const int endLabel = m_out.newLabel();
        m_out.branch(op::Jump, endLabel, s.line);
        m_out.bind(elseLabel);
        genStatement(*s.other);
        m_out.bind(endLabel);
    } else {
        m_out.bind(elseLabel);
    }
}

void CodeGenerator::genLoop(const Stmt &s)
{
    const int top = m_out.newLabel();
    const int cont = m_out.newLabel();
    const int end = m_out.newLabel();
    if (s.kind == Stmt::For && s.init)
        genStatement(*s.init);
    m_loops.push_back({end, cont, false});
    if (s.kind == Stmt::DoWhile) {
        m_out.bind(top);
        genStatement(*s.body);
        m_out.bind(cont);
        genExpr(*s.expr);
        m_out.branch(op::If, top, s.line);
    } else {
        m_out.bind(top);
        if (s.expr)
            jumpUnless(*s.expr, end);
        genStatement(*s.body);
        m_out.bind(cont);
        if (s.update)
            genEffect(*s.update);
        m_out.branch(op::Jump, top, s.line);
    }
    m_loops.pop_back();
    m_out.bind(end);
}

void CodeGenerator::genForIn(const Stmt &s)
{
    requireVersion(5, s.line, QStringLiteral("for-in "));
    if (m_version >= 6) {
        genExpr(*s.expr);
        m_out.simple(op::Enumerate2);
    } else {
        // Enumerate takes the object's name.
        if (s.expr->kind != Expr::Name)
            fail(s.line, QStringLiteral("SWF5 の for-in には変数名を指定してください。"));
        pushString(s.expr->text);
        m_out.simple(op::Enumerate);
    }
    const int top = m_out.newLabel();
    const int end = m_out.newLabel();
    m_out.bind(top);
    int temp = allocTemp();
    const bool ownTemp = temp >= 0;
    if (!ownTemp)
        temp = 0;
    storeRegister(temp);
    pushNull();
    m_out.simple(op::Equals2);
    m_out.branch(op::If, end, s.line);
    if (s.isVar || s.target->kind == Expr::Name) {
        const QString name = s.isVar ? s.names[0] : s.target->text.str();
        const int reg = registerOf(name);
        if (reg > 0) {
            pushRegister(temp);
            storeRegister(reg);
            m_out.simple(op::Pop);
        } else {
            pushString(name);
            pushRegister(temp);
            m_out.simple(s.isVar ? op::DefineLocal : op::SetVariable);
        }
    } else if (s.target->kind == Expr::Call) { // eval(...)
        genExpr(*s.target->kids[1]);
        pushRegister(temp);
        m_out.simple(op::SetVariable);
    } else {
        MemberRef ref;
        prepareMember(ref, *s.target);
        emitObject(ref);
        emitKey(ref);
        pushRegister(temp);
        m_out.simple(op::SetMember);
        releaseMember(ref);
    }
    if (ownTemp)
        freeTemp(temp);
    m_loops.push_back({end, top, true});
    genStatement(*s.body);
    m_loops.pop_back();
    m_out.branch(op::Jump, top, s.line);
    m_out.bind(end);
}

void CodeGenerator::drainEnumeration()
{
    // The names not yet taken stay on the stack down to the null that ends them.
    const int again = m_out.newLabel();
    m_out.bind(again);
    pushNull();
    m_out.simple(op::Equals2);
    m_out.simple(op::Not);
    m_out.branch(op::If, again, 0);
}

void CodeGenerator::genSwitch(const Stmt &s)
{
    const int end = m_out.newLabel();
    // The cases' labels, one after the other.
    const int firstLabel = s.cases.empty() ? 0 : m_out.newLabel();
    for (size_t i = 1; i < s.cases.size(); ++i)
        m_out.newLabel();
    auto labelOf = [&](size_t i) { return firstLabel + int(i); };
    const int temp = allocTemp();
    if (temp >= 0) {
        genExpr(*s.expr);
        storeRegister(temp);
        m_out.simple(op::Pop);
    }
    int defaultLabel = end;
    for (size_t i = 0; i < s.cases.size(); ++i) {
        const SwitchCase &c = s.cases[i];
        if (!c.test) {
            defaultLabel = labelOf(i);
            continue;
        }
        if (temp >= 0)
            pushRegister(temp);
        else
            genExpr(*s.expr); // SWF 4 has no registers: the value is read again
        genExpr(*c.test);
        if (m_version >= 6)
            m_out.simple(op::StrictEquals);
        else if (m_version == 5)
            m_out.simple(op::Equals2);
        else
            m_out.simple(looksLikeString(*c.test) ? op::StringEquals : op::Equals);
        m_out.branch(op::If, labelOf(i), c.line);
    }
    freeTemp(temp);
    m_out.branch(op::Jump, defaultLabel, s.line);
    m_loops.push_back({end, -1, false});
    for (size_t i = 0; i < s.cases.size(); ++i) {
        m_out.bind(labelOf(i));
        genStatements(s.cases[i].body);
    }
    m_loops.pop_back();
    m_out.bind(end);
}

void CodeGenerator::genBreakContinue(const Stmt &s)
{
    const bool isBreak = s.kind == Stmt::Break;
    // Only the loops of the function being made.
    const auto ownLoops = m_loops.rend() - std::ptrdiff_t(m_ctx->loopBase);
    for (auto it = m_loops.rbegin(); it != ownLoops; ++it) {
        if (isBreak) {
            if (it->forIn)
                drainEnumeration();
            m_out.branch(op::Jump, it->breakLabel, s.line);
            return;
        }
        if (it->continueLabel >= 0) {
            m_out.branch(op::Jump, it->continueLabel, s.line);
            return;
        }
    }
    fail(s.line, isBreak ? QStringLiteral("break はループまたは switch の中でのみ使用できます。")
                         : QStringLiteral("continue はループの中でのみ使用できます。"));
}

void CodeGenerator::genReturn(const Stmt &s)
{
    int enumerations = 0;
    for (std::size_t i = m_ctx->loopBase; i < m_loops.size(); ++i)
        enumerations += m_loops[i].forIn ? 1 : 0;
    if (!m_ctx->inFunction) {
        // Outside a function a return ends the script.
        if (s.expr)
            genEffect(*s.expr);
        for (int i = 0; i < enumerations; ++i)
            drainEnumeration();
        m_out.branch(op::Jump, m_ctx->endLabel, s.line);
        return;
    }
    if (s.expr)
        genExpr(*s.expr);
    else
        pushUndefined();
    if (enumerations > 0) {
        const int temp = allocTemp();
        if (temp >= 0) {
            storeRegister(temp);
            m_out.simple(op::Pop);
            for (int i = 0; i < enumerations; ++i)
                drainEnumeration();
            pushRegister(temp);
            freeTemp(temp);
        }
    }
    m_out.simple(op::Return);
}

void CodeGenerator::genWith(const Stmt &s)
{
    requireVersion(5, s.line, QStringLiteral("with "));
    genExpr(*s.expr);
    const qsizetype at = m_out.sizedAction(op::With, QByteArrayView("\0\0", 2));
    const ActionBuffer::Span body = m_out.openSpan();
    genStatement(*s.body);
    m_out.barrier();
    m_out.closeSize(at, body, s.line, QStringLiteral("with のブロックが大きすぎます。"));
}

void CodeGenerator::genTellTarget(const Stmt &s)
{
    QString path;
    bool literal = false;
    if (s.expr->kind == Expr::String) {
        path = s.expr->text;
        literal = true;
    } else if (m_version < 5) {
        path = clipPath(*s.expr);
        literal = true;
    }
    if (literal) {
        QByteArray p = encode(path);
        p.append('\0');
        m_out.action(op::SetTarget, p);
    } else {
        genExpr(*s.expr);
        m_out.simple(op::SetTarget2);
    }
    if (m_ctx)
        ++m_ctx->tellTargetDepth;
    genStatement(*s.body);
    if (m_ctx)
        --m_ctx->tellTargetDepth;
    m_out.action(op::SetTarget, OneByte{'\0'});
}

void CodeGenerator::genIfFrameLoaded(const Stmt &s)
{
    qsizetype skipAt;
    const Expr &f = *s.expr;
    if (f.kind == Expr::Number && f.number >= 1 && f.number <= 65536 && f.number == std::floor(f.number)) {
        QByteArray p;
        appendU16(p, int(f.number) - 1);
        p.append('\0');
        skipAt = m_out.sizedAction(op::WaitForFrame, p) + 2;
    } else {
        genExpr(f);
        skipAt = m_out.sizedAction(op::WaitForFrame2, OneByte{'\0'});
    }
    const ActionBuffer::Span body = m_out.openSpan();
    genStatement(*s.body);
    m_out.barrier();
    m_out.closeCount(skipAt, body, s.line, QStringLiteral("ifFrameLoaded のブロックが大きすぎます。"));
}

void CodeGenerator::genTry(const Stmt &s)
{
    requireVersion(7, s.line, QStringLiteral("try "));
    quint8 flags = 0;
    if (s.hasCatch)
        flags |= 1;
    if (s.hasFinally)
        flags |= 2;
    QByteArray payload;
    const int catchReg = s.hasCatch ? registerOf(s.names[0]) : 0;
    if (catchReg > 0)
        flags |= 4;
    payload.append(char(flags));
    payload.append(QByteArray(6, '\0'));
    if (catchReg > 0) {
        payload.append(char(catchReg));
    } else {
        if (s.hasCatch)
            appendEncoded(payload, s.names[0]);
        payload.append('\0');
    }
    const qsizetype at = m_out.sizedAction(op::Try, payload);
    auto block = [&](const StmtList &list, int sizeOffset, int skipLabel) {
        const ActionBuffer::Span code = m_out.openSpan();
        genStatements(list);
        if (skipLabel >= 0)
            m_out.branch(op::Jump, skipLabel, s.line);
        m_out.barrier();
        m_out.closeSize(at + sizeOffset, code, s.line, QStringLiteral("try のブロックが大きすぎます。"));
    };
    // Without a throw, the try block ends by jumping over the catch block.
    const int afterCatch = s.hasCatch ? m_out.newLabel() : -1;
    block(s.list, 1, afterCatch);
    if (s.hasCatch) {
        block(s.catchList, 3, -1);
        m_out.bind(afterCatch);
    }
    if (s.hasFinally)
        block(s.finallyList, 5, -1);
}

void CodeGenerator::genFunction(const Function &f, int line)
{
    requireVersion(5, line, QStringLiteral("関数"));
    Context fn;
    fn.inFunction = true;
    fn.loopBase = m_loops.size();
    fn.df2 = m_version >= 7;
    Payload payload;
    qsizetype regCountAt = -1;
    if (!fn.df2) {
        appendEncoded(payload, f.name);
        payload.append('\0');
        appendU16(payload, int(f.params.size()));
        for (const QString &p : f.params) {
            appendEncoded(payload, p);
            payload.append('\0');
        }
    } else {
        Usage use;
        use.of(f);
        int next = 1;
        quint16 flags = 0;
        // Preloaded values take the first registers in this order (that of
        // kSpecialNames).
        const struct { const char *name; quint16 preload; quint16 suppress; } specials[] = {
            {"this", 0x0001, 0x0002}, {"arguments", 0x0004, 0x0008}, {"super", 0x0010, 0x0020},
            {"_root", 0x0040, 0}, {"_parent", 0x0080, 0}, {"_global", 0x0100, 0},
        };
        for (unsigned i = 0; i < std::size(specials); ++i) {
            const auto &sp = specials[i];
            if ((use.specials & (1u << i)) && !use.dynamic) {
                flags |= sp.preload;
                fn.special.insert(specialName(i), next++);
            } else if (!use.dynamic && sp.suppress && !(i == 0 && (use.specials & kSuperBit))) {
                flags |= sp.suppress; // (super calls still need the function's this)
            }
        }
        auto inRegister = [&](const QString &name) {
            return !use.dynamic && !use.nestedDynamic && !use.nested.contains(name)
                && !use.functions.contains(name) && next < 255;
        };
        // The register count is written once the body is made.
        appendEncoded(payload, f.name);
        payload.append('\0');
        appendU16(payload, int(f.params.size()));
        regCountAt = payload.size();
        payload.append('\0');
        appendU16(payload, flags);
        for (const QString &p : f.params) {
            int reg = 0;
            if (const int known = fn.regs.find(p)) {
                reg = known;
            } else if (inRegister(p)) {
                reg = next++;
                fn.regs.insert(p, reg);
            }
            payload.append(char(reg));
            appendEncoded(payload, p);
            payload.append('\0');
        }
        // In the order of their texts, each once.
        std::vector<const QString *> &locals = use.declared;
        std::sort(locals.begin(), locals.end(), [](const QString *a, const QString *b) { return *a < *b; });
        locals.erase(std::unique(locals.begin(), locals.end(), [](const QString *a, const QString *b) { return *a == *b; }),
                     locals.end());
        for (const QString *local : locals) {
            const QString &v = *local;
            if (!fn.regs.contains(v) && !f.params.contains(v) && inRegister(v))
                fn.regs.insert(v, next++);
        }
        fn.nextReg = next;
        fn.maxReg = next - 1;
    }
    appendU16(payload, 0); // code size, written below
    const qsizetype at = m_out.sizedAction(fn.df2 ? op::DefineFunction2 : op::DefineFunction, payload);
    const ActionBuffer::Span body = m_out.openSpan();

    Context *outer = m_ctx;
    m_ctx = &fn;
    genStatements(f.body);
    m_ctx = outer;
    m_out.barrier();

    m_out.closeSize(at + payload.size() - 2, body, line, QStringLiteral("関数が大きすぎます。小さな関数に分けてください。"));
    if (regCountAt >= 0)
        m_out.patchU8(at + regCountAt, quint8(std::max(fn.maxReg + 1, 0)));
}

// ---------------------------------------------------------------- expressions

void CodeGenerator::genEffect(const Expr &e)
{
    switch (e.kind) {
    case Expr::Assign: genAssign(e, false); return;
    case Expr::Update: genUpdate(e, false); return;
    case Expr::Call: genCall(e, false); return;
    case Expr::Unary:
        if (isWord(e.text, "void") || isWord(e.text, "delete")) {
            genUnary(e, false);
            return;
        }
        break;
    case Expr::Comma:
        genEffect(*e.kids[0]);
        genEffect(*e.kids[1]);
        return;
    default:
        break;
    }
    genExpr(e);
    m_out.simple(op::Pop);
}

void CodeGenerator::genExpr(const Expr &e)
{
    switch (e.kind) {
    case Expr::Number: pushNumber(e.number); return;
    case Expr::String: pushString(e.text); return;
    case Expr::Bool: pushBool(e.number != 0); return;
    case Expr::Null: pushNull(); return;
    case Expr::Undefined: pushUndefined(); return;
    case Expr::Name: genName(e); return;
    case Expr::Member:
    case Expr::Index: genMember(e); return;
    case Expr::Call: genCall(e, true); return;
    case Expr::New: genNew(e); return;
    case Expr::Unary: genUnary(e, true); return;
    case Expr::Binary:
        if (isWord(e.text, "&&") || isWord(e.text, "||") || isWord(e.text, "and") || isWord(e.text, "or"))
            genLogical(e);
        else
            genBinary(e);
        return;
    case Expr::Conditional: genConditional(e); return;
    case Expr::Assign: genAssign(e, true); return;
    case Expr::Update: genUpdate(e, true); return;
    case Expr::Array:
        requireVersion(5, e.line, QStringLiteral("配列"));
        for (auto it = e.kids.rbegin(); it != e.kids.rend(); ++it)
            genExpr(**it);
        pushNumber(double(e.kids.size()));
        m_out.simple(op::InitArray);
        return;
    case Expr::Object:
        requireVersion(5, e.line, QStringLiteral("オブジェクト"));
        for (size_t i = 0; i < e.kids.size(); ++i) {
            pushString(e.keys[qsizetype(i)]);
            genExpr(*e.kids[i]);
        }
        pushNumber(double(e.kids.size()));
        m_out.simple(op::InitObject);
        return;
    case Expr::FunctionExpr: genFunction(*e.function, e.line); return;
    case Expr::Comma:
        genEffect(*e.kids[0]);
        genExpr(*e.kids[1]);
        return;
    }
}

int CodeGenerator::registerOf(const QString &name) const
{
    if (!m_ctx || !m_ctx->df2)
        return 0;
    if (const int reg = m_ctx->regs.find(name))
        return reg;
    return m_ctx->special.find(name);
}

void CodeGenerator::genName(const Expr &e)
{
    const int reg = registerOf(e.text);
    if (reg > 0) {
        pushRegister(reg);
        return;
    }
    if (m_version < 5 || (m_ctx && m_ctx->tellTargetDepth > 0)) {
        if (isWord(e.text, "this") && m_version < 5) { // the current clip as a target path
            pushString(QString());
            return;
        }
        auto p = propertyTable().constFind(e.text);
        if (p != propertyTable().constEnd()) {
            pushString(QString());
            pushNumber(*p);
            m_out.simple(op::GetProperty);
            return;
        }
    }
    pushString(e.text);
    m_out.simple(op::GetVariable);
}

QString CodeGenerator::clipPath(const Expr &e) const
{
    if (e.kind == Expr::String)
        return e.text;
    if (e.kind == Expr::Name) {
        if (isWord(e.text, "_root"))
            return QStringLiteral("/");
        if (isWord(e.text, "_parent"))
            return QStringLiteral("..");
        if (isWord(e.text, "this"))
            return QString();
        return e.text;
    }
    if (e.kind == Expr::Member) {
        const QString base = clipPath(*e.kids[0]);
        const QString part = isWord(e.text, "_parent") ? QStringLiteral("..") : e.text.str();
        if (base.isEmpty())
            return part;
        return base.endsWith('/') ? base + part : base + '/' + part;
    }
    fail(e.line, QStringLiteral("SWF4 ではオブジェクトを使用できません。"));
}

void CodeGenerator::genMember(const Expr &e)
{
    if (m_version < 5) {
        if (e.kind != Expr::Member)
            fail(e.line, QStringLiteral("SWF4 ではオブジェクトを使用できません。"));
        const QString target = clipPath(*e.kids[0]);
        auto p = propertyTable().constFind(e.text);
        if (p != propertyTable().constEnd()) {
            pushString(target);
            pushNumber(*p);
            m_out.simple(op::GetProperty);
        } else {
            pushString(target + ':' + e.text);
            m_out.simple(op::GetVariable);
        }
        return;
    }
    genExpr(*e.kids[0]);
    if (e.kind == Expr::Member)
        pushString(e.text);
    else
        genExpr(*e.kids[1]);
    m_out.simple(op::GetMember);
}

bool CodeGenerator::looksLikeString(const Expr &e) const
{
    if (e.kind == Expr::String)
        return true;
    if (e.kind == Expr::Binary && (isWord(e.text, "+") || isWord(e.text, "add")))
        return looksLikeString(*e.kids[0]) || looksLikeString(*e.kids[1]);
    return false;
}

void CodeGenerator::emitBinaryAction(const QString &op, int line)
{
    // Any version: - * / and add.
    int simpleOp = -1;
    if (isWord(op, "-"))
        simpleOp = op::Subtract;
    else if (isWord(op, "*"))
        simpleOp = op::Multiply;
    else if (isWord(op, "/"))
        simpleOp = op::Divide;
    else if (isWord(op, "add"))
        simpleOp = op::StringAdd;
    if (simpleOp >= 0) {
        m_out.simple(quint8(simpleOp));
        return;
    }
    if (m_version < 5)
        fail(line, QStringLiteral("演算子 %1 は SWF4 では使用できません。").arg(op));
    quint8 code = 0;
    if (isWord(op, "+"))
        code = op::Add2;
    else if (isWord(op, "%"))
        code = op::Modulo;
    else if (isWord(op, "&"))
        code = op::BitAnd;
    else if (isWord(op, "|"))
        code = op::BitOr;
    else if (isWord(op, "^"))
        code = op::BitXor;
    else if (isWord(op, "<<"))
        code = op::BitLShift;
    else if (isWord(op, ">>"))
        code = op::BitRShift;
    else if (isWord(op, ">>>"))
        code = op::BitURShift;
    m_out.simple(code);
}

void CodeGenerator::genBinary(const Expr &e)
{
    genBinaryOp(e.text, *e.kids[0], *e.kids[1], e.line);
}

void CodeGenerator::genBinaryOp(const QString &op, const Expr &a, const Expr &b, int line)
{
    const bool v4 = m_version < 5;
    const bool v6 = m_version >= 6;
    auto both = [&] {
        genExpr(a);
        genExpr(b);
    };
    auto reversed = [&] { // SWF 4 has no StackSwap: the right side is read first
        genExpr(b);
        genExpr(a);
    };
    auto swapped = [&](quint8 action) { // a > b as b < a
        if (v4) {
            reversed();
        } else {
            both();
            m_out.simple(op::StackSwap);
        }
        m_out.simple(action);
    };
    if (isWord(op, "+") && v4) {
        both();
        m_out.simple(looksLikeString(a) || looksLikeString(b) ? op::StringAdd : op::Add);
    } else if (isWord(op, "==") || isWord(op, "!=") || isWord(op, "===") || isWord(op, "!==")) {
        both();
        if (v4)
            m_out.simple(looksLikeString(a) || looksLikeString(b) ? op::StringEquals : op::Equals);
        else if (op.size() == 3 && v6)
            m_out.simple(op::StrictEquals);
        else
            m_out.simple(op::Equals2);
        if (op.startsWith('!'))
            m_out.simple(op::Not);
    } else if (isWord(op, "<") || isWord(op, ">=")) {
        both();
        m_out.simple(v4 ? (looksLikeString(a) || looksLikeString(b) ? op::StringLess : op::Less) : op::Less2);
        if (isWord(op, ">="))
            m_out.simple(op::Not);
    } else if (isWord(op, ">") || isWord(op, "<=")) {
        const quint8 less = v4 ? (looksLikeString(a) || looksLikeString(b) ? op::StringLess : op::Less) : op::Less2;
        if (v6) {
            both();
            m_out.simple(op::Greater);
        } else {
            swapped(less);
        }
        if (isWord(op, "<="))
            m_out.simple(op::Not);
    } else if (isWord(op, "eq") || isWord(op, "ne")) {
        both();
        m_out.simple(op::StringEquals);
        if (isWord(op, "ne"))
            m_out.simple(op::Not);
    } else if (isWord(op, "lt") || isWord(op, "ge")) {
        both();
        m_out.simple(op::StringLess);
        if (isWord(op, "ge"))
            m_out.simple(op::Not);
    } else if (isWord(op, "gt") || isWord(op, "le")) {
        if (v6) {
            both();
            m_out.simple(op::StringGreater);
        } else {
            swapped(op::StringLess);
        }
        if (isWord(op, "le"))
            m_out.simple(op::Not);
    } else if (isWord(op, "instanceof")) {
        requireVersion(6, line, QStringLiteral("instanceof "));
        both();
        m_out.simple(op::InstanceOf);
    } else {
        both();
        emitBinaryAction(op, line);
    }
}

void CodeGenerator::genLogical(const Expr &e)
{
    const bool isAnd = isWord(e.text, "&&") || isWord(e.text, "and");
    if (m_version < 5) { // no PushDuplicate: both sides are evaluated
        genExpr(*e.kids[0]);
        genExpr(*e.kids[1]);
        m_out.simple(isAnd ? op::And : op::Or);
        return;
    }
    const int end = m_out.newLabel();
    genExpr(*e.kids[0]);
    m_out.simple(op::PushDuplicate);
    if (isAnd)
        m_out.simple(op::Not);
    m_out.branch(op::If, end, e.line);
    m_out.simple(op::Pop);
    genExpr(*e.kids[1]);
    m_out.bind(end);
}

void CodeGenerator::genConditional(const Expr &e)
{
    const int whenTrue = m_out.newLabel();
    const int end = m_out.newLabel();
    genExpr(*e.kids[0]);
    m_out.branch(op::If, whenTrue, e.line);
    genExpr(*e.kids[2]);
    m_out.branch(op::Jump, end, e.line);
    m_out.bind(whenTrue);
    genExpr(*e.kids[1]);
    m_out.bind(end);
}

void CodeGenerator::genUnary(const Expr &e, bool want)
{
    const Expr &x = *e.kids[0];
    const QString &op = e.text;
    if (isWord(op, "-")) {
        if (x.kind == Expr::Number) {
            pushNumber(-x.number);
            return;
        }
        pushNumber(0);
        genExpr(x);
        m_out.simple(op::Subtract);
    } else if (isWord(op, "+")) {
        genExpr(x);
        if (m_version >= 5) {
            m_out.simple(op::ToNumber);
        } else {
            pushNumber(0);
            m_out.simple(op::Add);
        }
    } else if (isWord(op, "!")) {
        genExpr(x);
        m_out.simple(op::Not);
    } else if (isWord(op, "~")) {
        requireVersion(5, e.line, QStringLiteral("演算子 ~ "));
        genExpr(x);
        pushNumber(4294967295.0);
        m_out.simple(op::BitXor);
    } else if (isWord(op, "typeof")) {
        requireVersion(5, e.line, QStringLiteral("typeof "));
        genExpr(x);
        m_out.simple(op::TypeOf);
    } else if (isWord(op, "void")) {
        genEffect(x);
        if (want)
            pushUndefined();
        return;
    } else if (isWord(op, "delete")) {
        requireVersion(5, e.line, QStringLiteral("delete "));
        if (x.kind == Expr::Name) {
            pushString(x.text);
            m_out.simple(op::Delete2);
        } else if (x.kind == Expr::Member || x.kind == Expr::Index) {
            genExpr(*x.kids[0]);
            if (x.kind == Expr::Member)
                pushString(x.text);
            else
                genExpr(*x.kids[1]);
            m_out.simple(op::Delete);
        } else {
            fail(e.line, QStringLiteral("delete の対象が正しくありません。"));
        }
    }
    if (!want)
        m_out.simple(op::Pop);
}

// ---------------------------------------------------------------- assignment

bool CodeGenerator::isPure(const Expr &e) const
{
    switch (e.kind) {
    case Expr::Number:
    case Expr::String:
    case Expr::Bool:
    case Expr::Null:
    case Expr::Undefined:
    case Expr::Name:
        return true;
    case Expr::Member:
        return isPure(*e.kids[0]);
    case Expr::Index:
        return isPure(*e.kids[0]) && isPure(*e.kids[1]);
    default:
        return false;
    }
}

void CodeGenerator::prepareMember(MemberRef &ref, const Expr &target)
{
    ref.object = target.kids[0].get();
    if (target.kind == Expr::Index)
        ref.key = target.kids[1].get();
    else
        ref.name = target.text;
    const bool objectPure = isPure(*ref.object);
    const bool keyPure = !ref.key || isPure(*ref.key);
    if (!objectPure && !keyPure) {
        // Both are evaluated before either is stored: a function called by
        // the key may use the registers too (DefineFunction shares them).
        ref.objectTemp = allocTemp();
        ref.keyTemp = allocTemp();
        if (ref.keyTemp < 0) {
            freeTemp(ref.objectTemp);
            ref.objectTemp = ref.keyTemp = -1;
            return; // no registers: both are evaluated again at each use
        }
        genExpr(*ref.object);
        genExpr(*ref.key);
        storeRegister(ref.keyTemp);
        m_out.simple(op::Pop);
        storeRegister(ref.objectTemp);
        m_out.simple(op::Pop);
        return;
    }
    if (!objectPure) {
        ref.objectTemp = allocTemp();
        if (ref.objectTemp >= 0) {
            genExpr(*ref.object);
            storeRegister(ref.objectTemp);
            m_out.simple(op::Pop);
        }
    }
    if (!keyPure) {
        ref.keyTemp = allocTemp();
        if (ref.keyTemp >= 0) {
            genExpr(*ref.key);
            storeRegister(ref.keyTemp);
            m_out.simple(op::Pop);
        }
    }
}

void CodeGenerator::emitObject(const MemberRef &ref)
{
    if (ref.objectTemp >= 0)
        pushRegister(ref.objectTemp);
    else
        genExpr(*ref.object);
}

void CodeGenerator::emitKey(const MemberRef &ref)
{
    if (!ref.key)
        pushString(ref.name);
    else if (ref.keyTemp >= 0)
        pushRegister(ref.keyTemp);
    else
        genExpr(*ref.key);
}

void CodeGenerator::releaseMember(MemberRef &ref)
{
    // Freed in reverse order, so DefineFunction2 temporaries stay a stack.
    freeTemp(ref.keyTemp);
    freeTemp(ref.objectTemp);
    ref.keyTemp = ref.objectTemp = -1;
}

// The target and the new value are on the stack; sets it, and when the value
// is wanted leaves it (kept in a register, or read back).
void CodeGenerator::storeWithValue(quint8 setAction, bool want, const std::function<void()> &reread)
{
    if (!want) {
        m_out.simple(setAction);
        return;
    }
    const int temp = allocTemp();
    if (temp >= 0) {
        storeRegister(temp);
        m_out.simple(setAction);
        pushRegister(temp);
        freeTemp(temp);
    } else {
        m_out.simple(setAction);
        reread();
    }
}

void CodeGenerator::genAssign(const Expr &e, bool want)
{
    const QString binop = isWord(e.text, "=") ? QString() : compoundOperator(e.text);
    genStore(*e.kids[0], binop, *e.kids[1], want, e.line);
}

// target = value, or target binop= value when binop is given.
void CodeGenerator::genStore(const Expr &target, const QString &binop, const Expr &value, bool want, int line)
{
    const bool compound = !binop.isEmpty();
    auto rhs = [&](const std::function<void()> &current) {
        if (compound) {
            current();
            genExpr(value);
            if (isWord(binop, "+") && m_version < 5)
                m_out.simple(looksLikeString(value) ? op::StringAdd : op::Add);
            else
                emitBinaryAction(binop, line);
        } else {
            genExpr(value);
        }
    };

    if (target.kind == Expr::Name) {
        const int reg = registerOf(target.text);
        if (reg > 0) {
            rhs([&] { pushRegister(reg); });
            storeRegister(reg);
            if (!want)
                m_out.simple(op::Pop);
            return;
        }
        if (m_version < 5 && propertyTable().contains(target.text)) {
            const int index = propertyTable().value(target.text);
            pushString(QString());
            pushNumber(index);
            rhs([&] { genName(target); });
            m_out.simple(op::SetProperty);
            if (want)
                genName(target);
            return;
        }
        pushString(target.text);
        rhs([&] { genName(target); });
        storeWithValue(op::SetVariable, want, [&] { genName(target); });
        return;
    }
    if (target.kind == Expr::Call) { // eval(name) = value
        const Expr &name = *target.kids[1];
        genExpr(name);
        rhs([&] {
            genExpr(name);
            m_out.simple(op::GetVariable);
        });
        storeWithValue(op::SetVariable, want, [&] {
            genExpr(name);
            m_out.simple(op::GetVariable);
        });
        return;
    }
    if (m_version < 5) {
        if (target.kind != Expr::Member)
            fail(line, QStringLiteral("SWF4 ではオブジェクトを使用できません。"));
        const QString path = clipPath(*target.kids[0]);
        auto p = propertyTable().constFind(target.text);
        if (p != propertyTable().constEnd()) {
            pushString(path);
            pushNumber(*p);
            rhs([&] { genMember(target); });
            m_out.simple(op::SetProperty);
        } else {
            pushString(path + ':' + target.text);
            rhs([&] { genMember(target); });
            m_out.simple(op::SetVariable);
        }
        if (want)
            genMember(target);
        return;
    }
    MemberRef ref;
    prepareMember(ref, target);
    emitObject(ref);
    emitKey(ref);
    rhs([&] {
        emitObject(ref);
        emitKey(ref);
        m_out.simple(op::GetMember);
    });
    storeWithValue(op::SetMember, want, [&] {
        emitObject(ref);
        emitKey(ref);
        m_out.simple(op::GetMember);
    });
    releaseMember(ref);
}

void CodeGenerator::genUpdate(const Expr &e, bool want)
{
    const Expr &target = *e.kids[0];
    const quint8 step = isWord(e.text, "++") ? op::Increment : op::Decrement;
    const bool postfixValue = want && !e.prefix;
    if (m_version < 5) {
        // SWF 4 has no Increment: x = x + 1, with the old value read first.
        Expr one(Expr::Number, e.line);
        one.number = 1;
        if (postfixValue)
            genExpr(target);
        genStore(target, isWord(e.text, "++") ? QStringLiteral("+") : QStringLiteral("-"), one,
                 want && e.prefix, e.line);
        return;
    }
    if (target.kind == Expr::Name) {
        const int reg = registerOf(target.text);
        if (reg > 0) {
            if (postfixValue)
                pushRegister(reg);
            pushRegister(reg);
            m_out.simple(step);
            storeRegister(reg);
            if (!(want && e.prefix))
                m_out.simple(op::Pop);
            return;
        }
        if (postfixValue)
            genName(target);
        pushString(target.text);
        genName(target);
        m_out.simple(step);
        storeWithValue(op::SetVariable, want && e.prefix, [&] { genName(target); });
        return;
    }
    if (target.kind == Expr::Call) { // eval(name)++
        const Expr &name = *target.kids[1];
        auto read = [&] {
            genExpr(name);
            m_out.simple(op::GetVariable);
        };
        if (postfixValue)
            read();
        genExpr(name);
        read();
        m_out.simple(step);
        storeWithValue(op::SetVariable, want && e.prefix, read);
        return;
    }
    MemberRef ref;
    prepareMember(ref, target);
    auto read = [&] {
        emitObject(ref);
        emitKey(ref);
        m_out.simple(op::GetMember);
    };
    if (postfixValue)
        read();
    emitObject(ref);
    emitKey(ref);
    read();
    m_out.simple(step);
    storeWithValue(op::SetMember, want && e.prefix, read);
    releaseMember(ref);
}

// ---------------------------------------------------------------- calls

void CodeGenerator::genArguments(const Expr &e, size_t first)
{
    for (size_t i = e.kids.size(); i > first; --i)
        genExpr(*e.kids[i - 1]);
    pushNumber(double(e.kids.size() - first));
}

void CodeGenerator::genCall(const Expr &e, bool want)
{
    const Expr &callee = *e.kids[0];
    if (callee.kind == Expr::Name && registerOf(callee.text) == 0 && genBuiltin(callee.text, e, want))
        return;
    if (m_version < 5) {
        // Timeline methods of a clip go through SetTarget.
        static const QSet<QString> clipMethods = {"play", "stop", "nextFrame", "prevFrame",
                                                  "gotoAndPlay", "gotoAndStop", "stopAllSounds"};
        if (callee.kind == Expr::Member && clipMethods.contains(callee.text)) {
            QByteArray p = encode(clipPath(*callee.kids[0]));
            p.append('\0');
            m_out.action(op::SetTarget, p);
            genBuiltin(callee.text, e, false);
            m_out.action(op::SetTarget, OneByte{'\0'});
            if (want)
                pushUndefined();
            return;
        }
        fail(e.line, QStringLiteral("SWF4 では関数を使用できません。"));
    }
    genArguments(e, 1);
    if (callee.kind == Expr::Name && !isWord(callee.text, "super") && registerOf(callee.text) == 0) {
        pushString(callee.text);
        m_out.simple(op::CallFunction);
    } else if (callee.kind == Expr::Member) {
        genExpr(*callee.kids[0]);
        pushString(callee.text);
        m_out.simple(op::CallMethod);
    } else if (callee.kind == Expr::Index) {
        genExpr(*callee.kids[0]);
        genExpr(*callee.kids[1]);
        m_out.simple(op::CallMethod);
    } else {
        // super(...), a function held in a register, or any other value
        genExpr(callee);
        pushUndefined();
        m_out.simple(op::CallMethod);
    }
    if (!want)
        m_out.simple(op::Pop);
}

void CodeGenerator::genNew(const Expr &e)
{
    requireVersion(5, e.line, QStringLiteral("new "));
    const Expr &callee = *e.kids[0];
    genArguments(e, 1);
    if (callee.kind == Expr::Name && registerOf(callee.text) == 0) {
        pushString(callee.text);
        m_out.simple(op::NewObject);
    } else if (callee.kind == Expr::Member) {
        genExpr(*callee.kids[0]);
        pushString(callee.text);
        m_out.simple(op::NewMethod);
    } else if (callee.kind == Expr::Index) {
        genExpr(*callee.kids[0]);
        genExpr(*callee.kids[1]);
        m_out.simple(op::NewMethod);
    } else {
        genExpr(callee);
        pushUndefined();
        m_out.simple(op::NewMethod);
    }
}

int CodeGenerator::propertyIndex(const Expr &e) const
{
    if (e.kind == Expr::Name) {
        auto p = propertyTable().constFind(e.text);
        if (p != propertyTable().constEnd())
            return *p;
    }
    if (e.kind == Expr::Number && e.number >= 0 && e.number <= 21 && e.number == std::floor(e.number))
        return int(e.number);
    fail(e.line, QStringLiteral("プロパティ名が正しくありません。"));
}

quint8 CodeGenerator::methodFlag(const Expr *e) const
{
    if (!e)
        return 0;
    if (e->kind == Expr::String) {
        const QString m = e->text.str().toUpper();
        if (isWord(m, "GET"))
            return 1;
        if (isWord(m, "POST"))
            return 2;
        if (m.isEmpty())
            return 0;
    }
    fail(e->line, QStringLiteral("送信方法には \"GET\" または \"POST\" を指定してください。"));
}

void CodeGenerator::genGetURL2(const Expr *url, const Expr *target, const QString &targetText, quint8 flags)
{
    if (url)
        genExpr(*url);
    else
        pushString(QString());
    if (target)
        genExpr(*target);
    else
        pushString(targetText);
    m_out.action(op::GetURL2, OneByte{char(flags)});
}

void CodeGenerator::genGoto(const Expr &call, bool play)
{
    const Expr &frame = *call.kids.back(); // gotoAndPlay(scene, frame): one scene here
    if (frame.kind == Expr::Number && frame.number >= 1 && frame.number <= 65536
        && frame.number == std::floor(frame.number)) {
        Payload p;
        appendU16(p, int(frame.number) - 1);
        m_out.action(op::GotoFrame, p);
        if (play)
            m_out.simple(op::Play);
    } else if (frame.kind == Expr::String) {
        Payload p;
        appendEncoded(p, frame.text);
        p.append('\0');
        m_out.action(op::GoToLabel, p);
        if (play)
            m_out.simple(op::Play);
    } else {
        genExpr(frame);
        m_out.action(op::GotoFrame2, OneByte{char(play ? 1 : 0)});
    }
}

namespace {

struct Builtin {
    int minArgs;
    int maxArgs;
    bool value; // leaves a value
};

// The global functions by name, with their argument counts.
const QHash<QString, Builtin> &builtinTable()
{
    static const QHash<QString, Builtin> table = {
        {"play", {0, 0, false}}, {"stop", {0, 0, false}}, {"nextFrame", {0, 0, false}},
        {"prevFrame", {0, 0, false}}, {"nextScene", {0, 0, false}}, {"prevScene", {0, 0, false}},
        {"stopAllSounds", {0, 0, false}}, {"toggleHighQuality", {0, 0, false}},
        {"gotoAndPlay", {1, 2, false}}, {"gotoAndStop", {1, 2, false}},
        {"getURL", {1, 3, false}}, {"loadMovie", {2, 3, false}}, {"loadMovieNum", {2, 3, false}},
        {"loadVariables", {2, 3, false}}, {"loadVariablesNum", {2, 3, false}},
        {"unloadMovie", {1, 1, false}}, {"unloadMovieNum", {1, 1, false}},
        {"fscommand", {1, 2, false}}, {"trace", {1, 1, false}}, {"getProperty", {2, 2, true}},
        {"setProperty", {3, 3, false}}, {"duplicateMovieClip", {3, 3, false}},
        {"removeMovieClip", {1, 1, false}}, {"startDrag", {1, 6, false}}, {"stopDrag", {0, 0, false}},
        {"getTimer", {0, 0, true}}, {"random", {1, 1, true}}, {"int", {1, 1, true}},
        {"length", {1, 1, true}}, {"substring", {3, 3, true}}, {"mblength", {1, 1, true}},
        {"mbsubstring", {3, 3, true}}, {"ord", {1, 1, true}}, {"chr", {1, 1, true}},
        {"mbord", {1, 1, true}}, {"mbchr", {1, 1, true}}, {"targetPath", {1, 1, true}},
        {"eval", {1, 1, true}}, {"call", {1, 1, false}}, {"set", {2, 2, false}},
    };
    return table;
}

} // namespace

bool CodeGenerator::genBuiltin(const QString &name, const Expr &call, bool want)
{
    const QHash<QString, Builtin> &table = builtinTable();
    auto it = table.constFind(name);
    if (it == table.constEnd())
        return false;
    const int argc = int(call.kids.size()) - 1;
    if (argc < it->minArgs || argc > it->maxArgs || (isWord(name, "startDrag") && argc > 2 && argc != 6))
        fail(call.line, QStringLiteral("%1 の引数の数が正しくありません。").arg(name));
    auto arg = [&](int i) -> const Expr & { return *call.kids[size_t(i) + 1]; };
    auto argOrNull = [&](int i) -> const Expr * { return i < argc ? call.kids[size_t(i) + 1].get() : nullptr; };
    auto simpleWith = [&](std::initializer_list<int> args, quint8 action) {
        for (int i : args)
            genExpr(arg(i));
        m_out.simple(action);
    };
    auto levelTarget = [&](const Expr &level, const QString &prefix) -> std::optional<QString> {
        if (level.kind == Expr::Number)
            return prefix + numberText(level.number);
        return std::nullopt;
    };
    auto pushLevel = [&](const Expr &level) {
        pushString(QStringLiteral("_level"));
        genExpr(level);
        m_out.simple(m_version < 5 ? op::StringAdd : op::Add2);
    };
    auto getURL = [&](const QString &url, const QString &target) {
        QByteArray p = encode(url);
        p.append('\0');
        p.append(encode(target));
        p.append('\0');
        m_out.action(op::GetURL, p);
    };

    if (isWord(name, "play")) m_out.simple(op::Play);
    else if (isWord(name, "stop")) m_out.simple(op::Stop);
    else if (isWord(name, "nextFrame")) m_out.simple(op::NextFrame);
    else if (isWord(name, "prevFrame")) m_out.simple(op::PrevFrame);
    else if (isWord(name, "nextScene") || isWord(name, "prevScene")) {
        // A movie made here has one scene: there is no other scene to go to.
    } else if (isWord(name, "stopAllSounds")) m_out.simple(op::StopSounds);
    else if (isWord(name, "toggleHighQuality")) m_out.simple(op::ToggleQuality);
    else if (isWord(name, "gotoAndPlay") || isWord(name, "gotoAndStop")) genGoto(call, isWord(name, "gotoAndPlay"));
    else if (isWord(name, "getURL")) {
        const Expr *target = argOrNull(1);
        const Expr *method = argOrNull(2);
        if (arg(0).kind == Expr::String && (!target || target->kind == Expr::String) && !method) {
            getURL(arg(0).text, target ? target->text.str() : QString());
        } else {
            const quint8 m = methodFlag(method);
            genGetURL2(&arg(0), target, QString(), m);
        }
    } else if (isWord(name, "loadMovie") || isWord(name, "loadVariables")) {
        const bool vars = isWord(name, "loadVariables");
        const quint8 m = methodFlag(argOrNull(2));
        if (auto level = levelTarget(arg(1), QStringLiteral("_level")))
            genGetURL2(&arg(0), nullptr, *level, quint8(m | (vars ? 0x80 : 0)));
        else
            genGetURL2(&arg(0), &arg(1), QString(), quint8(m | 0x40 | (vars ? 0x80 : 0)));
    } else if (isWord(name, "loadMovieNum") || isWord(name, "loadVariablesNum")) {
        const bool vars = isWord(name, "loadVariablesNum");
        const Expr *method = argOrNull(2);
        const quint8 m = methodFlag(method);
        auto level = levelTarget(arg(1), QStringLiteral("_level"));
        if (!vars && level && arg(0).kind == Expr::String && !method) {
            getURL(arg(0).text, *level);
        } else if (level) {
            genGetURL2(&arg(0), nullptr, *level, quint8(m | (vars ? 0x80 : 0)));
        } else {
            genExpr(arg(0));
            pushLevel(arg(1));
            m_out.action(op::GetURL2, OneByte{char(m | (vars ? 0x80 : 0))});
        }
    } else if (isWord(name, "unloadMovie")) {
        if (auto level = levelTarget(arg(0), QStringLiteral("_level")))
            getURL(QString(), *level);
        else
            genGetURL2(nullptr, &arg(0), QString(), 0x40);
    } else if (isWord(name, "unloadMovieNum")) {
        if (auto level = levelTarget(arg(0), QStringLiteral("_level"))) {
            getURL(QString(), *level);
        } else {
            pushString(QString());
            pushLevel(arg(0));
            m_out.action(op::GetURL2, OneByte{'\0'});
        }
    } else if (isWord(name, "fscommand")) {
        const Expr *args = argOrNull(1);
        if (arg(0).kind == Expr::String && (!args || args->kind == Expr::String)) {
            getURL(QStringLiteral("FSCommand:") + arg(0).text, args ? args->text.str() : QString());
        } else {
            pushString(QStringLiteral("FSCommand:"));
            genExpr(arg(0));
            m_out.simple(m_version < 5 ? op::StringAdd : op::Add2);
            if (args)
                genExpr(*args);
            else
                pushString(QString());
            m_out.action(op::GetURL2, OneByte{'\0'});
        }
    } else if (isWord(name, "trace")) simpleWith({0}, op::Trace);
    else if (isWord(name, "getProperty")) {
        genExpr(arg(0));
        pushNumber(propertyIndex(arg(1)));
        m_out.simple(op::GetProperty);
    } else if (isWord(name, "setProperty")) {
        genExpr(arg(0));
        pushNumber(propertyIndex(arg(1)));
        genExpr(arg(2));
        m_out.simple(op::SetProperty);
    } else if (isWord(name, "duplicateMovieClip")) {
        genExpr(arg(0));
        genExpr(arg(1));
        // Clips made by a script live in the depths from 16384 up.
        if (arg(2).kind == Expr::Number) {
            pushNumber(arg(2).number + 16384);
        } else {
            genExpr(arg(2));
            pushNumber(16384);
            m_out.simple(m_version < 5 ? op::Add : op::Add2);
        }
        m_out.simple(op::CloneSprite);
    } else if (isWord(name, "removeMovieClip")) simpleWith({0}, op::RemoveSprite);
    else if (isWord(name, "startDrag")) {
        if (argc == 6) {
            for (int i = 2; i < 6; ++i)
                genExpr(arg(i));
            pushBool(true);
        } else {
            pushBool(false);
        }
        if (argc >= 2)
            genExpr(arg(1));
        else
            pushBool(false);
        genExpr(arg(0));
        m_out.simple(op::StartDrag);
    } else if (isWord(name, "stopDrag")) m_out.simple(op::EndDrag);
    else if (isWord(name, "getTimer")) m_out.simple(op::GetTime);
    else if (isWord(name, "random")) simpleWith({0}, op::RandomNumber);
    else if (isWord(name, "int")) simpleWith({0}, op::ToInteger);
    else if (isWord(name, "length")) simpleWith({0}, op::StringLength);
    else if (isWord(name, "substring")) simpleWith({0, 1, 2}, op::StringExtract);
    else if (isWord(name, "mblength")) simpleWith({0}, op::MBStringLength);
    else if (isWord(name, "mbsubstring")) simpleWith({0, 1, 2}, op::MBStringExtract);
    else if (isWord(name, "ord")) simpleWith({0}, op::CharToAscii);
    else if (isWord(name, "chr")) simpleWith({0}, op::AsciiToChar);
    else if (isWord(name, "mbord")) simpleWith({0}, op::MBCharToAscii);
    else if (isWord(name, "mbchr")) simpleWith({0}, op::MBAsciiToChar);
    else if (isWord(name, "targetPath")) {
        requireVersion(5, call.line, QStringLiteral("targetPath "));
        simpleWith({0}, op::TargetPath);
    } else if (isWord(name, "eval")) simpleWith({0}, op::GetVariable);
    else if (isWord(name, "call")) {
        genExpr(arg(0));
        m_out.action(op::Call, QByteArrayView());
    } else if (isWord(name, "set")) simpleWith({0, 1}, op::SetVariable);

    if (it->value && !want)
        m_out.simple(op::Pop);
    else if (!it->value && want)
        pushUndefined();
    return true;
}

QStringList globalFunctionNames()
{
    QStringList names = builtinTable().keys();
    names.sort(Qt::CaseInsensitive);
    return names;
}

QStringList propertyNames()
{
    QStringList names = propertyTable().keys();
    names.sort(Qt::CaseInsensitive);
    return names;
}

QStringList objectNames()
{
    QStringList names;
    for (const char *name : kSpecialNames)
        names << QString::fromLatin1(name);
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace vantor::asc
