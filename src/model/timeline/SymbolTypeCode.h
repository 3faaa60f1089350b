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
} // namespace SymbolTypeCode

} // namespace vantor
