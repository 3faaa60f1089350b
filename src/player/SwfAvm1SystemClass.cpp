// System, System.capabilities and System.security: the movie plays in a
// stand-alone player on Linux on a Japanese system, from a local file,
// reading only files beside it and never the network, so its sandbox is
// "localWithFile" and asking for other domains changes nothing.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"

#include <QUrl>


namespace vantor::avm1builtins {

namespace {

V systemSandboxType(SwfAvm1 &, const V &, const Args &)
{
    return V::string(QStringLiteral("localWithFile"));
}

// What the player reports of itself and the machine, by the names of the
// capabilities object and in the order of its server string.
constexpr const char *PlayerVersion = SwfAvm1::PlayerVersion;
constexpr const char *Manufacturer = "Adobe Linux";
constexpr const char *Language = "ja";
constexpr double ScreenWidth = 1920, ScreenHeight = 1080, ScreenDpi = 72;

struct Capability {
    const char *name;
    const char *code; // its key in serverString
    enum { Flag, Text, Number } kind;
    bool flag;
    const char *text;
    double number;
};

const Capability Capabilities[] = {
    {"hasAudio", "A", Capability::Flag, true, nullptr, 0},
    {"hasStreamingAudio", "SA", Capability::Flag, true, nullptr, 0},
    {"hasStreamingVideo", "SV", Capability::Flag, true, nullptr, 0},
    {"hasEmbeddedVideo", "EV", Capability::Flag, true, nullptr, 0},
    {"hasMP3", "MP3", Capability::Flag, true, nullptr, 0},
    {"hasAudioEncoder", "AE", Capability::Flag, true, nullptr, 0},
    {"hasVideoEncoder", "VE", Capability::Flag, true, nullptr, 0},
    {"hasAccessibility", "ACC", Capability::Flag, false, nullptr, 0},
    {"hasPrinting", "PR", Capability::Flag, true, nullptr, 0},
    {"hasScreenPlayback", "SP", Capability::Flag, false, nullptr, 0},
    {"hasScreenBroadcast", "SB", Capability::Flag, false, nullptr, 0},
    {"isDebugger", "DEB", Capability::Flag, false, nullptr, 0},
    {"version", "V", Capability::Text, false, PlayerVersion, 0},
    {"manufacturer", "M", Capability::Text, false, Manufacturer, 0},
    {"screenResolutionX", "R", Capability::Number, false, nullptr, ScreenWidth},
    {"screenResolutionY", nullptr, Capability::Number, false, nullptr, ScreenHeight},
    {"screenDPI", "DP", Capability::Number, false, nullptr, ScreenDpi},
    {"screenColor", "COL", Capability::Text, false, "color", 0},
    {"pixelAspectRatio", "AR", Capability::Number, false, nullptr, 1},
    {"os", "OS", Capability::Text, false, "Linux", 0},
    {"language", "L", Capability::Text, false, Language, 0},
    {"playerType", "PT", Capability::Text, false, "StandAlone", 0},
    {"avHardwareDisable", "AVD", Capability::Flag, false, nullptr, 0},
    {"localFileReadDisable", "LFD", Capability::Flag, false, nullptr, 0},
    {"windowlessDisable", "WD", Capability::Flag, false, nullptr, 0},
    {"hasIME", "IME", Capability::Flag, false, nullptr, 0},
};

V capabilityValue(const Capability &c)
{
    switch (c.kind) {
    case Capability::Flag: return V::boolean(c.flag);
    case Capability::Text: return V::string(QString::fromLatin1(c.text));
    case Capability::Number: return V::number(c.number);
    }
    return V();
}

// "A=t&SA=t&...": each capability by its key, texts escaped, the screen as
// its width x height.
QString serverString()
{
    QStringList pairs;
    for (const Capability &c : Capabilities) {
        if (!c.code)
            continue;
        QString value;
        if (c.kind == Capability::Flag)
            value = c.flag ? QStringLiteral("t") : QStringLiteral("f");
        else if (c.kind == Capability::Text)
            value = QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(c.text)));
        else if (QLatin1String(c.name) == QLatin1String("screenResolutionX"))
            value = QStringLiteral("%1x%2").arg(ScreenWidth).arg(ScreenHeight);
        else if (QLatin1String(c.code) == QLatin1String("AR")) // a ratio keeps its decimal
            value = QString::number(c.number, 'f', 1);
        else
            value = QString::number(c.number);
        pairs << QString::fromLatin1(c.code) + u'=' + value;
    }
    return pairs.join(u'&');
}

