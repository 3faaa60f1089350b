// Stage: the size of the movie's stage, how it scales and aligns, whether
// its menu shows, and listeners told of a resize (a player at the movie's
// own size, which is never resized).
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfMovie.h"
#include "swf/format/SWFTwips.h"

namespace vantor::avm1builtins {

namespace {

// The scale modes by the names scripts give them; the first is the one a stage starts with.
const char *const ScaleModes[] = {"showAll", "exactFit", "noBorder", "noScale"};
// The align letters in the order Stage.align gives them back.
const char AlignLetters[] = {'L', 'T', 'R', 'B'};

struct StageState : SwfAvm1NativeState {
    QString scaleMode = QString::fromLatin1(ScaleModes[0]);
    QString align;
    bool showMenu = true;
    bool fullScreen = false;
};

StageState *stateOf(const V &self)
{
    return self.isObject() ? dynamic_cast<StageState *>(self.o->state.get()) : nullptr;
}

V stageWidth(SwfAvm1 &vm, const V &, const Args &)
{ return V::number(qRound(vm.movie().frameRect.width() / SwfTwipsPerPixel)); }

V stageHeight(SwfAvm1 &vm, const V &, const Args &)
{ return V::number(qRound(vm.movie().frameRect.height() / SwfTwipsPerPixel)); }

V stageScaleMode(SwfAvm1 &, const V &self, const Args &)
{
    const StageState *s = stateOf(self);
    return s ? V::string(s->scaleMode) : V();
}

// A name that is no scale mode (nothing given too) sets the mode a stage
// starts with.
V stageSetScaleMode(SwfAvm1 &vm, const V &self, const Args &a)
{
    StageState *s = stateOf(self);
    const QString name = vm.toString(arg(a, 0));
    if (!s)
        return {};
    s->scaleMode = QString::fromLatin1(ScaleModes[0]);
    for (const char *mode : ScaleModes)
        if (name.compare(QLatin1String(mode), Qt::CaseInsensitive) == 0)
            s->scaleMode = QString::fromLatin1(mode);
    return {};
}

V stageAlign(SwfAvm1 &, const V &self, const Args &)
{
    const StageState *s = stateOf(self);
    return s ? V::string(s->align) : V();
}

// The letters T, B, L and R in any case and order; others count for nothing.
V stageSetAlign(SwfAvm1 &vm, const V &self, const Args &a)
{
    StageState *s = stateOf(self);
    if (!s)
        return {};
    const QString given = vm.toString(arg(a, 0)).toUpper();
    s->align.clear();
    for (char letter : AlignLetters)
        if (given.contains(QLatin1Char(letter)))
            s->align += QLatin1Char(letter);
    return {};
}

V stageShowMenu(SwfAvm1 &, const V &self, const Args &)
{
    const StageState *s = stateOf(self);
    return s ? V::boolean(s->showMenu) : V();
}

V stageSetShowMenu(SwfAvm1 &vm, const V &self, const Args &a)
{
    // Set with nothing, the menu shows.
    if (StageState *s = stateOf(self))
        s->showMenu = a.isEmpty() || vm.toBool(a[0]);
    return {};
}

V stageDisplayState(SwfAvm1 &, const V &self, const Args &)
{
    const StageState *s = stateOf(self);
    return s ? V::string(s->fullScreen ? QStringLiteral("fullScreen") : QStringLiteral("normal")) : V();
}

V stageSetDisplayState(SwfAvm1 &vm, const V &self, const Args &a)
{
    // Either name in any case; any other leaves the state.
    StageState *s = stateOf(self);
    if (!s)
        return {};
    const QString state = vm.toString(arg(a, 0));
    if (state.compare(QLatin1String("fullScreen"), Qt::CaseInsensitive) == 0)
        s->fullScreen = true;
    else if (state.compare(QLatin1String("normal"), Qt::CaseInsensitive) == 0)
        s->fullScreen = false;
    return {};
}

} // namespace

void installStage(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *stage = vm.newObject();
    stage->state = std::make_unique<StageState>();
    g->set(QStringLiteral("Stage"), V::object(stage), K::DontEnum);
    stage->set(QStringLiteral("_listeners"), V::object(vm.newArray()), K::DontEnum);
    installMethods(vm, stage, {
        {"addListener", broadcasterAddListener, 1}, {"removeListener", broadcasterRemoveListener, 1},
        {"broadcastMessage", broadcasterBroadcastMessage, 1},
    });
    nativeProperty(vm, stage, "width", stageWidth);
    nativeProperty(vm, stage, "height", stageHeight);
    nativeProperty(vm, stage, "scaleMode", stageScaleMode, stageSetScaleMode);
    nativeProperty(vm, stage, "align", stageAlign, stageSetAlign);
    nativeProperty(vm, stage, "showMenu", stageShowMenu, stageSetShowMenu);
    nativeProperty(vm, stage, "displayState", stageDisplayState, stageSetDisplayState);
}

} // namespace vantor::avm1builtins
