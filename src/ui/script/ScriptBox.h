#pragma once
// The script editor's text box: plain text in one font, no wrapping, tab
// stops from the settings, and no undo of its own (the editor's history is
// the only one). It draws the signs of tabs, full-width spaces and line ends
// over its text, shows the bracket at the caret and its partner in bold,
// pastes plain text only, and reports the editor's keys instead of acting
// on them. Its text has LF line ends; the editor converts at its edges.
#include "ui/script/ScriptEditCommands.h"
#include "ui/script/clsTextHistory.h"

#include <QColor>
#include <QPlainTextEdit>
#include <optional>

namespace vantor {

class ScriptBox : public QPlainTextEdit, public TextHistoryBox {
    Q_OBJECT
public:
    // Key-state bits, as the shortcut tables count them.
    static constexpr int ShiftBit = 1, CtrlBit = 2, AltBit = 4;

    explicit ScriptBox(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

    void setBackColor(const QColor &color);
    void setForeColor(const QColor &color);
    QColor foreColor() const { return m_fore; }
    // The font and the tab stop every tabWidth average characters.
    void applyFont(const QString &family, int pointSize, int tabWidth);

    // The overlay of signs and the bracket highlight; on by default.
    void setOverlayEnabled(bool on);
    void setSigns(bool on, const QColor &indent, const QColor &lineEnd);
    bool signsOn() const { return m_signs; }
    // Bracket matching follows the caret only while a script is open.
    void setBracketMatching(bool on);
    // The two highlighted brackets, in text order.
    std::optional<std::pair<int, int>> bracketPair() const { return m_brackets; }
    void resetBracketHighlight();
    // The line of the caret marked across the box's width and scrolled to
    // the middle of the view (the line of a syntax error); the mark goes
    // once the caret leaves the line or another script is opened.
    void markCaretLine();
    // The marked line (0-based), -1 when none is.
    int markedLine() const;

    // The TAB key: indents a selection that spans lines (or takes the
    // indent off with Shift), else inserts a tab or the spaces up to the
    // next tab stop.
    void TabKey(bool shift, int tabSpaceWidth);
    void runBlockCommand(BlockCommand command, int tabSpaceWidth);
    void replaceSelection(const QString &text);

    bool tabHeld() const { return m_tabHeld; }
    bool composing() const { return m_composing; }
    bool lastKeyWasLetter() const { return m_lastKeyLetter; }
    void setLastKeyWasLetter(bool on) { m_lastKeyLetter = on; }

    clsTextHistory historyState() const override;
    void applyHistoryState(const QString &text, const clsTextHistory &positions) override;

Q_SIGNALS:
    void tabPressed(bool shift);
    void undoKey();
    void redoKey();
    void findKey();
    // Text went in from the clipboard or a drop.
    void textPasted();
    // Ctrl+Space (group -1) or Ctrl+0 to Ctrl+5: open the completion list
    // of all keyword groups, the snippets (0) or one group.
    void completionKey(int group);
    // A key the main window's shortcuts may want (virtual-key code, bits).
    void passKey(int virtualKey, int shift);
    void focusLeft();

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    static int keyBits(Qt::KeyboardModifiers modifiers);
    bool isEditorKey(const QKeyEvent *e) const;
    void drawSigns(const QRect &area);
    void drawBrackets(const QRect &area);
    // Where the bracket at that position is drawn, with room for its bold form.
    QRect bracketCell(int position) const;
    void followCaret();
    void showBrackets();

    QColor m_fore = Qt::black;
    bool m_overlay = true;
    bool m_signs = false;
    QColor m_indentColor = Qt::gray, m_lineEndColor = Qt::gray;
    bool m_matching = false;
    std::optional<std::pair<int, int>> m_brackets;
    QTextCursor m_markedLine; // null when no line is marked
    bool m_tabHeld = false;
    bool m_composing = false;
    bool m_lastKeyLetter = false;
};

} // namespace vantor
