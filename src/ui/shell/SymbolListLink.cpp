#include "ui/shell/SymbolListLink.h"

namespace vantor {

namespace {
SymbolListLink *g_symbolList = nullptr;
}

void setSymbolListLink(SymbolListLink *window)
{
    g_symbolList = window;
}

SymbolListLink *symbolListLink()
{
    return g_symbolList;
}

} // namespace vantor
