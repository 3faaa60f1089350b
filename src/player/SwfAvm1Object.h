#pragma once
// An AVM1 object: its own properties in the order they were made (names
// compared case-blind while code below SWF 7 runs), its prototype, and what makes it special
// (a function's code or native, an array's elements, a wrapped primitive, the
// clip it stands for). The runner's heap owns every object.
#include "player/SwfAvm1Value.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>
#include <vector>

namespace vantor {

class SwfAvm1;
class SwfTimelineInstance;
class SwfTextField;
struct SwfTextFormat;

// A built-in function: self is `this`, args the arguments in order.
using SwfAvm1Native = SwfAvm1Value (*)(SwfAvm1 &vm, const SwfAvm1Value &self, const QVector<SwfAvm1Value> &args);

// What makes an object a node of an XML tree (XMLNode, XML): its children
// are kept in `elements` and its parent in `primitive`.
struct SwfAvm1XmlNode {
    enum Type { Element = 1, Text = 3 };
    int type = Element;
    QString name;  // null for a text node and the document
    QString value; // null for an element
    SwfAvm1Object *attributes = nullptr;
    SwfAvm1Object *childNodes = nullptr; // the array scripts see, made on first use
};

// What a built-in class keeps beside an object out of the scripts' sight
// (a Sound's samples); it names the objects it holds for the collector.
struct SwfAvm1NativeState {
    virtual ~SwfAvm1NativeState() = default;
    virtual void references(std::vector<SwfAvm1Object *> &out) const { Q_UNUSED(out) }
};

// A function the movie defined (DefineFunction or DefineFunction2).
struct SwfAvm1Function {
    QString name;
    QByteArray code; // the body's action records
    QStringList params;
    QVector<int> paramRegisters; // DefineFunction2: 0 = by name
    bool function2 = false;
    int registerCount = 4;
    int flags = 0; // DefineFunction2's preload and suppress flags
    QStringList pool; // the constant pool at its definition
    int version = 0;  // the SWF version of the code that defined it
    SwfAvm1Object *definedOn = nullptr; // the clip whose code defined it: timeline actions act on it
    QVector<SwfAvm1Object *> scope; // the scope chain it closes over, outermost first
};

class SwfAvm1Object {
public:
    enum Kind { Plain, Function, Array, Boxed, Date, Clip, TextField, TextFormat };
    enum Flag { DontEnum = 1, DontDelete = 2, ReadOnly = 4 };

    struct Property {
        QString name;
        SwfAvm1Value value;
        int flags = 0;
        SwfAvm1Object *getter = nullptr, *setter = nullptr; // addProperty
    };

    SwfAvm1Object(Kind k, SwfAvm1Object *prototype, const bool *caseBlind);
    ~SwfAvm1Object();

    Kind kind;
    SwfAvm1Object *proto; // __proto__
    std::unique_ptr<SwfAvm1Function> script;
    std::unique_ptr<SwfAvm1XmlNode> xml;
    std::unique_ptr<SwfAvm1NativeState> state;
    SwfAvm1Native native = nullptr;
    Kind instanceKind = Plain;        // what `new` on this function makes
    QVector<SwfAvm1Value> elements;   // Array
    // Array: a length set past what the elements can hold (negative, or
    // beyond the largest array), which then stands instead of their count.
    std::optional<qint32> lengthBeyond;
    // Array: the numbered members in the order they were made, kept from the
    // first one made below the last (for-in meets them in this order);
    // empty while that order is the numbers' own.
    QVector<qint32> madeOrder;
    SwfAvm1Value primitive;           // Boxed; Date: its time in ms
    SwfTimelineInstance *clip = nullptr; // Clip: null once the clip is gone
    SwfTextField *textField = nullptr;   // TextField: null once the field is gone
    std::unique_ptr<SwfTextFormat> format; // TextFormat
    QVector<SwfAvm1Object *> interfaces; // a prototype: what ImplementsOp said its class implements
    bool isSuper = false; // `super`: primitive holds the `this` it calls with
    // super: how many prototypes above its `this` the method's home is; the
    // home is found anew at each use, as the chain may change under it.
    int superDepth = 0;
    // Object.watch: a function asked for each new value of a property.
    struct Watch {
        QString name;
        SwfAvm1Object *callback;
        SwfAvm1Value data;
    };
    QVector<Watch> watches;
    bool marked = false;

    bool isCallable() const { return kind == Function && (script || native); }

    // Own properties only.
    Property *find(const QString &name);
    const Property *find(const QString &name) const;
    // Sets (or makes) an own property; flags only for a new one.
    Property &set(const QString &name, const SwfAvm1Value &value, int flags = 0);
    bool remove(const QString &name);
    // Every own property goes (a clip that shows another movie starts afresh).
    void clearProperties();
    const QVector<Property> &properties() const { return m_props; }
    QVector<Property> &properties() { return m_props; }

private:
    int indexOf(const QString &name) const;
    // Makes the index of one rule current; each is built at its first use,
    // so a movie of one version keeps only the one it looks names up by.
    void makeCurrent(bool blind) const;
    void reindex();

    enum IndexFlag { ExactIndex = 1, BlindIndex = 2 };
    QVector<Property> m_props;
    mutable QHash<QString, int> m_index;      // by the name as made
    mutable QHash<QString, int> m_blindIndex; // by the name case-folded: the first made of those that fold alike
    mutable int m_current = 0;                // which of the two are current
    const bool *m_caseBlind;                  // the heap's rule of the running code
};

} // namespace vantor
