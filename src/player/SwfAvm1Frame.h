#pragma once
// What the parts of the action runner share: one running action list (its
// bytes, registers, scope chain and targets) and a few constants.
#include "player/SwfAvm1.h"

#include "swf/format/SWFActionCode.h"

#include <limits>

namespace vantor {

namespace avm1detail {

namespace Op = swfop;
inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Prototype chains longer than this are taken as cycles.
inline constexpr int MaxChain = 256;

// A name that is an array index ("0", "17"; not "01").
inline bool arrayIndex(const QString &name, qsizetype &index)
{
    if (name.isEmpty() || name.size() > 9 || (name.size() > 1 && name[0] == u'0'))
        return false;
    qsizetype v = 0;
    for (QChar c : name) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    index = v;
    return true;
}

} // namespace avm1detail

struct SwfAvm1::Frame {
    const char *base = nullptr;
    int size = 0;
    QStringList pool;
    QVector<SwfAvm1Value> regs; // a DefineFunction2 function's own registers
    bool ownRegisters = false;  // else the code uses the shared ones
    QVector<SwfAvm1Object *> scope; // outermost first
    int targetSlot = -1;            // the scope entry SetTarget replaces (timeline code)
    QVector<SwfAvm1Object *> withObjects; // the objects of the with blocks running, outermost first
    SwfAvm1Object *target = nullptr;   // the clip timeline actions act on
    bool targetLost = false;           // tellTarget named no clip: timeline actions act on the root
    SwfAvm1Object *original = nullptr; // the clip the actions belong to
    bool originalHere = false;         // it was on its display list as they began: they end once it leaves
    SwfAvm1Value self;
    SwfAvm1Object *activation = nullptr;
    SwfAvm1Object *callee = nullptr;
    int stackBase = 0;
    bool constructing = false; // called under new
    SwfAvm1Object *home = nullptr; // the object the running function was found on; null when not known
    int preloads = 0; // DefineFunction2's flags: `super` kept in a register is no name
    SwfAvm1Value namedThis; // what the name `this` answers where preloads keep `this` in a register or suppress it

    // Timeline code of a clip: it sees _global, then the clip, and acts on it.
    void runOnClip(const QByteArray &code, SwfAvm1Object *global, SwfAvm1Object *clip, int stackTop)
    {
        base = code.constData();
        size = int(code.size());
        regs.resize(4);
        scope = {global, clip};
        targetSlot = 1;
        target = original = clip;
        self = SwfAvm1Value::object(clip);
        stackBase = stackTop;
    }
};

} // namespace vantor
