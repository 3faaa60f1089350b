#pragma once
// A program folder (with its "app.ini") and a plug-in folder holding copies
// of the test plug-ins the build makes, for the plug-in host tests.
#include "foundation/AppFolder.h"
#include "foundation/SettingsStore.h"
#include "media/ImageFixtures.h"
#include "platform/profile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantor::testing {

inline QString builtPlugin(const char *name)
{
    return QStringLiteral(VANTOR_BINARY_DIR "/tests/spi/") + QLatin1String(name) + QStringLiteral(".spi");
}

class SusieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setProgramFolder(dir.path());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("spi")));
        spiFolder = dir.filePath(QStringLiteral("spi"));
    }
    void TearDown() override { setProgramFolder(QString()); }

    // Copies a built plug-in into the plug-in folder under a name of its own.
    QString plugin(const char *built, const QString &as)
    {
        const QString to = spiFolder + QLatin1Char('/') + as;
        QFile::remove(to);
        EXPECT_TRUE(QFile::copy(builtPlugin(built), to)) << builtPlugin(built).toStdString();
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        return to;
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    QString ini(const QString &section, const QString &key)
    {
        return GetPrivateProfileString(section, key, QStringLiteral("<none>"), 256, AppIniPath());
    }
    void setIni(const QString &section, const QString &key, const QString &value)
    {
        WritePrivateProfileString(section, key, value, AppIniPath());
    }
    // Marks the plug-in file as seen with its current date, so its counters stay.
    void seen(const QString &path)
    {
        setIni(QStringLiteral("SPI_DATETIME"), QFileInfo(path).fileName(),
               QFileInfo(path).lastModified().toUTC().toString(Qt::ISODate));
    }
    bool hasJournal() { return ini(QStringLiteral("SPI_ERRORLOG"), QStringLiteral("SPI")) != QLatin1String("<none>"); }

    QTemporaryDir dir;
    QString spiFolder;
};

// A picture in the test plug-in's format: magic, size, RGB triples top row first.
inline QByteArray vti(int w, int h, const QByteArray &rgb, char kind = '1')
{
    QByteArray b("VTI");
    b.append(kind);
    le16(b, quint16(w));
    le16(b, quint16(h));
    return b + rgb;
}

// An archive in the test archive plug-in's format.
struct Member {
    const char *path, *name;
    QByteArray data;
};
inline QByteArray vta(const std::vector<Member> &members)
{
    QByteArray b("VTA1");
    le16(b, quint16(members.size()));
    for (const Member &m : members) {
        b += QByteArray(m.path) + '\0' + QByteArray(m.name) + '\0';
        le32(b, quint32(m.data.size()));
        b += m.data;
    }
    return b;
}

} // namespace vantor::testing
