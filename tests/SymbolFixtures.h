#pragma once
// Library symbols that many tests place: a filled square vector image, a text.
#include "import/vector/clsVector.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"

#include <memory>

namespace vantor::testing {

// A vector symbol of one filled square, 20 twips a pixel, shown pixels wide and high.
inline std::shared_ptr<clsSymbolData> squareVectorSymbol(qint32 id, qint32 argb, int pixels = 20)
{
    auto square = std::make_shared<clsSymbolData>();
    square->setEType(SymbolTypeCode::Vector);
    square->setID(id);
    clsVector image;
    image.SetRectShape(0, 0, 20 * pixels, 20 * pixels, argb);
    square->PropertyAs<clsPropertyVector>()->setInVector(image.inVector());
    square->PropertyAs<clsPropertyVector>()->setWidth(pixels);
    square->PropertyAs<clsPropertyVector>()->setHeight(pixels);
    return square;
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
