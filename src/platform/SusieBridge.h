#pragma once
// The bridge between the plug-in host and native image plug-ins: loading and
// freeing their modules, and one call per entry point taking the entry
// point's address first. Blocks the plug-ins return become local memory
// handles of the host.
//
// Faults: a C++ exception escaping a plug-in is caught and answered 255. A
// real crash inside a plug-in (a bad pointer, an abort) cannot be caught
// safely in-process and ends the program; the call journal written before
// every call records it, and the next start counts it.
#include "platform/LocalMemory.h"
#include "platform/SusieAbi.h"

#include <QByteArray>
#include <QString>

namespace vantor::susie {

using Module = void *;

// A plug-in file may be loaded only when it is a regular file (not a link)
// owned by the user or root and writable by nobody else, in a folder of the
// same kind. Gives the reason of a refusal, empty when the file may be loaded.
QString loadRefusal(const QString &path);

// The module already loaded from path, else a newly loaded one; 0 on failure
// or when loadRefusal refuses the file. Windows DLLs never load here.
Module SPILoadLibrary(const QString &path);
// Frees one reference of the module.
void SPIFreeLibrary(Module module);
// The module loaded from path, without loading it (0 when not loaded).
bool isModuleLoaded(const QString &path);
// The address of an export, nullptr when missing.
void *entryPoint(Module module, const char *name);

// A source: a file (with an offset) or a memory image (with its length).
struct Source {
    QString file;
    const unsigned char *memory = nullptr;
    qint64 offsetOrLength = 0;
    unsigned kind() const { return memory ? 1u : 0u; }
};

int GetPluginInfo(void *fn, int infono, QByteArray &buffer);
// The plug-in always sees 2048 bytes of head: the first bytes of the memory
// image (head, headSize), or with head nullptr the file's first bytes, the
// rest zero.
int IsSupported(void *fn, const QString &fileName, const unsigned char *head, qint64 headSize = 0);
int GetPictureInfo(void *fn, const Source &src, SusiePictureInfo &info);
int GetPicture(void *fn, const Source &src, HLOCAL &info, HLOCAL &bits, SusieProgress progress, intptr_t user);
int GetArchiveInfo(void *fn, const Source &src, HLOCAL &info);
int GetFileInfo(void *fn, const Source &src, const QByteArray &name, unsigned flag, SusieFileInfo &info);
// Into a block (destination kind 1).
int GetFileToMemory(void *fn, const Source &src, HLOCAL &out, SusieProgress progress, intptr_t user);
// Into a folder (destination kind 0).
int GetFileToFolder(void *fn, const Source &src, const QString &folder, SusieProgress progress, intptr_t user);
int ConfigurationDlg(void *fn, void *parent, int fnc);

// The file's bytes in a new block; 0 when missing, empty, unreadable or too large.
HLOCAL LoadFile(const QString &fileName);
// 0 written, 1 not created, 2 the write failed.
int WriteToFile(const QString &fileName, const unsigned char *data, qint64 length);

// A file name as the plug-ins open it (the file system's encoding).
QByteArray nativeName(const QString &path);

} // namespace vantor::susie
