#pragma once
// A font made in memory whose every glyph advances half the text size (one
// small triangle each), so that a test knows where each letter stands.
#include "model/library/CharOutline.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsFontObject.h"

#include <QString>

namespace vantor::testing {

// Glyphs for every character of text not yet in the face (line breaks take none).
inline void addHalfAdvanceGlyphs(clsFontAdmin &fonts, const QString &face, const QString &text)
{
    constexpr qint32 HalfEm = 512; // of the outline's 1024 units
    auto font = fonts.CinFontObject(clsFontAdmin::MkFontName(face, false, false));
    for (QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || font->GetFontIndex(QString(c)) != 0)
            continue;
        CharOutline o;
        o.cellIncX = HalfEm;
        OutlinePolygon poly;
        poly.curves.push_back({1, {{100, 0}, {100, 100}, {0, 100}}});
        o.polygons.push_back(poly);
        font->AddGlyph(QString(c), o);
    }
}

} // namespace vantor::testing
