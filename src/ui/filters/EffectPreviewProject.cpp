#include "ui/filters/EffectPreviewProject.h"

#include "foundation/VBConvert.h"
#include "model/library/SymbolDefinition.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsObjEffectHolder.h"

namespace vantor {

namespace {

// Whole-number division of whole-number operands: each rounded (halves to
// even), the quotient truncated.
qint64 wholeDivide(double a, double b)
{
    const qint64 x = qint64(vb::RoundHalfEven(a));
    const qint64 y = qint64(vb::RoundHalfEven(b));
    return y == 0 ? 0 : x / y;
}

} // namespace

std::shared_ptr<LayerCollection> MakeEffectPreviewLayers(const EffectPreviewRequest &r)
{
    if (!r.layer || !r.layer->SymbolData())
        return nullptr;
    const std::shared_ptr<clsLayerObject> selected = r.layer->SelectObject();
    if (!selected)
        return nullptr;
    const auto symbol = r.layer->SymbolData();
    auto layers = std::make_shared<LayerCollection>();
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(symbol);
    layers->Add(layer);

    auto copy = selected->Copy();
    copy->setStartFrame(1);
    copy->setDispCount(std::max<qint32>(1, r.frames));
    const qint32 e = copy->endFrame();
    if (r.centre) {
        if (auto element = copy->Element()) {
            element->setOffsetX(0);
            element->setOffsetY(0);
            const auto data = std::dynamic_pointer_cast<clsSymbolData>(symbol);
            const SymbolDefinition *d = data ? data->PropertyData() : nullptr;
            const double w = d ? d->Width() : 0;
            const double h = d ? d->height() : 0;
            double x = double(wholeDivide(r.width - w * element->ScaleX(), 2));
            double y = double(wholeDivide(r.height - h * element->ScaleY(), 2));
            if (symbol->eType() == SymbolTypeCode::Sprite && data) {
                if (auto sprite = data->PropertyAs<clsPropertySprite>()) {
                    x += element->ScaleX() * sprite->baseX();
                    y += element->ScaleY() * sprite->baseY();
                }
            }
            element->setX(float(x));
            element->setY(float(y));
            element->setAngle(0);
        }
        copy->setBlTween(false);
    }
    layer->Add(0, copy);

    if (!r.centre && copy->blTween() && r.layer->blNext()) {
        if (auto next = r.layer->NextObject()) {
            auto nextCopy = next->Copy();
            nextCopy->setDispCount(1);
            layer->Add(e + 1, nextCopy);
        }
    }
    // An in or out effect alone ends on one frame of the object as it
    // stands without its effect, so the preview always closes on the
    // object itself; a repeating effect shows its own frames only.
    if (layer->ObjectCount() == 1 && !r.loop) {
        auto plain = copy->Copy();
        plain->setDispCount(1);
        if (auto holder = std::dynamic_pointer_cast<clsObjEffectHolder>(plain->Element()))
            holder->inEfElement().setBlEffect(false);
        layer->Add(e + 1, plain);
    }
    return layers;
}

} // namespace vantor
