#pragma once
// The definition of an ActionScript class symbol: the class's full name, its
// base class, and a small timeline of script layers, each one frame action
// whose script is part of the class's code.
#include "model/library/SymbolDefinition.h"
#include "model/timeline/TimelineSymbol.h"

#include <memory>

namespace vantor {

class clsUndoRedo;

class clsPropertyClass : public SymbolDefinition {
public:
    // Holds one empty script layer.
    clsPropertyClass();
    ~clsPropertyClass() override;

    qint32 eType() const override { return 15; }
    QString TypeText() const override;

    bool hasColLayer() const override { return true; }
    std::shared_ptr<LayerCollection> colLayer() const override { return m_layers; }
    void setColLayer(std::shared_ptr<LayerCollection> layers) override { m_layers = std::move(layers); }
    const std::shared_ptr<clsUndoRedo> &cUndoRedo() const { return m_undo; }
    void setCUndoRedo(const std::shared_ptr<clsUndoRedo> &v) { m_undo = v; }
    const QString &className() const { return m_className; }
    void setClassName(const QString &v) { m_className = v; }
    // The part after the last ".".
    QString classNameEx() const;
    const QString &Extends() const { return m_extends; }
    void setExtends(const QString &v) { m_extends = v; }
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
    std::shared_ptr<LayerCollection> m_layers;
    std::shared_ptr<clsUndoRedo> m_undo;
};

} // namespace vantor
