#include "foundation/SettingsStore.h"

#include "foundation/AppFolder.h"
#include "foundation/SettingsPairs.h"
#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "platform/profile.h"

namespace vantor {

QString AppIniPath()
{
    return writablePath(QStringLiteral("app.ini"));
}

namespace settings {

namespace {
QString name(const char *text)
{
    return QString::fromLatin1(text);
}

void write(const char *section, const char *key, const QString &text)
{
    // A refused write keeps the old value; the setters report nothing.
    WritePrivateProfileString(name(section), name(key), text, AppIniPath());
}
} // namespace

qint32 readInteger(const char *section, const char *key, qint32 defaultValue)
{
    // A present but empty value reads as the default too.
    return GetPrivateProfileInt(name(section), name(key), defaultValue, AppIniPath());
}

void writeInteger(const char *section, const char *key, qint32 value)
{
    write(section, key, QString::number(value));
}

bool readFlag(const char *section, const char *key, bool defaultValue)
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void writeFlag(const char *section, const char *key, bool value)
{
    write(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString readText(const char *section, const char *key, const QString &defaultText, int size)
{
    return GetPrivateProfileString(name(section), name(key), defaultText, size, AppIniPath());
}

void writeText(const char *section, const char *key, const QString &value)
{
    write(section, key, value);
}

qint32 readColour(const char *section, const char *key, const char *defaultText)
{
    const QString text = readText(section, key, name(defaultText), 9);
    try {
        return vb::CLng(text);
    } catch (const VantorError &) {
        // An empty or garbled colour gives the default, not a failed start.
        return vb::CLng(name(defaultText));
    }
}

qint32 inRange(qint32 value, qint32 low, qint32 high, qint32 defaultValue)
{
    return value >= low && value <= high ? value : defaultValue;
}

float inRange(float value, float low, float high, const char *defaultText)
{
    return value >= low && value <= high ? value : vb::CSng(name(defaultText));
}

QString colourText(qint32 value)
{
    return QStringLiteral("&H") + QString::number(quint32(value) & 0xFFFFFFu, 16).toUpper().rightJustified(6, u'0');
}

void writeColour(const char *section, const char *key, qint32 value)
{
    write(section, key, colourText(value));
}

float readDecimal(const char *section, const char *key, const char *defaultText, int size)
{
    const QString text = readText(section, key, name(defaultText), size);
    try {
        return vb::CSng(text);
    } catch (const VantorError &) {
        return vb::CSng(name(defaultText));
    }
}

void writeDecimal(const char *section, const char *key, float value)
{
    write(section, key, vb::CStr(value));
}

void deleteKey(const char *section, const char *key)
{
    WritePrivateProfileString(name(section), name(key), std::nullopt, AppIniPath());
}

} // namespace settings

namespace {
constexpr const char *kRecentFile = "RecentFile";
constexpr const char *kScriptEditor = "ScriptEditor";
constexpr const char *kHTML = "HTML";
constexpr const char *kSymbolList = "SymbolList";
} // namespace

QString GetRecentFile(qint32 index)
{
    return settings::readText(kRecentFile, QByteArray::number(index).constData(), QString(), 260);
}

void SetRecentFile(qint32 index, const QString &path)
{
    settings::writeText(kRecentFile, QByteArray::number(index).constData(), path);
}

VANTOR_FLAG_KEY(ScriptEditorMostTop, kScriptEditor, "MostTop", true)
VANTOR_FLAG_KEY(ScriptEditorDocking, kScriptEditor, "Docking", false)
VANTOR_FLAG_KEY(ScriptEditorVisible, kScriptEditor, "Visible", false)
VANTOR_DECIMAL_KEY(ScriptEditorRatio, kScriptEditor, "EditorRatio", "0.5", 260)

qint32 GetScriptEditorSplitter()
{
    return settings::readInteger(kScriptEditor, "Splitter", 0);
}

void SetScriptEditorSplitter(qint32 value)
{
    if (value == 0)
        settings::deleteKey(kScriptEditor, "Splitter");
    else
        settings::writeInteger(kScriptEditor, "Splitter", value);
}

VANTOR_TEXT_KEY(HTMLAlign, kHTML, "align", "", 16)
VANTOR_TEXT_KEY(HTMLSAlign, kHTML, "salign", "", 16)
VANTOR_FLAG_KEY(HTMLPlay, kHTML, "play", true)
VANTOR_FLAG_KEY(HTMLLoop, kHTML, "loop", true)
VANTOR_FLAG_KEY(HTMLMenu, kHTML, "menu", false)
VANTOR_TEXT_KEY(HTMLQuality, kHTML, "quality", "high", 32)
VANTOR_TEXT_KEY(HTMLWMode, kHTML, "wmode", "", 32)
VANTOR_TEXT_KEY(HTMLSizeUnit, kHTML, "SizeUnit", "", 32)
VANTOR_INTEGER_KEY(HTMLWidth, kHTML, "WIDTH", 0)
VANTOR_INTEGER_KEY(HTMLHeight, kHTML, "HEIGHT", 0)
VANTOR_TEXT_KEY(HTMLScale, kHTML, "scale", "", 32)
VANTOR_FLAG_KEY(HTMLNamedAnchors, kHTML, "NamedAnchors", true)

VANTOR_FLAG_KEY(SymbolListDocking, kSymbolList, "Docking", true)

} // namespace vantor
