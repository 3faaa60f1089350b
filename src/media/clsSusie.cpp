/*
 * Drives one Susie plug-in (an SPI file) to decode pictures or unpack archives from a file or a
 * memory block. setDllName registers the plug-in; SetFile or SetMemoryHandle then gives it a
 * source, which the picture, archive and decode methods use until ReleaseFile drops it. The module
 * is loaded on demand by hDll, and with auto-unload on several methods let it go again, so code
 * here asks hDll before it uses an entry point. Calls that work on a source run through journaled,
 * which notes them in the INI file first and turns the plug-in's answers into this class's codes.
 * Failures are thrown as numbered errors inside and end as text in m_ErrorString.
 */
#include "media/clsSusie.h"

#include "foundation/AppFolder.h"
#include "foundation/SettingsStore.h"
#include "foundation/VantorError.h"
#include "media/modMemory.h"
#include "platform/DibHeader.h"
#include "platform/SusieBridge.h"
#include "platform/codepage.h"
#include "platform/imaging.h"
#include "platform/profile.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QPainter>
#include <cmath>
#include <cstring>

namespace vantor {

// Answers 0 whatever the two progress values are, which by the Susie convention lets the plug-in
// carry on.
extern "C" int SusieProgressCallback(int, int, intptr_t) { return 0; }

// The closing semicolon makes the whole extension match: "photo.jp" gives ".JP;", which is not
// found in "*.JPG;". A name without a dot gives ".;".
QString SusieExtensionKey(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return QLatin1Char('.') + (dot < 0 ? QString() : fileName.mid(dot + 1).toUpper()) + QLatin1Char(';');
}

namespace {

// Added to a class error number when it is thrown and subtracted again in keepError, so both
// places must use the same base.
constexpr quint32 kClassBase = quint32(ErrNo::ObjectError);
constexpr quint32 kInvalidPlugin = 0x8003FFFFu;
// Size in bytes of one archive record. It is both the step through the plug-in's block and the
// length copied into a SusieFileInfo, so that struct must hold at least this much.
constexpr int kRecordSize = 428;
// A plug-in that never ends its pattern list stops here.
constexpr int kMaxPatternEntries = 64;

// The order must match the Entry enumerators, because ProbeSpiExports stores the address of name i
// in m_entries[i].
const char *const kEntryNames[] = {"GetPluginInfo", "IsSupported", "GetPictureInfo", "GetPicture", "GetPreview",
                                   "GetArchiveInfo", "GetFileInfo", "GetFile", "ConfigurationDlg"};

// An unknown number gives an empty string, which keepError takes as the sign to use the
// exception's own description instead.
QString classErrorText(int n)
{
    switch (n) {
    case 16: return QStringLiteral("SPIファイルがクラスに登録されていません");
    case 17: return QStringLiteral("SPIファイルをロードできません");
    case 32: return QStringLiteral("画像(圧縮)ファイルがクラスに登録されていません");
    case 34: return QStringLiteral("サポートされていないファイル形式です");
    case 35: return QStringLiteral("画像の展開に失敗しました");
    case 37: return QStringLiteral("ファイルの保存に失敗しました");
    case 38: return QStringLiteral("指定されたインデックス番号は無効です");
    case 48: return QStringLiteral("このメソッドは現在登録されているSPIファイルではサポートされません");
    case 49: return QStringLiteral("このプロパティーは現在登録されているSPIファイルではサポートされません");
    case 52: return QStringLiteral("クラスのメソッド、プロパティーが不正なパラメータで呼び出されました");
    case 64: return QStringLiteral("メモリーハンドルが不正です");
    case 129: return QStringLiteral("パラメータにファイル名が指定されていません。ファイルをクラスから削除します");
    case 130: return QStringLiteral("画像イメージを表示する際にエラーが発生しました");
    default: return {};
    }
}

// Ends the current step by throwing class error n. The public methods catch it and hand it to
// keepError, which gets n back and looks up the text.
[[noreturn]] void fail(int n, const QString &text = QString())
{
    throw VantorError(int(kClassBase + quint32(n)), QStringLiteral("clsSusie"),
                      text.isEmpty() ? classErrorText(n) : text);
}

const QString kFatal = QStringLiteral("SPIファイル内の関数で致命的エラーが発生しました");
const QString kNotImplemented = QStringLiteral("呼び出そうとした関数はSPIファイルでサポートされていません");
const QString kCallError = QStringLiteral("SPI内部の関数呼び出し時に予期されていないエラーが発生しました");
const QString kUnexpected = QStringLiteral("予期されていないエラーが発生しました");
const QString kJournal = QStringLiteral("SPI_ERRORLOG");

// A NUL in the buffer decides the length and the answer is then ignored; without one, the answer
// is taken as the number of bytes. The bytes are in the ANSI code page.
QString textUpToNul(const QByteArray &buffer, int answer)
{
    const qsizetype nul = buffer.indexOf('\0');
    return codepage::fromAnsi(nul < 0 ? buffer.left(answer) : buffer.left(nul));
}

// The length is bounded by the field size, since a text that fills its field has no terminating
// NUL.
QString recordText(const char *field, int size)
{
    return codepage::fromAnsi(field, qsizetype(strnlen(field, size_t(size))));
}

// Spaces around the number are accepted. When the text is no number, value becomes 0, which the
// position search in DecodeArchive relies on because it does not look at the result.
bool isNumber(const QString &s, qint64 &value)
{
    bool ok = false;
    value = s.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

// ---- lifecycle ----

clsSusie::clsSusie() { std::memset(&m_info, 0xFF, sizeof m_info); }

// A destructor must not let an exception out, so anything thrown while unregistering ends as error
// text.
clsSusie::~clsSusie()
{
    try {
        unregister();
    } catch (...) {
        m_ErrorString = QStringLiteral("クラスの開放エラーです");
        m_ErrorFunction = QStringLiteral("Class_Terminate()");
    }
    // unregister reaches ReleaseFile only when a module is loaded and a source is set; this call
    // frees the archive block in the remaining cases.
    freeArchiveInfo();
}

// Turns a thrown number back into a class error number: fail(34) throws base + 34, so n is 34 and
// the table text is used. Both operands are widened to 64 bits first, so a number below the base
// gives a negative n and not a wrapped one. Anything outside 1 to 255 is reported as unexpected,
// with its description.
void clsSusie::keepError(const VantorError &e)
{
    const qint64 n = qint64(quint32(e.number())) - qint64(kClassBase);
    if (n >= 1 && n <= 255) {
        const QString text = classErrorText(int(n));
        m_ErrorString = text.isEmpty() ? e.description() : text;
    } else {
        m_ErrorString = kUnexpected + QLatin1Char(':') + e.description();
    }
}

void clsSusie::keepError(const std::exception &e)
{
    m_ErrorString = kUnexpected + QLatin1Char(':') + QString::fromLocal8Bit(e.what());
}

// Closes a try block in methods that simply return their initial result on failure. It sets
// m_ErrorString and leaves m_ErrorFunction to whatever it held.
#define SUSIE_CATCH                                                                                                    \
    catch (const VantorError &e) { keepError(e); }                                                                     \
    catch (const std::exception &e) { keepError(e); }

// INI section of this plug-in, keyed by file name without folder. It holds the crash counts per
// function, their total, and the FreeLibrary switch that setDllName reads.
QString clsSusie::crashSection() const { return kJournal + QLatin1Char('_') + m_DllName; }

// With the GetPluginInfo entry empty, hDll knows that it has to look up the exports again.
void clsSusie::clearEntries()
{
    for (int i = 0; i < eConfigurationDlg; ++i)
        m_entries[i] = nullptr;
}

void clsSusie::unregister()
{
    // UnloadDLL does nothing once the path is empty, so it has to run before the path is cleared
    // below.
    if (!m_path.isEmpty())
        UnloadDLL();
    if (m_module && !m_keepLoaded) {
        susie::SPIFreeLibrary(m_module);
        m_module = nullptr;
    }
    m_path.clear();
    m_DllName.clear();
    clearEntries();
    m_ProductName.clear();
    m_CurrentFile.clear();
    m_FileFilterString.clear();
    m_SupportConfigurationDialog = false;
    m_DllStyle = 255;
}

// ---- journal ----

void clsSusie::BeginSpiCallLog(const QString &journalName)
{
    // The record is written before the plug-in runs. If the call takes the whole process down, the
    // section stays in the INI file and names the function, the plug-in and the source.
    const QString ini = AppIniPath();
    WritePrivateProfileString(kJournal, QStringLiteral("Function"), journalName, ini);
    WritePrivateProfileString(kJournal, QStringLiteral("SPI"), m_DllName, ini);
    WritePrivateProfileString(kJournal, QStringLiteral("File"), m_CurrentFile, ini);
}

// A null key deletes the whole journal section. The crash counts survive because crashSection uses
// a longer section name.
void clsSusie::EndSpiCallLog() { WritePrivateProfileString(kJournal, std::nullopt, std::nullopt, AppIniPath()); }

// Runs one plug-in call between the journal's begin and end. The result is 20 when the call threw,
// 255 for a fatal error, 21 for a function the plug-in lacks, and otherwise the plug-in's own
// answer. With counted set, a fatal error also raises the counts under journalName; errorFunction
// is the name shown to the user.
template <typename F>
int clsSusie::journaled(const char *journalName, bool counted, const char *errorFunction, F call)
{
    const QString name = QString::fromLatin1(journalName);
    BeginSpiCallLog(name);
    int r;
    try {
        r = call();
    } catch (...) {
        // Our own failure around the call: the journal stays, as after a crash.
        m_ErrorString = kCallError;
        m_ErrorFunction = QString::fromLatin1(errorFunction);
        return 20;
    }
    // Reached for a fatal answer of 255 too: the process survived that, so it is remembered by the
    // counts and not by the journal.
    EndSpiCallLog();
    return pluginAnswer(r, counted ? name : QString());
}

// Translates the raw answer: 255 is kept and counted when a name is given, -1 becomes 21, and both
// set an error text. Other values pass through, and their meaning depends on the function called.
int clsSusie::pluginAnswer(int r, const QString &countedName)
{
    if (r == 255) {
        if (!countedName.isEmpty())
            SpiSEHError(countedName);
        m_ErrorString = kFatal;
        return 255;
    }
    if (r == -1) {
        m_ErrorString = kNotImplemented;
        return 21;
    }
    return r;
}

// Not journaled and not counted, as the empty name shows, but its answer is still translated like
// the others.
int clsSusie::callGetPluginInfo(int infono, QByteArray &buffer)
{
    return pluginAnswer(susie::GetPluginInfo(m_entries[eGetPluginInfo], infono, buffer), QString());
}

// An empty name asks for the total over all functions. A key that was never written reads as 0.
qint32 clsSusie::ErrorCount(const QString &name) const
{
    return GetPrivateProfileInt(crashSection(), name.isEmpty() ? QStringLiteral("Total") : name, 0, AppIniPath());
}

// Raises two counts for one crash, that of the function and the total, so ErrorCount can answer
// either without adding up.
qint32 clsSusie::SpiSEHError(const QString &journalName)
{
    const QString ini = AppIniPath(), section = crashSection();
    for (const QString &key : {journalName, QStringLiteral("Total")}) {
        qint32 v = GetPrivateProfileInt(section, key, 0, ini);
        // The count stays at the largest 32-bit value, since adding one more would overflow.
        if (v != 2147483647)
            ++v;
        WritePrivateProfileString(section, key, QString::number(v), ini);
    }
    return 0;
}

// ---- module ----

qint32 clsSusie::ProbeSpiExports()
{
    // Looks up every export by name, then sorts the plug-in: 0 decodes pictures, 1 unpacks
    // archives, 255 is not usable. GetPluginInfo and IsSupported are required for both kinds.
    for (int i = 0; i < kEntries; ++i)
        m_entries[i] = susie::entryPoint(m_module, kEntryNames[i]);
    qint32 kind = 255;
    if (m_entries[eGetPluginInfo] && m_entries[eIsSupported]) {
        // GetPicture is tested first, so a plug-in that exports both sets of functions counts as a
        // picture plug-in.
        if (m_entries[eGetPicture])
            kind = 0;
        else if (m_entries[eGetArchiveInfo] && m_entries[eGetFile] && m_entries[eGetFileInfo])
            kind = 1;
    }
    if (kind == 255)
        clearEntries();
    return kind;
}

// Gives the module, loading it when needed; other methods call this before they use m_entries. It
// throws 17 when no plug-in is registered and returns null when loading fails, which callers turn
// into their own error.
void *clsSusie::hDll()
{
    if (m_path.isEmpty())
        fail(17);
    if (moduleLoaded()) {
        // A module can be loaded while its entries are empty, so they are looked up again before
        // anything calls through them.
        if (!m_entries[eGetPluginInfo])
            ProbeSpiExports();
        return m_module;
    }
    BeginSpiCallLog(QStringLiteral("LoadLibrary"));
    m_module = susie::SPILoadLibrary(m_path);
    EndSpiCallLog();
    if (m_module)
        ProbeSpiExports();
    return m_module;
}

// Returns true when no module remains loaded, which includes having no plug-in registered, and
// false when the INI switch keeps the module in memory.
bool clsSusie::UnloadDLL()
{
    if (m_path.isEmpty())
        return true;
    if (m_keepLoaded)
        return false;
    if (moduleLoaded()) {
        // Unloading also drops the current source and its archive list. Code that needs its source
        // afterwards must therefore not store it until the unloading steps are past.
        if (!m_CurrentFile.isEmpty() || m_hMem)
            ReleaseFile();
        BeginSpiCallLog(QStringLiteral("FreeLibrary"));
        susie::SPIFreeLibrary(m_module);
        m_module = nullptr;
        EndSpiCallLog();
    }
    clearEntries();
    return !moduleLoaded();
}

// Switching it on unloads at once only while no file is set, because UnloadDLL would release that
// source. Switching it off does not load anything.
void clsSusie::setAutoUnload(bool v)
{
    const bool changed = v != m_AutoUnload;
    m_AutoUnload = v;
    if (changed && v && !m_path.isEmpty() && (m_CurrentFile.isEmpty() || m_CurrentFile == QLatin1String("0")))
        UnloadDLL();
}

// Loads the plug-in if needed, determines its kind and reads its patterns and name. An unusable
// one is reported through m_DllStyle 255 and not by an exception; setDllName raises the error.
void clsSusie::ReadPluginInfo(const QString &path)
{
    m_path = path;
    // Takes what follows the last separator of either kind: "C:\spi\a.spi" gives "a.spi". Without
    // a separator lastIndexOf gives -1, and -1 + 1 keeps the whole text.
    m_DllName = path.mid(qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))) + 1);
    bool fresh = false;
    if (!moduleLoaded()) {
        BeginSpiCallLog(QStringLiteral("LoadLibrary"));
        m_module = susie::SPILoadLibrary(path);
        EndSpiCallLog();
        fresh = true;
    }
    const qint32 kind = m_module ? ProbeSpiExports() : 255;
    if (kind == 255) {
        // Only a module loaded by this very call is freed here.
        if (m_module && fresh) {
            BeginSpiCallLog(QStringLiteral("FreeLibrary"));
            susie::SPIFreeLibrary(m_module);
            EndSpiCallLog();
        }
        m_module = nullptr;
        clearEntries();
        m_DllStyle = 255;
        return;
    }
    m_DllStyle = kind;
    m_SupportConfigurationDialog = m_entries[eConfigurationDlg] != nullptr;

