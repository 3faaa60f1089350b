/*
 * Works out which stretch of a sound goes with each movie frame. For MP3, WalkMpegFrames measures
 * the units, and their sample counts are what CutStreamBlocks shares out among frames without
 * touching the bytes. CutPcmBlocks copies uncompressed bytes directly. The functions keep no state
 * between calls.
 */
#include "swf/SWFStreamCutter.h"

#include "media/sound/VBMP3.h"

#include <algorithm>

namespace vantor {

std::vector<SWFMpegFrame> WalkMpegFrames(const QByteArray &data)
{
    std::vector<SWFMpegFrame> frames;
    qsizetype pos = 0;
    const qsizetype last = data.size() - 1;
    while (pos < last) {
        if (quint8(data[pos]) != 0xFF || (quint8(data[pos + 1]) & 0xE0) != 0xE0)
            break;
        int32_t samples = 0;
        const qint32 length = GetMpegFrameInfo(data, qint32(pos), samples);
        // A length of zero would leave pos where it is and the loop would never end.
        if (length <= 0)
            break;
        frames.push_back({pos, length, samples});
        pos += length;
    }
    return frames;
}

std::vector<SWFStreamBlockCut> CutStreamBlocks(std::span<const int32_t> unitSamples, int firstUnit,
                                               int64_t startOffset, int32_t samplesPerFrame, int maxFrames)
{
    std::vector<SWFStreamBlockCut> out;
    const int units = int(unitSamples.size());
    if (maxFrames < 1 || samplesPerFrame < 1)
        return out;
    int u = std::max(firstUnit, 0);
    // Skip whole units up to the start offset; the unit it falls into
    // starts the first block, seeking into it.
    int64_t seek = 0;
    int64_t s = startOffset;
    while (s > 0 && u < units) {
        s -= unitSamples[std::size_t(u)];
        ++u;
    }
    // The loop overshot into the unit holding the offset, so step back. With units of 1152 and
    // offset 1500, s ends at -804 and seek is 1152 - 804 = 348 in unit 1.
    if (s < 0) {
        --u;
        seek = unitSamples[std::size_t(u)] + s;
    }
    // Samples from the start of unit u to the end of the current frame; it drops by each unit
    // passed.
    int64_t need = seek + samplesPerFrame;
    int64_t pending = 0;
    int blockFirst = u;
    auto full = [&] { return int(out.size()) >= maxFrames; };
    for (; u < units; ++u) {
        const int64_t n = unitSamples[std::size_t(u)];
        if (need < n) {
            // The frame ends inside unit u, so the units gathered before it form its block. With
            // units of 1152 and 2000 samples a frame, the first block is unit 0 alone, and the
            // next starts at unit 1 with seek 848.
            if (pending != 0) {
                out.push_back({blockFirst, u - blockFirst, int32_t(pending), int32_t(seek)});
                if (full())
                    return out;
                pending = 0;
                seek = need;
                need += samplesPerFrame;
                blockFirst = u;
            }
            while (need < n) {
                out.push_back({u, 0, 0, 0});
                if (full())
                    return out;
                seek = need;
                need += samplesPerFrame;
            }
        }
        pending += n;
        need -= n;
    }
    if (pending != 0)
        out.push_back({blockFirst, units - blockFirst, int32_t(pending), int32_t(seek)});
    return out;
}

std::vector<QByteArray> CutPcmBlocks(const QByteArray &data, int32_t bytesPerSample, int64_t startOffset,
                                     int32_t samplesPerFrame, int maxFrames)
{
    std::vector<QByteArray> out;
    const int64_t blockSize = int64_t(bytesPerSample) * samplesPerFrame;
    if (blockSize <= 0 || maxFrames < 1 || startOffset < 0)
        return out;
    const int64_t last = data.size() - 1;
    int64_t start = int64_t(bytesPerSample) * startOffset;
    while (start + blockSize < last) {
        out.push_back(data.mid(qsizetype(start), qsizetype(blockSize)));
        if (int(out.size()) >= maxFrames)
            return out;
        start += blockSize;
    }
    // The tail also takes a block that ends exactly with the data, which then needs no padding.
    if (start < last) {
        QByteArray b = data.mid(qsizetype(start), qsizetype(blockSize));
        b.append(QByteArray(qsizetype(blockSize) - b.size(), '\0'));
        out.push_back(b);
    }
    return out;
}

} // namespace vantor
