#pragma once
// The definition of a symbol folder of the library list: its name, how many
// of the symbols that follow it in the library belong to it (members of
// nested folders included), and whether the list shows it open.
#include "model/timeline/ModelRevision.h"
#include "model/library/CompactName.h"
#include "model/library/SymbolDefinition.h"
#include "model/timeline/SymbolTypeCode.h"

#include <algorithm>

namespace vantor {

class clsPropertySymbolFolder : public SymbolDefinition {
public:
    qint32 eType() const override { return SymbolTypeCode::SymbolFolder; }
    QString TypeText() const override;

    QString FolderName() const { return m_name.text(); }
    void setFolderName(const QString &v) { ModelRevision::Step(); m_name = v; }
    qint32 LayerCount() const { return m_count; }
    void setLayerCount(qint32 v) { ModelRevision::Step(); m_count = v; }
    // Kept for the record of old callers; the depth shown is the symbol's own.
    // A nesting depth, kept within a short's range.
    qint32 FolderDepth() const { return m_depth; }
    void setFolderDepth(qint32 v) { ModelRevision::Step(); m_depth = qint16(std::clamp<qint32>(v, -32768, 32767)); }
    bool Expand() const { return m_expand; }
    void setExpand(bool v) { ModelRevision::Step(); m_expand = v; }

    void CopyTo(std::shared_ptr<SymbolDefinition> &target) const override;
    void Load(clsCSV &csv) override;
    void Save(clsCSV &csv) const override;

private:
    // A library may hold a million folders: the definition and its control
    // block keep to one pool slot of 48 bytes.
    CompactName m_name;
    qint32 m_count = 0;
    qint16 m_depth = 0;
    bool m_expand = true;
};

} // namespace vantor