    QString patterns;
    // Pattern n is asked for with the number 2 * n, so 2, 4, 6 and so on. An answer of 0 ends the
    // list.
    for (int n = 1; n <= kMaxPatternEntries; ++n) {
        QByteArray buf(255, '\0');
        const int r = callGetPluginInfo(2 * n, buf);
        if (r == 0)
            break;
        // The buffer holds 255 bytes, so only answers from 1 to 254 count as a length. The fatal
        // code 255 skips this entry, and the loop goes on with the next.
        if (r < 1 || r > 254)
            continue;
        QString entry = n == 1 && buf[0] == '\0' ? QStringLiteral("*.*") : textUpToNul(buf, r);
        if (entry.endsWith(QLatin1Char(';')))
            entry.chop(1);
        // Plain and full-width spaces are removed, since FileSupported looks for the exact text of
        // an extension key. "*.jpg; *.jpeg;" becomes "*.JPG;*.JPEG".
        entry.remove(QLatin1Char(' '));
        entry.remove(QChar(0x3000));
        patterns += QLatin1Char(';') + entry.toUpper();
    }
    // Drops the semicolon that stands before the first entry.
    m_FileFilterString = patterns.mid(1);
    // Number 1 asks for the plug-in's name. The buffer is filled with spaces and not NULs, so a
    // reply without a terminator is cut by the length in the answer.
    QByteArray name(255, ' ');
    const int r = callGetPluginInfo(1, name);
    m_ProductName = r >= 1 ? textUpToNul(name, r) : QString();
}

