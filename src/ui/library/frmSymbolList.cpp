#include "ui/library/frmSymbolList.h"

#include "foundation/SettingsStore.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "project/FolderMembership.h"
#include "project/ProjectState.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/WidgetPlacement.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/library/SymbolGridRows.h"
#include "ui/library/SymbolInfoText.h"
#include "ui/library/SymbolListWindowLink.h"
#include "ui/library/SymbolPlacement.h"
#include "ui/shell/HandlerErrors.h"
#include "ui/shell/MainWindowServices.h"

#include <QCloseEvent>
#include <QHelpEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>

namespace vantor {

namespace {
constexpr int Margin = 4;           // the preview's left edge
constexpr int DockButtonTop = 1;
constexpr int PreviewTop = 20;
constexpr int PreviewHeight = 142;
constexpr int CommentHeight = 28;
constexpr int FloatWidth = 240, FloatHeight = 460;
const QString Section = QStringLiteral("SymbolList");

// The docking button shows where a click puts the window, and its tip says so.
void showDockingButton(QPushButton *button, bool docked)
{
    button->setText(docked ? QStringLiteral("<<") : QStringLiteral(">>"));
    button->setToolTip(docked ? QStringLiteral("別のウィンドウにする") : QStringLiteral("メインウィンドウに収める"));
}

// Qt shows any text that looks like markup as rich text: names and paths
// from a project are shown as they are.
QString plainToolTip(const QString &text)
{
    QString html = text.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    return QStringLiteral("<p style='white-space:pre'>") + html + QStringLiteral("</p>");
}
} // namespace

frmSymbolList::frmSymbolList(MainWindowServices &main, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint),
      m_main(main)
{
    setObjectName(QStringLiteral("frmSymbolList"));
    setWindowTitle(QStringLiteral("シンボルリスト"));
    resize(FloatWidth, FloatHeight);
    buildWidgets();
    buildMenus();
    InitfgrdSymbol();
    // The main window's hot keys now live while this window is active too;
    // its next activation binds this window's items to their keys.
    m_link = std::make_unique<SymbolListWindowLink>(*this);
    m_main.InvalidateShortCutMenus();
}

frmSymbolList::~frmSymbolList()
{
    m_link.reset();
    if (m_grid)
        m_grid->setPictureBox(nullptr);
}

void frmSymbolList::buildWidgets()
{
    m_cmdDocking = new QPushButton(this);
    showDockingButton(m_cmdDocking, false);
    m_cmdDocking->setObjectName(QStringLiteral("cmdDocking"));
    m_cmdDocking->setGeometry(Margin, DockButtonTop, 29, 18);
    m_cmdDocking->setFocusPolicy(Qt::NoFocus);
    connect(m_cmdDocking, &QPushButton::clicked, this, [this] { cmdDocking_Click(); });

    m_picSymbol = new PictureBox(this);
    m_picSymbol->setObjectName(QStringLiteral("picSymbol"));
    m_picSymbol->setBackColor(vbRGB(192, 192, 192));
    m_picSymbol->setScaleMode(PictureBox::Scale::Pixels);
    m_picSymbol->setGeometry(Margin, PreviewTop, FloatWidth - 2 * Margin, PreviewHeight);

    auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, m_picSymbol);
        b->setObjectName(name);
        b->setGeometry(2, 2, 56, 20);
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
        return b;
    };
    m_cmdEditSprite = button(QStringLiteral("cmdEditSprite"), QStringLiteral("編集(&S)"));
    m_cmdEditClass = button(QStringLiteral("cmdEditClass"), QStringLiteral("編集(&S)"));
    m_cmdSoundPlay = button(QStringLiteral("cmdSoundPlay_Symbol"), QStringLiteral("＞"));
    m_cmdSoundPlay->resize(24, 20);
    connect(m_cmdEditSprite, &QPushButton::clicked, this, [this] { cmdEditSprite_Click(); });
    connect(m_cmdEditClass, &QPushButton::clicked, this, [this] { cmdEditClass_Click(); });
    connect(m_cmdSoundPlay, &QPushButton::clicked, this, [this] { cmdSoundPlay_Symbol_Click(); });

    m_lblSymbolComment = new QLabel(this);
    m_lblSymbolComment->setObjectName(QStringLiteral("lblSymbolComment"));
    m_lblSymbolComment->setTextFormat(Qt::PlainText);
    m_lblSymbolComment->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_picFgrdSymbol = new PictureBox(this);
    m_picFgrdSymbol->setObjectName(QStringLiteral("picFgrdSymbol"));
    m_picFgrdSymbol->setBorder(true);
    m_picFgrdSymbol->setBackColor(SysColor(5));
    m_vscFgrdSymbol = new QScrollBar(Qt::Vertical, m_picFgrdSymbol);
    m_vscFgrdSymbol->setObjectName(QStringLiteral("vscFgrdSymbol"));
    layoutControls();
}

