#pragma once
// Cuts a streamed sound into the blocks of successive frames. MP3 data and
// the MP3 records of an FLV sound track are both sequences of units (MPEG
// frames, or records) with a sample count each; every block carries whole
// units, the samples of its first unit that belong to earlier frames (seek),
// and a frame whose audio ends inside a unit no block has taken yet gets an
// empty block. Uncompressed sound is cut into equal byte runs.
#include <QByteArray>
#include <cstdint>
#include <span>
#include <vector>

namespace vantor {

struct SWFStreamBlockCut {
    int First = 0;  // index of the block's first unit
    int Count = 0;  // units in the block; 0 = an empty block
    int32_t Samples = 0;
    int32_t Seek = 0;
};

struct SWFMpegFrame {
    qsizetype Offset = 0;
    qsizetype Length = 0;
    int32_t Samples = 0;
};

// The MPEG frames of the data from its start, up to its end, a header that
// measures no frame or a lost frame sync.
std::vector<SWFMpegFrame> WalkMpegFrames(const QByteArray &data);

// The blocks of at most maxFrames frames from unit firstUnit on, startOffset
// samples into the sound, samplesPerFrame samples in each frame.
std::vector<SWFStreamBlockCut> CutStreamBlocks(std::span<const int32_t> unitSamples, int firstUnit,
                                               int64_t startOffset, int32_t samplesPerFrame, int maxFrames);

// The blocks of uncompressed data: samplesPerFrame samples of bytesPerSample
// bytes each, from startOffset samples on; the last block is padded with
// zero bytes. Nothing for a zero size.
std::vector<QByteArray> CutPcmBlocks(const QByteArray &data, int32_t bytesPerSample, int64_t startOffset,
                                     int32_t samplesPerFrame, int maxFrames);

} // namespace vantor
