/*
 * Passes calls on to the library window, held by reference, so that window must outlive the link.
 * The constructor registers the link and the destructor withdraws it.
 */
#include "ui/library/SymbolListWindowLink.h"

#include "ui/controls/PictureBox.h"
#include "ui/library/frmSymbolList.h"

namespace vantor {

SymbolListWindowLink::SymbolListWindowLink(frmSymbolList &list) : m_list(list)
{
    setSymbolListLink(this);
}

SymbolListWindowLink::~SymbolListWindowLink()
{
    // A link made later may have taken the registration, and clearing it would cut that one off.
    if (symbolListLink() == this)
        setSymbolListLink(nullptr);
}

QWidget *SymbolListWindowLink::window()
{
    // Docked, the library is part of the main window.
    return m_list.window();
}

void SymbolListWindowLink::HotKeyInit()
{
    m_list.HotKeyInit();
}

bool SymbolListWindowLink::RunShortCut(qint32 commandId)
{
    return m_list.RunShortCut(commandId);
}

QWidget *SymbolListWindowLink::gridPicture()
{
    return m_list.picFgrdSymbol();
}

QScrollBar *SymbolListWindowLink::gridScrollBar()
{
    return m_list.vscFgrdSymbol();
}

} // namespace vantor
