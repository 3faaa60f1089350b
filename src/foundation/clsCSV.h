#pragma once
// A jagged table of text cells with a cursor, and its CSV dialect: the
// carrier of every stored record. A record writer puts each field at the
// cursor and steps Right, and ends its row with CrLf; readers walk the same
// way. Files are CP932 with CR LF; the reader accepts LF, CR and CR LF.
//
// Rows and cells are indexed from 0. Misuse (a negative cursor, a code
// outside 0..255, a DefColSize below 1) raises the range error
// &H80040001 "clsCSV" "範囲外の値が入力されました".
#include "foundation/VantorError.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantor {

class SaveFileWriter;

class clsCSV {
public:
    // The range error's number: the first class error.
    static constexpr int RangeError = ErrNo::ObjectError + 1;

    clsCSV();
    ~clsCSV();
    clsCSV(clsCSV &&) noexcept;
    clsCSV &operator=(clsCSV &&) noexcept;

    qint32 X() const { return m_x; }
    void setX(qint32 col);
    qint32 Y() const { return m_y; }
    void setY(qint32 row);
    // The cell under the cursor; "" outside the table.
    QString Value() const { return GetValue(m_x, m_y); }
    void setValue(const QString &value) { SetValue(value, m_x, m_y); }
    // The same for a text of Latin-1 characters (a number's, a word's),
    // which a streaming table takes without making a string of it.
    inline void setLatin1Value(QLatin1StringView value);
    // The record writers' cells: an integer, or "True" / "False", at the
    // cursor and one step right. A streamed row being written in turn takes
    // them straight into its bytes; any other table as setLatin1Value.
    inline void putInteger(qint32 value);
    inline void putBoolean(bool value);
    // The cell under the cursor when it is a plain integer (an optional
    // minus and one to nine digits, "-0" aside) or the word "True" /
    // "False", read without making its text into value; false for any
    // other cell.
    inline bool PlainInteger(qint32 &value) const;
    inline bool PlainBoolean(bool &value) const;
    // The cell under the cursor when it is a field of a row as read from a
    // text with no quote and only bytes that are their own characters (the
    // ASCII a name or a word is made of): its bytes, which are its text, read
    // without making a string of them ("" for an empty field); false for any
    // other cell (past the row's end, owned, quoted, or of other bytes),
    // which Value reads.
    bool PlainText(QLatin1StringView &text) const;
    // The bytes of the cell under the cursor as the text holds them (its
    // quotes, if any, among them) when it is a field of a row as read from
    // a text; false for any other cell.
    bool FieldBytes(QByteArrayView &bytes) const
    {
        const char *b, *e;
        if (!readFieldBytes(b, e))
            return false;
        bytes = QByteArrayView(b, e - b);
        return true;
    }
    // Steps over the `cells` cells from the cursor on when they are fields
    // of a row as read from a text whose bytes, separators between them,
    // are `bytes` (which hold no quote); false, the cursor where it was,
    // otherwise. A record of a form met over and over (a placed object's
    // filters as they are made) is known by its bytes, its cells unread.
    bool TakeCellsOfBytes(QByteArrayView bytes, qint32 cells);
    qint32 QuoteCode() const { return m_quoteCode; }
    void setQuoteCode(qint32 code);
    qint32 SeparateCode() const { return m_separateCode; }
    void setSeparateCode(qint32 code);
    qint32 Rows() const { return m_streaming ? m_streamRow + 1 : qint32(m_rows.size()); }
    // One more than the highest column index set since the last Clear.
    qint32 colS() const { return m_colS; }
    // Cells by which a row grows when a cell past its end is set.
    qint32 DefColSize() const { return m_defColSize; }
    void setDefColSize(qint32 size);

    // The range as CSV text, every line ended by CR LF; -1 as col2 / row2
    // means the last column / row.
    QString GetSelText(qint32 col1, qint32 row1, qint32 col2, qint32 row2) const;
    // The whole table as CSV text (up to column colS - 1), or parse a text
    // into the table. Characters CP932 lacks become "?" (see FirstUnmappable).
    QString Text() const { return GetSelText(0, 0, -1, -1); }
    void setText(const QString &text);
    // Parses CP932 bytes (a file's) into the table, which keeps them and
    // decodes a cell when it is read.
    void setAnsiText(QByteArray &&bytes);
    // The bytes the table was parsed from, shared (not copied), and where
    // row `row` begins in them, for a reader that wants to read the rows
    // from there again later; an empty text when the row is none as parsed
    // (written since, given up, or past the end). The bytes before the
    // offset may have been given up.
    QByteArray SourceText(qint32 row, qsizetype &offset) const;
    // Cells 0..n-1 of the cursor row from the list.
    void setClip(const QStringList &cells);

