#include "ascompiler/RegisterTable.h"

#include <cstring>

namespace vantor::asc {

int RegisterTable::find(const QString &name) const
{
    if (!m_index.isEmpty())
        return m_index.value(name, 0);
    for (const auto &[text, reg] : m_entries)
        if (text.size() == name.size()
            && (text.constData() == name.constData()
                || std::memcmp(text.constData(), name.constData(), size_t(name.size()) * sizeof(QChar)) == 0))
            return reg;
    return 0;
}

void RegisterTable::insert(const QString &name, int reg)
{
    m_entries.emplace_back(name, reg);
    if (m_entries.size() > kListedOnly) {
        if (m_index.isEmpty())
            for (const auto &[text, r] : m_entries)
                m_index.insert(text, r);
        else
            m_index.insert(name, reg);
    }
}

} // namespace vantor::asc
