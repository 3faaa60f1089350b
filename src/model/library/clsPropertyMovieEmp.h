#pragma once
#include "model/timeline/ModelRevision.h"
#include "model/library/CompactName.h"
#include "model/library/SymbolDefinition.h"
#include "model/timeline/SymbolTypeCode.h"

namespace vantor {

// An empty movie symbol: a video stream of a size without frames, to which
// a script attaches video at run time.
class clsPropertyMovieEmp : public SymbolDefinition {
public:
    qint32 eType() const override { return SymbolTypeCode::MovieEmpty; }
    QString TypeText() const override;

    bool HasSize() const override { return true; }
    qint32 Width() const override { return m_width; }
    void setWidth(qint32 v) { ModelRevision::Step(); m_width = v; }
    qint32 height() const override { return m_height; }
    void setHeight(qint32 v) { ModelRevision::Step(); m_height = v; }
    QString MovieName() const { return m_name.text(); }
    void setMovieName(const QString &v) { ModelRevision::Step(); m_name = v; }

    void CopyTo(std::shared_ptr<SymbolDefinition> &target) const override;
    void Load(clsCSV &csv) override;
    void Save(clsCSV &csv) const override;

private:
    // A library may hold a million empty movies: the definition and its
    // control block keep to one pool slot of 48 bytes.
    CompactName m_name;
    qint32 m_width = 0;
    qint32 m_height = 0;
};

} // namespace vantor