    // -1 as col or row means the cursor's; False when a position is negative.
    bool SetValue(const QString &value, qint32 col, qint32 row);
    QString GetValue(qint32 col, qint32 row) const;
    // Cells the row holds (padding cells included), 0 outside the table.
    qint32 RowCells(qint32 row) const;

    void Clear();
    // Gives up the cells of the rows above row (they read as empty, with no
    // cells, since), for a reader that has taken them over and never goes
    // back.
    void ReleaseRowsAbove(qint32 row);
    // The rows given up so far (those above it).
    qint32 RowsReleased() const { return qint32(m_releasedRows); }
    void InsertRows(qint32 row, qint32 count);
    void DeleteRows(qint32 row, qint32 count);
    void DeleteColumns(qint32 col, qint32 count);
    // First row from row on (or back to 0) whose cell in col matches the
    // Like pattern; -1 when none.
    qint32 SeekColumn(const QString &pattern, qint32 col, qint32 row, bool backwards) const;
    double Sum(qint32 col1, qint32 row1, qint32 col2, qint32 row2) const;
    double Ave(qint32 col1, qint32 row1, qint32 col2, qint32 row2) const;
    qint32 Count(qint32 col1, qint32 row1, qint32 col2, qint32 row2, const QString &pattern) const;

    // Writes every row with all its cells as CP932 with CR LF, beside the
    // target and renamed over it, creating missing folders. Returns True;
    // a failure raises its error and leaves an existing file as it was.
    bool SaveToFile(const QString &path);
    // Asked once the bytes are made and before the file is put in place,
    // with the first character CP932 lacks among them (none when it holds
    // every one); False gives the save up.
    using SaveCheck = std::function<bool(std::optional<char32_t> firstUnmappable)>;
    // The same, asking check first: False when it gave the save up, the
    // target then as it was (a streamed table ends all the same).
    bool SaveToFile(const QString &path, const SaveCheck &check);

    // A table that a writer fills row after row, as the records do, need
    // not keep its cells: from BeginStream on (the table emptied) each row
    // is encoded into the bytes SaveToFile writes as soon as a cell of a
    // later row is set, and only the cursor's row is held. Every call still
    // works as on any table: one that goes back to a finished row, or takes
    // the table as a whole, first makes it an ordinary table again, holding
    // every cell as it was set. SaveToFile writes the rows so far and the
    // cursor's row.
    void BeginStream();
    // The same for a save to path: the finished rows go into the save's
    // temporary file beside path a block at a time, so that the table holds
    // no more than a block and the cursor's row, and SaveToFile(path) then
    // writes the rest and puts the file in place, ending the stream (the
    // table empty and ordinary, as after EndStream). Anything else that
    // takes the table as a whole reads the rows back from the file, which
    // goes. A target that SaveToFile would refuse raises its error here.
    void BeginStreamToFile(const QString &path);
    bool Streaming() const { return m_streaming; }
    // The bytes SaveToFile would write of the table; the table is empty and
    // ordinary afterwards. FirstUnmappable tells what the encoding met.
    QByteArray EndStream();
    // False when there is no such file (the table unchanged); a read
    // failure (an empty file included) raises its error.
    bool LoadFromFile(const QString &path);

    // The first character CP932 lacks that the last SaveToFile or Text
    // write met (written as "?"), so that a save can warn once.
    std::optional<char32_t> FirstUnmappable() const { return m_firstUnmappable; }

    void Up();
    void Down();
    void Right()
    {
        if (m_x < std::numeric_limits<qint32>::max())
            ++m_x;
    }
    void Left();
    void CrLf();
    void SetPosition(qint32 col, qint32 row);
    // Adds the offsets; an overflow gives 2147483647, a negative result 0.
    void MovePosition(qint32 dCol, qint32 dRow);

