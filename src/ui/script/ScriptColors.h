#pragma once
// The colours of the script editor's classes of text, read from
// "keyword/color.txt" (the user's copy, else the default copy): eight
// "#RRGGBB" lines joined by CR LF, in the order comments, numbers, strings,
// keyword groups 1 to 5. Every class keeps its own line: a missing or
// unreadable line leaves its class in the text colour, the others stay put.
#include <QColor>
#include <QString>
#include <array>
#include <optional>

namespace vantor {

enum class ScriptClass : int {
    Text = 0,
    Comment = 1,
    Number = 2,
    String = 3,
    Keyword1 = 4, // keyword groups 1 to 5 are 4 to 8
    Keyword5 = 8,
};
constexpr int ScriptClassCount = 8;

class ScriptColors {
public:
    // Reads the colour file; no file leaves every class in the text colour.
    static ScriptColors load();
    // From the file's text (lines split at CR LF; lines 9 on are ignored).
    static ScriptColors fromText(const QString &text);
    // "#RRGGBB" (case-blind hexadecimal after "#"), or nothing.
    static std::optional<QColor> parseLine(const QString &line);

    // The colour of a class 1 to 8; nothing when its line is missing.
    std::optional<QColor> color(int scriptClass) const;
    // The colour of a class, the text colour for class 0 and missing lines.
    QColor colorOr(int scriptClass, const QColor &text) const;

private:
    std::array<std::optional<QColor>, ScriptClassCount> m_colors;
};

} // namespace vantor
