#pragma once
// Readers of the sound and video tags. Each reads one tag's bytes and
// raises the reader's bad-file error on damaged data, which the movie
// parser turns into a warning: a broken sound or video leaves the rest of
// the movie playing.
#include "player/SwfReader.h"
#include "player/SwfSound.h"

namespace vantor::swfsound {

std::shared_ptr<SwfSoundChar> readDefineSound(SwfReader &t);
// named: StartSound2, which names the sound by its class.
std::shared_ptr<SwfStartSound> readStartSound(SwfReader &t, bool named);
std::shared_ptr<SwfSoundStream> readStreamHead(SwfReader &t);
std::shared_ptr<SwfVideoChar> readVideoStream(SwfReader &t);

} // namespace vantor::swfsound