    // The pages a reading table gives up (ReleaseRowsAbove: those of its
    // text's bytes, row records and field ends) are not all handed back to
    // the system: whole runs of GivenUpPageBytes are moved, resident as
    // they are, into mappings of that size and alignment of their own, for
    // the model's slabs that the reading fills meanwhile (a page the system
    // makes anew costs more than the reading of its bytes). A few runs at
    // most wait. Null when none does; the caller owns the mapping
    // (UnmapPages). Those not taken go when the table that gave them up
    // goes or is cleared.
    static constexpr std::size_t GivenUpPageBytes = std::size_t(256) * 1024;
    static void *TakeGivenUpPages();
    // Lets up to about bytes of runs wait, not a few, while this table
    // lives or until it is told again: a reader that knows the slabs to
    // come (the rows after those it reads now) keeps for them the pages
    // its reading gives up meanwhile. 0 lets a few wait again, and the
    // runs beyond them go back to the system at once.
    void KeepGivenUpPagesFor(std::size_t bytes);

    // Raised while a text is parsed: (bytes reached, bytes in all), after
    // every record and once more at the end with (length, length).
    void setProgress(std::function<void(qint32 position, qint32 length)> handler)
    {
        m_progress = std::move(handler);
    }

private:
    friend class CsvCellWriter;
    friend class CsvCellReader;
    friend class CsvRecordMemo;
    // The cursor's row as a CsvCellReader reads it, when the cursor is on
    // one of the fields of a row as read from a text: the text's bytes, the
    // row's field ends, the cursor's field and the fields read, and where
    // the cursor's field begins. Left as they are otherwise.
    inline void beginReadCells(const char *&source, const quint32 *&ends, quint32 &field, quint32 &fields,
                               const char *&begin) const;
    // The cells in turn a CsvCellWriter writes: where they begin, with
    // room up to end of at least `room` bytes, when the cursor is the next
    // cell in turn of a streamed row (null otherwise); and the `cells`
    // written up to `at`, the cursor stepping over them.
    inline char *beginInTurnCells(qsizetype room, char *&end);
    void endInTurnCells(char *at, qint32 cells);
    // The text is kept as it is by the dialect.
    bool inTurnText(QLatin1StringView text) const
    {
        return std::all_of(text.begin(), text.end(), [this](char c) { return m_streamPlain[uchar(c)]; });
    }

    // A row as read from a text: its fields are spans of m_source, field i
    // ending (exclusive) at m_ends[first + i] and beginning one byte after
    // the field before it (or at start), decoded when read. A row that a
    // writer changes is owned instead: its cells are places in m_texts,
    // only those up to the last one set stored; the padding beyond the
    // stored cells, up to size, is counted, not kept.
    struct Row {
        static constexpr quint32 kOwned = 0xFFFFFFFFu;
        quint32 start = 0; // read: the first byte of the first field
        quint32 first = 0; // read: the first field's end in m_ends; owned: its cells in m_ownedRows
        quint32 count = 0; // read: fields stored; kOwned for an owned row
        qint32 size = 1;
        bool owned() const { return count == kOwned; }
    };
    QString cellAt(const Row &row, qint32 i) const;
    // The cursor cell's bytes when it is a field of a read row (its quotes
    // not looked at); false for any other cell.
    inline bool readFieldBytes(const char *&begin, const char *&end) const;
    // PlainInteger and PlainBoolean for every cell.
    bool plainIntegerOfCell(qint32 &value) const;
    bool plainBooleanOfCell(bool &value) const;
    // The cursor cell's bytes when it is a read field with no quote; false
    // for an owned or quoted cell.
    bool plainCellBytes(QByteArrayView &bytes) const;
    QString fieldText(quint32 begin, quint32 end) const;
    QString runText(quint32 begin, quint32 end) const;
    // The row's cells as places, the read fields decoded into them.
    std::vector<quint32> &ownCells(Row &row);
    void releaseRow(Row &row);
    // The place of a text in m_texts: a short one shared with every equal
    // cell, a long one a place of its own.
    quint32 placeOf(const QString &value);
    // A long text's place is given up when its cell changes.
    void releasePlace(quint32 place);

    void ParseCsvText(const QString &text);
    // The parser proper, over CP932 bytes, when the quote and separator
    // are bytes no double-byte character holds.
    void parseAnsiBytes(QByteArray &&bytes);
    // The parser over decoded text, for the other quotes and separators.
    void parseAnsiText(const QString &text);
    bool NormalizeCsvRange(qint32 &col1, qint32 &row1, qint32 &col2, qint32 &row2) const;
    // The numeric cells of a range (Sum and Ave): their total and how many.
    struct NumberTotal {
        double sum = 0;
        qint64 count = 0;
    };
    NumberTotal numbersIn(qint32 col1, qint32 row1, qint32 col2, qint32 row2) const;
    void CreateParentFolders(const QString &hostPath) const;
    void appendRow(QString &out, const Row &row, qint32 first, qint32 last) const;
    QChar quoteChar() const;
    QChar separateChar() const;
    // A cell as appendRow writes it: quoted where it must be.
    void appendCell(QString &out, const QString &cell, QChar quote, QChar sep) const;

