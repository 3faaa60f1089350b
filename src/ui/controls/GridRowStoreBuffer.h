#pragma once
// The bytes of a list grid's rows, kept in pages of their own: a grid
// filled row after row grows them in place (the system moves the pages, it
// copies nothing), and gives back what it does not use, so that filling a
// grid of a million rows never holds its text twice.
#include <QtGlobal>

#include <cstddef>
#include <utility>

namespace vantor {

class GridRowStoreBuffer {
public:
    GridRowStoreBuffer() = default;
    Q_DISABLE_COPY(GridRowStoreBuffer)
    GridRowStoreBuffer(GridRowStoreBuffer &&other) noexcept { swap(other); }
    GridRowStoreBuffer &operator=(GridRowStoreBuffer &&other) noexcept
    {
        swap(other);
        return *this;
    }
    ~GridRowStoreBuffer();

    char *data() { return m_data; }
    const char *data() const { return m_data; }
    std::size_t size() const { return m_size; }

    // Bytes pos .. pos + oldLength become the length bytes at bytes (none
    // given: left as they were, to be written by the caller); the bytes after
    // them move along.
    void replace(std::size_t pos, std::size_t oldLength, const char *bytes, std::size_t length);
    void clear();
    // Gives back the room kept for bytes to come.
    void settle();

private:
    void swap(GridRowStoreBuffer &other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }
    void reserveFor(std::size_t size);
    void remap(std::size_t capacity);

    char *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0; // whole pages
};

} // namespace vantor
