#include "ui/script/frmTargetList.h"
#include "platform/imaging.h"

#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsLayer.h"
#include "swf/mdlSWFTag.h"
#include "ui/main/MainToolBar.h"
#include "ui/shell/HandlerErrors.h"

#include <QBitmap>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace vantor {

namespace {

constexpr int IconCell = 13;
constexpr int KeyRole = Qt::UserRole + 1;
const QString RootKey = QStringLiteral("r");

QString iconKeyOf(qint32 typeEx)
{
    switch (typeEx) {
    case 4: return QStringLiteral("text");
    case 7: return QStringLiteral("sprite");
    case 11: return QStringLiteral("button");
    default: return QStringLiteral("unknown");
    }
}

} // namespace

frmTargetList::frmTargetList(QWidget *owner) : ModalDialog(owner)
{
    setObjectName(QStringLiteral("frmTargetList"));
    setWindowTitle(QStringLiteral("ターゲットパス"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setIconSize(QSize(14, 13));

    auto *mode = new QGroupBox(QStringLiteral("モード："), this);
    m_relative = new QRadioButton(QStringLiteral("相対"), mode);
    m_absolute = new QRadioButton(QStringLiteral("絶対"), mode);
    auto *modeRow = new QHBoxLayout(mode);
    modeRow->addWidget(m_relative);
    modeRow->addWidget(m_absolute);
    auto *notation = new QGroupBox(QStringLiteral("表記法："), this);
    m_dots = new QRadioButton(QStringLiteral("ドット"), notation);
    m_slashes = new QRadioButton(QStringLiteral("スラッシュ"), notation);
    auto *notationRow = new QHBoxLayout(notation);
    notationRow->addWidget(m_dots);
    notationRow->addWidget(m_slashes);
    m_relative->setObjectName(QStringLiteral("optRootMode0"));
    m_absolute->setObjectName(QStringLiteral("optRootMode1"));
    m_dots->setObjectName(QStringLiteral("optPathSeparator0"));
    m_slashes->setObjectName(QStringLiteral("optPathSeparator1"));

    m_txtTarget = new QLineEdit(this);
    m_txtTarget->setObjectName(QStringLiteral("txtTarget"));
    m_collapse = new QPushButton(QStringLiteral("全て閉じる"), this);
    m_collapse->setObjectName(QStringLiteral("cmdExpand0"));
    m_expand = new QPushButton(QStringLiteral("全て展開"), this);
    m_expand->setObjectName(QStringLiteral("cmdExpand1"));
    for (QPushButton *b : {m_collapse, m_expand})
        b->setAutoDefault(false);
    m_ok = newOkButton();
    m_cancelButton = newCancelButton();

    auto *options = new QHBoxLayout;
    options->addWidget(mode);
    options->addWidget(notation);
    auto *expandRow = new QHBoxLayout;
    expandRow->addWidget(m_collapse);
    expandRow->addWidget(m_expand);
    expandRow->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(expandRow);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_txtTarget);
    layout->addLayout(okCancelRow(m_ok, m_cancelButton));
    resize(360, 400);

    loadIcons();
    m_absolute->setChecked(true);
    (TargetSWFVersion() < 5 ? m_slashes : m_dots)->setChecked(true);

    connect(m_relative, &QRadioButton::toggled, this, [this](bool) {
        guarded(QStringLiteral("Sub optRootMode_Click()"), [this] {
            if (m_mainLayers)
                buildTree();
        });
    });
    connect(m_dots, &QRadioButton::toggled, this, [this](bool) {
        guarded(QStringLiteral("Sub optPathSeparator_Click()"), [this] {
            if (m_mainLayers)
                applyNotation();
        });
    });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        guarded(QStringLiteral("Sub TreeView1_NodeClick()"), [&] { m_txtTarget->setText(shownPath(item)); });
    });
    connect(m_collapse, &QPushButton::clicked, this, [this] { setExpandedAll(false); });
    connect(m_expand, &QPushButton::clicked, this, [this] { setExpandedAll(true); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_retValue = m_txtTarget->text();
        accept();
    });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        m_retValue.clear();
        cancel();
    });
}

frmTargetList::~frmTargetList()
{
    m_tree->clear();
    m_icons.clear();
}

