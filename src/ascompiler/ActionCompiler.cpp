#include "ascompiler/ActionCompiler.h"

#include "ascompiler/ClassMemberScope.h"
#include "ascompiler/CodeGenerator.h"
#include "ascompiler/Lexer.h"
#include "ascompiler/Parser.h"
#include "ascompiler/ScriptError.h"
#include "platform/codepage.h"

#include <algorithm>
#include <optional>

namespace vantor {

namespace {

QString sourceLine(const QString &source, int line)
{
    qsizetype start = 0;
    for (int i = 1; i < line; ++i) {
        const qsizetype lf = source.indexOf('\n', start);
        if (lf < 0)
            return QString();
        start = lf + 1;
    }
    qsizetype end = source.indexOf('\n', start);
    if (end < 0)
        end = source.size();
    QString text = source.mid(start, end - start).trimmed();
    // The front end takes the excerpt up to the next single quote.
    text.replace('\'', '"');
    if (text.size() > 120)
        text = text.left(120) + QStringLiteral("...");
    return text;
}

// Reads and compiles the script a top-level statement at a time: tokens are
// read as the parser needs them, and a function declaration's tree goes as
// soon as its records are made. The errors stay those of reading it whole:
// a lexical error anywhere before an error of the grammar, and both before
// an error found while making the records.
QByteArray compileProgram(const QString &text, int swfVersion, const QSet<QString> &classMembers)
{
    asc::Lexer lexer(text);
    asc::Parser parser(lexer);
    asc::CodeGenerator generator(swfVersion);
    generator.begin();
    std::optional<asc::ScriptError> generateError;
    asc::StmtList others;
    try {
        while (asc::StmtPtr s = parser.parseTopLevel()) {
            asc::QualifyClassMembers(*s, classMembers);
            if (s->kind != asc::Stmt::FunctionDecl) {
                others.push_back(std::move(s));
            } else if (!generateError) {
                try {
                    generator.topLevelFunction(*s);
                } catch (const asc::ScriptError &e) {
                    generateError = e;
                }
            }
        }
    } catch (const asc::ScriptError &) {
        lexer.checkRest();
        throw;
    }
    if (generateError)
        throw *generateError;
    return generator.finish(others);
}

int lineCount(const QString &source)
{
    return int(source.count('\n')) + 1;
}

} // namespace

ActionCodeResult compileActionScript(const QString &source, int swfVersion)
{
    ActionCodeResult result;
    // Lines are counted at LF; a CR of CR LF is only a blank.
    QString text = source;
    if (text.endsWith(QChar(0)))
        text.chop(1);
    try {
        const QSet<QString> members = asc::TakeClassMemberLines(text);
        result.bytes = compileProgram(text, swfVersion, members);
        result.ok = true;
    } catch (const asc::ScriptError &e) {
        const int line = std::clamp(e.line(), 1, lineCount(text));
        result.errorText = QStringLiteral("Error:%1\nLine %2: '%3'\nWarning:")
                               .arg(e.message())
                               .arg(line)
                               .arg(sourceLine(text, line));
        result.bytes = codepage::toAnsi(result.errorText);
    }
    return result;
}

ActionCodeResult compileSWFActionCode(const QByteArray &source, int swfVersion)
{
    QByteArray bytes = source;
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    const QString text = swfVersion >= 6 ? QString::fromUtf8(bytes) : codepage::fromAnsi(bytes);
    return compileActionScript(text, swfVersion);
}

} // namespace vantor
