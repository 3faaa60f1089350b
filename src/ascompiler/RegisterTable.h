#pragma once
// The registers a function keeps its names in: a handful as a rule, looked
// up for every name the body reads or writes. A short list compared by
// length first beats hashing the name; a long one gets a hash as well.
#include <QHash>
#include <QString>
#include <QVarLengthArray>

#include <utility>
#include <vector>

namespace vantor::asc {

class RegisterTable {
public:
    // The register of name, 0 when it has none. Inline: it runs for every
    // name a function's code reads or writes.
    int find(const QString &name) const
    {
        if (!m_index.isEmpty())
            return findHashed(name);
        for (const auto &[text, reg] : m_entries)
            if (text.size() == name.size() && (text.constData() == name.constData() || sameChars(text, name)))
                return reg;
        return 0;
    }
    bool contains(const QString &name) const { return find(name) != 0; }
    // name must not be in the table yet; reg is above 0.
    void insert(const QString &name, int reg);

private:
    int findHashed(const QString &name) const;
    // Names are short: a loop beats a call to compare them.
    static bool sameChars(const QString &a, const QString &b)
    {
        const QChar *x = a.constData();
        const QChar *y = b.constData();
        for (qsizetype i = 0; i < a.size(); ++i)
            if (x[i] != y[i])
                return false;
        return true;
    }

    static constexpr std::size_t kListedOnly = 16;
    static constexpr qsizetype kUsualCount = 8; // held in place for most functions
    QVarLengthArray<std::pair<QString, int>, kUsualCount> m_entries;
    QHash<QString, int> m_index; // filled once the list is longer than kListedOnly
};

} // namespace vantor::asc
