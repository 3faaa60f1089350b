#pragma once
// The object of a frame-action span: a frame script with a comment that the
// timeline shows instead of the script's description.
#include "model/timeline/ModelRevision.h"
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsScriptData.h"

#include <QString>
#include <memory>

namespace vantor {

class clsCSV;

class clsObjFrameAction {
public:
    // A new action owns a free-text script.
    clsObjFrameAction();

    const std::shared_ptr<clsScriptData> &inScript() const { return m_script; }
    void setInScript(std::shared_ptr<clsScriptData> script) { ModelRevision::Step(); m_script = std::move(script); }
    qint32 eType() const { return SymbolTypeCode::FrameAction; }
    QString Comment() const { return m_comment; }
    void setComment(const QString &v) { ModelRevision::Step(); m_comment = v; }
    qint32 eScriptMode() const { return m_script->eScriptMode(); }
    void setEScriptMode(qint32 mode) { ModelRevision::Step(); m_script->setEScriptMode(mode); }
    // The comment, else the script's description.
    QString TimeLineText() const;

    // Comments first; the scripts only when the comments are equal.
    bool Compare(const clsObjFrameAction &other) const;
    std::shared_ptr<clsObjFrameAction> Copy() const;
    // The comment, then the script record; the cursor ends after the script.
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;

private:
    std::shared_ptr<clsScriptData> m_script;
    QString m_comment;
};

} // namespace vantor
