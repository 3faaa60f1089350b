#include "ui/script/ScriptHighlighter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace vantor {

namespace {

// The document's text as the box holds it, paragraph ends as LF.
QString documentText(const QTextDocument *doc)
{
    QString t = doc->toRawText();
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return t;
}

// The first run that ends after the position.
std::vector<ScriptRun>::const_iterator firstRunEndingAfter(const std::vector<ScriptRun> &runs, int position)
{
    return std::upper_bound(runs.begin(), runs.end(), position,
                            [](int p, const ScriptRun &r) { return p < r.start + r.length; });
}

} // namespace

ScriptHighlighter::ScriptHighlighter(QTextDocument *document, const KeywordGroups *groups)
    : QSyntaxHighlighter(static_cast<QObject *>(nullptr)), m_groups(groups)
{
    // The scan must be fresh before the base class formats the edited
    // blocks, so this connection comes first; the blocks whose runs moved
    // otherwise are formatted after it.
    connect(document, &QTextDocument::contentsChange, this, &ScriptHighlighter::beforeFormat);
    setDocument(document);
    connect(document, &QTextDocument::contentsChange, this, &ScriptHighlighter::afterFormat);
}

ScriptHighlighter::~ScriptHighlighter()
{
    // Letting the document go clears its formats, an edit this object must
    // no longer hear of.
    if (QTextDocument *doc = document())
        disconnect(doc, nullptr, this, nullptr);
    setDocument(nullptr);
}

void ScriptHighlighter::setColors(const ScriptColors &colors)
{
    m_colors = colors;
    for (int c = 1; c <= ScriptClassCount; ++c) {
        QTextCharFormat f;
        if (auto color = m_colors.color(c))
            f.setForeground(*color);
        m_formats[c] = f;
    }
}

void ScriptHighlighter::setLive(bool on)
{
    if (m_live == on && !on)
        return;
    m_live = on;
    recolorAll();
}

void ScriptHighlighter::recolorAll()
{
    m_scan.reset();
    m_lastClose = m_live ? lastCommentClose() : -1;
    m_closeMovedFrom = m_closeMovedTo = -1;
    m_recoloring = true;
    rehighlight();
    m_recoloring = false;
}

const ScriptScan &ScriptHighlighter::lastScan() const
{
    if (!m_scan)
        m_scan = m_live ? ScriptTokenizer::scan(documentText(document()), *m_groups) : ScriptScan();
    return *m_scan;
}

int ScriptHighlighter::lastCommentClose() const
{
    for (QTextBlock b = document()->lastBlock(); b.isValid(); b = b.previous()) {
        const qsizetype at = b.text().lastIndexOf(QLatin1String("*/"));
        if (at >= 0)
            return b.position() + int(at);
    }
    return -1;
}

int ScriptHighlighter::lastCommentCloseIn(int from, int to) const
{
    const QTextBlock first = document()->findBlock(std::max(0, from));
    for (QTextBlock b = document()->findBlock(std::max(from, to)); b.isValid(); b = b.previous()) {
        const qsizetype at = b.text().lastIndexOf(QLatin1String("*/"));
        if (at >= 0)
            return b.position() + int(at);
        if (b == first)
            break;
    }
    return -1;
}

void ScriptHighlighter::beforeFormat(int position, int removed, int added)
{
    if (!m_live || m_recoloring)
        return;
    m_scan.reset();
    // The last "*/" after the edit: moved by it when the edit lies before
    // it, the last one of the edited blocks when the edit lies after it,
    // looked for again when the edit touched it.
    const int old = m_lastClose;
    int moved;
    int now;
    if (old >= 0 && position + removed <= old) {
        moved = now = old + added - removed;
    } else if (old < 0 || position >= old + 2) {
        moved = old;
        now = std::max(old, lastCommentCloseIn(position, position + added));
    } else {
        moved = old;
        now = lastCommentClose();
    }
    m_lastClose = now;
    if (moved != now) {
        m_closeMovedFrom = std::max(0, std::min(moved, now));
        m_closeMovedTo = std::max(moved, now);
    }
}

void ScriptHighlighter::afterFormat()
{
    if (m_closeMovedFrom < 0 || m_recoloring)
        return;
    const int from = m_closeMovedFrom;
    const int to = m_closeMovedTo;
    m_closeMovedFrom = m_closeMovedTo = -1;
    // A block that leaves a comment open is coloured by whether a "*/"
    // follows it: where the last one moved, that may have changed.
    m_recoloring = true;
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() <= to; b = b.next())
        if (b.userState() == int(ScriptTokenizer::LineState::InBlockComment))
            rehighlightBlock(b);
    m_recoloring = false;
}

int ScriptHighlighter::classAt(int position) const
{
    const std::vector<ScriptRun> &runs = lastScan().runs;
    auto it = firstRunEndingAfter(runs, position);
    if (it == runs.end() || it->start > position)
        return 0;
    return it->scriptClass;
}

void ScriptHighlighter::highlightBlock(const QString &text)
{
    ++m_formatted;
    if (!m_live)
        return;
    using LineState = ScriptTokenizer::LineState;
    const int before = previousBlockState();
    const LineState in = before < 0 ? LineState::Plain : LineState(before);
    const int lineEnd = currentBlock().position() + int(text.size());
    m_lineRuns.clear();
    const LineState out = ScriptTokenizer::scanLine(text, in, *m_groups, m_lineRuns, m_lastClose >= lineEnd);
    setCurrentBlockState(int(out));
    for (const ScriptRun &r : m_lineRuns)
        setFormat(r.start, r.length, m_formats[r.scriptClass]);
}

} // namespace vantor
