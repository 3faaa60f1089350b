// The clips scripts act on: their objects, properties, bounds, frames, dragging, and the event and button action records.
#include "player/SwfAvm1.h"

#include "player/SwfAvm1Frame.h"

#include "player/SwfDisplayList.h"
#include "swf/SWFClipProperty.h"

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
        SwfAvm1Object *proto = clipProto;
        if (SwfAvm1Object *ctor = classOf(clip)) {
            const SwfAvm1Value p = getMember(SwfAvm1Value::object(ctor), QStringLiteral("prototype"));
            if (p.isObject())
                proto = p.o;
        }
        SwfAvm1Object *o = m_heap.make(SwfAvm1Object::Clip, proto);
        o->clip = clip;
        clip->script = o;
    }
    return clip->script;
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

SwfTimelineInstance *SwfAvm1::childClip(SwfTimelineInstance *clip, const QString &name) const
{
    if (!clip || name.isEmpty())
        return nullptr;
    const Qt::CaseSensitivity cs = m_version < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (auto &[depth, item] : clip->items)
        if (item.children && item.character && item.character->kind == SwfCharacter::Sprite
            && item.name.compare(name, cs) == 0)
            return item.children.get();
    return nullptr;
}

QString SwfAvm1::targetPath(SwfTimelineInstance *clip, bool slash) const
{
    QStringList names;
    for (SwfTimelineInstance *c = clip; c && c->parent && names.size() < 64; c = c->parent)
        names.prepend(c->owner ? c->owner->name : QString());
    if (slash)
        return u'/' + names.join(u'/');
    names.prepend(QStringLiteral("_level0"));
    return names.join(u'.');
}

QTransform SwfAvm1::worldMatrix(SwfTimelineInstance *clip) const
{
    QTransform m;
    for (SwfTimelineInstance *c = clip; c && c->owner; c = c->parent)
        m = m * c->owner->matrix;
    return m;
}

QRectF SwfAvm1::localBounds(SwfTimelineInstance *clip, int nesting) const
{
    QRectF r;
    if (!clip || nesting > SwfInstanceBudget::MaxNesting)
        return r;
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
            b = static_cast<const SwfMorphChar *>(item.character)->startBounds;
            break;
        default:
            b = localBounds(item.children.get(), nesting + 1);
            break;
        }
        if (!b.isNull())
            r = r.isNull() ? item.matrix.mapRect(b) : r.united(item.matrix.mapRect(b));
    }
    return r;
}

QRectF SwfAvm1::clipBounds(SwfTimelineInstance *clip) const
{
    const QRectF b = localBounds(clip, 0);
    return clip && clip->owner ? clip->owner->matrix.mapRect(b) : b;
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
    case clipprop::FramesLoaded:
        return V::number(clip->frameCount());
    case clipprop::Width:
        return V::number(clipBounds(clip).width() / 20);
    case clipprop::Height:
        return V::number(clipBounds(clip).height() / 20);
    case clipprop::Target:
        return V::string(targetPath(clip, true));
    case clipprop::XMouse:
    case clipprop::YMouse: {
        const QPointF p = worldMatrix(clip).inverted().map(m_host.mouse());
        return V::number(std::round((index == clipprop::XMouse ? p.x() : p.y()) / 20));
    }
    default:
        return itemProperty(itemOf(clip), index);
    }
}

SwfAvm1Value SwfAvm1::itemProperty(SwfDisplayItem *item, int index)
{
    using V = SwfAvm1Value;
    const QTransform m = item ? item->matrix : QTransform();
    const bool scripted = item && item->scripted.set && item->scripted.made == m;
    switch (index) {
    case clipprop::X:
        return V::number(m.dx() / 20);
    case clipprop::Y:
        return V::number(m.dy() / 20);
    case clipprop::XScale:
        return V::number(scripted ? item->scripted.xscale : std::hypot(m.m11(), m.m12()) * 100);
    case clipprop::YScale:
        return V::number(scripted ? item->scripted.yscale : std::hypot(m.m21(), m.m22()) * 100);
    case clipprop::Alpha:
        return V::number(item ? item->cx.mult[3] * 100 : 100);
    case clipprop::Visible:
        return m_version < 5 ? V::number(item && !item->visible ? 0 : 1) : V::boolean(!item || item->visible);
    case clipprop::Rotation:
        return V::number(scripted ? item->scripted.rotation : std::atan2(m.m12(), m.m11()) * 180 / M_PI);
    case clipprop::Name:
        return V::string(item ? item->name : QString());
    case clipprop::DropTarget:
    case clipprop::Url:
        return V::string(QString());
    case clipprop::HighQuality:
        return V::number(m_quality == QLatin1String("BEST") ? 2 : m_quality == QLatin1String("LOW") ? 0 : 1);
    case clipprop::FocusRect:
        return m_version < 6 ? V::number(m_focusRect ? 1 : 0) : V::boolean(m_focusRect);
    case clipprop::SoundBufTime:
        return V::number(m_soundBufTime);
    case clipprop::Quality:
        return V::string(m_quality);
    default:
        return {};
    }
}

