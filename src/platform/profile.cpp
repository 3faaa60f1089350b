#include "platform/profile.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include "platform/codepage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace vantor {

namespace {

// A settings file is small; anything bigger is not one of ours and is
// neither read nor rewritten.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray trimBlanks(const QByteArray &b)
{
    qsizetype from = 0, to = b.size();
    while (from < to && isBlank(b[from]))
        ++from;
    while (to > from && isBlank(b[to - 1]))
        --to;
    return b.mid(from, to - from);
}

bool isLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// What a buffer of size bytes receives: at most size - 1 bytes, without a
// lead byte whose partner was cut off, and nothing after a NUL.
QByteArray cutToBuffer(QByteArray b, int size)
{
    if (size <= 0)
        return {};
    const qsizetype nul = b.indexOf('\0');
    if (nul >= 0)
        b.truncate(nul);
    if (b.size() <= size - 1)
        return b;
    b.truncate(size - 1);
    qsizetype i = 0;
    while (i < b.size())
        i += isLeadByte(static_cast<unsigned char>(b[i])) ? 2 : 1;
    if (i > b.size())
        b.chop(1);
    return b;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct Line {
    enum Kind { Other, Section, Entry };
    QByteArray raw; // as it stands in the file, without its line end
    Kind kind = Other;
    QString name;      // section or key name, decoded
    QByteArray rawKey; // key as spelt in the file (entries)
    QByteArray value;  // trimmed value bytes (entries)
};

// CP932 is ASCII below 0x80 (the backslash included): plain names skip the
// converter, which costs more to set up than most names take to read.
QString decodeName(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return codepage::fromAnsi(bytes);
    return QString::fromLatin1(bytes);
}

Line parseLine(const QByteArray &raw)
{
    Line line;
    line.raw = raw;
    QByteArray t = trimBlanks(raw);
    if (t.startsWith("\xEF\xBB\xBF")) // a byte-order mark left by an editor
        t = trimBlanks(t.mid(3));
    if (t.isEmpty() || t.startsWith(';'))
        return line;
    if (t.startsWith('[')) {
        qsizetype close = t.lastIndexOf(']');
        if (close < 0)
            close = t.size();
        line.kind = Line::Section;
        line.name = decodeName(trimBlanks(t.mid(1, close - 1)));
        return line;
    }
    const qsizetype eq = t.indexOf('=');
    line.kind = Line::Entry;
    line.rawKey = trimBlanks(eq < 0 ? t : t.left(eq));
    line.name = decodeName(line.rawKey);
    if (eq >= 0)
        line.value = trimBlanks(t.mid(eq + 1));
    return line;
}

struct Document {
    bool readable = true; // false: present but not readable or too large
    bool exists = false;
    std::vector<Line> lines;

    // Index of the first header named section, or -1.
    qsizetype findSection(const QString &section) const
    {
        for (qsizetype i = 0; i < qsizetype(lines.size()); ++i)
            if (lines[i].kind == Line::Section && sameName(lines[i].name, section))
                return i;
        return -1;
    }
    // One past the last line of the section whose header is at header.
    qsizetype sectionEnd(qsizetype header) const
    {
        qsizetype i = header + 1;
        while (i < qsizetype(lines.size()) && lines[i].kind != Line::Section)
            ++i;
        return i;
    }
    qsizetype findEntry(qsizetype header, const QString &key) const
    {
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i)
            if (lines[i].kind == Line::Entry && sameName(lines[i].name, key))
                return i;
        return -1;
    }
};

Document parse(const QByteArray &bytes)
{
    Document doc;
    doc.exists = true;
    // CR LF, LF and a lone CR all end a line.
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        doc.lines.push_back(parseLine(bytes.mid(start, i - start)));
        if (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        doc.lines.push_back(parseLine(bytes.mid(start)));
    return doc;
}

// A name as the case-blind comparison sees it: every code point folded.
QString foldedName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(name[i].unicode(), name[++i].unicode());
        const char32_t f = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(f)) {
            out += QChar(QChar::highSurrogate(f));
            out += QChar(QChar::lowSurrogate(f));
        } else {
            out += QChar(char16_t(f));
        }
    }
    return out;
}

