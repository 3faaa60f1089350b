// The INI layer over any file: the first line of the input names a section,
// the second a key, the rest is the file. Reads with a few buffer sizes, then
// a write of that key and a deletion of its section, each read back.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "platform/profile.h"
#include "platform/codepage.h"

using namespace vantor;

VANTOR_FUZZ_TARGET(profile)
{
    QByteArray rest = fuzz::bytesOf(data, size);
    auto takeLine = [&rest] {
        const qsizetype end = rest.indexOf('\n');
        const QByteArray line = end < 0 ? rest : rest.left(end);
        rest = end < 0 ? QByteArray() : rest.mid(end + 1);
        return codepage::fromAnsi(line);
    };
    const QString section = takeLine();
    const QString key = takeLine();
    const QString file = fuzz::scratchFile(QStringLiteral("settings.ini"), rest);

    for (int bufferSize : {0, 1, 2, 7, 256, 4096})
        (void)GetPrivateProfileString(section, key, QStringLiteral("default "), bufferSize, file);
    (void)GetPrivateProfileInt(section, key, -1, file);
    (void)GetPrivateProfileString(QStringLiteral("vantor"), QStringLiteral("x"), QString(), 256, file);

    if (WritePrivateProfileString(section, key, QStringLiteral("値 1"), file))
        (void)GetPrivateProfileString(section, key, QString(), 256, file);
    (void)WritePrivateProfileString(section, key, std::nullopt, file);
    (void)WritePrivateProfileString(section, std::nullopt, std::nullopt, file);
    (void)GetPrivateProfileInt(section, key, 0, file);
    return 0;
}