    // A cell of a finished row that its bytes do not give back as it was set.
    struct KeptCell {
        qint32 row;
        qint32 col;
        QString text;
    };
    // The cursor's row of a stream, encoded onto m_stream; the cells whose
    // bytes do not read back as they were set are noted in kept, when given.
    void writeStreamRow(std::vector<KeptCell> *kept);
    // Whether a cell the stream wrote as bytes reads back from them as its
    // text when the stream becomes an ordinary table again; only the cells
    // that do not are kept. A large library's type names (one Japanese cell
    // a row) then cost the save nothing beside their bytes.
    bool readsBackAsSet(const QString &text, const QByteArray &bytes);
    QString m_readsBack; // the last text found to read back
    // A cell of the cursor's row: bytes begin..end of m_rowBytes, or the
    // text m_rowTexts[text].
    struct StreamCell {
        quint32 begin = 0;
        quint32 end = 0;
        qint32 text = -1;
    };
    // Encodes the cursor's row and begins row `row` of the stream.
    void advanceStream(qint32 row);
    // Sets cell col of the cursor's row of a stream to the n characters at
    // chars (UTF-16, or Latin-1 bytes), text being their string when there
    // is one; the row grows as SetValue grows a row.
    template <typename Char>
    void streamSet(qint32 col, const Char *chars, qsizetype n, const QString *text);
    // The cursor's row, so far written straight into the bytes, kept as
    // cells instead: for a cell set out of turn or one that is no plain ASCII.
    void streamRowAsCells();
    QString streamCellText(const StreamCell &cell) const;
    QString streamRowCell(qint32 col) const;
    // The stream made an ordinary table of the same cells, sizes and cursor.
    void settleStream();
    // The same for the calls that only read (a const table never streams:
    // only BeginStream, which is not const, starts one).
    void settleForReading() const { const_cast<clsCSV *>(this)->settleStream(); }
    // Room for n more bytes at the end of the stream.
    char *streamRoom(qsizetype n);
    // The finished rows' bytes given to the stream's file once they are a
    // block, between rows.
    void flushStreamBlock();
    // Every byte of the stream so far (the file's read back), the stream's
    // file given up.
    QByteArray takeStreamBytes();
    // SaveToFile of a table streamed to the file of path.
    bool finishStreamFile(const QString &host, const SaveCheck &check);
    // The host path of a save target, with its folders made; a target that
    // cannot be saved raises its error.
    QString saveTarget(const QString &path) const;
    void setLatin1ValueOutOfTurn(QLatin1StringView value);
    // Where the next cell in turn of a streamed row goes, its separator
    // written, when the cursor is on it and the stream has room for a
    // number or a word; null otherwise (the general writing then).
    inline char *inTurnCell();
    // The cell written up to `end` by the caller of inTurnCell: the row
    // grows by it and the cursor steps right.
    inline void endInTurnCell(char *end);
    // A cell of the streamed row set at col: the row grows as SetValue grows
    // it (past its size, to DefColSize more than the column), and the
    // table's columns with it.
    inline void growStreamRow(qint32 col);
    // inTurnCell's state, refreshed whenever the stream changes: the row it
    // writes in turn (-1 none) and the end of the bytes' room.
    void refreshInTurn();
    // Every row encoded as SaveToFile writes them (FirstUnmappable set).
    QByteArray tableBytes();

