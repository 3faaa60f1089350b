#pragma once
// The settings in "app.ini": one getter and one setter per key, each reading
// or writing the file as it stands at the moment of the call. This
// header holds the value forms and the keys of [RecentFile], [ScriptEditor],
// [HTML] and [SymbolList]; the keys of [Setting] are in SettingKeys.h.
//
// Forms: integer (decimal text of a signed 32-bit value), flag ("1"/"0"),
// text(N) (cut to N - 1 CP932 bytes on reading), colour ("&H" and six hex
// digits, blue first) and decimal(N) (single precision, "." as the decimal
// point whatever the locale). A value that is present but empty or does not
// convert reads as the key's default, so a damaged line never stops the
// program. A write the file system refuses is ignored.
#include <QString>

namespace vantor {

// Host path of "app.ini": the program folder when it is writable, otherwise
// the per-user folder. Formed anew on every call.
QString AppIniPath();

namespace settings {
// The value forms, for the getters and setters of every section.
qint32 readInteger(const char *section, const char *key, qint32 defaultValue);
void writeInteger(const char *section, const char *key, qint32 value);
bool readFlag(const char *section, const char *key, bool defaultValue);
void writeFlag(const char *section, const char *key, bool value);
QString readText(const char *section, const char *key, const QString &defaultText, int size);
void writeText(const char *section, const char *key, const QString &value);
qint32 readColour(const char *section, const char *key, const char *defaultText);
void writeColour(const char *section, const char *key, qint32 value);
float readDecimal(const char *section, const char *key, const char *defaultText, int size);
void writeDecimal(const char *section, const char *key, float value);
// Removes the key.
void deleteKey(const char *section, const char *key);

// The value when it lies in [low, high], else the default: a value the
// program never writes (a hand-edited or damaged file) reads as the key's
// default, as a missing one does. A decimal that is not a number is out of
// every range.
qint32 inRange(qint32 value, qint32 low, qint32 high, qint32 defaultValue);
float inRange(float value, float low, float high, const char *defaultText);

// "&H" and the low six hexadecimal digits of the value ("&H0000FF").
QString colourText(qint32 value);
} // namespace settings

// [RecentFile]: keys "0" to "15" (any index is accepted).
QString GetRecentFile(qint32 index);
void SetRecentFile(qint32 index, const QString &path);

// [ScriptEditor]
bool GetScriptEditorMostTop();
void SetScriptEditorMostTop(bool value);
bool GetScriptEditorDocking();
void SetScriptEditorDocking(bool value);
bool GetScriptEditorVisible();
void SetScriptEditorVisible(bool value);
qint32 GetScriptEditorSplitter();
// 0 removes the key.
void SetScriptEditorSplitter(qint32 value);
float GetScriptEditorRatio();
void SetScriptEditorRatio(float value);

// [HTML]
QString GetHTMLAlign();
void SetHTMLAlign(const QString &value);
QString GetHTMLSAlign();
void SetHTMLSAlign(const QString &value);
bool GetHTMLPlay();
void SetHTMLPlay(bool value);
bool GetHTMLLoop();
void SetHTMLLoop(bool value);
bool GetHTMLMenu();
void SetHTMLMenu(bool value);
QString GetHTMLQuality();
void SetHTMLQuality(const QString &value);
QString GetHTMLWMode();
void SetHTMLWMode(const QString &value);
QString GetHTMLSizeUnit();
void SetHTMLSizeUnit(const QString &value);
qint32 GetHTMLWidth();
void SetHTMLWidth(qint32 value);
qint32 GetHTMLHeight();
void SetHTMLHeight(qint32 value);
QString GetHTMLScale();
void SetHTMLScale(const QString &value);
bool GetHTMLNamedAnchors();
void SetHTMLNamedAnchors(bool value);

// [SymbolList]
bool GetSymbolListDocking();
void SetSymbolListDocking(bool value);

} // namespace vantor
