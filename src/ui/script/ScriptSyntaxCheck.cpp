#include "ui/script/ScriptSyntaxCheck.h"

#include "authoring/ActionScriptScan.h"
#include "authoring/ClassScript.h"
#include "authoring/ScriptCompile.h"
#include "platform/MessageSink.h"
#include "ui/script/ScriptEditCommands.h"

namespace vantor {

namespace {

const QString ErrorTitle = QStringLiteral("スクリプトエラー");
const QString Rule = QString(37, QLatin1Char('-'));
const QString CrLf = QStringLiteral("\r\n");

SyntaxVerdict passed()
{
    return {true, QStringLiteral("構文エラーはありません。"), Msg::Information, QStringLiteral("スクリプトエディタ"), 0, -1};
}

SyntaxVerdict failed(const QString &message, int line, int caret = -1)
{
    return {false, message, Msg::Critical, ErrorTitle, line, caret};
}

QString lineText(int n) { return QStringLiteral("（行番号：") + QString::number(n) + QStringLiteral("）"); }

// 1-based line of a 0-based position.
int lineAt(const QString &text, int position) { return ScriptEditCommands::lineOf(text, std::max(0, position)); }

class Checker {
public:
    Checker(const QString &box, int kind, int version, bool includeOnly, int includePos)
        : m_box(box), m_kind(kind), m_version(version), m_includeOnly(includeOnly), m_includePos(includePos)
    {
    }

    SyntaxVerdict run()
    {
        QString text = m_box;
        QString chain;
        const bool separately = !(m_includeOnly && (m_kind == 1 || m_kind == 2));
        const int n = ExpandIncludes(text, QString(), chain, separately);
        if (n != 0)
            return includeFailure(n, chain);
        if (m_kind == 0 || m_kind == 3) {
            if (!compileCheck(text, 0))
                return m_verdict;
            return passed();
        }
        return checkHandlers(text);
    }

private:
    SyntaxVerdict includeFailure(int n, const QString &chain)
    {
        return failed(IncludeFailureText(n, chain), std::abs(n));
    }

    SyntaxVerdict checkHandlers(const QString &text)
    {
        const int mode = m_kind == 1 ? ScriptMode::Button : ScriptMode::Clip;
        int position = 1;
        bool any = false;
        for (;;) {
            EventHandlerRecord record;
            if (!ParseEventHandler(text, position, record, mode)) {
                const int at = m_includeOnly ? m_includePos : record.position - 1;
                const int line = m_includeOnly ? lineAt(m_box, m_includePos) : lineAt(text, at);
                return failed(record.text + lineText(line), 0, std::max(0, at));
            }
            if (position == 0)
                break;
            any = true;
            if (!compileCheck(record.text, lineAt(text, record.position - 1) - 1))
                return m_verdict;
            ++position;
        }
        (void)any;
        return passed();
    }

    // Compiles one text; false with m_verdict set.
    bool compileCheck(QString text, int lineOffset)
    {
        if (m_kind == 0 && m_version >= 6) {
            InitClipRecord block;
            const QString whole = text;
            if (!ExtractInitClip(text, block)) {
                const int line = m_includeOnly ? lineAt(m_box, m_includePos) : lineAt(whole, block.start - 1);
                m_verdict = failed(block.text + lineText(line), line);
                return false;
            }
            if (block.start > 0) {
                const int blockLine = lineAt(whole, block.start - 1);
                const int blockEnd0 = lineAt(whole, block.end - 1) - 1;
                if (!compile(block.text, [&](int l) { return l + blockLine; }))
                    return false;
                return compile(text, [&](int l) { return l >= blockLine ? l - blockLine + 1 + blockEnd0 : l; });
            }
        }
        return compile(text, [&](int l) { return l + lineOffset; });
    }

    template <typename LineMap>
    bool compile(const QString &text, LineMap shownLine)
    {
        if (text.trimmed().isEmpty())
            return true;
        QByteArray output;
        if (CompileActionScript(output, text, m_version, true))
            return true;
        QString message, excerpt, warnings;
        // The compiler's own 1-based line.
        const int compilerLine = ParseCompileError(output, 1, message, excerpt, warnings);
        const int line = m_includeOnly ? lineAt(m_box, m_includePos) : shownLine(compilerLine);
        m_verdict = failed(QStringLiteral("文法に誤りがあります。") + lineText(line) + CrLf + CrLf + QLatin1Char('[') + excerpt +
                               QLatin1Char(']') + CrLf + CrLf + Rule + CrLf + message + CrLf + Rule + CrLf + warnings,
                           line);
        return false;
    }

    const QString m_box;
    const int m_kind;
    const int m_version;
    const bool m_includeOnly;
    const int m_includePos;
    SyntaxVerdict m_verdict;
};

} // namespace

SyntaxVerdict CheckScriptSyntax(const QString &text, int kind, int swfVersion, bool includeOnly, int includePos)
{
    return Checker(text, kind, swfVersion, includeOnly, includePos).run();
}

int LineStartPosition(const QString &text, int line)
{
    if (line <= 1)
        return 0;
    int seen = 1;
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\n') && ++seen == line)
            return i + 1;
    return 0;
}

} // namespace vantor
