#pragma once
// What the main window uses of the symbol library window for shortcuts and
// the wheel. The library window registers itself when it is made and clears
// the registration when it goes, so a null link means "no library window".
// It also tells the main window when it is activated or deactivated
// (MainWindowServices::HotKeyFnc), since the main window's hot keys live
// while either of the two is the active window.
#include <QtGlobal>

class QScrollBar;
class QWidget;

namespace vantor {

class SymbolListLink {
public:
    virtual ~SymbolListLink() = default;
    // The library window itself (the top-level window the user activates).
    virtual QWidget *window() = 0;
    // Binds the symbol-list table of the shortcut tables (group 5, suffix
    // "_S") to the window's menu items with SetMenuShortCut, so that its
    // records get their keys and command ids and its captions show them.
    virtual void HotKeyInit() = 0;
    // Runs the command whose id this is when it is one of the window's own
    // (under the entry's condition); true when the id is its own, whether or
    // not the condition held.
    virtual bool RunShortCut(qint32 commandId) = 0;
    // The grid picture and its vertical bar: a wheel notch over the grid
    // moves the bar by one when the move stays within its range.
    virtual QWidget *gridPicture() { return nullptr; }
    virtual QScrollBar *gridScrollBar() { return nullptr; }
};

void setSymbolListLink(SymbolListLink *window);
SymbolListLink *symbolListLink();

} // namespace vantor
