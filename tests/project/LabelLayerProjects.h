#pragma once
// Projects of very many small label layers, for the opening tests and
// benchmarks: sprites of one label layer each, or a main timeline of layers
// of one label each. The rows are a few bytes, each layer and span objects
// of their own.
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/TimelineSymbol.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "project/ProjectState.h"

#include <QString>

#include <memory>

namespace vantor::test {

// A label layer of labels spans ten frames apart. With a serial every label
// has its own name ("label" and the serial, counted on), so that no two
// texts are the same; without, the names "label0", "label1".. come again in
// every layer.
inline std::shared_ptr<clsLayer> labelLayer(const QString &name, int labels, int *serial = nullptr)
{
    constexpr int SpanFrames = 10;
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(NewSymbol(SymbolTypeCode::FrameLabel));
    layer->setLayerName(name);
    for (int k = 0; k < labels; ++k) {
        const qint32 i = layer->Add(1 + k * SpanFrames);
        layer->Object(i)->setEndFrame(k * SpanFrames + SpanFrames);
        if (auto label = layer->Object(i)->ObjectAs<clsObjFrameLabel>())
            label->setLabelName(QStringLiteral("label%1").arg(serial ? (*serial)++ : k));
    }
    return layer;
}

// Sprites 1 to sprites in the library, each a timeline of one label layer
// of three labels.
inline void addLabelLayerSprites(ProjectState &project, qint32 sprites, int *serial = nullptr)
{
    constexpr int LabelsEach = 3;
    for (qint32 s = 1; s <= sprites; ++s) {
        auto symbol = std::make_shared<clsSymbolData>();
        symbol->setEType(SymbolTypeCode::Sprite);
        symbol->setID(s);
        auto sprite = symbol->PropertyAs<clsPropertySprite>();
        sprite->setSpriteName(QStringLiteral("sprite%1").arg(s));
        sprite->colLayer()->Add(labelLayer(QStringLiteral("labels"), LabelsEach, serial));
        project.colSymbol()->Add(symbol);
        symbol->setIndex(project.colSymbol()->Count());
    }
}

// Layers of one label each on the main timeline.
inline void addOneLabelLayers(ProjectState &project, qint64 layers, int *serial = nullptr)
{
    for (qint64 l = 0; l < layers; ++l)
        project.colMainLayer()->Add(labelLayer(QString(), 1, serial));
}

} // namespace vantor::test
