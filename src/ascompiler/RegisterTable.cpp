#include "ascompiler/RegisterTable.h"


namespace vantor::asc {

int RegisterTable::findHashed(const QString &name) const
{
    return m_index.value(name, 0);
}

void RegisterTable::insert(const QString &name, int reg)
{
    constexpr std::size_t kUsualCount = 8; // one request for most functions
    if (m_entries.empty())
        m_entries.reserve(kUsualCount);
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
