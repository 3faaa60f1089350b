#pragma once
// The project a command line names. The first activation and a second
// start's hand-off read their text the same way: blank-separated tokens
// with double quotes keeping blanks inside one token; the first token that
// names a project is it. A token names a project when it is a drive path
// ("c:..."), an absolute path of this system, or a file that exists
// (relative to the working folder); option tokens ("-x", "--check") never
// do.
#include <QString>
#include <QStringList>

namespace vantor {

class CommandLinePath {
public:
    // The tokens of a command line, quotes removed.
    static QStringList Tokens(const QString &commandLine);
    // The stored path of the project named, or an empty text.
    static QString ProjectPath(const QString &commandLine);
    // True for the token forms above.
    static bool NamesProject(const QString &token);
};

} // namespace vantor
