#pragma once
// The sprite tree: a small frameless pop-up listing "メイン" with the sprites
// placed on the main timeline, then every sprite of the library, each with
// the sprites nested in its layers. Clicking a node, or Enter on the
// selected one, switches the edited timeline and closes the window; moving
// the selection with the arrow keys switches nothing; activating another
// window of the program closes it.
#include "model/timeline/TimelineSymbol.h"

#include <QWidget>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace vantor {

class frmTVSprite : public QWidget {
    Q_OBJECT
public:
    explicit frmTVSprite(QWidget *owner = nullptr);
    ~frmTVSprite() override;

    // Fills the empty tree; the top-level node of the edited sprite
    // (editIndex, -1 the main timeline) is selected.
    void SetTV(const LayerCollection &mainLayers, const SymbolCollection &symbols, qint32 editIndex);
    // Places the window's top left corner at pos (screen), moved left or up
    // by its size where it would leave the screen, and shows it.
    void showAt(const QPoint &pos);
    // The timeline chosen: the node's library position (-1 for "メイン").
    std::function<void(qint32 index)> ChangeSprite;

    bool blUnload = true;
    QTreeWidget *tvSprite() const { return m_tree; }
    // The node is chosen as a click chooses it.
    void chooseNode(QTreeWidgetItem *node);

    static constexpr int MaxNodes = 5000;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidgetItem *AddSpriteNode(const std::shared_ptr<TimelineSymbol> &symbol, QTreeWidgetItem *parent,
                                   QList<const TimelineSymbol *> &path);
    void windowActivated(QWindow *window);

    QTreeWidget *m_tree = nullptr;
    bool m_clickEnable = true;
    int m_nodes = 0;
};

} // namespace vantor
