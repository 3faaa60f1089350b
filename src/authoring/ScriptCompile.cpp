/*
 * Replaces include directives by the text of their files and hands scripts to the ActionScript
 * compiler, whose error text it also takes apart. expand scans a script once, finds directives
 * outside strings and comments, reads each file and calls itself on that text with a longer chain.
 * A SourceTracker, told of the pieces in order, lets a line of the joined text be traced to its
 * file. An include that cannot be taken leaves its reason in one shared note, which
 * IncludeFailureText reads, so the text has to be asked for before another expansion fails.
 */
#include "authoring/ScriptCompile.h"

#include "ascompiler/ActionCompiler.h"
#include "authoring/ActionScriptScan.h"
#include "foundation/AppFolder.h"
#include "foundation/LineEnds.h"
#include "foundation/Paths.h"
#include "foundation/StringBuffer.h"
#include "foundation/TextEncoding.h"
#include "foundation/VantorError.h"
#include "platform/RegularFile.h"
#include "platform/codepage.h"
#include "swf/SWFScriptServices.h"
#include "swf/mdlSWFTag.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace vantor {

namespace {

// Positions here are 1-based. One outside the text gives a null QChar, so a caller may look one
// character past the end without a check.
QChar at(const QString &text, int position)
{
    return position >= 1 && position <= text.size() ? text[position - 1] : QChar();
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Line breaks (CR LF counted once) from position from up to before to.
int countLines(const QString &text, int from, int to)
{
    // A CR before an LF is left to the LF to count. A line break cut in two is thus still counted
    // once when both pieces are counted.
    int n = 0;
    for (int p = from; p < to && p <= text.size(); ++p) {
        const QChar c = at(text, p);
        if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && at(text, p + 1) != QLatin1Char('\n')))
            ++n;
    }
    return n;
}

// Takes the encoding word already trimmed and in lower case; an unknown word falls back to
// detection instead of failing the directive.
int encodingCode(const QString &word)
{
    static const struct {
        const char *name;
        int code;
    } names[] = {
        {"sjis", TextEncodingCode::ShiftJIS}, {"jis", TextEncodingCode::JIS},     {"euc", TextEncodingCode::EUCJP},
        {"unicode", TextEncodingCode::UTF16}, {"utf8", TextEncodingCode::UTF8}, {"utf7", TextEncodingCode::UTF7},
    };
    for (const auto &n : names)
        if (word == QLatin1String(n.name))
            return n.code;
    return TextEncodingCode::Detect;
}

bool isFile(const QString &stored)
{
    return QFileInfo(toHostPath(stored)).isFile();
}

// The real path (links and ".." resolved) of an existing file or folder in
// host form; empty when there is none.
QString realPath(const QString &stored)
{
    return QFileInfo(toHostPath(stored)).canonicalFilePath();
}

// Both paths must be real ones already, as this compares plain text. The added slash keeps
// /work/game2/a.as from counting as inside /work/game. An empty folder path stands for a folder
// that does not exist and holds nothing.
bool isInside(const QString &real, const QString &realFolder)
{
    if (realFolder.isEmpty())
        return false;
    const QString prefix = realFolder.endsWith(QLatin1Char('/')) ? realFolder : realFolder + QLatin1Char('/');
    return real.startsWith(prefix);
}

// The include search folders in their order: the script's own folder, the
// project's, the program's "include" folder and the program folder.
QStringList searchFolders(const QString &folder)
{
    QStringList folders;
    if (!folder.isEmpty())
        folders << AddBackslash(folder);
    if (!ProjectFolder().isEmpty())
        folders << AddBackslash(ProjectFolder());
    // The program's folders come last, so a file of the same name beside the script or in the
    // project is found first.
    const QString program = toStoredPath(programFolder());
    folders << program + QStringLiteral("\\include\\") << program + QLatin1Char('\\');
    return folders;
}

