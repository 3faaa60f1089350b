#include "media/CollectionSusie.h"

#include "foundation/AppFolder.h"
#include "foundation/SettingKeys.h"
#include "foundation/SettingsStore.h"
#include "media/modMemory.h"
#include "platform/imaging.h"
#include "platform/profile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace vantor {

namespace {

const QString kJournal = QStringLiteral("SPI_ERRORLOG");
const QString kDates = QStringLiteral("SPI_DATETIME");

// File dates are stored as ISO 8601 in UTC, whatever the locale.
QString dateText(const QDateTime &t) { return t.toUTC().toString(Qt::ISODate); }

void countUp(const QString &section, const QString &key, const QString &ini)
{
    qint32 v = GetPrivateProfileInt(section, key, 0, ini);
    if (v != 2147483647)
        ++v;
    WritePrivateProfileString(section, key, QString::number(v), ini);
}

} // namespace

bool CollectionSusie::Add(const QString &dllName, const QString &tag, bool imageOnly)
{
    auto member = std::make_shared<clsSusie>();
    member->setTag(tag);
    member->setAutoUnload(m_AutoUnload);
    member->setDllName(dllName);
    const qint32 style = member->DllStyle();
    if (style == 255 || (style == 1 && imageOnly))
        return false;

    const QString name = member->DllName(), ini = AppIniPath();
    const QString section = kJournal + QLatin1Char('_') + name;
    const QString stored = GetPrivateProfileString(kDates, name, QStringLiteral("100/1/1"), 256, ini);
    const QDateTime was = QDateTime::fromString(stored, Qt::ISODate);
    const QDateTime now = QFileInfo(dllName).lastModified();
    // An unreadable stored date counts as a change, so a plug-in is never lost over it.
    if (!was.isValid() || was.toSecsSinceEpoch() != now.toSecsSinceEpoch()) {
        WritePrivateProfileString(kDates, name, dateText(now), ini);
        WritePrivateProfileString(section, std::nullopt, std::nullopt, ini);
    }
    if (m_members.isEmpty()) {
        m_members.Add(member, name);
        return true;
    }
    const qint32 total = GetPrivateProfileInt(section, QStringLiteral("Total"), 0, ini);
    for (int i = 1; i <= m_members.Count(); ++i)
        if (m_members.Item(i)->ErrorCount(QString()) >= total) {
            m_members.Add(member, name, i);
            return true;
        }
    m_members.Add(member, name);
    return true;
}

clsSusie *CollectionSusie::Item(int index) { return m_members.isEmpty() ? nullptr : m_members.Item(index).get(); }
clsSusie *CollectionSusie::Item(const QString &key)
{
    return m_members.isEmpty() ? nullptr : m_members.Item(key).get();
}

bool CollectionSusie::RecoverSpiCrashLog()
{
    const QString ini = AppIniPath();
    const QString spi = GetPrivateProfileString(kJournal, QStringLiteral("SPI"), QString(), 256, ini);
    if (spi.isEmpty())
        return false;
    const QString function = GetPrivateProfileString(kJournal, QStringLiteral("Function"), QString(), 256, ini);
    const QString key = spi.mid(qMax(spi.lastIndexOf(QLatin1Char('\\')), spi.lastIndexOf(QLatin1Char('/'))) + 1);
    const QString section = kJournal + QLatin1Char('_') + key;
    if (!function.isEmpty())
        countUp(section, function, ini);
    countUp(section, QStringLiteral("Total"), ini);
    WritePrivateProfileString(kJournal, std::nullopt, std::nullopt, ini);
    return true;
}

qint32 CollectionSusie::AddSPI(const QString &folder, bool imageOnly, const QString &tag)
{
    try {
        RecoverSpiCrashLog();
        qint32 number = Count();
        const QDir dir(toHostPath(folder));
        if (!QFileInfo(dir.path()).isDir())
            return Count();
        // Name order, as the Windows file system lists a folder.
        const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.spi")},
                                                      QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo &f : files) {
            if (m_members.Contains(f.fileName()))
                continue;
            if (!Add(f.absoluteFilePath(), tag, imageOnly))
                continue;
            ++number;
            if (number > 50 && !m_AutoUnload) {
                m_AutoUnload = true;
                for (int i = 1; i <= m_members.Count(); ++i)
                    m_members.Item(i)->setAutoUnload(true);
            }
        }
    } catch (const std::exception &) {
    }
    return Count();
}

