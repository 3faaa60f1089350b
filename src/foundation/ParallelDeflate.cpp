#include "foundation/ParallelDeflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>

namespace vantor {

namespace {
constexpr int kLevel = 6; // libdeflate's like of zlib's default level
constexpr int kRawWindowBits = -15;
constexpr qsizetype kScratch = qsizetype(64) * 1024;
constexpr unsigned char kZlibHeader[2] = {0x78, 0x9C}; // deflate, 32 KiB window, default level
// An empty stored block's length and its complement: what a sync flush ends with.
constexpr unsigned char kStoredEmpty[4] = {0x00, 0x00, 0xFF, 0xFF};

// Where a raw deflate stream's last block starts and where it ends, in bits,
// found by inflating it block by block. False when it does not inflate.
bool lastBlockBits(const QByteArray &raw, qint64 &headerBit, qint64 &endBit)
{
    z_stream z{};
    if (inflateInit2(&z, kRawWindowBits) != Z_OK)
        return false;
    QByteArray scratch(kScratch, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(raw.constData()));
    z.avail_in = uInt(raw.size());
    headerBit = 0;
    bool found = false;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef *>(scratch.data());
        z.avail_out = uInt(scratch.size());
        const int rc = inflate(&z, Z_BLOCK);
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            break;
        // At a block's end: the bits used so far.
        if (z.data_type & 128) {
            const qint64 bit = qint64(z.total_in) * 8 - (z.data_type & 7);
            if (z.data_type & 64) {
                endBit = bit;
                found = true;
                break;
            }
            headerBit = bit;
        } else if (rc == Z_BUF_ERROR && z.avail_in == 0) {
            break; // cut short
        }
    }
    inflateEnd(&z);
    return found;
}

// Makes a complete raw deflate stream go on: its last block loses its final
// mark and an empty stored block follows, which ends on a byte boundary, so
// the next part's stream can follow byte for byte (a sync flush's ending).
bool continueAfter(QByteArray &raw)
{
    qint64 headerBit = 0, endBit = 0;
    if (!lastBlockBits(raw, headerBit, endBit))
        return false;
    raw[qsizetype(headerBit / 8)] = char(uchar(raw[qsizetype(headerBit / 8)]) & ~(1u << (headerBit % 8)));
    const int used = int(endBit % 8);
    raw.truncate(qsizetype((endBit + 7) / 8));
    if (used != 0)
        raw[raw.size() - 1] = char(uchar(raw[raw.size() - 1]) & ((1u << used) - 1u));
    // The stored block's 3 header bits (all 0) and their padding.
    constexpr int kHeaderBits = 3;
    if (used == 0 || used + kHeaderBits > 8)
        raw.append('\0');
    raw.append(reinterpret_cast<const char *>(kStoredEmpty), sizeof kStoredEmpty);
    return true;
}

// Raw deflate of input by libdeflate; unless last, made to go on.
int deflatePart(const QByteArray &input, bool last, QByteArray &out)
{
    libdeflate_compressor *c = libdeflate_alloc_compressor(kLevel);
    if (!c)
        return Z_MEM_ERROR;
    const std::size_t bound = libdeflate_deflate_compress_bound(c, std::size_t(input.size()));
    out.resize(qsizetype(bound));
    const std::size_t n = libdeflate_deflate_compress(c, input.constData(), std::size_t(input.size()), out.data(), bound);
    libdeflate_free_compressor(c);
    if (n == 0)
        return Z_MEM_ERROR;
    out.resize(qsizetype(n));
    return last || continueAfter(out) ? Z_OK : Z_DATA_ERROR;
}
} // namespace

struct ParallelDeflate::Part {
    QByteArray input;
    QByteArray output;
    bool last = false;
    int rc = Z_OK;
    uLong adler = 1; // Adler-32 of no bytes
    qsizetype size = 0;
    std::future<void> done;
};

ParallelDeflate::ParallelDeflate(qsizetype partSize, int workers)
    : m_partSize(std::max<qsizetype>(partSize, 1)), m_workers(std::max(workers, 1))
{
}

ParallelDeflate::~ParallelDeflate()
{
    for (const auto &p : m_parts)
        if (p->done.valid())
            p->done.wait();
}

int ParallelDeflate::DefaultWorkers()
{
    return std::max(1, int(std::thread::hardware_concurrency()) - 1);
}

int ParallelDeflate::Whole(const char *data, qsizetype size, QByteArray &out)
{
    // The caller only waits, so its processor packs too.
    ParallelDeflate packer(kDefaultPartSize, std::max(1, int(std::thread::hardware_concurrency())));
    packer.append(data, size);
    return packer.finish(out);
}

void ParallelDeflate::append(const char *data, qsizetype size)
{
    while (size > 0) {
        const qsizetype take = std::min(size, m_partSize - m_pending.size());
        m_pending.append(data, take);
        data += take;
        size -= take;
        if (m_pending.size() == m_partSize)
            startPart(false);
    }
}

void ParallelDeflate::startPart(bool last)
{
    auto part = std::make_shared<Part>();
    part->input = std::move(m_pending);
    part->last = last;
    m_pending = QByteArray();
    m_pending.reserve(m_partSize);
    part->size = part->input.size();
    // At most m_workers parts in flight; parts take about as long each, so
    // the one started m_workers parts ago is the one to wait for.
    if (m_parts.size() >= std::size_t(m_workers))
        m_parts[m_parts.size() - std::size_t(m_workers)]->done.wait();
    auto compress = [p = part.get()] {
        try {
            p->adler = adler32_z(p->adler, reinterpret_cast<const Bytef *>(p->input.constData()),
                                 std::size_t(p->input.size()));
            p->rc = deflatePart(p->input, p->last, p->output);
        } catch (const std::bad_alloc &) {
            p->rc = Z_MEM_ERROR;
        }
        p->input = QByteArray(); // the copy is not needed any longer
    };
    try {
        part->done = std::async(std::launch::async, compress);
    } catch (const std::system_error &) {
        // No thread to be had: this part is packed here and now.
        part->done = std::async(std::launch::deferred, compress);
        part->done.wait();
    }
    m_parts.push_back(std::move(part));
}

int ParallelDeflate::finish(QByteArray &out)
{
    startPart(true);
    out.append(reinterpret_cast<const char *>(kZlibHeader), 2);
    int rc = Z_OK;
    uLong adler = 1;
    for (const auto &p : m_parts) {
        p->done.wait();
        if (rc == Z_OK && p->rc != Z_OK)
            rc = p->rc;
        if (rc == Z_OK)
            out.append(p->output);
        adler = adler32_combine(adler, p->adler, z_off_t(p->size));
        p->output = QByteArray();
    }
    m_parts.clear();
    if (rc != Z_OK)
        return rc;
    const unsigned char trailer[4] = {uchar(adler >> 24), uchar(adler >> 16), uchar(adler >> 8), uchar(adler)};
    out.append(reinterpret_cast<const char *>(trailer), 4);
    return Z_OK;
}

} // namespace vantor
