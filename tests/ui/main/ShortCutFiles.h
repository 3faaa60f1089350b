#pragma once
// Writing the shortcut files a user (or the program folder) keeps, in the
// ANSI code page the program reads them in, one section per command.
#include "TestFiles.h"
#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

namespace vantor::testing {

// One command's section: its keys as the shortcut editor writes them.
inline QString shortCutSection(const QString &name, bool shift, bool ctrl, int vkey)
{
    return QStringLiteral("[%1]\r\nShift=%2\r\nCtrl=%3\r\nAlt=0\r\nVKey=%4\r\n")
        .arg(name)
        .arg(shift ? 1 : 0)
        .arg(ctrl ? 1 : 0)
        .arg(vkey);
}

inline void writeShortCutFile(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeTestFile(path, codepage::toAnsi(text));
}

} // namespace vantor::testing