// Replaces the registered plug-in, source included. On failure, an empty path among them, the
// object ends with no plug-in at all and the reason in m_ErrorString; the old one does not come
// back.
void clsSusie::setDllName(const QString &path)
{
    try {
        unregister();
        if (path.isEmpty())
            fail(52);
        ReadPluginInfo(path);
        if (m_DllStyle == 255)
            throw VantorError(int(kInvalidPlugin), QStringLiteral("clsSusie"),
                              QStringLiteral("登録されようとしたSPIファイルは有効な形式ではありません"));
        // The section name contains m_DllName, so this can be read only after ReadPluginInfo has
        // set it. It must also come before the unload below, which honours the switch.
        m_keepLoaded = GetPrivateProfileInt(crashSection(), QStringLiteral("FreeLibrary"), 0, AppIniPath()) >= 1;
        if (m_AutoUnload)
            UnloadDLL();
    } catch (const VantorError &e) {
        keepError(e);
        m_ErrorFunction = QStringLiteral("Property Let DllName(") + path + QLatin1Char(')');
        unregister();
    }
}

// ---- sources ----

bool clsSusie::FileSupported(const QString &fileName)
{
    bool result = false;
    try {
        if (fileName.isEmpty())
            fail(129);
        if (!hDll())
            fail(16);
        // In check mode the extension must occur in the plug-in's patterns before the plug-in is
        // asked: "a.jpg" gives ".JPG;", which is found in "*.JPG;*.JPEG;". The added semicolon
        // lets the last pattern match too.
        const bool passes = !m_CheckMode
            || (m_DllStyle != 255 && (m_FileFilterString + QLatin1Char(';')).contains(SusieExtensionKey(fileName)));
        if (passes) {
            const QString host = toHostPath(fileName);
            // Exactly 1 means yes. The error codes 20, 21 and 255 from journaled are not zero, so
            // a plain truth test would take them for support.
            result = journaled("IsSupported", true, "IsSupported", [&] {
                         return susie::IsSupported(m_entries[eIsSupported], host, nullptr);
                     }) == 1;
        }
        // This also releases a source that is set, which is why SetFile asks for support before it
        // stores the file name.
        if (m_AutoUnload)
            UnloadDLL();
    }
    SUSIE_CATCH
    return result;
}