// A read document with its first header of every section name and the first
// entry of every key in it, so that a lookup does not walk the whole file.
class IndexedDocument {
public:
    explicit IndexedDocument(Document d) : doc(std::move(d)) {}

    std::optional<QByteArray> value(const QString &section, const QString &key) const
    {
        // Made at the first lookup: a run of writes parses nothing.
        std::call_once(m_indexed, [this] { index(); });
        const auto header = m_sections.constFind(foldedName(section));
        if (header == m_sections.cend())
            return std::nullopt;
        const auto entry = m_entries.constFind(std::pair(*header, foldedName(key)));
        if (entry == m_entries.cend())
            return std::nullopt;
        return doc.lines[*entry].value;
    }

    const Document doc;

private:
    void index() const
    {
        qsizetype header = -1;
        for (qsizetype i = 0; i < qsizetype(doc.lines.size()); ++i) {
            const Line &line = doc.lines[i];
            if (line.kind == Line::Section) {
                QString name = foldedName(line.name);
                // Only the first header of a name counts; a later one is passed over with its keys.
                if (!m_sections.contains(name)) {
                    m_sections.insert(std::move(name), i);
                    header = i;
                } else {
                    header = -1;
                }
            } else if (line.kind == Line::Entry && header >= 0) {
                const std::pair key(header, foldedName(line.name));
                if (!m_entries.contains(key))
                    m_entries.insert(key, i);
            }
        }
    }

    mutable std::once_flag m_indexed;
    mutable QHash<QString, qsizetype> m_sections;
    mutable QHash<std::pair<qsizetype, QString>, qsizetype> m_entries;
};

// What identifies one state of a file without reading it.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const FileStamp &o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec
            && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
            && changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<FileStamp> stampOf(const QString &file, bool *missing = nullptr)
{
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) {
        if (missing)
            *missing = errno == ENOENT || errno == ENOTDIR;
        return std::nullopt;
    }
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// A file changed this recently may change again within one tick of the file
// system's clock and keep its stamp: its bytes are compared before the
// parsed form is trusted.
constexpr qint64 kRacyWindowMs = 2000;

bool isRacy(const FileStamp &stamp)
{
    const qint64 modifiedMs = qint64(stamp.modified.tv_sec) * 1000 + stamp.modified.tv_nsec / 1000000;
    return QDateTime::currentMSecsSinceEpoch() - modifiedMs < kRacyWindowMs;
}

// The last settings files read, parsed: the program reads its settings key
// by key, and parsing the whole file for every key made start-up grow with
// the file's size times the number of keys.
class DocumentCache {
public:
    // The file's document, parsed at most once per state of the file; none
    // when the file is missing or cannot be read (or is too large).
    std::shared_ptr<const IndexedDocument> get(const QString &file, bool *missing = nullptr)
    {
        if (missing)
            *missing = false;
        bool absent = false;
        const std::optional<FileStamp> stamp = stampOf(file, &absent);
        if (absent) {
            // Nothing there to read: a setting not written yet reads as its
            // default without opening the file (the canvas asks one on
            // every step).
            if (missing)
                *missing = true;
            return nullptr;
        }
        std::unique_lock lock(m_mutex);
        Entry *entry = find(file);
        std::optional<FileBytes> compared;
        if (stamp && entry && entry->stamp == *stamp) {
            if (!entry->racy)
                return entry->document;
            lock.unlock();
            compared = readRegularFile(file, kMaxFileSize);
            lock.lock();
            entry = find(file);
            if (compared->ok() && entry && entry->stamp == *stamp && compared->bytes == entry->bytes) {
                entry->racy = isRacy(*stamp);
                return entry->document;
            }
        }
        lock.unlock();
        const FileBytes read = compared ? std::move(*compared) : readRegularFile(file, kMaxFileSize);
        if (read.refusal == FileRefusal::Missing && missing)
            *missing = true;
        if (!read.ok())
            return nullptr;
        auto document = std::make_shared<const IndexedDocument>(parse(read.bytes));
        if (stamp)
            put(file, *stamp, read.bytes, document);
        return document;
    }

