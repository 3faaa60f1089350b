#include "media/sound/SoundWorkFiles.h"

#include "foundation/AppFolder.h"
#include "foundation/Files.h"
#include "foundation/VantorError.h"
#include "media/sound/mdlSound.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsSymbolData.h"
#include "platform/sound/SoundEngine.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <limits>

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

bool readSource(QByteArray &wave, const SoundWorkSource &source, ProgressDisplay *progress)
{
    if (source.eFormat == 3) {
        try {
            return FileExists(source.filePathName) && ReadFileBytes(wave, source.filePathName);
        } catch (const VantorError &) {
            return false;
        }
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
    return writablePath(QStringLiteral("_wav%1.tmp").arg(number));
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

void RemoveSoundWorkFiles()
{
    for (const QString &folder : {programFolder(), userFolder()}) {
        QDir dir(folder);
        for (const QString &name : dir.entryList({QStringLiteral("_wav*.tmp")}, QDir::Files))
            dir.remove(name);
    }
}

} // namespace vantor
