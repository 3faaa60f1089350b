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

    // A number as the player writes it: 15 significant digits, the exponent
    // form from 1e15 up and below 0.00001, with the player's own rounding.
    static QString numberToString(double n);
    // A string as a number by movie version: decimal, and from SWF 6 "0x"
    // hex and "0"-led octal.
    static double parseNumber(const QString &s, int version);
    // A decimal text as the player reads it (leading blanks allowed); strict
    // rejects anything after the number, as Number() does, and otherwise the
    // rest is ignored, as parseFloat does. NaN where no digit opens it.
    static double parseFloatText(const QString &text, bool strict);
    // Digits of the radix after an optional sign, wrapped to 32 bits; NaN
    // for an empty text or a foreign character.
    static double parseWrappedInteger(const QString &s, int radix);
    // A blank as the player skips it before a number: space, tab, CR and LF.
    static bool isPlayerBlank(QChar c);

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
