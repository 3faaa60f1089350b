#pragma once
// Live colouring of the script box, line by line: each block keeps the
// state it ends in (inside a block comment or a string), and an edit
// colours its blocks again and the ones after them as long as their
// starting state changed, so a string or a block comment that spans lines
// colours every line it covers. A block comment never closed stays plain,
// as in the whole text's scan: the position of the last "*/" is followed
// through the edits, and the lines it passes over are coloured again.
// Until it is switched on the box stays plain.
#include "ui/script/ScriptColors.h"
#include "ui/script/ScriptTokenizer.h"

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <optional>
#include <vector>

namespace vantor {

class ScriptHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    // The groups are the editor's; they outlive the highlighter.
    ScriptHighlighter(QTextDocument *document, const KeywordGroups *groups);
    ~ScriptHighlighter() override;

    bool isLive() const { return m_live; }
    // On: scans and colours the whole text now, then follows every edit.
    void setLive(bool on);
    void setColors(const ScriptColors &colors);
    // Scans and colours the whole text again (after the words or the
    // colours changed).
    void recolorAll();

    // The whole text's scan (made when asked for after an edit).
    const ScriptScan &lastScan() const;
    // The class of the character at a position (0 for plain text).
    int classAt(int position) const;
    // Blocks formatted since the counter was last reset (benchmarks, tests).
    int formattedBlocks() const { return m_formatted; }
    void resetFormattedBlocks() { m_formatted = 0; }

protected:
    void highlightBlock(const QString &text) override;

private:
    void beforeFormat(int position, int removed, int added);
    void afterFormat();
    // The start of the last "*/" in the text, -1 when there is none.
    int lastCommentClose() const;
    // The last "*/" of the blocks holding [from, to], -1 when none does.
    int lastCommentCloseIn(int from, int to) const;

    const KeywordGroups *m_groups;
    ScriptColors m_colors;
    QTextCharFormat m_formats[ScriptClassCount + 1];
    bool m_live = false;
    int m_lastClose = -1;
    // Positions between which the last "*/" moved: the blocks there that
    // leave a comment open are coloured again after the edit.
    int m_closeMovedFrom = -1;
    int m_closeMovedTo = -1;
    mutable std::optional<ScriptScan> m_scan;
    std::vector<ScriptRun> m_lineRuns;
    bool m_recoloring = false;
    int m_formatted = 0;
};

} // namespace vantor
