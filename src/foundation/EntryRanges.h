#pragma once
// The ranges a person can enter for a movie's values and the program's
// options, held to alike by the dialogs that take them, the settings that
// keep them (a value outside reads as the key's default) and the project
// file that carries the movie's (a value outside refuses the file).
#include <QtGlobal>

namespace vantor::entryrange {

// A movie: its canvas (the stage) in pixels, its frames a second and the
// Flash versions it can be written for.
inline constexpr qint32 MinCanvasSize = 1, MaxCanvasSize = 2000;
inline constexpr float MinFrameRate = 0.01f, MaxFrameRate = 100.0f;
inline constexpr qint32 SWFVersions[] = {4, 6, 7, 8};
// A symbol's (a sprite's, a linked or empty movie's) width and height.
inline constexpr qint32 MaxSymbolSize = 9999;

constexpr bool IsSWFVersion(qint32 version)
{
    for (const qint32 v : SWFVersions) {
        if (v == version)
            return true;
    }
    return false;
}

// The options dialog's numbers.
inline constexpr qint32 MinUndoCount = 1, MaxUndoCount = 2147483645;
inline constexpr qint32 MinGridWidth = 1, MaxGridWidth = 1000;
inline constexpr qint32 MinCanvasBlank = 0, MaxCanvasBlank = 1000;
inline constexpr qint32 MinMorphFrames = 2, MaxMorphFrames = 1000;
inline constexpr qint32 MinFontSize = 2, MaxFontSize = 1000;
inline constexpr qint32 MinTabWidth = 1, MaxTabWidth = 8;
inline constexpr qint32 MinEditorUndo = 0, MaxEditorUndo = 2097151;
// The timeline's scale, as the main window's scale bar moves it.
inline constexpr qint32 MinMemoriScale = 3, MaxMemoriScale = 24;

} // namespace vantor::entryrange
