#pragma once
// A 1-based ordered collection with optional case-blind text keys, as the
// model's formulas count positions from 1. Index errors raise the
// subscript error, as a keyed collection of the forms runtime did.
#include "foundation/VantorError.h"

#include <QString>
#include <algorithm>
#include <utility>
#include <vector>

namespace vantor {

template <typename T>
class Collection {
public:
    using value_type = T;

    int Count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

    // Appends, or inserts before / after the 1-based position given (0: none).
    void Add(T item, const QString &key = QString(), int before = 0, int after = 0)
    {
        if (!key.isEmpty() && indexOfKey(key) > 0)
            raiseError(457, QStringLiteral("Collection"),
                       QStringLiteral("このキーは既にこのコレクションの要素に割り当てられています。"));
        std::size_t at = m_items.size();
        if (before > 0) {
            check(before);
            at = std::size_t(before - 1);
        } else if (after > 0) {
            check(after);
            at = std::size_t(after);
        }
        m_items.insert(m_items.begin() + at, std::move(item));
        m_keys.insert(m_keys.begin() + at, key);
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
        if (key.isEmpty())
            return 0;
        for (std::size_t i = 0; i < m_keys.size(); ++i)
            if (!m_keys[i].isEmpty() && m_keys[i].compare(key, Qt::CaseInsensitive) == 0)
                return int(i + 1);
        return 0;
    }
    QString keyAt(int index) const
    {
        check(index);
        return m_keys[std::size_t(index - 1)];
    }

    void Remove(int index)
    {
        check(index);
        m_items.erase(m_items.begin() + (index - 1));
        m_keys.erase(m_keys.begin() + (index - 1));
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
        m_keys.clear();
    }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    const std::vector<T> &items() const { return m_items; }

private:
    void check(int index) const
    {
        if (index < 1 || index > Count())
            raiseSubscript(QStringLiteral("Collection"));
    }

    std::vector<T> m_items;
    std::vector<QString> m_keys;
};

} // namespace vantor