    // After the program's own write: the document that the file now holds.
    void wrote(const QString &file, const QByteArray &bytes, Document doc)
    {
        const std::optional<FileStamp> stamp = stampOf(file);
        if (!stamp) {
            forget(file);
            return;
        }
        put(file, *stamp, bytes, std::make_shared<const IndexedDocument>(std::move(doc)));
    }

    void forget(const QString &file)
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_entries, [&file](const Entry &e) { return e.path == file; });
    }

private:
    struct Entry {
        QString path;
        FileStamp stamp;
        QByteArray bytes;
        std::shared_ptr<const IndexedDocument> document;
        bool racy = true;
    };
    // The program's own app.ini and the few other settings files it reads.
    static constexpr std::size_t kFiles = 4;

    Entry *find(const QString &file)
    {
        for (Entry &e : m_entries)
            if (e.path == file)
                return &e;
        return nullptr;
    }
    void put(const QString &file, const FileStamp &stamp, const QByteArray &bytes,
             std::shared_ptr<const IndexedDocument> document)
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_entries, [&file](const Entry &e) { return e.path == file; });
        if (m_entries.size() >= kFiles)
            m_entries.erase(m_entries.begin());
        m_entries.push_back(Entry{file, stamp, bytes, std::move(document), isRacy(stamp)});
    }

    std::mutex m_mutex;
    std::vector<Entry> m_entries; // the oldest first
};

DocumentCache &documentCache()
{
    static DocumentCache cache;
    return cache;
}

Document load(const QString &file)
{
    bool missing = false;
    const std::shared_ptr<const IndexedDocument> read = documentCache().get(file, &missing);
    if (read)
        return read->doc;
    Document doc;
    doc.exists = !missing;
    doc.readable = missing;
    return doc;
}

bool save(const Document &doc, const QString &file)
{
    const QFileInfo info(file);
    if (info.exists() && !info.isWritable())
        return false;
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QByteArray out;
    for (const Line &line : doc.lines) {
        out += line.raw;
        out += "\r\n";
    }
    if (saveFileBytes(file, out) != 0) {
        documentCache().forget(file);
        return false;
    }
    documentCache().wrote(file, out, doc);
    return true;
}

std::optional<QByteArray> fileValue(const QString &section, const QString &key, const QString &file)
{
    const std::shared_ptr<const IndexedDocument> doc = documentCache().get(file);
    if (!doc)
        return std::nullopt;
    return doc->value(section, key);
}

std::optional<QByteArray> unquoted(std::optional<QByteArray> found)
{
    if (!found)
        return std::nullopt;
    QByteArray v = *found;
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

bool hasLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}


// One write of a batch, as WritePrivateProfileString was given it.
struct Edit {
    QString section;
    std::optional<QString> key, value;
};

