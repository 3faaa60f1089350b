// XMLSocket: a connection that carries text messages, each ended by a 0
// byte, both ways. Connections go through the transport the player was
// given; without one each fails, answering onConnect(false).
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfSocketTransport.h"
#include "platform/codepage.h"

#include <functional>

namespace vantor::avm1builtins {

namespace {

constexpr int NotConnected = -1;
// Bytes an incoming message may grow to before the connection is dropped.
constexpr qsizetype MaxPendingBytes = 16 * 1024 * 1024;
// A movie played from a file is its own host under this name.
const char *const OwnHost = "localhost";

// How long a connection may take, in milliseconds, until a script says otherwise.
constexpr double DefaultTimeout = 20000;

struct SocketState : SwfAvm1NativeState {
    int connection = NotConnected;
    double timeout = DefaultTimeout; // kept as a 32-bit unsigned number
    bool connected = false; // onConnect(true) was heard
    QByteArray pending;     // a message not yet ended by its 0 byte
};

SocketState *stateOf(const V &self)
{
    return self.isObject() ? dynamic_cast<SocketState *>(self.o->state.get()) : nullptr;
}

QByteArray encoded(SwfAvm1 &vm, const QString &text)
{
    return vm.version() >= 6 ? text.toUtf8() : codepage::toAnsi(text);
}

QString decoded(SwfAvm1 &vm, const QByteArray &bytes)
{
    return vm.version() >= 6 ? QString::fromUtf8(bytes) : codepage::fromAnsi(bytes.constData(), int(bytes.size()));
}

// A subclass's super() sees undefined, as from Flash Player.
V socketConstructor(SwfAvm1 &vm, const V &self, const Args &)
{
    if (vm.constructing() && self.isObject())
        self.o->state = std::make_unique<SocketState>();
    return V();
}

// The movie closes its side: the transport forgets the connection and the
// object is no longer ticked; onClose is only for the other side closing.
void drop(SwfAvm1 &vm, SwfAvm1Object *o, SocketState &s)
{
    if (s.connection != NotConnected)
        if (SwfSocketTransport *t = vm.host().sockets())
            t->close(s.connection);
    s.connection = NotConnected;
    s.connected = false;
    s.pending.clear();
    vm.socketOpen(o, false);
}

void deliverConnect(SwfAvm1 &vm, SwfAvm1Object *into, const QByteArray &, bool)
{
    SocketState *s = stateOf(V::object(into));
    const bool ok = s && s->connection != NotConnected;
    if (ok) {
        s->connected = true;
        vm.socketOpen(into, true);
    }
    vm.callMethod(V::object(into), QStringLiteral("onConnect"), {V::boolean(ok)});
}

V socketConnect(SwfAvm1 &vm, const V &self, const Args &a)
{
    SocketState *s = stateOf(self);
    if (!s)
        return V();
    drop(vm, self.o, *s);
    const V host = arg(a, 0);
    const QString name = host.type == V::Undefined || host.type == V::Null ? QString::fromLatin1(OwnHost)
                                                                             : vm.toString(host);
    const int port = vm.toInt32(arg(a, 1));
    SwfSocketTransport *t = vm.host().sockets();
    s->connection = t ? t->open(name, port) : NotConnected;
    // Whether it worked is heard once the frame's scripts have run.
    vm.defer(self.o, deliverConnect);
    return V::boolean(s->connection != NotConnected);
}

V socketSend(SwfAvm1 &vm, const V &self, const Args &a)
{
    SocketState *s = stateOf(self);
    if (!s || !s->connected || a.isEmpty())
        return V();
    const QString text = vm.toString(a[0]);
    if (vm.throwing() || vm.aborted() || !s->connected)
        return V();
    if (SwfSocketTransport *t = vm.host().sockets())
        t->write(s->connection, encoded(vm, text) + '\0');
    return V();
}

V socketClose(SwfAvm1 &vm, const V &self, const Args &)
{
    if (SocketState *s = stateOf(self))
        drop(vm, self.o, *s);
    return V();
}

V socketTimeout(SwfAvm1 &, const V &self, const Args &)
{
    const SocketState *s = stateOf(self);
    return s ? V::number(s->timeout) : V();
}

V socketSetTimeout(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (stateOf(self)) {
        const double t = double(quint32(vm.toInt32(arg(a, 0))));
        if (SocketState *s = stateOf(self)) // the conversion may have run a script
            s->timeout = t;
    }
    return V();
}

// What arrives by default: the message parsed as XML, given to onXML.
V socketOnData(SwfAvm1 &vm, const V &self, const Args &a)
{
    const V xml = vm.getMember(V::object(vm.global()), QStringLiteral("XML"));
    if (!xml.isObject())
        return V();
    const V doc = vm.construct(xml, {arg(a, 0)});
    if (vm.throwing() || vm.aborted())
        return V();
    vm.callMethod(self, QStringLiteral("onXML"), {doc});
    return V();
}

// Each message ended by a 0 byte goes to onData; a handler that closes
// the socket hears no more.
using Handler = std::function<void(const QString &name, const Args &args)>;

void deliverMessages(SwfAvm1 &vm, SwfAvm1Object *o, SocketState &s, const QByteArray &bytes, const Handler &call)
{
    s.pending += bytes;
    const int connection = s.connection;
    qsizetype end;
    while (s.connection == connection && !vm.aborted() && (end = s.pending.indexOf('\0')) >= 0) {
        const QByteArray message = s.pending.left(end);
        s.pending.remove(0, end + 1);
        call(QStringLiteral("onData"), {V::string(decoded(vm, message))});
    }
    if (s.connection == connection && s.pending.size() > MaxPendingBytes)
        drop(vm, o, s);
}

} // namespace

void installXmlSocket(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *sp = classPrototype(vm, g, "XMLSocket", socketConstructor);
    installMethods(vm, sp, {
        {"connect", socketConnect, 2}, {"send", socketSend, 1}, {"close", socketClose}, {"onData", socketOnData, 1},
        // The other handlers are there, doing nothing, until a script gives its own.
        {"onConnect", answerNothing}, {"onClose", answerNothing}, {"onXML", answerNothing},
    });
    nativeProperty(vm, sp, "timeout", socketTimeout, socketSetTimeout, 0);
}

} // namespace vantor::avm1builtins

