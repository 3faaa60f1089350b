#pragma once
// The character and paragraph format of a text field's text, as a TextFormat
// object carries it: every field may be unset (a script's null, or a range
// whose characters differ in it).
#include <QString>
#include <QVector>

#include <optional>

namespace vantor {

struct SwfTextFormat {
    enum Align { Left, Right, Center, Justify };
    // The paragraph's display ("block", "inline", "none"); scripts always see one.
    enum Display { Block, Inline, None };

    std::optional<QString> font, url, target;
    std::optional<double> size, color, leftMargin, rightMargin, indent, leading, blockIndent, letterSpacing;
    std::optional<bool> bold, italic, underline, bullet, kerning;
    std::optional<int> align;
    std::optional<QVector<int>> tabStops;
    Display display = Block;

    // Fields set in other replace those here.
    void merge(const SwfTextFormat &other);
    // Fields that differ from other become unset.
    void intersect(const SwfTextFormat &other);
    bool operator==(const SwfTextFormat &other) const = default;

    // The format of a field made by a script: Times New Roman 12, black, left.
    static SwfTextFormat defaults();
    static const char *alignName(int align);
    // -1 for a name that is none of left, right, center, justify.
    static int alignOf(const QString &name);
};

} // namespace vantor
