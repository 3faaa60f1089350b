#pragma once
// Readers of the sound and video tags. Each reads one tag's bytes and
// raises the reader's bad-file error on damaged data, which the movie
// parser turns into a warning: a broken sound or video leaves the rest of
// the movie playing.
#include "swf/format/SWFBitReader.h"
#include "player/SwfSound.h"

namespace vantor::swfsound {

std::shared_ptr<SwfSoundChar> readDefineSound(SWFBitReader &t);
// named: StartSound2, which names the sound by its class.
std::shared_ptr<SwfStartSound> readStartSound(SWFBitReader &t, bool named);
std::shared_ptr<SwfSoundStream> readStreamHead(SWFBitReader &t);
std::shared_ptr<SwfVideoChar> readVideoStream(SWFBitReader &t);

} // namespace vantor::swfsound
