// The main window's side of the symbol library window: it is made during
// the load and docks into the symbol panel when [SymbolList] says so; the
// grid rebuild, placing rows on layers and the layer selection it reads;
// library rows and desktop files dropped on the layer table.
#include "ui/library/frmSymbolList.h"
#include "ui/library/SymbolDirectoryDrop.h"
#include "ui/library/SymbolPlacement.h"
#include "ui/library/frmTVSprite.h"
#include "ui/main/MainMenus.h"
#include "ui/main/frmMain.h"

#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/shell/HandlerErrors.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>

namespace vantor {

void frmMain::LoadSymbolList()
{
    if (m_symbolList)
        return;
    m_symbolList = new frmSymbolList(*this, this);
    m_symbolList->rowsDraggedOutside = [this](QWidget *target, const QPoint &pos) { libraryRowsOver(target, pos); };
    m_symbolList->rowsDroppedOutside = [this](QWidget *target, const QPoint &pos) {
        guarded(QStringLiteral("Sub picDataTbl_DragDrop()"), [&] { libraryRowsDropped(target, pos); });
    };
    m_symbolList->Form_Load();
    if (m_menus)
        m_menus->attachSymbolMenu(m_symbolList->objectMenu(), [list = QPointer<frmSymbolList>(m_symbolList)] {
            if (list)
                list->refreshObjectMenu();
        });
    if (!m_symbolList->Docking())
        m_symbolList->show();
}

void frmMain::RefreshSymbolList()
{
    if (m_symbolList)
        m_symbolList->RefreshFgrdSymbol();
}

qint32 frmMain::AddLibraryRowsToLayer(qint32 layerPosition, qint32 row1, qint32 row2, bool intoFolder, bool after)
{
    return m_symbolList ? m_symbolList->AddToLayer(layerPosition, row1, row2, intoFolder, after) : 0;
}

// ---- library rows and desktop files on the layer table ----

bool frmMain::overDataTbl(QWidget *target, const QPoint &pos, QPoint &tablePos) const
{
    if (!target || (target != m_picDataTbl && !m_picDataTbl->isAncestorOf(target)))
        return false;
    tablePos = m_picDataTbl->mapFromGlobal(target->mapToGlobal(pos));
    return true;
}

void frmMain::libraryRowsOver(QWidget *target, const QPoint &pos)
{
    QPoint p;
    const bool over = overDataTbl(target, pos, p);
    if (over)
        picDataTbl_DragOver(p.x(), p.y(), 0);
    else if (m_overTable)
        picDataTbl_DragOver(0, 0, 1);
    m_overTable = over;
}

void frmMain::libraryRowsDropped(QWidget *target, const QPoint &pos)
{
    m_overTable = false;
    QPoint p;
    if (overDataTbl(target, pos, p))
        DropLibraryRowsOnLayerTable(p.x(), p.y());
    else
        picDataTbl_DragOver(0, 0, 1);
}

qint32 frmMain::DropLibraryRowsOnLayerTable(int x, int y)
{
    qint32 position = 0;
    bool into = false, after = false;
    if (!m_symbolList || !symbolDropPlace(x, y, position, into, after))
        return 0;
    clsFlexGrid &grid = m_symbolList->FgrdSymbol();
    const qint32 added = AddLibraryRowsToLayer(position, grid.row(), grid.RowSel(), into, after);
    if (added != 0)
        AddUndoRedoData(1, QString());
    return added;
}

qint32 frmMain::DropFilesOnLayerTable(const QStringList &hostPaths, int x, int y)
{
    qint32 position = 0;
    bool into = false, after = false;
    if (!symbolDropPlace(x, y, position, into, after) || hostPaths.isEmpty())
        return 0;
    // The new symbols follow the library's last one, so they make one block
    // whatever row the library shows.
    const SymbolCollection &symbols = *m_project.colSymbol();
    const qint32 first = symbols.Count() + 1;
    AddDroppedPaths(*this, this, hostPaths, first);
    const qint32 last = symbols.Count();
    if (last < first)
        return 0;
    RefreshSymbolList();
    const qint32 added = vantor::AddToLayer(*this, position, first, last, into, after);
    if (added != 0)
        AddUndoRedoData(1, QString());
    return added;
}

void frmMain::ShowSpriteTree()
{
    // A tree closed by a choice is gone for good, even before it is deleted.
    if (m_spriteTree && !m_spriteTree->isVisible()) {
        m_spriteTree->deleteLater();
        m_spriteTree = nullptr;
    }
    if (m_spriteTree) {
        // The click that called it deactivated the tree: that must not close it.
        m_spriteTree->blUnload = false;
        QApplication::processEvents();
        if (m_spriteTree)
            m_spriteTree->blUnload = true;
    }
    if (!m_spriteTree) {
        m_spriteTree = new frmTVSprite(this);
        m_spriteTree->ChangeSprite = [this](qint32 index) { ChangeSprite(index); };
        m_spriteTree->SetTV(*m_project.colMainLayer(), *m_project.colSymbol(), editIndex());
    }
    m_spriteTree->showAt(QCursor::pos());
}

void frmMain::setSelIndex(qint32 first, qint32 second)
{
    m_state.SelIndex1 = first;
    m_state.SelIndex2 = second;
}

void frmMain::setSymbolListDocked(bool docked)
{
    m_geo.symbolDocked = docked;
    MovefraSymbolWidth();
}

} // namespace vantor
