#pragma once
// The text-effect compiler as the span compiler calls it: the character ID
// of the effect sprite shown for a span in place of the object's own
// character, or 0 when the plain character is placed.
//
// The effect's template is read once per run and kind. A text animated
// letter by letter gets one letter sprite per distinct character (its
// FontMap keeps them in order of first appearance), a text animated as a
// whole a wrapper sprite; both are made once per run and kept in
// EffectWorkSymbols, the symbol's DefineID variant 1 (letters) or 2 (whole)
// holding the position of the first one. Everything is defined into the
// top-level movie of the run.
#include "foundation/Sorting.h"
#include "model/library/clsSymbolData.h"

#include <QtGlobal>

namespace vantor {

class clsEffectElement;
class clsSWFAdmin;

// The effect sprite of a span of symbol (a text or a sprite) starting at
// startFrame and lasting length frames, defined into the run's movie; 0
// when there is no run, no effect name, no readable template or no letter
// to animate. movie is the movie the calling timeline compiles into. The
// object's parameters are merged with the template's.
qint32 MakeTextEffect(clsSWFAdmin &movie, const SymbolPtr &symbol, clsEffectElement &effect, qint32 startFrame,
                      qint32 length);

// The generator of the random start orders; none restores the clock-seeded one.
void SetEffectRandomSource(RandomSource random);

} // namespace vantor
