#include "authoring/DefineVector.h"

#include "authoring/VectorShapeCache.h"
#include "import/vector/clsVectorData.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsObjVector.h"
#include "platform/MessageSink.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/format/SWFTwips.h"

namespace vantor {

namespace {

// Fill bitmaps are shared by a symbol's image and every copy made of it, and
// a tag writes the ID it holds when the movie is saved: so each bitmap is
// defined once per movie and every shape that fills with it names that one
// definition.
void defineFillBitmaps(clsSWFAdmin &movie, const clsVectorData &image)
{
    for (int i = 1; i <= image.colBitmap->Count(); ++i) {
        const auto &bitmap = image.colBitmap->Item(i);
        if (!bitmap)
            continue;
        if (bitmap->ID() > 0 && movie.DefineObj(bitmap->ID()) == bitmap)
            continue;
        movie.AddDefineObj(bitmap);
        movie.AddTag(1, bitmap, true);
    }
}

void filePlainShape(clsSWFAdmin &movie, const clsPropertyVector &vector, bool joinStyles, qint32 frame)
{
    const VectorShapeCache::Shape kept = VectorShapeCache::Kept(vector, joinStyles);
    const auto shape = movie.GetNewShape(3, kept.records);
    shape->KeptBody = kept.body;
    movie.AddTag(frame, shape, true);
}

// A temporary vector symbol outside the library with the definition's line
// options and size.
SymbolPtr newVectorSymbol(const clsPropertyVector &definition)
{
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setEType(SymbolTypeCode::Vector);
    auto vector = symbol->PropertyAs<clsPropertyVector>();
    definition.CopyToLineOption(*vector);
    vector->setWidth(definition.Width());
    vector->setHeight(definition.height());
    return symbol;
}

// The definition's image, distorted onto the object's corners when its
// free transformation moved them.
std::shared_ptr<clsVectorData> distorted(const clsPropertyVector &definition, const clsObjVector &object)
{
    const auto &image = definition.inVector();
    if (!image || !object.blFreeTransEx())
        return image;
    const std::array<POINT, 4> corners{object.FreeTransPoint(0), object.FreeTransPoint(1), object.FreeTransPoint(2),
                                       object.FreeTransPoint(3)};
    return image->TransformVectorData(definition.Width() * SwfTwipsPerPixel, definition.height() * SwfTwipsPerPixel, corners);
}

} // namespace

void DefineVectorSymbol(clsSWFAdmin &movie, clsSymbolData &symbol, qint32 frame)
{
    const auto vector = symbol.PropertyAs<clsPropertyVector>();
    if (!vector)
        return;
    if (vector->inVector())
        defineFillBitmaps(movie, *vector->inVector());
    const qint32 variant = symbol.DefineNum();
    if (variant == 2) {
        filePlainShape(movie, *vector, true, frame);
        return;
    }
    const SymbolPtr target = AsSymbolData(vector->MorphSymbol());
    const auto targetVector = target ? target->PropertyAs<clsPropertyVector>() : nullptr;
    if (!vector->MorphSymbol() || !targetVector) {
        filePlainShape(movie, *vector, variant != 1, frame);
        return;
    }
    if (vector->CheckMorph(*targetVector) != clsPropertyVector::MorphPossible) {
        MsgBox(QStringLiteral("モーフィングできませんでした。[ID：") + QString::number(symbol.ID())
                   + QStringLiteral("→ID：") + QString::number(target->ID()) + QStringLiteral("]"),
               Msg::Critical | Msg::OKOnly, QStringLiteral("モーフィング正当性チェック"));
        filePlainShape(movie, *vector, variant != 1, frame);
        return;
    }
    if (targetVector->inVector())
        defineFillBitmaps(movie, *targetVector->inVector());
    if (vector->blDivide() && variant == 0 && vector->inVector() && targetVector->inVector()) {
        const clsVectorData &from = *vector->inVector();
        const clsVectorData &to = *targetVector->inVector();
        const int n = std::min(from.colShapeData->Count(), to.colShapeData->Count());
        for (int i = 1; i <= n; ++i)
            movie.AddTag(frame,
                         movie.GetNewMorphShape(vector->SetPrmVector2(*from.ShapeDataTbl(i)),
                                                targetVector->SetPrmVector2(*to.ShapeDataTbl(i))),
                         true);
        return;
    }
    movie.AddTag(frame, movie.GetNewMorphShape(vector->inVector2(false), targetVector->inVector2(false)), true);
}

qint32 DefineVectorInstance(clsSWFAdmin &movie, const clsPropertyVector &definition, const clsObjVector &start,
                            const clsObjVector *end, qint32 startFrame, qint32 &count)
{
    auto a = newVectorSymbol(definition);
    auto aVector = a->PropertyAs<clsPropertyVector>();
    bool divide = false;
    aVector->setInVector(distorted(definition, start));
    if (start.blFreeTransEx())
        divide = start.blDivide();

    const SymbolPtr target = AsSymbolData(definition.MorphSymbol());
    const auto targetVector = target ? target->PropertyAs<clsPropertyVector>() : nullptr;
    if (end && definition.MorphSymbol()) {
        if (targetVector) {
            auto b = newVectorSymbol(*targetVector);
            b->PropertyAs<clsPropertyVector>()->setInVector(distorted(*targetVector, *end));
            aVector->setMorphSymbol(b);
            aVector->setblDivide(definition.blDivide() || divide);
        }
    } else if (end) {
        auto b = newVectorSymbol(definition);
        b->PropertyAs<clsPropertyVector>()->setInVector(distorted(definition, *end));
        if (end->blFreeTransEx())
            divide = divide || end->blDivide();
        aVector->setMorphSymbol(b);
        aVector->setblDivide(divide);
    }
    if (count != 0)
        aVector->setblDivide(false);
    DefineVectorSymbol(movie, *a, startFrame == 1 ? 1 : 2);
    count = aVector->blDivide() && aVector->inVector() ? aVector->inVector()->colShapeData->Count() : 1;
    return movie.DefineID - count + 1;
}

} // namespace vantor
