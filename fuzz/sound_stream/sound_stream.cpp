// Sound streaming over any file: as MP3 frames, as a PCM WAVE and as the
// sound track of an FLV movie, each cut into the blocks of a short movie,
// which is then written.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "foundation/AppFolder.h"
#include "model/library/clsMovie.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsSymbolData.h"
#include "swf/clsSWFAdmin.h"

#include <cstdlib>

using namespace vantor;

namespace {
constexpr int kFrames = 40;

void checkAndWrite(clsSWFAdmin &movie)
{
    if (movie.FrameCount() != kFrames)
        std::abort();
    (void)movie.SaveToBytes();
}
} // namespace

VANTOR_FUZZ_TARGET(sound_stream)
{
    fuzz::quietMessages();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString path = toStoredPath(fuzz::scratchFile(QStringLiteral("stream.bin"), bytes));
    // Facts as a reader might have left them, taken from the first bytes.
    const int rates[] = {5512, 11025, 22050, 44100};
    const int rate = rates[size ? data[0] & 3 : 0];
    const bool stereo = size > 1 && (data[1] & 1);
    const int offset = size > 2 ? data[2] * 97 : 0;
    for (const int format : {2, 3}) {
        clsSymbolData symbol;
        symbol.setEType(5);
        symbol.setFilePathName(path);
        auto *sound = static_cast<clsPropertySound *>(symbol.PropertyData());
        sound->setEFormat(format);
        sound->setESubFormat(format == 2 ? 3 : 6);
        sound->setSampleRate(rate);
        sound->setblStereo(stereo);
        sound->setBitRate(16 * rate);
        clsSWFAdmin movie;
        movie.FrameRate = 24;
        movie.setFrameCount(kFrames);
        movie.AddTagStreaming(2, -1, offset, symbol);
        checkAndWrite(movie);
    }
    clsMovie flv;
    const QString flvPath = toStoredPath(fuzz::scratchFile(QStringLiteral("stream.flv"), bytes));
    if (flv.LoadFromFile(flvPath)) {
        clsSWFAdmin movie;
        movie.FrameRate = 12;
        movie.setFrameCount(kFrames);
        movie.AddTagStreaming2(1, -1, offset, flv);
        checkAndWrite(movie);
    }
    return 0;
}
