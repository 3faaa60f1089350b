#pragma once
// The tags of a movie file an authoring tool wrote, read without the
// writer's own reader: the header skipped, a compressed body inflated first.
#include <QByteArray>
#include <QtEndian>

#include <vector>

namespace vantor::testing {

struct MovieTag {
    int code;
    QByteArray body;
};

inline std::vector<MovieTag> movieTags(QByteArray movie)
{
    constexpr int FileHeader = 8; // signature, version, file length
    constexpr int LongLength = 63;
    std::vector<MovieTag> tags;
    if (movie.size() <= FileHeader)
        return tags;
    if (movie.startsWith("CWS")) {
        // qUncompress takes the inflated length first, big-endian.
        const quint32 length = qFromLittleEndian<quint32>(movie.constData() + 4);
        char expected[4];
        qToBigEndian(length - FileHeader, expected);
        movie = "FWS" + movie.mid(3, FileHeader - 3) + qUncompress(QByteArray(expected, 4) + movie.mid(FileHeader));
    } else if (!movie.startsWith("FWS")) {
        return tags;
    }
    const int bits = uchar(movie[FileHeader]) >> 3;
    int p = FileHeader + (5 + 4 * bits + 7) / 8 + 4; // the frame rectangle, rate and count
    while (p + 2 <= movie.size()) {
        const int header = qFromLittleEndian<quint16>(movie.constData() + p);
        p += 2;
        int length = header & LongLength;
        if (length == LongLength) {
            if (p + 4 > movie.size())
                break;
            length = int(qFromLittleEndian<quint32>(movie.constData() + p));
            p += 4;
        }
        tags.push_back({header >> 6, movie.mid(p, length)});
        p += length;
        if (header >> 6 == 0)
            break;
    }
    return tags;
}

} // namespace vantor::testing
