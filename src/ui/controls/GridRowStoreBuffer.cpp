#include "ui/controls/GridRowStoreBuffer.h"

#include "foundation/SystemPages.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vantor {

namespace {

std::size_t wholePages(std::size_t bytes)
{
    const std::size_t page = SystemPageSize();
    return (bytes + page - 1) / page * page;
}

// Grown by half again each time: a row added costs a constant share.
constexpr std::size_t kGrowthDivisor = 2;

} // namespace

GridRowStoreBuffer::~GridRowStoreBuffer() { clear(); }

void GridRowStoreBuffer::remap(std::size_t capacity)
{
    if (capacity == m_capacity)
        return;
    void *moved = nullptr;
    if (capacity == 0) {
        UnmapPages(m_data, m_capacity);
    } else {
        moved = m_capacity == 0 ? MapPages(capacity) : RemapPages(m_data, m_capacity, capacity);
        if (!moved)
            throw std::bad_alloc();
    }
    m_data = static_cast<char *>(moved);
    m_capacity = capacity;
}

void GridRowStoreBuffer::reserveFor(std::size_t size)
{
    if (size <= m_capacity)
        return;
    remap(wholePages(std::max(size, m_capacity + m_capacity / kGrowthDivisor)));
}

void GridRowStoreBuffer::replace(std::size_t pos, std::size_t oldLength, const char *bytes, std::size_t length)
{
    pos = std::min(pos, m_size);
    oldLength = std::min(oldLength, m_size - pos);
    const std::size_t size = m_size - oldLength + length;
    reserveFor(size);
    if (length != oldLength)
        std::memmove(m_data + pos + length, m_data + pos + oldLength, m_size - pos - oldLength);
    if (bytes && length > 0)
        std::memcpy(m_data + pos, bytes, length);
    m_size = size;
}

void GridRowStoreBuffer::clear()
{
    remap(0);
    m_data = nullptr;
    m_size = 0;
}

void GridRowStoreBuffer::settle()
{
    remap(wholePages(m_size));
    if (m_capacity == 0)
        m_data = nullptr;
}

} // namespace vantor
