// The script editor's search through the whole project: the walk is
// ScriptTextSearch's; here the hit is selected (switching the edited
// timeline when it lies in another one) and its row brought into view.
#include "ui/main/frmMain.h"

#include "model/timeline/clsLayer.h"
#include "project/ScriptTextSearch.h"

#include <QScrollBar>
#include <algorithm>

namespace vantor {

namespace {
ScriptSearchStart searchStart(const MainState &state, const ProjectState &project, qint32 editIndex)
{
    ScriptSearchStart start;
    start.editLayers = state.colEditLayer;
    start.selIndex1 = state.SelIndex1;
    start.editIndex = editIndex;
    start.symbols = project.colSymbol();
    start.mainLayers = project.colMainLayer();
    return start;
}
} // namespace

void frmMain::SeekScriptText(QString &text, bool whole, int compare, bool &found)
{
    ScriptTextSearch search(searchStart(m_state, m_project, editIndex()), text, whole, compare);
    found = showSearchHit(search.SeekScriptText());
}

void frmMain::SeekScriptTextRev(QString &text, bool whole, int compare, bool &found)
{
    ScriptTextSearch search(searchStart(m_state, m_project, editIndex()), text, whole, compare);
    found = showSearchHit(search.SeekScriptTextRev());
}

bool frmMain::showSearchHit(const ScriptSearchHit &hit)
{
    using Where = ScriptSearchHit::Where;
    switch (hit.where) {
    case Where::None: return false;
    case Where::CurrentSpan:
        if (m_state.EditLayer)
            m_state.EditLayer->setSelectIndex(hit.spanIndex);
        ShowEditFrame();
        break;
    case Where::EditedLayer: ChangeSelectIndex(hit.layerIndex, hit.spanIndex, 1); break;
    case Where::SymbolLayer: SetLayers(hit.symbolIndex, hit.layerIndex, hit.spanIndex); break;
    case Where::MainLayer: SetLayers(-1, hit.layerIndex, hit.spanIndex); break;
    }
    // The current row into view: the nearest shown layer at or above it.
    const LayerCollection *layers = m_state.colEditLayer.get();
    if (!layers)
        return true;
    qint32 row = 0;
    for (qint32 i = std::min(m_state.SelIndex1, layers->Count()); i >= 1 && row == 0; --i)
        row = layers->Item(i)->row();
    if (row == 0)
        return true;
    const auto rowOf = [layers](qint32 index) {
        return index >= 1 && index <= layers->Count() ? layers->Item(index)->row() : 0;
    };
    if (row < rowOf(m_dispTopIndex))
        m_vscDataTbl->setValue(row);
    else if (row > rowOf(m_dispBottomIndex))
        m_vscDataTbl->setValue(row - m_vscDataTbl->pageStep() + 1);
    return true;
}

} // namespace vantor
