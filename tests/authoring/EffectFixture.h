#pragma once
// Text effects under test: a font whose every glyph advances half the text
// size, templates made in memory (one span per key), and the run state the
// effect compiler reads, set up and taken down around each test.
#include "HalfAdvanceFont.h"
#include "authoring/mdlSWFAuthoring.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsEffectData.h"
#include "model/timeline/clsEffectElement.h"
#include "model/timeline/clsLayer.h"

#include <QString>
#include <memory>
#include <vector>

namespace vantor::effecttest {

const QString kFace = QStringLiteral("Effect");

// Glyphs for every character of text in the face (advance: half the size).
inline void addGlyphs(clsFontAdmin &fonts, const QString &text)
{
    testing::addHalfAdvanceGlyphs(fonts, kFace, text);
}

// A text symbol of 20 px letters in the face.
inline SymbolPtr textSymbol(const QString &text, qint32 width, qint32 height, qint32 id = 0)
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(SymbolTypeCode::Text);
    if (id > 0)
        s->setID(id);
    auto t = s->PropertyAs<clsPropertyText>();
    t->setFontName(kFace);
    t->setFontSize(20);
    t->setInitialText(text);
    t->setWidth(width);
    t->setHeight(height);
    return s;
}

// One span of a template layer: start, length, tweened, position.
struct KeySpec {
    qint32 start, count;
    bool tween = false;
    float x = 0, y = 0;
    bool fixed = false;
};

inline std::shared_ptr<clsLayer> templateLayer(const SymbolPtr &placeholder, const std::vector<KeySpec> &keys,
                                               const QString &script = QString())
{
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(placeholder);
    for (const KeySpec &k : keys) {
        const qint32 i = layer->Add(k.start);
        const auto span = layer->Object(i);
        span->setDispCount(k.count);
        span->setBlTween(k.tween);
        span->setBlFixed(k.fixed);
        span->Element()->setX(k.x);
        span->Element()->setY(k.y);
    }
    if (!script.isEmpty()) {
        layer->inScript()->setEScriptMode(-1);
        layer->inScript()->setScript(script);
    }
    return layer;
}

inline std::shared_ptr<clsEffectData> templateOf(std::vector<std::shared_ptr<clsLayer>> layers, qint32 frames)
{
    auto t = std::make_shared<clsEffectData>();
    for (auto &l : layers)
        t->colLayer()->Add(l);
    t->setEndFrame(frames);
    return t;
}

// The run state of a MakeSWF run around a movie of the test's own.
class EffectRun {
public:
    explicit EffectRun(clsSWFAdmin &movie)
    {
        CurrentSWFAdmin = &movie;
        EffectWorkSymbols = std::make_shared<SymbolCollection>();
        EffectInCache = std::make_shared<EffectCache>();
        EffectOutCache = std::make_shared<EffectCache>();
        EffectLoopCache = std::make_shared<EffectCache>();
    }
    ~EffectRun()
    {
        CurrentSWFAdmin = nullptr;
        EffectWorkSymbols.reset();
        EffectInCache.reset();
        EffectOutCache.reset();
        EffectLoopCache.reset();
    }
    EffectRun(const EffectRun &) = delete;
    EffectRun &operator=(const EffectRun &) = delete;
};

} // namespace vantor::effecttest
