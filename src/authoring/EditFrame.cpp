#include "authoring/EditFrame.h"

#include "authoring/DefineSymbols.h"
#include "authoring/DefineVector.h"
#include "authoring/FrameMedia.h"
#include "authoring/PlaceObjectElement.h"
#include "authoring/TimelineCompiler.h"
#include "authoring/TweenPath.h"
#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/ProgressDisplay.h"
#include "import/vector/clsVector.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertyMovieEmp.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyVector.h"
#include "model/timeline/ShownSpanIndex.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjVector.h"
#include "platform/MessageSink.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineSprite.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/format/SWFTwips.h"
#include "swf/mdlSWFTag.h"

namespace vantor {

namespace {

constexpr qint32 kCustomEasing = qint32(0x80000000u);
constexpr qint32 kMorphEnd = 65535;

bool showsObjects(qint32 type)
{
    return SymbolTypeCode::HasKeyFrames(type) && !SymbolTypeCode::IsFrameEvent(type);
}

// A button shows its up state and a frame sequence its image, so neither
// type is placed itself.
bool placesType(qint32 type)
{
    return SymbolTypeCode::IsPlacedOrLink(type) && type != SymbolTypeCode::Button && type != SymbolTypeCode::Koma;
}

// The index of the span that shows at frame, 0 for none: a frame before the
// first span, in a gap or in a hidden span shows nothing. The scan runs for
// every layer on every canvas frame: long span lists are searched in an
// index kept from frame to frame, one per thread that compiles frames, each
// layer's in the slot of its place in the timeline.
qint32 spanAt(const clsLayer &layer, qint32 frame, qint32 place)
{
    thread_local ShownSpanIndex index;
    return index.SpanAt(layer, frame, std::size_t(place));
}

// A link symbol is shown only when the movie it names lies beside the
// canvas movie.
bool linkShown(const clsSymbolData &symbol)
{
    if (TargetSWFVersion() < 5)
        return false;
    const auto link = symbol.PropertyAs<clsPropertyLinkSymbol>();
    if (!link || link->URL().startsWith(QLatin1Char('/')))
        return false;
    QString url = link->URL();
    url.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return FileExists(CanonicalizePath(OutputFolder + url));
}

// The depths a vector layer steps over, given the depths it takes. A vector
// of one shape steps over one whatever its spans are, so its spans are not
// looked through on every frame.
qint32 vectorDepthStep(const clsLayer &layer, qint32 depthCount)
{
    if (depthCount != 1)
        return depthCount;
    const auto *def = layer.SymbolData() ? layer.SymbolData()->PropertyData() : nullptr;
    if (def && def->ShapeCount() == 1)
        return 1;
    return layer.DepthCnt(true);
}

// The control tags of the canvas movie's frame.
std::size_t controlTagCount(const clsSWFAdmin &movie)
{
    return movie.FrameCount() >= 1 ? movie.Frame(1).colControlTag.size() : 0;
}

// The vector object of a span the frame's build holds already: looking the
// span up in its layer again would read the layer's list once more.
std::shared_ptr<clsObjVector> vectorOf(const std::shared_ptr<clsLayerObject> &span)
{
    return span ? span->ObjectAs<clsObjVector>() : nullptr;
}

} // namespace

SymbolPtr MakeRectVector(qint32 width, qint32 height)
{
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setEType(SymbolTypeCode::Vector);
    auto prop = symbol->PropertyAs<clsPropertyVector>();
    prop->setWidth(width * SwfTwipsPerPixel);
    prop->setHeight(height * SwfTwipsPerPixel);
    clsVector image;
    image.SetRectShape(0, 0, width * SwfTwipsPerPixel, height * SwfTwipsPerPixel, qint32(0xFF000000u));
    prop->setInVector(image.inVector());
    return symbol;
}

std::shared_ptr<clsSWFTagPlaceObject> MakeEditFrame(clsSWFAdmin &target, const LayerCollection &layers,
                                                    qint32 currentLayer, qint32 frame, clsSWFAdmin * /*held*/,
                                                    const POINT &origin,
                                                    std::shared_ptr<PlaceObjectCollection> &others,
                                                    qint32 firstLayer, qint32 lastLayer, ProgressDisplay *progress,
                                                    EditFrameDefinitions::Names *names)
{
    using Way = EditFrameDefinitions::Way;
    // Whether the compile goes on: a compile of the placements alone stops
    // at a name the kept definitions were not made for.
    const auto named = [names](qint32 layer, const SymbolPtr &symbol, Way way) {
        return !names || names->Name(layer, symbol.get(), way);
    };
    const auto boundToFrame = [names] { return !names || names->BindToFrame(); };
    others = std::make_shared<PlaceObjectCollection>();
    std::shared_ptr<clsSWFTagPlaceObject> result;
    qint32 depth = kTopDepth;
    const qint32 last = lastLayer == -1 ? layers.Count() : std::min(lastLayer, layers.Count());
    const qint32 first = std::max(firstLayer, 1);

    for (qint32 i = first; i <= last; ++i) {
        if (progress && i % 4 == 0)
            progress->Disp(i - first + 1, last - first + 1);
        const auto &layer = layers.Item(i);
        const std::size_t namesAtLayer = names ? names->Position() : 0;
        const qint32 layerType = layer->SymbolData() ? layer->SymbolData()->eType() : 0;
        if (layerType == SymbolTypeCode::LayerFolder || !layer->Visible(false))
            continue;
        const bool shows = showsObjects(layerType);
        const bool vectorLayer = layerType == SymbolTypeCode::Vector;
        // The depths of the layer, taken whether it shows something here or not.
        qint32 depthCount = 1, depthStep = 1;
        if (vectorLayer) {
            if (!names || !names->KeptDepths(i, depthCount, depthStep)) {
                // A vector takes one depth at least, even one of no shapes.
                depthCount = std::max<qint32>(1, layer->DepthCnt(false));
                depthStep = vectorDepthStep(*layer, depthCount);
            }
            if (names)
                names->KeepDepths(i, depthCount, depthStep);
            depth -= depthStep - 1;
        }
        const auto endLayer = [&] {
            if (shows)
                depth -= 1;
        };

        const qint32 k = spanAt(*layer, frame, i);
        if (k == 0) {
            endLayer();
            continue;
        }
        const auto span = layer->Object(k);
        if (layerType == SymbolTypeCode::BackGround) {
            if (auto bg = layer->FastObject()->ObjectAs<clsObjBackGround>())
                target.BackGroundColor = bg->BackColor();
            continue;
        }

        // A span no frame changes, shown by the last compile too: its
        // placement is the one made then.
        // Inside a tween, what the in-between is made from is the same at
        // every frame of the span: only the in-between is made.
        if (names && names->Expecting() && i != currentLayer) {
            if (auto kept = names->KeptPlacement(i, k)) {
                const std::size_t before = controlTagCount(target);
                target.AddPlaceObj(1, kept);
                names->Filed(controlTagCount(target) - before);
                names->KeepPlacement(i, k, kept, names->Position() - namesAtLayer);
                others->Add(kept);
                endLayer();
                continue;
            }
            if (auto tween = names->KeptTween(i, k)) {
                auto placement = tween->start;
                std::vector<qint32> table;
                qint32 index = 0;
                const std::size_t before = controlTagCount(target);
                target.AddTweenPlaceObjects(tween->startFrame, tween->count, placement, *tween->end, tween->path,
                                            tween->easing, tween->symbol.get(), table, tween->element.get(), frame,
                                            index);
                names->Filed(controlTagCount(target) - before);
                names->KeepTween(i, k, tween, names->Position() - namesAtLayer);
                placement->LayerIndex = i;
                placement->ObjIndex = k;
                others->Add(placement);
                endLayer();
                continue;
            }
        }

        SymbolPtr symbol = AsSymbolData(layer->SymbolData());
        bool buttonUp = false, komaImage = false;
        if (symbol && symbol->eType() == SymbolTypeCode::Button) {
            symbol = symbol->PropertyData() ? AsSymbolData(symbol->PropertyData()->UpSymbol()) : nullptr;
            buttonUp = true;
        } else if (symbol && symbol->eType() == SymbolTypeCode::Koma) {
            const auto koma = symbol->PropertyAs<clsPropertyKoma>();
            const auto images = koma ? koma->colKomas() : std::vector<std::shared_ptr<TimelineSymbol>>{};
            if (!images.empty()) {
                const qint32 per = std::max<qint32>(1, koma->DispCount());
                const qint32 n = (frame - layer->blockStartFrame(k)) / per % qint32(images.size());
                symbol = AsSymbolData(images[std::size_t(n)]);
                komaImage = true;
            }
        }
        if (!symbol) {
            endLayer();
            continue;
        }
        qint32 type = symbol->eType();
        // A video's frame, an empty movie's stand-in and a movie beside
        // the canvas are defined for this frame alone.
        if ((SymbolTypeCode::IsMovie(type) || type == SymbolTypeCode::LinkSymbol) && !boundToFrame())
            return nullptr;

        if (SymbolTypeCode::IsMovie(type) && TargetSWFVersion() < 6) {
            MsgBox(QStringLiteral("SWF") + QString::number(TargetSWFVersion()) +
                   QStringLiteral("ではFLVビデオは使用できません。"));
            endLayer();
            continue;
        }
        if (type == SymbolTypeCode::LinkSymbol) {
            if (!linkShown(*symbol)) {
                endLayer();
                continue;
            }
            if (symbol->eTypeEx() == SymbolTypeCode::Sound)
                type = SymbolTypeCode::Sound;
        }
        if (!placesType(type)) {
            endLayer();
            continue;
        }

        qint32 id = 0, videoFrame = 0;
        bool vectorDefined = true;
        switch (type) {
        case SymbolTypeCode::Vector:
            if (buttonUp) {
                if (!named(i, symbol, Way::ButtonState))
                    return nullptr;
                id = GetSymbolDefineID(target, nullptr, symbol, 1);
            } else if (vectorLayer) {
                id = target.DefineID + 1;
                vectorDefined = false;
            } else {
                if (!named(i, symbol, Way::Symbol))
                    return nullptr;
                id = GetSymbolDefineID(target, layer.get(), symbol, 1) + 1 - depthCount;
            }
            break;
        case SymbolTypeCode::Sprite:
            if (!named(i, symbol, Way::Sprite))
                return nullptr;
            id = symbol->DefineID();
            if (id == 0) {
                auto sprite = symbol->PropertyAs<clsPropertySprite>();
                if (!sprite || !sprite->colLayer())
                    break;
                DefineLayerSymbols(target, *sprite->colLayer(), nullptr);
                target.AddTag(1, target.GetNewSpriteEdit(*sprite, &target), true);
                id = target.DefineID;
                symbol->setDefineID(id);
                // Stretched on the stage, it shows its grid as in the movie.
                AddSpriteScalingGrid(target, *sprite, id, 1);
            }
            break;
        case SymbolTypeCode::Movie: {
            auto movie = symbol->PropertyAs<clsPropertyMovie>();
            if (!movie)
                break;
            id = DefineMovieSymbol(target, *movie, 1);
            videoFrame = AddMovieFrameTagsEdit(target, id, *movie, frame - layer->blockStartFrame(k));
            break;
        }
        case SymbolTypeCode::MovieEmpty: {
            auto empty = symbol->PropertyAs<clsPropertyMovieEmp>();
            if (!empty)
                break;
            id = GetSymbolDefineID(target, layer.get(), MakeRectVector(empty->Width(), empty->height()), 1);
            break;
        }
        case SymbolTypeCode::LinkSymbol:
            id = GetSymbolDefineID(target, layer.get(), symbol, 1);
            type = symbol->eTypeEx();
            break;
        default:
            if (!named(i, symbol, Way::Symbol))
                return nullptr;
            id = GetSymbolDefineID(target, layer.get(), symbol, 1);
            break;
        }

        const auto element = span->Element();
        auto placement = SetPlaceObjectElement(id, depth, *element, origin, nullptr);
        placement->ClippingDepth = GetDepthOffset(layers, i, layer->ClippingDepth());
        if (type == SymbolTypeCode::Movie)
            placement->setRatio(videoFrame);
        const auto prop = vectorLayer ? symbol->PropertyAs<clsPropertyVector>() : nullptr;
        bool halted = false;
        const auto defineVector = [&] {
            if (!vectorDefined) {
                if (!named(i, symbol, Way::LayerShape)) {
                    halted = true;
                    return;
                }
                placement->PlaceID = GetSymbolDefineID(target, layer.get(), symbol, 1) + 1 - depthCount;
                vectorDefined = true;
            }
        };
        const auto instance = [&](const clsObjVector *a, const clsObjVector *b) {
            if (!a) {
                defineVector();
                return;
            }
            // The shape distorted onto the corners is defined for this
            // frame's spans alone.
            if (!boundToFrame()) {
                halted = true;
                return;
            }
            depthCount = placement->ClippingDepth;
            placement->PlaceID = DefineVectorInstance(target, *prop, *a, b, 1, depthCount);
            vectorDefined = true;
        };

        const bool lastSpan = k == layer->ObjectCount();
        if (!span->blTween() || lastSpan) {
            const auto previous = k > 1 ? layer->Object(k - 1) : nullptr;
            if (type == SymbolTypeCode::Vector && previous && previous->blTween()) {
                placement->setRatio(kMorphEnd);
                if (prop) {
                    const auto self = vectorOf(span), before = vectorOf(previous);
                    if ((self && self->blFreeTransEx()) || (before && before->blFreeTransEx()))
                        instance(before.get(), self.get());
                    else
                        defineVector();
                }
            }
            if (!(placement->blHasRatio && placement->Ratio() == kMorphEnd) && prop) {
                const auto self = vectorOf(span);
                if (self && self->blFreeTransEx())
                    instance(self.get(), nullptr);
                else
                    defineVector();
            }
            if (halted || (vectorLayer && !vectorDefined && !boundToFrame()))
                return nullptr;
            placement->PlaceCnt = depthCount;
            const std::size_t before = controlTagCount(target);
            target.AddPlaceObj(1, placement);
            if (names) {
                names->Filed(controlTagCount(target) - before);
                // Neither a video's frame nor a sequence's picture: the
                // span makes this placement at every frame it shows.
                if (i != currentLayer && !komaImage && type != SymbolTypeCode::Movie)
                    names->KeepPlacement(i, k, placement, names->Position() - namesAtLayer);
            }
        } else {
            const auto next = layer->Object(k + 1);
            const auto nextElement = next->Element();
            auto end = SetPlaceObjectElement(0, depth, *nextElement, origin, element.get());
            if (prop) {
                const auto self = vectorOf(span), after = vectorOf(next);
                if ((self && self->blFreeTransEx()) || (after && after->blFreeTransEx()))
                    instance(self.get(), after.get());
                else
                    defineVector();
            }
            if (halted || (vectorLayer && !vectorDefined && !boundToFrame()))
                return nullptr;
            placement->PlaceCnt = depthCount;
            PathTable path;
            BuildTweenPath(path, *element, GetObjElementPoint(*nextElement), origin);
            const qint32 easing = element->blCustomEdging() ? kCustomEasing : element->Edging();
            std::vector<qint32> table;
            qint32 index = 0;
            std::shared_ptr<EditFrameDefinitions::Tween> kept;
            if (names && i != currentLayer && !komaImage && type != SymbolTypeCode::Movie)
                kept = std::make_shared<EditFrameDefinitions::Tween>(EditFrameDefinitions::Tween{
                    placement, end, path, easing, span->StartFrame(), span->DispCount(), symbol, element});
            const std::size_t before = controlTagCount(target);
            target.AddTweenPlaceObjects(span->StartFrame(), span->DispCount(), placement, *end, path, easing,
                                        symbol.get(), table, element.get(), frame, index);
            if (names) {
                names->Filed(controlTagCount(target) - before);
                if (kept)
                    names->KeepTween(i, k, std::move(kept), names->Position() - namesAtLayer);
            }
        }

        if (i == currentLayer) {
            result = placement;
        } else {
            placement->LayerIndex = i;
            placement->ObjIndex = k;
            others->Add(placement);
        }
        endLayer();
    }
    if (progress)
        progress->Disp(1, 1);
    return result;
}

} // namespace vantor
