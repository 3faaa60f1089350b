#include "ui/script/ScriptBox.h"

#include "foundation/KeyNames.h"
#include "foundation/LineEnds.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

namespace vantor {

namespace {

constexpr int VkTab = 9;
constexpr char16_t IdeographicSpace = 0x3000;
const QString TabSign = QStringLiteral("^");
const QString LineEndSign = QString(QChar(0x2193)); // "↓"

QColor inverted(const QColor &c) { return QColor::fromRgb(~c.rgb() & 0xFFFFFF); }

// The background of a marked line: a pale red that leaves every colour of
// the script readable.
const QColor MarkedLineColor(255, 214, 214);

bool isLetterKey(int key) { return key >= Qt::Key_A && key <= Qt::Key_Z; }

} // namespace

ScriptBox::ScriptBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("rtxtScript"));
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &ScriptBox::followCaret);
    connect(this, &QPlainTextEdit::selectionChanged, this, &ScriptBox::followCaret);
}

QString ScriptBox::text() const
{
    QString t = document()->toRawText();
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return t;
}

void ScriptBox::setText(const QString &text)
{
    setPlainText(text);
}

void ScriptBox::setBackColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
    // The viewport paints the background and keeps a palette of its own
    // once one reached it.
    QPalette v = viewport()->palette();
    v.setColor(QPalette::Base, color);
    viewport()->setPalette(v);
}

void ScriptBox::setForeColor(const QColor &color)
{
    m_fore = color;
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
    QPalette v = viewport()->palette();
    v.setColor(QPalette::Text, color);
    viewport()->setPalette(v);
    showBrackets();
}

void ScriptBox::applyFont(const QString &family, int pointSize, int tabWidth)
{
    QFont f = font();
    if (!family.isEmpty())
        f.setFamily(family);
    if (pointSize > 0)
        f.setPointSize(pointSize);
    f.setStyleHint(QFont::TypeWriter);
    setFont(f);
    document()->setDefaultFont(f);
    setTabStopDistance(QFontMetricsF(f).averageCharWidth() * std::max(1, tabWidth));
}

void ScriptBox::setOverlayEnabled(bool on)
{
    m_overlay = on;
    showBrackets();
    viewport()->update();
}

void ScriptBox::setSigns(bool on, const QColor &indent, const QColor &lineEnd)
{
    m_signs = on;
    m_indentColor = indent;
    m_lineEndColor = lineEnd;
    viewport()->update();
}

void ScriptBox::setBracketMatching(bool on)
{
    m_matching = on;
    followCaret();
}

void ScriptBox::resetBracketHighlight()
{
    m_brackets.reset();
    m_markedLine = QTextCursor();
    setExtraSelections({});
}

// ---- keys ------------------------------------------------------------------

int ScriptBox::keyBits(Qt::KeyboardModifiers modifiers)
{
    int bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= ShiftBit;
    if (modifiers & Qt::ControlModifier)
        bits |= CtrlBit;
    if (modifiers & Qt::AltModifier)
        bits |= AltBit;
    return bits;
}

bool ScriptBox::isEditorKey(const QKeyEvent *e) const
{
    const int key = e->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return true;
    if (keyBits(e->modifiers()) != CtrlBit)
        return false;
    switch (key) {
    case Qt::Key_Z: case Qt::Key_Y: case Qt::Key_C: case Qt::Key_X: case Qt::Key_V: case Qt::Key_A:
    case Qt::Key_F: case Qt::Key_E: case Qt::Key_R: case Qt::Key_Space:
        return true;
    default:
        return key >= Qt::Key_0 && key <= Qt::Key_5;
    }
}

bool ScriptBox::event(QEvent *e)
{
    // The editor's keys win over the windows' shortcuts while the box has
    // the focus.
    if (e->type() == QEvent::ShortcutOverride && isEditorKey(static_cast<QKeyEvent *>(e))) {
        e->accept();
        return true;
    }
    return QPlainTextEdit::event(e);
}