void frmSymbolList::InitfgrdSymbol()
{
    if (m_grid) {
        m_picFgrdSymbol->removeEventFilter(this);
        m_grid->setPictureBox(nullptr);
    }
    m_grid = std::make_unique<clsFlexGrid>();
    m_grid->AddColItem(QStringLiteral("INDEX"), 0, 0);
    m_grid->AddColItem(QStringLiteral("ID"), 31, 2);
    m_grid->AddColItem(QStringLiteral("<FORE>"), 0, 0);
    m_grid->AddColItem(QStringLiteral("種別"), 51, 2);
    m_grid->AddColItem(QStringLiteral("<ICON>"), 0, 0);
    m_grid->AddColItem(QStringLiteral("<ROOT>"), 0, 0);
    m_grid->AddColItem(QStringLiteral("<SHFT>"), 0, 0);
    m_grid->AddColItem(QStringLiteral("名称"), -1, 0);
    m_grid->blColSelect = true;
    m_grid->setVScrollBar(m_vscFgrdSymbol);
    m_grid->setPictureBox(m_picFgrdSymbol);
    // After the grid's own filter, so that this one sees the events first.
    m_picFgrdSymbol->installEventFilter(this);
    connect(m_grid.get(), &clsFlexGrid::SelChange, this, [this] { m_fgrdSymbol_SelChange(); });
    connect(m_grid.get(), &clsFlexGrid::DblClick, this, [this] { fgrdSymbol_DblClick(); });
    connect(m_grid.get(), &clsFlexGrid::KeyDown, this, [this](int &code, int &shift) { fgrdSymbol_KeyDown(code, shift); });
    connect(m_grid.get(), &clsFlexGrid::MouseDown, this, [this](int button, int, float x, float y) {
        if (button == 2)
            popupAt(int(x), int(y));
    });
    connect(m_grid.get(), &clsFlexGrid::PreMouseDown, this,
            [this](int button, int, float x, float y, bool onSelection, bool &cancel) {
                if (button != 1)
                    return;
                if (folderIconPressed(int(x), int(y))) {
                    cancel = true;
                } else if (onSelection) {
                    // A press inside the selection keeps it and drags it.
                    cancel = true;
                    if (!m_main.project().colSymbol()->isEmpty())
                        beginRowDrag();
                }
            });
    connect(m_grid.get(), &clsFlexGrid::PreDragOver, this,
            [this](QObject *source, float, float, int, bool &use) { use = source == this && m_dragging; });
    connect(m_grid.get(), &clsFlexGrid::MouseUp, this, [this](int button, int, float x, float y) {
        if (button == 1)
            folderIconReleased(int(x), int(y));
    });
    connect(m_grid.get(), &clsFlexGrid::MouseMove, this,
            [this](int button, int shift, float x, float y) { m_fgrdSymbol_MouseMove(button, shift, x, y); });
    m_tipText.clear();
    m_tipRow = -1;
}

void frmSymbolList::Form_Load()
{
    RestoreWindowPlacement(this, Section);
    m_docking = GetSymbolListDocking();
    m_float = geometry();
    // Without a stored place, the first undocking puts the window by the
    // main window as it then stands.
    m_floatPlaced = HasStoredWindowPlacement(Section) || !m_docking;
    m_loaded = true;
    m_savePlacement = true;
    // The window starts floating; the caller docks it when the setting says so.
    const bool dock = m_docking;
    m_docking = false;
    showDockingButton(m_cmdDocking, false);
    if (dock)
        setDocking(true);
}

