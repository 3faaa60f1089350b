// Camera and Microphone where no device stands behind them: script classes
// in Flash Player whose get answers null (no device) and whose names is an
// empty list; their prototypes' setters take what they are given and change
// nothing. Their table numbers (Camera 2102, Microphone 2104) are in
// SwfAvm1NativeTables.cpp.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

// A class: its name and its prototype's methods, each with the SWF
// version it is seen from.
struct DeviceClass {
    const char *name;
    std::initializer_list<std::pair<const char *, int>> methods;
};

constexpr int Swf6 = OnlyFromSwf6, Swf10 = OnlyFromSwf10;

// function Camera() {}: answers nothing, called bare or under new.
V deviceConstructor(SwfAvm1 &vm, const V &self, const Args &)
{
    return vm.constructing() ? self : V();
}

V noDevice(SwfAvm1 &, const V &, const Args &)
{
    return V::null();
}

V noNames(SwfAvm1 &vm, const V &, const Args &)
{
    return V::object(vm.newArray());
}

void installDevice(SwfAvm1 &vm, SwfAvm1Object *g, const DeviceClass &c)
{
    SwfAvm1Object *proto = classPrototype(vm, g, c.name, deviceConstructor);
    SwfAvm1Object *cls = g->find(QString::fromLatin1(c.name))->value.o;
    // get is a script function that calls the native one: it has a prototype.
    vm.method(cls, "get", noDevice, 1);
    SwfAvm1Object *get = cls->find(QStringLiteral("get"))->value.o;
    get->set(QStringLiteral("prototype"), V::object(vm.newObject()), K::DontEnum);
    cls->find(QStringLiteral("get"))->flags = 0; // a plain member, as the script makes it
    // names is added as a property of a getter alone, listed by a for-in loop.
    nativeProperty(vm, cls, "names", noNames, nullptr, 0);
    for (const auto &[name, since] : c.methods) {
        vm.method(proto, name, answerNothing);
        proto->find(QString::fromLatin1(name))->flags |= K::DontEnum | K::DontDelete | since;
    }
    proto->find(QStringLiteral("constructor"))->flags |= K::DontDelete;
}

} // namespace

void installCaptureDevices(SwfAvm1 &vm, SwfAvm1Object *g)
{
    installDevice(vm, g, {"Camera", {{"setMode", Swf6}, {"setQuality", Swf6}, {"setKeyFrameInterval", Swf6},
                                     {"setMotionLevel", Swf6}, {"setLoopback", Swf6}, {"setCursor", Swf6}}});
    installDevice(vm, g, {"Microphone", {{"setSilenceLevel", Swf6}, {"setRate", Swf6}, {"setGain", Swf6},
                                         {"setUseEchoSuppression", Swf6}, {"setCodec", Swf10},
                                         {"setFramesPerPacket", Swf10}, {"setEncodeQuality", Swf10}}});
}

} // namespace vantor::avm1builtins
