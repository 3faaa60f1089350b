#pragma once
// Lays out and draws an edit text's content: with the embedded font's glyph
// outlines, or with a device font through Qt's text engine.
#include "player/SwfCharacter.h"

#include <QFont>
#include <QPainter>

namespace vantor {

class SwfTextLayout {
public:
    // The painter maps the field's twips; the field's bounds clip already.
    static void draw(QPainter &p, const SwfEditTextChar &e, const SwfFontChar *font, const QString &text,
                     const SwfCxForm &cx);

    // The installed family for a movie's font name: the device names
    // ("_sans", "_serif", "_typewriter", "_ゴシック", "_明朝", "_等幅") go to
    // the IPA fonts, other names through the font layer's aliases.
    static QString deviceFamily(const QString &name);

    // Flash's HTML subset as Qt's rich text (font sizes are pixels there).
    static QString toQtHtml(const QString &flashHtml, double pixelScale);
    // The text of Flash HTML without its markup, lines split at <br> and </p>.
    static QString plainOfHtml(const QString &flashHtml);
};

} // namespace vantor
