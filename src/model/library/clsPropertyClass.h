#pragma once
// The definition of an ActionScript class symbol: the class's full name, its
// base class, and a small timeline of script layers, each one frame action
// whose script is part of the class's code.
#include "model/timeline/ModelRevision.h"
#include "model/library/TimelineDefinition.h"
#include "model/timeline/SymbolTypeCode.h"

#include <memory>

namespace vantor {


class clsPropertyClass : public TimelineDefinition {
public:
    // Holds one empty script layer.
    clsPropertyClass();

    qint32 eType() const override { return SymbolTypeCode::Class; }
    QString TypeText() const override;

    const QString &className() const { return m_className; }
    void setClassName(const QString &v) { ModelRevision::Step(); m_className = v; }
    // The part after the last ".".
    QString classNameEx() const;
    const QString &Extends() const { return m_extends; }
    void setExtends(const QString &v) { ModelRevision::Step(); m_extends = v; }
    QString ExtendsEx() const;

    // A new layer of one frame action.
    static std::shared_ptr<clsLayer> NewScriptLayer();

    // The name with "_copy" and the base; the target keeps its layers.
    void CopyTo(std::shared_ptr<SymbolDefinition> &target) const override;
    // The name, the base and the layer count on the symbol's row, then a row
    // of comment and script per layer.
    void Load(clsCSV &csv) override;
    void Save(clsCSV &csv) const override;

private:
    QString m_className;
    QString m_extends;
};

} // namespace vantor
