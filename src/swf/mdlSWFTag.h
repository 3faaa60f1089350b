#pragma once
// The SWF output buffer: one growable byte array with a byte and a bit
// position, the byte/bit/array/string writers, tag headers, and the shared
// records (RECT, MATRIX and CXFORMWITHALPHA, packed in place by the record
// writers of swf/format beside their readers; clip and button actions).
//
// A movie's Save creates one buffer and hands it to every tag it writes;
// nested sprites write into the same one. Reading SWF files is SWFReader's
// business and never goes through this buffer.
#include "foundation/RoundHalfEven.h"
#include "foundation/VantorError.h"
#include "swf/SWFStepMatrix.h"
#include "swf/SWFTurn.h"
#include "swf/format/SWFRecordPacker.h"
#include "swf/format/SWFRecordWriter.h"
#include "swf/format/SWFStyleRecordWriter.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace vantor {

struct SWFFilterRecord;

// The program-wide target SWF version (4 to 8): tag layouts and string
// encodings follow it. The main window sets it; movies copy it into Ver.
// One value with the timeline's ProjectSWFVersion, which stored scripts read.
int TargetSWFVersion();
void SetTargetSWFVersion(int version);

// Error number of the buffer's own errors ("SetBytes", "SetBits", "GetUI",
// "GetString"): the first application-defined error number.
constexpr int SWFBufferError = ErrNo::ObjectError;

class mdlSWFTag {
public:
    mdlSWFTag();
    // The buffer of one save, handed the target SWF version its tags follow.
    explicit mdlSWFTag(int targetVersion);
    // A buffer for a few tags (the bytes of one frame's tags written ahead):
    // its first allocation is firstCapacity bytes, not a whole movie's.
    mdlSWFTag(int targetVersion, std::size_t firstCapacity);

    // The target SWF version of the tags being written (layouts, string
    // encodings): the one handed to the buffer for its save, else the
    // program-wide one. Not the movie header's version (clsSWFAdmin.Ver).
    int TargetVersion() const { return m_targetVersion > 0 ? m_targetVersion : TargetSWFVersion(); }

    // A fresh, empty buffer at position 0.
    void InitTagBuffer();

    int BytePos = 0; // next whole byte; while a byte is partly written, that byte
    int BitPos = 7;  // next bit in the byte at BytePos, 7 = its top bit (aligned)

    // The bytes written so far (a partly written byte included).
    QByteArray bytes() const;
    int size() const { return BitPos == 7 ? BytePos : BytePos + 1; }
    // The bytes written so far, in place (valid until the next write).
    const char *data() const { return reinterpret_cast<const char *>(m_buf.get()); }
    uint8_t at(int pos) const { return m_buf[std::size_t(pos)]; }
    // Overwrites bytes already written (length patches).
    void PatchBytes(int pos, int n, uint32_t value)
    {
        for (int i = 0; i < n; ++i)
            m_buf[std::size_t(pos + i)] = uint8_t(value >> (8 * i));
    }

    void ByteAlign()
    {
        if (BitPos != 7) {
            ++BytePos;
            grow(std::size_t(BytePos) + 1);
        }
        BitPos = 7;
    }
    void EnsureBufferSpace(int n) { grow(std::size_t(BytePos) + std::size_t(n) + 1); }
    // Room for n bytes from the next whole byte, to be written in place and
    // then passed with Advance: a record whose fields are all known at once
    // goes in with one check for room instead of one per field.
    uint8_t *Reserve(int n)
    {
        ByteAlign();
        EnsureBufferSpace(n);
        return m_buf.get() + BytePos;
    }
    void Advance(int n) { BytePos += n; }
    // A 16-bit little-endian field written into reserved room; where the
    // next field goes.
    static uint8_t *Put16(uint8_t *at, int32_t v)
    {
        at[0] = uint8_t(v);
        at[1] = uint8_t(v >> 8);
        return at + 2;
    }
    // Asks for the bytes at the position ahead of writing them there.
    void PrefetchEnd() const
    {
        if (m_buf)
            __builtin_prefetch(m_buf.get() + BytePos, 1);
    }

