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

    // Literal words only: their length is known when compiling.
    template <size_t N>
    bool is(Kind k, const char (&t)[N]) const
    {
        return kind == k && text.size() == qsizetype(N - 1) && text == QLatin1StringView(t, N - 1);
    }
    bool is(Kind k, QLatin1StringView t) const { return kind == k && text == t; }
    template <size_t N>
    bool isPunct(const char (&t)[N]) const { return is(Punct, t); }
    template <size_t N>
    bool isName(const char (&t)[N]) const { return is(Name, t); }
};

} // namespace vantor::asc
