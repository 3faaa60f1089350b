// MovieClipLoader: loads movies and pictures beside the movie into clips and
// levels, and tells its listeners (itself first) how each load goes.
#include "player/SwfAvm1BuiltinSupport.h"

#include "player/SwfAvm1.h"
#include "player/SwfDisplayList.h"

namespace vantor::avm1builtins {

namespace {

// A target given as a clip, a path ("_root.mc") or a level ("_level1", 1).
bool loadTargetOf(SwfAvm1 &vm, const V &target, SwfAvm1Object *&clip, int &level)
{
    clip = nullptr;
    level = -1;
    if (target.isObject())
        clip = target.o->kind == SwfAvm1Object::Clip && target.o->clip ? target.o : nullptr;
    else if (target.type == V::Number)
        level = target.n >= 0 && target.n <= 0x7FFF ? int(target.n) : -1;
    else if (target.type == V::String) {
        level = SwfAvm1::levelNumber(target.s);
        if (level < 0)
            clip = vm.resolveTarget(target.s, nullptr);
        if (clip && clip->kind != SwfAvm1Object::Clip)
            clip = nullptr;
    }
    return clip || level >= 0;
}

V movieClipLoaderConstructor(SwfAvm1 &vm, const V &self, const Args &)
{
    if (!vm.constructing() || !self.isObject())
        return {};
    self.o->set(QStringLiteral("_listeners"), V::object(vm.newArray({self})), SwfAvm1Object::DontEnum);
    return self;
}

// loadClip(url, target): undefined with fewer than two arguments; false for
// a url that is no text (it is not converted) or a target not found.
V movieClipLoaderLoadClip(SwfAvm1 &vm, const V &self, const Args &a)
{
    if (a.size() < 2)
        return V();
    SwfAvm1Object *clip;
    int level;
    if (!self.isObject() || a[0].type != V::String || !loadTargetOf(vm, a[1], clip, level))
        return V::boolean(false);
    vm.loadMovie(clip, level, a[0].s, self.o);
    return V::boolean(true);
}

// unloadClip(target): undefined with no argument; false for a target not
// found, a level that holds no movie too.
V movieClipLoaderUnloadClip(SwfAvm1 &vm, const V &, const Args &a)
{
    if (a.isEmpty())
        return V();
    SwfAvm1Object *clip;
    int level;
    if (!loadTargetOf(vm, a[0], clip, level) || (!clip && !vm.levelClip(level)))
        return V::boolean(false);
    vm.unloadMovie(clip, level);
    return V::boolean(true);
}

// getProgress(target): an object of no class with the target's bytes, empty
// where a path or level finds nothing; undefined for no argument or
// another kind of value.
V movieClipLoaderGetProgress(SwfAvm1 &vm, const V &, const Args &a)
{
    if (a.isEmpty())
        return V();
    const V &target = a[0];
    const bool named = target.type == V::String || target.type == V::Number;
    SwfAvm1Object *clip;
    int level;
    const bool found = loadTargetOf(vm, target, clip, level);
    if (!found && !named)
        return V();
    SwfTimelineInstance *c = !found ? nullptr : clip ? clip->clip : vm.levelClip(level);
    SwfAvm1Object *o = vm.newObject();
    o->proto = nullptr;
    if (c) {
        const double bytes = double(c->movie().fileBytes);
        o->set(QStringLiteral("bytesLoaded"), V::number(bytes));
        o->set(QStringLiteral("bytesTotal"), V::number(bytes));
    }
    return V::object(o);
}

} // namespace

void installMovieClipLoader(SwfAvm1 &vm, SwfAvm1Object *g)
{
    SwfAvm1Object *lp = classPrototype(vm, g, "MovieClipLoader", movieClipLoaderConstructor);
    installMethods(vm, lp, {
        {"addListener", broadcasterAddListener, 1}, {"removeListener", broadcasterRemoveListener, 1},
        {"broadcastMessage", broadcasterBroadcastMessage, 1}, {"loadClip", movieClipLoaderLoadClip, 2},
        {"unloadClip", movieClipLoaderUnloadClip, 1}, {"getProgress", movieClipLoaderGetProgress, 1},
    });
}

} // namespace vantor::avm1builtins