void frmTargetList::loadIcons()
{
    const QImage strip = imaging::ReadImageFile(MainToolBar::SkinFile(QStringLiteral("symbolicons.bmp")));
    const std::pair<const char *, int> cells[] = {{"sprite", 7}, {"text", 4}, {"button", 11}, {"unknown", 0}};
    for (const auto &[key, cell] : cells) {
        QImage icon(14, 13, QImage::Format_RGB32);
        icon.fill(QColor(255, 0, 255));
        if (!strip.isNull()) {
            QPainter p(&icon);
            p.drawImage(QPoint(1, 0), strip, QRect(IconCell * cell, 0, IconCell, IconCell));
        }
        QPixmap pixmap = QPixmap::fromImage(icon);
        pixmap.setMask(QBitmap::fromImage(icon.createMaskFromColor(QColor(255, 0, 255).rgb(), Qt::MaskInColor)));
        m_icons[QString::fromLatin1(key)] = QIcon(pixmap);
    }
}

QIcon frmTargetList::icon(const QString &key) const
{
    const auto it = m_icons.find(key);
    return it == m_icons.end() ? QIcon() : it->second;
}

QString frmTargetList::iconKey(const QTreeWidgetItem *item) const { return item ? item->data(0, KeyRole).toString() : QString(); }

void frmTargetList::setColMainLayer(std::shared_ptr<LayerCollection> layers)
{
    m_mainLayers = std::move(layers);
    buildTree();
}

void frmTargetList::buildTree()
{
    m_tree->clear();
    const bool relative = m_relative->isChecked();
    auto *root = new QTreeWidgetItem(m_tree);
    root->setData(0, Qt::UserRole, RootKey);
    root->setData(0, KeyRole, QStringLiteral("sprite"));
    root->setIcon(0, icon(QStringLiteral("sprite")));
    root->setText(0, relative ? QStringLiteral("this") : QStringLiteral("_root"));
    std::vector<const LayerCollection *> path;
    addInstances(root, relative ? m_editLayers : m_mainLayers, path);
    root->setExpanded(true);
    applyNotation();
}

void frmTargetList::addInstances(QTreeWidgetItem *node, const std::shared_ptr<LayerCollection> &layers,
                                 std::vector<const LayerCollection *> &path)
{
    if (!layers)
        return;
    if (layers == m_editLayers) {
        // The timeline the script runs in.
        QFont bold = node->font(0);
        bold.setBold(true);
        node->setFont(0, bold);
        node->setForeground(0, QColor(255, 0, 0));
    }
    // A sprite already on the way down would hold itself for ever.
    if (std::find(path.begin(), path.end(), layers.get()) != path.end() || int(path.size()) >= MaxDepth)
        return;
    path.push_back(layers.get());
    for (qint32 i = 1; i <= layers->Count(); ++i) {
        const std::shared_ptr<clsLayer> &layer = layers->Item(i);
        if (!layer || !layer->blInstance() || layer->InstanceName().isEmpty())
            continue;
        const std::shared_ptr<TimelineSymbol> &symbol = layer->SymbolData();
        auto *child = new QTreeWidgetItem(node);
        child->setText(0, layer->InstanceName());
        const QString key = iconKeyOf(symbol ? symbol->eTypeEx() : 0);
        child->setData(0, KeyRole, key);
        child->setIcon(0, icon(key));
        if (symbol && symbol->eType() == SymbolTypeCode::Sprite && symbol->PropertyData()) {
            addInstances(child, symbol->PropertyData()->colLayer(), path);
            if (child->childCount() > 0)
                child->setExpanded(true);
        }
    }
    path.pop_back();
}

QString frmTargetList::pathOf(const QTreeWidgetItem *item) const
{
    const QString separator = m_slashes->isChecked() ? QStringLiteral("/") : QStringLiteral(".");
    QStringList parts;
    for (const QTreeWidgetItem *i = item; i; i = i->parent())
        parts.prepend(i->text(0));
    return parts.join(separator);
}

QString frmTargetList::shownPath(const QTreeWidgetItem *item) const
{
    QString path = pathOf(item);
    if (m_slashes->isChecked() && path.size() > 1)
        path.remove(0, 1);
    return path;
}

void frmTargetList::applyNotation()
{
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    if (!root)
        return;
    const bool relative = m_relative->isChecked();
    if (m_slashes->isChecked())
        root->setText(0, relative ? QString() : QStringLiteral("/"));
    else
        root->setText(0, relative ? QStringLiteral("this") : QStringLiteral("_root"));
    QTreeWidgetItem *selected = m_tree->currentItem();
    m_txtTarget->setText(selected && selected->isSelected() ? shownPath(selected) : root->text(0));
}

void frmTargetList::setExpandedAll(bool on)
{
    if (on)
        m_tree->expandAll();
    else
        m_tree->collapseAll();
}

} // namespace vantor
