#pragma once
// Reading SWF data: the loader of whole FWS/CWS files and the byte and bit
// readers the importers use, with their position as BytePos and BitPos. Every
// read goes through the one bounded reader (SWFBitReader) and the one record
// parser (swfrecord); one past the end raises an error instead.
#include "swf/format/SWFBitReader.h"
#include "swf/format/SWFRecordTypes.h"
#include "swf/mdlSWFTag.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace vantor {

class VantorError;

// The fixed header of a movie, as read by SWFReader::LoadMovie.
struct SWFHeader {
    QByteArray Signature; // "FWS" or "CWS"
    int Version = 0;
    uint32_t FileLength = 0; // uncompressed length, header included
    SWFRect FrameRect;
    int FrameRate = 0; // 8.8
    int FrameCount = 0;
};

class SWFReader {
public:
    SWFReader() = default;
    explicit SWFReader(QByteArray bytes) : m_buf(std::move(bytes)) {}

    // Loads a movie: the signature, version and length; a compressed body is
    // inflated (bounded by the length it announces, which must match); then
    // the frame RECT, rate and count. Afterwards the position is at the first
    // tag, and the buffer holds the whole uncompressed file (header included),
    // so positions are file offsets. A file that is no movie, is cut short or
    // does not inflate raises an error and leaves the reader empty.
    //
    // KeepWhatDecodes takes a compressed body whose announced length is off
    // (or whose stream is cut): it is inflated up to the movie size limit and
    // what decodes is kept; the header's FileLength then tells that size.
    enum class LengthCheck { Exact, KeepWhatDecodes };
    SWFHeader LoadMovie(const QByteArray &fileBytes, LengthCheck check = LengthCheck::Exact);
    SWFHeader LoadMovieFile(const QString &hostPath, LengthCheck check = LengthCheck::Exact);

    const QByteArray &buffer() const { return m_buf; }
    int size() const { return int(m_buf.size()); }
    bool atEnd() const { return BytePos >= size(); }

    int BytePos = 0;
    int BitPos = 7;

    void ByteAlign();
    uint32_t GetUI(int n);
    static uint32_t LowBitMask(int n);
    uint32_t GetBits(int n);
    static int32_t SignExtend(uint32_t value, int n);
    int32_t GetSBits(int n);
    SWFRect ReadRect();
    SWFMatrix ReadMatrixRecord();
    SWFPoint ReadMatrixTranslation();
    SWFColorTransform ReadCXFormWithAlpha();
    void ReadGradientRecords(std::vector<uint32_t> &colours, std::vector<uint32_t> &ratios,
                             int shapeTagCode);
    QString GetString(int swfVersion, int length, bool blUTF8);
    void ReadExportNames(int swfVersion, QStringList &names);
    float GetFloat();
    QByteArray GetBytes(int n);

    // A RECORDHEADER: the tag code and the body length (short or long form).
    void ReadTagHeader(int &code, int &length);

    // The description an error of reading has for the user: damaged data
    // found by the bounded reader reads as cut short.
    static QString DescriptionOf(const VantorError &e);

private:
    // The bounded reader at BytePos and BitPos; park moves BytePos and
    // BitPos to where it stands.
    SWFBitReader cursor() const;
    void park(const SWFBitReader &at);
    // Runs read on the cursor and parks it; a read past the end raises the
    // short-data error of source and leaves the position as it was.
    template <class Read>
    auto step(const char *source, Read read);

    QByteArray m_buf;
};

} // namespace vantor
