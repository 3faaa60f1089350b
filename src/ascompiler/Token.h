#pragma once
#include <QString>

namespace vantor::asc {

struct Token {
    enum Kind { End, Name, Number, String, Punct };
    Kind kind = End;
    QString text;          // name, decoded string, or the punctuator
    double number = 0;
    int line = 1;
    bool newlineBefore = false; // a line break separates it from the previous token

    bool is(Kind k, const char *t) const { return kind == k && text == QLatin1String(t); }
    bool isPunct(const char *t) const { return is(Punct, t); }
    bool isName(const char *t) const { return is(Name, t); }
};

} // namespace vantor::asc
