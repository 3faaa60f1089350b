// NetConnection: calls to a remoting address are written as Flash Player
// writes them (an AMF0 request) and handed to the host, which sends nothing:
// a preview reaches no network, so no result ever comes back.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAmf0Writer.h"
#include "player/SwfAvm1.h"
#include "player/SwfAvm1StopTexts.h"

namespace vantor::avm1builtins {

namespace {

struct ConnectionState : SwfAvm1NativeState {
    QString uri;
    bool local = false; // connect(null): connected to nothing, for playing files
    int calls = 0; // a call with a responder is answered at "/1", "/2" ...
};

ConnectionState *connectionOf(const V &self)
{
    return self.isObject() ? dynamic_cast<ConnectionState *>(self.o->state.get()) : nullptr;
}

V netConnectionConstructor(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!vm.constructing() || !self.isObject())
        return V();
    self.o->state = std::make_unique<ConnectionState>();
    return V(); // built in script in Flash Player: nothing is given back
}

V netConnectionConnect(SwfAvm1 &vm, const V &self, const Args &a)
{
    ConnectionState *c = connectionOf(self);
    if (!c)
        return V::boolean(false);
    c->local = a.isEmpty() || a[0].isNil();
    c->uri = c->local ? QString() : vm.toString(a[0]);
    return V::boolean(true);
}

// The AMF0 request of one call: no headers, one message to the method.
QByteArray request(SwfAvm1 &vm, const QString &method, const QString &responseUri, const Args &values, bool &ok)
{
    SwfAmf0Writer body(vm);
    body.values(values);
    SwfAmf0Writer w(vm);
    w.u16(0); // AMF0
    w.u16(0); // headers
    w.u16(1); // messages
    w.shortString(method.toUtf8());
    w.shortString(responseUri.toUtf8());
    w.u32(quint32(body.bytes().size()));
    ok = body.ok();
    return w.bytes() + body.bytes();
}

V netConnectionCall(SwfAvm1 &vm, const V &self, const Args &a)
{
    ConnectionState *c = connectionOf(self);
    if (!c || a.isEmpty() || c->uri.isEmpty())
        return V();
    const bool answered = arg(a, 1).isObject();
    const QString responseUri = answered ? QStringLiteral("/%1").arg(++c->calls) : QStringLiteral("null");
    bool ok = true;
    const QByteArray body = request(vm, vm.toString(a[0]), responseUri, a.mid(2), ok);
    if (!ok) {
        vm.fail(avm1stop::tooLargeCall());
        return V();
    }
    vm.grow(body.size());
    vm.host().postRequest(c->uri, QStringLiteral("application/x-amf"), body);
    return V();
}

V netConnectionClose(SwfAvm1 &, const V &self, const Args &)
{
    if (ConnectionState *c = connectionOf(self)) {
        c->uri.clear();
        c->local = false;
    }
    return V();
}

// A connection to nothing tells its address as the text "null", its
// protocol as "rtmp"; one to a server its address and no protocol.
V netConnectionUri(SwfAvm1 &, const V &self, const Args &)
{
    const ConnectionState *c = connectionOf(self);
    if (c && c->local)
        return V::string(QStringLiteral("null"));
    return c && !c->uri.isEmpty() ? V::string(c->uri) : V();
}

V netConnectionProtocol(SwfAvm1 &, const V &self, const Args &)
{
    const ConnectionState *c = connectionOf(self);
    return c && c->local ? V::string(QStringLiteral("rtmp")) : V();
}

V netConnectionIsConnected(SwfAvm1 &, const V &self, const Args &)
{
    // A server is never reached from the preview.
    const ConnectionState *c = connectionOf(self);
    return V::boolean(c && c->local);
}

} // namespace

void installNetConnection(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *np = classPrototype(vm, g, "NetConnection", netConnectionConstructor);
    installMethods(vm, np, {
        {"connect", netConnectionConnect, 1}, {"call", netConnectionCall, 2}, {"close", netConnectionClose},
    });
    nativeProperty(vm, np, "uri", netConnectionUri);
    nativeProperty(vm, np, "protocol", netConnectionProtocol);
    nativeProperty(vm, np, "isConnected", netConnectionIsConnected);
}

} // namespace vantor::avm1builtins
