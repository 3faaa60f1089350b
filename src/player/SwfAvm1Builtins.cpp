// The global object and the prototypes the runner keeps; each built-in
// class puts itself in from its own file.
#include "player/SwfAvm1Builtins.h"

#include "player/SwfAvm1.h"
#include "player/SwfAvm1BitmapFilter.h"
#include "player/SwfAvm1BuiltinSupport.h"
#include "player/SwfAvm1TextFormats.h"
#include "player/SwfDisplayList.h"
#include "player/SwfDrawing.h"

namespace vantor {

SwfTimelineInstance *SwfAvm1Builtins::duplicateClip(SwfAvm1 &vm, SwfTimelineInstance *clip, const QString &name,
                                                    int depth)
{
    // The highest depth (counted as the display list does) a script places at.
    constexpr int HighestPlacedDepth = 2130706428;
    if (!clip || !clip->owner || !clip->parent || depth < 0 || depth > HighestPlacedDepth)
        return nullptr;
    // Copied first: a copy placed at the source's own depth replaces the source.
    const SwfDisplayItem &src = *clip->owner;
    const QByteArray events = src.clipActions;
    const bool visible = src.visible;
    const QTransform matrix = src.matrix;
    const SwfCxForm cx = src.cx;
    // What a script drew goes with the copy; a clip a script made empty
    // (createEmptyMovieClip) copies as another empty clip.
    std::unique_ptr<SwfDrawing> drawing = clip->drawing ? std::make_unique<SwfDrawing>(*clip->drawing) : nullptr;
    const bool made = src.charId == 0;
    SwfTimelineInstance *parent = clip->parent;
    vm.detachAt(parent, depth);
    SwfDisplayItem *item =
        made ? parent->placeEmptyClip(depth, name) : parent->placeCharacter(src.charId, depth, name, matrix, cx);
    if (!item || !item->children)
        return nullptr;
    if (made) {
        item->matrix = matrix;
        item->cx = cx;
    }
    item->children->drawing = std::move(drawing);
    item->clipActions = events;
    item->visible = visible;
    vm.clipObject(item->children.get());
    return item->children.get();
}

void SwfAvm1Builtins::removeClip(SwfAvm1 &vm, SwfTimelineInstance *clip)
{
    Q_UNUSED(vm)
    // Only what stands at script depths (0 and up, to a little below the
    // highest a script may place at) can be taken away.
    constexpr int ScriptDepthBase = 16384, HighestRemovable = 2130706416 - ScriptDepthBase - 1;
    if (!clip || !clip->owner || !clip->parent || clip->owner->depth < ScriptDepthBase
        || clip->owner->depth - ScriptDepthBase > HighestRemovable)
        return;
    if (vm.dragged() == clip->script)
        vm.stopDrag();
    vm.detachClip(clip);
    clip->parent->removeDepth(clip->owner->depth);
}

void SwfAvm1Builtins::install(SwfAvm1 &vm, SwfAvm1Object *&global)
{
    SwfAvm1Heap &heap = vm.heap();
    using K = SwfAvm1Object;
    vm.objectProto = heap.make(K::Plain, nullptr);
    vm.functionProto = heap.make(K::Plain, vm.objectProto);
    vm.arrayProto = heap.make(K::Plain, vm.objectProto);
    vm.stringProto = heap.make(K::Plain, vm.objectProto);
    vm.numberProto = heap.make(K::Plain, vm.objectProto);
    vm.booleanProto = heap.make(K::Plain, vm.objectProto);
    vm.dateProto = heap.make(K::Plain, vm.objectProto);
    vm.clipProto = heap.make(K::Plain, vm.objectProto);
    vm.errorProto = heap.make(K::Plain, vm.objectProto);
    global = heap.make(K::Plain, nullptr); // _global inherits nothing: no valueOf, no toString
    SwfAvm1Object *g = global;

    avm1builtins::installObject(vm, g);
    avm1builtins::installFunction(vm, g);
    avm1builtins::installArray(vm, g);
    avm1builtins::installString(vm, g);
    avm1builtins::installNumber(vm, g);
    avm1builtins::installBoolean(vm, g);
    avm1builtins::installMath(vm, g);
    avm1builtins::installDate(vm, g);
    avm1builtins::installError(vm, g);
    avm1builtins::installMovieClip(vm, g);
    avm1builtins::installKey(vm, g);
    avm1builtins::installMouse(vm, g);
    avm1builtins::installGlobals(vm, g);
    avm1builtins::installXml(vm, g);
    avm1builtins::installLoadVars(vm, g);
    avm1builtins::installXmlSocket(vm, g);
    avm1builtins::installAsBroadcaster(vm, g);
    avm1builtins::installMovieClipLoader(vm, g);
    avm1builtins::installSound(vm, g);
    avm1builtins::installSystem(vm, g);
    avm1builtins::installPrintJob(vm, g);
    avm1builtins::installFileReference(vm, g);
    avm1builtins::installExternalInterface(vm, g);
    avm1builtins::installNetConnection(vm, g);
    avm1builtins::installNetStream(vm, g);
    avm1builtins::installVideo(vm, g);
    avm1builtins::installTextFormat(vm, g);
    avm1builtins::installTextField(vm, g);
    if (const SwfAvm1Object::Property *tf = g->find(QStringLiteral("TextField")); tf && tf->value.isObject())
        avm1builtins::installStyleSheet(vm, tf->value.o);
    avm1builtins::installTextSnapshot(vm, g);
    avm1builtins::installButton(vm, g);
    vm.selectionObject = avm1builtins::installSelection(vm, g);
    avm1builtins::installColorTransform(vm, g);
    avm1builtins::installColor(vm, g);
    avm1builtins::installStage(vm, g);
    avm1builtins::installLocalConnection(vm, g);
    avm1builtins::installSharedObject(vm, g);
    avm1builtins::installPoint(vm, g);
    avm1builtins::installRectangle(vm, g);
    avm1builtins::installMatrix(vm, g);
    avm1builtins::installBitmapData(vm, g);
    avm1builtins::installBitmapFilters(vm, g);
    avm1builtins::installContextMenu(vm, g);
    avm1builtins::installAccessibility(vm, g);
    avm1builtins::shareBroadcasterFunctions(vm, g);
    avm1builtins::installCaptureDevices(vm, g);
    avm1builtins::installStandIns(vm, g); // only what no class above built
    avm1builtins::installNativeTables(vm, g);
}

} // namespace vantor
