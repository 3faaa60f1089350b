#include "ascompiler/ActionCompiler.h"

#include "ascompiler/ClassMemberScope.h"
#include "ascompiler/CodeGenerator.h"
#include "ascompiler/Lexer.h"
#include "ascompiler/Parser.h"
#include "ascompiler/ScriptError.h"
#include "platform/codepage.h"

#include <algorithm>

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
        // The tokens go once the tree is built: the code is made from the tree.
        asc::StmtList program;
        {
            asc::Lexer lexer(text);
            asc::Parser parser(lexer.tokenize());
            program = parser.parseProgram();
        }
        asc::QualifyClassMembers(program, members);
        asc::CodeGenerator generator(swfVersion);
        result.bytes = generator.generate(program);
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
