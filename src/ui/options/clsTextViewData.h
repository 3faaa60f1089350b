#pragma once
// One line of the timeline text view: a frame span with its start and
// length, the type, display depth, mask and ID of its layer's symbol, and a
// description of what the span does.
#include <QString>
#include <QtGlobal>

namespace vantor {

class clsTextViewData {
public:
    qint32 FrameIndex() const { return m_frame; }
    void setFrameIndex(qint32 v) { m_frame = v; }
    qint32 DispCount() const { return m_count; }
    void setDispCount(qint32 v) { m_count = v; }
    QString TypeText() const { return m_type; }
    void setTypeText(const QString &v) { m_type = v; }
    qint32 ID() const { return m_id; }
    void setID(qint32 v) { m_id = v; }
    qint32 depth() const { return m_depth; }
    void setDepth(qint32 v) { m_depth = v; }
    qint32 ClippingDepth() const { return m_clipping; }
    void setClippingDepth(qint32 v) { m_clipping = v; }
    QString EventText() const { return m_event; }
    void setEventText(const QString &v) { m_event = v; }
    // A placed display object (as opposed to a label, sound or action).
    bool isPlaced() const { return m_placed; }
    void setPlaced(bool v) { m_placed = v; }

private:
    qint32 m_frame = 0;
    qint32 m_count = 0;
    QString m_type;
    qint32 m_id = 0;
    qint32 m_depth = 0;
    qint32 m_clipping = 0;
    QString m_event;
    bool m_placed = false;
};

} // namespace vantor
