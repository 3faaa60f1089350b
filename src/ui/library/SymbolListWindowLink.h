#pragma once
// The library window as the main window's shortcut and wheel handling sees
// it: registered while the window lives, so the main window's hot keys stay
// live while the floating library is the active window and the library's own
// commands run from them.
#include "ui/shell/SymbolListLink.h"

namespace vantor {

class frmSymbolList;

class SymbolListWindowLink : public SymbolListLink {
public:
    // Registers itself as the program's library link.
    explicit SymbolListWindowLink(frmSymbolList &list);
    // Clears the registration when it is still its own.
    ~SymbolListWindowLink() override;

    QWidget *window() override;
    void HotKeyInit() override;
    bool RunShortCut(qint32 commandId) override;
    QWidget *gridPicture() override;
    QScrollBar *gridScrollBar() override;

private:
    frmSymbolList &m_list;
};

} // namespace vantor