// A file is taken only when its real path lies inside one of the search
// folders: a script received with a project cannot pull in any other file
// the user can read ("..\..", an absolute name, a link leading out).
bool insideSearchFolders(const QString &path, const QStringList &folders)
{
    const QString real = realPath(path);
    if (real.isEmpty() || !QFileInfo(real).isFile())
        return false;
    for (const QString &f : folders)
        if (isInside(real, realPath(f)))
            return true;
    return false;
}

// The include file a name stands for, in the search order of relative
// names; empty when there is none inside the search folders.
QString resolveInclude(const QString &name, const QString &folder)
{
    const QStringList folders = searchFolders(folder);
    // Only backslashes are tested, since readDirective has turned each slash of the name into one.
    const bool absolute = name.startsWith(QLatin1Char('\\'))
        || (name.size() >= 3 && name[0].isLetter() && name[1] == QLatin1Char(':') && name[2] == QLatin1Char('\\'));
    if (absolute) {
        const QString path = CanonicalizePath(name);
        return isFile(path) && insideSearchFolders(path, folders) ? path : QString();
    }
    for (const QString &f : folders) {
        // A candidate that exists but lies outside the folders is passed over, and the search goes
        // on to the next folder.
        const QString path = CanonicalizePath(f + name);
        if (isFile(path) && insideSearchFolders(path, folders))
            return path;
    }
    return QString();
}

// Why no candidate of a name was taken, for the message: the first
// candidate that is there in some form tells it; none, and the file is
// missing.
QString whyNotTaken(const QString &name, const QString &folder)
{
    const QStringList folders = searchFolders(folder);
    const bool absolute = name.startsWith(QLatin1Char('\\'))
        || (name.size() >= 3 && name[0].isLetter() && name[1] == QLatin1Char(':') && name[2] == QLatin1Char('\\'));
    QStringList candidates;
    if (absolute)
        candidates << CanonicalizePath(name);
    else
        for (const QString &f : folders)
            candidates << CanonicalizePath(f + name);
    for (const QString &path : candidates) {
        const QFileInfo info(toHostPath(path));
        struct stat st {};
        // lstat looks at the link itself, so a link whose target is gone still counts as being
        // there and does not end as a missing file.
        if (::lstat(QFile::encodeName(info.absoluteFilePath()).constData(), &st) != 0)
            continue; // nothing of that name
        if (const QString why = whyNoFile(info.absoluteFilePath()); !why.isEmpty())
            return why;
        // With nothing against the file itself, its place outside the search folders is what is
        // left as the reason.
        return QStringLiteral("読み込めるフォルダ（スクリプト、プロジェクト、プログラムのフォルダ）の外にあるファイルです。");
    }
    return QStringLiteral("ファイルが見つかりません。");
}

// The reason of the last failed expansion, for the message its caller
// words from the result and the chain.
struct IncludeFailureNote {
    QString chain;
    QString why;
};
// One note for the whole process, overwritten by the next failure. It carries its chain so that
// IncludeFailureText can tell whether the note belongs to the failure it is asked about.
IncludeFailureNote &includeFailureNote()
{
    static IncludeFailureNote note;
    return note;
}
int noteIncludeFailure(int result, const QString &chain, const QString &why)
{
    includeFailureNote() = IncludeFailureNote{chain, why};
    return result;
}

// The path the cycle check compares: links and "." segments resolved, so
// that one file reached by two spellings is one file.
QString identityOf(const QString &stored)
{
    const QString real = QFileInfo(toHostPath(stored)).canonicalFilePath();
    return real.isEmpty() ? stored : toStoredPath(real);
}

// Commas are put around both sides so that only whole paths match: the path b.as is not found in a
// chain that holds lib\b.as. The chain must end in a comma for its last path to match.
bool chainHolds(const QString &chain, const QString &path)
{
    return (QLatin1Char(',') + chain).contains(QLatin1Char(',') + path + QLatin1Char(','));
}