void SwfAvm1::setScaleOrRotation(SwfDisplayItem &item, int index, double n)
{
    // The values as set are kept; the matrix gets what it can draw.
    QTransform &m = item.matrix;
    SwfDisplayItem::ScriptedScale &s = item.scripted;
    if (!s.set || s.made != m) {
        s.xscale = std::hypot(m.m11(), m.m12()) * 100;
        s.yscale = std::hypot(m.m21(), m.m22()) * 100 * (m.determinant() < 0 ? -1 : 1);
        s.rotation = std::atan2(m.m12(), m.m11()) * 180 / M_PI;
    }
    if (index == clipprop::XScale)
        s.xscale = n;
    else if (index == clipprop::YScale)
        s.yscale = n;
    else {
        double r = std::fmod(n, 360.0); // the infinities come out as NaN, as in Flash Player
        s.rotation = r > 180 ? r - 360 : r < -180 ? r + 360 : r;
    }
    constexpr double MaxScale = 1e6;
    auto drawable = [](double v, double limit) { return std::isfinite(v) ? qBound(-limit, v, limit) : 0.0; };
    const double sx = drawable(s.xscale, MaxScale) / 100, sy = drawable(s.yscale, MaxScale) / 100;
    const double rot = drawable(s.rotation, 360) * M_PI / 180;
    m = QTransform(sx * std::cos(rot), sx * std::sin(rot), -sy * std::sin(rot), sy * std::cos(rot), m.dx(), m.dy());
    s.made = m;
    s.set = true;
}

void SwfAvm1::setClipProperty(SwfTimelineInstance *clip, int index, const SwfAvm1Value &value)
{
    if (SwfDisplayItem *item = itemOf(clip))
        setItemProperty(item, clipBounds(clip), index, value);
}

void SwfAvm1::setItemProperty(SwfDisplayItem *item, const QRectF &bounds, int index, const SwfAvm1Value &value)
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
        if (!q.isEmpty())
            m_quality = q;
        return;
    }
    if (index == clipprop::FocusRect && value.isObject()) {
        m_focusRect = false; // an object is not asked for its value
        return;
    }
    // Only valueOf is asked, and undefined and null are no number whatever the version.
    SwfAvm1Value primitive = value.isObject() ? callMethod(value, QStringLiteral("valueOf"), {}) : value;
    const double n = primitive.isObject() || primitive.isNil() ? NaN : toNumber(primitive);
    if (std::isnan(n))
        return; // not a number: the property keeps its value
    QTransform &m = item->matrix;
    switch (index) {
    case clipprop::X:
    case clipprop::Y: {
        // Positions are whole twips.
        const double twips = storedInt(n * 20);
        m = QTransform(m.m11(), m.m12(), m.m21(), m.m22(), index == clipprop::X ? twips : m.dx(),
                       index == clipprop::Y ? twips : m.dy());
        if (item->scripted.set)
            item->scripted.made = m;
        break;
    }
    case clipprop::XScale:
    case clipprop::YScale:
    case clipprop::Rotation:
        setScaleOrRotation(*item, index, n);
        break;
    case clipprop::Alpha: {
        // Alpha is kept in 1/256 steps.
        constexpr double Steps = 256;
        item->cx.mult[3] = double(qint16(storedInt(n * Steps / 100))) / Steps;
        break;
    }
    case clipprop::Visible:
        item->visible = n != 0;
        break;
    case clipprop::Width:
    case clipprop::Height: {
        const double now = index == clipprop::Width ? bounds.width() : bounds.height();
        if (now <= 0 || !std::isfinite(n))
            break;
        const double scale = itemProperty(item, index == clipprop::Width ? clipprop::XScale : clipprop::YScale).n;
        setScaleOrRotation(*item, index == clipprop::Width ? clipprop::XScale : clipprop::YScale,
                           scale * n * 20 / now);
        break;
    }
    case clipprop::HighQuality:
        m_quality = n >= 2 ? QStringLiteral("BEST") : n == 0 ? QStringLiteral("LOW") : QStringLiteral("HIGH");
        break;
    case clipprop::FocusRect:
        m_focusRect = n != 0;
        break;
    case clipprop::SoundBufTime:
        m_soundBufTime = storedInt(n);
        break;
    default:
        break; // read-only
    }
}

void SwfAvm1::gotoFrame(SwfTimelineInstance *clip, int frame, bool play)
{
    if (!clip || !clip->timeline())
        return;
    clip->gotoFrame(qBound(0, frame, clip->frameCount() - 1));
    m_host.setPlaying(*clip, play);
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
        if (condition & 0x0008) // release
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
        if (key ? ((cond >> 9) & 0x7F) == key : (cond & condition & 0x01FF) != 0)
            out << QByteArray(p + i + 4, end - i - 4);
        if (next == 0)
            break;
        i += next;
    }
    return out;
}

} // namespace vantor
