#pragma once
// Project files are CP932: a character it lacks is written as "?". Before
// such a file is put in place the save asks once, naming the first such
// character, so that the user may keep the file as it was instead.
#include <QString>

namespace vantor {

// "「X」(U+XXXX) はファイルに保存できないため「?」として保存されます。"
// CR LF "このまま保存しますか？"
QString UnmappableCharacterText(char32_t character);
// The question through the message sink (OK and Cancel, exclamation icon):
// True when the user saves all the same.
bool ConfirmUnmappableCharacter(char32_t character);

} // namespace vantor
