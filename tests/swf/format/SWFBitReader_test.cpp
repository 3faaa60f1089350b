// The bit fields of the bounded reader against the bits themselves: runs of
// fields of every width from every bit position, mixed with byte reads and
// alignment, and a field running off the end, which raises after reading
// exactly the bytes it always read before the error.
#include "foundation/VantorError.h"
#include "swf/format/SWFBitReader.h"

#include <gtest/gtest.h>

#include <random>

using namespace vantor;

namespace {

constexpr int kMaxField = 32;

// The bits of data from bit `at` (counted from the top bit of the first
// byte), n of them, as a number.
quint32 bitsAt(const QByteArray &data, qint64 at, int n)
{
    quint64 v = 0;
    for (int i = 0; i < n; ++i) {
        const qint64 bit = at + i;
        const int byte = uchar(data[qsizetype(bit / 8)]);
        v = (v << 1) | quint64((byte >> (7 - bit % 8)) & 1);
    }
    return quint32(v);
}

QByteArray randomBytes(std::mt19937 &random, int size)
{
    QByteArray data(size, '\0');
    for (char &c : data)
        c = char(random() & 0xFF);
    return data;
}

} // namespace

TEST(SWFBitReader, FieldsOfEveryWidthReadTheirBits)
{
    std::mt19937 random(61);
    for (int round = 0; round < 200; ++round) {
        const QByteArray data = randomBytes(random, 64);
        SWFBitReader r(data, 8);
        qint64 bit = 0; // the next bit to read
        while (true) {
            const int choice = int(random() % 10);
            if (choice == 0) { // an aligned byte read
                bit = (bit + 7) / 8 * 8;
                if (bit + 8 > qint64(data.size()) * 8)
                    break;
                ASSERT_EQ(r.u8(), bitsAt(data, bit, 8));
                bit += 8;
                continue;
            }
            if (choice == 1) {
                r.align();
                bit = (bit + 7) / 8 * 8;
                continue;
            }
            const int n = int(random() % (kMaxField + 1));
            if (bit + n > qint64(data.size()) * 8)
                break;
            const bool signedField = choice == 2;
            if (signedField && n > 0) {
                const quint32 raw = bitsAt(data, bit, n);
                const qint32 want = n < 32 && (raw >> (n - 1)) ? qint32(raw | ~((1u << n) - 1u)) : qint32(raw);
                ASSERT_EQ(r.sb(n), want) << "round " << round << " bit " << bit << " width " << n;
            } else {
                ASSERT_EQ(r.ub(n), bitsAt(data, bit, n)) << "round " << round << " bit " << bit << " width " << n;
            }
            bit += n;
            // The reader's own idea of where it stands agrees.
            ASSERT_EQ(r.bytePos(), bit / 8) << "bit " << bit;
            ASSERT_EQ(r.bitPos(), 7 - int(bit % 8));
        }
    }
}

TEST(SWFBitReader, AFieldRunningOffTheEndRaisesHavingReadToTheEnd)
{
    // From every bit position of a 5-byte run, every width that does not fit.
    const QByteArray data = QByteArray::fromHex("A5C3F00F5A");
    const qint64 total = qint64(data.size()) * 8;
    for (qint64 start = 0; start < total; ++start) {
        for (int n = int(total - start) + 1; n <= kMaxField; ++n) {
            SWFBitReader r(data, 8);
            qint64 at = 0;
            while (at < start) { // walk to the start in fields of at most 7 bits
                const int step = int(std::min<qint64>(7, start - at));
                r.ub(step);
                at += step;
            }
            EXPECT_THROW(r.ub(n), VantorError) << "start " << start << " width " << n;
            // Every byte was taken in before the end was met.
            EXPECT_EQ(r.remaining(), 0) << "start " << start << " width " << n;
            EXPECT_EQ(r.bitPos(), 7) << "start " << start << " width " << n;
        }
    }
    SWFBitReader empty(QByteArray(), 8);
    EXPECT_EQ(empty.ub(0), 0u);
    EXPECT_THROW(empty.ub(1), VantorError);
    SWFBitReader r(data, 8);
    EXPECT_THROW(r.ub(33), VantorError);
    EXPECT_THROW(r.ub(-1), VantorError);
}
