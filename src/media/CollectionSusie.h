#pragma once
// The installed image plug-ins, ordered so that those that crashed least
// come first: scans the plug-in folder, resets a plug-in's crash record when
// its file changes, picks the plug-in that takes a file, and builds the
// plug-in part of the open dialogs' image filter.
#include "foundation/Collection.h"
#include "media/clsSusie.h"

#include <memory>

namespace vantor {

class CollectionSusie {
public:
    // Registers one plug-in file (full path); false when it is unusable, or an
    // archive plug-in while imageOnly.
    bool Add(const QString &dllName, const QString &tag, bool imageOnly);
    void Remove(int index) { m_members.Remove(index); }
    void Remove(const QString &key) { m_members.Remove(m_members.indexOfKey(key)); }
    void RemoveAll() { m_members = {}; }
    // nullptr when the collection is empty; a bad position or key raises.
    clsSusie *Item(int index);
    clsSusie *Item(const QString &key);
    int Count() const { return m_members.Count(); }
    bool AutoUnload() const { return m_AutoUnload; }
    void setAutoUnload(bool v) { m_AutoUnload = v; }
    bool ScanAllSPI() const { return m_ScanAllSPI; }
    void setScanAllSPI(bool v) { m_ScanAllSPI = v; }
    qint32 LastPluginNumber() const { return m_LastPluginNumber; }

    // Scans folder (host or stored form) for "*.spi"; returns Count.
    qint32 AddSPI(const QString &folder, bool imageOnly, const QString &tag);
    // The member that took the file and now holds it, from position start.
    clsSusie *SetFile(const QString &fileName, qint32 start);
    clsSusie *SetMemoryHandle(HLOCAL hMem, const QString &fileName, qint32 start);
    qint32 Compact();
    qint32 GetInMemorySPICount() const;
    void UnloadFile();
    QString GetCommonDialogString() const;
    bool IsSupportedExt(const QString &fileName) const;

private:
    bool RecoverSpiCrashLog();

    Collection<std::shared_ptr<clsSusie>> m_members;
    bool m_ScanAllSPI = false;
    qint32 m_LastPluginNumber = 0;
    bool m_AutoUnload = false;
};

// The program-wide collection, empty until StartSusiePlugins fills it.
CollectionSusie &SusiePlugins();
// The plug-in patterns for the image open dialogs (";*.PIC;*.MAG" or empty).
QString SusieFilterString();
// At start: when [Setting] flgLoadSusie is on and SusiePath names a folder,
// registers the image plug-ins found there (and only there).
void StartSusiePlugins();

} // namespace vantor