namespace vantor {

using avm1builtins::SocketState;

void SwfAvm1::socketOpen(SwfAvm1Object *socket, bool open)
{
    m_sockets.removeAll(socket);
    if (open && socket)
        m_sockets.append(socket);
}

void SwfAvm1::tickSockets()
{
    SwfSocketTransport *t = m_host.sockets();
    const QVector<SwfAvm1Object *> open = m_sockets; // handlers close and connect
    for (SwfAvm1Object *o : open) {
        SocketState *s = avm1builtins::stateOf(SwfAvm1Value::object(o));
        if (!t || !s || !m_sockets.contains(o) || s->connection == avm1builtins::NotConnected) {
            m_sockets.removeAll(o);
            continue;
        }
        bool peerOpen = true;
        const QByteArray bytes = t->read(s->connection, peerOpen);
        grow(bytes.size());
        auto handler = [this, o](const QString &name, const QVector<SwfAvm1Value> &args) {
            m_unwind = false;
            callMethod(SwfAvm1Value::object(o), name, args);
            m_unwind = false;
        };
        const int connection = s->connection;
        avm1builtins::deliverMessages(*this, o, *s, bytes, handler);
        if (m_aborted)
            return;
        if (peerOpen || s->connection != connection)
            continue;
        avm1builtins::drop(*this, o, *s);
        handler(QStringLiteral("onClose"), {});
    }
}

} // namespace vantor
