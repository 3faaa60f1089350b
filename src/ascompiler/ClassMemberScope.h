#pragma once
// Inside the methods of a class, a bare name that is a member of the class
// (declared in it, or inherited, such as a movie clip's _x or gotoAndStop)
// stands for that member of the object the method runs on: it is compiled
// as this.name, as ActionScript 2 compilers do. A parameter, a local
// variable or a local function of the same name hides the member.
#include "ascompiler/Ast.h"

#include <QSet>
#include <QString>

namespace vantor::asc {

// The generated code of a class names its members on one line of their own:
// "#classmembers a b c". Takes such lines out of source (each leaves an empty
// line, so line numbers stay) and answers the names.
QSet<QString> TakeClassMemberLines(QString &source);

// Rewrites the bare member names inside every function the top-level
// statement holds (names at top level are no members).
void QualifyClassMembers(Stmt &statement, const QSet<QString> &members);

} // namespace vantor::asc
