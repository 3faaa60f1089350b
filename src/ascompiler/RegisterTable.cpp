#include "ascompiler/RegisterTable.h"


namespace vantor::asc {

int RegisterTable::findHashed(const QString &name) const
{
    return m_index.value(name, 0);
}

void RegisterTable::insert(const QString &name, int reg)
{
    m_entries.emplace_back(name, reg);
    if (std::size_t(m_entries.size()) > kListedOnly) {
        if (m_index.isEmpty())
            for (const auto &[text, r] : m_entries)
                m_index.insert(text, r);
        else
            m_index.insert(name, reg);
    }
}

} // namespace vantor::asc
