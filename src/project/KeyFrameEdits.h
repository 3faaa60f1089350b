#pragma once
// The key-frame commands on one layer's spans within a selected frame range,
// and on several layers at once: add a key frame, remove the key frames of a
// range, copy them into a key-frame clipboard and paste it back (plain,
// overwriting or inserting), and shift frames right or left. The main window
// runs them from its timeline menu and records the undo steps; nothing here
// draws or records.
#include "foundation/Collection.h"
#include "model/timeline/TimelineSymbol.h"

#include <QtGlobal>
#include <memory>

namespace vantor {

class clsLayer;
class clsLayerObject;

// Span copies in start-frame order, re-based so that the copied range's
// first frame is frame 1.
using KeyFrameClipboard = Collection<std::shared_ptr<clsLayerObject>>;

// Neither a background nor a folder layer: its spans are key frames.
bool IsKeyFrameLayer(const clsLayer &layer);

// A new span at selFrame1 (re-fitting its neighbours) and selected; false
// when a span starts there already, or the layer has no key frames. On a
// layer of placed objects the span holds the object as it shows there; on
// any other (frame actions, labels, sounds) it is a fresh one.
bool AddKeyFrame(clsLayer &layer, qint32 selFrame1, qint32 lastFrame);

// Copies of the spans starting within the range (either order); the last
// copy ends with the range (a fixed or tweened one is one frame long).
// Null when no span starts there; frameCount is then left as it was.
std::shared_ptr<KeyFrameClipboard> CopyKeyFrames(const clsLayer &layer, qint32 selFrame1, qint32 selFrame2,
                                                 qint32 &frameCount);

// Removes the spans starting within the range, never the layer's last one;
// false when none starts there.
bool RemoveKeyFrames(clsLayer &layer, qint32 selFrame1, qint32 selFrame2);

// How a paste makes room for the clipboard's frames.
enum class KeyFramePaste {
    Plain,     // later key frames move right past the pasted frames
    OverWrite, // the spans starting in the covered frames go
    Insert,    // the clipboard's frame count of empty frames opens first
};

// Places the clipboard's spans from selFrame1 on, selects the first and
// returns the new end of the selected range (the pasted frames). The
// clipboard is left as it was, so it can be pasted again. A span that would
// start where one starts already, or beyond the last frame number, is left
// out.
qint32 PasteKeyFrames(clsLayer &layer, const KeyFrameClipboard &clipboard, qint32 frameCount, qint32 selFrame1,
                      qint32 lastFrame, KeyFramePaste how);

// What a shift on the selected rows changed.
enum class KeyFrameShift {
    None,        // nothing moved
    SeveralRows, // layers other than the current one (the table is redrawn)
    CurrentRow,  // only the current layer
};

// Inserts (right) or deletes (left) the frames a..b: on every key-frame
// layer of a selected row range, on the layers inside a single selected
// folder, else on the current layer (the one at selIndex1).
KeyFrameShift ShiftSelectedLayers(const LayerCollection &layers, qint32 selIndex1, qint32 selIndex2, qint32 a,
                                  qint32 b, bool right);
// The same on every key-frame layer of the timeline; true when one changed.
bool ShiftAllLayers(const LayerCollection &layers, qint32 a, qint32 b, bool right);

} // namespace vantor
