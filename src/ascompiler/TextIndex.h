#pragma once
// Finds a text among texts numbered in the order they were added (the
// constant pool): an open table of their numbers by a hash of their
// characters. A look-up that misses tells the place the text would take,
// so that adding it after needs no second search.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace vantor::asc {

class TextIndex {
public:
    // texts holds the texts by their numbers and outlives the index.
    explicit TextIndex(const QStringList &texts) : m_texts(texts) {}

    struct Place {
        int number = -1; // the text's number, -1 when it is not in the index
        std::uint64_t hash = 0;
        std::size_t slot = 0;
    };
    Place find(QStringView text) const;
    // Adds the number of the text that find() missed at where; nothing was
    // added in between. texts[number] is that text.
    void add(const Place &where, int number);

private:
    struct Slot {
        int number = -1;
        std::uint32_t hashBits = 0; // the hash's high bits, compared before the characters
    };
    static std::uint64_t hashOf(QStringView text);
    std::size_t probe(QStringView text, std::uint64_t hash) const;
    void grow();

    const QStringList &m_texts;
    std::vector<Slot> m_slots; // a power of two of them, at most half used
    std::size_t m_count = 0;
};

} // namespace vantor::asc
