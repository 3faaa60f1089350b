#pragma once
// The effect variables of a template layer's script. A template is written
// once for any letter; before a copied layer compiles, its script learns the
// letter it animates: __lettercount, __lettertotal, __frametotal, __mcwidth
// and __mcheight (bare, or after "_parent." or "_root.") become numbers, and
// "__" + a parameter's name becomes the value the object gives it.
#include "model/timeline/clsEffectData.h"

#include <QString>
#include <QtGlobal>

namespace vantor {

// The script with every use of an effect variable replaced by literal text;
// comments and words that merely contain a variable (a member after it, a
// quote before it, another path in front) stay as they are. parameters may
// be none.
QString ReplaceEffectVariables(const QString &script, qint32 letter, qint32 letterTotal, qint32 frameTotal,
                               qint32 width, qint32 height, const EffectParamCollection *parameters);

} // namespace vantor