void installCapabilities(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *caps = packageObject(vm, g, QStringLiteral("System.capabilities"));
    for (const Capability &c : Capabilities)
        caps->set(QString::fromLatin1(c.name), capabilityValue(c), K::ReadOnly | K::DontDelete);
    caps->set(QStringLiteral("serverString"), V::string(serverString()), K::ReadOnly | K::DontDelete);
}

// System's switches, kept as Booleans whatever they are set to.
struct SystemState : SwfAvm1NativeState {
    bool exactSettings = true;
    // Loaded text is Unicode until a movie asks for the system code page.
    bool useCodepage = false;
};

template <bool SystemState::*Switch> V systemSwitch(SwfAvm1 &, const V &self, const Args &)
{
    const auto *s = self.isObject() ? dynamic_cast<SystemState *>(self.o->state.get()) : nullptr;
    return s ? V::boolean(s->*Switch) : V();
}

template <bool SystemState::*Switch> V systemSetSwitch(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (auto *s = self.isObject() ? dynamic_cast<SystemState *>(self.o->state.get()) : nullptr)
        s->*Switch = vm.toBool(arg(a, 0));
    return V();
}

template <bool Answer> V answer(SwfAvm1 &, const V &, const Args &)
{
    return V::boolean(Answer);
}

// No input method editor runs here: the IME reports itself off and
// refuses every change, as Flash Player does where it has none.
constexpr const char *ImeModes[] = {"ALPHANUMERIC_FULL", "ALPHANUMERIC_HALF", "CHINESE", "JAPANESE_HIRAGANA",
                                    "JAPENESE_KATAKANA_FULL", "KOREAN", "UNKNOWN"};
constexpr const char *ImeUnknownMode = "KOREAN";

V imeConversionMode(SwfAvm1 &, const V &, const Args &)
{
    return V::string(QString::fromLatin1(ImeUnknownMode));
}

void installIme(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *ime = packageObject(vm, g, QStringLiteral("System.IME"));
    ime->set(QStringLiteral("_listeners"), V::object(vm.newArray()), K::DontEnum);
    installMethods(vm, ime, {
        {"addListener", broadcasterAddListener, 1}, {"removeListener", broadcasterRemoveListener, 1},
        {"broadcastMessage", broadcasterBroadcastMessage, 1},
    });
    constexpr int Fixed = K::DontEnum | K::DontDelete | K::ReadOnly;
    for (const char *mode : ImeModes)
        ime->set(QString::fromLatin1(mode), V::string(QString::fromLatin1(mode)), Fixed);
    const struct {
        const char *name;
        SwfAvm1Native f;
    } methods[] = {
        {"onIMEComposition", answer<false>},   {"doConversion", answer<true>},
        {"getConversionMode", imeConversionMode}, {"getEnabled", answer<false>},
        {"setCompositionString", answer<false>}, {"setConversionMode", answer<false>},
        {"setEnabled", answer<false>},
    };
    for (const auto &m : methods) {
        vm.method(ime, m.name, m.f);
        ime->find(QString::fromLatin1(m.name))->flags |= Fixed;
    }
}

} // namespace

void installSystem(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *system = packageObject(vm, g, QStringLiteral("System"));
    system->state = std::make_unique<SystemState>();
    nativeProperty(vm, system, "useCodepage", systemSwitch<&SystemState::useCodepage>,
                   systemSetSwitch<&SystemState::useCodepage>);
    nativeProperty(vm, system, "exactSettings", systemSwitch<&SystemState::exactSettings>,
                   systemSetSwitch<&SystemState::exactSettings>);
    vm.method(system, "setClipboard", answerNothing, 1);
    vm.method(system, "showSettings", answerNothing, 1);
    installIme(vm, g);
    installCapabilities(vm, g);
    SwfAvm1Object *security = packageObject(vm, g, QStringLiteral("System.security"));
    nativeProperty(vm, security, "sandboxType", systemSandboxType);
    installMethods(vm, security, {
        {"allowDomain", answerNothing, 1}, {"allowInsecureDomain", answerNothing, 1},
        {"loadPolicyFile", answerNothing, 1}, {"escapeDomain", answerNothing, 1},
        {"PolicyFileResolver", answerNothing},
    });
    // No dialog to choose a local movie's path: nothing is told.
    nativeProperty(vm, security, "chooseLocalSwfPath", answerNothing);
}

} // namespace vantor::avm1builtins
