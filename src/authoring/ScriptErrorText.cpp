/*
 * Builds the messages for scripts that failed to compile. ReadCompilerError takes the compiler's
 * text apart, the place functions name the script, and CompileErrorText joins the two according to
 * where the failing line came from.
 */
#include "authoring/ScriptErrorText.h"

namespace vantor {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSyntaxError = QStringLiteral("文法に誤りがあります。");
constexpr int kRuleLength = 37;

QString lineText(int line)
{
    return QStringLiteral("（行番号：") + QString::number(line) + QStringLiteral("）");
}

// The excerpt in brackets and the compiler's message between rules, as the
// editor's syntax check shows them.
QString details(const CompilerError &error)
{
    QString text;
    if (!error.excerpt.isEmpty())
        text += kCrLf + kCrLf + QLatin1Char('[') + error.excerpt + QLatin1Char(']');
    if (!error.message.isEmpty()) {
        const QString rule(kRuleLength, QLatin1Char('-'));
        text += kCrLf + kCrLf + rule + kCrLf + error.message + kCrLf + rule;
    }
    return text;
}

} // namespace

CompilerError ReadCompilerError(const QByteArray &errorText)
{
    CompilerError error;
    QString warnings;
    // Offset 1 cancels the 1 that ParseCompileError takes off, so line is the compiler's own
    // number. Warnings are read but not passed on.
    error.line = ParseCompileError(errorText, 1, error.message, error.excerpt, warnings);
    return error;
}

QString FrameActionPlace(qint32 frame)
{
    return QStringLiteral("フレームアクション（フレーム ") + QString::number(frame) + QStringLiteral("）");
}

QString ClassPlace(const QString &className)
{
    return QStringLiteral("クラス（") + className + QStringLiteral("）");
}

QString CompileErrorText(const QString &place, const ScriptSourceLine &at, bool nameOwnLine, const CompilerError &error)
{
    // An included file is named even when nameOwnLine is false, since the place alone would not
    // lead to it.
    if (!at.file.isEmpty() && at.line > 0)
        return kSyntaxError + kCrLf + place + kCrLf + kCrLf + at.file + lineText(at.line) + details(error);
    // This short form leaves out the line, the excerpt and the message.
    if (!nameOwnLine)
        return kSyntaxError + kCrLf + place;
    return kSyntaxError + (at.line > 0 ? lineText(at.line) : QString()) + kCrLf + place + details(error);
}

QString UnreadClassMemberText(const QString &place, int line)
{
    return kSyntaxError + lineText(line) + kCrLf + place;
}

} // namespace vantor
