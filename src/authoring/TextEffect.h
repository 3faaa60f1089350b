#pragma once
// The text-effect compiler as the span compiler calls it: the character ID
// of the effect sprite shown for a span in place of the object's own
// character, or 0 when the plain character is placed.
#include "model/library/clsSymbolData.h"

#include <QtGlobal>

namespace vantor {

class clsEffectElement;
class clsSWFAdmin;

// No effect sprites are built yet: every span shows its plain character.
qint32 MakeTextEffect(clsSWFAdmin &target, const SymbolPtr &symbol, const clsEffectElement &effect,
                      qint32 startFrame, qint32 length);

} // namespace vantor
