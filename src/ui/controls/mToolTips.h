#pragma once
// The look of the program's tooltips: white text on steel blue, long tips
// wrapping at 1000 pixels and keeping their line breaks. The windows give
// their controls tips with setToolTip once this is applied to them.
class QWidget;

namespace vantor {

// Applies the look to the window and its children; returns the window
// (null for none), standing for the tooltip window of that parent.
QWidget *CreateToolTipWindow(QWidget *parent);

} // namespace vantor