bool clsSusie::MemorySupported(HLOCAL hMem, const QString &nameHint)
{
    bool result = false;
    try {
        if (!hDll())
            fail(16);
        // An invalid handle gives false without setting an error text. The block stays locked
        // while the plug-in reads from it.
        if (IsLocalHandleValid(hMem)) {
            const unsigned char *p = LockLocalHandle(hMem);
            result = journaled("IsSupported", true, "IsSupported", [&] {
                         return susie::IsSupported(m_entries[eIsSupported], nameHint, p, GetLocalHandleSize(hMem));
                     }) == 1;
            UnlockLocalHandle(hMem);
        }
        if (m_AutoUnload)
            UnloadDLL();
    }
    SUSIE_CATCH
    return result;
}

bool clsSusie::SetFile(const QString &fileName)
{
    // Setting the same file again, in whatever letter case, keeps the source together with its
    // cached picture information and archive list.
    if (!m_CurrentFile.isEmpty() && m_FileMode == 0 && fileName.compare(m_CurrentFile, Qt::CaseInsensitive) == 0)
        return true;
    try {
        // The old source goes first, so a failure further down leaves no source and not the
        // previous one.
        ReleaseFile();
        if (fileName.isEmpty())
            fail(129);
        if (!hDll())
            fail(16);
        if (m_DllStyle == 255)
            fail(49);
        if (!FileSupported(fileName))
            fail(34);
        if (m_DllStyle == 1) {
            // With auto-unload on, FileSupported has just let the module go; reading the archive
            // list needs it loaded again.
            if (!hDll())
                fail(34);
            // readArchiveInfo takes the path from m_CurrentFile, so it has to be stored before
            // that call. If reading fails, the lines after the catch clear it again.
            m_CurrentFile = fileName;
            readArchiveInfo();
        }
        m_CurrentFile = fileName;
        m_FileMode = 0;
        return true;
    } catch (const VantorError &e) {
        keepError(e);
        m_ErrorFunction = QStringLiteral("SetFile(") + fileName + QLatin1Char(')');
    }
    m_CurrentFile.clear();
    freeArchiveInfo();
    if (m_AutoUnload)
        UnloadDLL();
    return false;
}

bool clsSusie::SetMemoryHandle(HLOCAL hMem, const QString &nameHint)
{
    try {
        // Forgets the previous block without freeing it: the memory stays the caller's, who must
        // keep the handle valid for as long as this source is in use.
        ReleaseFile();
        if (!hDll())
            fail(16);
        if (m_DllStyle == 255)
            fail(49);
        if (!MemorySupported(hMem, nameHint))
            fail(34);
        if (m_DllStyle == 1) {
            if (!hDll())
                fail(34);
            // Handle and mode must be in place first, because readArchiveInfo chooses between file
            // and memory by m_FileMode.
            m_hMem = hMem;
            m_FileMode = 1;
            readArchiveInfo();
        }
        m_hMem = hMem;
        m_CurrentFile = nameHint;
        m_FileMode = 1;
        return true;
    } catch (const VantorError &e) {
        keepError(e);
        m_ErrorFunction = QStringLiteral("SetMemory(") + QString::number(hMem) + QStringLiteral(", ") + nameHint
            + QLatin1Char(')');
    }
    m_hMem = 0;
    m_FileMode = 0;
    freeArchiveInfo();
    return false;
}

void clsSusie::ReleaseFile()
{
    // Filling with 0xFF makes the numeric fields read as -1, the value that the picture properties
    // return for "unknown". Clearing the flags below makes the next property call ask the plug-in
    // again.
    std::memset(&m_info, 0xFF, sizeof m_info);
    m_infoLoaded = m_infoOk = false;
    freeArchiveInfo();
    m_hMem = 0;
    m_CurrentFile.clear();
    m_FileMode = 0;
}

// Throws 16 without a plug-in, 64 in memory mode without a handle and 32 in file mode without a
// file name. It does not load the module.
void clsSusie::checkSource(bool) const
{
    if (m_path.isEmpty())
        fail(16);
    if (m_FileMode == 1 && !m_hMem)
        fail(64);
    if (m_FileMode == 0 && m_CurrentFile.isEmpty())
        fail(32);
}

// ---- picture information ----

