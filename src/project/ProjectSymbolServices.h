#pragma once
// The services the main window offers on the project's library and its
// embedded fonts: free symbol IDs, default names for new symbols, a new
// text symbol through the text dialog, the font administration rebuilt from
// the texts, and the automatic size of a text.
#include "model/timeline/TimelineSymbol.h"

#include <QString>
#include <QtGlobal>
#include <functional>

namespace vantor {

class clsFontAdmin;
class clsPropertyText;
class clsSymbolData;
class ProjectState;

// True when no symbol other than the one at position nIndex has the ID nID.
bool CheckID(const SymbolCollection &symbols, qint32 nID, qint32 nIndex);
// The smallest ID that no symbol uses.
qint32 GetSymbolID(const SymbolCollection &symbols);
// strName followed by the smallest number that no symbol of the type takes
// ("スプライト2" when スプライト1 and スプライト3 exist).
QString GetSymbolDefName(const SymbolCollection &symbols, qint32 eType, const QString &strName);

// The text dialog: shown modally for the symbol with the library; True when
// confirmed.
using TextSymbolDialog = std::function<bool(const SymbolCollection &symbols, clsSymbolData &symbol)>;
// Runs the dialog for a new text symbol with a free ID; on OK a
// duplicate ID is replaced by a free one after telling the user, and the
// text's glyphs and size are made. The caller adds the symbol.
bool AddNewTextSymbol(ProjectState &project, clsSymbolData &symbol, const TextSymbolDialog &dialog);

// A new font administration (Shift_JIS mode below SWF 5) with the glyphs of
// every text symbol.
void RefreshFontAdmin(ProjectState &project);

// Width and height of an auto-sized text: a device font keeps its size; a
// dynamic text is measured from its glyph advances; a text laid along a
// shape takes the shape's size times its scale; any other static text is
// laid out as the movie writer lays it out.
void SetTextSize(clsFontAdmin &fonts, clsPropertyText &text);
void SetTextSize(ProjectState &project, clsPropertyText &text);

} // namespace vantor
