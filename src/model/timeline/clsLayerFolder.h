#pragma once
// The object of a folder layer's single span: the folder's name, comment,
// open state and how many of the following layers lie inside it (nested
// folders' layers included). Membership is stored only as that count.
#include "model/timeline/ModelRevision.h"
#include "model/timeline/SymbolTypeCode.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace vantor {

class clsCSV;

class clsLayerFolder {
public:
    qint32 eType() const { return SymbolTypeCode::LayerFolder; }

    QString FolderName() const { return m_name; }
    void setFolderName(const QString &v) { ModelRevision::Step(); m_name = v; }
    QString Comment() const { return m_comment; }
    void setComment(const QString &v) { ModelRevision::Step(); m_comment = v; }
    qint32 LayerCount() const { return m_count; }
    void setLayerCount(qint32 v) { ModelRevision::Step(); m_count = v; }
    // Not stored, not copied and not used: the layer's own depth counts.
    qint32 FolderDepth() const { return m_depth; }
    void setFolderDepth(qint32 v) { ModelRevision::Step(); m_depth = v; }
    bool Expand() const { return m_expand; }
    void setExpand(bool v) { ModelRevision::Step(); m_expand = v; }

    std::shared_ptr<clsLayerFolder> Copy() const;
    // Name, count, open state, comment; the cursor stays on the comment cell.
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;

private:
    QString m_name;
    QString m_comment;
    qint32 m_count = 0;
    qint32 m_depth = 0;
    bool m_expand = true;
};

} // namespace vantor
