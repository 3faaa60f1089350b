#pragma once
// The symbol type codes of the project file, which the library, the timeline
// and the movie compiler share (a layer's kind is its symbol's code).
#include <QtGlobal>

namespace vantor {

// The type codes shared by symbols and frame spans.
namespace SymbolTypeCode {
constexpr qint32 BackGround = 1;
constexpr qint32 FrameLabel = 2;
constexpr qint32 Bitmap = 3;
constexpr qint32 Text = 4;
constexpr qint32 Sound = 5;
constexpr qint32 Vector = 6;
constexpr qint32 Sprite = 7;
constexpr qint32 Movie = 8;
constexpr qint32 MovieEmpty = 9;
constexpr qint32 FrameAction = 10;
constexpr qint32 Button = 11;
constexpr qint32 Koma = 12;
constexpr qint32 SymbolFolder = 13;
constexpr qint32 SymbolFolderOpen = 14;
constexpr qint32 Class = 15;
constexpr qint32 LayerFolder = 16;
constexpr qint32 LinkSymbol = 17;

// The sets of types the windows, the reader and the compiler ask about. A
// layer is asked with its symbol's effective type (eTypeEx: a link symbol
// answers with the type it links to) unless a caller says otherwise.

// Spans place an object on the stage, with a position, scale and filters:
// bitmap, text, vector, sprite, movie, empty movie, button, frame sequence.
constexpr bool IsPlaced(qint32 t)
{
    return t == Bitmap || t == Text || t == Vector || t == Sprite || t == Movie || t == MovieEmpty || t == Button
           || t == Koma;
}

// IsPlaced, or a link symbol asked by its own type (eType), which places
// whatever it links to.
constexpr bool IsPlacedOrLink(qint32 t) { return IsPlaced(t) || t == LinkSymbol; }

// A video: the FLV movie and the empty movie (which a script fills).
constexpr bool IsMovie(qint32 t) { return t == Movie || t == MovieEmpty; }

// Spans are frame events, not objects: labels, sounds and frame actions.
constexpr bool IsFrameEvent(qint32 t) { return t == FrameLabel || t == Sound || t == FrameAction; }

// Layers whose spans are key frames to edit: every kind but the background
// and the layer folder.
constexpr bool HasKeyFrames(qint32 t) { return t != BackGround && t != LayerFolder; }

// Symbols with a timeline of their own to edit: the sprite and the class.
constexpr bool HasTimeline(qint32 t) { return t == Sprite || t == Class; }

// Symbols that live only in the library: folders (either icon) and classes
// are never a layer's symbol and take no symbol ID.
constexpr bool IsLibraryOnly(qint32 t) { return t == SymbolFolder || t == SymbolFolderOpen || t == Class; }

// A symbol folder, closed or open (the open code is the icon's).
constexpr bool IsSymbolFolder(qint32 t) { return t == SymbolFolder || t == SymbolFolderOpen; }

// Layers that can mask the layers below them: the placed kinds but videos.
constexpr bool CanMask(qint32 t) { return IsPlaced(t) && !IsMovie(t); }

// The pictures a frame sequence is made of: bitmap, text, vector.
constexpr bool CanBeKomaFrame(qint32 t) { return t == Bitmap || t == Text || t == Vector; }

// What a button state may show: a frame sequence's pictures or a sprite.
constexpr bool CanBeButtonState(qint32 t) { return CanBeKomaFrame(t) || t == Sprite; }

// Up states a button's automatic hit area is made for (a rectangle of the
// state's size): the button states but the bitmap.
constexpr bool TakesAutoHitArea(qint32 t) { return CanBeButtonState(t) && t != Bitmap; }

// Symbols that place other symbols inside them (a sprite on its layers, a
// button in its states), and so could come to hold themselves.
constexpr bool HoldsSymbols(qint32 t) { return t == Sprite || t == Button; }

// Symbols made from a file of their own, whose path the project file keeps
// and whose contents are read from it again at every open: bitmap, sound,
// vector and movie.
constexpr bool HasMediumFile(qint32 t) { return t == Bitmap || t == Sound || t == Vector || t == Movie; }

// Symbols the library reads again from their files on request: those with a
// file but the sound.
constexpr bool IsReloadable(qint32 t) { return HasMediumFile(t) && t != Sound; }

// Layers whose placed object runs the layer's own script: a sprite's clip
// actions, a button's button actions.
constexpr bool HasLayerScript(qint32 t) { return t == Sprite || t == Button; }
} // namespace SymbolTypeCode

} // namespace vantor
