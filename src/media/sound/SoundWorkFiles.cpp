#include "media/sound/SoundWorkFiles.h"

#include "foundation/AppFolder.h"
#include "foundation/Files.h"
#include "foundation/VantorError.h"
#include "media/sound/mdlSound.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsSymbolData.h"
#include "platform/sound/SoundEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <signal.h>
#include <sys/types.h>

namespace vantor {

namespace {

qint32 g_nextWavFileNum = 1;

// The progress window's bar takes 32-bit values: long sounds are scaled.
void showProgress(ProgressDisplay *progress, qint64 done, qint64 total)
{
    if (!progress)
        return;
    while (total > std::numeric_limits<qint32>::max()) {
        total /= 2;
        done /= 2;
    }
    progress->Disp(int(std::min(done, total)), int(total));
}

// Restores the engine's decode options and closes its file on every way out.
struct EngineGuard {
    sound::SoundEngine &engine;
    sound::SoundDecodeOptions saved;
    ~EngineGuard()
    {
        engine.close();
        engine.setDecodeOption(saved);
    }
};

QByteArray littleEndian32(quint32 v)
{
    QByteArray b(4, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

QByteArray riffDataOnly(const QByteArray &data)
{
    constexpr quint32 FormAndChunkHeader = 12;
    return QByteArrayLiteral("RIFF") + littleEndian32(quint32(data.size()) + FormAndChunkHeader)
        + QByteArrayLiteral("WAVEdata") + littleEndian32(quint32(data.size())) + data;
}

bool readSource(QByteArray &wave, const SoundWorkSource &source, ProgressDisplay *progress)
{
    if (source.eFormat == 3) {
        // The samples as the movie carries them (wide ones narrowed to 16
        // bits), behind the one chunk the work file is cut from.
        QByteArray data;
        if (!IsRiffWaveFile(source.filePathName, data))
            return false;
        wave = riffDataOnly(data);
        return true;
    }
    sound::SoundEngine &engine = sound::soundEngine();
    EngineGuard guard{engine, engine.getDecodeOption()};
    sound::SoundDecodeOptions options = guard.saved;
    options.rateShift = 2;
    options.mono = 1;
    engine.setDecodeOption(options);
    sound::SoundOpenInfo info;
    if (!engine.open(toHostPath(source.filePathName), info))
        return false;
    return engine.decodeWave(wave, [&](qint64 done, qint64 total) { showProgress(progress, done, total); });
}

} // namespace

qint32 NextWavFileNum() { return g_nextWavFileNum; }
void setNextWavFileNum(qint32 number) { g_nextWavFileNum = number; }

QString SoundWorkFilePath(qint32 number)
{
    // The process ID keeps two running instances, which share the folder,
    // off each other's files.
    return writablePath(QStringLiteral("_wav%1-%2.tmp").arg(number).arg(QCoreApplication::applicationPid()));
}

bool MakeSoundWorkFile(const SoundWorkSource &source, qint32 &wavFileNum, ProgressDisplay *progress)
{
    if (progress) {
        const QString name = source.filePathName.mid(source.filePathName.lastIndexOf(QLatin1Char('\\')) + 1);
        progress->StatusText(QStringLiteral("サウンドファイル処理中...[") + name + QStringLiteral("]"));
        progress->ShowEx();
    }
    struct Hide {
        ProgressDisplay *p;
        ~Hide()
        {
            if (p)
                p->HideEx();
        }
    } hide{progress};

    QByteArray bytes;
    if (!readSource(bytes, source, progress))
        return false;
    qint32 size = 0;
    const qint32 offset = FindWaveDataChunk(bytes, size);
    if (offset <= 0)
        return false;

    // In place: every byte is written at or behind the one being read.
    char *b = bytes.data();
    qint64 count;
    if (source.bl16Bits) {
        count = size / 2; // whole samples only
        for (qint64 i = 0; i < count; ++i) {
            const qint16 s = qint16(quint8(b[offset + 2 * i]) | (quint8(b[offset + 2 * i + 1]) << 8));
            b[i] = char(s / 256 + 128);
        }
    } else {
        count = size;
        std::memmove(b, b + offset, size_t(size));
    }
    if (source.eFormat == 3 && source.blStereo) {
        const qint64 pairs = count / 2;
        for (qint64 k = 0; k < pairs; ++k)
            b[k] = char(std::max(quint8(b[2 * k]), quint8(b[2 * k + 1])));
        count = pairs;
    }
    bytes.truncate(qsizetype(count));

    const qint32 number = g_nextWavFileNum;
    const QString target = SoundWorkFilePath(number);
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!WriteFileBytes(bytes, toStoredPath(target)))
        return false;
    wavFileNum = number;
    ++g_nextWavFileNum;
    return true;
}

bool ConvertSoundToWavFiles(clsSymbolData &symbol, ProgressDisplay *progress)
{
    auto *def = dynamic_cast<clsPropertySound *>(symbol.PropertyData());
    return def && ConvertSoundToWavFiles(*def, symbol.FilePathName(), progress);
}

namespace {

// The process a work file name ("_wav" n "-" pid ".tmp") belongs to; 0 for
// a name without one.
qint64 ownerOf(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^_wav\\d+-(\\d+)\\.tmp$"));
    const QRegularExpressionMatch m = pattern.match(name);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

bool isRunning(qint64 pid)
{
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

void RemoveSoundWorkFiles()
{
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString &folder : {programFolder(), userFolder()}) {
        QDir dir(folder);
        for (const QString &name : dir.entryList({QStringLiteral("_wav*.tmp")}, QDir::Files)) {
            // Another running instance's files stay; a finished one's go.
            const qint64 owner = ownerOf(name);
            if (owner == self || !isRunning(owner))
                dir.remove(name);
        }
    }
}

} // namespace vantor
