#include "ascompiler/TextIndex.h"

namespace vantor::asc {

namespace {
// Room for the texts of a sizeable script at once, so that the table is not
// rebuilt as it fills.
constexpr std::size_t kFirstSlots = 512;
}

std::uint64_t TextIndex::hashOf(QStringView text)
{
    // FNV-1a over the UTF-16 units, then mixed so that texts that differ
    // in their last character (v1, v2 ...) spread over the low bits too.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (QChar c : text)
        h = (h ^ c.unicode()) * 0x100000001b3ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

std::size_t TextIndex::probe(QStringView text, std::uint64_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    const auto bits = std::uint32_t(hash >> 32);
    for (std::size_t i = std::size_t(hash) & mask;; i = (i + 1) & mask) {
        const Slot &s = m_slots[i];
        if (s.number < 0)
            return i;
        if (s.hashBits == bits && QStringView(m_texts[s.number]) == text)
            return i;
    }
}

TextIndex::Place TextIndex::find(QStringView text) const
{
    Place p;
    p.hash = hashOf(text);
    if (m_slots.empty())
        return p;
    p.slot = probe(text, p.hash);
    p.number = m_slots[p.slot].number;
    return p;
}

void TextIndex::add(const Place &where, int number)
{
    std::size_t slot = where.slot;
    if (m_slots.empty() || 2 * (m_count + 1) > m_slots.size()) {
        grow();
        slot = probe(m_texts[number], where.hash);
    }
    m_slots[slot] = {number, std::uint32_t(where.hash >> 32)};
    ++m_count;
}

void TextIndex::grow()
{
    const std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? kFirstSlots : 2 * old.size(), Slot());
    for (const Slot &s : old) {
        if (s.number < 0)
            continue;
        const QString &text = m_texts[s.number];
        m_slots[probe(text, hashOf(text))] = s;
    }
}

} // namespace vantor::asc