// A file's text; false when it exists but cannot be read, why then
// telling the reason.
bool readInclude(const QString &path, int code, QString &text, QString &why)
{
    text.clear();
    const QString host = toHostPath(path);
    // Set first, so that a ReadTextFile that answers false without throwing has a reason too.
    why = QStringLiteral("ファイルを読み込めません。");
    if (!isRegularFile(host)) {
        why = QStringLiteral("通常のファイルではありません。");
        return false;
    }
    // An empty file is a success with empty text, and expand then puts nothing in its place.
    if (QFileInfo(host).size() == 0)
        return true;
    // Checked before reading so that an oversized file gets its own message; the same limit is
    // passed to the read itself.
    if (QFileInfo(host).size() > MaxIncludeFileBytes) {
        why = QStringLiteral("ファイルが大きすぎます（%1バイトまで）。").arg(MaxIncludeFileBytes);
        return false;
    }
    try {
        return ReadTextFile(path, text, code, MaxIncludeFileBytes);
    } catch (const VantorError &e) {
        why = e.description();
        return false;
    }
}

bool hasLineEnd(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// Positions are 1-based, as at() takes them; code stays at Detect when the directive names no
// encoding.
struct Directive {
    int keyword = 0;    // position of "#include" / "#file"
    int closeQuote = 0; // position of the name's closing quote
    int code = TextEncodingCode::Detect;
    QString name;
};

// The rest of a directive after its keyword; false when it has no quoted,
// non-empty name (the directive then stays as it is).
bool readDirective(const QString &script, int afterKeyword, Directive &d)
{
    int p = SkipSpaceAndComment(script, afterKeyword);
    if (at(script, p) == QLatin1Char('<')) {
        // p is 1-based while indexOf and mid count from 0, so passing p starts right after the
        // opening mark. With the mark at position 10, index 10 is the character behind it, and
        // close + 2 is the position behind the closing mark.
        const qsizetype close = script.indexOf(QLatin1Char('>'), p);
        if (close < 0 || hasLineEnd(script.mid(p, close - p)))
            return false;
        d.code = encodingCode(script.mid(p, close - p).trimmed().toLower());
        p = SkipSpaceAndComment(script, int(close) + 2);
    }
    const QChar quote = at(script, p);
    if (!isQuote(quote))
        return false;
    const qsizetype close = script.indexOf(quote, p);
    // A name never spans lines: an unclosed quote leaves the directive as it is.
    if (close < 0 || close == p || hasLineEnd(script.mid(p, close - p)))
        return false;
    d.name = script.mid(p, close - p);
    d.name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    d.closeQuote = int(close) + 1;
    return true;
}

// Follows the lines of an expanded text as it is put together: every piece
// of the script's own text and every included text is told to it in order.
class SourceTracker {
public:
    SourceTracker(ScriptSourceLines *out, const QString &self) : m_out(out), m_self(self)
    {
        if (m_out)
            m_out->append({m_self, 1});
    }
    // The script's own text from..to-1 (1-based) was copied.
    void own(const QString &script, int from, int to)
    {
        // Each copied line break opens a new line of the expanded text, which takes the script's
        // next line number. Without a list to fill, the number alone moves on.
        if (m_out)
            for (int k = countLines(script, from, to); k > 0; --k)
                m_out->append({m_self, ++m_ownLine});
        else
            m_ownLine += countLines(script, from, to);
    }
    // The script's own text from..to-1 was dropped (a directive).
    void skipped(const QString &script, int from, int to) { m_ownLine += countLines(script, from, to); }
    // An included text with its own line sources was put in.
    void included(const QString &text, const ScriptSourceLines &inner)
    {
        if (!m_out || text.isEmpty() || inner.isEmpty())
            return;
        m_out->last() = inner.first();
        for (qsizetype k = 1; k < inner.size(); ++k)
            m_out->append(inner[k]);
    }
    bool wanted() const { return m_out != nullptr; }

private:
    ScriptSourceLines *m_out;
    QString m_self;
    int m_ownLine = 1;
};

// Assigns script only at the end, so a failed expansion leaves the caller's text as it was. Copied
// pieces run from copyStart to the next directive, and line counts the script's own lines for the
// answer. With checkOnly the directives are dropped and nothing is put in their place.
int expand(QString &script, const QString &folder, QString &chain, bool checkOnly, int depth,
           ScriptSourceLines *sources, const QString &self)
{
    if (sources)
        sources->clear();
    SourceTracker tracker(sources, self);
    if (script.isEmpty())
        return 0;
    StringBuffer buffer;
    int line = 1;
    int copyStart = 1;
    bool inBlock = false;
    const int n = int(script.size());
    int i = 1;
    while (i <= n) {
        const QChar c = at(script, i);
        const QChar next = at(script, i + 1);
        // Line ends are handled before anything else, so line stays right inside block comments
        // too.
        if (c == QLatin1Char('\r')) {
            ++line;
            i += next == QLatin1Char('\n') ? 2 : 1;
            continue;
        }
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
            continue;
        }
        if (inBlock) {
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                inBlock = false;
                i += 2;
            } else {
                ++i;
            }
            continue;
        }
        // A string is skipped whole, with a backslash hiding the character after it, so an include
        // inside quotes is left alone. The skip stops at a line end, and an unclosed quote
        // therefore cannot swallow the lines below.
        if (isQuote(c)) {
            int j = i + 1;
            while (j <= n && at(script, j) != c && !isLineEnd(at(script, j)))
                j += at(script, j) == QLatin1Char('\\') && !isLineEnd(at(script, j + 1)) ? 2 : 1;
            i = at(script, j) == c ? j + 1 : j;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            while (i <= n && !isLineEnd(at(script, i)))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            inBlock = true;
            i += 2;
            continue;
        }
        if (IsScriptBlank(c) || IsScriptPunctuation(c)) {
            ++i;
            continue;
        }
        // The word holds at least one character, as blanks, punctuation and quotes were dealt with
        // above, so the scan moves on. A quote ends it too, which lets the name follow the keyword
        // without a space.
        int j = i;
        while (j <= n) {
            const QChar w = at(script, j);
            if (IsScriptBlank(w) || IsScriptPunctuation(w) || isQuote(w))
                break;
            ++j;
        }
        const QString word = script.mid(i - 1, j - i).toLower();
        Directive d;
        // Any other word, or a directive without a usable name, is passed over and its text stays
        // in the copied piece.
        if ((word != QLatin1String("#include") && word != QLatin1String("#file")) || !readDirective(script, j, d)) {
            i = j;
            continue;
        }
        d.keyword = i;
        const QString found = resolveInclude(d.name, folder);
        if (found.isEmpty()) {
            chain = d.name;
            return noteIncludeFailure(-line, chain, whyNotTaken(d.name, folder));
        }
        // The identity serves the cycle check and the chain; reading the file and resolving names
        // inside it go by the path as found.
        const QString path = identityOf(found);
        // The chain holds the files on the way down to this text, not all files read, so one file
        // may be included twice side by side. The script itself is at depth 0; text at depth 31
        // can still open a 32nd level, text at depth 32 none.
        if (chainHolds(chain, path) || depth >= MaxIncludeDepth) {
            const bool cycle = chainHolds(chain, path);
            chain += path;
            return noteIncludeFailure(line, chain,
                                      cycle ? QStringLiteral("循環参照です。")
                                            : QStringLiteral("インクルードの入れ子が深すぎます（%1段まで）。")
                                                  .arg(MaxIncludeDepth));
        }
        // The text before the directive is copied, then the directive is skipped through its
        // closing quote. The tracker must hear of both in this order to keep its line count.
        buffer.Append(script.mid(copyStart - 1, d.keyword - copyStart));
        tracker.own(script, copyStart, d.keyword);
        tracker.skipped(script, d.keyword, d.closeQuote + 1);
        copyStart = d.closeQuote + 1;
        QString text, why;
        if (!readInclude(found, d.code, text, why)) {
            chain = d.name;
            return noteIncludeFailure(-line, chain, why);
        }
        if (!text.isEmpty()) {
            QString inner = chain + path + QLatin1Char(',');
            ScriptSourceLines innerSources;
            // Nested includes are put in even for checkOnly, since the file is then compiled as
            // one whole below. inner is a copy, so this level's chain is unchanged when the file
            // succeeds.
            if (expand(text, GetFolderPath(found), inner, false, depth + 1, tracker.wanted() ? &innerSources : nullptr,
                       toHostPath(found))
                != 0) {
                // The chain goes up as the inner call left it and so still matches the noted
                // reason. The line is this script's own, which gives the outermost caller the line
                // of its own directive, positive even when the inner answer was negative.
                chain = inner;
                return line;
            }
            if (checkOnly) {
                QByteArray out;
                // chain is left alone here: when it is empty, as at the top, IncludeFailureText
                // reports a syntax error.
                if (!CompileActionScript(out, text, TargetSWFVersion(), true))
                    return line;
            } else {
                buffer.Append(text);
                tracker.included(text, innerSources);
            }
        }
        // Line breaks between the keyword and the closing quote are jumped over by i, so they are
        // added here.
        line += countLines(script, j, d.closeQuote);
        i = d.closeQuote + 1;
    }
    // The piece after the last directive, or the whole script when it had none.
    buffer.Append(script.mid(copyStart - 1));
    tracker.own(script, copyStart, n + 1);
    script = buffer.Text();
    return 0;
}

