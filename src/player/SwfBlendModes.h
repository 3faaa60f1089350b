#pragma once
// The blend modes of PlaceObject3 and of scripts (1 normal … 14 hard light)
// and the painter's composition each is drawn with, one table for the stage
// and for BitmapData.draw.
#include <QPainter>

namespace vantor::swfblend {

constexpr int Layer = 2, Subtract = 9, Invert = 10, Alpha = 11, Erase = 12, HardLight = 14;

// The composition of a mode; normal, layer, subtract and invert draw over
// (subtract and invert are composed by hand), and so does any other number.
inline QPainter::CompositionMode composition(int mode)
{
    switch (mode) {
    case 3: return QPainter::CompositionMode_Multiply;
    case 4: return QPainter::CompositionMode_Screen;
    case 5: return QPainter::CompositionMode_Lighten;
    case 6: return QPainter::CompositionMode_Darken;
    case 7: return QPainter::CompositionMode_Difference;
    case 8: return QPainter::CompositionMode_Plus;
    case Alpha: return QPainter::CompositionMode_DestinationIn;
    case Erase: return QPainter::CompositionMode_DestinationOut;
    case 13: return QPainter::CompositionMode_Overlay;
    case HardLight: return QPainter::CompositionMode_HardLight;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

} // namespace vantor::swfblend
