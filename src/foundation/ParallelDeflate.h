#pragma once
// A standard zlib stream made in parts on worker threads while its caller is
// still producing the bytes that follow. Each part is packed on its own by
// libdeflate (at the like of zlib's default level), then made to go on: its
// last block loses the final mark and an empty stored block follows, as a
// sync flush ends, so the parts join byte for byte; their Adler-32 sums
// combine into the trailer. Any inflater reads the result as one stream, to
// the same bytes.
#include <QByteArray>
#include <QtGlobal>

#include <deque>
#include <future>
#include <memory>

namespace vantor {

class ParallelDeflate {
public:
    // Parts of partSize bytes, at most workers of them compressing at once.
    explicit ParallelDeflate(qsizetype partSize = kDefaultPartSize, int workers = DefaultWorkers());
    ~ParallelDeflate();
    ParallelDeflate(const ParallelDeflate &) = delete;
    ParallelDeflate &operator=(const ParallelDeflate &) = delete;

    // Copies data[0, size) in; every full part starts compressing at once.
    void append(const char *data, qsizetype size);
    // Compresses what is left, waits for every part and appends the whole
    // stream to out. 0, or the zlib error of the first part that failed.
    int finish(QByteArray &out);

    // A whole buffer packed in parts on every processor: the stream that
    // append and finish would make. 0, or the zlib error of a part.
    static int Whole(const char *data, qsizetype size, QByteArray &out);

    // One worker per processor but one (the caller's thread writes on), at
    // least one.
    static int DefaultWorkers();
    static constexpr qsizetype kDefaultPartSize = qsizetype(1) << 20;

private:
    struct Part;
    void startPart(bool last);

    qsizetype m_partSize;
    int m_workers;
    QByteArray m_pending; // bytes of the part being filled
    std::deque<std::shared_ptr<Part>> m_parts;
};

} // namespace vantor