    std::vector<Row> m_rows;
    // The bytes of the text last parsed, and the ends of its fields.
    QByteArray m_source;
    // Made at the most fields the text can hold and left uncleared: the
    // pages past the fields found are never touched.
    // A large one has pages of its own, which go back to the system as its
    // rows are released. Ordinary pages, not huge ones: a huge page the
    // system has to make anew (as it must for the first large table a
    // program reads) costs several times the ordinary pages it holds, and
    // only one just given back by the program is cheaper.
    struct EndsRelease {
        std::size_t mappedBytes; // 0: from the heap
        void operator()(quint32 *ends) const;
    };
    std::unique_ptr<quint32[], EndsRelease> m_ends;
    // Some of its pages were given up for others to take.
    bool m_gaveUpPages = false;
    bool m_keepsGivenUpPages = false; // this table set how many runs wait
    // Those not taken go back to the system.
    void dropGivenUpPages();
    static std::unique_ptr<quint32[], EndsRelease> newEnds(std::size_t count);
    // Bytes at the start of each given back once their rows were released.
    std::size_t m_releasedSourceBytes = 0;
    std::size_t m_releasedEndBytes = 0;
    // The same for the row records, while their array stays where it is,
    // no row was inserted or deleted and no released row written again.
    const void *m_releasedRowsBase = nullptr;
    std::size_t m_releasedRowBytes = 0;
    bool m_keepRowRecords = false;
    // The cells of owned rows (a freed one empty, for the next row owned).
    std::vector<std::vector<quint32>> m_ownedRows;
    std::vector<quint32> m_freeOwnedRows;
    // The cell texts of owned rows. A written table repeats its short cells
    // ("0", "False", "100") all through: each is kept once, so that a table
    // costs a few bytes a cell beside its text.
    std::vector<QString> m_texts{QString()};
    QHash<QString, quint32> m_shortPlaces;
    std::vector<quint32> m_freePlaces;
    // Short read fields decoded lately, by their bytes, so that reading the
    // same "0" again shares its text instead of making a new one. A table
    // is read from one thread at a time.
    // The bytes are kept in place (at most kDecodedBytes of them): a field
    // met once costs its text alone.
    static constexpr qsizetype kDecodedBytes = 12;
    struct DecodedField {
        qint8 length = -1; // -1: no field yet
        char bytes[kDecodedBytes];
        QString text;
    };
    mutable std::vector<DecodedField> m_decoded;
    std::size_t m_releasedRows = 0; // rows above this were given up
    qint32 m_x = 0;
    qint32 m_y = 0;
    qint32 m_quoteCode = 34;
    qint32 m_separateCode = 44;
    qint32 m_colS = 1;
    qint32 m_defColSize = 1;
    std::optional<char32_t> m_firstUnmappable;
    std::function<void(qint32, qint32)> m_progress;

    // The stream: the finished rows' bytes and sizes, the cells of theirs
    // the bytes do not give back as they were (those with characters past
    // plain ASCII, or quoted), and the cursor's row, whose cells are kept
    // up to the last one set.
    bool m_streaming = false;
    QByteArray m_stream; // written up to m_streamUsed
    qsizetype m_streamUsed = 0;
    // The ASCII codes a cell may hold to be copied as they are: those CP932
    // keeps, but the quote, the separator and the line breaks.
    bool m_streamPlain[256] = {};
    // The finished rows' sizes, a byte each (most rows are shorter than 255
    // cells) and the larger ones beside them by row, in a store that grows
    // a block at a time: a library of a million symbols is two million rows.
    struct RowSizes {
        static constexpr quint8 kLarge = 0xFF;
        static constexpr std::size_t kBlock = std::size_t(1) << 16;
        std::vector<std::unique_ptr<quint8[]>> blocks;
        std::size_t rows = 0;
        std::vector<std::pair<qint32, qint32>> large; // (row, size), by row
        void push(qint32 size)
        {
            if (rows % kBlock == 0)
                blocks.push_back(std::make_unique_for_overwrite<quint8[]>(kBlock));
            quint8 &small = blocks.back()[rows % kBlock];
            small = size >= kLarge ? kLarge : quint8(size);
            if (size >= kLarge)
                large.emplace_back(qint32(rows), size);
            ++rows;
        }
        qint32 at(std::size_t row) const
        {
            const quint8 size = blocks[row / kBlock][row % kBlock];
            if (size != kLarge)
                return size;
            return std::lower_bound(large.begin(), large.end(), std::make_pair(qint32(row), 0))->second;
        }
    };
    RowSizes m_streamSizes;
    std::vector<KeptCell> m_streamKept;
    qint32 m_streamRow = 0;
    qint32 m_streamSize = 1;
    // The cursor's row begins at m_rowStart of the bytes. While its cells
    // come in turn and are plain ASCII, the first m_rowCount of them are
    // written there with their separators; else (m_rowAsCells) they are
    // kept here, plain ones as bytes of m_rowBytes, the others as texts.
    qsizetype m_rowStart = 0;
    qint32 m_rowCount = 0;
    bool m_rowAsCells = false;
    // Every row is kept as cells and encoded as a line of text (a quote or
    // separator that is no byte of its own).
    bool m_streamLines = false;
    std::vector<StreamCell> m_streamCells;
    std::string m_rowBytes;
    std::vector<QString> m_rowTexts;
    std::optional<char32_t> m_streamMiss;
    bool m_inTurnDialect = false; // the dialect keeps the integers' and words' characters
    qint32 m_inTurnRow = -1;
    char *m_streamBytes = nullptr; // m_stream's bytes while streaming
    qsizetype m_inTurnLimit = 0;   // a cell in turn may begin below this
    // The save the stream writes its finished rows to (none for a stream
    // in memory), the path it was begun for, and the errno of a failed
    // write (no block goes to the file after it; SaveToFile raises it).
    std::unique_ptr<SaveFileWriter> m_streamFile;
    QString m_streamFilePath;
    int m_streamFileError = 0;
};

