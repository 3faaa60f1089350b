// flash.geom.Rectangle: x, y, width and height, the area bitmap methods
// take and give (SWF 8 on).
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

constexpr const char *Members[] = {"x", "y", "width", "height"};

V rectangleConstructor(SwfAvm1 &, const V &self, const Args &a)
{
    if (!self.isObject())
        return V();
    for (int i = 0; i < 4; ++i)
        self.o->set(QString::fromLatin1(Members[i]), i < a.size() ? a[i] : V::number(0));
    return self;
}

V rectangleToString(SwfAvm1 &vm, const V &self, const Args &)
{
    auto member = [&](int i) { return vm.toString(vm.getMember(self, QString::fromLatin1(Members[i]))); };
    return V::string(QStringLiteral("(x=%1, y=%2, w=%3, h=%4)").arg(member(0), member(1), member(2), member(3)));
}

} // namespace

SwfAvm1Object *newRectangle(SwfAvm1 &vm, double x, double y, double width, double height)
{
    SwfAvm1Object *r =
        vm.newObject(packageClassPrototype(vm, QStringLiteral("flash.geom"), QStringLiteral("Rectangle")));
    const double values[] = {x, y, width, height};
    for (int i = 0; i < 4; ++i)
        r->set(QString::fromLatin1(Members[i]), V::number(values[i]));
    return r;
}

void installRectangle(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *geom = packageObject(vm, g, QStringLiteral("flash.geom"), OnlyFromSwf8);
    SwfAvm1Object *proto = vm.newObject();
    ctor(vm, geom, "Rectangle", rectangleConstructor, proto);
    vm.method(proto, "toString", rectangleToString);
}

} // namespace vantor::avm1builtins