void ScriptBox::keyPressEvent(QKeyEvent *e)
{
    const int key = e->key();
    const int bits = keyBits(e->modifiers());
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta) {
        e->accept();
        return;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        e->accept();
        if (bits & AltBit) {
            Q_EMIT passKey(VkTab, bits);
            return;
        }
        // Tabs enter the text through the TAB handler only.
        m_tabHeld = true;
        Q_EMIT tabPressed((bits & ShiftBit) != 0);
        return;
    }
    const int vk = VirtualKeyFromQtKey(key, (e->modifiers() & Qt::KeypadModifier) != 0);
    if (bits == CtrlBit) {
        switch (key) {
        case Qt::Key_Z:
            e->accept();
            Q_EMIT undoKey();
            return;
        case Qt::Key_Y:
            e->accept();
            Q_EMIT redoKey();
            return;
        case Qt::Key_A: case Qt::Key_C: case Qt::Key_X: case Qt::Key_V:
            QPlainTextEdit::keyPressEvent(e);
            e->accept();
            return;
        case Qt::Key_F:
            e->accept();
            Q_EMIT findKey();
            return;
        case Qt::Key_E: case Qt::Key_R:
            // Never reach the box (centring and the like), only the shortcuts.
            e->accept();
            Q_EMIT passKey(vk, bits);
            return;
        case Qt::Key_Space:
            // Completion's key: no space is typed.
            e->accept();
            Q_EMIT completionKey(-1);
            return;
        default:
            if (key >= Qt::Key_0 && key <= Qt::Key_5) {
                e->accept();
                Q_EMIT completionKey(key - Qt::Key_0);
                return;
            }
            break;
        }
    }
    if (bits != ShiftBit && vk != 0)
        Q_EMIT passKey(vk, bits);
    QPlainTextEdit::keyPressEvent(e);
    // Passed on once above: the window must not pass it again.
    e->accept();
}

void ScriptBox::keyReleaseEvent(QKeyEvent *e)
{
    const int key = e->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        m_tabHeld = false;
        e->accept();
        return;
    }
    if (!e->isAutoRepeat())
        m_lastKeyLetter = isLetterKey(key);
    QPlainTextEdit::keyReleaseEvent(e);
}

void ScriptBox::inputMethodEvent(QInputMethodEvent *e)
{
    const bool wasComposing = m_composing;
    m_composing = !e->preeditString().isEmpty();
    QPlainTextEdit::inputMethodEvent(e);
    // Nothing is drawn over the composition: the bold brackets go while it
    // lasts and come back for the caret where it ends.
    if (m_composing != wasComposing)
        showBrackets();
    viewport()->update();
}

void ScriptBox::focusOutEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusOutEvent(e);
    // A context menu takes the focus for a moment without leaving the box.
    if (e->reason() != Qt::PopupFocusReason)
        Q_EMIT focusLeft();
}

// ---- clipboard -----------------------------------------------------------

bool ScriptBox::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void ScriptBox::insertFromMimeData(const QMimeData *source)
{
    // Only the plain text is pasted; the clipboard keeps all it holds.
    if (!source || !source->hasText())
        return;
    textCursor().insertText(LfLineEnds(source->text()));
    ensureCursorVisible();
    Q_EMIT textPasted();
}

// ---- commands ------------------------------------------------------------

void ScriptBox::replaceSelection(const QString &text)
{
    QTextCursor c = textCursor();
    c.insertText(text);
    setTextCursor(c);
}

void ScriptBox::TabKey(bool shift, int tabSpaceWidth)
{
    const QTextCursor c = textCursor();
    const int start = c.selectionStart();
    const int length = c.selectionEnd() - start;
    const QString all = text();
    if (length > 0 && ScriptEditCommands::spansLines(all, start, length)) {
        runBlockCommand(shift ? BlockCommand::RemoveIndent : BlockCommand::AddIndent, tabSpaceWidth);
    } else if (tabSpaceWidth <= 0) {
        replaceSelection(QStringLiteral("\t"));
    } else {
        const int spaces = ScriptEditCommands::tabSpaces(ScriptEditCommands::lineBeforeCaret(all, start), tabSpaceWidth);
        replaceSelection(QString(spaces, QLatin1Char(' ')));
    }
    m_lastKeyLetter = false;
}