// A project's millions of numbers and flags are read fields with no quote:
// those are read here, any other cell by the general reading.
inline bool clsCSV::readFieldBytes(const char *&begin, const char *&end) const
{
    if (m_streaming || std::size_t(m_y) >= m_rows.size())
        return false;
    const Row &row = m_rows[std::size_t(m_y)];
    if (row.owned() || quint32(m_x) >= row.count)
        return false;
    const quint32 *ends = m_ends.get() + row.first + quint32(m_x);
    const char *p = m_source.constData();
    begin = p + (m_x == 0 ? row.start : ends[-1] + 1);
    end = p + ends[0];
    return true;
}

inline void clsCSV::beginReadCells(const char *&source, const quint32 *&ends, quint32 &field, quint32 &fields,
                                   const char *&begin) const
{
    if (m_streaming || std::size_t(m_y) >= m_rows.size())
        return;
    const Row &row = m_rows[std::size_t(m_y)];
    if (row.owned() || quint32(m_x) >= row.count)
        return;
    source = m_source.constData();
    ends = m_ends.get() + row.first;
    field = quint32(m_x);
    fields = row.count;
    begin = source + (m_x == 0 ? row.start : ends[m_x - 1] + 1);
}

inline bool clsCSV::PlainInteger(qint32 &value) const
{
    if (const char *b, *e; readFieldBytes(b, e)) {
        // The plain form: an optional minus, one to nine digits, not "-0".
        const bool negative = b < e && *b == '-';
        const char *d = b + (negative ? 1 : 0);
        if (e - d >= 1 && e - d <= 9) {
            qint32 v = 0;
            const char *q = d;
            for (; q < e && uchar(*q - '0') < 10; ++q)
                v = v * 10 + qint32(*q - '0');
            if (q == e && !(negative && v == 0)) {
                value = negative ? -v : v;
                return true;
            }
        }
    }
    return plainIntegerOfCell(value);
}

inline bool clsCSV::PlainBoolean(bool &value) const
{
    if (const char *b, *e; readFieldBytes(b, e)) {
        if (e - b == 4 && std::memcmp(b, "True", 4) == 0) {
            value = true;
            return true;
        }
        if (e - b == 5 && std::memcmp(b, "False", 5) == 0) {
            value = false;
            return true;
        }
    }
    return plainBooleanOfCell(value);
}

// A project's millions of numbers are the next cells in turn of a streamed
// row: written here, without a call.
inline void clsCSV::setLatin1Value(QLatin1StringView value)
{
    const qint32 col = m_x;
    const qsizetype n = value.size();
    if (m_streaming && m_y == m_streamRow && !m_rowAsCells && col >= m_rowCount && n > 0) {
        const qsizetype seps = qsizetype(col - m_rowCount) + (m_rowCount > 0 ? 1 : 0);
        if (m_streamUsed + seps + n <= m_stream.size()) {
            char *to = m_stream.data() + m_streamUsed;
            for (qsizetype k = 0; k < seps; ++k)
                to[k] = char(m_separateCode);
            const char *from = value.data();
            bool plain = true;
            for (qsizetype i = 0; i < n; ++i) {
                to[seps + i] = from[i];
                plain &= m_streamPlain[uchar(from[i])];
            }
            if (plain) {
                m_streamUsed += seps + n;
                m_rowCount = col + 1;
                growStreamRow(col);
                return;
            }
        }
    }
    setLatin1ValueOutOfTurn(value);
}

