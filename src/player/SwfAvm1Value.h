#pragma once
// One AVM1 value with the conversions of each movie version. Objects are
// owned by the runner's heap; a value only points at one.
#include <QString>

namespace vantor {

class SwfAvm1Object;

struct SwfAvm1Value {
    enum Type { Undefined, Null, Bool, Number, String, Object };
    Type type = Undefined;
    bool b = false;
    double n = 0;
    QString s;
    SwfAvm1Object *o = nullptr;

    static SwfAvm1Value undefined() { return {}; }
    static SwfAvm1Value null() { return make(Null, false, 0, {}); }
    static SwfAvm1Value boolean(bool v) { return make(Bool, v, 0, {}); }
    static SwfAvm1Value number(double v) { return make(Number, false, v, {}); }
    static SwfAvm1Value string(const QString &v) { return make(String, false, 0, v); }
    static SwfAvm1Value object(SwfAvm1Object *obj)
    {
        if (!obj)
            return null();
        SwfAvm1Value r = make(Object, false, 0, {});
        r.o = obj;
        return r;
    }

    // An array slot never written (after a.length = 5 or a[9] = x): reads
    // as undefined, but is no member a loop or hasOwnProperty meets.
    static SwfAvm1Value hole()
    {
        SwfAvm1Value r;
        r.b = true;
        return r;
    }
    bool isHole() const { return type == Undefined && b; }

    bool isNil() const { return type == Undefined || type == Null; }
    bool isObject() const { return type == Object && o; }

    // Conversions of primitives; an object converts as "[object Object]",
    // NaN and true here (the runner first asks its valueOf and toString).
    double toNumber(int version) const;
    QString toString(int version) const;
    bool toBool(int version) const;

    // The ECMA-262 number-to-string conversion AVM1 uses (15 digits).
    static QString numberToString(double n);
    // A string as a number: decimal, "0x" hex, surrounding blanks allowed.
    static double parseNumber(const QString &s, int version);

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

} // namespace vantor
