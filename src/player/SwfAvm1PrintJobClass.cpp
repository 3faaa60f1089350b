// PrintJob: the preview prints nothing, so a job never starts; its page and
// paper sizes read 0 and cannot be written.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

V printJobConstructor(SwfAvm1 &vm, const V &self, const Args &)
{
    return vm.constructing() ? self : V();
}

V printJobNoSize(SwfAvm1 &, const V &, const Args &)
{
    return V::number(0);
}

} // namespace

void installPrintJob(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *pp = classPrototype(vm, g, "PrintJob", printJobConstructor);
    installMethods(vm, pp, {
        {"start", answerFalse}, {"addPage", answerFalse, 4}, {"send", answerNothing},
    });
    // The methods are hidden, fixed and seen from SWF 7 on.
    for (const char *name : {"start", "addPage", "send"})
        pp->find(QString::fromLatin1(name))->flags |= SwfAvm1Object::DontDelete | OnlyFromSwf7;
    // Enumerable, as Flash Player lists them; made in the reverse of the order a loop sees.
    for (const char *name : {"paperHeight", "paperWidth", "pageHeight", "pageWidth", "orientation"})
        nativeProperty(vm, pp, name, printJobNoSize, nullptr, SwfAvm1Object::DontDelete);
}

} // namespace vantor::avm1builtins
