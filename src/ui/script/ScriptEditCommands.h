#pragma once
// The text side of the script editor's editing commands, apart from the box
// that shows the text: which lines a selection takes in, comment and indent
// of those lines, the spaces a TAB inserts, the bracket that matches the one
// at the caret. Texts have LF line ends (the box's own); positions are
// 0-based characters.
#include <QString>
#include <optional>
#include <utility>

namespace vantor {

enum class BlockCommand { AddComment, RemoveComment, AddIndent, RemoveIndent };

struct BlockEdit {
    QString text;     // the whole text after the command
    int selStart = 0; // the changed lines, with the line end after them
    int selLength = 0;
};

namespace ScriptEditCommands {

// The selection holds a line end, or runs from the start of a line to the
// end of the text.
bool spansLines(QStringView text, int selStart, int selLength);

// The whole lines the selection touches: [start, end) without the line end
// after the last. A selection that ends with a line end leaves the next
// line out.
std::pair<int, int> blockOf(QStringView text, int selStart, int selLength);

// Runs a comment or indent command on the lines of the selection. The
// indent unit is tabSpaceWidth spaces, or one tab when that is 0.
BlockEdit run(BlockCommand command, QStringView text, int selStart, int selLength, int tabSpaceWidth);

// The spaces a TAB inserts at the caret with tab stops every tabSpaceWidth
// columns; a column is a byte of the text's CP932 form counted after the
// last tab of the line.
int tabSpaces(QStringView lineBeforeCaret, int tabSpaceWidth);

// The text of the caret's line before the caret.
QStringView lineBeforeCaret(QStringView text, int caret);

// The bracket right after the caret (else right before it) and its partner
// by plain nesting of the same pair, in text order; nothing without a match.
std::optional<std::pair<int, int>> matchBracket(QStringView text, int caret);

// 1-based line of a position.
int lineOf(QStringView text, int position);

} // namespace ScriptEditCommands

} // namespace vantor
