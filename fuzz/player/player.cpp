// The player's movie parser over any file: a movie is either refused with a
// reason or parsed whole.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "player/SwfMovie.h"

#include <cstdlib>

using namespace vantor;

VANTOR_FUZZ_TARGET(player)
{
    QString error;
    const auto movie = SwfMovie::parse(fuzz::bytesOf(data, size), &error);
    if (!movie && error.isEmpty())
        std::abort();
    return 0;
}