class AuthoringScriptServices : public SWFScriptServices {
public:
    bool CompileActionScript(QByteArray &bytes, const QString &source, int swfVersion, bool allowUtf8) override
    {
        // The qualified name is needed: unqualified, it would find this member and call itself.
        return vantor::CompileActionScript(bytes, source, swfVersion, allowUtf8);
    }
    bool ParseEventHandler(const QString &script, int &position, SWFEventHandler &handler, int mode) override
    {
        EventHandlerRecord record;
        if (!vantor::ParseEventHandler(script, position, record, mode))
            return false;
        // A position of 0 counts as success too, but handler is then left untouched.
        if (position != 0) {
            handler.flags = uint32_t(record.eventFlags);
            handler.keyCode = record.keyCode;
            handler.body = record.text;
        }
        return true;
    }
};

} // namespace

int ExpandIncludes(QString &script, const QString &folder, QString &chain, bool checkOnly)
{
    return expand(script, folder, chain, checkOnly, 0, nullptr, QString());
}

int ExpandIncludes(QString &script, const QString &folder, QString &chain, bool checkOnly, ScriptSourceLines &sources)
{
    return expand(script, folder, chain, checkOnly, 0, &sources, QString());
}

ScriptSourceLine SourceOfLine(const ScriptSourceLines &sources, int line)
{
    if (line >= 1 && line <= sources.size())
        return sources[line - 1];
    return {QString(), line};
}