void ScriptBox::runBlockCommand(BlockCommand command, int tabSpaceWidth)
{
    const int scrollX = horizontalScrollBar()->value();
    const int scrollY = verticalScrollBar()->value();
    QTextCursor c = textCursor();
    const int selStart = c.selectionStart();
    const int selLength = c.selectionEnd() - selStart;
    const QString all = text();
    const auto [start, end] = ScriptEditCommands::blockOf(all, selStart, selLength);
    const BlockEdit edit = ScriptEditCommands::run(command, all, selStart, selLength, tabSpaceWidth);
    const int newEnd = end + int(edit.text.size() - all.size());
    const QString block = edit.text.mid(start, newEnd - start);
    setUpdatesEnabled(false);
    if (block != all.mid(start, end - start)) {
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        c.insertText(block);
    }
    c.setPosition(edit.selStart);
    c.setPosition(edit.selStart + edit.selLength, QTextCursor::KeepAnchor);
    setTextCursor(c);
    horizontalScrollBar()->setValue(scrollX);
    verticalScrollBar()->setValue(scrollY);
    setUpdatesEnabled(true);
    viewport()->update();
}

// ---- history -------------------------------------------------------------

clsTextHistory ScriptBox::historyState() const
{
    clsTextHistory s;
    const QTextCursor c = textCursor();
    s.Text = text();
    s.SelStart = c.selectionStart();
    s.SelLength = c.selectionEnd() - c.selectionStart();
    s.ScrollX = horizontalScrollBar()->value();
    s.ScrollY = verticalScrollBar()->value();
    return s;
}

void ScriptBox::applyHistoryState(const QString &text, const clsTextHistory &positions)
{
    setUpdatesEnabled(false);
    setPlainText(text);
    const int n = document()->characterCount() - 1;
    const int start = std::clamp(int(positions.SelStart), 0, n);
    const int end = std::clamp(start + int(positions.SelLength), start, n);
    QTextCursor c = textCursor();
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(c);
    if (positions.ScrollX >= 0)
        horizontalScrollBar()->setValue(positions.ScrollX);
    if (positions.ScrollY >= 0)
        verticalScrollBar()->setValue(positions.ScrollY);
    setUpdatesEnabled(true);
}

// ---- the overlay ---------------------------------------------------------

void ScriptBox::followCaret()
{
    m_lastKeyLetter = false;
    if (!m_markedLine.isNull() && m_markedLine.block() != textCursor().block())
        m_markedLine = QTextCursor();
    showBrackets();
}

void ScriptBox::markCaretLine()
{
    m_markedLine = textCursor();
    m_markedLine.clearSelection();
    centerCursor();
    showBrackets();
}

int ScriptBox::markedLine() const { return m_markedLine.isNull() ? -1 : m_markedLine.blockNumber(); }

QRect ScriptBox::bracketCell(int position) const
{
    // A pair found in a text since replaced may lie past its end.
    QTextCursor at(document());
    at.setPosition(std::clamp(position, 0, document()->characterCount() - 1));
    const QRect caret = cursorRect(at);
    // The bold letter reaches a little past the plain one's advance.
    const int width = 2 * fontMetrics().averageCharWidth();
    return QRect(caret.left() - 1, caret.top(), width + 2, caret.height());
}

