#pragma once
// Live colouring of the script box. The whole text is scanned again after
// every edit (the scan is linear and cheap); the blocks whose runs changed
// are formatted again, so a string or a block comment that spans lines
// colours every line it covers, and an edit that opens or closes one
// recolours the lines after it. Until it is switched on the box stays plain.
#include "ui/script/ScriptColors.h"
#include "ui/script/ScriptTokenizer.h"

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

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

    const ScriptScan &lastScan() const { return m_scan; }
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
    void rescan();
    // Every block that holds a character of [from, to).
    void markBlocks(int from, int to);

    const KeywordGroups *m_groups;
    ScriptColors m_colors;
    QTextCharFormat m_formats[ScriptClassCount + 1];
    bool m_live = false;
    QString m_text;
    ScriptScan m_scan;
    std::vector<int> m_dirty; // positions whose block is to be formatted again
    bool m_recoloring = false;
    int m_formatted = 0;
};

} // namespace vantor
