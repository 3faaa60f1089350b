#include "authoring/EffectTimeline.h"

#include "authoring/EffectVariables.h"
#include "authoring/mdlSWFAuthoring.h"
#include "foundation/VBConvert.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyText.h"
#include "model/timeline/clsEffectElement.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsTweenPointData.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineText.h"

#include <algorithm>

namespace vantor {

namespace {

// One animated part: the symbol shown and where the template's (0, 0) goes.
struct EffectLetter {
    std::shared_ptr<TimelineSymbol> symbol;
    float x = 0, y = 0, angle = 0;
};

bool isLineBreak(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

std::vector<EffectLetter> lettersOf(const EffectSpriteBuild &build)
{
    std::vector<EffectLetter> letters;
    const SymbolCollection &work = *EffectWorkSymbols;
    if (!build.text) {
        const auto &whole = work.Item(build.base + 1);
        EffectLetter part{whole};
        if (const auto sprite = AsSymbolData(whole) ? AsSymbolData(whole)->PropertyAs<clsPropertySprite>() : nullptr) {
            part.x = float(sprite->baseX());
            part.y = float(sprite->baseY());
        }
        letters.push_back(part);
        return letters;
    }
    const clsPropertyText &text = *build.text;
    const bool fitted = text.FitShapeSymbol() != nullptr;
    std::shared_ptr<clsSWFTagDefineText> layout;
    if (!fitted) {
        // Measures only: it takes an ID but is never filed.
        layout = CurrentSWFAdmin->GetNewText(2, text);
        layout->LayoutText(true);
    }
    qint32 j = 0;
    for (QChar c : text.InitialText()) {
        if (isLineBreak(c))
            continue;
        EffectLetter part{work.Item(build.base + qint32(build.fontMap.indexOf(c)) + 1)};
        if (!fitted) {
            layout->GetLetterCenter(j, part.x, part.y);
            part.x /= 20;
            part.y /= 20;
        } else if (const auto &inSprite = text.inSprite();
                   inSprite && inSprite->colLayer() && j < inSprite->colLayer()->Count()) {
            const auto span = inSprite->colLayer()->Item(j + 1)->FastObject();
            if (const auto element = span ? span->Element() : nullptr) {
                part.x = element->X();
                part.y = element->Y();
                part.angle = element->Angle();
            }
        }
        letters.push_back(part);
        ++j;
    }
    return letters;
}

// A copy of a template layer showing the letter at its anchor.
std::shared_ptr<clsLayer> letterCopy(const clsLayer &templateLayer, const EffectLetter &letter, bool turn)
{
    auto copy = templateLayer.Copy();
    copy->setSymbolData(letter.symbol);
    for (const auto &span : copy->Spans()) {
        const auto element = span->Element();
        if (!element)
            continue;
        element->setX(element->X() + letter.x);
        element->setY(element->Y() + letter.y);
        if (turn)
            element->setAngle(element->Angle() + letter.angle);
        for (const auto &point : element->colTweenPoint()) {
            point->setX(point->X() + letter.x);
            point->setY(point->Y() + letter.y);
        }
    }
    return copy;
}

bool turnsLetters(const EffectSpriteBuild &build) { return build.text && build.text->FitShapeSymbol(); }

void replaceScript(clsLayer &layer, qint32 letter, qint32 total, qint32 frames, const EffectSpriteBuild &build)
{
    const auto &script = layer.inScript();
    if (!script)
        return;
    const QString before = script->Script();
    const QString after = ReplaceEffectVariables(before, letter, total, frames, build.width, build.height,
                                                 build.effect.colEffectPrm().get());
    if (after == before)
        return;
    // A simple action that used a variable becomes the free text it reads as.
    script->setScript(after);
    script->setEScriptMode(-1);
}

// A layer of one span showing symbol from start to end at the element's place.
std::shared_ptr<clsLayer> holdLayer(const std::shared_ptr<TimelineSymbol> &symbol, qint32 start, qint32 end,
                                    float x, float y, float angle)
{
    auto hold = std::make_shared<clsLayer>();
    hold->setSymbolData(symbol);
    const qint32 index = hold->Add(start);
    const auto span = hold->Object(index);
    span->setEndFrame(end);
    if (const auto element = span->Element()) {
        element->setX(x);
        element->setY(y);
        element->setAngle(angle);
    }
    return hold;
}

void addStopLayer(clsPropertySprite &sprite, qint32 frame)
{
    auto stop = std::make_shared<clsLayer>();
    stop->setSymbolData(std::make_shared<PseudoSymbol>(SymbolTypeCode::FrameAction));
    const qint32 index = stop->Add(frame);
    if (const auto action = stop->Object(index)->ObjectAs<clsObjFrameAction>()) {
        action->inScript()->setEScriptMode(-1);
        action->inScript()->setScript(QStringLiteral("stop();"));
    }
    sprite.colLayer()->Add(stop);
}

std::vector<qint32> orderOf(const EffectSpriteBuild &build, qint32 n)
{
    if (!build.text)
        return {0};
    return BuildStartOrder(n, build.effect.EfIntervalType(), build.random);
}

} // namespace

std::vector<qint32> BuildStartOrder(qint32 n, qint32 type, const RandomSource &random)
{
    std::vector<qint32> order(std::size_t(std::max(n, 0)), 0);
    auto at = [&order](qint32 j) -> qint32 & { return order[std::size_t(j)]; };
    switch (type) {
    case 0:
    case 4:
        for (qint32 j = 0; j < n; ++j)
            at(j) = j;
        if (type == 4 && n > 0)
            ShuffleLongArray(order, n, random);
        break;
    case 1:
        for (qint32 j = 0; j < n; ++j)
            at(j) = n - 1 - j;
        break;
    case 2: {
        const qint32 h = n / 2;
        qint32 r = 0;
        if (n % 2 == 1) {
            at(h) = 0;
            r = 1;
        }
        for (qint32 j = h - 1; j >= 0; --j) {
            at(n - 1 - j) = r;
            at(j) = r + 1;
            r += 2;
        }
        break;
    }
    case 3: {
        qint32 r = 0;
        for (qint32 j = 0; j <= n / 2 - 1; ++j) {
            at(n - 1 - j) = r;
            at(j) = r + 1;
            r += 2;
        }
        if (n % 2 == 1)
            at(n / 2) = r;
        break;
    }
    default:
        break;
    }
    return order;
}

void FitSpansToLength(clsLayer &layer, qint32 T, qint32 D, qint32 delay)
{
    T = std::max(T, 1);
    std::shared_ptr<clsLayerObject> prev;
    qint32 i = 1;
    while (i <= layer.ObjectCount()) {
        const auto span = layer.Object(i);
        if (!span->blFixed() && !span->blTween())
            span->setDispCount(qint32((qint64(span->DispCount()) * D + T - 1) / T));
        const qint32 start = delay + qint32((qint64(span->StartFrame() - 1) * D + T) / T);
        span->setStartFrame(start);
        if (!prev) {
            prev = span;
        } else if (prev->StartFrame() < start) {
            if (prev->blFixed() || prev->blTween() || prev->endFrame() >= start)
                prev->setEndFrame(start - 1);
            prev = span;
        } else {
            layer.Remove(i);
            continue;
        }
        ++i;
    }
}

void MakeInOutEffectLayers(EffectSpriteBuild &build, qint32 S)
{
    const clsEffectElement &effect = build.effect;
    LayerCollection &layers = *build.sprite.colLayer();
    const auto &templateLayers = *build.templ.colLayer();
    const bool turn = turnsLetters(build);

    const std::vector<EffectLetter> letters = lettersOf(build);
    for (const EffectLetter &letter : letters)
        for (const auto &L : templateLayers)
            layers.Add(letterCopy(*L, letter, turn));

    const qint32 n = qint32(letters.size());
    qint32 I = std::max(effect.EffectInterval(), 0);
    if (n > 1 && qint64(S) <= qint64(n - 1) * I)
        I = (S - 1) / (n - 1);
    qint32 R = I * (n - 1);
    const std::vector<qint32> order = orderOf(build, n);
    const qint32 T = std::max(build.templ.endFrame(), 1);
    const qint32 m = templateLayers.Count();

    const std::vector<std::shared_ptr<clsLayer>> copies(layers.begin(), layers.end());
    for (qint32 k = 0; k < qint32(copies.size()); ++k) {
        clsLayer &layer = *copies[std::size_t(k)];
        const qint32 letter = k / m;
        qint32 delay = qint32(std::min<qint64>(qint64(order[std::size_t(letter)]) * I, S - 1));
        if (effect.blAllStop())
            R = delay;
        const qint32 D = S - R;
        FitSpansToLength(layer, T, D, delay);
        layer.EndObject()->setEndFrame(delay + D);
        replaceScript(layer, letter, n, D, build);

        std::shared_ptr<clsLayer> hold;
        if (effect.EffectType() == 1) {
            const auto first = layer.FastObject();
            const auto templateFirst = templateLayers.Item(k % m + 1)->FastObject();
            const auto element = first->Element();
            if (first->StartFrame() != 1 && templateFirst && templateFirst->StartFrame() == 1 && element)
                hold = holdLayer(layer.SymbolData(), 1, first->StartFrame() - 1, element->X(), element->Y(),
                                 element->Angle());
        } else {
            const auto last = layer.EndObject();
            const auto element = last->Element();
            if (last->endFrame() < S && element)
                hold = holdLayer(layer.SymbolData(), last->endFrame() + 1, S, element->X(), element->Y(),
                                 element->Angle());
        }
        if (hold)
            layers.Add(hold, QString(), k + 1);
    }
    addStopLayer(build.sprite, S);
}

void MakeLetterEffectSprite(EffectSpriteBuild &build)
{
    const clsEffectElement &effect = build.effect;
    LayerCollection &layers = *build.sprite.colLayer();
    const auto &templateLayers = *build.templ.colLayer();
    const bool turn = turnsLetters(build);

    const std::vector<EffectLetter> letters = lettersOf(build);
    for (const EffectLetter &letter : letters) {
        auto loopSymbol = std::make_shared<clsSymbolData>();
        loopSymbol->setEType(SymbolTypeCode::Sprite);
        const auto loop = loopSymbol->PropertyAs<clsPropertySprite>();
        loop->setWidth(build.width);
        loop->setHeight(build.height);
        for (const auto &L : templateLayers)
            loop->colLayer()->Add(letterCopy(*L, letter, turn));
        auto entry = std::make_shared<clsLayer>();
        entry->setSymbolData(loopSymbol);
        entry->Add(0);
        layers.Add(entry);
    }

    const qint32 n = qint32(letters.size());
    const qint32 I = std::max(effect.EffectInterval(), 0);
    const qint32 L = (n - 1) * I + 1;
    const std::vector<qint32> order = orderOf(build, n);
    const qint32 T = std::max(build.templ.endFrame(), 1);
    const qint32 F = std::max(effect.EffectFrames(), 1);

    const std::vector<std::shared_ptr<clsLayer>> entries(layers.begin(), layers.end());
    for (qint32 k = 0; k < qint32(entries.size()); ++k) {
        clsLayer &entry = *entries[std::size_t(k)];
        const auto loop = AsSymbolData(entry.SymbolData())->PropertyAs<clsPropertySprite>();
        for (const auto &layer : *loop->colLayer()) {
            FitSpansToLength(*layer, T, F, 0);
            replaceScript(*layer, k, n, F, build);
        }
        const qint32 start = order[std::size_t(k)] * I + 1;
        const auto span = entry.FastObject();
        span->setStartFrame(start);
        span->setEndFrame(L);
        if (start != 1 && !loop->colLayer()->isEmpty()) {
            const auto &first = loop->colLayer()->Item(1);
            const auto firstSpan = first->FastObject();
            const auto element = firstSpan ? firstSpan->Element() : nullptr;
            if (element)
                layers.Add(holdLayer(first->SymbolData(), 1, start - 1, float(RoundHalfEvenInt32(element->X())),
                                     float(RoundHalfEvenInt32(element->Y())), element->Angle()),
                           QString(), k + 1);
        }
    }
    addStopLayer(build.sprite, L);
}

} // namespace vantor
