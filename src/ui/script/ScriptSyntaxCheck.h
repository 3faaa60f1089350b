#pragma once
// The script editor's syntax check: include directives expanded (or each
// included file checked on its own), button and clip scripts split into
// their handlers, "#initclip" blocks of frame scripts compiled apart, and
// everything compiled by the movie's ActionScript compiler without keeping
// the output. The answer is the message to show and where the caret goes;
// line numbers are those of the text as the box shows it.
#include <QString>

namespace vantor {

struct SyntaxVerdict {
    bool passed = false;
    QString message;
    int style = 0; // message box icon
    QString title;
    int line = 0;   // 1-based line for the caret, 0: none
    int caret = -1; // 0-based caret position, -1: none (line decides)
};

// kind: 0 frame action, 1 button action, 2 clip action, 3 class. text has
// LF line ends. includeOnly and includePos (0-based) come from the
// colouring pass: the text is one include directive and nothing else.
SyntaxVerdict CheckScriptSyntax(const QString &text, int kind, int swfVersion, bool includeOnly, int includePos);

// The caret position of the start of a 1-based line; 0 for line 1 and for
// a line the text does not have.
int LineStartPosition(const QString &text, int line);

} // namespace vantor
