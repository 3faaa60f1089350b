#pragma once
// Turns the syntax tree into SWF action records for one target version:
// SWF 4 actions only for version 4, the constant pool and DefineFunction for
// 5 and 6, DefineFunction2 with registers and try/throw for 7 and later.
#include "ascompiler/ActionBuffer.h"
#include "ascompiler/Ast.h"
#include "ascompiler/RegisterTable.h"
#include "ascompiler/TextIndex.h"

#include <QStringList>

#include <array>
#include <functional>

namespace vantor::asc {

class CodeGenerator {
public:
    explicit CodeGenerator(int swfVersion);
    // The action records of the whole script, without the closing end byte,
    // made a top-level statement at a time as the script is read, so that
    // no statement's tree need be held: begin(), then each top-level
    // function declaration (they come first in the records) and each other
    // top-level statement in their order, then finish(). Throws ScriptError.
    //
    // The other statements are recorded at once, but written only in
    // finish(), behind every function: the pool index of a text they push
    // is known once all the functions' texts are in the pool. An error
    // found then (a block too large with the indexes it got) comes first;
    // writeStatements() makes just that check, for the caller who holds an
    // error found later while recording.
    void begin();
    void topLevelFunction(const Stmt &declaration);
    void topLevelStatement(const Stmt &statement);
    void writeStatements();
    QByteArray finish();

private:
    struct Loop {
        int breakLabel;
        int continueLabel; // -1 for a switch
        bool forIn;
    };
    struct Context {
        bool inFunction = false;
        bool df2 = false;
        RegisterTable regs; // locals held in registers (DefineFunction2)
        RegisterTable special; // this, arguments, super, _root, _parent, _global
        int nextReg = 0;
        int maxReg = -1;
        quint8 freeGlobal = 0x0F; // outside DefineFunction2: the four global registers
        std::size_t loopBase = 0; // the context's loops start here in m_loops
        int endLabel = -1;
        // Inside tellTarget: a clip property read by its bare name asks the
        // told clip itself (GetProperty), which answers undefined where the
        // target is no clip.
        int tellTargetDepth = 0;
    };
    // A member reference whose object and key can be pushed more than once.
    struct MemberRef {
        const Expr *object = nullptr;
        const Expr *key = nullptr; // null: the name below
        QString name;
        int objectTemp = -1;
        int keyTemp = -1;
    };

    // Values
    QByteArray encode(const QString &s) const;
    template <class Bytes>
    void appendEncoded(Bytes &out, const QString &s) const; // encode(s) appended
    qsizetype asciiEncoding(const QString &s) const; // encode(s).size() when it is s itself, else -1

    void pushString(const QString &s);
    int poolIndex(const QString &s); // -1 when the pool is full
    void pushPoolIndex(int index);
    void pushText(const QString &s); // the text itself, not its pool index
    void pushNumber(double d);
    void pushBool(bool b);
    void pushNull();
    void pushUndefined();
    void pushRegister(int r);
    void storeRegister(int r);
    int allocTemp();
    void freeTemp(int r);
    [[noreturn]] void fail(int line, const QString &message) const;
    void requireVersion(int version, int line, const QString &what) const;

    // Statements
    void genStatements(const StmtList &list);
    void genStatement(const Stmt &s);
    void genVar(const Stmt &s);
    void genIf(const Stmt &s);
    void genLoop(const Stmt &s);
    void genForIn(const Stmt &s);
    void genSwitch(const Stmt &s);
    void genBreakContinue(const Stmt &s);
    void genReturn(const Stmt &s);
    void genWith(const Stmt &s);
    void genTellTarget(const Stmt &s);
    void genIfFrameLoaded(const Stmt &s);
    void genTry(const Stmt &s);
    void genFunction(const Function &f, int line);
    void drainEnumeration();
    void jumpUnless(const Expr &cond, int label);

    // Expressions
    void genExpr(const Expr &e);
    void genEffect(const Expr &e);
    void genName(const Expr &e);
    void genMember(const Expr &e);
    void genBinary(const Expr &e);
    void genBinaryOp(const QString &op, const Expr &left, const Expr &right, int line);
    void genLogical(const Expr &e);
    void genUnary(const Expr &e, bool want);
    void genConditional(const Expr &e);
    void genAssign(const Expr &e, bool want);
    void genStore(const Expr &target, const QString &binop, const Expr &value, bool want, int line);
    void genUpdate(const Expr &e, bool want);
    void genCall(const Expr &e, bool want);
    void genNew(const Expr &e);
    void genArguments(const Expr &e, size_t first);
    bool genBuiltin(const QString &name, const Expr &call, bool want);
    void genGoto(const Expr &call, bool play);
    void genGetURL2(const Expr *url, const Expr *target, const QString &targetText, quint8 flags);
    quint8 methodFlag(const Expr *e) const;
    int propertyIndex(const Expr &e) const;

    // Assignment targets
    int registerOf(const QString &name) const;
    void prepareMember(MemberRef &ref, const Expr &target);
    void emitObject(const MemberRef &ref);
    void emitKey(const MemberRef &ref);
    void releaseMember(MemberRef &ref);
    void storeWithValue(quint8 setAction, bool want, const std::function<void()> &reread);
    bool isPure(const Expr &e) const;
    QString clipPath(const Expr &e) const; // SWF 4: a dotted clip reference as a target path
    bool looksLikeString(const Expr &e) const;
    void emitBinaryAction(const QString &op, int line);

    int m_version;
    ActionBuffer m_out;
    Context m_top;
    Context *m_ctx = nullptr;
    // The loops being made, of every context: one stack for the compile.
    std::vector<Loop> m_loops;
    QStringList m_pool;
    TextIndex m_poolIndex{m_pool};
    // The same few texts are pushed over and over, mostly the very same
    // string data (the parser shares them): a pool index found once is kept
    // by the address of the pool entry's characters, which the pool holds
    // alive, so an address seen again needs no hashing of its text.
    struct PoolHit {
        const QChar *data = nullptr;
        qsizetype size = -1;
        int index = -1;
    };
    static constexpr std::size_t kPoolHits = 256;
    std::array<PoolHit, kPoolHits> m_poolHits;
    PoolHit &poolHit(const QString &s);
    int m_poolBytes = 0;
    // The texts the recorded statements push, numbered in the order they
    // first appear (a text may have more than one number); each is given
    // its pool index in that order once the functions' texts are in the
    // pool, which is the order their pushes are written in.
    int pendingNumber(const QString &s);
    void pushPending(int n);
    QStringList m_pending;
    std::array<PoolHit, kPoolHits> m_pendingHits;
    std::vector<int> m_pendingIndex; // pool index of each, -1 when pushed as itself
    bool m_written = false;
};

} // namespace vantor::asc
