#pragma once
// Small scanners over script text and the parser of the event handlers that
// button and clip scripts are made of: on (...) { } and onClipEvent (...) { }.
// Positions are 1-based; a scanner answers the text's length + 1 when the
// text ends first. Comments are known everywhere; a line comment ends at LF,
// CR or CR LF, so that scripts written on any system scan alike. Quoted
// string literals (backslash escapes, ending at the latest with their line)
// are stepped over by the brace and statement scanners, so a "}" or ";"
// inside a string never ends a block or a statement.
#include <QString>
#include <cstdint>

namespace vantor {

// Space, ideographic space, tab, CR, LF.
bool IsScriptBlank(QChar c);
// . , ( ) { } [ ] = ; < > + - * / ^ ~ % & | : ? !
bool IsScriptPunctuation(QChar c);

// The position after the comment that starts at position, or 0 when none does.
int SkipComment(const QString &text, int position);
// The position after the string literal whose opening quote stands at
// position (its closing quote, or its line end, or the text's end).
int SkipStringLiteral(const QString &text, int position);

// The next character that is neither blank nor inside a comment.
int SkipSpaceAndComment(const QString &text, int position);
// The same, passing punctuation as well: the start of the next word.
int SkipToWord(const QString &text, int position);
// The first position holding a blank, one of the stops, or a comment start.
int GetWordEnd(const QString &text, int position, QChar stop1 = QChar(), QChar stop2 = QChar());
// The first position holding a blank or punctuation other than allowed.
int GetNameEnd(const QString &text, int position, QChar allowed = QChar());
// The first ";" outside comments, strings and the braces opened after position.
int GetStatementEnd(const QString &text, int position);
// From just after a "{": the position of its matching "}", 0 when the
// braces do not close.
int GetBlockEnd(const QString &text, int position);

// One parsed handler. On success position is the body's first character
// and text the body; on failure position is where the error was found and
// text the message.
struct EventHandlerRecord {
    int32_t position = 0;
    int32_t eventFlags = 0;
    uint8_t keyCode = 0;
    QString text;
};

namespace ScriptMode {
constexpr int Button = 1;
constexpr int Clip = 2;
} // namespace ScriptMode

// The key code of the next quoted key literal ("a", "\"", "<Enter>"); 0 when
// there is none or it names no key. On success position moves past the
// closing quote.
uint8_t ParseKeyCode(const QString &text, int &position);
// Flag of an on(...) event: the button condition, or with mode 2 the clip
// event flag; 0 for an unknown name.
int32_t GetButtonEventFlag(const QString &name, int mode);
int32_t GetClipEventFlag(const QString &name);
// From just after "(" to just after ")": the OR of the listed events' flags,
// or 0 with message set (position then where the list stopped).
int32_t ParseEventList(const QString &text, int &position, bool clipEventNames, int mode, QString &message,
                       uint8_t &keyCode);
// The next handler from position. True with position at the handler's
// closing "}" (call again from there + 1); true with position 0 when only
// blanks and comments remain; false on a syntax error, told by the record.
bool ParseEventHandler(const QString &text, int &position, EventHandlerRecord &record, int mode);

} // namespace vantor
