#pragma once
// One image plug-in ("*.spi"): loads its module, learns its kind from its
// exports, reads its name and file patterns, takes a file or a memory image
// once the plug-in agrees to read it, reads the picture's size, decodes it,
// lists and extracts archive members, and frees the module between calls
// when asked to. Every call into the plug-in is journaled in "app.ini" and
// its faults counted. Nothing here shows a message: each public operation
// keeps its error in ErrorString and ErrorFunction and returns a failure value.
#include "platform/LocalMemory.h"
#include "platform/SusieAbi.h"

#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;

namespace vantor {

class VantorError;

// The progress routine handed to the plug-ins: never cancels.
extern "C" int SusieProgressCallback(int position, int total, intptr_t user);
// The key a file's extension is looked up by in the patterns: ".PIC;".
QString SusieExtensionKey(const QString &fileName);

class clsSusie {
public:
    clsSusie();
    ~clsSusie();
    clsSusie(const clsSusie &) = delete;
    clsSusie &operator=(const clsSusie &) = delete;

    QString Tag() const { return m_Tag; }
    void setTag(const QString &v) { m_Tag = v; }
    bool AutoUnload() const { return m_AutoUnload; }
    void setAutoUnload(bool v);
    bool CheckMode() const { return m_CheckMode; }
    void setCheckMode(bool v) { m_CheckMode = v; }
    bool UnloadDLL();
    // Counter of this plug-in's crash section; an empty name is "Total".
    qint32 ErrorCount(const QString &name) const;
    // Counts one caught fault under the journal name; returns 0.
    qint32 SpiSEHError(const QString &journalName);
    QString ErrorString() const { return m_ErrorString; }
    QString ErrorFunction() const { return m_ErrorFunction; }
    bool FileSupported(const QString &fileName);
    bool MemorySupported(HLOCAL hMem, const QString &nameHint);
    bool SupportConfigurationDialog() const { return m_SupportConfigurationDialog; }
    qint32 ShowConfigurationDialog(void *parent);
    QString ProductName() const { return m_ProductName; }
    qint32 DllStyle() const { return m_DllStyle; }
    // Registers the plug-in at the full path (host form).
    void setDllName(const QString &path);
    QString DllName() const { return m_DllName; }
    // The module is loaded in the process now.
    bool isModuleLoaded() const { return m_module != nullptr; }
    qint32 FileMode() const { return m_FileMode; }
    void ReleaseFile();
    bool SetFile(const QString &fileName);
    bool SetMemoryHandle(HLOCAL hMem, const QString &nameHint);
    QString GetFile() const { return m_FileMode == 0 ? m_CurrentFile : QString(); }
    HLOCAL GetMemoryHandle() const { return m_FileMode == 1 ? m_hMem : 0; }
    QString FileFilterString() const { return m_FileFilterString; }
    qint16 Width();
    qint16 height();
    qint16 ColorDepth();
    qint32 ShowType() const { return m_ShowType; }
    void setShowType(qint32 v) { m_ShowType = v; }

    // Mode 0: the picture as a BMP file; mode 1: into the two handles, which
    // the caller frees. Bit 0 of flags asks for the preview first.
    qint32 DecodePicture(qint32 mode, qint32 flags, SusieProgress progress, const QString &outputFile,
                         HLOCAL *infoHandle = nullptr, HLOCAL *bitsHandle = nullptr);
    // Decodes and draws into a box of the given size (pixels) on the painter.
    qint32 ShowPicture(QPainter &target, QSize box, const QString &targetName, qint32 flags, SusieProgress progress);

    // Archive plug-ins.
    qint32 FileNumber();
    QString Files(qint32 number);
    qint32 GetExpandFileList(QStringList &list);
    qint16 GetEachFileInfo(const QString &key, SusieFileInfo &record, QString &name, QString &path);
    // The member by number (keyKind 1), by its Files name (0) or by its
    // position in the archive (2); outMode 0 writes it into destFolder, 1
    // gives a memory handle the caller owns.
    quintptr DecodeArchive(const QString &key, qint32 keyKind, qint32 outMode, SusieProgress progress, bool keepPath,
                           const QString &destFolder);

private:
    enum Entry { eGetPluginInfo, eIsSupported, eGetPictureInfo, eGetPicture, eGetPreview, eGetArchiveInfo,
                 eGetFileInfo, eGetFile, eConfigurationDlg, kEntries };

    void unregister();
    void clearEntries();
    void ReadPluginInfo(const QString &path);
    qint32 ProbeSpiExports();
    void *hDll();
    bool moduleLoaded() const { return m_module != nullptr; }
    void checkSource(bool archiveSource) const;
    bool loadPictureInfo();
    qint16 pictureField(int which, const char *function);
    void readArchiveInfo();
    void freeArchiveInfo();
    bool archiveRecord(qint32 index, SusieFileInfo &rec);
    QString targetFolder(const QString &destFolder, const QString &memberPath, bool keepPath) const;

    // The journaled calls into the plug-in.
    void BeginSpiCallLog(const QString &journalName);
    void EndSpiCallLog();
    template <typename F>
    int journaled(const char *journalName, bool counted, const char *errorFunction, F call);
    // The answer as the calling operations see it: faults counted, 255, 21 or the answer.
    int pluginAnswer(int answer, const QString &countedName);
    int callGetPluginInfo(int infono, QByteArray &buffer);

    void keepError(const VantorError &e);
    void keepError(const std::exception &e);
    QString crashSection() const;

    QString m_path;
    QString m_DllName;
    void *m_module = nullptr;
    void *m_entries[kEntries] = {};
    qint32 m_DllStyle = 255;
    QString m_ProductName;
    QString m_FileFilterString;
    bool m_SupportConfigurationDialog = false;
    bool m_keepLoaded = false;
    bool m_AutoUnload = false;
    bool m_CheckMode = false;
    qint32 m_FileMode = 0;
    QString m_CurrentFile;
    HLOCAL m_hMem = 0;
    SusiePictureInfo m_info {};
    bool m_infoLoaded = false;
    bool m_infoOk = false;
    HLOCAL m_archive = 0;
    const unsigned char *m_archiveAddress = nullptr;
    qint32 m_archiveCount = 0;
    qint32 m_ShowType = 0;
    QString m_ErrorString;
    QString m_ErrorFunction;
    QString m_Tag;
};

} // namespace vantor
