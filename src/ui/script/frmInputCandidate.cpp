#include "ui/script/frmInputCandidate.h"

#include "ui/script/CompletionText.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace vantor {

frmInputCandidate::frmInputCandidate(QWidget *owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("frmInputCandidate"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    m_list->setObjectName(QStringLiteral("lstInputCandidate"));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->viewport()->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    resize(PopupWidth, PopupHeight);
}

void frmInputCandidate::clearEntries()
{
    m_entries.clear();
    m_list->clear();
}

void frmInputCandidate::addEntry(const QString &word)
{
    const int at = CompletionText::insertSorted(m_entries, word);
    m_list->insertItem(at, word);
}

void frmInputCandidate::SetString(const QString &word)
{
    const int at = CompletionText::entryFor(m_entries, word);
    if (at < 0)
        return;
    m_list->setCurrentRow(at);
    m_list->scrollToItem(m_list->item(at), QAbstractItemView::PositionAtTop);
}

QString frmInputCandidate::selectedEntry() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void frmInputCandidate::moveSelection(int key)
{
    if (m_entries.isEmpty())
        return;
    const int page = std::max(1, m_list->viewport()->height() / std::max(1, m_list->sizeHintForRow(0)) - 1);
    int row = std::max(0, m_list->currentRow());
    switch (key) {
    case Qt::Key_Up: row -= 1; break;
    case Qt::Key_Down: row += 1; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = count() - 1; break;
    default: return;
    }
    m_list->setCurrentRow(std::clamp(row, 0, count() - 1));
}

void frmInputCandidate::choose()
{
    const QString word = selectedEntry();
    if (!word.isEmpty())
        Q_EMIT SelectList(word);
    closeUp();
}

void frmInputCandidate::closeUp() { hide(); }

void frmInputCandidate::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    Q_EMIT closed();
}

bool frmInputCandidate::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_list->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        const auto *me = static_cast<QMouseEvent *>(e);
        if (QListWidgetItem *item = m_list->itemAt(me->position().toPoint())) {
            m_list->setCurrentItem(item);
            choose();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace vantor
