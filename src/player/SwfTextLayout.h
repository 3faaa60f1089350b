#pragma once
// Lays out and draws an edit text's content: with the embedded font's glyph
// outlines, or with a device font through Qt's text engine.
#include "player/SwfCharacter.h"
#include "player/SwfTextField.h"

#include <QFont>
#include <QPainter>

namespace vantor {

class SwfTextLayout {
public:
    // The painter maps the field's twips; the field's bounds clip already.
    static void draw(QPainter &p, const SwfEditTextChar &e, const SwfFontChar *font, const QString &text,
                     const SwfCxForm &cx);

    // A text field's text broken into lines: at paragraph breaks when it is
    // multiline, and at word ends past its width when it wraps.
    static QVector<SwfTextLine> layOut(const SwfTextField &field);
    // The advance of one character in a format, in twips.
    static double advance(const SwfTextField &field, const SwfTextFormat &format, QChar c);

    // Draws a field's lines as laid out, each character in its format; the
    // painter maps the field's twips.
    static void drawField(QPainter &p, const SwfTextField &field, const SwfCxForm &cx);

    // The installed family for a movie's font name (SwfDeviceFonts).
    static QString deviceFamily(const QString &name);

    // Flash's HTML subset as Qt's rich text (font sizes are pixels there).
    static QString toQtHtml(const QString &flashHtml, double pixelScale);
    // The text of Flash HTML without its markup, lines split at <br> and </p>.
    static QString plainOfHtml(const QString &flashHtml);
};

} // namespace vantor