inline char *clsCSV::inTurnCell()
{
    if (m_y != m_inTurnRow || m_x != m_rowCount || m_streamUsed >= m_inTurnLimit) [[unlikely]]
        return nullptr;
    char *to = m_streamBytes + m_streamUsed;
    *to = char(m_separateCode);
    return to + (m_rowCount > 0 ? 1 : 0);
}

inline char *clsCSV::beginInTurnCells(qsizetype room, char *&end)
{
    if (m_y != m_inTurnRow || m_x != m_rowCount)
        return nullptr;
    streamRoom(room);
    end = m_streamBytes + m_stream.size();
    return m_streamBytes + m_streamUsed;
}

inline void clsCSV::endInTurnCell(char *end)
{
    const qint32 col = m_x;
    m_streamUsed = end - m_streamBytes;
    m_rowCount = col + 1;
    growStreamRow(col);
    Right();
}

inline void clsCSV::growStreamRow(qint32 col)
{
    if (col >= m_streamSize)
        m_streamSize = qint32(std::min<qint64>(qint64(col) + m_defColSize, std::numeric_limits<qint32>::max()));
    if (m_colS < col + 1)
        m_colS = col + 1;
}

// The two digits of each number below a hundred.
inline constexpr char kDecimalPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                        "8081828384858687888990919293949596979899";

// The digits of an integer of any size at `to` (room for eleven
// characters); their end. A project's larger numbers are mostly scales
// and angles of up to eight digits ("10000", "-254", "3150000"): those
// as two runs of four digits.
Q_NEVER_INLINE inline char *writeAnyDecimal(char *to, qint32 value)
{
    constexpr quint32 kFour = 10000;
    if (value < 0 && value > -qint32(kFour * kFour)) {
        *to++ = '-';
        value = -value;
    }
    if (value < 0 || quint32(value) >= kFour * kFour)
        return std::to_chars(to, to + 11, value).ptr;
    const quint32 v = quint32(value);
    const quint32 high = v / kFour;
    const quint32 low = v % kFour;
    char digits[8];
    std::memcpy(digits, kDecimalPairs + 2 * (high / 100), 2);
    std::memcpy(digits + 2, kDecimalPairs + 2 * (high % 100), 2);
    std::memcpy(digits + 4, kDecimalPairs + 2 * (low / 100), 2);
    std::memcpy(digits + 6, kDecimalPairs + 2 * (low % 100), 2);
    // The leading zeros go: the first digit that is not one begins the number.
    int skip = 0;
    while (skip < 7 && digits[skip] == '0')
        ++skip;
    std::memcpy(to, digits + skip, std::size_t(8 - skip));
    return to + (8 - skip);
}

// An integer's digits at `to` (room for eleven characters); their end.
Q_ALWAYS_INLINE char *writeDecimal(char *to, qint32 value)
{
    // Most of a project's numbers are below a hundred: those without a loop.
    constexpr const char *kPairs = kDecimalPairs;
    if (quint32(value) < 10) {
        *to = char('0' + value);
        return to + 1;
    }
    if (quint32(value) < 100) {
        std::memcpy(to, kPairs + 2 * value, 2);
        return to + 2;
    }
    // And most of the rest below ten thousand ("100", "255", "1000").
    if (quint32(value) < 10000) {
        const qint32 high = value / 100, low = value % 100;
        if (high < 10)
            *to++ = char('0' + high);
        else {
            std::memcpy(to, kPairs + 2 * high, 2);
            to += 2;
        }
        std::memcpy(to, kPairs + 2 * low, 2);
        return to + 2;
    }
    return writeAnyDecimal(to, value);
}

inline void clsCSV::putInteger(qint32 value)
{
    if (char *to = inTurnCell()) {
        endInTurnCell(writeDecimal(to, value));
        return;
    }
    char digits[16];
    const char *end = writeDecimal(digits, value);
    setLatin1Value(QLatin1StringView(digits, end - digits));
    Right();
}

inline void clsCSV::putBoolean(bool value)
{
    if (char *to = inTurnCell()) {
        // Both words fit the room a number has.
        std::memcpy(to, value ? "True" : "False", 5);
        endInTurnCell(to + (value ? 4 : 5));
        return;
    }
    setLatin1Value(value ? QLatin1StringView("True") : QLatin1StringView("False"));
    Right();
}

} // namespace vantor