bool clsSusie::loadPictureInfo()
{
    if (!hDll())
        return false;
    int r;
    if (m_FileMode == 0) {
        susie::Source src {toHostPath(m_CurrentFile), nullptr, 0};
        r = journaled("GetPictureInfo", true, "GetPictureInfo",
                      [&] { return susie::GetPictureInfo(m_entries[eGetPictureInfo], src, m_info); });
        // Any failure leads to a second try that starts 128 bytes into the file, for a picture
        // with something in front of it. Memory sources get one try.
        if (r != 0) {
            src.offsetOrLength = 128;
            r = journaled("GetPictureInfo", true, "GetPictureInfo",
                          [&] { return susie::GetPictureInfo(m_entries[eGetPictureInfo], src, m_info); });
        }
    } else {
        const unsigned char *p = LockLocalHandle(m_hMem);
        susie::Source src {QString(), p, GetLocalHandleSize(m_hMem)};
        r = journaled("GetPictureInfo", true, "GetPictureInfo",
                      [&] { return susie::GetPictureInfo(m_entries[eGetPictureInfo], src, m_info); });
        UnlockLocalHandle(m_hMem);
    }
    // Sizes or a depth of zero or less are not believed: the record is reset to -1. The result
    // still follows the plug-in's answer, so the properties then return -1 without an error.
    if (r != 0 || m_info.colorDepth <= 0 || m_info.width <= 0 || m_info.height <= 0)
        std::memset(&m_info, 0xFF, sizeof m_info);
    return r == 0;
}

qint16 clsSusie::pictureField(int which, const char *function)
{
    try {
        checkSource(false);
        if (m_DllStyle != 0)
            fail(49);
        // The plug-in is asked once per source, and a failure is remembered as well. Width, height
        // and depth then come from the same record until ReleaseFile resets it.
        if (!m_infoLoaded) {
            m_infoOk = loadPictureInfo();
            m_infoLoaded = true;
        }
        if (!m_infoOk)
            fail(49);
        const qint32 v = which == 0 ? m_info.width : which == 1 ? m_info.height : m_info.colorDepth;
        // Keeps the low 16 bits as a signed number: 640 stays 640, -1 stays -1, and 40000 comes
        // back as -25536.
        return qint16(quint16(quint32(v) & 0xFFFF));
    } catch (const VantorError &e) {
        keepError(e);
        m_ErrorFunction = QString::fromLatin1(function);
    }
    return -1;
}

qint16 clsSusie::Width() { return pictureField(0, "Property Get Width"); }
qint16 clsSusie::height() { return pictureField(1, "Property Get Height"); }
qint16 clsSusie::ColorDepth() { return pictureField(2, "Property Get ColorDepth"); }

qint32 clsSusie::ShowConfigurationDialog(void *parent)
{
    // Stays -1 when the plug-in offers no dialog or cannot be loaded; otherwise the result is the
    // translated answer of the call.
    qint32 result = -1;
    try {
        if (!hDll())
            fail(16);
        if (m_SupportConfigurationDialog)
            result = journaled("ConfigurationDlg", true, "ConfigurationDlg",
                               [&] { return susie::ConfigurationDlg(m_entries[eConfigurationDlg], parent, 1); });
        if (m_AutoUnload)
            UnloadDLL();
    }
    SUSIE_CATCH
    return result;
}

// ---- decoding ----

qint32 clsSusie::DecodePicture(qint32 mode, qint32 flags, SusieProgress progress, const QString &outputFile,
                               HLOCAL *infoHandle, HLOCAL *bitsHandle)
{
    // Mode 0 writes the picture to outputFile; mode 1 hands the header and pixel blocks to the
    // caller, who must free them. Success gives 0, or 0x80000000 when the preview was used; a
    // failed decode gives the code of the last plug-in call.
    HLOCAL info = 0, bits = 0;
    int last = 0;
    try {
        if (m_FileMode == 0 && m_CurrentFile.isEmpty())
            fail(32);
        if (m_FileMode == 1 && !m_hMem)
            fail(64);
        if (m_DllStyle != 0)
            fail(48);
        if ((mode == 0 && outputFile.isEmpty()) || (mode == 1 && (!infoHandle || !bitsHandle)))
            fail(52);
        if (!hDll())
            fail(16);
        bool preview = false;
        // Makes one attempt. Handles are reset before it and freed when it fails, so blocks from
        // an earlier attempt cannot mix with those of a later one.
        auto call = [&](Entry e, const susie::Source &src) {
            info = bits = 0;
            last = journaled(e == eGetPreview ? "GetPreview" : "GetPicture", true,
                             e == eGetPreview ? "GetPreview" : "GetPicture", [&] {
                                 return susie::GetPicture(m_entries[e], src, info, bits, progress, 0);
                             });
            if (last != 0) {
                FreeLocalHandle(info);
                FreeLocalHandle(bits);
            }
            return last == 0;
        };
        if (m_FileMode == 1) {
            if (!IsLocalHandleValid(m_hMem))
                fail(64);
            const unsigned char *p = LockLocalHandle(m_hMem);
            const susie::Source src {QString(), p, GetLocalHandleSize(m_hMem)};
            // Bit 0 of flags asks for the preview first. If the plug-in has none or it fails, the
            // full picture is decoded instead.
            if (flags & 1)
                preview = call(eGetPreview, src);
            if (!preview)
                call(eGetPicture, src);
            UnlockLocalHandle(m_hMem);
        } else {
            const QString host = toHostPath(m_CurrentFile);
            // In file mode both functions are tried at offset 0 and then at 128; || stops at the
            // first success.
            if (flags & 1)
                preview = call(eGetPreview, {host, nullptr, 0}) || call(eGetPreview, {host, nullptr, 128});
            if (!preview && !call(eGetPicture, {host, nullptr, 0}))
                call(eGetPicture, {host, nullptr, 128});
        }
        if (last != 0)
            fail(35);
        // The sign bit tells the caller that it received a preview and not the full picture.
        const qint32 ok = preview ? qint32(0x80000000u) : 0;
        last = 0;
        if (mode == 1) {
            *infoHandle = info;
            *bitsHandle = bits;
            return ok;
        }
        const qint64 is = GetLocalHandleSize(info), bs = GetLocalHandleSize(bits);
        const unsigned char *pi = LockLocalHandle(info), *pb = LockLocalHandle(bits);
        const bool saved = pi && pb
            && imaging::SaveToBITMAPFile(QByteArray(reinterpret_cast<const char *>(pi), qsizetype(is)),
                                         QByteArray(reinterpret_cast<const char *>(pb), qsizetype(bs)),
                                         toHostPath(outputFile));
        // The blocks are copied into the file by now, so they are freed before the result of
        // saving is looked at.
        FreeLocalHandle(info);
        FreeLocalHandle(bits);
        if (!saved)
            fail(37);
        return ok;
    } catch (const VantorError &e) {
        keepError(e);
        m_ErrorFunction = QStringLiteral("DecodePicture(%1, %2, %3, %4, %5, %6)")
                              .arg(mode)
                              .arg(flags)
                              .arg(quintptr(progress))
                              .arg(outputFile)
                              .arg(infoHandle ? *infoHandle : 0)
                              .arg(bitsHandle ? *bitsHandle : 0);
        // Mode 1 returns straight after handing over the handles, so blocks that the caller
        // already owns are not freed here.
        FreeLocalHandle(info);
        FreeLocalHandle(bits);
    }
    return last;
}

