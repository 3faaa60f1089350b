#pragma once
// What the key-frame panels share: the hidden form that owns the editing
// area (fraEdit) while it is not docked, the framed look of that area, the
// docking steps (re-parenting into the main window's key-frame area, behind
// its frame-number strip), the count that keys the panels' undo tags, the
// caption taken from the current layer and the hand-over to the script
// editor.
#include "ui/shell/FramePanel.h"

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>

namespace vantor {

class PictureBox;
class clsFrame;

class FramePanelForm : public QWidget, public FramePanel {
    Q_OBJECT
public:
    ~FramePanelForm() override;

    QString FrameCaption() const override;
    void setFrameCaption(const QString &caption) override;
    QWidget *fraEdit() override;
    // Raises the height to two pixels at least; the action panel has its own.
    void Resize(qint32 heightTwips) override;
    void undock() override;

    // 0..511, advanced at every docking; leads the keyed undo tags.
    qint32 DockCount() const { return m_dockCount; }
    void setDockCount(qint32 count) { m_dockCount = count; }
    clsFrame &PanelFrame() const { return *m_panelFrame; }

    // Pixels from the area's top that the main window's frame-number strip covers.
    static constexpr int StripHeight = 64;
    // The area's width in pixels (the main window's key-frame area).
    static constexpr int AreaWidth = 388;

protected:
    explicit FramePanelForm(const QString &formName);

    PictureBox *picEdit() const;
    // A framed group inside the editing area.
    PictureBox *addGroup(const QString &name, const QString &caption, const QRect &geometry,
                         std::unique_ptr<clsFrame> &frame);

    // Docking steps 1 and 2: advance the count (keyed panels), hide the
    // area and place it into the key-frame area, behind the strip.
    void beginDock(bool keyed);
    // The last step: show the area again and redraw it.
    void endDock();
    // The current layer's type text, ": " and its display name.
    static QString layerCaption();
    // The docking count in front of the key.
    QString keyedTag(const QString &key) const { return QString::number(m_dockCount) + key; }
    // False while a docking fills the controls.
    bool panelShown() const;
    // Ties the script editor, when it is loaded, to this panel and gives it a text.
    void handOverScriptEditor(int kind, const QString &text);

private:
    QPointer<PictureBox> m_fraEdit;
    std::unique_ptr<clsFrame> m_panelFrame;
    qint32 m_dockCount = 0;
};

} // namespace vantor
