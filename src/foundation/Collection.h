#pragma once
// A 1-based ordered collection with optional case-blind text keys, as the
// model's formulas count positions from 1. Index errors raise the
// subscript error, as a keyed collection of the forms runtime did.
// Most collections never see a key: the key table is made on the first
// keyed Add, so that a collection of very many entries keeps only them.
// The entries' array comes from Allocator (a timeline's layers come from
// the timeline slabs, as the layers themselves do).
#include "foundation/VantorError.h"

#include <QString>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace vantor {

template <typename T, typename Allocator = std::allocator<T>>
class Collection {
public:
    using value_type = T;
    using Items = std::vector<T, Allocator>;

    Collection() = default;
    Collection(const Collection &other)
        : m_items(other.m_items), m_keys(other.m_keys ? std::make_unique<std::vector<QString>>(*other.m_keys) : nullptr)
    {
    }
    Collection(Collection &&) noexcept = default;
    Collection &operator=(const Collection &other)
    {
        if (this != &other) {
            Collection copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    Collection &operator=(Collection &&) noexcept = default;

    int Count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

    // Appends, or inserts before / after the 1-based position given (0: none).
    void Add(T item, const QString &key = QString(), int before = 0, int after = 0)
    {
        if (!key.isEmpty() && indexOfKey(key) > 0)
            raiseError(ErrNo::DuplicateKey, QStringLiteral("Collection"),
                       QStringLiteral("このキーは既にこのコレクションの要素に割り当てられています。"));
        std::size_t at = m_items.size();
        if (before > 0) {
            check(before);
            at = std::size_t(before - 1);
        } else if (after > 0) {
            check(after);
            at = std::size_t(after);
        }
        if (!key.isEmpty() && !m_keys)
            m_keys = std::make_unique<std::vector<QString>>(m_items.size());
        m_items.insert(m_items.begin() + at, std::move(item));
        if (m_keys)
            m_keys->insert(m_keys->begin() + at, key);
    }
    // Room for count entries in all, so that a collection read whole holds no more.
    void reserve(int count)
    {
        if (count > 0)
            m_items.reserve(std::size_t(count));
    }

    T &Item(int index)
    {
        check(index);
        return m_items[std::size_t(index - 1)];
    }
    const T &Item(int index) const
    {
        check(index);
        return m_items[std::size_t(index - 1)];
    }
    T &Item(const QString &key)
    {
        int i = indexOfKey(key);
        if (i == 0)
            raiseError(ErrNo::InvalidCall, QStringLiteral("Collection"),
                       QStringLiteral("プロシージャの呼び出し、または引数が不正です。"));
        return m_items[std::size_t(i - 1)];
    }
    const T &Item(const QString &key) const { return const_cast<Collection *>(this)->Item(key); }
    T &operator[](int index) { return Item(index); }
    const T &operator[](int index) const { return Item(index); }

    bool Contains(const QString &key) const { return indexOfKey(key) > 0; }
    // 1-based position of the key, 0 when absent.
    int indexOfKey(const QString &key) const
    {
        if (key.isEmpty() || !m_keys)
            return 0;
        const std::vector<QString> &keys = *m_keys;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (!keys[i].isEmpty() && keys[i].compare(key, Qt::CaseInsensitive) == 0)
                return int(i + 1);
        return 0;
    }
    QString keyAt(int index) const
    {
        check(index);
        return m_keys ? (*m_keys)[std::size_t(index - 1)] : QString();
    }

    void Remove(int index)
    {
        check(index);
        m_items.erase(m_items.begin() + (index - 1));
        if (m_keys)
            m_keys->erase(m_keys->begin() + (index - 1));
    }
    void Remove(const QString &key)
    {
        int i = indexOfKey(key);
        if (i == 0)
            raiseError(ErrNo::InvalidCall, QStringLiteral("Collection"),
                       QStringLiteral("プロシージャの呼び出し、または引数が不正です。"));
        Remove(i);
    }
    void Clear()
    {
        m_items.clear();
        m_keys.reset();
    }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    const Items &items() const { return m_items; }

private:
    void check(int index) const
    {
        if (index < 1 || index > Count())
            raiseSubscript(QStringLiteral("Collection"));
    }

    Items m_items;
    // One key per entry (empty for none) once any entry was given one.
    std::unique_ptr<std::vector<QString>> m_keys;
};

} // namespace vantor