    // n (1 to 4) bytes of value, low byte first, from the next whole byte.
    // Inline: the tags' fixed fields are written through it one by one.
    void SetBytes(int n, int32_t value)
    {
        if (n < 1 || n > 4)
            raiseWidth("SetBytes");
        ByteAlign();
        EnsureBufferSpace(n);
        PatchBytes(BytePos, n, uint32_t(value));
        BytePos += n;
    }
    void SetBits(int n, int32_t value);
    void WriteByteArray(std::span<const uint8_t> bytes);
    void WriteByteArray(const QByteArray &bytes);
    void WriteIntegerArray(std::span<const int16_t> values);
    void WriteFloat(float value);
    void WriteFloats(std::span<const float> values);

    static int32_t ExtractBits(int32_t value, int hi, int lo);
    static int GetBitCount(int32_t value, bool blUnsigned);
    static int32_t MaxLong(int32_t a, int32_t b) { return a > b ? a : b; }

    // Text as SWF bytes: UTF-8 when blUTF8 and the target version is 6 or
    // more, else the ANSI code page; with blZero a terminating 0.
    void WriteSWFString(const QString &text, bool blZero, bool blUTF8);
    static QByteArray SWFStringBytes(const QString &text, bool blUTF8, int targetVersion);

    void WriteTagHeader(int code, int length, bool blLong);
    void WriteEndTag();
    void WriteRect(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax);

    // A long tag header whose length is patched by EndLongTag.
    int BeginLongTag(int code);
    void EndLongTag(int lengthPos);
    // As EndLongTag, but a body under 63 bytes gets the short header: the
    // body moves back over the length field.
    void EndTagShortIfFits(int lengthPos, int code);
    // The same bytes the other way round, for tags that are mostly short: a
    // short header, patched by EndShortTag, whose body moves up over a length
    // field only when it comes to 63 bytes or more.
    int BeginShortTag(int code)
    {
        SetBytes(2, code * 64);
        return BytePos - 2;
    }
    void EndShortTag(int headerPos, int code);

