#pragma once
// The parameter declarations of an effect template's "param" script:
//   var __speed = 5; /* label : num : items */ // comment
// Each declared name of more than two characters that begins with "__"
// becomes one parameter (the name without "__", its default and value, the
// label, type and choice items of a block comment, the text of line
// comments), appended to the effect's parameters. A malformed declaration
// ends the list.
#include <QString>

namespace vantor {

class clsEffectData;

void ParseEffectParams(const QString &script, clsEffectData &effect);

} // namespace vantor
