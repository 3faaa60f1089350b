#include "authoring/TextEffect.h"

namespace vantor {

qint32 MakeTextEffect(clsSWFAdmin & /*target*/, const SymbolPtr & /*symbol*/, const clsEffectElement & /*effect*/,
                      qint32 /*startFrame*/, qint32 /*length*/)
{
    return 0;
}

} // namespace vantor
