/*
 * Stands in for library symbols with plain public fields that a test sets directly and the
 * timeline reads through its virtual interface. Each symbol owns one definition by value and hands
 * out a pointer to it, so that pointer is good only while the symbol lives. Links to other symbols
 * are shared pointers, and nothing is checked or derived when a field changes.
 */
#pragma once
// Library symbols for the timeline tests: any type, ID and index, with the
// definition members the timeline reads.
#include "model/timeline/TimelineSymbol.h"

#include <memory>
#include <vector>

namespace vantor::test {

class FakeDefinition : public TimelineSymbolDefinition {
public:
    bool dynamic = false;
    QString font;
    bool divide = false;
    qint32 shapes = 0;
    std::shared_ptr<TimelineSymbol> morph, up;
    std::vector<std::shared_ptr<TimelineSymbol>> komas;
    // Tells whether the definition counts as having layers. The list itself is there from the
    // start in either case, so colLayer is not null by default.
    bool withLayers = false;
    std::shared_ptr<LayerCollection> layers = std::make_shared<LayerCollection>();

    bool blDynamic() const override { return dynamic; }
    QString FontName() const override { return font; }
    bool blDivide() const override { return divide; }
    qint32 ShapeCount() const override { return shapes; }
    std::shared_ptr<TimelineSymbol> MorphSymbol() const override { return morph; }
    bool hasColLayer() const override { return withLayers; }
    std::shared_ptr<LayerCollection> colLayer() const override { return layers; }
    void setColLayer(std::shared_ptr<LayerCollection> l) override { layers = std::move(l); }
    std::shared_ptr<TimelineSymbol> UpSymbol() const override { return up; }
    std::vector<std::shared_ptr<TimelineSymbol>> colKomas() const override { return komas; }
    bool wavRead = false;
    qint32 wavFileNum = 0, format = 0, rate = 0;
    bool blWavRead() const override { return wavRead; }
    qint32 WavFileNum() const override { return wavFileNum; }
    qint32 eFormat() const override { return format; }
    qint32 sampleRate() const override { return rate; }
};

class FakeSymbol : public TimelineSymbol {
public:
    FakeSymbol(qint32 type, qint32 id, QString name = {}) : type(type), id(id), name(std::move(name))
    {
        // Only the types 7 and 15 start with layers; a test can still change the flag afterwards.
        definition.withLayers = type == 7 || type == 15;
    }

    qint32 Index() const override { return index; }
    void setIndex(qint32 i) override { index = i; }
    qint32 ID() const override { return id; }
    qint32 eType() const override { return type; }
    // A typeEx of 0 means not set, and the plain type is answered instead.
    qint32 eTypeEx() const override { return typeEx ? typeEx : type; }
    TimelineSymbolDefinition *PropertyData() const override { return &definition; }
    std::shared_ptr<TimelineSymbol> ParentFolder() const override { return parent; }
    void setParentFolder(std::shared_ptr<TimelineSymbol> f) override { parent = std::move(f); }
    QString Value() const override { return name; }

    qint32 type, id;
    QString name;
    qint32 typeEx = 0;
    qint32 index = 0;
    std::shared_ptr<TimelineSymbol> parent;
    // Mutable because PropertyData is const yet returns a pointer through which the definition can
    // be changed.
    mutable FakeDefinition definition;
};

inline std::shared_ptr<FakeSymbol> symbol(qint32 type, qint32 id, const QString &name = {})
{
    return std::make_shared<FakeSymbol>(type, id, name);
}

} // namespace vantor::test
