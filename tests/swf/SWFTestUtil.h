/*
 * Turns byte arrays and SWF tags into values a test can compare. A tag object is saved to bytes,
 * those bytes are split into code and body pairs, and a placement body is then decoded field by
 * field. The readers consume their input in order, so one misjudged field shifts what follows it.
 * Separately, a scoped guard changes the global target version for the length of a test.
 */
#pragma once
// Helpers of the SWF tests: hex bytes, a tag walker over the reading
// primitives, and a guard that restores the target version.
#include "swf/SWFReader.h"
#include "swf/clsSWFTag.h"
#include "swf/mdlSWFTag.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <vector>

namespace vantor::swftest {

inline QByteArray hex(const char *h)
{
    return QByteArray::fromHex(QByteArray(h).replace(' ', ""));
}

inline std::string hexOf(const QByteArray &b)
{
    return b.toHex(' ').toUpper().toStdString();
}

// The bytes a tag writes of itself.
inline QByteArray saved(clsSWFTag &t)
{
    mdlSWFTag out;
    t.Save(out);
    return out.bytes();
}

// longHeader tells the six-byte header form from the two-byte one, which the code and body alone
// would not show.
struct Tag {
    int code;
    QByteArray body;
    bool longHeader;
};

// Walks tags from the reader's position up to and including End.
inline std::vector<Tag> readTags(SWFReader &r)
{
    std::vector<Tag> tags;
    // Only a tag of code 0 ends the loop, so the input has to contain an End tag.
    for (;;) {
        const int start = r.BytePos;
        int code = 0, length = 0;
        r.ReadTagHeader(code, length);
        // Braces evaluate left to right, so BytePos is read after the body is consumed. A 100-byte
        // body from position 0 that ends at 106 gives 106 - 100 - 0 = 6, a long header.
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

// A PlaceObject2/3 body decoded with the reading primitives.
struct Placed {
    // -1 marks an optional field the tag did not carry, which keeps it distinct from a written 0.
    int flags = 0, flags2 = 0, depth = 0, id = -1, ratio = -1, clipDepth = -1, blend = -1, filterCount = -1;
    SWFMatrix matrix;
    SWFColorTransform cx;
    QString name;
    uint32_t allEvents = 0;
    bool atEnd = false;
    std::vector<int> filterIds;
    int clipRecords = 0;
};

inline Placed decodePlace(const Tag &t, int swfVersion)
{
    SWFReader r(t.body);
    Placed p;
    // The flags announce which fields follow; the reads below must keep the order of the format.
    p.flags = int(r.GetUI(1));
    if (t.code == 70)
        p.flags2 = int(r.GetUI(1));
    p.depth = int(r.GetUI(2));
    if (p.flags & 0x02)
        p.id = int(r.GetUI(2));
    if (p.flags & 0x04)
        p.matrix = r.ReadMatrixRecord();
    if (p.flags & 0x08)
        p.cx = r.ReadCXFormWithAlpha();
    if (p.flags & 0x10)
        p.ratio = int(r.GetUI(2));
    if (p.flags & 0x20)
        p.name = r.GetString(swfVersion, 0, true);
    if (p.flags & 0x40)
        p.clipDepth = int(r.GetUI(2));
    if (p.flags2 & 0x01) {
        p.filterCount = int(r.GetUI(1));
        for (int i = 0; i < p.filterCount; ++i) {
            const int id = int(r.GetUI(1));
            p.filterIds.push_back(id);
            static const int sizes[] = {23, 9, 15, 27, -1, -1, 80};
            if (id == 5) {
                // The product is the same whichever of the two size bytes is read first. A 3 by 3
                // matrix has 9 cells, so 8 + 36 + 5 = 49 bytes are skipped.
                const int cells = int(r.GetUI(1)) * int(r.GetUI(1));
                r.GetBytes(8 + 4 * cells + 5);
            } else {
                r.GetBytes(sizes[id]);
            }
        }
    }
    if (p.flags2 & 0x02)
        p.blend = int(r.GetUI(1));
    if (p.flags & 0x80) {
        // Event flags are four bytes wide from version 6 on and two before, so swfVersion must be
        // the version the tag was written for.
        const int w = swfVersion >= 6 ? 4 : 2;
        EXPECT_EQ(r.GetUI(2), 0u);
        p.allEvents = r.GetUI(w);
        for (;;) {
            const uint32_t f = r.GetUI(w);
            if (f == 0)
                break;
            const int size = int(r.GetUI(4));
            r.GetBytes(size);
            ++p.clipRecords;
        }
    }
    // False here means the body holds bytes the decoded fields do not account for.
    p.atEnd = r.atEnd();
    return p;
}

class TargetVersion {
public:
    // The old version is taken in the initialiser, before the body overwrites it. Nested guards
    // therefore unwind correctly, the innermost first.
    explicit TargetVersion(int v) : m_old(TargetSWFVersion()) { SetTargetSWFVersion(v); }
    ~TargetVersion() { SetTargetSWFVersion(m_old); }

private:
    int m_old;
};

} // namespace vantor::swftest
