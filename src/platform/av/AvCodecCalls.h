#pragma once
// What the sound and the video decoder ask of FFmpeg alike.
#include <QByteArray>

extern "C" {
struct AVCodecContext;
struct AVPacket;
}

namespace vantor::av {

// Damaged frames are ours to skip quietly: the library's own messages go
// nowhere. Once for the process, whichever decoder opens first.
void quietLibrary();

// Hands one packet of data to the decoder; false when it refuses it. The
// library reads a little past a packet's end, so it is given a padded copy.
bool sendPacket(AVCodecContext *ctx, AVPacket *packet, const QByteArray &data);

} // namespace vantor::av