// Applies one write to doc as WritePrivateProfileString does; false when
// it changes nothing (a key or section to delete that is not there).
bool editDocument(Document &doc, const QString &section, const std::optional<QString> &key,
                  const std::optional<QString> &value)
{
    qsizetype header = doc.findSection(section);
    if (!key || !value) {
        if (header < 0)
            return false;
        const auto first = doc.lines.begin();
        if (!key) {
            doc.lines.erase(first + header, first + doc.sectionEnd(header));
            return true;
        }
        bool removed = false;
        for (qsizetype at; (at = doc.findEntry(header, *key)) >= 0; removed = true)
            doc.lines.erase(doc.lines.begin() + at);
        return removed;
    }
    const QByteArray text = codepage::toAnsi(*value);
    if (header < 0) {
        doc.lines.push_back(parseLine("[" + codepage::toAnsi(section) + "]"));
        doc.lines.push_back(parseLine(codepage::toAnsi(*key) + "=" + text));
        return true;
    }
    const qsizetype entry = doc.findEntry(header, *key);
    if (entry >= 0) {
        doc.lines[entry] = parseLine(doc.lines[entry].rawKey + "=" + text);
    } else {
        // After the section's last entry, ahead of blank lines and comments
        // that lead into the next section.
        qsizetype at = header + 1;
        for (qsizetype i = header + 1; i < doc.sectionEnd(header); ++i)
            if (doc.lines[i].kind == Line::Entry)
                at = i + 1;
        doc.lines.insert(doc.lines.begin() + at, parseLine(codepage::toAnsi(*key) + "=" + text));
    }
    return true;
}

// The writes of a batch under way, file by file in the order first written.
struct BatchState {
    int depth = 0;
    std::vector<std::pair<QString, std::vector<Edit>>> files;
    std::vector<Edit> &pending(const QString &file)
    {
        for (auto &[name, edits] : files)
            if (name == file)
                return edits;
        files.emplace_back(file, std::vector<Edit>{});
        return files.back().second;
    }
    const std::vector<Edit> *pendingIfAny(const QString &file) const
    {
        for (const auto &[name, edits] : files)
            if (name == file)
                return &edits;
        return nullptr;
    }
};

std::mutex &batchMutex()
{
    static std::mutex m;
    return m;
}

BatchState *&activeBatch()
{
    static BatchState *batch = nullptr;
    return batch;
}

// The value a batch's pending writes give key of section: the last write
// that touches it decides (nullopt inside: deleted); none when no pending
// write does.
std::optional<std::optional<QByteArray>> pendingValue(const QString &section, const QString &key, const QString &file)
{
    const std::lock_guard lock(batchMutex());
    const BatchState *batch = activeBatch();
    const std::vector<Edit> *edits = batch ? batch->pendingIfAny(file) : nullptr;
    if (!edits)
        return std::nullopt;
    for (auto e = edits->rbegin(); e != edits->rend(); ++e) {
        if (!sameName(e->section, section))
            continue;
        using Value = std::optional<QByteArray>;
        if (!e->key)
            return std::make_optional(Value{});
        if (!sameName(*e->key, key))
            continue;
        if (!e->value)
            return std::make_optional(Value{});
        return std::make_optional(Value{parseLine(codepage::toAnsi(*e->key) + "=" + codepage::toAnsi(*e->value)).value});
    }
    return std::nullopt;
}

// Writes a batch's edits of file in one pass: each section named is cut
// out once (its first header up to the next), takes its edits in order as
// single writes would, and goes back in its place; sections the file lacks
// follow at its end. One read and one write of the file, whatever its size.
bool commitEdits(const QString &file, const std::vector<Edit> &edits)
{
    Document doc = load(file);
    if (!doc.readable)
        return false;
    QHash<QString, qsizetype> headers;
    for (qsizetype i = 0; i < qsizetype(doc.lines.size()); ++i)
        if (doc.lines[i].kind == Line::Section) {
            QString name = foldedName(doc.lines[i].name);
            if (!headers.contains(name))
                headers.insert(std::move(name), i);
        }
    QStringList order;
    QHash<QString, std::vector<const Edit *>> groups;
    for (const Edit &e : edits) {
        const QString name = foldedName(e.section);
        if (!groups.contains(name))
            order << name;
        groups[name].push_back(&e);
    }
    QHash<qsizetype, Document> replaced;
    std::vector<Document> added;
    bool changed = false;
    for (const QString &name : order) {
        Document part;
        part.exists = true;
        const auto header = headers.constFind(name);
        if (header != headers.cend())
            part.lines.assign(doc.lines.begin() + *header, doc.lines.begin() + doc.sectionEnd(*header));
        for (const Edit *e : groups[name])
            changed = editDocument(part, e->section, e->key, e->value) || changed;
        if (header != headers.cend())
            replaced.insert(*header, std::move(part));
        else
            added.push_back(std::move(part));
    }
    if (!changed)
        return true;
    Document out;
    out.exists = true;
    out.lines.reserve(doc.lines.size() + edits.size() * 2);
    for (qsizetype i = 0; i < qsizetype(doc.lines.size()); ++i) {
        const auto part = replaced.constFind(i);
        if (part == replaced.cend()) {
            out.lines.push_back(std::move(doc.lines[i]));
            continue;
        }
        const qsizetype end = doc.sectionEnd(i);
        out.lines.insert(out.lines.end(), part->lines.begin(), part->lines.end());
        i = end - 1;
    }
    for (Document &part : added)
        out.lines.insert(out.lines.end(), std::make_move_iterator(part.lines.begin()),
                         std::make_move_iterator(part.lines.end()));
    return save(out, file);
}

