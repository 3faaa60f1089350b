#pragma once
// What the text classes (TextField, TextFormat, TextSnapshot) share: a
// native getter and setter pair as a property, and text formats as objects.
#include "player/SwfAvm1BuiltinSupport.h"

namespace vantor {
struct SwfTextFormat;
}

namespace vantor::avm1builtins {

// A property answered by natives (setter null: read-only).
void addNativeProperty(SwfAvm1 &vm, SwfAvm1Object *on, const char *name, SwfAvm1Native getter, SwfAvm1Native setter,
                       int flags);
// A new TextFormat object holding a copy of format.
V textFormatObject(SwfAvm1 &vm, const SwfTextFormat &format);
// The format a TextFormat object holds; null for any other value.
const SwfTextFormat *textFormatOf(const V &v);

void installTextFormat(SwfAvm1 &vm, SwfAvm1Object *g);
void installTextField(SwfAvm1 &vm, SwfAvm1Object *g);
void installTextSnapshot(SwfAvm1 &vm, SwfAvm1Object *g);

} // namespace vantor::avm1builtins
