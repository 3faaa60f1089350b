#pragma once
// The definition of a link symbol: a symbol imported at run time from
// another movie by the identifier it is exported under and that movie's
// address. An inner definition of the linked type, with its size, stands in
// for it while the user edits.
#include "model/timeline/ModelRevision.h"
#include "model/library/SymbolDefinition.h"
#include "model/timeline/SymbolTypeCode.h"

namespace vantor {

class clsPropertyLinkSymbol : public SymbolDefinition {
public:
    qint32 eType() const override { return SymbolTypeCode::LinkSymbol; }
    QString TypeText() const override;
    qint32 eTypeEx() const { return m_symbolType; }
    // The inner definition's type text; needs an inner definition.
    QString TypeTextEx() const;
    QString SymbolTypeText() const { return TypeTextEx(); }

    const QString &SymbolName() const { return m_symbolName; }
    void setSymbolName(const QString &v) { ModelRevision::Step(); m_symbolName = v; }
    const QString &URL() const { return m_url; }
    void setURL(const QString &v) { ModelRevision::Step(); m_url = v; }
    qint32 eSymbolType() const { return m_symbolType; }
    // Makes a fresh inner definition for the bitmap, text, sound, vector,
    // sprite and class types; any other code keeps the inner one.
    void setESymbolType(qint32 type);
    const SymbolDefinitionPtr &objPropertyData() const { return m_inner; }
    void setObjPropertyData(const SymbolDefinitionPtr &v) { ModelRevision::Step(); m_inner = v; }
    bool HasSize() const override { return true; }
    qint32 Width() const override { return m_width; }
    void setWidth(qint32 v) { ModelRevision::Step(); m_width = v; }
    qint32 height() const override { return m_height; }
    void setHeight(qint32 v) { ModelRevision::Step(); m_height = v; }

    void CopyTo(std::shared_ptr<SymbolDefinition> &target) const override;
    void Load(clsCSV &csv) override;
    void Save(clsCSV &csv) const override;

private:
    const SymbolDefinition &inner() const;

    qint32 m_symbolType = 0;
    QString m_symbolName;
    QString m_url;
    SymbolDefinitionPtr m_inner;
    qint32 m_width = 0;
    qint32 m_height = 0;
};

} // namespace vantor
