#pragma once
// The text of a library symbol in the dialogs' symbol lists: the ID as
// "0000", " |", a type column of a fixed number of half-width columns, " |"
// and the display name. The column is measured in CP932 bytes (a full-width
// character takes two) and is never cut inside a double-byte character.
#include <QString>

class QWidget;

namespace vantor {

class clsSymbolData;

// typeColumn cut (or padded with blanks) to columnBytes bytes.
QString SymbolListText(const clsSymbolData &symbol, const QString &typeColumn, int columnBytes);
// The shape and text lists: TypeText in five columns.
QString SymbolListTextShort(const clsSymbolData &symbol);
// The layer, frame sequence and button lists: TypeTextEx and OptionText in
// seven columns.
QString SymbolListTextEx(const clsSymbolData &symbol);
// The first bytes of the text's CP932 form, as text; a double-byte character
// that does not fit whole becomes a blank.
QString LeftAnsiBytes(const QString &text, int bytes);
// Gives a list of such texts a fixed-pitch font, so that the columns line up.
void UseSymbolListFont(QWidget *list);

} // namespace vantor
