#include "ui/script/clsTextHistoryMng.h"

#include <limits>

namespace vantor {

qint32 clsTextHistoryMng::ClampedMaxCount(qint32 setting)
{
    return std::clamp(setting, entryrange::MinEditorUndo, MaxHistoryLimit);
}

clsTextHistoryMng::clsTextHistoryMng(QObject *parent) : QObject(parent) {}

void clsTextHistoryMng::setMaxHistory(qint32 steps)
{
    steps = std::max(steps, 0);
    m_limit = steps < std::numeric_limits<qint32>::max() - 1 ? steps + 1 : steps;
    trim();
}

void clsTextHistoryMng::trim()
{
    while (int(m_list.size()) > m_limit)
        m_list.pop_back();
    m_current = std::min(m_current, std::max(0, int(m_list.size()) - 1));
}

void clsTextHistoryMng::Init(const QString &text)
{
    m_list.clear();
    clsTextHistory first;
    first.Text = text;
    m_list.push_front(std::move(first));
    m_current = 0;
}

void clsTextHistoryMng::Change(const TextHistoryBox &box)
{
    if (m_disabled)
        return;
    clsTextHistory state = box.historyState();
    while (m_current > 0) {
        m_list.pop_front();
        --m_current;
    }
    while (!m_list.empty() && int(m_list.size()) >= m_limit)
        m_list.pop_back();
    m_list.push_front(std::move(state));
    Q_EMIT OnUndo(m_list.size() >= 2);
    Q_EMIT OnRedo(false);
}

void clsTextHistoryMng::Undo(TextHistoryBox &box)
{
    if (!blUndo())
        return;
    const int left = m_current++;
    apply(box, m_list[std::size_t(m_current)], m_list[std::size_t(left)]);
    Q_EMIT OnRedo(true);
    if (m_current + 1 == int(m_list.size()))
        Q_EMIT OnUndo(false);
}

void clsTextHistoryMng::Redo(TextHistoryBox &box)
{
    if (!blRedo())
        return;
    --m_current;
    const clsTextHistory &state = m_list[std::size_t(m_current)];
    apply(box, state, state);
    Q_EMIT OnUndo(true);
    if (m_current == 0)
        Q_EMIT OnRedo(false);
}

void clsTextHistoryMng::apply(TextHistoryBox &box, const clsTextHistory &text, const clsTextHistory &positions)
{
    // Copies: putting the text back raises change events that must not
    // reach the list while it is being read.
    const QString t = text.Text;
    const clsTextHistory p = positions;
    m_disabled = true;
    box.applyHistoryState(t, p);
    m_disabled = false;
}

} // namespace vantor
