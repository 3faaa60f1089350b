#pragma once
// The movie-clip properties by their GetProperty/SetProperty index, shared by
// the compiler (which turns _x into 0) and the player (which turns 0 back into
// the clip's x). Header only.

namespace vantor::clipprop {

enum Index : int {
    X = 0, Y = 1, XScale = 2, YScale = 3, CurrentFrame = 4, TotalFrames = 5, Alpha = 6,
    Visible = 7, Width = 8, Height = 9, Rotation = 10, Target = 11, FramesLoaded = 12,
    Name = 13, DropTarget = 14, Url = 15, HighQuality = 16, FocusRect = 17,
    SoundBufTime = 18, Quality = 19, XMouse = 20, YMouse = 21,
};

constexpr int Count = 22;

// The names scripts use, in index order.
constexpr const char *Names[Count] = {
    "_x",         "_y",         "_xscale",      "_yscale",       "_currentframe", "_totalframes",
    "_alpha",     "_visible",   "_width",       "_height",       "_rotation",     "_target",
    "_framesloaded", "_name",   "_droptarget",  "_url",          "_highquality",  "_focusrect",
    "_soundbuftime", "_quality", "_xmouse",     "_ymouse",
};

} // namespace vantor::clipprop
