// The actions on timelines and the movie: frames, targets, clip properties, dragging, trace and addresses.
#include "player/SwfAvm1.h"

#include "player/SwfAvm1Frame.h"

#include "player/SwfAvm1Builtins.h"
#include "player/SwfDisplayList.h"
#include "player/SwfAvm1StopTexts.h"
#include "platform/codepage.h"
#include "swf/format/SWFTwips.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <cmath>
#include <QtEndian>

namespace vantor {

using namespace avm1detail;

namespace {

// Flash Player counts every frame of a movie whose frames have all come as
// loaded up to its limit of frames; beyond it none is.
constexpr int LastLoadedFrame = 16000;

// Whether the frame (from 0) of a clip has come: any up to the limit in a
// movie fully loaded, those whose tags arrived in one still loading.
bool frameHasCome(const SwfTimelineInstance *clip, int frame)
{
    if (frame < 0)
        return true; // before the first frame
    const SwfTimeline *tl = clip ? clip->timeline() : nullptr;
    if (!tl || tl->fullyLoaded())
        return frame <= LastLoadedFrame;
    return frame < tl->framesLoaded();
}

} // namespace

bool SwfAvm1::frameArrived(const SwfAvm1Value &frame, SwfTimelineInstance *target)
{
    using V = SwfAvm1Value;
    // A whole number is the frame (from 1); any other value is read as the
    // text of one. A text that is no whole number (a label, "path:frame")
    // counts as frame 0: whether such a frame has come cannot be told, so
    // it has. The target's own frames count.
    double n = 0;
    if (frame.type == V::Number && std::isfinite(frame.n) && frame.n == std::trunc(frame.n)) {
        n = frame.n;
    } else {
        const QString s = frame.type == V::Number ? V::numberToString(frame.n) : toString(frame);
        const double read = s.isEmpty() || V::isPlayerBlank(s.front()) ? NaN : V::parseFloatText(s, true);
        n = std::isfinite(read) && read == std::trunc(read) ? read : 0;
    }
    const qint32 number = toInt32(n);
    if (number > LastLoadedFrame + 1)
        return false;
    return number < 1 || frameHasCome(target, number - 1);
}

// Frames and targets of the timeline the actions run on.
SwfAvm1::Flow SwfAvm1::timelineAction(Frame &f, int op, [[maybe_unused]] const char *d, [[maybe_unused]] int len,
                              [[maybe_unused]] int &pc)
{
    using V = SwfAvm1Value;
    [[maybe_unused]] const int v = m_version;
    // A tellTarget that named no clip leaves plays and gotos to the root.
    [[maybe_unused]] SwfTimelineInstance *target = frameTarget(f) ? f.target->clip : f.targetLost ? &m_root : nullptr;
    switch (op) {
    case Op::NextFrame:
    case Op::PrevFrame:
        if (target)
            stepFrame(target, op == Op::NextFrame ? 1 : -1);
        break;
    case Op::Play:
    case Op::Stop:
        if (target)
            m_host.setPlaying(*target, op == Op::Play);
        break;
    case Op::SetTarget2: {
        const V t = pop();
        SwfAvm1Object *o = nullptr;
        if (t.isObject() && t.o->kind == SwfAvm1Object::Clip) {
            // A clip is told by its path, so it reaches the clip of its name
            // that is found first (one placed later under the same name is not).
            o = t.o;
            if (o->clip)
                if (SwfAvm1Object *named = resolveTarget(targetPath(o->clip, false), f.original))
                    o = named;
        } else {
            const QString path = toString(t);
            o = path.isEmpty() && !t.isObject() ? f.original : resolveTarget(path, f.original);
        }
        setTarget(f, o);
        break;
    }
    case Op::GotoFrame:
        if (len >= 2 && target)
            gotoFrame(target, qFromLittleEndian<quint16>(d), false);
        break;
    case Op::WaitForFrame: // the frame (from 0) of the target; when it has not come, the next actions are skipped
        if (len >= 3 && !frameHasCome(target, qFromLittleEndian<quint16>(d)))
            skipActions(f, pc, quint8(d[2]));
        break;
    case Op::WaitForFrame2: { // the frame, from the stack
        const V frame = pop();
        if (len >= 1 && !frameArrived(frame, target))
            skipActions(f, pc, quint8(d[0]));
        break;
    }
    case Op::SetTarget: {
        const QString path = text(d, len);
        setTarget(f, path.isEmpty() ? f.original : resolveTarget(path, f.original));
        break;
    }
    case Op::GoToLabel: {
        if (target) {
            const int frame = frameOf(target, V::string(text(d, len)));
            if (frame >= 0)
                gotoFrame(target, frame, false);
        }
        break;
    }
    case Op::Call: { // runs a frame's actions where they are
        // "path:frame" or (from SWF 5) "path.frame": the rightmost colon or dot parts them.
        // A number is a frame of the target.
        const V arg = pop();
        const QString frame = toString(arg);
        QString path, label = frame;
        if (arg.type == V::Number || !splitPath(frame, path, label))
            label = frame;
        SwfAvm1Object *o = path.isEmpty() ? frameTarget(f) : resolveTarget(path, frameTarget(f));
        if (o && o->clip && o->clip->timeline()) {
            const int index = frameOf(o->clip, V::string(label));
            if (index >= 0 && index < o->clip->timeline()->frames.size()) {
                QVector<QByteArray> lists;
                for (const auto &tag : o->clip->timeline()->frames[index])
                    if (tag.kind == SwfControlTag::DoAction)
                        lists << tag.actions;
                for (const QByteArray &code : lists) {
                    if (m_depth >= MaxCallDepth) {
                        fail(avm1stop::callsTooDeep(MaxCallDepth));
                        break;
                    }
                    Frame nf;
                    nf.runOnClip(code, m_global, o, int(m_stack.size()));
                    Frame *outer = m_frame;
                    m_frame = &nf;
                    ++m_depth;
                    int p = 0;
                    exec(nf, 0, nf.size, p);
                    --m_depth;
                    m_frame = outer;
                    m_stack.resize(qMin(m_stack.size(), qsizetype(nf.stackBase)));
                    if (m_unwind || m_aborted)
                        break;
                }
            }
        }
        if (originalLeft(f)) {
            m_result = V();
            return Flow::Return;
        }
        break;
    }
    case Op::GotoFrame2: {
        if (len < 1) {
            fail(avm1stop::truncated(QStringLiteral("GotoFrame2")));
            return Flow::Abort;
        }
        const int flags = quint8(d[0]);
        const int bias = (flags & 2) && len >= 3 ? qFromLittleEndian<quint16>(d + 1) : 0;
        // An object names its frame by its toString.
        const V fv = toPrimitive(pop(), true);
        SwfTimelineInstance *t = target;
        V frameValue = fv;
        if (fv.type == V::String) {
            const int colon = int(fv.s.lastIndexOf(u':'));
            if (colon >= 0) { // "path:frame"
                SwfAvm1Object *o = resolveTarget(fv.s.left(colon), frameTarget(f));
                t = o ? o->clip : nullptr;
                frameValue = V::string(fv.s.mid(colon + 1));
            }
        }
        if (!t)
            break;
        int frame = frameOf(t, frameValue);
        if (frame >= 0) {
            frame += bias;
            gotoFrame(t, frame, flags & 1);
        }
        break;
    }

    default:
        break;
    }
    return Flow::Normal;
}

// Clip properties, clips made and removed, dragging, trace, time and addresses.
SwfAvm1::Flow SwfAvm1::movieAction(Frame &f, int op, [[maybe_unused]] const char *d, [[maybe_unused]] int len,
                              [[maybe_unused]] int &pc)
{
    using V = SwfAvm1Value;
    [[maybe_unused]] const int v = m_version;
    [[maybe_unused]] SwfTimelineInstance *target = frameTarget(f) ? f.target->clip : nullptr;
    switch (op) {
    case Op::ToggleQuality:
        // Flips between drawing with and without antialiasing.
        m_quality = m_quality == QLatin1String("LOW") ? QStringLiteral("HIGH") : QStringLiteral("LOW");
        m_qualityByScript = true;
        break;
    case Op::StopSounds:
    case Op::EndDrag:
        if (op == Op::EndDrag)
            stopDrag();
        if (op == Op::StopSounds)
            m_host.stopSounds();
        break;
    case Op::GetProperty: {
        const int index = propertyNumber(pop());
        const V t = pop();
        SwfAvm1Object *o = clipNamed(f, t);
        push(o && o->clip ? clipProperty(o->clip, index) : V());
        break;
    }
    case Op::SetProperty: {
        const V raw = pop();
        const int index = propertyNumber(pop());
        const V t = pop();
        SwfAvm1Object *o = clipNamed(f, t);
        if (o && o->clip) {
            setClipProperty(o->clip, index, raw);
        } else {
            // With no clip there the value still converts as the property would take it.
            constexpr int Target = 11, Name = 13, DropTarget = 14, Url = 15, Quality = 19;
            if (index == Name || index == Quality)
                toString(raw);
            else if (index != Target && index != DropTarget && index != Url)
                toNumber(raw);
        }
        break;
    }
    case Op::CloneSprite: {
        const double depth = toNumber(pop());
        const QString name = toString(pop());
        SwfAvm1Object *o = clipNamed(f, pop());
        if (o && o->clip) {
            SwfTimelineInstance *c = SwfAvm1Builtins::duplicateClip(*this, o->clip, name, toInt32(depth)); // the compiler adds 16384
            // A registered class constructs the copy at once.
            if (SwfAvm1Object *ctor = c ? classOf(c) : nullptr; ctor && !c->constructed) {
                c->constructed = true;
                call(V::object(ctor), V::object(clipObject(c)), {});
            }
        }
        else if (o && o->textField)
            duplicateTextField(o->textField, name, toInt32(depth));
        break;
    }
    case Op::RemoveSprite: {
        const V t = pop();
        SwfAvm1Object *o = clipNamed(f, t);
        if (o && o->clip)
            SwfAvm1Builtins::removeClip(*this, o->clip);
        break;
    }
    case Op::Trace: {
        // An object whose toString throws is written as [type Object]; the
        // exception then goes on.
        const V value = pop();
        QString text = value.type == V::Undefined ? QStringLiteral("undefined") : toString(value);
        if (throwing())
            text = QStringLiteral("[type Object]");
        m_host.raiseCommand(QStringLiteral("CorvixTrace"), text);
        break;
    }
    case Op::StartDrag: {
        SwfAvm1Object *o = clipNamed(f, pop()); // the target converts first
        // Each flag is set by the 32-bit integer 1 alone (true, "1", 1.5).
        const bool lock = toInt32(toNumber(pop())) == 1;
        const bool constrain = toInt32(toNumber(pop())) == 1;
        QRectF limit;
        if (constrain) {
            const double y2 = toNumber(pop()), x2 = toNumber(pop()), y1 = toNumber(pop()), x1 = toNumber(pop());
            limit = QRectF(QPointF(x1, y1) * SwfTwipsPerPixel, QPointF(x2, y2) * SwfTwipsPerPixel).normalized();
        }
        if (o && o->clip)
            startDrag(o, lock, limit);
        break;
    }
    case Op::RandomNumber: {
        const double n = toNumber(pop());
        const int max = std::isnan(n) ? 0 : int(qBound(0.0, n, 2147483647.0));
        push(V::number(max > 0 ? QRandomGenerator::global()->bounded(max) : 0));
        break;
    }
    case Op::GetTime: // ms since the movie started
        push(V::number(double(m_clock.elapsed())));
        break;
    case Op::GetURL: {
        const int n = int(qstrnlen(d, uint(len)));
        const QString url = text(d, n);
        const QString where = n + 1 < len ? text(d + n + 1, len - n - 1) : QString();
        constexpr int LevelPrefixLength = 6; // "_level"
        if (levelNumber(where) >= 0) // loadMovieNum, unloadMovieNum
            loadMovieInto(url, where, frameTarget(f));
        else if (!(where.startsWith(QLatin1String("_level")) && where.size() > LevelPrefixLength))
            openAddress(url, where); // a level named by no number ("_level1x") opens nothing
        break;
    }
    case Op::GetURL2: {
        const V target = pop();
        const QString where = toString(target), url = toString(pop());
        const int flags = len >= 1 ? quint8(d[0]) : 0;
        const int level = urlLevel(where);
        const QString levelPath = level >= 0 ? QStringLiteral("_level%1").arg(level) : where;
        constexpr int LoadVariables = 0x80, TargetIsClip = 0x40;
        if (url.startsWith(QLatin1String("FSCommand:"), Qt::CaseInsensitive)) {
            m_host.raiseCommand(url.mid(10), where);
        } else if (flags & LoadVariables) {
            // Into a clip by its path, or into a level that is there.
            // A clip or field given as itself is the target, whatever its toString says.
            SwfTimelineInstance *levelHere = level >= 0 ? levelClip(level) : nullptr;
            SwfAvm1Object *into = (flags & TargetIsClip) ? (target.isObject() ? target.o : resolveTarget(where, frameTarget(f)))
                                  : levelHere ? clipObject(levelHere)
                                              : nullptr;
            loadVariables(into, url);
        } else if ((flags & TargetIsClip) || level >= 0) { // loadMovie, unloadMovie, loadMovieNum, unloadMovieNum
            loadMovieInto(url, levelPath, frameTarget(f));
        } else {
            openAddress(url, where);
        }
        break;
    }
    default:
        break;
    }
    return Flow::Normal;
}

int SwfAvm1::urlLevel(const QString &target)
{
    // A GetURL2 target "_level" followed by a number names the level of its
    // whole part ("_level1.0" is 1; "_level" alone, as "_level" + undefined
    // makes it up to SWF 6, is 0); any other text names no level.
    static const QLatin1String prefix("_level");
    if (!target.startsWith(prefix))
        return -1;
    const QString rest = target.mid(prefix.size());
    if (rest.isEmpty())
        return 0;
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(rest).hasMatch())
        return -1;
    const double whole = std::trunc(rest.toDouble());
    constexpr double LastLevel = 0x7FFF;
    return whole >= 0 && whole <= LastLevel ? int(whole) : -1;
}

