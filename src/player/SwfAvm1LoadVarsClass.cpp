// LoadVars: variables as URL-encoded text, loaded from a file beside the
// movie; sending them anywhere is not offered.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "platform/codepage.h"

#include <QStringDecoder>

#include <algorithm>

namespace vantor::avm1builtins {

namespace {

// How many bytes follow a lead byte, and what the sum of a sequence's bytes
// (each shifted by six) carries beyond its code point, by the sequence's
// length. The player decodes without checking the following bytes, so a
// byte that begins no sequence stands for itself (U+0080..U+00BF) and a
// lead byte swallows whatever follows it; a sequence cut short at the end
// of the text gives nothing.
int followingBytes(quint8 lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    return lead < 0xFC ? 4 : 5;
}
constexpr quint32 SequenceOffsets[] = {0x00000000u, 0x00003080u, 0x000E2080u,
                                       0x03C82080u, 0xFA082080u, 0x82082080u};
constexpr quint32 LastBmpCodePoint = 0xFFFF;
constexpr quint32 LastCodePoint = 0x10FFFF;

// The byte order marks a loaded file may begin with.
const QByteArray Utf8Mark("\xEF\xBB\xBF", 3);
const QByteArray Utf16BigEndianMark("\xFE\xFF", 2);
const QByteArray Utf16LittleEndianMark("\xFF\xFE", 2);

bool readsUnicode(SwfAvm1 &vm)
{
    if (vm.version() < 6)
        return false;
    const SwfAvm1Object::Property *system = vm.global()->find(QStringLiteral("System"));
    return !(system && system->value.isObject()
             && vm.toBool(vm.getMember(system->value, QStringLiteral("useCodepage"))));
}

} // namespace

QString playerUtf8(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const int extra = followingBytes(quint8(bytes[i]));
        if (i + extra >= bytes.size())
            break; // cut short by the end of the text
        quint32 c = 0;
        for (int k = 0; k <= extra; ++k)
            c = (c << 6) + quint8(bytes[i + k]);
        c -= SequenceOffsets[extra];
        i += extra + 1;
        if (c <= LastBmpCodePoint)
            out += QChar(char16_t(c));
        else if (c <= LastCodePoint)
            out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
        else
            out += QChar::ReplacementCharacter;
    }
    return out;
}

QString decodedText(SwfAvm1 &vm, const QByteArray &bytes)
{
    return readsUnicode(vm) ? playerUtf8(bytes) : codepage::fromAnsi(bytes);
}

QString loadedText(SwfAvm1 &vm, const QByteArray &file)
{
    // Text ends at a NUL byte, as the player's strings do (a UTF-16 file's
    // NULs are halves of its characters).
    const bool utf16 = readsUnicode(vm) && (file.startsWith(Utf16BigEndianMark) || file.startsWith(Utf16LittleEndianMark));
    const qsizetype nul = utf16 ? -1 : file.indexOf('\0');
    const QByteArray bytes = nul < 0 ? file : file.first(nul);
    if (!readsUnicode(vm))
        return codepage::fromAnsi(bytes);
    if (bytes.startsWith(Utf16BigEndianMark) || bytes.startsWith(Utf16LittleEndianMark)) {
        QStringDecoder utf16(bytes.startsWith(Utf16BigEndianMark) ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
        return utf16.decode(bytes.mid(2));
    }
    return playerUtf8(bytes.startsWith(Utf8Mark) ? bytes.mid(Utf8Mark.size()) : bytes);
}

namespace {

constexpr int HexBase = 16;

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return u >= u'A' && u <= u'F' ? u - u'A' + 10 : -1;
}

// One name or value of URL-encoded text: "+" is a space, each run of %XX
// escapes is bytes in the encoding loaded text is read in, the other
// characters stand for themselves, as does a "%" that begins no escape.
QString unescapedComponent(SwfAvm1 &vm, const QString &text)
{
    QString out;
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int high = text[i] == u'%' && i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = high < 0 ? -1 : hexDigit(text[i + 2]);
        if (low >= 0) {
            bytes += char(high * HexBase + low);
            i += 2;
            continue;
        }
        if (!bytes.isEmpty())
            out += decodedText(vm, std::exchange(bytes, {}));
        out += text[i] == u'+' ? QChar(u' ') : text[i];
    }
    if (!bytes.isEmpty())
        out += decodedText(vm, bytes);
    return out;
}

// Letters and digits as they are, every other byte of the encoding loaded
// text is read in as %XX, so that decode gives back what toString wrote.
QString escapedComponent(SwfAvm1 &vm, const QString &text)
{
    const QByteArray bytes = readsUnicode(vm) ? text.toUtf8() : codepage::toAnsi(text);
    QString out;
    for (const char ch : bytes) {
        const uchar c = uchar(ch);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            out += QChar(c);
        else
            out += QStringLiteral("%%1").arg(c, 2, HexBase, QLatin1Char('0')).toUpper();
    }
    return out;
}

} // namespace

