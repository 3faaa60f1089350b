#include "ascompiler/RegisterTable.h"

namespace vantor::asc {

int RegisterTable::find(const QString &name) const
{
    if (!m_index.isEmpty())
        return m_index.value(name, 0);
    for (const auto &[text, reg] : m_entries)
        if (text.size() == name.size() && QStringView(text) == name)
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