SwfAvm1Object *SwfAvm1::clipNamed(Frame &f, const SwfAvm1Value &t)
{
    // A clip or field stands for itself; anything else names a target path by its text.
    if (t.isObject() && (t.o->kind == SwfAvm1Object::Clip || t.o->textField))
        return t.o;
    // "" is the current target, none when a tellTarget named no clip.
    const QString path = toString(t);
    return path.isEmpty() ? frameTarget(f) : resolveTarget(path, frameTarget(f));
}

int SwfAvm1::propertyNumber(const SwfAvm1Value &index)
{
    // A number that is none, an infinity or one not above -1 names no
    // property (not _x); any other is cut toward zero.
    const double n = toNumber(index);
    constexpr double FirstNamed = -1, PastAnyProperty = 1 << 16;
    return std::isfinite(n) && n > FirstNamed && n < PastAnyProperty ? int(n) : -1;
}

void SwfAvm1::openAddress(const QString &url, const QString &target)
{
    if (url.startsWith(QLatin1String("FSCommand:"), Qt::CaseInsensitive)) {
        m_host.raiseCommand(url.mid(10), target);
        return;
    }
    // A new window is asked for as "_blank" however the movie spells it.
    const bool blank = target.compare(QLatin1String("_blank"), Qt::CaseInsensitive) == 0
                       || target.compare(QLatin1String("blank"), Qt::CaseInsensitive) == 0;
    m_host.openUrl(url, blank ? QStringLiteral("_blank") : target);
}

} // namespace vantor
