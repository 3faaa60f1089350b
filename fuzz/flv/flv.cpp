// The FLV reader over any file, then the frame and key-frame look-ups over
// what it read.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "foundation/AppFolder.h"
#include "model/library/clsMovie.h"

#include <cstdlib>

using namespace vantor;

// Loads the input through a scratch file and, when the movie is accepted, walks at most 64 frames
// and 64 audio blocks, feeding their own time stamps back into the look-ups.
VANTOR_FUZZ_TARGET(flv)
{
    fuzz::quietMessages();
    const QString path = fuzz::scratchFile(QStringLiteral("video.flv"), fuzz::bytesOf(data, size));
    clsMovie movie;
    if (!movie.LoadFromFile(toStoredPath(path)))
        return 0;
    const qint32 frames = movie.FrameCount();
    for (qint32 f = 0; f < frames && f < 64; ++f) {
        // The next key frame may equal the frame count, so 10 passes for a movie of 10 frames;
        // CkKeyFrame must answer within 0 to f.
        const qint32 next = movie.GetNextKeyFrame(f);
        const qint32 start = movie.CkKeyFrame(f);
        if (next < 0 || next > frames || start < 0 || start > f)
            std::abort();
        (void)movie.GetPreviousKeyFrame(f);
        (void)movie.VideoFrameRec(f);
        (void)movie.GetFrameNum(movie.VideoFrameRec(f).TimeStamp);
    }
    (void)movie.GetKeyFrameTbl();
    for (qint32 a = 0; a < movie.AudioCount() && a < 64; ++a)
        (void)movie.GetAudioIndex(movie.AudioBlockRec(a).TimeStamp);
    (void)movie.lngFrameRate();
    return 0;
}