void ScriptBox::showBrackets()
{
    if (m_brackets)
        for (int at : {m_brackets->first, m_brackets->second})
            viewport()->update(bracketCell(at));
    m_brackets.reset();
    QList<QTextEdit::ExtraSelection> marks;
    if (!m_markedLine.isNull()) {
        QTextEdit::ExtraSelection line;
        line.cursor = m_markedLine;
        line.format.setProperty(QTextFormat::FullWidthSelection, true);
        line.format.setBackground(MarkedLineColor);
        marks << line;
    }
    if (m_overlay && m_matching && !m_composing) {
        const QTextCursor caret = textCursor();
        m_brackets = ScriptEditCommands::matchBracket(text(), caret.position());
        if (m_brackets) {
            for (int at : {m_brackets->first, m_brackets->second}) {
                QTextEdit::ExtraSelection mark;
                mark.cursor = QTextCursor(document());
                mark.cursor.setPosition(at);
                mark.cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
                const bool selected = at >= caret.selectionStart() && at < caret.selectionEnd();
                mark.format.setFontWeight(QFont::Bold);
                mark.format.setForeground(selected ? inverted(m_fore) : m_fore);
                marks << mark;
                viewport()->update(bracketCell(at));
            }
        }
    }
    setExtraSelections(marks);
}

void ScriptBox::paintEvent(QPaintEvent *e)
{
    QPlainTextEdit::paintEvent(e);
    if (!m_overlay || m_composing)
        return;
    if (m_brackets)
        drawBrackets(e->rect());
    if (m_signs)
        drawSigns(e->rect());
}

void ScriptBox::drawBrackets(const QRect &area)
{
    // The box draws a selection's letters in its own font, so the bold pair
    // is drawn over them here, each in the text colour (inverted inside the
    // selection).
    QPainter p(viewport());
    p.setClipRect(area);
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    p.setFont(bold);
    const QTextCursor caret = textCursor();
    const QPointF offset = contentOffset();
    for (int at : {m_brackets->first, m_brackets->second}) {
        const QTextBlock block = document()->findBlock(at);
        const QTextLayout *layout = block.layout();
        if (!block.isValid() || !block.isVisible() || !layout || layout->lineCount() == 0)
            continue;
        const int inBlock = at - block.position();
        const QTextLine line = layout->lineForTextPosition(inBlock);
        if (!line.isValid())
            continue;
        const QRectF geometry = blockBoundingGeometry(block).translated(offset);
        const QPointF base(geometry.left() + line.cursorToX(inBlock), geometry.top() + line.y() + line.ascent());
        const bool selected = at >= caret.selectionStart() && at < caret.selectionEnd();
        p.setPen(selected ? inverted(m_fore) : m_fore);
        p.drawText(base, QString(document()->characterAt(at)));
    }
}

void ScriptBox::drawSigns(const QRect &area)
{
    QPainter p(viewport());
    p.setClipRect(area);
    p.setFont(font());
    const QFontMetricsF metrics(font());
    const qreal charWidth = metrics.averageCharWidth();
    const QTextCursor caret = textCursor();
    const int selStart = caret.selectionStart(), selEnd = caret.selectionEnd();
    const QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF geometry = blockBoundingGeometry(block).translated(offset);
        if (geometry.top() > area.bottom())
            break;
        if (geometry.bottom() < area.top() || !block.isVisible())
            continue;
        const QTextLayout *layout = block.layout();
        if (!layout || layout->lineCount() == 0)
            continue;
        const QString t = block.text();
        for (int i = 0; i < t.size(); ++i) {
            const QChar c = t[i];
            if (c != QLatin1Char('\t') && c.unicode() != IdeographicSpace)
                continue;
            const QTextLine line = layout->lineForTextPosition(i);
            const qreal x = geometry.left() + line.cursorToX(i);
            const qreal y = geometry.top() + line.y();
            if (x > area.right())
                continue;
            const int at = block.position() + i;
            const bool selected = at >= selStart && at < selEnd;
            const QColor color = selected ? inverted(m_indentColor) : m_indentColor;
            p.setPen(color);
            if (c == QLatin1Char('\t')) {
                p.drawText(QPointF(x, y + line.ascent()), TabSign);
            } else {
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(x + 1, y + 1, 2 * charWidth - 3, line.height() - 2));
            }
        }
        if (block.next().isValid()) {
            const QTextLine last = layout->lineAt(layout->lineCount() - 1);
            const qreal x = geometry.left() + last.cursorToX(int(t.size()));
            p.setPen(m_lineEndColor);
            p.drawText(QPointF(x, geometry.top() + last.y() + last.ascent()), LineEndSign);
        }
    }
}

} // namespace vantor