    // Records shared by the tags.
    void WriteMatrixRecord(const SWFMatrix &m);
    void WriteMatrix(float scaleX, float scaleY, float rotation, SWFPoint translate,
                     SWFPoint pivot, float skewX, float skewY);
    // The same MATRIX packed at at (room of MatrixBytesMax); the bytes it
    // took. A turn given serves when it holds the angle, else keeps it.
    static int PackMatrix(uint8_t *at, float scaleX, float scaleY, float rotation, SWFPoint translate,
                          SWFPoint pivot, float skewX, float skewY, SWFTurn *turn = nullptr);
    // The four terms of the same MATRIX and its scale and rotate parts
    // packed, into step; false where the parts are too wide to keep packed
    // (step then stays unknown).
    static bool StepMatrixOf(float scaleX, float scaleY, float rotation, float skewX, float skewY,
                             SWFStepMatrix &step);
    // The MATRIX of a step's terms with its own translation and pivot
    // (inline: the packer's state stays in registers across the record).
    [[gnu::always_inline]] static void PackMatrix(swfrecord::SWFRecordPacker &packer, const SWFStepMatrix &step,
                                                  SWFPoint translate, SWFPoint pivot)
    {
        int32_t tx, ty;
        MatrixTranslation(step.a, step.b, step.c, step.d, translate, pivot, tx, ty);
        packer.packed(step.high, step.lowBits(), step.bits());
        packer.translation(tx, ty);
    }
    // The translation of a MATRIX of the four terms that puts the pivot on
    // translate.
    [[gnu::always_inline]] static void MatrixTranslation(float a, float b, float c, float d, SWFPoint translate,
                                                         SWFPoint pivot, int32_t &tx, int32_t &ty)
    {
        float x = 0.0f, y = 0.0f;
        if (pivot.x != 0 || pivot.y != 0) {
            const float px = float(-double(pivot.x)), py = float(-double(pivot.y));
            x = a * px + c * py;
            y = b * px + d * py;
        }
        tx = ClampSigned(RoundHalfEvenInt32(double(x) + double(translate.x)), SB31Min, SB31Max);
        ty = ClampSigned(RoundHalfEvenInt32(double(y) + double(translate.y)), SB31Min, SB31Max);
    }
    static SWFMatrix ComputeMatrix(float scaleX, float scaleY, float rotation, SWFPoint translate,
                                   SWFPoint pivot, float skewX, float skewY);
    // The MATRIX of the editor's terms as WriteMatrix writes it, and its
    // parts given.
    static SWFMatrix MatrixOfTerms(float scaleX, float scaleY, float rotation, SWFPoint translate,
                                   SWFPoint pivot, float skewX, float skewY, SWFMatrixParts &parts);
    void WriteCXFormWithAlpha(const SWFColorTransform &t);
    // The style and filter records, through their writers.
    void WriteFillStyle(const SWFFillStyleRecord &f, int shapeVersion, SWFMatrixParts parts = {})
    {
        packRecord(swfrecord::FillStyleBytesMax,
                   [&](uint8_t *at) { return swfrecord::writeFillStyle(at, f, shapeVersion, parts); });
    }
    void WriteMorphFillStyle(const SWFFillStyleRecord &start, const SWFFillStyleRecord &end,
                             SWFMatrixParts startParts = {}, SWFMatrixParts endParts = {});
    void WriteLineStyle(const SWFLineStyleRecord &l, int shapeVersion, SWFMatrixParts fillParts = {});
    void WriteMorphLineStyle(int morphVersion, const SWFLineStyleRecord &start, const SWFLineStyleRecord &end,
                             SWFMatrixParts startParts = {}, SWFMatrixParts endParts = {});
    // The LINESTYLE2 flags and miter limit factor alone (a line whose fill
    // is written apart).
    void WriteLineStyle2Flags(const SWFLineStyleRecord &l);
    void WriteFilter(const SWFFilterRecord &f);
    // A colour as SWFColour holds it (red in the low byte): RGB or RGBA.
    void WriteRGB(SWFColour c)
    {
        packRecord(swfrecord::RGBBytes, [c](uint8_t *at) { return swfrecord::writeRGB(at, c); });
    }
    void WriteRGBA(SWFColour c)
    {
        packRecord(swfrecord::RGBABytes, [c](uint8_t *at) { return swfrecord::writeRGBA(at, c); });
    }
    void WriteClipActionRecord(uint32_t flags, const QByteArray &actions, uint8_t keyCode);
    void WriteButtonCondAction(uint32_t conditions, const QByteArray &actions, uint8_t keyCode);
    // One BUTTONRECORD: the state flags, character and depth, the state's
    // translation (twips) as MATRIX, and its CXFORMWITHALPHA where given
    // (DefineButton2; null leaves it out).
    void WriteButtonRecord(int flags, int characterID, int depth, int32_t translateX, int32_t translateY,
                           const SWFColorTransform *colour);

private:
    void grow(std::size_t needed)
    {
        if (needed > m_capacity)
            reserveAtLeast(needed);
    }
    // The buffer's error for a field width it cannot write.
    [[noreturn]] static void raiseWidth(const char *source);
    // Bytes past the position are never assumed clear (bit writes store
    // whole bytes), so growing need not clear them.
    void reserveAtLeast(std::size_t needed);
    // One record packed by its writer in place from the next whole byte:
    // write(at) packs it at the position and returns the bits it took.
    template <class Write>
    void packRecord(int maxBytes, Write write)
    {
        ByteAlign();
        EnsureBufferSpace(maxBytes);
        const int bits = write(m_buf.get() + BytePos);
        BytePos += bits / 8;
        BitPos = 7 - bits % 8;
    }

    // A buffer of kept pages (keptSize bytes of them) goes back to be kept
    // for the next movie; a small one to the heap.
    struct FreeBytes {
        FreeBytes() noexcept : keptSize(0) {}
        std::size_t keptSize;
        void operator()(uint8_t *p) const;
    };
    // A whole movie's buffer is of kept pages (see foundation/KeptPages),
    // grown by moving its pages, never by copying them; a buffer for a few
    // tags is the heap's, grown by realloc.
    std::unique_ptr<uint8_t[], FreeBytes> m_buf;
    bool m_keptPages = false;
    std::size_t m_capacity = 0;
    std::size_t m_firstCapacity;
    int m_targetVersion = 0;
};

} // namespace vantor
