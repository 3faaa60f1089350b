// The sound file readers over any file: the MFi and SMAF headers, the RIFF
// chunk walk and the wave format, and the MPEG frames with every frame
// measured from the first sync on.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "media/sound/VBMP3.h"
#include "media/sound/mdlSound.h"
#include "platform/sound/RiffChunks.h"

#include <cstdlib>

using namespace vantor;

VANTOR_FUZZ_TARGET(sound)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString path = fuzz::scratchFile(QStringLiteral("sound.bin"), bytes);
    (void)ReadMFiInfo(path);
    (void)ReadSMAFInfo(path);
    QByteArray chunk;
    (void)IsRiffWaveFile(path, chunk);
    (void)GetWaveFormatTag(path);
    qint32 dataSize = 0;
    const qint32 at = FindWaveDataChunk(bytes, dataSize);
    if (at < 0 || at > bytes.size())
        std::abort();

    const std::span<const std::uint8_t> view(data, size);
    (void)sound::riffForm(view);
    sound::walkRiffChunks(view, [size](const sound::RiffChunk &c) {
        if (c.offset < 0 || c.availableSize(std::int64_t(size)) < 0)
            std::abort();
        return true;
    });

    for (qint32 subFormat : {3, 0}) {
        QByteArray frames;
        LoadMP3Frames(frames, path, subFormat);
        qint32 samples = 0;
        for (qint32 offset = 0; offset < frames.size();) {
            const qint32 length = GetMpegFrameInfo(frames, offset, samples);
            if (length <= 0)
                break;
            offset += length;
        }
    }
    return 0;
}
