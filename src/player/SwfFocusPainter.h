#pragma once
// What Flash Player draws over the stage for the keyboard focus: the yellow
// rectangle round the focused button or clip, and in a focused text field
// its selection (shown inverted) or, where it can be typed in, the caret.
#include <QPainter>
#include <QRectF>
#include <QTransform>

namespace vantor {

class SwfTextField;

class SwfFocusPainter {
public:
    // The rectangle, three stage pixels wide just inside bounds (stage twips);
    // stage maps the stage's twips onto the painter.
    static void drawFrame(QPainter &p, const QRectF &bounds, const QTransform &stage);
    // The field's selection, or its caret when nothing is selected and caret
    // is asked for; field maps the field's twips onto the painter.
    static void drawSelection(QPainter &p, const SwfTextField &t, const QTransform &field, bool caret);
};

} // namespace vantor