clsSusie *CollectionSusie::SetFile(const QString &fileName, qint32 start)
{
    try {
        if (fileName.contains(QLatin1Char('?')) || fileName.contains(QLatin1Char('*')))
            return nullptr;
        const QString host = toHostPath(fileName);
        if (!QFileInfo(host).isFile())
            return nullptr;
        const int n = Count();
        if (start > n || n == 0)
            return nullptr;
        if (m_LastPluginNumber >= 1 && m_LastPluginNumber <= n && m_members.Item(m_LastPluginNumber)->SetFile(fileName))
            return m_members.Item(m_LastPluginNumber).get();
        QString kindKey;
        switch (imaging::GetFileInformation(host)) {
        case 0: kindKey = QStringLiteral(".BMP;"); break;
        case 1: kindKey = QStringLiteral(".PNG;"); break;
        case 2: kindKey = QStringLiteral(".JPG;"); break;
        case 3: kindKey = QStringLiteral(".GIF;"); break;
        case 16: kindKey = QStringLiteral(".LZH;"); break;
        case 17: kindKey = QStringLiteral(".ZIP;"); break;
        default: break;
        }
        const QString extKey = SusieExtensionKey(fileName);
        for (int i = qMax(start, 1); i <= n; ++i) {
            clsSusie &m = *m_members.Item(i);
            const QString patterns = m.FileFilterString() + QLatin1Char(';');
            const bool listed = patterns.contains(extKey) || (!kindKey.isEmpty() && patterns.contains(kindKey));
            if (listed && m.SetFile(fileName)) {
                m_LastPluginNumber = i;
                return &m;
            }
        }
        if (m_ScanAllSPI)
            for (int i = qMax(start, 1); i <= Count(); ++i)
                if (m_members.Item(i)->SetFile(fileName)) {
                    m_LastPluginNumber = i;
                    return m_members.Item(i).get();
                }
    } catch (const std::exception &) {
    }
    return nullptr;
}

clsSusie *CollectionSusie::SetMemoryHandle(HLOCAL hMem, const QString &fileName, qint32 start)
{
    try {
        const int n = Count();
        if (!IsLocalHandleValid(hMem) || n < 1 || start > n)
            return nullptr;
        if (m_LastPluginNumber >= 1 && m_LastPluginNumber <= n
            && m_members.Item(m_LastPluginNumber)->SetMemoryHandle(hMem, fileName))
            return m_members.Item(m_LastPluginNumber).get();
        const QString extKey = SusieExtensionKey(fileName);
        for (int i = qMax(start, 1); i <= n; ++i) {
            clsSusie &m = *m_members.Item(i);
            if ((m.FileFilterString() + QLatin1Char(';')).contains(extKey) && m.SetMemoryHandle(hMem, fileName)) {
                m_LastPluginNumber = i;
                return &m;
            }
        }
        if (m_ScanAllSPI)
            for (int i = qMax(start, 1); i <= Count(); ++i)
                if (m_members.Item(i)->SetMemoryHandle(hMem, fileName)) {
                    m_LastPluginNumber = i;
                    return m_members.Item(i).get();
                }
    } catch (const std::exception &) {
    }
    return nullptr;
}

qint32 CollectionSusie::Compact()
{
    const qint32 before = Count();
    for (int i = Count(); i >= 1; --i)
        if (m_members.Item(i)->DllName().isEmpty())
            m_members.Remove(i);
    return before;
}

qint32 CollectionSusie::GetInMemorySPICount() const
{
    qint32 n = 0;
    for (int i = 1; i <= Count(); ++i) {
        const clsSusie &m = *m_members.Item(i);
        if (!m.DllName().isEmpty() && m.isModuleLoaded())
            ++n;
    }
    return n;
}

void CollectionSusie::UnloadFile()
{
    for (int i = 1; i <= Count(); ++i) {
        try {
            m_members.Item(i)->ReleaseFile();
        } catch (const std::exception &) {
        }
    }
}

QString CollectionSusie::GetCommonDialogString() const
{
    QString s;
    for (int i = 1; i <= Count(); ++i) {
        const QString f = m_members.Item(i)->FileFilterString();
        if (!f.isEmpty())
            s += QLatin1Char(';') + f;
    }
    return s;
}

bool CollectionSusie::IsSupportedExt(const QString &fileName) const
{
    const QString key = SusieExtensionKey(fileName);
    for (int i = 1; i <= Count(); ++i)
        if ((m_members.Item(i)->FileFilterString() + QLatin1Char(';')).contains(key))
            return true;
    return false;
}

namespace {
QString &filterString()
{
    static QString s;
    return s;
}
} // namespace

CollectionSusie &SusiePlugins()
{
    static CollectionSusie plugins;
    return plugins;
}

QString SusieFilterString() { return filterString(); }

void StartSusiePlugins()
{
    const QString folder = GetSusiePath();
    if (!GetFlgLoadSusie() || folder.isEmpty() || !QFileInfo(toHostPath(folder)).isDir())
        return;
    SusiePlugins().AddSPI(folder, true, QString());
    filterString() = SusiePlugins().GetCommonDialogString();
}

} // namespace vantor
