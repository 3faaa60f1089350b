#pragma once
// The frame spans of a layer, in order and counted from 1 as the model's
// formulas count them. Spans have no keys: a layer keeps only their
// references, which matters for projects of very many small layers. Most
// such layers hold a single span: it is kept in the list itself, and only a
// list of more takes a block of its own, cut from the timeline slabs as
// the spans themselves are (a list read whole is made once, at its size). Every change of which spans the list
// holds, or of their order, steps SpanFramesRevision.
#include "foundation/VantorError.h"
#include "model/timeline/SpanFramesRevision.h"
#include "model/timeline/TimelineSlabAllocator.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <new>
#include <utility>

namespace vantor {

class clsLayerObject;

class SpanList {
public:
    using value_type = std::shared_ptr<clsLayerObject>;

    SpanList() { new (&m_one) value_type(); }
    SpanList(const SpanList &other) : SpanList()
    {
        reserve(other.Count());
        for (const value_type &span : other)
            Add(span);
    }
    SpanList(SpanList &&other) noexcept : SpanList() { swap(other); }
    SpanList &operator=(const SpanList &other)
    {
        if (this != &other) {
            SpanList copy(other);
            swap(copy);
        }
        return *this;
    }
    SpanList &operator=(SpanList &&other) noexcept
    {
        if (this != &other) {
            SpanList taken(std::move(other));
            swap(taken);
        }
        return *this;
    }
    ~SpanList() { release(); }

    int Count() const { return static_cast<int>(m_size); }
    bool isEmpty() const { return m_size == 0; }

    void Add(value_type span) { insertAt(m_size, std::move(span)); }
    // Room for count spans in all, so that a list read whole holds no more.
    void reserve(int count)
    {
        if (count > 0 && quint32(count) > capacity())
            grow(quint32(count));
    }
    // Inserts before / after the 1-based position given.
    void AddBefore(value_type span, int before)
    {
        check(before);
        insertAt(quint32(before - 1), std::move(span));
    }
    void AddAfter(value_type span, int after)
    {
        check(after);
        insertAt(quint32(after), std::move(span));
    }

    const value_type &Item(int index) const
    {
        check(index);
        return data()[index - 1];
    }
    // Puts span in the place of the one at the 1-based position.
    void Replace(int index, value_type span)
    {
        check(index);
        data()[index - 1] = std::move(span);
        SpanFramesRevision::Step();
    }

    void Remove(int index)
    {
        check(index);
        value_type *p = data();
        std::move(p + index, p + m_size, p + (index - 1));
        --m_size;
        if (m_capacity)
            p[m_size].~value_type();
        else
            m_one.reset();
        SpanFramesRevision::Step();
    }
    void Clear()
    {
        release();
        new (&m_one) value_type();
        m_size = 0;
        m_capacity = 0;
        SpanFramesRevision::Step();
    }

    const value_type *begin() const { return data(); }
    const value_type *end() const { return data() + m_size; }

private:
    void check(int index) const
    {
        if (index < 1 || index > Count())
            raiseSubscript(QStringLiteral("Collection"));
    }
    // The list itself holds one span; a block holds m_capacity.
    quint32 capacity() const { return m_capacity ? m_capacity : 1; }
    value_type *data() { return m_capacity ? m_block : &m_one; }
    const value_type *data() const { return m_capacity ? m_block : &m_one; }

    void insertAt(quint32 at, value_type span)
    {
        if (m_size == capacity())
            grow(std::max<quint32>(2, m_size * 2));
        value_type *p = data();
        if (m_capacity)
            new (p + m_size) value_type(std::move(span));
        else
            m_one = std::move(span);
        ++m_size;
        std::rotate(p + at, p + (m_size - 1), p + m_size);
        SpanFramesRevision::Step();
    }
    // Moves the spans into a block of n (n above the count).
    void grow(quint32 n)
    {
        TimelineSlabAllocator<value_type> alloc;
        value_type *block = alloc.allocate(n);
        value_type *p = data();
        for (quint32 i = 0; i < m_size; ++i)
            new (block + i) value_type(std::move(p[i]));
        release();
        m_block = block;
        m_capacity = n;
    }
    // Ends the spans and gives back the block; the storage is then none.
    void release() noexcept
    {
        if (m_capacity) {
            for (quint32 i = 0; i < m_size; ++i)
                m_block[i].~value_type();
            TimelineSlabAllocator<value_type>().deallocate(m_block, m_capacity);
        } else {
            m_one.~value_type();
        }
    }
    // The storage taken out (the union left raw) and put back in.
    struct Storage {
        value_type one;
        value_type *block;
        quint32 size;
        quint32 capacity;
    };
    Storage take() noexcept
    {
        Storage s{value_type(), m_capacity ? m_block : nullptr, m_size, m_capacity};
        if (!m_capacity) {
            s.one = std::move(m_one);
            m_one.~value_type();
        }
        return s;
    }
    void put(Storage &s) noexcept
    {
        if (s.capacity)
            m_block = s.block;
        else
            new (&m_one) value_type(std::move(s.one));
        m_size = s.size;
        m_capacity = s.capacity;
    }
    void swap(SpanList &other) noexcept
    {
        Storage mine = take();
        Storage theirs = other.take();
        put(theirs);
        other.put(mine);
        SpanFramesRevision::Step();
    }

    union {
        value_type m_one; // while m_capacity is 0
        value_type *m_block;
    };
    quint32 m_size = 0;
    quint32 m_capacity = 0;
};

} // namespace vantor
