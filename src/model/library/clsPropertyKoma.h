#pragma once
// The definition of a frame-sequence symbol: a flip book of library symbols
// shown one after another, each for the display count, with the size of the
// largest picture. The pictures are stored by the project writer's index
// rows, not in this record.
#include "model/timeline/ModelRevision.h"
#include "model/library/CompactName.h"
#include "model/library/SymbolDefinition.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/SymbolTypeCode.h"

namespace vantor {

class clsPropertyKoma : public SymbolDefinition {
public:
    qint32 eType() const override { return SymbolTypeCode::Koma; }
    QString TypeText() const override;

    QString KomaName() const { return m_name.text(); }
    void setKomaName(const QString &v) { ModelRevision::Step(); m_name = v; }
    // The pictures in display order; the same symbol may come more than once.
    // The list is made when first asked for: a sequence read without
    // pictures holds none.
    const std::shared_ptr<SymbolCollection> &Komas() const;
    void setKomas(const std::shared_ptr<SymbolCollection> &v);
    std::vector<std::shared_ptr<TimelineSymbol>> colKomas() const override;
    // The pictures, without making a list.
    auto begin() const { return pictures().begin(); }
    auto end() const { return pictures().end(); }
    bool HasSize() const override { return true; }
    qint32 Width() const override { return m_more ? m_more->width : 0; }
    void setWidth(qint32 v);
    qint32 height() const override { return m_more ? m_more->height : 0; }
    void setHeight(qint32 v);
    qint32 DispCount() const { return m_more ? m_more->dispCount : kDefaultDispCount; }
    void setDispCount(qint32 v);

    // The largest width and height of the pictures.
    void SetSize();
    // The name and a new list of the same pictures; the target keeps its
    // display count and size.
    void CopyTo(std::shared_ptr<SymbolDefinition> &target) const override;
    void Load(clsCSV &csv) override;
    void Save(clsCSV &csv) const override;

private:
    static constexpr qint32 kDefaultDispCount = 1;
    // The pictures' list owner, display count and size, held a pointer's
    // width away and made when one of them is set: a library may hold a
    // million sequences without pictures, and so the definition and its
    // control block keep to one pool slot of 48 bytes.
    struct More {
        std::shared_ptr<SymbolCollection> komas;
        qint32 dispCount = kDefaultDispCount;
        qint32 width = 0;
        qint32 height = 0;
    };
    More &more() const;
    const SymbolCollection &pictures() const;

    CompactName m_name;
    mutable std::unique_ptr<More> m_more;
};

} // namespace vantor
