/*
 * Shows a pop-up tree of the main timeline and the library's sprites, from which the user picks
 * the one to edit. SetTV fills the tree, with AddSpriteNode descending through the layers, and
 * showAt places the window and gives it the keyboard. Each node carries its symbol's index, or -1
 * for the main timeline, and a click or Enter passes that to the ChangeSprite callback. The window
 * deletes itself on closing, so nobody may hold on to it after a choice or after another window
 * takes the focus.
 */
#include "ui/library/frmTVSprite.h"

#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTreeWidget>
#include <QWindow>

namespace vantor {

namespace {
const QColor TreeBackColor(222, 218, 210);

QString nodeText(const TimelineSymbol &symbol)
{
    // The cast gives null for a missing definition as well as for one of another kind; the
    // symbol's Value is shown in both cases.
    const auto *sprite = dynamic_cast<const clsPropertySprite *>(symbol.PropertyData());
    return (sprite ? sprite->SpriteName() : symbol.Value()) + QStringLiteral(" (ID：%1)").arg(symbol.ID());
}
} // namespace

frmTVSprite::frmTVSprite(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmTVSprite"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvSprite"));
    m_tree->setHeaderHidden(true);
    m_tree->setGeometry(0, 0, 257, 353);
    QPalette palette = m_tree->palette();
    palette.setColor(QPalette::Base, TreeBackColor);
    m_tree->setPalette(palette);
    m_tree->installEventFilter(this);
    resize(m_tree->size());
    // Keyboard moves raise no click here: only itemClicked and Enter choose.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // An arrow key clears the flag, so a click signal arriving before the key comes up is
        // swallowed once and chooses nothing.
        if (!m_clickEnable) {
            m_clickEnable = true;
            return;
        }
        chooseNode(item);
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &frmTVSprite::windowActivated);
}

frmTVSprite::~frmTVSprite() = default;

void frmTVSprite::SetTV(const LayerCollection &mainLayers, const SymbolCollection &symbols, qint32 editIndex)
{
    m_tree->clear();
    m_nodes = 0;
    auto *main = new QTreeWidgetItem(m_tree, {QStringLiteral("メイン")});
    main->setData(0, Qt::UserRole, -1);
    ++m_nodes;
    // One list serves every descent: each call removes what it added, so it is empty again between
    // the top-level sprites.
    QList<const TimelineSymbol *> path;
    for (const auto &layer : mainLayers)
        if (layer->SymbolData() && layer->SymbolData()->eType() == SymbolTypeCode::Sprite)
            AddSpriteNode(layer->SymbolData(), main, path);
    // Every sprite also gets a node at the top level, even one already shown under the main
    // timeline. The sprite being edited is marked among these.
    for (const auto &symbol : symbols) {
        if (symbol->eType() != SymbolTypeCode::Sprite)
            continue;
        QTreeWidgetItem *node = AddSpriteNode(symbol, nullptr, path);
        if (node && symbol->Index() == editIndex)
            m_tree->setCurrentItem(node);
    }
}

QTreeWidgetItem *frmTVSprite::AddSpriteNode(const std::shared_ptr<TimelineSymbol> &symbol, QTreeWidgetItem *parent,
                                            QList<const TimelineSymbol *> &path)
{
    // A sprite already on the way down (a library that nests a sprite in
    // itself) and a tree grown beyond reason end the descent.
    if (path.contains(symbol.get()) || m_nodes >= MaxNodes)
        return nullptr;
    const qint32 index = symbol->Index();
    // A sprite used on several layers of one parent gets a single node there.
    if (parent)
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->data(0, Qt::UserRole).toInt() == index)
                return nullptr;
    auto *node = parent ? new QTreeWidgetItem(parent, {nodeText(*symbol)})
                        : new QTreeWidgetItem(m_tree, {nodeText(*symbol)});
    node->setData(0, Qt::UserRole, index);
    ++m_nodes;
    // The path holds only the sprites above the current node, so a sprite used by two different
    // parents appears under both, while one inside itself stops.
    path.append(symbol.get());
    if (const auto layers = symbol->PropertyData() ? symbol->PropertyData()->colLayer() : nullptr)
        for (const auto &layer : *layers)
            if (layer->SymbolData() && layer->SymbolData()->eType() == SymbolTypeCode::Sprite)
                AddSpriteNode(layer->SymbolData(), node, path);
    path.removeLast();
    return node;
}

void frmTVSprite::showAt(const QPoint &pos)
{
    QPoint at = pos;
    const QScreen *screen = QGuiApplication::screenAt(pos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        // QRect's right() is the last pixel inside, hence the + 1. On a screen 1920 wide starting
        // at 0, a window 257 wide asked for at 1800 would end at 2057, so it opens to the left, at
        // 1543.
        if (at.x() + width() > area.right() + 1)
            at.rx() -= width();
        if (at.y() + height() > area.bottom() + 1)
            at.ry() -= height();
    }
    move(at);
    show();
    raise();
    activateWindow();
    m_tree->setFocus();
}

void frmTVSprite::chooseNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const qint32 index = node->data(0, Qt::UserRole).toInt();
    // Hidden before the callback, so that a change of active window during it finds the pop-up
    // invisible and windowActivated does not close it early.
    hide();
    if (ChangeSprite)
        ChangeSprite(index);
    close();
}

bool frmTVSprite::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                chooseNode(m_tree->currentItem());
                return true;
            case Qt::Key_Left:
            case Qt::Key_Up:
            case Qt::Key_Right:
            case Qt::Key_Down:
                // The key still goes on to the tree, which moves its current node; only the choice
                // is held back until the key is released.
                m_clickEnable = false;
                return false;
            default:
                // Typed characters do not search the tree.
                return !key->text().isEmpty();
            }
        }
        if (event->type() == QEvent::KeyRelease)
            m_clickEnable = true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmTVSprite::windowActivated(QWindow *window)
{
    // Another window of the program became active: the pop-up goes.
    if (!blUnload || !isVisible() || !window || window == windowHandle())
        return;
    // Reached only for another window of the program. When the whole program loses the focus,
    // window is null and the pop-up stays.
    close();
}

} // namespace vantor
