/*
 * Makes, copies, compares and stores a frame action as two parts: its own comment, and a script
 * whose work is handed on to clsScriptData.
 */
#include "model/timeline/clsObjFrameAction.h"

#include "model/timeline/ModelRevision.h"
#include "model/timeline/RecordCells.h"

namespace vantor {

clsObjFrameAction::clsObjFrameAction() : m_script(std::make_shared<clsScriptData>())
{
    // A new clsScriptData starts in mode 0 (play), so the mode is switched to free text here.
    m_script->setEScriptMode(-1);
}

QString clsObjFrameAction::TimeLineText() const
{
    return m_comment.isEmpty() ? m_script->Comment() : m_comment;
}

bool clsObjFrameAction::Compare(const clsObjFrameAction &other) const
{
    return m_comment == other.m_comment && m_script->Compare(*other.m_script);
}

std::shared_ptr<clsObjFrameAction> clsObjFrameAction::Copy() const
{
    const ModelRevision::Hold madeAnew;
    auto copy = std::make_shared<clsObjFrameAction>();
    copy->m_comment = m_comment;
    // Fills the script that the constructor made, so the copy has a script of its own.
    m_script->CopyTo(copy->m_script);
    return copy;
}

void clsObjFrameAction::Load(clsCSV &csv)
{
    ModelRevision::Step();
    m_comment = record::take(csv);
    m_script->Load(csv);
}

void clsObjFrameAction::Save(clsCSV &csv) const
{
    record::put(csv, m_comment);
    m_script->Save(csv);
}

} // namespace vantor
