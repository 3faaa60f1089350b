#pragma once
// Helpers of the SWF tests: hex bytes, a tag walker over the reading
// primitives, and a guard that restores the target version.
#include "swf/SWFReader.h"
#include "swf/mdlSWFTag.h"

#include <QByteArray>
#include <vector>

namespace vantor::swftest {

inline QByteArray hex(const char *h)
{
    return QByteArray::fromHex(QByteArray(h).replace(' ', ""));
}

inline QString hexOf(const QByteArray &b)
{
    return QString::fromLatin1(b.toHex(' ').toUpper());
}

struct Tag {
    int code;
    QByteArray body;
    bool longHeader;
};

// Walks tags from the reader's position up to and including End.
inline std::vector<Tag> readTags(SWFReader &r)
{
    std::vector<Tag> tags;
    for (;;) {
        const int start = r.BytePos;
        int code = 0, length = 0;
        r.ReadTagHeader(code, length);
        tags.push_back({code, r.GetBytes(length), r.BytePos - length - start == 6});
        if (code == 0)
            return tags;
    }
}

inline std::vector<Tag> readTags(const QByteArray &bytes)
{
    SWFReader r(bytes);
    return readTags(r);
}

class TargetVersion {
public:
    explicit TargetVersion(int v) : m_old(TargetSWFVersion) { TargetSWFVersion = v; }
    ~TargetVersion() { TargetSWFVersion = m_old; }

private:
    int m_old;
};

} // namespace vantor::swftest
