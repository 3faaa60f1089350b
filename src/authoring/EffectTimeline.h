#pragma once
// The timelines of effect sprites. An in or out effect plays once, in step
// with the span that shows it: every letter (or the whole object) replays
// the template's layers at its own position, after its delay, fitted to the
// frames left to it, with hold layers that show it standing still before it
// leaves or after it arrived. A loop effect gives every letter a sprite of
// its own that repeats one cycle of the template, and staggers their entries.
// Both end with a layer that stops the effect sprite on its last frame.
#include "foundation/Sorting.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsEffectData.h"

#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace vantor {

class clsEffectElement;
class clsLayer;
class clsPropertySprite;
class clsPropertyText;

// What the text-effect compiler has prepared for a builder.
struct EffectSpriteBuild {
    clsEffectElement &effect;
    const clsEffectData &templ;
    // The text definition when the effect runs letter by letter, else none.
    std::shared_ptr<clsPropertyText> text;
    // The effect sprite whose layers are made.
    clsPropertySprite &sprite;
    // The animated symbol's size in pixels.
    qint32 width = 0;
    qint32 height = 0;
    // Position in the run's effect symbols before the animated symbol's first entry.
    qint32 base = 0;
    // The text's distinct letters, in order of first appearance.
    QString fontMap;
    const RandomSource &random;
};

// The turn at which each of n letters starts (0 first): 0 from the left,
// 1 from the right, 2 from the centre, 3 from the edges, 4 random; any other
// type starts every letter at once.
std::vector<qint32> BuildStartOrder(qint32 n, qint32 type, const RandomSource &random = clockSeededRandom());

// Rescales a template layer's spans from length T to D frames, shifted by
// delay; spans that no longer start after the one before are dropped.
void FitSpansToLength(clsLayer &layer, qint32 T, qint32 D, qint32 delay);

// The in (EffectType 0) and out (1) timeline over a span of S frames.
void MakeInOutEffectLayers(EffectSpriteBuild &build, qint32 S);

// The loop timeline: one loop sprite per letter, entered one interval after another.
void MakeLetterEffectSprite(EffectSpriteBuild &build);

} // namespace vantor
