#pragma once
// The operands of an expression node. Nearly every node has two or fewer,
// so those live in the node itself; a call with many arguments, or an
// array or object literal, moves them to the heap.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

namespace vantor::asc {

template <class Kid>
class ExprKids {
public:
    using Ptr = std::unique_ptr<Kid>;
    using iterator = Ptr *;
    using const_iterator = const Ptr *;

    ExprKids()
    {
        for (std::uint32_t i = 0; i < kInline; ++i)
            new (m_store + i * sizeof(Ptr)) Ptr();
    }
    ExprKids(const ExprKids &) = delete;
    ExprKids &operator=(const ExprKids &) = delete;
    ~ExprKids()
    {
        if (onHeap()) {
            delete[] heap();
        } else {
            for (std::uint32_t i = 0; i < kInline; ++i)
                local()[i].~Ptr();
        }
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Ptr *data() { return onHeap() ? heap() : local(); }
    const Ptr *data() const { return onHeap() ? heap() : local(); }
    Ptr &operator[](std::size_t i) { return data()[i]; }
    const Ptr &operator[](std::size_t i) const { return data()[i]; }
    Ptr &back() { return data()[m_size - 1]; }
    const Ptr &back() const { return data()[m_size - 1]; }
    iterator begin() { return data(); }
    iterator end() { return data() + m_size; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_size; }
    std::reverse_iterator<iterator> rbegin() { return std::reverse_iterator<iterator>(end()); }
    std::reverse_iterator<iterator> rend() { return std::reverse_iterator<iterator>(begin()); }
    std::reverse_iterator<const_iterator> rbegin() const { return std::reverse_iterator<const_iterator>(end()); }
    std::reverse_iterator<const_iterator> rend() const { return std::reverse_iterator<const_iterator>(begin()); }

    void reserve(std::size_t n)
    {
        if (n > m_capacity)
            moveTo(n);
    }
    void push_back(Ptr kid)
    {
        if (m_size == m_capacity)
            moveTo(2 * std::size_t(m_capacity));
        data()[m_size++] = std::move(kid);
    }
    void clear()
    {
        Ptr *d = data();
        for (std::uint32_t i = 0; i < m_size; ++i)
            d[i].reset();
        m_size = 0;
    }

private:
    static constexpr std::uint32_t kInline = 2;
    // The store holds the kids themselves while they fit, else the address
    // of their array on the heap.
    bool onHeap() const { return m_capacity > kInline; }
    Ptr *local() { return std::launder(reinterpret_cast<Ptr *>(m_store)); }
    const Ptr *local() const { return std::launder(reinterpret_cast<const Ptr *>(m_store)); }
    Ptr *heap() const
    {
        Ptr *p;
        std::memcpy(&p, m_store, sizeof p);
        return p;
    }
    void moveTo(std::size_t capacity)
    {
        Ptr *grown = new Ptr[capacity]();
        Ptr *d = data();
        for (std::uint32_t i = 0; i < m_size; ++i)
            grown[i] = std::move(d[i]);
        if (onHeap()) {
            delete[] heap();
        } else {
            for (std::uint32_t i = 0; i < kInline; ++i)
                local()[i].~Ptr();
        }
        std::memcpy(m_store, &grown, sizeof grown);
        m_capacity = std::uint32_t(capacity);
    }

    static_assert(sizeof(Ptr) == sizeof(Ptr *));
    alignas(Ptr) unsigned char m_store[kInline * sizeof(Ptr)];
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = kInline;
};

} // namespace vantor::asc