// A key's value as a read sees it: a pending write of a batch under way,
// else the file's, without one pair of enclosing quotes.
std::optional<QByteArray> storedValue(const QString &section, const QString &key, const QString &file)
{
    if (const auto pending = pendingValue(section, key, file))
        return unquoted(*pending);
    return unquoted(fileValue(section, key, file));
}

} // namespace

QString GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultText,
                                int size, const QString &file)
{
    std::optional<QByteArray> value = storedValue(section, key, file);
    if (!value) {
        QString def = defaultText;
        while (!def.isEmpty() && (def.back() == QLatin1Char(' ') || def.back() == QLatin1Char('\t')))
            def.chop(1);
        value = codepage::toAnsi(def);
    }
    return codepage::fromAnsi(cutToBuffer(*value, size));
}

int GetPrivateProfileInt(const QString &section, const QString &key, int defaultValue, const QString &file)
{
    const std::optional<QByteArray> value = storedValue(section, key, file);
    if (!value || value->isEmpty())
        return defaultValue;
    const QByteArray &v = *value;
    qsizetype i = 0;
    const bool negative = v.startsWith('-');
    if (negative)
        ++i;
    quint32 n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
        n = n * 10u + quint32(v[i] - '0');
    if (negative)
        n = 0u - n;
    return static_cast<int>(n);
}

bool WritePrivateProfileString(const QString &section, const std::optional<QString> &key,
                               const std::optional<QString> &value, const QString &file)
{
    // A line break, or a "=" in a key name, would write lines that read back
    // as other sections or keys. A "]" in a section name is fine: a header
    // reads up to its last "]" (the shortcut file's "[ID]昇順で並び替え(&U)_S").
    if (hasLineBreak(section))
        return false;
    if (key && (hasLineBreak(*key) || key->contains(QLatin1Char('=')) || key->trimmed().isEmpty()))
        return false;
    if (value && hasLineBreak(*value))
        return false;

    {
        const std::lock_guard lock(batchMutex());
        if (BatchState *batch = activeBatch()) {
            batch->pending(file).push_back(Edit{section, key, value});
            return true;
        }
    }
    Document doc = load(file);
    if (!doc.readable)
        return false;
    return !editDocument(doc, section, key, value) || save(doc, file);
}

ProfileWriteBatch::ProfileWriteBatch()
{
    const std::lock_guard lock(batchMutex());
    if (!activeBatch())
        activeBatch() = new BatchState;
    ++activeBatch()->depth;
}

ProfileWriteBatch::~ProfileWriteBatch()
{
    BatchState *done = nullptr;
    {
        const std::lock_guard lock(batchMutex());
        if (--activeBatch()->depth > 0)
            return;
        done = std::exchange(activeBatch(), nullptr);
    }
    for (const auto &[file, edits] : done->files)
        commitEdits(file, edits);
    delete done;
}

} // namespace vantor
