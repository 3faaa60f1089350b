#pragma once
// The target path picker "ターゲットパス": a tree of the named instances of
// the movie (sprites hold their own timeline's instances), from the main
// timeline ("_root", absolute) or from the timeline the script runs in
// ("this", relative), in dot notation or in the slashes of SWF 4. The
// chosen path, as the user may have edited it, is handed back.
#include "model/timeline/TimelineSymbol.h"
#include "ui/shell/ModalDialog.h"

#include <QIcon>
#include <map>
#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vantor {

class frmTargetList : public ModalDialog {
    Q_OBJECT
public:
    // A sprite that holds itself (directly or further down) is not entered
    // again; deeper than this the tree stops as well.
    static constexpr int MaxDepth = 64;

    explicit frmTargetList(QWidget *owner = nullptr);
    ~frmTargetList() override;

    // Empty after Cancel.
    QString RetValue() const { return m_retValue; }
    // The timeline the script runs in: relative paths start there.
    void setColEditLayer(std::shared_ptr<LayerCollection> layers) { m_editLayers = std::move(layers); }
    // The main timeline: builds the tree and fills the path.
    void setColMainLayer(std::shared_ptr<LayerCollection> layers);

    QTreeWidget *TreeView1() const { return m_tree; }
    QRadioButton *optRootMode(int index) const { return index == 0 ? m_relative : m_absolute; }
    QRadioButton *optPathSeparator(int index) const { return index == 0 ? m_dots : m_slashes; }
    QLineEdit *txtTarget() const { return m_txtTarget; }
    QPushButton *cmdExpand(int index) const { return index == 0 ? m_collapse : m_expand; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancelButton; }
    // The icon a node of that kind carries ("sprite", "text", "button", "unknown").
    QIcon icon(const QString &key) const;
    QString iconKey(const QTreeWidgetItem *item) const;

private:
    void loadIcons();
    void buildTree();
    void addInstances(QTreeWidgetItem *node, const std::shared_ptr<LayerCollection> &layers,
                      std::vector<const LayerCollection *> &path);
    void applyNotation();
    QString pathOf(const QTreeWidgetItem *item) const;
    QString shownPath(const QTreeWidgetItem *item) const;
    void setExpandedAll(bool on);

    std::shared_ptr<LayerCollection> m_editLayers;
    std::shared_ptr<LayerCollection> m_mainLayers;
    QString m_retValue;
    std::map<QString, QIcon> m_icons;
    QTreeWidget *m_tree;
    QRadioButton *m_relative, *m_absolute, *m_dots, *m_slashes;
    QLineEdit *m_txtTarget;
    QPushButton *m_collapse, *m_expand, *m_ok, *m_cancelButton;
};

} // namespace vantor
