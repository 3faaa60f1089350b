#pragma once
// While the floating script editor is kept in front of every window, a
// window of the program that opens where the editor lies would come up
// under it, out of sight (the preview the editor's F12 builds, the trace
// window): as such a window is shown, it is moved clear of the editor, to
// the nearest place beside it on the same screen. Modal windows are left
// where they open (the editor leaves the front for them), and so are the
// editor's own pop-ups and windows that stay on top themselves.
#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

namespace vantor {

class ScriptEditorClearance : public QObject {
public:
    // keptInFront: whether the editor floats in front of every window now.
    ScriptEditorClearance(QWidget *editor, std::function<bool()> keptInFront);

    // Where a window with the frame `frame` goes to lie clear of the
    // editor's frame inside area: the nearest of the places left of, right
    // of, above and below the editor that lie wholly inside area; frame
    // itself when it is clear already or no such place exists.
    static QRect ClearOf(const QRect &frame, const QRect &editor, const QRect &area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool moves(const QWidget *window) const;
    void placeClear(QWidget *window) const;

    QWidget *m_editor;
    std::function<bool()> m_keptInFront;
};

} // namespace vantor
