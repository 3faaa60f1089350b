#pragma once
// Library symbols that many tests place (one of a type put in the library, a
// filled rectangle vector image, a text) and a layer that places one.
#include "import/vector/clsVector.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/format/SWFTwips.h"

#include <memory>

namespace vantor::testing {

// A symbol of the type and id appended to the library, its index its place.
inline std::shared_ptr<clsSymbolData> addLibrarySymbol(SymbolCollection &library, qint32 type, qint32 id)
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(type);
    s->setID(id);
    library.Add(s);
    s->setIndex(library.Count());
    return s;
}

// A vector symbol of one filled rectangle at the origin, its sides in twips,
// in the colour abgr (0xAABBGGRR); its size in pixels left unset.
inline std::shared_ptr<clsSymbolData> filledRectangleVector(qint32 id, qint32 twipsWide, qint32 twipsHigh,
                                                            quint32 abgr)
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(SymbolTypeCode::Vector);
    s->setID(id);
    clsVector image;
    image.SetRectShape(0, 0, twipsWide, twipsHigh, qint32(abgr));
    s->PropertyAs<clsPropertyVector>()->setInVector(image.inVector());
    return s;
}

// A vector symbol of one filled w x h rectangle (pixels, 20 twips each) in
// the colour abgr (0xAABBGGRR).
inline std::shared_ptr<clsSymbolData> rectangleSymbol(qint32 id, int w, int h, quint32 abgr)
{
    auto s = filledRectangleVector(id, w * SwfTwipsPerPixel, h * SwfTwipsPerPixel, abgr);
    auto prop = s->PropertyAs<clsPropertyVector>();
    prop->setWidth(w);
    prop->setHeight(h);
    return s;
}

// A vector symbol of one filled square, shown pixels wide and high.
inline std::shared_ptr<clsSymbolData> squareVectorSymbol(qint32 id, qint32 argb, int pixels = 20)
{
    return rectangleSymbol(id, pixels, pixels, quint32(argb));
}

// A layer showing symbol at (x, y) from frame first to last.
inline std::shared_ptr<clsLayer> rectangleLayer(const SymbolPtr &symbol, float x, float y, qint32 first = 1,
                                                qint32 last = 10)
{
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(symbol);
    const qint32 i = layer->Add(first);
    auto span = layer->Object(i);
    span->setEndFrame(last);
    span->Element()->setX(x);
    span->Element()->setY(y);
    return layer;
}

// A text symbol showing text in the face at the size (as the property dialog
// gives it); the face left out keeps the property's own.
inline std::shared_ptr<clsSymbolData> textSymbol(qint32 id, const QString &face, qint32 size, const QString &text)
{
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setEType(SymbolTypeCode::Text);
    symbol->setID(id);
    auto definition = symbol->PropertyAs<clsPropertyText>();
    if (!face.isEmpty())
        definition->setFontName(face);
    definition->setFontSize(size);
    definition->setInitialText(text);
    return symbol;
}

} // namespace vantor::testing
