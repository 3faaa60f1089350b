/*
 * Gives the vector import tests their input and a readable form of their results. A test builds
 * bytes, by hand or with BitWriter, swfTag and swfMovie, stores them through VectorFiles and loads
 * the path with clsVector. The loaded shapes are then compared as text through dumpShape, or style
 * by style through the fill helpers. RecordedMessages has to exist before the load whose message
 * boxes a test wants to count.
 */
#pragma once
// Helpers of the vector import tests: files in a temporary folder, the
// records of a shape as one line of text, and a bit writer for SWF bodies.
#include "TestFiles.h"
#include "import/vector/clsVector.h"
#include "platform/MessageSink.h"
#include "swf/clsSWFTFillBmpClippedTiled.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTShapeCurveEdge.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantor::test {

// The folder and its files go away with this object, so it must outlive the loads that read from
// it.
class VectorFiles {
public:
    // Returns the full path, so the call can stand directly inside LoadFromFile.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        vantor::testing::writeTestFile(path, bytes);
        return path;
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// "F0:1 L:1 M:0,0 S:20,0 Q:1,2,3,4": style changes, moves, straight and curved edges.
inline QString dumpRecords(const clsSWFTShapeRecords &r)
{
    QStringList out;
    const auto &records = *r.colShapeRecords();
    // The collections count from 1, so the last index is Count() itself.
    for (int i = 1; i <= records.Count(); ++i) {
        const SWFShapeRecord &rec = *records.Item(i);
        if (rec.RecordType() == 0) {
            const auto &c = static_cast<const clsSWFTShapeStyleChange &>(rec);
            // Just the parts whose state flag is set are printed, so "F0:0" means that the fill is
            // switched off here, while no F0 at all means that it stays as it was.
            if (c.StateFillStyle0()) out << QStringLiteral("F0:%1").arg(c.FillStyle0());
            if (c.StateFillStyle1()) out << QStringLiteral("F1:%1").arg(c.FillStyle1());
            if (c.StateLineStyle()) out << QStringLiteral("L:%1").arg(c.LineStyle());
            if (c.StateMoveTo()) out << QStringLiteral("M:%1,%2").arg(c.MoveX()).arg(c.MoveY());
        } else if (rec.RecordType() == 17) {
            const auto &e = static_cast<const clsSWFTShapeStraightEdge &>(rec);
            out << QStringLiteral("S:%1,%2").arg(e.DrawX).arg(e.DrawY);
        } else {
            // What is neither type 0 nor type 17 is cast to a curve without a check, so a further
            // record type needs its own branch before this one.
            const auto &e = static_cast<const clsSWFTShapeCurveEdge &>(rec);
            out << QStringLiteral("Q:%1,%2,%3,%4").arg(e.ControlX).arg(e.ControlY).arg(e.AnchorX).arg(e.AnchorY);
        }
    }
    return out.join(QLatin1Char(' '));
}

// The n-th (1-based) fill style of a shape, as its class.
inline const clsSWFTFillStyle &fillStyle(const clsVectorData2 &shape, int n)
{
    return static_cast<const clsSWFTFillStyle &>(*shape.colFillStyles->Item(n));
}
// The caller must know that fill n is a solid one; n counts from 1.
inline uint32_t solidColour(const clsVectorData2 &shape, int n)
{
    return fillStyle(shape, n).body<clsSWFTFillSolid>().SolidColor;
}
inline const clsSWFTFillLinearRadial &gradient(const clsVectorData2 &shape, int n)
{
    return fillStyle(shape, n).body<clsSWFTFillLinearRadial>();
}

inline QString dumpShape(const clsVector &v, int index)
{
    return dumpRecords(*v.inVector()->ShapeDataTbl(index)->inSWFTShapeRecords);
}

// Bit fields are packed from the highest bit down, while whole integers start on a byte boundary
// with their low byte first, as SWF wants them.
class BitWriter {
public:
    // Writes the low n bits of v, highest first; n may be at most 32. A byte moves to the output
    // as soon as its eighth bit is in.
    void bits(quint32 v, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            m_cur = quint8((m_cur << 1) | ((v >> i) & 1));
            if (++m_used == 8)
                flush();
        }
    }
    // Negative values go out in two's complement cut to n bits. The case of 32 stands apart
    // because shifting 1u by 32 is undefined.
    void sbits(qint32 v, int n) { bits(quint32(v) & ((n == 32) ? 0xFFFFFFFFu : ((1u << n) - 1)), n); }
    // Fills the rest of a started byte with zeros on the right: after bits(15, 5) the bits 01111
    // become 0x78. On a byte boundary it adds nothing.
    void align()
    {
        if (m_used) {
            m_cur = quint8(m_cur << (8 - m_used));
            flush();
        }
    }
    void ui(quint32 v, int n)
    {
        align();
        for (int i = 0; i < n; ++i)
            m_out.append(char((v >> (8 * i)) & 0xFF));
    }
    // Pads a started byte first, so bits written after this call begin a new byte. The reference
    // is valid while the writer lives.
    QByteArray &bytes()
    {
        align();
        return m_out;
    }

private:
    void flush()
    {
        m_out.append(char(m_cur));
        m_cur = 0;
        m_used = 0;
    }
    QByteArray m_out;
    quint8 m_cur = 0;
    int m_used = 0;
};

// Uses the long tag header for bodies of each size: 63 in the low six bits announces a four-byte
// length. Code 32 gives 32 * 64 + 63 = 0x083F, stored as 3F 08.
inline QByteArray swfTag(int code, const QByteArray &body)
{
    BitWriter w;
    w.ui(quint32(code * 64 + 63), 2);
    w.ui(quint32(body.size()), 4);
    return w.bytes() + body;
}

// An uncompressed movie of the given tags, frame 200 × 100 pixels.
inline QByteArray swfMovie(const QByteArray &tags)
{
    BitWriter w;
    // The frame rectangle: four fields of 15 bits, in twips of 1/20 pixel, so 200 pixels are 4000.
    w.bits(15, 5);
    w.sbits(0, 15);
    w.sbits(4000, 15);
    w.sbits(0, 15);
    w.sbits(2000, 15);
    w.align();
    // The frame rate is 8.8 fixed point, so 12 frames per second lie as the bytes 00 0C.
    w.ui(12 << 8, 2);
    w.ui(1, 2);
    QByteArray body = w.bytes() + tags;
    BitWriter h;
    h.ui('F', 1);
    h.ui('W', 1);
    h.ui('S', 1);
    h.ui(8, 1);
    // The length counts the whole file, including the eight header bytes written here.
    h.ui(quint32(body.size() + 8), 4);
    return h.bytes() + body;
}

// Routes message boxes into a recording sink for the test's lifetime.
class RecordedMessages {
public:
    // setMessageSink hands back the sink it replaces, which the destructor puts back. Objects of
    // this class must therefore end in the reverse order of their creation.
    RecordedMessages() : m_sink(std::make_shared<RecordingMessageSink>()) { m_old = setMessageSink(m_sink); }
    ~RecordedMessages() { setMessageSink(m_old); }
    const std::vector<RecordingMessageSink::Entry> &entries() const { return m_sink->entries; }

private:
    std::shared_ptr<RecordingMessageSink> m_sink;
    std::shared_ptr<MessageSink> m_old;
};

} // namespace vantor::test
