#include "ui/options/mdlShortCutMenu.h"

#include "foundation/AppFolder.h"
#include "platform/profile.h"

#include <QFileInfo>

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

void InitShortCutIniPath()
{
    const QString programCopy = programFolder() + QLatin1Char('/') + UserRelative;
    if (QFileInfo(ShortCutUserPath()).isFile())
        readPath() = ShortCutUserPath();
    else if (QFileInfo(programCopy).isFile())
        readPath() = programCopy;
    else
        readPath() = ShortCutDefaultPath();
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
