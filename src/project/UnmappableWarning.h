#pragma once
// Project files are CP932: a character it lacks is written as "?". The save
// then tells the user once, naming the first such character.
#include <QString>

namespace vantor {

// "「X」(U+XXXX) はファイルに保存できないため「?」として保存しました。"
QString UnmappableCharacterText(char32_t character);
void WarnUnmappableCharacter(char32_t character);

} // namespace vantor