// The answer and the chain pick the case: a negative n names one file, a chain lists the files
// passed through, and a positive n without a chain means the included file did not compile.
QString IncludeFailureText(int n, const QString &chain)
{
    const QString crlf = QStringLiteral("\r\n");
    const auto lineText = [](int line) {
        return QStringLiteral("（行番号：") + QString::number(line) + QStringLiteral("）");
    };
    // The expansion that failed left its reason with its chain.
    const IncludeFailureNote &note = includeFailureNote();
    // The note is used only when it was left for this very chain; otherwise the general text of
    // the case stands in.
    const bool noted = note.chain == chain && !note.why.isEmpty();
    if (n < 0)
        return (noted ? note.why : QStringLiteral("ファイルが見つかりません。")) + crlf + lineText(-n) + crlf + crlf
               + QLatin1Char('[') + toHostPath(chain) + QLatin1Char(']');
    if (!chain.isEmpty()) {
        QStringList files = chain.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QString &f : files)
            f = toHostPath(f);
        const QString shown = files.join(crlf + QStringLiteral(" →"));
        return (noted ? note.why : QStringLiteral("循環参照です。")) + lineText(n) + crlf + crlf + shown;
    }
    return QStringLiteral("文法に誤りがあります。") + lineText(n);
}

bool CompileActionScript(QByteArray &output, const QString &source, int swfVersion, bool allowUtf8)
{
    const QString text = LfLineEnds(source);
    // UTF-8 needs both the caller's leave and SWF 6, the first version whose script text is
    // Unicode.
    QByteArray bytes = allowUtf8 && swfVersion >= 6 ? text.toUtf8() : codepage::toAnsi(text);
    // The terminating zero is made part of the data, so the size given to the compiler includes
    // it.
    bytes.append('\0');
    const ActionCodeResult result = compileSWFActionCode(bytes, swfVersion);
    if (!result.bytes.isEmpty())
        output = result.bytes;
    return result.ok;
}

