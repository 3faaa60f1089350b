// MovieClip: the methods of MovieClip.prototype.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfAvm1Builtins.h"
#include "player/SwfDisplayList.h"
#include "player/SwfDisplayTransform.h"
#include "player/SwfHitTest.h"
#include "player/SwfTextField.h"
#include "swf/format/SWFTwips.h"

#include <algorithm>
#include <cmath>

namespace vantor::avm1builtins {

namespace {

// Script depths count from 0 where the timeline's end.
constexpr int ScriptDepthBase = 16384;
// The highest depth (counted as the display list does) a script places at.
constexpr qint32 HighestPlacedDepth = 2130706428;

SwfTimelineInstance *clipArg(SwfAvm1 &vm, const V &self, const V &v)
{
    if (v.isObject() && v.o->kind == SwfAvm1Object::Clip)
        return v.o->clip;
    SwfAvm1Object *o = vm.resolveTarget(vm.toString(v), selfObject(self));
    return o ? o->clip : nullptr;
}

// gotoAndPlay and gotoAndStop take a frame number or label; a text that is
// no number and names a path before its last colon or dot ("/a/b:3",
// "../c:intro") sends the clip there to that frame instead.
V gotoFrameMethod(SwfAvm1 &vm, const V &self, const Args &a, bool play)
{
    SwfTimelineInstance *c = selfClip(self);
    V target = arg(a, 0);
    if (c && target.type == V::String && std::isnan(SwfAvm1Value::parseNumber(target.s, vm.version()))) {
        const qsizetype cut = std::max(target.s.lastIndexOf(QLatin1Char(':')), target.s.lastIndexOf(QLatin1Char('.')));
        if (cut >= 0) {
            SwfAvm1Object *o = vm.resolveTarget(target.s.left(cut), selfObject(self));
            c = o && o->kind == SwfAvm1Object::Clip ? o->clip : nullptr;
            target = V::string(target.s.mid(cut + 1));
        }
    }
    const int frame = c ? vm.frameOf(c, target) : -1;
    if (frame >= 0)
        vm.gotoFrame(c, frame, play);
    return {};
}

// Flash Player builds MovieClip in script: its constructor gives nothing back.
V movieClipConstructor(SwfAvm1 &, const V &, const Args &)
{ return V(); }

V movieClipPlay(SwfAvm1 &vm, const V &self, const Args &)
{
    if (SwfTimelineInstance *c = selfClip(self))
        vm.host().setPlaying(*c, true);
    return {};
}

V movieClipStop(SwfAvm1 &vm, const V &self, const Args &)
{
    if (SwfTimelineInstance *c = selfClip(self))
        vm.host().setPlaying(*c, false);
    return {};
}

V movieClipGotoAndPlay(SwfAvm1 &vm, const V &self, const Args &a)
{ return gotoFrameMethod(vm, self, a, true); }

V movieClipGotoAndStop(SwfAvm1 &vm, const V &self, const Args &a)
{ return gotoFrameMethod(vm, self, a, false); }

V movieClipNextFrame(SwfAvm1 &vm, const V &self, const Args &)
{
    if (SwfTimelineInstance *c = selfClip(self))
        vm.stepFrame(c, 1);
    return {};
}

V movieClipPrevFrame(SwfAvm1 &vm, const V &self, const Args &)
{
    if (SwfTimelineInstance *c = selfClip(self))
        vm.stepFrame(c, -1);
    return {};
}

// Script depths count from 0 where the timeline's end; a level sits at its
// number counted the same way (_level0 at -16384).
V movieClipGetDepth(SwfAvm1 &, const V &self, const Args &)
{
    SwfTimelineInstance *c = selfClip(self);
    if (!c)
        return V();
    if (!c->owner)
        return c->parent ? V() : V::number(c->level - ScriptDepthBase);
    return V::number(c->owner->depth - ScriptDepthBase);
}

// The members of an init object become the new clip's own.
// The init object's members go onto a new clip as a for-in loop meets
// them, newest first; onto a clip of a registered class (which its
// constructor then meets) the other way round.
void copyInitObject(SwfAvm1 &vm, SwfAvm1Object *clip, const V &init)
{
    if (!clip || !init.isObject())
        return;
    QStringList names = vm.enumerate(init); // oldest first
    if (!clip->clip || !vm.classOf(clip->clip))
        std::reverse(names.begin(), names.end());
    for (const QString &name : names)
        vm.setMember(V::object(clip), name, vm.getMember(init, name));
}

// duplicateMovieClip(name [, depth [, init]]): without a name it does
// nothing; the depth left out is 0. Up to SWF 5 the call answers undefined
// (the copy is made all the same).
V movieClipDuplicateMovieClip(SwfAvm1 &vm, const V &self, const Args &a)
{
    constexpr int FirstVersionAnswering = 6;
    SwfTimelineInstance *source = selfClip(self);
    if (!source || a.isEmpty())
        return {};
    const QString name = vm.toString(a[0]);
    const qint32 depth = vm.toInt32(arg(a, 1));
    SwfTimelineInstance *c =
        SwfAvm1Builtins::duplicateClip(vm, source, name, qint32(quint32(depth) + quint32(ScriptDepthBase)));
    if (!c)
        return V();
    SwfAvm1Object *o = vm.clipObject(c);
    copyInitObject(vm, o, arg(a, 2));
    // A registered class constructs the copy before the call returns, as attachMovie does.
    if (SwfAvm1Object *ctor = vm.classOf(c); ctor && !c->constructed) {
        c->constructed = true;
        vm.call(V::object(ctor), V::object(o), {});
    }
    return vm.version() < FirstVersionAnswering ? V() : V::object(o);
}

// attachMovie(symbol, name, depth [, init]): all three are read, in that
// order, the depth as a 32-bit integer (NaN and what is no number as 0);
// fewer than three attach nothing. An init object that is no object is
// passed over.
V movieClipAttachMovie(SwfAvm1 &vm, const V &self, const Args &a)
{
    constexpr qsizetype NeededArguments = 3;
    SwfTimelineInstance *c = selfClip(self);
    if (!c || a.size() < NeededArguments)
        return {};
    const QString symbol = vm.toString(a[0]);
    const QString name = vm.toString(a[1]);
    const qint32 depth = qint32(quint32(vm.toInt32(a[2])) + quint32(ScriptDepthBase));
    if (depth < 0 || depth > HighestPlacedDepth)
        return {};
    // The symbols of the clip's own movie (a loaded movie has its own).
    const SwfMovie &movie = c->movie();
    const auto it = movie.exports.constFind(symbol.toLower());
    if (it == movie.exports.cend())
        return {};
    const SwfCharacter *ch = movie.character(it.value());
    if (!ch || ch->kind != SwfCharacter::Sprite)
        return {};
    vm.detachAt(c, depth);
    SwfDisplayItem *item = c->placeCharacter(it.value(), depth, name, QTransform(), SwfCxForm());
    if (!item || !item->children)
        return {};
    SwfTimelineInstance *made = item->children.get();
    SwfAvm1Object *o = vm.clipObject(made);
    copyInitObject(vm, o, arg(a, 3));
    // A registered class constructs the clip before attachMovie returns.
    if (SwfAvm1Object *ctor = vm.classOf(made); ctor && !made->constructed) {
        made->constructed = true;
        vm.call(V::object(ctor), V::object(o), {});
    }
    return V::object(o);
}

V movieClipRemoveMovieClip(SwfAvm1 &vm, const V &self, const Args &)
{
    SwfAvm1Builtins::removeClip(vm, selfClip(self));
    return {};
}

// getBounds and getRect: the clip's box in the space of the clip given (its
// own when none is). Strokes add nothing to the boxes the player keeps, so
// both answer the same.
V boundsMethod(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfTimelineInstance *c = selfClip(self);
    if (!c)
        return {};
    // In the space of the clip given (its own when none is).
    SwfTimelineInstance *space = a.isEmpty() ? c : clipArg(vm, self, a[0]);
    if (!space)
        return {};
    const QRectF own = (c->owner ? c->owner->matrix.inverted() : QTransform()).mapRect(vm.clipBounds(c));
    const QRectF b = (vm.worldMatrix(c) * vm.worldMatrix(space).inverted()).mapRect(own);
    // An empty clip's box in its own space keeps the largest twips; in
    // another space it takes the corner the player answers with by now.
    vm.noteBoundsCall();
    const double empty = space == c ? SwfAvm1::LargestBoundsCorner : vm.emptyBoundsCorner();
    SwfAvm1Object *o = vm.newObject();
    o->set(QStringLiteral("xMin"), V::number(own.isNull() ? empty : b.left() / SwfTwipsPerPixel));
    o->set(QStringLiteral("xMax"), V::number(own.isNull() ? empty : b.right() / SwfTwipsPerPixel));
    o->set(QStringLiteral("yMin"), V::number(own.isNull() ? empty : b.top() / SwfTwipsPerPixel));
    o->set(QStringLiteral("yMax"), V::number(own.isNull() ? empty : b.bottom() / SwfTwipsPerPixel));
    return V::object(o);
}

V movieClipGetBounds(SwfAvm1 &vm, const V &self, const Args &a)
{ return boundsMethod(vm, self, a); }

V movieClipGetRect(SwfAvm1 &vm, const V &self, const Args &a)
{ return boundsMethod(vm, self, a); }

V movieClipHitTest(SwfAvm1 &vm, const V &self, const Args &a)
{
    SwfTimelineInstance *c = selfClip(self);
    if (!c || a.isEmpty()) // nothing to test against
        return V::boolean(false);
    const QRectF mine = (c->parent ? vm.worldMatrix(c->parent) : QTransform()).mapRect(vm.clipBounds(c));
    if (a.size() >= 2) {
        // A stage point: within the box, or with the shape flag on what the clip draws.
        const QPointF p(vm.toNumber(a[0]) * SwfTwipsPerPixel, vm.toNumber(a[1]) * SwfTwipsPerPixel);
        const QTransform world = vm.placedMatrix(c);
        if (a.size() >= 3 && vm.toBool(a[2]) && c->owner && world.isInvertible())
            return V::boolean(SwfHitTest::hits(c->movie(), c->owner->character, c->owner, world.inverted().map(p), 0));
        return V::boolean(mine.contains(p));
    }
    // Another clip's box, or a text field's (a reference or a path).
    const V t = arg(a, 0);
    const bool named = t.isObject() && (t.o->kind == SwfAvm1Object::Clip || t.o->kind == SwfAvm1Object::TextField);
    SwfAvm1Object *o = named ? t.o : vm.resolveTarget(vm.toString(t), selfObject(self));
    if (o && o->kind == SwfAvm1Object::TextField && o->textField && o->textField->item) {
        const SwfTextField &field = *o->textField;
        const QRectF theirs = (field.parent ? vm.worldMatrix(field.parent) : QTransform())
                                  .mapRect(SwfDisplayTransform::mapBounds(field.item->matrix, field.edit.bounds));
        return V::boolean(mine.intersects(theirs));
    }
    SwfTimelineInstance *other = o && o->kind == SwfAvm1Object::Clip ? o->clip : nullptr;
    if (!other)
        return V::boolean(false);
    const QRectF theirs = (other->parent ? vm.worldMatrix(other->parent) : QTransform()).mapRect(vm.clipBounds(other));
    return V::boolean(mine.intersects(theirs));
}

// localToGlobal and globalToLocal map a point's x and y through the clip's
// place on the stage, one way or the other. Only the point's own stored x
// and y count (not inherited ones, nor ones a getter answers), and nothing
// converts: a point whose x or y is not a number stays as it is.
V mapPoint(SwfAvm1 &vm, const V &self, const Args &a, bool toGlobal)
{
    SwfTimelineInstance *c = selfClip(self);
    const V pt = arg(a, 0);
    if (!c || !pt.isObject())
        return {};
    auto own = [&](const QString &name) {
        const SwfAvm1Object::Property *p = pt.o->find(name);
        return p && !p->getter ? p->value : V();
    };
    const V x = own(QStringLiteral("x")), y = own(QStringLiteral("y"));
    if (x.type != V::Number || y.type != V::Number)
        return {};
    const QTransform world = vm.worldMatrix(c);
    const QPointF p =
        (toGlobal ? world : world.inverted()).map(QPointF(x.n * SwfTwipsPerPixel, y.n * SwfTwipsPerPixel));
    vm.setMember(pt, QStringLiteral("x"), V::number(p.x() / SwfTwipsPerPixel));
    vm.setMember(pt, QStringLiteral("y"), V::number(p.y() / SwfTwipsPerPixel));
    return {};
}

V movieClipLocalToGlobal(SwfAvm1 &vm, const V &self, const Args &a)
{ return mapPoint(vm, self, a, true); }

V movieClipGlobalToLocal(SwfAvm1 &vm, const V &self, const Args &a)
{ return mapPoint(vm, self, a, false); }

// startDrag([lockCenter [, left, top, right, bottom]]): any argument past
// the first makes a rectangle, the sides left out and those not finite at 0.
V movieClipStartDrag(SwfAvm1 &vm, const V &self, const Args &a)
{
    const bool lock = !a.isEmpty() && vm.toBool(a[0]);
    QRectF limit;
    if (a.size() > 1) {
        double sides[4];
        for (int i = 0; i < 4; ++i) {
            const double n = vm.toNumber(arg(a, i + 1));
            sides[i] = std::isfinite(n) ? n : 0;
        }
        limit = QRectF(QPointF(sides[0], sides[1]) * SwfTwipsPerPixel, QPointF(sides[2], sides[3]) * SwfTwipsPerPixel)
                    .normalized();
    }
    vm.startDrag(selfObject(self), lock, limit);
    return {};
}

V movieClipStopDrag(SwfAvm1 &vm, const V &, const Args &)
{
    vm.stopDrag();
    return {};
}

// getBytesTotal: a movie's root (a level, or a clip a movie was loaded into)
// answers the length its header gives, any other clip the length of its
// symbol's list of tags (0 for one a script made). A movie is read whole
// before it plays, so all of it is loaded.
V movieClipGetBytesTotal(SwfAvm1 &, const V &self, const Args &)
{
    SwfTimelineInstance *c = selfClip(self);
    if (!c)
        return {};
    const bool root = !c->parent || &c->movie() != &c->parent->movie();
    if (root)
        return V::number(double(c->movie().declaredBytes));
    const SwfCharacter *ch = c->owner ? c->owner->character : nullptr;
    return V::number(ch && ch->kind == SwfCharacter::Sprite ? double(static_cast<const SwfSpriteChar *>(ch)->tagBytes)
                                                            : 0.0);
}

V movieClipGetBytesLoaded(SwfAvm1 &vm, const V &self, const Args &a)
{ return movieClipGetBytesTotal(vm, self, a); }

// loadVariables(url [, method]): the method is read as text after the address.
V movieClipLoadVariables(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (!selfClip(self))
        return {};
    const QString url = vm.toString(arg(a, 0));
    vm.toString(arg(a, 1));
    vm.loadVariables(self.o, url);
    return {};
}

V movieClipGetURL(SwfAvm1 &vm, const V &, const Args &a)
{
    const QString where = a.size() > 1 && !a[1].isNil() ? vm.toString(a[1]) : QString();
    vm.openAddress(vm.toString(arg(a, 0)), where);
    return {};
}

V movieClipLockRootGet(SwfAvm1 &, const V &self, const Args &)
{
    SwfTimelineInstance *c = selfClip(self);
    return c ? V::boolean(c->lockRoot) : V();
}

V movieClipLockRootSet(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (SwfTimelineInstance *c = selfClip(self))
        c->lockRoot = vm.toBool(arg(a, 0));
    return {};
}

// attachAudio(stream): the clip would play a stream's sound (or none for
// false); there is no microphone or stream sound to route here.
V movieClipAttachAudio(SwfAvm1 &, const V &, const Args &)
{
    return {};
}

// Flash Player 5 had the methods above these; a movie of an older version
// than the player that brought a method does not see it (getSWFVersion,
// which movies ask of the movies they load, every version sees).
void hideNewerMembers(SwfAvm1Object *cp)
{
    constexpr int OnlyFromSwf7 = 1 << 10;
    static const struct {
        const char *name;
        int flag;
    } newer[] = {
        {"createEmptyMovieClip", OnlyFromSwf6}, {"getDepth", OnlyFromSwf6},       {"beginFill", OnlyFromSwf6},
        {"beginGradientFill", OnlyFromSwf6},    {"endFill", OnlyFromSwf6},        {"lineStyle", OnlyFromSwf6},
        {"moveTo", OnlyFromSwf6},               {"lineTo", OnlyFromSwf6},         {"curveTo", OnlyFromSwf6},
        {"clear", OnlyFromSwf6},                {"getNextHighestDepth", OnlyFromSwf7},
        {"getInstanceAtDepth", OnlyFromSwf7},   {"getRect", OnlyFromSwf8},
        {"setMask", OnlyFromSwf6},              {"lineGradientStyle", OnlyFromSwf8},
        {"attachBitmap", OnlyFromSwf8},         {"beginBitmapFill", OnlyFromSwf8},         {"attachAudio", OnlyFromSwf6},
    };
    for (const auto &m : newer)
        if (SwfAvm1Object::Property *p = cp->find(QString::fromLatin1(m.name)))
            p->flags |= m.flag;
}

} // namespace

void installMovieClip(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *cp = vm.clipProto;
    ctor(vm, g, "MovieClip", movieClipConstructor, cp);
    installMethods(vm, cp, {
        {"play", movieClipPlay}, {"stop", movieClipStop}, {"gotoAndPlay", movieClipGotoAndPlay, 1},
        {"gotoAndStop", movieClipGotoAndStop, 1}, {"nextFrame", movieClipNextFrame}, {"prevFrame", movieClipPrevFrame},
        {"getDepth", movieClipGetDepth}, {"duplicateMovieClip", movieClipDuplicateMovieClip, 2},
        {"attachMovie", movieClipAttachMovie, 3}, {"removeMovieClip", movieClipRemoveMovieClip},
        {"getBounds", movieClipGetBounds}, {"hitTest", movieClipHitTest, 1},
        {"localToGlobal", movieClipLocalToGlobal, 1}, {"globalToLocal", movieClipGlobalToLocal, 1},
        {"startDrag", movieClipStartDrag}, {"stopDrag", movieClipStopDrag}, {"getBytesLoaded", movieClipGetBytesLoaded},
        {"getBytesTotal", movieClipGetBytesTotal}, {"getURL", movieClipGetURL, 2},
        {"loadVariables", movieClipLoadVariables, 1}, {"getRect", movieClipGetRect},
        {"attachAudio", movieClipAttachAudio, 1},
    });
    // Plain members every clip inherits (a clip's own write stands over them).
    cp->set(QStringLiteral("enabled"), V::boolean(true), K::DontEnum);
    cp->set(QStringLiteral("useHandCursor"), V::boolean(true), K::DontEnum);
    // _lockroot answers through the clip, kept as a Boolean.
    SwfAvm1Object::Property &lock = cp->set(QStringLiteral("_lockroot"), V(), K::DontEnum | K::DontDelete);
    lock.getter = vm.newNative(movieClipLockRootGet);
    lock.setter = vm.newNative(movieClipLockRootSet, 1);
    installMovieClipContent(vm, cp);
    installMovieClipDrawing(vm, cp);
    installMovieClipScrollRect(vm, cp);
    hideNewerMembers(cp);
}

} // namespace vantor::avm1builtins
