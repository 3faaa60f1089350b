// LocalConnection: a receiver connects under a name; a sender's send(name,
// method, arguments...) calls that method of the receiver at the start of
// the next frame with copies of the arguments. The sender's onStatus hears
// "status" just before that call, or "error" where no one was connected
// under the name at the send or is at the delivery (one that connects in
// between is not called).
// A name without a leading underscore is qualified by the movie's domain,
// which for a movie played from a file is "localhost".
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAmf0Reader.h"
#include "player/SwfAmf0Writer.h"
#include "player/SwfAvm1.h"

namespace vantor::avm1builtins {

namespace {

const char *const LocalDomain = "localhost";
// A message carries at most this much data (its arguments as AMF0); send
// refuses a larger one.
constexpr qsizetype MaxMessageBytes = 40 * 1024;
// The methods of LocalConnection itself, which send may not call.
const char *const ReservedMethods[] = {"send", "connect", "close", "domain", "allowDomain", "allowInsecureDomain",
                                       "onStatus"};

QString fullName(const QString &name)
{
    return name.startsWith(u'_') || name.contains(u':') ? name : QLatin1String(LocalDomain) + u':' + name;
}

// Marks an object the constructor made: only such an object connects.
struct ConnectionState : SwfAvm1NativeState {};

V localConnectionConstructor(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!vm.constructing())
        return V();
    if (self.isObject())
        self.o->state = std::make_unique<ConnectionState>();
    return self;
}

// connect(name): a name of its own for the receiver (a text, not converted,
// with no colon in it); undefined on an object LocalConnection did not make.
V localConnectionConnect(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (arg(a, 0).type != V::String || a[0].s.isEmpty() || a[0].s.contains(u':'))
        return V::boolean(false);
    if (!self.isObject() || !dynamic_cast<ConnectionState *>(self.o->state.get()))
        return V();
    return V::boolean(vm.connectLocal(fullName(a[0].s), self.o));
}

V localConnectionClose(SwfAvm1 &vm, const V &self, const Args &)
{
    if (self.isObject())
        vm.closeLocal(self.o);
    return {};
}

V localConnectionDomain(SwfAvm1 &, const V &, const Args &)
{ return V::string(QString::fromLatin1(LocalDomain)); }

V localConnectionSend(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!self.isObject() || a.size() < 2 || a[0].type != V::String || a[1].type != V::String || a[0].s.isEmpty()
        || a[1].s.isEmpty())
        return V::boolean(false);
    for (const char *reserved : ReservedMethods)
        if (a[1].s == QLatin1String(reserved))
            return V::boolean(false);
    // The arguments travel as AMF0, as between two players: the receiver
    // gets copies as they were at the send (functions and clips undefined,
    // objects of registered classes of their class again).
    SwfAmf0Writer written(vm);
    written.values(a.mid(2));
    if (!written.ok() || written.bytes().size() > MaxMessageBytes)
        return V::boolean(false);
    SwfAmf0Reader read(vm, written.bytes());
    vm.sendLocal({self.o, fullName(a[0].s), a[1].s, read.values()});
    return V::boolean(true);
}

} // namespace

void installLocalConnection(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *proto = classPrototype(vm, g, "LocalConnection", localConnectionConstructor);
    installMethods(vm, proto, {
        {"connect", localConnectionConnect, 1}, {"close", localConnectionClose}, {"domain", localConnectionDomain},
        {"send", localConnectionSend, 2},
    });
}

} // namespace vantor::avm1builtins

namespace vantor {

namespace {

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

bool SwfAvm1::connectLocal(const QString &name, SwfAvm1Object *receiver)
{
    constexpr int MaxReceivers = 1000;
    for (const auto &[taken, who] : m_localReceivers)
        if (sameName(taken, name) || who == receiver)
            return false;
    if (m_localReceivers.size() >= MaxReceivers)
        return false;
    m_localReceivers.append({name, receiver});
    return true;
}

void SwfAvm1::closeLocal(SwfAvm1Object *receiver)
{
    m_localReceivers.removeIf([receiver](const auto &r) { return r.second == receiver; });
}

SwfAvm1Object *SwfAvm1::localReceiver(const QString &name) const
{
    for (const auto &[taken, who] : m_localReceivers)
        if (sameName(taken, name))
            return who;
    return nullptr;
}

void SwfAvm1::sendLocal(const LocalMessage &m)
{
    constexpr int MaxMessages = 10000;
    if (m_localMessages.size() >= MaxMessages)
        return;
    m_localMessages.append(m);
    m_localMessages.last().heard = localReceiver(m.name) != nullptr;
}

void SwfAvm1::tickLocalConnections()
{
    const QVector<LocalMessage> messages = std::exchange(m_localMessages, {});
    for (const LocalMessage &m : messages) {
        if (m_aborted)
            return;
        SwfAvm1Object *receiver = m.heard ? localReceiver(m.name) : nullptr;
        SwfAvm1Object *info = newObject();
        info->set(QStringLiteral("level"), SwfAvm1Value::string(receiver ? QStringLiteral("status") : QStringLiteral("error")));
        m_unwind = false;
        callMethod(SwfAvm1Value::object(m.sender), QStringLiteral("onStatus"), {SwfAvm1Value::object(info)});
        m_unwind = false;
        // The receiver found is called even where the sender's handler closed it.
        if (receiver)
            callMethod(SwfAvm1Value::object(receiver), m.method, m.args);
        m_unwind = false;
    }
}

} // namespace vantor
