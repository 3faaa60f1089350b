#pragma once
#include <QString>

namespace vantor::asc {

// A token is a view of the source (a name, number or punctuator), or of a
// string's decoded text that the lexer keeps: it is valid while the source
// and the lexer are.
struct Token {
    enum Kind : quint8 { End, Name, Number, String, Punct };
    Kind kind = End;
    bool newlineBefore = false; // a line break separates it from the previous token
    int line = 1;
    QStringView text;      // name, decoded string, or the punctuator
    double number = 0;

    // Literal words only: their length is known when compiling.
    template <size_t N>
    bool is(Kind k, const char (&t)[N]) const
    {
        return kind == k && text.size() == qsizetype(N - 1) && text == QLatin1StringView(t, N - 1);
    }
    bool is(Kind k, QLatin1StringView t) const { return kind == k && text.size() == t.size() && text == t; }
    template <size_t N>
    bool isPunct(const char (&t)[N]) const { return is(Punct, t); }
    template <size_t N>
    bool isName(const char (&t)[N]) const { return is(Name, t); }
};

} // namespace vantor::asc