void frmSymbolList::Unload()
{
    if (!m_loaded)
        return;
    SetSymbolListDocking(m_docking);
    if (m_docking) {
        hide();
        setParent(m_main.mainWidget(), windowFlags() | Qt::Tool);
        m_docking = false;
    } else {
        SaveWindowPlacement(this, Section, false);
    }
    m_loaded = false;
    m_unloading = true;
    close();
}

QWidget *frmSymbolList::OwnerForm() const
{
    return m_docking ? m_main.mainWidget() : const_cast<frmSymbolList *>(this);
}

void frmSymbolList::setDocking(bool docked)
{
    if (docked == m_docking)
        return;
    m_savePlacement = false;
    toggleDocking();
    m_savePlacement = true;
}

void frmSymbolList::cmdDocking_Click()
{
    toggleDocking();
}

void frmSymbolList::toggleDocking()
{
    QWidget *host = m_main.symbolListHost();
    if (!m_docking && !host)
        return;
    m_docking = !m_docking;
    if (m_docking) {
        m_wasMaximized = isMaximized();
        if (m_wasMaximized)
            showNormal();
        if (m_savePlacement) {
            SaveWindowPlacement(this, Section, false);
            m_float = normalGeometry().isValid() ? normalGeometry() : geometry();
        }
    }
    hide();
    if (m_docking) {
        showDockingButton(m_cmdDocking, true);
        setParent(host, Qt::Widget);
        m_main.setSymbolListDocked(true);
        fitToHost();
        host->installEventFilter(this);
    } else {
        if (host)
            host->removeEventFilter(this);
        m_main.setSymbolListDocked(false);
        showDockingButton(m_cmdDocking, false);
        setParent(m_main.mainWidget(),
                  Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
        if (!m_floatPlaced) {
            if (const QRect r = FirstWindowPlacement(this, m_float.size()); !r.isNull())
                m_float = r;
            m_floatPlaced = true;
        }
        setGeometry(m_float);
    }
    show();
    if (!m_docking && m_wasMaximized)
        showMaximized();
}

void frmSymbolList::fitToHost()
{
    QWidget *host = parentWidget();
    if (!m_docking || !host)
        return;
    setGeometry(host->rect().adjusted(DockInset, DockInset, -DockInset, -DockInset));
}

void frmSymbolList::layoutControls()
{
    const int W = width() - 2 * Margin;
    const int gridTop = PreviewTop + PreviewHeight + CommentHeight + 2;
    int H = height();
    if (m_grid && H < gridTop + m_grid->ColHeight + 10)
        H = gridTop + m_grid->ColHeight + 10;
    const bool shown = W > 0;
    m_picSymbol->setVisible(shown);
    m_picFgrdSymbol->setVisible(shown);
    m_lblSymbolComment->setGeometry(Margin, PreviewTop + PreviewHeight + 1, std::max(1, W), CommentHeight);
    if (!shown)
        return;
    m_picSymbol->setGeometry(Margin, PreviewTop, W, PreviewHeight);
    m_picFgrdSymbol->setGeometry(Margin, gridTop, W, std::max(1, H - gridTop - 4));
    const int sb = 16;
    m_vscFgrdSymbol->setGeometry(m_picFgrdSymbol->width() - sb - 1, 1, sb, std::max(1, m_picFgrdSymbol->height() - 2));
}

void frmSymbolList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    layoutControls();
    if (m_loaded && width() > 2 * Margin)
        m_fgrdSymbol_SelChange();
}

