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

void ScriptHighlighter::rescan()
{
    m_text = documentText(document());
    m_scan = m_live ? ScriptTokenizer::scan(m_text, *m_groups) : ScriptScan();
}

void ScriptHighlighter::recolorAll()
{
    rescan();
    m_dirty.clear();
    m_recoloring = true;
    rehighlight();
    m_recoloring = false;
}

void ScriptHighlighter::beforeFormat(int position, int removed, int added)
{
    if (!m_live || m_recoloring)
        return;
    QString text = documentText(document());
    if (text == m_text)
        return; // a change of formats only
    const std::vector<ScriptRun> old = std::move(m_scan.runs);
    m_text = std::move(text);
    m_scan = ScriptTokenizer::scan(m_text, *m_groups);
    // The old runs after the edit, moved by it, against the new ones: where
    // they differ outside the edited blocks, those blocks need formatting.
    const int shift = added - removed;
    const int editEnd = position + removed;
    std::vector<ScriptRun> moved;
    moved.reserve(old.size());
    for (ScriptRun r : old) {
        if (r.start + r.length <= position) {
            moved.push_back(r);
        } else if (r.start >= editEnd) {
            r.start += shift;
            moved.push_back(r);
        } else {
            // A run the edit cut: its whole old extent is dirty.
            markBlocks(std::min(r.start, position), std::max(position + added, r.start + r.length + shift));
        }
    }
    const auto &now = m_scan.runs;
    std::size_t a = 0, b = 0;
    while (a < moved.size() || b < now.size()) {
        if (a < moved.size() && b < now.size() && moved[a] == now[b]) {
            ++a;
            ++b;
            continue;
        }
        // Mark both extents and step past the earlier run.
        const bool takeOld = b >= now.size() || (a < moved.size() && moved[a].start <= now[b].start);
        const ScriptRun &r = takeOld ? moved[a] : now[b];
        markBlocks(r.start, r.start + r.length);
        takeOld ? ++a : ++b;
    }
}

void ScriptHighlighter::markBlocks(int from, int to)
{
    m_dirty.push_back(from);
    for (int p = from; p < to;) {
        const QTextBlock block = document()->findBlock(p);
        if (!block.isValid())
            break;
        m_dirty.push_back(block.position());
        p = block.position() + std::max(1, block.length());
    }
}

void ScriptHighlighter::afterFormat()
{
    if (m_dirty.empty() || m_recoloring)
        return;
    std::vector<int> dirty;
    dirty.swap(m_dirty);
    std::vector<int> blocks;
    for (int p : dirty) {
        const QTextBlock block = document()->findBlock(std::max(0, p));
        if (block.isValid())
            blocks.push_back(block.blockNumber());
    }
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    m_recoloring = true;
    for (int number : blocks)
        rehighlightBlock(document()->findBlockByNumber(number));
    m_recoloring = false;
}

int ScriptHighlighter::classAt(int position) const
{
    auto it = firstRunEndingAfter(m_scan.runs, position);
    if (it == m_scan.runs.end() || it->start > position)
        return 0;
    return it->scriptClass;
}

void ScriptHighlighter::highlightBlock(const QString &text)
{
    ++m_formatted;
    if (!m_live)
        return;
    const int from = currentBlock().position();
    const int to = from + int(text.size());
    for (auto it = firstRunEndingAfter(m_scan.runs, from); it != m_scan.runs.end() && it->start < to; ++it) {
        const int start = std::max(it->start, from);
        const int end = std::min(it->start + it->length, to);
        if (end > start)
            setFormat(start - from, end - start, m_formats[it->scriptClass]);
    }
}

} // namespace vantor
