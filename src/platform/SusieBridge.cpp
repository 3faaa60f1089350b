/*
 * Loads image plug-ins with dlopen and calls their C entry points, turning host arguments into the
 * pointers, lengths and flags of the plug-in interface. A path first has to pass loadRefusal;
 * SPILoadLibrary then gives the module, and entryPoint the address that the wrappers take as fn.
 * Calls that read a Source go through readSource, which prepares the arguments and turns refusals
 * and exceptions into answer codes. Blocks handed back pass through adopt and reach the caller as
 * host blocks. LoadFile and WriteToFile move whole files without calling a plug-in.
 */
#include "platform/SusieBridge.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor::susie {

namespace {

// 1 GiB: the limit for a block taken from a plug-in and for a file read by LoadFile.
constexpr quint64 kMaxBlock = quint64(1) << 30;

// A block handed back by a plug-in becomes a host block; the plug-in's is freed.
HLOCAL adopt(void *p)
{
    if (!p)
        return 0;
    // The magic is checked before the size is believed, since the size decides how many bytes are
    // copied.
    const auto *b = static_cast<const SusieBlock *>(p);
    if (b->magic != SUSIE_BLOCK_MAGIC || b->size > kMaxBlock)
        return 0; // not ours to free or to read
    const HLOCAL h = LocalAllocCopy(susie_block_data(p), qint64(b->size));
    free(p);
    return h;
}

template <typename F>
int guarded(F f)
{
    // The entry points are called as C functions, so a C++ exception is stopped here and becomes
    // 255, the interface's code for a fault inside the plug-in.
    try {
        return f();
    } catch (...) {
        return 255;
    }
}

QString ownerAndModeRefusal(const QByteArray &path, bool folder)
{
    struct stat st {};
    // lstat looks at the name itself, so a symbolic link is refused as not a regular file (or not
    // a folder) even when it leads to one.
    if (::lstat(path.constData(), &st) != 0)
        return QStringLiteral("not found");
    if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
        return folder ? QStringLiteral("not a folder") : QStringLiteral("not a regular file");
    if (st.st_uid != ::getuid() && st.st_uid != 0)
        return QStringLiteral("owned by another user");
    // Mode 0644 passes; 0664 is refused for its group write bit.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("writable by other users");
    return {};
}

} // namespace

QByteArray nativeName(const QString &path) { return QFile::encodeName(path); }

QString loadRefusal(const QString &path)
{
    const QFileInfo fi(path);
    QString why = ownerAndModeRefusal(nativeName(fi.absoluteFilePath()), false);
    // The folder counts as well, because whoever may write to it can replace the file whatever the
    // file's own mode is. Only the immediate folder is looked at.
    if (why.isEmpty())
        why = ownerAndModeRefusal(nativeName(fi.absolutePath()), true);
    return why;
}

Module SPILoadLibrary(const QString &path)
{
    if (!loadRefusal(path).isEmpty())
        return nullptr;
    // The absolute path contains a slash, so dlopen does not search the library path. RTLD_NOW
    // makes an unresolved symbol fail here rather than in a later call, and RTLD_LOCAL keeps the
    // entry points of one plug-in from resolving symbols of another, as they share names. Null
    // stands for a refusal as well as for a failed load.
    return ::dlopen(nativeName(QFileInfo(path).absoluteFilePath()).constData(), RTLD_NOW | RTLD_LOCAL);
}

void SPIFreeLibrary(Module module)
{
    if (module)
        ::dlclose(module);
}

bool isModuleLoaded(const QString &path)
{
    // RTLD_NOLOAD loads nothing and answers a handle only for a module already resident. That
    // handle adds a reference, which has to be closed again or the module would never unload.
    Module m = ::dlopen(nativeName(QFileInfo(path).absoluteFilePath()).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!m)
        return false;
    ::dlclose(m);
    return true;
}

void *entryPoint(Module module, const char *name) { return module ? ::dlsym(module, name) : nullptr; }

namespace {
struct SourceArgs {
    QByteArray name;
    const char *buf;
    qint32 len;
    unsigned flag;
};
SourceArgs args(const Source &src)
{
    SourceArgs a;
    if (src.memory) {
        a.buf = reinterpret_cast<const char *>(src.memory);
        a.flag = 1;
    } else {
        a.name = nativeName(src.file);
        a.buf = nullptr;
        a.flag = 0;
    }
    // The interface carries 32-bit lengths and offsets: 3000000000 becomes 2147483647, and a
    // negative value 0.
    a.len = qint32(qBound(qint64(0), src.offsetOrLength, qint64(0x7FFFFFFF)));
    return a;
}
// For a file source the pointer leads into a.name, so the SourceArgs must outlive the plug-in's
// call; readSource keeps it in a local for that.
const char *bufOf(const SourceArgs &a) { return a.buf ? a.buf : a.name.constData(); }

// A plug-in opens a named file itself, and an open of a pipe waits for ever:
// it only ever sees regular files.
bool readable(const Source &src) { return src.memory || isRegularFile(src.file); }
// What a plug-in answers for a file it could not read.
constexpr int kFileReadError = 6;

// Every entry point that reads a source: refused without the entry point
// or with a source a plug-in may not open, and a throw inside the plug-in
// is its error.
template <typename F>
int readSource(void *fn, const Source &src, F call)
{
    if (!fn)
        return -1;
    if (!readable(src))
        return kFileReadError;
    const SourceArgs a = args(src);
    return guarded([&] { return call(a); });
}
} // namespace

