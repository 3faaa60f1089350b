// Text fields as scripts reach them: by name in their clip, their script
// objects, the placement properties they share with clips, and the variable
// a field shows.
#include "player/SwfAvm1.h"

#include "player/SwfAvm1BuiltinSupport.h"
#include "player/SwfAvm1Frame.h"
#include "player/SwfAvm1TextFormats.h"

#include "player/SwfDisplayList.h"
#include "player/SwfTextField.h"
#include "swf/format/SWFClipProperty.h"
#include "swf/format/SWFTwips.h"

#include <cmath>

namespace vantor {

using namespace avm1detail;

namespace {

// The field's bounds as its parent sees them: each corner placed on whole twips.
QRectF shownBounds(const SwfTextField &field)
{
    const QRectF &b = field.edit.bounds;
    if (!field.item)
        return b;
    const QTransform &m = field.item->matrix;
    double left = 0, right = 0, top = 0, bottom = 0;
    bool first = true;
    for (const QPointF &corner : {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight()}) {
        const QPointF p = m.map(corner);
        const double x = std::round(p.x()), y = std::round(p.y());
        left = first ? x : std::min(left, x);
        right = first ? x : std::max(right, x);
        top = first ? y : std::min(top, y);
        bottom = first ? y : std::max(bottom, y);
        first = false;
    }
    return QRectF(left, top, right - left, bottom - top);
}

// How far from its placement a field's _x and _y stand: its bounds' top
// left, scaled as the field is (in whole twips).
QPointF boundsOffset(const SwfTextField &field)
{
    const QRectF &b = field.edit.bounds;
    if (!field.item)
        return b.topLeft();
    const QTransform &m = field.item->matrix;
    return QPointF(std::trunc(std::hypot(m.m11(), m.m12()) * b.left()), std::trunc(std::hypot(m.m21(), m.m22()) * b.top()));
}

} // namespace

SwfTextField *SwfAvm1::childTextField(SwfTimelineInstance *clip, const QString &name) const
{
    if (!clip || name.isEmpty())
        return nullptr;
    const Qt::CaseSensitivity cs = m_version < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (auto &[depth, item] : clip->items)
        if (item.textField && item.name.compare(name, cs) == 0)
            return item.textField.get();
    return nullptr;
}

SwfAvm1Object *SwfAvm1::textFieldObject(SwfTextField *field)
{
    if (!field)
        return nullptr;
    if (!field->script) {
        SwfAvm1Object *o = m_heap.make(SwfAvm1Object::TextField, textFieldProto ? textFieldProto : objectProto);
        o->textField = field;
        field->script = o;
        // Each field tells its listeners what is typed into it (onChanged),
        // itself the first of them.
        constexpr int Hidden = SwfAvm1Object::DontEnum;
        o->set(QStringLiteral("_listeners"), SwfAvm1Value::object(newArray({SwfAvm1Value::object(o)})), Hidden);
        method(o, "addListener", avm1builtins::broadcasterAddListener, 1);
        method(o, "removeListener", avm1builtins::broadcasterRemoveListener, 1);
        method(o, "broadcastMessage", avm1builtins::broadcasterBroadcastMessage, 1);
    }
    return field->script;
}

QString SwfAvm1::textFieldPath(SwfTextField *field) const
{
    const QString name = field->item ? field->item->name : QString();
    return targetPath(field->parent, false) + u'.' + name;
}

void SwfAvm1::fieldBroadcast(SwfAvm1Object *field, const QString &event)
{
    if (field && !m_aborted)
        callMethod(SwfAvm1Value::object(field), QStringLiteral("broadcastMessage"),
                   {SwfAvm1Value::string(event), SwfAvm1Value::object(field)});
}

SwfAvm1Value SwfAvm1::textFieldMember(SwfTextField *field, const QString &name, bool &found)
{
    using V = SwfAvm1Value;
    found = true;
    SwfDisplayItem *item = field->item;
    const int index = propertyIndex(name);
    const QRectF bounds = shownBounds(*field);
    switch (index) {
    case clipprop::X:
    case clipprop::Y: {
        // A field stands where its bounds begin, as far in as its scale takes them.
        const QPointF at = (item ? QPointF(item->matrix.dx(), item->matrix.dy()) : QPointF()) + boundsOffset(*field);
        return V::number((index == clipprop::X ? at.x() : at.y()) / SwfTwipsPerPixel);
    }
    case clipprop::Width:
        return V::number(bounds.width() / SwfTwipsPerPixel);
    case clipprop::Height:
        return V::number(bounds.height() / SwfTwipsPerPixel);
    case clipprop::Target:
        return V::string(targetPath(field->parent, true) + u'/' + (item ? item->name : QString()));
    case clipprop::CurrentFrame:
    case clipprop::TotalFrames:
    case clipprop::FramesLoaded:
    case clipprop::DropTarget:
        return {};
    case clipprop::XMouse:
    case clipprop::YMouse: {
        QTransform m = worldMatrix(field->parent);
        if (item)
            m = item->matrix * m;
        const QPointF p = m.inverted().map(m_host.mouse());
        return V::number(std::round((index == clipprop::XMouse ? p.x() : p.y()) / SwfTwipsPerPixel));
    }
    case -1:
        break;
    default:
        return itemProperty(item, index);
    }
    const Qt::CaseSensitivity cs = m_version < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (name.compare(QLatin1String("_parent"), cs) == 0)
        return V::object(clipObject(field->parent));
    if (name.compare(QLatin1String("_root"), cs) == 0)
        return V::object(clipObject(&m_root));
    if (name.compare(QLatin1String("_global"), cs) == 0)
        return V::object(m_global);
    found = false;
    return {};
}

void SwfAvm1::setTextFieldProperty(SwfTextField *field, int index, const SwfAvm1Value &value)
{
    SwfDisplayItem *item = field->item;
    if (!item)
        return;
    if (index == clipprop::Width || index == clipprop::Height) {
        // A field is resized, not scaled: its own bounds take the size,
        // and a scaled field shows them scaled.
        const double n = toNumber(value);
        if (std::isnan(n) || std::isinf(n) || n < 0)
            return;
        const double twips = std::round(n * SwfTwipsPerPixel);
        item->scriptTransformed = true; // the timeline no longer moves or sizes it
        if (index == clipprop::Width)
            field->edit.bounds.setWidth(twips);
        else
            field->edit.bounds.setHeight(twips);
        field->relayout();
        return;
    }
    if (index == clipprop::X || index == clipprop::Y) {
        const double n = toNumber(value);
        if (std::isnan(n) || std::isinf(n))
            return;
        QTransform &m = item->matrix;
        item->scriptTransformed = true;
        const QPointF offset = boundsOffset(*field);
        const double x = index == clipprop::X ? std::trunc(n * SwfTwipsPerPixel) - offset.x() : m.dx();
        const double y = index == clipprop::Y ? std::trunc(n * SwfTwipsPerPixel) - offset.y() : m.dy();
        m = QTransform(m.m11(), m.m12(), m.m21(), m.m22(), x, y);
        return;
    }
    if (index == clipprop::Target || index == clipprop::XMouse || index == clipprop::YMouse)
        return;
    setItemProperty(item, field->edit.bounds, index, value, field->script);
}

namespace {

// Names a field's variable is looked up by: from its clip, as timeline code of that clip would.
void clipFrame(SwfAvm1Object *owner, SwfAvm1Object *global, QVector<SwfAvm1Object *> &scope, SwfAvm1Object *&target,
               SwfAvm1Object *&original, SwfAvm1Value &self)
{
    scope = {global, owner};
    target = original = owner;
    self = SwfAvm1Value::object(owner);
}

} // namespace

void SwfAvm1::setTextFieldVariable(SwfTextField *field, const SwfAvm1Value &value)
{
    if (!field || field->edit.variableName.isEmpty() || !field->parent)
        return;
    Frame f;
    clipFrame(clipObject(field->parent), m_global, f.scope, f.target, f.original, f.self);
    assign(f, field->edit.variableName, value);
}

void SwfAvm1::syncTextField(SwfTextField *field)
{
    if (!field || field->edit.variableName.isEmpty() || !field->parent)
        return;
    Frame f;
    clipFrame(clipObject(field->parent), m_global, f.scope, f.target, f.original, f.self);
    const SwfAvm1Value v = lookup(f, field->edit.variableName);
    if (v.type == SwfAvm1Value::Undefined) {
        // A variable not yet set takes the field's own text: an html
        // field's html text, as it was defined while it is unchanged. A
        // plain field without text leaves it unmade.
        if (!field->edit.html && field->text().isEmpty())
            return;
        const QString own = field->edit.html && !field->html.isNull() ? field->html
                                                                      : avm1builtins::variableText(*field);
        if (field->edit.html)
            field->variableShown = own;
        assign(f, field->edit.variableName, SwfAvm1Value::string(own));
        return;
    }
    const QString shown = toString(v);
    if (field->edit.html) {
        // An html field reads its variable as html text.
        if (shown != field->variableShown) {
            avm1builtins::readHtmlText(*this, *field, shown);
            field->variableShown = shown;
        }
    } else if (shown != field->text()) {
        field->setText(shown);
    }
}

SwfTextField *SwfAvm1::duplicateTextField(SwfTextField *field, const QString &name, int depth)
{
    constexpr int MaxDepth = 2130690045;
    if (!field || !field->item || !field->parent || depth < 0 || depth > MaxDepth)
        return nullptr;
    // Copied first: a copy placed at the source's own depth replaces the source.
    const SwfDisplayItem &src = *field->item;
    const quint16 id = src.charId;
    const QTransform matrix = src.matrix;
    const SwfCxForm cx = src.cx;
    const SwfEditTextChar scriptMade = field->edit;
    SwfTimelineInstance *parent = field->parent;
    const SwfCharacter *defined = m_movie.character(id);
    const bool fromMovie = defined && defined->kind == SwfCharacter::EditText;
    SwfDisplayItem *item = parent->placeCharacter(fromMovie ? id : 0, depth, name, matrix, cx);
    if (!item)
        return nullptr;
    SwfTextField *copy = item->textField ? item->textField.get() : parent->attachTextField(*item, scriptMade);
    syncTextField(copy);
    return copy;
}

void SwfAvm1::syncTextFields(SwfTimelineInstance &clip)
{
    // The fields are gathered first: a watcher the assignment asks may
    // change the display list, and a field gone leaves its object empty.
    QVector<SwfAvm1Object *> fields;
    gatherTextFields(clip, fields, 0);
    for (SwfAvm1Object *o : fields)
        if (o->textField && !m_aborted)
            syncTextField(o->textField);
}

void SwfAvm1::gatherTextFields(SwfTimelineInstance &clip, QVector<SwfAvm1Object *> &out, int nesting)
{
    if (nesting > SwfInstanceBudget::MaxNesting)
        return;
    for (auto &[depth, item] : clip.items) {
        if (item.textField && !item.textField->edit.variableName.isEmpty())
            out.push_back(textFieldObject(item.textField.get()));
        else if (item.children)
            gatherTextFields(*item.children, out, nesting + 1);
    }
}

namespace {

// The key codes a field edits or moves its caret with.
enum EditKey { Backspace = 8, Enter = 13, End = 35, Home = 36, Left = 37, Right = 39, Delete = 46 };
constexpr int FirstTypedCharacter = 32, DeleteCharacter = 127;

// Whether restrict lets c be typed: ranges "a-z", a "^" excluding what
// follows it (and another including again), "\\" escaping the next
// character; a string of exclusions alone lets everything else in, and
// an empty one nothing.
bool restrictAllows(const QString &restrict, QChar c)
{
    if (restrict.isNull())
        return true;
    if (restrict.isEmpty())
        return false;
    bool including = true, anyIncluded = false, included = false, excluded = false;
    for (qsizetype i = 0; i < restrict.size(); ++i) {
        QChar from = restrict[i];
        if (from == u'^') {
            including = !including;
            continue;
        }
        if (from == u'\\' && i + 1 < restrict.size())
            from = restrict[++i];
        QChar to = from;
        if (i + 2 < restrict.size() && restrict[i + 1] == u'-') {
            to = restrict[i + 2];
            if (to == u'\\' && i + 3 < restrict.size())
                to = restrict[++i + 2];
            i += 2;
        }
        const bool in = c >= from && c <= to;
        if (including) {
            anyIncluded = true;
            included = included || in;
        } else {
            excluded = excluded || in;
        }
    }
    return !excluded && (included || !anyIncluded);
}

// The character restrict lets in for c: c, or c in the other case.
std::optional<QChar> restricted(const QString &restrict, QChar c)
{
    if (restrictAllows(restrict, c))
        return c;
    for (QChar other : {c.toUpper(), c.toLower()})
        if (other != c && restrictAllows(restrict, other))
            return other;
    return std::nullopt;
}

// What a key does to a field: replaces begin .. end with text (edits), or
// only moves the caret there (a caret of -1: the key is none of the field's).
struct Edit {
    int begin = 0, end = 0;
    QString text;
    bool edits = false;
    int caret = 0;
};

Edit editFor(const SwfTextField &t, int keyCode, int ascii)
{
    const int begin = t.selectionBegin, end = t.selectionEnd, n = t.length();
    const bool empty = begin == end;
    Edit e;
    e.begin = begin;
    e.end = end;
    switch (keyCode) {
    case Left: e.caret = empty ? qMax(0, begin - 1) : begin; return e;
    case Right: e.caret = empty ? qMin(n, end + 1) : end; return e;
    case Home: e.caret = 0; return e;
    case End: e.caret = n; return e;
    case Backspace:
        e.begin = empty ? qMax(0, begin - 1) : begin;
        e.edits = true;
        return e;
    case Delete:
        e.end = empty ? qMin(n, end + 1) : end;
        e.edits = true;
        return e;
    default: break;
    }
    if (keyCode == Enter || ascii == '\r' || ascii == '\n') {
        if (!t.edit.multiline)
            return Edit{begin, end, QString(), false, -1};
        e.text = QStringLiteral("\r");
    } else if (ascii >= FirstTypedCharacter && ascii != DeleteCharacter && ascii <= 0xFFFF) {
        const std::optional<QChar> c = restricted(t.restrict, QChar(char16_t(ascii)));
        if (!c)
            return Edit{begin, end, QString(), false, -1};
        e.text = QString(*c);
    } else {
        return Edit{begin, end, QString(), false, -1};
    }
    // maxChars counts the text the edit leaves.
    if (t.edit.maxLength > 0 && n - (end - begin) + e.text.size() > t.edit.maxLength)
        return Edit{begin, end, QString(), false, -1};
    e.edits = true;
    return e;
}

} // namespace

bool SwfAvm1::typeIntoFocusedField(int keyCode, int ascii)
{
    if (!isTextField(focused) || !focused->textField || focused->textField->edit.readOnly)
        return false;
    SwfAvm1Object *object = focused;
    SwfTextField &t = *object->textField;
    syncTextField(&t);
    const Edit e = editFor(t, keyCode, ascii);
    if (!e.edits) {
        if (e.caret < 0)
            return false;
        t.select(e.caret, e.caret);
        return true;
    }
    if (e.begin == e.end && e.text.isEmpty())
        return true; // nothing to erase
    t.replaceText(e.begin, e.end, e.text);
    const int caret = e.begin + int(e.text.size());
    t.select(caret, caret);
    // The variable follows what is typed, and the field's listeners hear of it.
    setTextFieldVariable(&t, SwfAvm1Value::string(avm1builtins::variableText(t)));
    if (t.edit.html)
        t.variableShown = avm1builtins::variableText(t);
    if (object->textField)
        fieldBroadcast(object, QStringLiteral("onChanged"));
    return true;
}

} // namespace vantor