int ParseCompileError(const QByteArray &errorText, int lineOffset, QString &message, QString &excerpt,
                      QString &warnings)
{
    const QString crlf = QStringLiteral("\r\n");
    auto dropLastLineEnd = [&](QString s) {
        if (s.endsWith(crlf))
            s.chop(2);
        return s;
    };
    const QStringList lines = codepage::fromAnsi(errorText).split(QLatin1Char('\n'));
    // The message starts after the first colon of the first line; with no colon indexOf gives -1
    // and the whole line is taken.
    QString m = lines.value(0).mid(lines.value(0).indexOf(QLatin1Char(':')) + 1);
    if (!m.isEmpty())
        m += crlf;
    qsizetype i = 1;
    for (; i < lines.size() && !lines[i].startsWith(QLatin1String("Line")); ++i)
        m += lines[i] + crlf;
    message = dropLastLineEnd(m);
    excerpt.clear();
    warnings.clear();
    if (i >= lines.size())
        return 0;
    const QString &lineText = lines[i];
    const qsizetype blank = lineText.indexOf(QLatin1Char(' '));
    const qsizetype colon = lineText.indexOf(QLatin1Char(':'));
    const int number = blank >= 0 && colon > blank ? lineText.mid(blank + 1, colon - blank - 1).trimmed().toInt() : 0;
    // Quotes are looked for after the colon; without a closing one the excerpt stays empty.
    const qsizetype q1 = colon >= 0 ? lineText.indexOf(QLatin1Char('\''), colon) : -1;
    const qsizetype q2 = q1 >= 0 ? lineText.indexOf(QLatin1Char('\''), q1 + 1) : -1;
    if (q1 >= 0 && q2 > q1)
        excerpt = lineText.mid(q1 + 1, q2 - q1 - 1);
    QString w;
    bool inWarnings = false;
    // Lines between the error line and the first warning are dropped. From there on each line is
    // kept, and later Warning: lines keep their prefix.
    for (qsizetype k = i + 1; k < lines.size(); ++k) {
        if (inWarnings) {
            w += lines[k] + crlf;
        } else if (lines[k].startsWith(QLatin1String("Warning:"))) {
            inWarnings = true;
            w = lines[k].mid(lines[k].indexOf(QLatin1Char(':')) + 1);
            if (!w.isEmpty())
                w += crlf;
        }
    }
    warnings = dropLastLineEnd(w);
    return number - 1 + lineOffset;
}

void InstallAuthoringScriptServices()
{
    if (!scriptServices())
        setScriptServices(std::make_shared<AuthoringScriptServices>());
}

} // namespace vantor