void decodeVariableText(SwfAvm1 &vm, SwfAvm1Object *into, const QString &text)
{
    for (const QString &pair : text.split(u'&')) {
        const qsizetype eq = pair.indexOf(u'=');
        if (pair.isEmpty() || eq == 0 || vm.aborted())
            continue;
        const QString name = unescapedComponent(vm, eq < 0 ? pair : pair.left(eq));
        const QString value = eq < 0 ? QString() : unescapedComponent(vm, pair.mid(eq + 1));
        vm.setMember(V::object(into), name, V::string(value));
    }
}

namespace {

V loadVarsConstructor(SwfAvm1 &vm, const V &self, const Args &)
{
    return vm.constructing() ? self : V();
}

V loadVarsToString(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!self.isObject())
        return V();
    // In the order a for-in loop sees them, last made first.
    QStringList names = vm.enumerate(self);
    std::reverse(names.begin(), names.end());
    QStringList pairs;
    for (const QString &name : names) {
        const QString value = vm.toString(vm.getMember(self, name));
        if (vm.throwing() || vm.aborted())
            return V();
        pairs << escapedComponent(vm, name) + u'=' + escapedComponent(vm, value);
    }
    return V::string(pairs.join(u'&'));
}

V loadVarsDecode(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!self.isObject() || a.isEmpty())
        return V();
    const QString text = vm.toString(a[0]);
    if (!vm.throwing() && !vm.aborted())
        decodeVariableText(vm, self.o, text);
    return V();
}

// A load starts with loaded false; a loader that has no such member yet is
// given a hidden one, so that toString and a for-in loop do not list it.
void markNotLoaded(SwfAvm1 &vm, const V &loader)
{
    const QString name = QStringLiteral("loaded");
    if (loader.o->find(name))
        vm.setMember(loader, name, V::boolean(false));
    else
        loader.o->set(name, V::boolean(false), K::DontEnum | K::DontDelete);
}

V loadVarsLoad(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!self.isObject() || a.isEmpty())
        return V::boolean(false);
    markNotLoaded(vm, self);
    startByteCount(vm, self);
    vm.loadData(self.o, vm.toString(a[0]));
    return V::boolean(true);
}

// What arrives from load: the pairs become properties, then onLoad(success);
// undefined or null is a load that failed.
V loadVarsOnData(SwfAvm1 &vm, const V &self, const Args &a)
{
    const bool ok = !arg(a, 0).isNil();
    if (ok) {
        loadVarsDecode(vm, self, a);
        vm.setMember(self, QStringLiteral("loaded"), V::boolean(true));
    }
    vm.callMethod(self, QStringLiteral("onLoad"), {V::boolean(ok)});
    return V();
}

// sendAndLoad(url, target, method): what the server answers loads into the
// target as its load would; a target that is no object sends nothing.
V loadVarsSendAndLoad(SwfAvm1 &vm, const V &, const Args &a)
{
    const V target = arg(a, 1);
    if (!target.isObject())
        return V::boolean(false);
    const QString url = vm.toString(arg(a, 0));
    markNotLoaded(vm, target);
    startByteCount(vm, target);
    vm.loadData(target.o, url);
    return V::boolean(true);
}

} // namespace

void installLoadVars(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *lp = classPrototype(vm, g, "LoadVars", loadVarsConstructor);
    installMethods(vm, lp, {
        {"toString", loadVarsToString}, {"decode", loadVarsDecode, 1}, {"load", loadVarsLoad, 1},
        {"onData", loadVarsOnData, 1}, {"send", answerFalse, 2}, {"sendAndLoad", loadVarsSendAndLoad, 3},
        // The handler a loader has until a script gives it its own.
        {"onLoad", answerNothing, 1}, {"addRequestHeader", answerNothing, 2},
    });
    installLoadCounters(vm, lp);
}

void startByteCount(SwfAvm1 &, const V &self)
{
    if (!self.isObject())
        return;
    self.o->set(QString::fromLatin1(BytesLoadedMember), V::number(0), K::DontEnum).value = V::number(0);
    self.o->set(QString::fromLatin1(BytesTotalMember), V(), K::DontEnum).value = V();
}

V getBytesLoadedMethod(SwfAvm1 &vm, const V &self, const Args &)
{ return self.isObject() ? vm.getMember(self, QString::fromLatin1(BytesLoadedMember)) : V(); }

V getBytesTotalMethod(SwfAvm1 &vm, const V &self, const Args &)
{ return self.isObject() ? vm.getMember(self, QString::fromLatin1(BytesTotalMember)) : V(); }

void installLoadCounters(SwfAvm1 &vm, SwfAvm1Object *proto)
{
    vm.method(proto, "getBytesLoaded", getBytesLoadedMethod);
    vm.method(proto, "getBytesTotal", getBytesTotalMethod);
    // What send and sendAndLoad would name the data as.
    proto->set(QStringLiteral("contentType"), V::string(QStringLiteral("application/x-www-form-urlencoded")),
               K::DontEnum);
}

} // namespace vantor::avm1builtins
