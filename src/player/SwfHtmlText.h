#pragma once
// The HTML of a text field as Flash Player reads and writes it (htmlText):
// P, LI, BR, B, I, U, FONT, A, TEXTFORMAT and SPAN, entities, whitespace
// rules and the way it nests tags when it writes a field's runs back.
#include "player/SwfTextFormat.h"

#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace vantor {

class SwfHtmlText {
public:
    // Elements deeper than this are read as text of the one above them.
    static constexpr int MaxDepth = 256;

    struct Options {
        // Runs of white space become one space; line ends do not break
        // paragraphs.
        bool condenseWhite = false;
        // P, LI and BR break lines only in a multiline field (from SWF 7:
        // before, every field reads html as a multiline one); SBR always.
        bool multiline = false;
        // FONT KERNING is read from SWF 8 on.
        int version = 8;
        // The format a style sheet gives an element (its name in lower case)
        // with a class (empty when it has none); null without a style sheet.
        std::function<std::optional<SwfTextFormat>(const QString &element, const QString &cls)> style;
        // The display a style sheet gives an element with a class, when it
        // gives one: a block element is a paragraph of its own, and what is
        // inside an element of none is left out.
        std::function<std::optional<SwfTextFormat::Display>(const QString &element, const QString &cls)> display;
    };

    struct Result {
        QString text; // paragraphs end with "\r"
        QVector<SwfTextFormat> formats; // one per character of text
    };

    // Reads HTML; base is the format text starts with (the field's new-text format).
    static Result parse(const QString &html, const SwfTextFormat &base, const Options &options);
    // Writes text with the format of each character as Flash Player does.
    static QString write(const QString &text, const QVector<SwfTextFormat> &formats);

    // FONT COLOR: "#" and up to the last six hex digits before the first
    // other character; nothing for a value that does not start with "#".
    static std::optional<double> parseColor(const QString &value);
    // FONT SIZE: a whole number, or one added to the size around with a sign.
    static std::optional<double> parseSize(const QString &value, double around);
    // The text with its entities (named, &#NN; and &#xNN;) read back.
    static QString unescaped(const QString &text);
    // The text with & < > " ' written as entities.
    static QString escaped(const QString &text);
};

} // namespace vantor