int GetPluginInfo(void *fn, int infono, QByteArray &buffer)
{
    if (!fn)
        return -1;
    return guarded([&] {
        return reinterpret_cast<SusieGetPluginInfo>(fn)(infono, buffer.data(), int(buffer.size()));
    });
}

int IsSupported(void *fn, const QString &fileName, const unsigned char *head, qint64 headSize)
{
    if (!fn)
        return -1;
    // The plug-in may read 2048 bytes whatever the source holds, so a shorter head is padded with
    // zeros: 100 bytes given leave 1948 zeros.
    QByteArray own(2048, '\0');
    if (head) {
        std::memcpy(own.data(), head, size_t(qBound(qint64(0), headSize, qint64(own.size()))));
    } else {
        const FileBytes first = readRegularFileHead(fileName, own.size());
        // A file that cannot be read counts as unsupported, not as an error.
        if (!first.ok())
            return 0;
        std::memcpy(own.data(), first.bytes.constData(), size_t(first.bytes.size()));
    }
    const QByteArray name = nativeName(fileName);
    return guarded([&] {
        return reinterpret_cast<SusieIsSupported>(fn)(name.constData(), own.constData()) != 0 ? 1 : 0;
    });
}

int GetPictureInfo(void *fn, const Source &src, SusiePictureInfo &info)
{
    return readSource(fn, src, [&](const SourceArgs &a) {
        return reinterpret_cast<SusieGetPictureInfo>(fn)(bufOf(a), a.len, a.flag, &info);
    });
}

int GetPicture(void *fn, const Source &src, HLOCAL &info, HLOCAL &bits, SusieProgress progress, intptr_t user)
{
    void *pi = nullptr, *pb = nullptr;
    const int r = readSource(fn, src, [&](const SourceArgs &a) {
        return reinterpret_cast<SusieGetPicture>(fn)(bufOf(a), a.len, a.flag, &pi, &pb, progress, user);
    });
    // Adopted whatever r says, so blocks set by a call that then failed are taken over too. When
    // the plug-in was not called, both pointers are still null and the handles become 0.
    info = adopt(pi);
    bits = adopt(pb);
    return r;
}

int GetArchiveInfo(void *fn, const Source &src, HLOCAL &info)
{
    void *p = nullptr;
    const int r = readSource(fn, src, [&](const SourceArgs &a) {
        return reinterpret_cast<SusieGetArchiveInfo>(fn)(bufOf(a), a.len, a.flag, &p);
    });
    info = adopt(p);
    return r;
}

int GetFileInfo(void *fn, const Source &src, const QByteArray &name, unsigned flag, SusieFileInfo &info)
{
    return readSource(fn, src, [&](const SourceArgs &a) {
        // The low three bits name the source kind and are taken from src, not from the caller:
        // 0x81 with a file source is passed as 0x80.
        return reinterpret_cast<SusieGetFileInfo>(fn)(bufOf(a), a.len, name.constData(), (flag & ~7u) | a.flag, &info);
    });
}

int GetFileToMemory(void *fn, const Source &src, HLOCAL &out, SusieProgress progress, intptr_t user)
{
    void *p = nullptr;
    const int r = readSource(fn, src, [&](const SourceArgs &a) {
        // 0x100 sets destination kind 1, under which dest is really the address of a void pointer
        // that receives the block; a memory source makes the flag 0x101.
        return reinterpret_cast<SusieGetFile>(fn)(bufOf(a), a.len, reinterpret_cast<char *>(&p), 0x100u | a.flag,
                                                  progress, user);
    });
    out = adopt(p);
    return r;
}

int GetFileToFolder(void *fn, const Source &src, const QString &folder, SusieProgress progress, intptr_t user)
{
    QByteArray dest = nativeName(folder);
    return readSource(fn, src, [&](const SourceArgs &a) {
        // With bits 8 to 10 left clear, dest is read as a folder name.
        return reinterpret_cast<SusieGetFile>(fn)(bufOf(a), a.len, dest.data(), a.flag, progress, user);
    });
}

int ConfigurationDlg(void *fn, void *parent, int fnc)
{
    if (!fn)
        return -1;
    return guarded([&] { return reinterpret_cast<SusieConfigurationDlg>(fn)(parent, fnc); });
}

HLOCAL LoadFile(const QString &fileName)
{
    const QByteArray b = readRegularFile(fileName, qint64(kMaxBlock)).bytes;
    // An empty file and one that could not be read both give 0.
    if (b.isEmpty())
        return 0;
    return LocalAllocCopy(b.constData(), b.size());
}

int WriteToFile(const QString &fileName, const unsigned char *data, qint64 length)
{
    // A length of zero or less writes an empty file and leaves data unread, so data may then be
    // null.
    const QByteArray bytes = length > 0 ? QByteArray(reinterpret_cast<const char *>(data), qsizetype(length))
                                        : QByteArray();
    const int err = saveFileBytes(fileName, bytes);
    // The plug-in interface's codes: 1 the file cannot be made, 2 the write failed.
    return err == 0 ? 0 : (err == ENOENT || err == ENOTDIR || err == EACCES || err == EPERM || err == EROFS ||
                                   err == EISDIR
                               ? 1
                               : 2);
}

} // namespace vantor::susie
