#pragma once
// The last steps before a script becomes action bytes: "#include" / "#file"
// directives replaced by their files, the one call of the ActionScript
// compiler, and the reading of its error text.
#include "foundation/ProjectFolder.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace vantor {

// Include files nest at most this deep; a deeper one fails like a cycle.
constexpr int MaxIncludeDepth = 32;
// The largest include file read: a script is part of a project, and no
// project is larger.
constexpr qint64 MaxIncludeFileBytes = qint64(64) << 20;

// Replaces every include directive of script by the named file's expanded
// text. folder: the folder of the script's own file (empty for project
// scripts); chain: the include chain (empty at the top, each full path
// followed by ","). 0 on success; otherwise the line of the failing
// directive: negative when the file was not found or cannot be read (chain
// is then the name as written, "/" read as "\"), positive for a cycle (chain
// ends with the offending path), for a failure inside the included file
// (chain as the inner call left it) or, with checkOnly, when the included
// file does not compile. With checkOnly each file is compiled by itself and
// left out of the expansion.
int ExpandIncludes(QString &script, const QString &folder, QString &chain, bool checkOnly);

// Where one line of an expanded script came from: the host path of the
// include file it was read from (empty for the script's own lines) and its
// 1-based line there.
struct ScriptSourceLine {
    QString file;
    int line = 0;
};
using ScriptSourceLines = QVector<ScriptSourceLine>;

// ExpandIncludes that also tells, line by line, where the expanded text came
// from (sources[k] for line k + 1). A line where an included text begins
// after text of the including line counts as the included file's.
int ExpandIncludes(QString &script, const QString &folder, QString &chain, bool checkOnly, ScriptSourceLines &sources);

// Where line (1-based) of an expanded script came from; the script's own
// line when sources do not reach it.
ScriptSourceLine SourceOfLine(const ScriptSourceLines &sources, int line);

// What a failed ExpandIncludes (its answer n and chain) tells the user, as
// the syntax check and the movie compiler both show it: a file not found or
// not read names the file, a cycle lists its files one per line after " →",
// a failure inside an included file gives its line. Files are shown as the
// host names them ("/" between folders), the names the system looked for.
QString IncludeFailureText(int n, const QString &chain);


// Compiles source for the SWF version: line ends made LF, text in UTF-8
// (allowUtf8 and SWF 6 or later) or CP932. True on success. output holds the
// action records, or the error text in CP932 on failure; it is left as it
// was when the compiler gives no bytes.
bool CompileActionScript(QByteArray &output, const QString &source, int swfVersion, bool allowUtf8);

// Reads the compiler's error text: the message, the excerpt of the source in
// single quotes, the warnings; answers the error's line (the number on the
// "Line" line - 1 + lineOffset), or 0 when the text has no "Line" line.
int ParseCompileError(const QByteArray &errorText, int lineOffset, QString &message, QString &excerpt,
                      QString &warnings);

// Installs the script services the SWF writer calls (compiling and handler
// splitting) unless some are installed already.
void InstallAuthoringScriptServices();

} // namespace vantor
