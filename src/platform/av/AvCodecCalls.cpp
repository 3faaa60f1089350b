/*
 * Sets the library's log level once per process and feeds packets to an opened decoder.
 */
#include "platform/av/AvCodecCalls.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <mutex>

namespace vantor::av {

void quietLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

bool sendPacket(AVCodecContext *ctx, AVPacket *packet, const QByteArray &data)
{
    QByteArray padded(data.size() + AV_INPUT_BUFFER_PADDING_SIZE, '\0');
    std::copy(data.begin(), data.end(), padded.begin());
    av_packet_unref(packet);
    // The packet gets no buffer reference, so the library copies the bytes and padded may end with
    // this call.
    packet->data = reinterpret_cast<uint8_t *>(padded.data());
    packet->size = int(data.size());
    return avcodec_send_packet(ctx, packet) >= 0;
}

} // namespace vantor::av