qint32 clsSusie::ShowPicture(QPainter &target, QSize box, const QString &targetName, qint32 flags,
                             SusieProgress progress)
{
    HLOCAL info = 0, bits = 0;
    try {
        // DecodePicture keeps its errors and does not throw them. The check below therefore tests
        // the handles, and its own error 64 replaces the text that DecodePicture left.
        DecodePicture(1, flags & 1, progress, QString(), &info, &bits);
        if (!IsLocalHandleValid(info) || !IsLocalHandleValid(bits) || GetLocalHandleSize(info) < 40)
            fail(64);
        const unsigned char *pi = LockLocalHandle(info), *pb = LockLocalHandle(bits);
        if (!pi || !pb)
            fail(64);
        const QByteArray infoBytes(reinterpret_cast<const char *>(pi), qsizetype(GetLocalHandleSize(info)));
        const QImage img = imaging::dibToImage(
            infoBytes, QByteArray(reinterpret_cast<const char *>(pb), qsizetype(GetLocalHandleSize(bits))));
        // A negative height in the header marks rows stored top-down, so the absolute value is the
        // picture's height.
        const qint32 W = dib::i32(infoBytes, dib::biWidth), H = qint32(dib::absHeight(dib::i32(infoBytes, dib::biHeight)));
        QRect dest(0, 0, W, H);
        // With a show type set, the picture is scaled to fit the box, keeps its proportions and is
        // centred. Otherwise it is drawn in its own size at the origin.
        if (m_ShowType != 0 && W > 0 && H > 0) {
            const int BW = box.width(), BH = box.height();
            // The smaller ratio limits the size. A 200 x 100 picture in a 100 x 100 box has rx 0.5
            // and ry 1, so it is drawn 100 wide and 50 high, starting at y = 25.
            const double rx = double(BW) / W, ry = double(BH) / H;
            if (rx == ry) {
                dest = QRect(0, 0, BW, BH);
            } else if (rx > ry) {
                const int dw = int(std::lround(ry * W));
                dest = QRect((BW - dw) / 2, 0, dw, BH);
            } else {
                const int dh = int(std::lround(rx * H));
                dest = QRect(0, (BH - dh) / 2, BW, dh);
            }
        }
        int lines = 0;
        if (!img.isNull()) {
            // Saving and restoring the painter keeps the changed render hint from reaching the
            // caller's later drawing.
            target.save();
            target.setRenderHint(QPainter::SmoothPixmapTransform, false);
            target.drawImage(dest, img);
            target.restore();
            lines = H;
        }
        // This status text is written on success too, so a filled m_ErrorString does not by itself
        // mean failure. When nothing was drawn, the error below replaces it.
        m_ErrorString = QStringLiteral("ShowPicture Return:") + QString::number(lines) + QLatin1Char(' ')
            + (m_ShowType != 0 ? QStringLiteral("PreView ShowFixControl") : QStringLiteral("PreView ShowDefault"));
        if (lines == 0)
            fail(130);
        FreeLocalHandle(info);
        FreeLocalHandle(bits);
        return 0;
    } catch (const VantorError &e) {
        keepError(e);
        m_ErrorFunction = QStringLiteral("ShowPicture( ") + targetName + QStringLiteral(", ") + QString::number(flags)
            + QStringLiteral(", ") + QString::number(quintptr(progress)) + QLatin1Char(')');
    }
    FreeLocalHandle(info);
    FreeLocalHandle(bits);
    return 0;
}

// ---- archives ----

void clsSusie::freeArchiveInfo()
{
    // The address points into the block, so handle, address and count are reset together; a
    // leftover address would lead into freed memory.
    FreeLocalHandle(m_archive);
    m_archiveAddress = nullptr;
    m_archiveCount = 0;
}

void clsSusie::readArchiveInfo()
{
    // Reads the member list of the source that m_FileMode, m_CurrentFile and m_hMem describe, so
    // these must be set before the call. The old list goes first, and without a new block the
    // method throws 34.
    freeArchiveInfo();
    HLOCAL h = 0;
    if (m_FileMode == 0) {
        const QString host = toHostPath(m_CurrentFile);
        journaled("GetArchiveInfo", true, "GetArchiveInfo",
                  [&] { return susie::GetArchiveInfo(m_entries[eGetArchiveInfo], {host, nullptr, 0}, h); });
        if (!h)
            journaled("GetArchiveInfo", true, "GetArchiveInfo",
                      [&] { return susie::GetArchiveInfo(m_entries[eGetArchiveInfo], {host, nullptr, 128}, h); });
    } else {
        const unsigned char *p = LockLocalHandle(m_hMem);
        const int r = journaled("GetArchiveInfo", true, "GetArchiveInfo", [&] {
            return susie::GetArchiveInfo(m_entries[eGetArchiveInfo], {QString(), p, GetLocalHandleSize(m_hMem)}, h);
        });
        UnlockLocalHandle(m_hMem);
        if (r != 0)
            FreeLocalHandle(h);
    }
    if (!h)
        fail(34);
    m_archive = h;
    qint32 count = qint32(GetLocalHandleSize(h) / kRecordSize);
    // The block stays locked as long as the list is in use, because archiveRecord reads through
    // this address.
    m_archiveAddress = LockLocalHandle(h);
    if (count > 0 && m_archiveAddress) {
        SusieFileInfo last;
        std::memcpy(&last, m_archiveAddress + qint64(count - 1) * kRecordSize, kRecordSize);
        // A last record without a file name only ends the list. A block of 1284 bytes holds 1284 /
        // 428 = 3 records; if the third is such an end mark, the count is 2.
        if (last.filename[0] == '\0')
            --count;
    }
    m_archiveCount = count;
}

