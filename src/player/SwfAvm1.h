#pragma once
// The AVM1 action runner: values with the conversions of each movie version,
// the stack, and the actions timeline movies use. Every read is bounded and
// each run has a step budget, so hostile bytes end instead of hanging.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vantor {

struct SwfAvm1Value {
    enum Type { Undefined, Null, Bool, Number, String };
    Type type = Undefined;
    bool b = false;
    double n = 0;
    QString s;

    static SwfAvm1Value undefined() { return {}; }
    static SwfAvm1Value null() { return make(Null, false, 0, {}); }
    static SwfAvm1Value boolean(bool v) { return make(Bool, v, 0, {}); }
    static SwfAvm1Value number(double v) { return make(Number, false, v, {}); }
    static SwfAvm1Value string(const QString &v) { return make(String, false, 0, v); }

    double toNumber(int version) const;
    QString toString(int version) const;
    bool toBool(int version) const;

private:
    static SwfAvm1Value make(Type t, bool bv, double nv, const QString &sv)
    {
        SwfAvm1Value r;
        r.type = t;
        r.b = bv;
        r.n = nv;
        r.s = sv;
        return r;
    }
};

// What the actions act on: the root timeline and its variables.
class SwfAvm1Host {
public:
    virtual ~SwfAvm1Host() = default;
    virtual int currentFrame() const = 0; // 0-based
    virtual int frameCount() const = 0;
    virtual int frameOfLabel(const QString &label) const = 0;
    virtual void gotoFrame(int frame) = 0;
    virtual void setPlaying(bool playing) = 0;
    virtual SwfAvm1Value getVariable(const QString &name) const = 0;
    virtual void setVariable(const QString &name, const SwfAvm1Value &value) = 0;
    virtual void raiseCommand(const QString &command, const QString &args) = 0;
};

class SwfAvm1 {
public:
    // Actions one runner executes, over all its runs (one frame's worth).
    static constexpr int MaxActions = 100000;
    static constexpr int MaxStack = 65536;

    SwfAvm1(SwfAvm1Host &host, int swfVersion) : m_host(host), m_version(swfVersion) {}

    // Runs action records up to their end action; false when they were cut
    // short (bad record, step budget spent), with error() telling why.
    bool run(const QByteArray &code);
    QString error() const { return m_error; }
    int executed() const { return m_executed; }

    static QString numberToString(double n);

private:
    SwfAvm1Value pop();
    void push(const SwfAvm1Value &v);
    bool doPush(const char *p, int len);
    QString text(const char *p, int len) const;
    SwfAvm1Value fromFlag(bool v) const;
    bool fail(const QString &why);

    SwfAvm1Host &m_host;
    int m_version;
    QVector<SwfAvm1Value> m_stack;
    QStringList m_pool;
    SwfAvm1Value m_registers[4];
    int m_executed = 0;
    QString m_error;
};

} // namespace vantor
