#include "platform/profile.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include "platform/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        line.name = codepage::fromAnsi(trimBlanks(t.mid(1, close - 1)));
        return line;
    }
    const qsizetype eq = t.indexOf('=');
    line.kind = Line::Entry;
    line.rawKey = trimBlanks(eq < 0 ? t : t.left(eq));
    line.name = codepage::fromAnsi(line.rawKey);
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

Document load(const QString &file)
{
    Document doc;
    const FileBytes read = readRegularFile(file, kMaxFileSize);
    if (read.refusal == FileRefusal::Missing)
        return doc;
    doc.exists = true;
    if (!read.ok()) {
        doc.readable = false;
        return doc;
    }
    const QByteArray &bytes = read.bytes;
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
    return saveFileBytes(file, out) == 0;
}

std::optional<QByteArray> storedValue(const QString &section, const QString &key, const QString &file)
{
    const Document doc = load(file);
    const qsizetype header = doc.findSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype entry = doc.findEntry(header, key);
    if (entry < 0)
        return std::nullopt;
    QByteArray v = doc.lines[entry].value;
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

bool hasLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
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

    Document doc = load(file);
    if (!doc.readable)
        return false;
    qsizetype header = doc.findSection(section);

    if (!key || !value) {
        if (header < 0)
            return true;
        const auto first = doc.lines.begin();
        if (!key) {
            doc.lines.erase(first + header, first + doc.sectionEnd(header));
        } else {
            bool removed = false;
            for (qsizetype at; (at = doc.findEntry(header, *key)) >= 0; removed = true)
                doc.lines.erase(doc.lines.begin() + at);
            if (!removed)
                return true;
        }
        return save(doc, file);
    }

    const QByteArray text = codepage::toAnsi(*value);
    if (header < 0) {
        doc.lines.push_back(parseLine("[" + codepage::toAnsi(section) + "]"));
        doc.lines.push_back(parseLine(codepage::toAnsi(*key) + "=" + text));
        return save(doc, file);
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
    return save(doc, file);
}

} // namespace vantor