// Indexes start at 1: index 1 reads at offset 0, index 3 at 856. Anything outside the list, or a
// list already freed, gives false and leaves rec as it was.
bool clsSusie::archiveRecord(qint32 index, SusieFileInfo &rec)
{
    if (!IsLocalHandleValid(m_archive) || !m_archiveAddress || index < 1 || index > m_archiveCount)
        return false;
    std::memcpy(&rec, m_archiveAddress + qint64(index - 1) * kRecordSize, kRecordSize);
    return true;
}

qint32 clsSusie::FileNumber()
{
    try {
        checkSource(true);
        // A picture plug-in counts as holding one file, the picture itself.
        return m_DllStyle == 0 ? 1 : m_DllStyle == 1 ? m_archiveCount : 0;
    } catch (const VantorError &e) {
        keepError(e);
        m_ErrorFunction = QStringLiteral("Prpperty Get FileNumber");
    }
    return 0;
}

QString clsSusie::Files(qint32 number)
{
    try {
        checkSource(true);
        if (m_DllStyle != 1)
            fail(48);
        SusieFileInfo rec;
        // An index outside the list gives an empty string without an error text.
        if (!archiveRecord(number, rec))
            return {};
        QString path = recordText(rec.path, 200);
        // An empty folder also gets a backslash, so a member "a.txt" at the top level is listed as
        // "\a.txt". DecodeArchive compares name keys with this form.
        if (!path.endsWith(QLatin1Char('\\')))
            path += QLatin1Char('\\');
        return path + recordText(rec.filename, 200);
    } catch (const VantorError &e) {
        keepError(e);
        m_ErrorFunction = QStringLiteral("Property Get Files(") + QString::number(number) + QLatin1Char(')');
    }
    return {};
}

qint32 clsSusie::GetExpandFileList(QStringList &list)
{
    try {
        checkSource(true);
        if (m_DllStyle != 1)
            fail(48);
        const qint32 n = m_archiveCount;
        // For an archive without members the caller's list is left untouched and the answer is 0;
        // failure gives -1.
        if (n > 0) {
            list.clear();
            for (qint32 i = 1; i <= n; ++i)
                list << Files(i);
        }
        return n;
    } catch (const VantorError &e) {
        keepError(e);
        m_ErrorFunction = QStringLiteral("GetExpandFileList");
    }
    return -1;
}

qint16 clsSusie::GetEachFileInfo(const QString &key, SusieFileInfo &record, QString &name, QString &path)
{
    try {
        checkSource(true);
        if (m_DllStyle != 1)
            fail(48);
        qint64 index = 0;
        // A key that reads as a number is an index and is answered from the stored list without
        // calling the plug-in. Any other text is taken as a member name and passed on to
        // GetFileInfo.
        if (isNumber(key, index)) {
            if (index < 1 || index > m_archiveCount)
                fail(38);
            if (!archiveRecord(qint32(index), record))
                fail(64);
            name = recordText(record.filename, 200);
            path = recordText(record.path, 200);
            return 0;
        }
        if (key.isEmpty()) {
            m_ErrorString = QStringLiteral("ERROR(GetEachFileInfo):ファイルのインデックスまたはアーカイバ内のファイル名が指定されていません。");
            return -1;
        }
        // The plug-in expects the member name as bytes in the ANSI code page.
        const QByteArray ansi = codepage::toAnsi(key);
        const QString host = toHostPath(m_CurrentFile);
        const int r = journaled("GetFileInfo", true, "GetFileInfo", [&] {
            return susie::GetFileInfo(m_entries[eGetFileInfo], {host, nullptr, 0}, ansi, 128, record);
        });
        if (r == 0) {
            name = recordText(record.filename, 200);
            path = recordText(record.path, 200);
            return 0;
        }
        m_ErrorString = QStringLiteral("ERROR(GetEachFileInfo):SPI関数 GetFileInfo Return ") + QString::number(r);
        return qint16(r);
    } catch (const VantorError &e) {
        keepError(e);
        m_ErrorFunction = QStringLiteral("GetEachFileInfo(") + key + QStringLiteral(", FileInfoRet, ") + name
            + QStringLiteral(", ") + path + QLatin1Char(')');
        // Returns the low 16 bits of the error number. DecodeArchive adds the class base to them
        // again when it rethrows.
        return qint16(quint32(e.number()) & 0xFFFF);
    }
}

QString clsSusie::targetFolder(const QString &destFolder, const QString &memberPath, bool keepPath) const
{
    // An empty destination means the application's writable folder. The result ends in a separator
    // before the member path is added: "C:\out" and "img\" give "C:\out\img\".
    QString folder = destFolder.isEmpty() ? toStoredPath(writableFolder()) : destFolder;
    if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('\\');
    if (keepPath && !memberPath.isEmpty()) {
        // A member's path from the archive stays inside the target folder.
        if (memberPath.startsWith(QLatin1Char('\\')) || memberPath.startsWith(QLatin1Char('/'))
            || memberPath.contains(QLatin1Char(':')))
            fail(37);
        // Compares whole path parts, so a folder named "a..b" is accepted while ".." on its own is
        // refused.
        for (const QString &part : memberPath.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts))
            if (part == QLatin1String(".."))
                fail(37);
        folder += memberPath;
    }
    return folder;
}

