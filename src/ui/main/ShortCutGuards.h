#pragma once
// The conditions under which a shortcut's command runs when its key
// arrives (a menu item would be greyed out instead): undo and redo only
// while their item is enabled, the layer and key-frame commands only on a
// layer they can work on, and, while a class's timeline is edited, none of
// the layer, key-frame and canvas commands but adding an action layer,
// removing a layer and the layer properties.
#include <QString>
#include <functional>

namespace vantor {

enum class ShortCutCondition {
    Always,
    MenuItemEnabled, // undo, redo
    CopyLayers,      // cut, copy layer
    PasteLayers,     // the layer clipboard holds a layer
    RemoveLayer,     // remove layer, layer properties
    CopyKeyFrames,   // cut, copy, remove key frames
    PasteKeyFrames,  // paste, overwrite, insert key frames
    AddKeyFrame,     // no span starts at the selected frame
    ShiftFrames,     // shift right, shift left
};

ShortCutCondition ConditionOf(const QString &commandName);

// Whether the command of that group (ShortCutTables::Group) and name runs,
// holds answering each condition for the window as it is now.
bool ShortCutMayRun(int group, const QString &commandName, bool classEdited,
                    const std::function<bool(ShortCutCondition)> &holds);

} // namespace vantor
