// The clips scripts act on: their objects, properties, bounds, frames, dragging, and the event and button action records.
#include "player/SwfAvm1.h"

#include "player/SwfAvm1Frame.h"

#include "player/SwfDisplayList.h"
#include "player/SwfDisplayTransform.h"
#include "player/SwfDrawing.h"
#include "swf/format/SWFButtonCondition.h"
#include "swf/format/SWFClipProperty.h"
#include "swf/format/SWFTwips.h"

#include <QtEndian>
#include <cmath>
#include <limits>

namespace vantor {

using namespace avm1detail;

SwfAvm1Object *SwfAvm1::clipObject(SwfTimelineInstance *clip)
{
    if (!clip)
        return nullptr;
    if (!clip->script) {
        SwfAvm1Object *proto = clip->timeline() || !buttonProto ? clipProto : buttonProto;
        if (SwfAvm1Object *ctor = classOf(clip)) {
            const SwfAvm1Value p = getMember(SwfAvm1Value::object(ctor), QStringLiteral("prototype"));
            if (p.isObject())
                proto = p.o;
        }
        SwfAvm1Object *o = reattached(clip);
        if (!o)
            o = m_heap.make(SwfAvm1Object::Clip, proto);
        o->proto = proto;
        o->clip = clip;
        clip->script = o;
    }
    return clip->script;
}

// A reference to a clip holds its path: once the clip has gone, the next clip
// made on that path is the one it names (names fold by case below SWF 7).
QString SwfAvm1::detachedKey(SwfTimelineInstance *clip) const
{
    const QString path = targetPath(clip, false);
    return m_version < CaseSensitiveVersion ? path.toLower() : path;
}

void SwfAvm1::detachClip(SwfTimelineInstance *clip)
{
    constexpr qsizetype MaxDetached = 256; // references kept for clips that went
    if (!clip || !clip->script || !clip->owner)
        return;
    if (!clip->leaving() && clip->parent && clip->parent->collectActions && SwfTimelineInstance::hearsUnload(*clip))
        return; // kept, readable, for its unload handlers: detached as it goes
    if (m_detachedByPath.size() >= MaxDetached)
        m_detachedByPath.clear();
    SwfAvm1Object *o = clip->script;
    o->clearProperties(); // the clip's variables go with it
    m_detachedByPath.insert(detachedKey(clip), o);
}

void SwfAvm1::detachAt(SwfTimelineInstance *parent, int depth)
{
    if (!parent)
        return;
    const auto it = parent->items.find(depth);
    if (it != parent->items.end() && it->second.children)
        detachClip(it->second.children.get());
}

SwfAvm1Object *SwfAvm1::reattached(SwfTimelineInstance *clip)
{
    if (m_detachedByPath.isEmpty())
        return nullptr;
    const auto it = m_detachedByPath.find(detachedKey(clip));
    if (it == m_detachedByPath.end())
        return nullptr;
    SwfAvm1Object *o = it.value();
    m_detachedByPath.erase(it);
    return o->clip ? nullptr : o; // still showing its old clip: not free to name another
}

int SwfAvm1::propertyIndex(const QString &name)
{
    if (!name.startsWith(u'_'))
        return -1;
    for (int i = 0; i < clipprop::Count; ++i)
        if (name.compare(QLatin1String(clipprop::Names[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

SwfDisplayItem *SwfAvm1::namedChild(SwfTimelineInstance *clip, const QString &name, int kind) const
{
    if (!clip || name.isEmpty())
        return nullptr;
    const Qt::CaseSensitivity cs = m_version < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (auto &[depth, item] : clip->items)
        if (item.children && item.character && item.character->kind == kind && item.name.compare(name, cs) == 0)
            return &item;
    return nullptr;
}

SwfTimelineInstance *SwfAvm1::childClip(SwfTimelineInstance *clip, const QString &name) const
{
    SwfDisplayItem *item = namedChild(clip, name, SwfCharacter::Sprite);
    return item ? item->children.get() : nullptr;
}

SwfTimelineInstance *SwfAvm1::parentClip(SwfTimelineInstance *clip) const
{
    SwfTimelineInstance *up = clip ? clip->parent : nullptr;
    if (m_version >= 6)
        return up;
    for (int i = 0; up && !up->timeline() && i < SwfInstanceBudget::MaxNesting; ++i)
        up = up->parent;
    return up && up->timeline() ? up : nullptr;
}

QString SwfAvm1::targetPath(SwfTimelineInstance *clip, bool slash) const
{
    QStringList names;
    SwfTimelineInstance *c = clip;
    for (; c && c->parent && names.size() < 64; c = c->parent)
        names.prepend(c->owner ? c->owner->name : QString());
    const int level = c && !c->parent ? c->level : 0;
    const QString top = QStringLiteral("_level") + QString::number(level);
    if (slash) // the root of level 0 is "/", that of the others their name
        return level == 0 ? u'/' + names.join(u'/') : names.isEmpty() ? top : top + u'/' + names.join(u'/');
    names.prepend(top);
    return names.join(u'.');
}

QTransform SwfAvm1::worldMatrix(SwfTimelineInstance *clip) const
{
    // Each clip's content moved by its scroll rect, then placed in its parent.
    QTransform m;
    for (SwfTimelineInstance *c = clip; c && c->owner; c = c->parent)
        m = m * SwfDisplayTransform::scrollShift(c->owner->scrollRectShown) * c->owner->matrix;
    return m;
}

QTransform SwfAvm1::placedMatrix(SwfTimelineInstance *clip) const
{
    return clip && clip->owner ? clip->owner->matrix * worldMatrix(clip->parent) : QTransform();
}

QRectF SwfAvm1::localBounds(SwfTimelineInstance *clip, int nesting) const
{
    QRectF r;
    if (!clip || nesting > SwfInstanceBudget::MaxNesting)
        return r;
    // A scroll rect's window stands for the clip's bounds, whatever it holds.
    if (const SwfDisplayItem *item = itemOf(clip); item && item->scrollRectShown)
        return SwfDisplayTransform::scrollWindow(*item->scrollRectShown);
    if (clip->drawing)
        r = clip->drawing->bounds();
    for (const auto &[depth, item] : clip->items) {
        if (!item.character)
            continue;
        QRectF b;
        switch (item.character->kind) {
        case SwfCharacter::Shape:
            b = static_cast<const SwfShapeChar *>(item.character)->shape.bounds;
            break;
        case SwfCharacter::Text:
            b = static_cast<const SwfTextChar *>(item.character)->bounds;
            break;
        case SwfCharacter::EditText:
            b = static_cast<const SwfEditTextChar *>(item.character)->bounds;
            break;
        case SwfCharacter::Morph:
            b = static_cast<const SwfMorphChar *>(item.character)->boundsAt(item.ratio);
            break;
        default:
            b = localBounds(item.children.get(), nesting + 1);
            break;
        }
        if (!b.isNull()) {
            const QRectF mapped = SwfDisplayTransform::mapBounds(item.matrix, b);
            r = r.isNull() ? mapped : r.united(mapped);
        }
    }
    return r;
}

double SwfAvm1::emptyBoundsCorner() const
{
    // The largest coordinate twips hold, in pixels, or that rounded up.
    constexpr double RoundedUp = 0x8000000 / double(SwfTwipsPerPixel);
    return m_emptyBoundsRounded ? RoundedUp : LargestBoundsCorner;
}

void SwfAvm1::noteBoundsCall()
{
    constexpr int RoundingVersion = 8;
    if (m_version >= RoundingVersion)
        m_emptyBoundsRounded = true;
}

QRectF SwfAvm1::clipBounds(SwfTimelineInstance *clip) const
{
    const QRectF b = localBounds(clip, 0);
    return clip && clip->owner ? SwfDisplayTransform::mapBounds(clip->owner->matrix, b) : b;
}

namespace {

// A number as Flash Player stores it in a 32-bit integer: what does not fit
// (the infinities, NaN, huge values) becomes the lowest integer.
qint32 storedInt(double n)
{
    constexpr double Low = -2147483648.0, High = 2147483647.0;
    return std::isfinite(n) && n >= Low && n <= High ? qint32(n) : std::numeric_limits<qint32>::min();
}

// The quality a script names; empty for a name that is none.
QString qualityName(const QString &s)
{
    for (const char *q : {"LOW", "MEDIUM", "HIGH", "BEST"})
        if (s.compare(QLatin1String(q), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(q);
    return QString();
}

} // namespace

SwfDisplayItem *SwfAvm1::itemOf(SwfTimelineInstance *clip) const
{
    if (!clip)
        return nullptr;
    return clip->owner ? clip->owner : clip == &m_root ? m_rootItem.get() : nullptr;
}

SwfAvm1Value SwfAvm1::clipProperty(SwfTimelineInstance *clip, int index)
{
    using V = SwfAvm1Value;
    switch (index) {
    case clipprop::CurrentFrame:
        return V::number(clip->currentFrame() + 1);
    case clipprop::TotalFrames:
        return V::number(clip->frameCount());
    case clipprop::FramesLoaded:
        return V::number(clip->timeline() ? clip->timeline()->framesLoaded() : clip->frameCount());
    case clipprop::Width:
        return V::number(clipBounds(clip).width() / SwfTwipsPerPixel);
    case clipprop::Height:
        return V::number(clipBounds(clip).height() / SwfTwipsPerPixel);
    case clipprop::Target:
        return V::string(targetPath(clip, true));
    case clipprop::Name: // a level has the name scripts gave it
        return V::string(itemOf(clip) ? itemOf(clip)->name : clip->levelName);
    case clipprop::Url:
        return V::string(clip->movie().url);
    case clipprop::XMouse:
    case clipprop::YMouse: {
        const QPointF p = worldMatrix(clip).inverted().map(m_host.mouse());
        return V::number(std::round((index == clipprop::XMouse ? p.x() : p.y()) / SwfTwipsPerPixel));
    }
    default:
        return itemProperty(itemOf(clip), index);
    }
}

SwfAvm1Value SwfAvm1::itemProperty(SwfDisplayItem *item, int index)
{
    using V = SwfAvm1Value;
    const QTransform m = item ? item->matrix : QTransform();
    const SwfDisplayTransform::Parts parts = item ? SwfDisplayTransform::parts(*item) : SwfDisplayTransform::Parts();
    switch (index) {
    case clipprop::X:
        return V::number(m.dx() / SwfTwipsPerPixel);
    case clipprop::Y:
        return V::number(m.dy() / SwfTwipsPerPixel);
    case clipprop::XScale:
        return V::number(parts.xscale * 100);
    case clipprop::YScale:
        return V::number(parts.yscale * 100);
    case clipprop::Alpha:
        return V::number(item ? item->cx.mult[3] * 100 : 100);
    case clipprop::Visible:
        return m_version < 5 ? V::number(item && !item->visible ? 0 : 1) : V::boolean(!item || item->visible);
    case clipprop::Rotation:
        return V::number(parts.rotation);
    case clipprop::Name:
        return V::string(item ? item->name : QString());
    case clipprop::Url:
    case clipprop::DropTarget:
        return V::string(QString());
    case clipprop::HighQuality:
        return V::number(m_quality == QLatin1String("BEST") ? 2 : m_quality == QLatin1String("LOW") ? 0 : 1);
    case clipprop::FocusRect:
        if (m_version < 6 || !item || item == m_rootItem.get())
            return globalFocusRect();
        return item->focusRect ? V::boolean(*item->focusRect) : V::null();
    case clipprop::SoundBufTime:
        return V::number(m_soundBufTime);
    case clipprop::Quality:
        return V::string(m_quality);
    default:
        return {};
    }
}

double SwfAvm1::settableNumber(const SwfAvm1Value &value)
{
    // Only valueOf is asked, and undefined and null are no number whatever
    // the version: NaN, which leaves a property as it is.
    const SwfAvm1Value primitive = value.isObject() ? callMethod(value, QStringLiteral("valueOf"), {}) : value;
    if (primitive.isObject() || primitive.isNil())
        return std::numeric_limits<double>::quiet_NaN();
    return toNumber(primitive);
}

void SwfAvm1::setClipProperty(SwfTimelineInstance *clip, int index, const SwfAvm1Value &value)
{
    SwfDisplayItem *item = itemOf(clip);
    if (!item) {
        if (clip && index == clipprop::Name) // a level takes a name, and stays where the stage is
            clip->levelName = toString(value);
        else if (index == clipprop::FocusRect)
            setGlobalFocusRect(value);
        return;
    }
    if (index == clipprop::FocusRect && item == m_rootItem.get()) {
        setGlobalFocusRect(value);
        return;
    }
    setItemProperty(item, localBounds(clip, 0), index, value, clip->script);
}

void SwfAvm1::setItemProperty(SwfDisplayItem *item, const QRectF &local, int index, const SwfAvm1Value &value,
                              SwfAvm1Object *object)
{
    // Names are texts: an object gives its toString, when that is a string.
    auto text = [&] {
        if (value.isObject()) {
            const SwfAvm1Value s = callMethod(value, QStringLiteral("toString"), {});
            return s.type == SwfAvm1Value::String ? s.s : QStringLiteral("[type Object]");
        }
        const bool nan = value.type == SwfAvm1Value::Number && std::isnan(value.n);
        return nan && m_version >= 7 ? QStringLiteral("0") : toString(value);
    };
    if (index == clipprop::Name) {
        item->name = text();
        return;
    }
    if (index == clipprop::Quality) {
        const QString q = qualityName(text());
        if (!q.isEmpty()) {
            m_quality = q;
            m_qualityByScript = true;
        }
        return;
    }
    if (index == clipprop::FocusRect) {
        if (m_version < 6 || item == m_rootItem.get())
            setGlobalFocusRect(value);
        else if (value.type == SwfAvm1Value::Undefined || value.type == SwfAvm1Value::Null)
            item->focusRect.reset();
        else
            item->focusRect = toBool(value);
        return;
    }
    const double n = settableNumber(value);
    if (std::isnan(n))
        return; // not a number: the property keeps its value
    QTransform &m = item->matrix;
    switch (index) {
    case clipprop::X:
    case clipprop::Y:
    case clipprop::XScale:
    case clipprop::YScale:
    case clipprop::Rotation:
    case clipprop::Alpha:
    case clipprop::Width:
    case clipprop::Height:
        item->scriptTransformed = true; // the timeline no longer moves it
        break;
    default:
        break;
    }
    switch (index) {
    case clipprop::X:
    case clipprop::Y: {
        // Positions are whole twips.
        const double twips = storedInt(n * SwfTwipsPerPixel);
        m = QTransform(m.m11(), m.m12(), m.m21(), m.m22(), index == clipprop::X ? twips : m.dx(),
                       index == clipprop::Y ? twips : m.dy());
        break;
    }
    case clipprop::XScale:
        SwfDisplayTransform::setXScale(*item, n / 100);
        break;
    case clipprop::YScale:
        SwfDisplayTransform::setYScale(*item, n / 100);
        break;
    case clipprop::Rotation:
        SwfDisplayTransform::setRotation(*item, n);
        break;
    case clipprop::Alpha: {
        // Alpha is kept in 1/256 steps.
        constexpr double Steps = 256;
        item->cx.mult[3] = double(qint16(storedInt(n * Steps / 100))) / Steps;
        break;
    }
    case clipprop::Visible:
        item->visible = n != 0;
        if (!item->visible)
            hidden(object);
        break;
    case clipprop::Width:
        SwfDisplayTransform::setWidth(*item, local, n * SwfTwipsPerPixel);
        break;
    case clipprop::Height:
        SwfDisplayTransform::setHeight(*item, local, n * SwfTwipsPerPixel);
        break;
    case clipprop::HighQuality:
        m_quality = n >= 2 ? QStringLiteral("BEST") : n == 0 ? QStringLiteral("LOW") : QStringLiteral("HIGH");
        m_qualityByScript = true;
        break;
    case clipprop::SoundBufTime:
        m_soundBufTime = storedInt(n);
        break;
    default:
        break; // read-only
    }
}

SwfAvm1Value SwfAvm1::globalFocusRect() const
{
    return m_version < 6 ? SwfAvm1Value::number(m_focusRect ? 1 : 0) : SwfAvm1Value::boolean(m_focusRect);
}

void SwfAvm1::setGlobalFocusRect(const SwfAvm1Value &v)
{
    if (v.type == SwfAvm1Value::Undefined || v.type == SwfAvm1Value::Null)
        return;
    // An object is not asked for its value: it hides the rectangle. Not a
    // number leaves it as it is; anything else but 0 shows it.
    const double n = v.isObject() ? 0 : toNumber(v);
    if (!std::isnan(n))
        m_focusRect = n != 0;
}

void SwfAvm1::gotoFrame(SwfTimelineInstance *clip, int frame, bool play)
{
    if (!clip || !clip->timeline())
        return;
    m_host.setPlaying(*clip, play);
    // A frame past the last shows the last one without running its actions.
    const int last = clip->frameCount() - 1;
    clip->gotoFrame(qBound(0, frame, last), frame <= last);
}

void SwfAvm1::stepFrame(SwfTimelineInstance *clip, int by)
{
    if (!clip || !clip->timeline())
        return;
    const int frame = clip->currentFrame() + by;
    if (frame >= 0 && frame < clip->frameCount())
        gotoFrame(clip, frame, false);
}

int SwfAvm1::frameOf(SwfTimelineInstance *clip, const SwfAvm1Value &frame)
{
    if (!clip || !clip->timeline())
        return -1;
    if (frame.type == SwfAvm1Value::String && std::isnan(SwfAvm1Value::parseNumber(frame.s, 7))) {
        const auto &labels = clip->timeline()->labels;
        const auto it = labels.constFind(frame.s);
        if (it != labels.cend())
            return it.value();
        for (auto l = labels.cbegin(); l != labels.cend(); ++l) // labels are case-blind
            if (l.key().compare(frame.s, Qt::CaseInsensitive) == 0)
                return l.value();
        return -1;
    }
    const double n = toNumber(frame);
    if (std::isnan(n) || n < 1 || n > 65536)
        return -1;
    return int(n) - 1; // 1-based in scripts
}

void SwfAvm1::startDrag(SwfAvm1Object *clip, bool lockCenter, const QRectF &constraint)
{
    if (!clip || !clip->clip || !clip->clip->owner)
        return;
    m_drag = clip;
    m_dragLock = lockCenter;
    m_dragLimit = constraint;
    const QTransform parent = worldMatrix(clip->clip->parent);
    const QPointF mouse = parent.inverted().map(m_host.mouse());
    const QTransform &m = clip->clip->owner->matrix;
    m_dragOffset = lockCenter ? QPointF() : QPointF(m.dx(), m.dy()) - mouse;
}

void SwfAvm1::pointerMoved(const QPointF &stage)
{
    if (!m_drag || !m_drag->clip || !m_drag->clip->owner)
        return;
    const QTransform parent = worldMatrix(m_drag->clip->parent);
    QPointF p = parent.inverted().map(stage) + m_dragOffset;
    if (!m_dragLimit.isNull()) {
        p.setX(qBound(m_dragLimit.left(), p.x(), m_dragLimit.right()));
        p.setY(qBound(m_dragLimit.top(), p.y(), m_dragLimit.bottom()));
    }
    QTransform &m = m_drag->clip->owner->matrix;
    m = QTransform(m.m11(), m.m12(), m.m21(), m.m22(), p.x(), p.y());
}

QVector<QByteArray> SwfAvm1::clipEventActions(const QByteArray &clipActions, int version, quint32 event)
{
    QVector<QByteArray> out;
    const char *p = clipActions.constData();
    const int size = int(clipActions.size());
    const int flagBytes = version <= 5 ? 2 : 4;
    int i = 2 + flagBytes; // reserved, all event flags
    auto flags = [&](int at) -> quint32 {
        return flagBytes == 2 ? qFromLittleEndian<quint16>(p + at) : qFromLittleEndian<quint32>(p + at);
    };
    while (i + flagBytes <= size) {
        const quint32 f = flags(i);
        i += flagBytes;
        if (f == 0 || i + 4 > size)
            break;
        const quint32 length = qFromLittleEndian<quint32>(p + i);
        i += 4;
        if (length > quint32(size - i))
            break;
        int start = i, n = int(length);
        if ((f & 0x20000) && n > 0) { // key press: its key code first
            ++start;
            --n;
        }
        if (f & event)
            out << QByteArray(p + start, n);
        i += int(length);
    }
    return out;
}

QVector<QByteArray> SwfAvm1::buttonActions(const QByteArray &actions, bool conditions, int condition, int key)
{
    QVector<QByteArray> out;
    if (!conditions) {
        if (key)
            return out;
        if (condition & buttoncond::OverDownToOverUp) // DefineButton's actions run on release
            out << actions;
        return out;
    }
    const char *p = actions.constData();
    const int size = int(actions.size());
    int i = 0;
    while (i + 4 <= size) {
        const int next = qFromLittleEndian<quint16>(p + i);
        const int cond = qFromLittleEndian<quint16>(p + i + 2);
        const int end = next == 0 ? size : qMin(size, i + next);
        if (end < i + 4)
            break;
        if (key ? ((cond >> buttoncond::KeyShift) & buttoncond::KeyMask) == key
                : (cond & condition & buttoncond::StateChanges) != 0)
            out << QByteArray(p + i + 4, end - i - 4);
        if (next == 0)
            break;
        i += next;
    }
    return out;
}

} // namespace vantor