void frmSymbolList::closeEvent(QCloseEvent *event)
{
    // Only the program closes the library; the user cannot.
    if (!m_unloading)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

bool frmSymbolList::event(QEvent *event)
{
    // Docked, the library is part of the main window, which hands the
    // activation of its children on: only the floating window counts.
    if (event->type() == QEvent::WindowActivate && isWindow())
        m_main.setLastActivatedForm(this);
    return QWidget::event(event);
}

bool frmSymbolList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && m_docking && event->type() == QEvent::Resize)
        fitToHost();
    if (watched == m_picFgrdSymbol && event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int b = m_picFgrdSymbol->hasBorder() ? 1 : 0;
        m_fgrdSymbol_MouseMove(0, 0, float(help->pos().x() - b), float(help->pos().y() - b));
        if (m_tipText.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), plainToolTip(m_tipText), m_picFgrdSymbol);
        return true;
    }
    if (watched == m_picFgrdSymbol && m_dragging) {
        const int b = m_picFgrdSymbol->hasBorder() ? 1 : 0;
        switch (event->type()) {
        case QEvent::MouseMove: {
            const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint() - QPoint(b, b);
            dragRowsTo(p.x(), p.y());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint() - QPoint(b, b);
            guarded(QStringLiteral("Sub m_fgrdSymbol_DragDrop(m_fgrdSymbol, %1, %2)").arg(p.x()).arg(p.y()),
                    [&] { dropRowsAt(p.x(), p.y()); });
            return true;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
                cancelRowDrag();
                return true;
            }
            break;
        default:
            break;
        }
    }
    if (watched == m_picFgrdSymbol && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (drag->mimeData() && drag->mimeData()->hasUrls() && !drag->source()) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
    }
    if (watched == m_picFgrdSymbol && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        if (drop->mimeData() && drop->mimeData()->hasUrls() && !drop->source()) {
            QStringList paths;
            for (const QUrl &url : drop->mimeData()->urls())
                if (url.isLocalFile())
                    paths << url.toLocalFile();
            guarded(QStringLiteral("Sub m_fgrdSymbol_OLEDragDrop()"), [&] { dropDesktopPaths(paths); });
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- rows ----

qint32 frmSymbolList::rowIndex(qint32 row) const
{
    if (row < 0 || row >= m_grid->Rows())
        return 0;
    bool ok = false;
    const qint32 index = m_grid->TextMatrix(row, 0).toInt(&ok);
    const SymbolCollection &symbols = *m_main.project().colSymbol();
    return ok && index >= 1 && index <= symbols.Count() ? index : 0;
}

qint32 frmSymbolList::currentIndex() const
{
    return rowIndex(m_grid->row());
}

SymbolPtr frmSymbolList::currentSymbol() const
{
    const qint32 index = currentIndex();
    return index > 0 ? AsSymbolData(m_main.project().colSymbol()->Item(index)) : nullptr;
}

bool frmSymbolList::CheckSelFile() const
{
    const SymbolPtr symbol = currentSymbol();
    return symbol && !symbol->FilePathName().isEmpty();
}

bool frmSymbolList::CheckSelReLoad() const
{
    const SymbolPtr symbol = currentSymbol();
    if (!symbol)
        return false;
    return SymbolTypeCode::IsReloadable(symbol->eType());
}

void frmSymbolList::RefreshFgrdSymbol()
{
    ++m_refreshCount;
    clsFlexGrid &grid = *m_grid;
    grid.setBlUpdate(false);
    grid.blChangeEvent = false;
    const int scroll = m_vscFgrdSymbol->value();
    const qint32 row = grid.row(), rowSel = grid.RowSel();
    // The rows are made as the grid shows them: a large library opens at once.
    qint32 count = 0;
    auto rows = SymbolGridRowSource(m_main.project().colSymbol(), count);
    grid.setRowSource(count, std::move(rows));
    m_vscFgrdSymbol->setValue(scroll);
    if (grid.row() != row)
        grid.setRow(row);
    grid.setRowSel(rowSel);
    m_fgrdSymbol_SelChange();
    grid.blChangeEvent = true;
    grid.setBlUpdate(true);
}

void frmSymbolList::AddSymbol(const SymbolPtr &symbol, qint32 position)
{
    SymbolCollection &symbols = *m_main.project().colSymbol();
    if (position == -1)
        position = symbols.Count() + 1;
    bool after = false;
    if (position <= symbols.Count()) {
        AddSymbolData(symbols, position, symbol, false, after);
        RefreshFgrdSymbol();
        return;
    }
    AddSymbolData(symbols, position, symbol, false, after);
    symbol->setIndex(symbols.Count());
    m_grid->AddItem(SymbolGridRowText(*symbol, QString()));
    m_grid->setRow(m_grid->Rows() - 1);
}

qint32 frmSymbolList::AddToLayer(qint32 layerPosition, qint32 row1, qint32 row2, bool intoFolder, bool after)
{
    const qint32 first = rowIndex(std::min(row1, row2));
    const qint32 last = rowIndex(std::max(row1, row2));
    if (first == 0 || last == 0)
        return 0;
    const qint32 grown = vantor::AddToLayer(m_main, layerPosition, first, last, intoFolder, after);
    if (grown != 0)
        m_main.markProjectModified();
    return grown;
}

} // namespace vantor
