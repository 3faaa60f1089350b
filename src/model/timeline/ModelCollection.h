#pragma once
// The 1-based collection of the model's layers and symbols: a Collection
// whose every change (adding, removing, clearing, putting an entry in
// another's place, assigning the whole) steps ModelRevision. It hands out
// its entries read-only, so that nothing changes the list past it; an entry
// (a layer, a symbol) steps the number itself when it changes. It is a type
// of its own, not a Collection: a function that takes a Collection cannot
// change the list behind its back. Its array comes from Allocator.
#include "foundation/Collection.h"
#include "model/timeline/ModelRevision.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace vantor {

template <typename T, typename Allocator = std::allocator<T>>
class ModelCollection : private Collection<T, Allocator> {
    using Base = Collection<T, Allocator>;

public:
    using value_type = T;
    using typename Base::Items;

    ModelCollection() = default;
    // A new list: nothing made from the model has seen it yet.
    ModelCollection(const ModelCollection &) = default;
    ModelCollection(ModelCollection &&) noexcept = default;
    ModelCollection &operator=(const ModelCollection &other)
    {
        ModelRevision::Step();
        Base::operator=(other);
        return *this;
    }
    ModelCollection &operator=(ModelCollection &&other) noexcept
    {
        ModelRevision::Step();
        Base::operator=(std::move(other));
        return *this;
    }

    using Base::Contains;
    using Base::Count;
    using Base::indexOfKey;
    using Base::isEmpty;
    using Base::items;
    using Base::keyAt;
    using Base::reserve;

    void Add(T item, const QString &key = QString(), int before = 0, int after = 0)
    {
        ModelRevision::Step();
        Base::Add(std::move(item), key, before, after);
    }
    // Puts item in the place of the entry at the 1-based position, keeping its key.
    void Replace(int index, T item)
    {
        ModelRevision::Step();
        Base::Item(index) = std::move(item);
    }
    void Remove(int index)
    {
        ModelRevision::Step();
        Base::Remove(index);
    }
    void Remove(const QString &key)
    {
        ModelRevision::Step();
        Base::Remove(key);
    }
    void Clear()
    {
        ModelRevision::Step();
        Base::Clear();
    }

    const T &Item(int index) const { return Base::Item(index); }
    const T &Item(const QString &key) const { return Base::Item(key); }
    const T &operator[](int index) const { return Base::Item(index); }

    auto begin() const { return Base::begin(); }
    auto end() const { return Base::end(); }
};

} // namespace vantor
