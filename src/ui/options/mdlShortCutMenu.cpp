#include "ui/options/mdlShortCutMenu.h"

#include "foundation/AppFolder.h"
#include "platform/MessageSink.h"
#include "platform/codepage.h"
#include "platform/profile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace vantor {

namespace {
const QString UserRelative = QStringLiteral("shortcut/shortCutKey.ini");
const QString DefaultRelative = QStringLiteral("shortcut/default/shortCutKey.ini");

QString &readPath()
{
    static QString path;
    return path;
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

QString ShortCutUserPath()
{
    return writablePath(UserRelative);
}

QString ShortCutDefaultPath()
{
    return programFolder() + QLatin1Char('/') + DefaultRelative;
}

namespace {
// A shortcut file larger than this is no file the editor wrote.
constexpr qint64 kMaxShortCutFileBytes = qint64(4) << 20;

// Whether the file at path reads as a shortcut file: a regular, readable
// file of sections and "key=value" lines (blank lines and comments aside).
bool readableShortCutFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxShortCutFileBytes)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    if (text.contains('\0'))
        return false;
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.contains('='))
            continue;
        if (line.startsWith('[') && line.endsWith(']'))
            continue;
        return false;
    }
    return true;
}

void sayRefused(const QString &path)
{
    MsgBox(QStringLiteral("ショートカットキーファイルを読み込めません。\r\n\r\n") + path
               + QStringLiteral("\r\n\r\n既定のショートカットキーを使います。"),
           Msg::Exclamation);
}

// The shipped keys as the program carries them: section (lower case) to
// key (lower case) to value.
using KeyTable = QHash<QString, QHash<QString, int>>;

const KeyTable &builtInKeys()
{
    static const KeyTable table = [] {
        KeyTable keys;
        QFile file(QStringLiteral(":/shortcut/default/shortCutKey.ini"));
        if (!file.open(QIODevice::ReadOnly))
            return keys;
        QString section;
        for (const QByteArray &raw : file.readAll().split('\n')) {
            const QString line = codepage::fromAnsi(raw.trimmed());
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                section = line.mid(1, line.size() - 2).toLower();
                continue;
            }
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0 && !section.isEmpty())
                keys[section][line.left(eq).trimmed().toLower()] = line.mid(eq + 1).trimmed().toInt();
        }
        return keys;
    }();
    return table;
}

// Reads go to the built-in keys when no file can be read.
bool &useBuiltIn()
{
    static bool on = false;
    return on;
}
} // namespace

void InitShortCutIniPath()
{
    useBuiltIn() = false;
    // The user copy is the first of these that is there (as anything).
    const QString programCopy = programFolder() + QLatin1Char('/') + UserRelative;
    for (const QString &user : {ShortCutUserPath(), programCopy}) {
        if (!QFileInfo::exists(user) && !QFileInfo(user).isSymLink())
            continue;
        if (readableShortCutFile(user)) {
            readPath() = user;
            return;
        }
        // A broken copy would silently take every key away: the shipped
        // keys hold instead, and the user learns which file was refused.
        sayRefused(user);
        break;
    }
    readPath() = ShortCutDefaultPath();
    useBuiltIn() = !readableShortCutFile(readPath());
    // Without the default copy the program's own copy of it holds.
    if (useBuiltIn())
        sayRefused(readPath());
}

QString ShortCutReadPath()
{
    if (readPath().isEmpty())
        InitShortCutIniPath();
    return readPath();
}

void ReadShortCutKey(const QString &section, bool &shift, bool &ctrl, bool &alt, qint32 &keyCode)
{
    const QString file = ShortCutReadPath();
    if (useBuiltIn()) {
        const QHash<QString, int> keys = builtInKeys().value(section.toLower());
        shift = keys.value(QStringLiteral("shift")) != 0;
        ctrl = keys.value(QStringLiteral("ctrl")) != 0;
        alt = keys.value(QStringLiteral("alt")) != 0;
        keyCode = keys.value(QStringLiteral("vkey"));
        return;
    }
    shift = GetPrivateProfileInt(section, QStringLiteral("Shift"), 0, file) != 0;
    ctrl = GetPrivateProfileInt(section, QStringLiteral("Ctrl"), 0, file) != 0;
    alt = GetPrivateProfileInt(section, QStringLiteral("Alt"), 0, file) != 0;
    keyCode = GetPrivateProfileInt(section, QStringLiteral("VKey"), 0, file);
}

bool WriteShortCutKey(const QString &section, bool shift, bool ctrl, bool alt, qint32 keyCode)
{
    const QString file = ShortCutUserPath();
    if (keyCode == 0)
        return WritePrivateProfileString(section, std::nullopt, std::nullopt, file);
    return WritePrivateProfileString(section, QStringLiteral("Shift"), flag(shift), file) &&
           WritePrivateProfileString(section, QStringLiteral("Ctrl"), flag(ctrl), file) &&
           WritePrivateProfileString(section, QStringLiteral("Alt"), flag(alt), file) &&
           WritePrivateProfileString(section, QStringLiteral("VKey"), QString::number(keyCode), file);
}

} // namespace vantor
