#include "model/library/CompactName.h"

#include "foundation/clsCSV.h"

#include <cstring>

namespace vantor {

static_assert(sizeof(CompactName) == 16);

CompactName::CompactName(const CompactName &other)
{
    if (other.kept())
        keep(new QString(*other.keptText()));
    else
        std::memcpy(m_raw, other.m_raw, kBytes);
}

CompactName &CompactName::operator=(const CompactName &other)
{
    if (this == &other)
        return *this;
    if (other.kept()) {
        assign(*other.keptText());
        return *this;
    }
    release();
    std::memcpy(m_raw, other.m_raw, kBytes);
    return *this;
}

CompactName::~CompactName() { release(); }

CompactName &CompactName::operator=(const QString &text)
{
    assign(text);
    return *this;
}

CompactName &CompactName::operator=(QLatin1StringView text)
{
    const qsizetype n = text.size();
    if (n > kLatin1Room) {
        assign(QString(text));
        return *this;
    }
    release();
    clearInline();
    std::memcpy(m_raw, text.data(), std::size_t(n));
    m_raw[kTag] = static_cast<unsigned char>(kInline | n);
    return *this;
}

void takeName(clsCSV &csv, CompactName &name)
{
    if (QLatin1StringView plain; csv.PlainText(plain))
        name = plain;
    else
        name = csv.Value();
    csv.Right();
}

QString *CompactName::keptText() const
{
    QString *text = nullptr;
    std::memcpy(&text, m_raw, sizeof text);
    return text;
}

void CompactName::keep(QString *text)
{
    std::memset(m_raw, 0, kBytes);
    std::memcpy(m_raw, &text, sizeof text);
}

void CompactName::clearInline()
{
    std::memset(m_raw, 0, kBytes);
    m_raw[kTag] = kInline;
}

void CompactName::release()
{
    if (kept()) {
        delete keptText();
        clearInline();
    }
}

void CompactName::assign(const QString &text)
{
    const qsizetype n = text.size();
    bool latin1 = n <= kLatin1Room;
    for (qsizetype i = 0; latin1 && i < n; ++i)
        latin1 = text.at(i).unicode() < 0x100;
    if (latin1 || n <= kWideRoom) {
        // Copied out before the kept text, which may be this very text, goes.
        unsigned char bytes[kBytes] = {};
        if (latin1) {
            for (qsizetype i = 0; i < n; ++i)
                bytes[i] = static_cast<unsigned char>(text.at(i).unicode());
            bytes[kTag] = static_cast<unsigned char>(kInline | n);
        } else {
            std::memcpy(bytes, text.utf16(), std::size_t(n) * sizeof(char16_t));
            bytes[kTag] = static_cast<unsigned char>(kInline | kWide | n);
        }
        release();
        std::memcpy(m_raw, bytes, kBytes);
        return;
    }
    if (kept()) {
        *keptText() = text;
        return;
    }
    keep(new QString(text));
}

QString CompactName::text() const
{
    if (kept())
        return *keptText();
    const qsizetype n = m_raw[kTag] & kLengthMask;
    if (n == 0)
        return QString();
    if (m_raw[kTag] & kWide) {
        QString s(n, Qt::Uninitialized);
        std::memcpy(s.data(), m_raw, std::size_t(n) * sizeof(char16_t));
        return s;
    }
    return QString::fromLatin1(reinterpret_cast<const char *>(m_raw), n);
}

bool CompactName::isEmpty() const { return kept() ? keptText()->isEmpty() : (m_raw[kTag] & kLengthMask) == 0; }

} // namespace vantor
