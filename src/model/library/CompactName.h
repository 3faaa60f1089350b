#pragma once
// A symbol's name as its definition keeps it: a library may hold a million
// symbols, most named by a few characters ("symbol12", "ボタン1"), and a
// QString of its own would be a heap block of 48 to 64 bytes beside each.
// A short name is kept in the object's own 16 bytes (up to 15 Latin-1
// characters, or 7 of any other kind); a longer one as a QString it points to.
#include <QString>

#include <cstddef>

namespace vantor {

class clsCSV;

class CompactName {
public:
    CompactName() { clearInline(); }
    CompactName(const CompactName &other);
    CompactName &operator=(const CompactName &other);
    ~CompactName();

    CompactName &operator=(const QString &text);
    // The same name from its Latin-1 characters, without a QString on the way.
    CompactName &operator=(QLatin1StringView text);
    // The name as set (an empty one as the null text).
    QString text() const;
    bool isEmpty() const;

private:
    static constexpr std::size_t kBytes = 16;
    // The last byte tells the kinds apart: 0 beside a kept text's pointer.
    static constexpr std::size_t kTag = kBytes - 1;
    static constexpr unsigned char kInline = 0x80;
    static constexpr unsigned char kWide = 0x40;
    static constexpr unsigned char kLengthMask = 0x3F;
    static constexpr qsizetype kLatin1Room = qsizetype(kTag);
    static constexpr qsizetype kWideRoom = qsizetype(kTag / sizeof(char16_t));

    bool kept() const { return (m_raw[kTag] & kInline) == 0; }
    QString *keptText() const;
    void keep(QString *text);
    void clearInline();
    void release();
    void assign(const QString &text);

    alignas(QString *) unsigned char m_raw[kBytes];
};

// The name cell at the cursor of a record, one step right after it: a
// library's million names ("symbol12") are read from the table's bytes.
void takeName(clsCSV &csv, CompactName &name);

} // namespace vantor
