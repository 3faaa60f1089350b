// The main window's side of the symbol library window: it is made during
// the load and docks into the symbol panel when [SymbolList] says so; the
// grid rebuild, placing rows on layers and the layer selection it reads.
#include "ui/library/frmSymbolList.h"
#include "ui/library/frmTVSprite.h"
#include "ui/main/frmMain.h"

#include "ui/controls/PictureBox.h"

#include <QApplication>
#include <QCursor>

namespace vantor {

void frmMain::LoadSymbolList()
{
    if (m_symbolList)
        return;
    m_symbolList = new frmSymbolList(*this, this);
    m_symbolList->Form_Load();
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
