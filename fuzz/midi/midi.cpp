// The standard MIDI file reader over any file: header, length, title and
// the tempo map both ways.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "platform/sound/MidiEngine.h"

#include <cstdlib>

using namespace vantor;

VANTOR_FUZZ_TARGET(midi)
{
    sound::MidiEngine engine;
    (void)engine.readBytes(fuzz::bytesOf(data, size));
    sound::MidiHeaderInfo header;
    engine.getHeader(header);
    QString title;
    (void)engine.getTitle(title);
    const qint32 length = engine.getLength();
    if (length < 0)
        std::abort();
    const qint64 ms = engine.ticksToMs(length);
    (void)engine.msToTicks(ms);
    (void)engine.msToTicks(ms / 2 + 1);
    return 0;
}