quintptr clsSusie::DecodeArchive(const QString &key, qint32 keyKind, qint32 outMode, SusieProgress progress,
                                 bool keepPath, const QString &destFolder)
{
    // Key kind 1 is a member index and does the work; kinds 0 (name) and 2 (position) search for
    // the index and call this method again. Out mode 0 writes a file and returns the writer's
    // answer, while out mode 1 returns a memory handle that the caller must free.
    try {
        if (m_FileMode == 0 && m_CurrentFile.isEmpty())
            fail(32);
        if (m_FileMode == 1 && !m_hMem)
            fail(64);
        if (m_DllStyle != 1)
            fail(48);
        if (!hDll())
            fail(16);
        if (keyKind == 1) {
            qint64 number = 0;
            if (!isNumber(key, number))
                fail(52);
            SusieFileInfo rec;
            QString name, path;
            // GetEachFileInfo catches its own errors and reports them as a code, so the code is
            // thrown again here with the text it left.
            const qint16 e = GetEachFileInfo(key, rec, name, path);
            if (e != 0)
                throw VantorError(int(kClassBase + quint32(quint16(e))), QStringLiteral("clsSusie"), m_ErrorString);
            if (name.isEmpty())
                throw VantorError(int(kClassBase), QStringLiteral("clsSusie"), QString());
            // A member name is a plain file name: no folder, no way up.
            if (name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char(':'))
                || name == QLatin1String("..") || name == QLatin1String("."))
                fail(37);
            QString dest = targetFolder(destFolder, path, keepPath);
            const QString hostFolder = toHostPath(dest.left(dest.lastIndexOf(QLatin1Char('\\')) + 1));
            // mkpath also succeeds when the folder is already there, so error 37 means that it
            // could not be made.
            if (!QDir().mkpath(hostFolder))
                fail(37);
            if (!dest.endsWith(QLatin1Char('\\')))
                dest += QLatin1Char('\\');
            const QString target = toHostPath(dest + name);

            // Extraction to memory is tried first. If the plug-in delivers no block, it is asked
            // below to write into the folder itself.
            HLOCAL out = 0;
            if (m_FileMode == 1) {
                const unsigned char *p = LockLocalHandle(m_hMem);
                const qint64 size = GetLocalHandleSize(m_hMem);
                // Position and size come from the archive, so they are checked against the block
                // before the pointer is moved. The sum is formed in 64 bits, where two 32-bit
                // values cannot overflow.
                if (qint64(rec.position) + rec.compsize > size)
                    fail(64);
                // From memory the plug-in gets just the member's compressed bytes; from a file it
                // gets the archive's path and the member's offset.
                const susie::Source src {QString(), p + rec.position, qint64(rec.compsize)};
                // Whether it worked is judged by the block in out. The four journal names separate
                // the ways of calling GetFile, so their crashes are counted apart.
                journaled("GetFileMM", true, "GetFile",
                          [&] { return susie::GetFileToMemory(m_entries[eGetFile], src, out, progress, 0); });
                UnlockLocalHandle(m_hMem);
            } else {
                const susie::Source src {toHostPath(m_CurrentFile), nullptr, qint64(rec.position)};
                journaled("GetFileSM", true, "GetFile",
                          [&] { return susie::GetFileToMemory(m_entries[eGetFile], src, out, progress, 0); });
            }
            if (out) {
                if (!IsLocalHandleValid(out))
                    return quintptr(-1);
                if (outMode == 0) {
                    const int r = susie::WriteToFile(target, LockLocalHandle(out), GetLocalHandleSize(out));
                    FreeLocalHandle(out);
                    return quintptr(r);
                }
                // The block now belongs to the caller and must not be freed here.
                if (outMode == 1)
                    return out;
                FreeLocalHandle(out);
                return 0;
            }
            int r;
            if (m_FileMode == 1) {
                const unsigned char *p = LockLocalHandle(m_hMem);
                const susie::Source src {QString(), p + rec.position, qint64(rec.compsize)};
                r = journaled("GetFileMS", true, "GetFile", [&] {
                    return susie::GetFileToFolder(m_entries[eGetFile], src, hostFolder, progress, 0);
                });
                UnlockLocalHandle(m_hMem);
            } else {
                const susie::Source src {toHostPath(m_CurrentFile), nullptr, qint64(rec.position)};
                r = journaled("GetFileSS", true, "GetFile", [&] {
                    return susie::GetFileToFolder(m_entries[eGetFile], src, hostFolder, progress, 0);
                });
            }
            // The plug-in has written the file itself, so for a memory result it is loaded back
            // from the target path. The file remains in the folder.
            if (r == 0 && outMode == 1)
                return susie::LoadFile(target);
            return 0;
        }
        if (keyKind == 0) {
            // The key must be the full name as Files returns it, in any letter case. The first
            // match is unpacked straight into destFolder, since keepPath is passed as false.
            for (qint32 i = 1; i <= FileNumber(); ++i)
                if (Files(i).compare(key, Qt::CaseInsensitive) == 0)
                    return DecodeArchive(QString::number(i), 1, outMode, progress, false, destFolder);
            return 0;
        }
        if (keyKind == 2) {
            qint64 position = 0;
            // A key that is no number leaves position at 0, so the search then looks for a member
            // at offset 0.
            isNumber(key, position);
            for (qint32 i = 1; i <= FileNumber(); ++i) {
                SusieFileInfo rec;
                QString name, path;
                // A numeric key is answered from the stored list, so the search makes no plug-in
                // calls. The first member at that position is used.
                if (GetEachFileInfo(QString::number(i), rec, name, path) == 0 && qint64(rec.position) == position)
                    return DecodeArchive(QString::number(i), 1, outMode, progress, false, destFolder);
            }
            return 0;
        }
        // Key kinds other than 0, 1 and 2 are refused as a wrong parameter.
        fail(52);
    } catch (const VantorError &e) {
        keepError(e);
        m_ErrorFunction = QStringLiteral("DecodeArchive(%1, %2, %3, %4, %5)")
                              .arg(key)
                              .arg(keyKind)
                              .arg(outMode)
                              .arg(quintptr(progress))
                              .arg(destFolder);
    }
    return 0;
}

} // namespace vantor
