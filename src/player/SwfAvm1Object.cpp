#include "player/SwfAvm1Object.h"

#include "player/SwfAvm1CaseFold.h"
#include "player/SwfTextFormat.h"

namespace vantor {

SwfAvm1Object::SwfAvm1Object(Kind k, SwfAvm1Object *prototype, const bool *caseBlind)
    : kind(k), proto(prototype), m_caseBlind(caseBlind)
{
}

SwfAvm1Object::~SwfAvm1Object() = default;

int SwfAvm1Object::indexOf(const QString &name) const
{
    const QHash<QString, int> &index = *m_caseBlind ? m_blindIndex : m_index;
    const auto it = index.constFind(*m_caseBlind ? swfAvm1FoldCase(name) : name);
    return it == index.cend() ? -1 : it.value();
}

SwfAvm1Object::Property *SwfAvm1Object::find(const QString &name)
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &m_props[i];
}

const SwfAvm1Object::Property *SwfAvm1Object::find(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &m_props[i];
}

SwfAvm1Object::Property &SwfAvm1Object::set(const QString &name, const SwfAvm1Value &value, int flags)
{
    if (Property *p = find(name)) {
        p->value = value;
        return *p;
    }
    const int at = int(m_props.size());
    m_index.insert(name, at);
    const QString folded = swfAvm1FoldCase(name);
    if (!m_blindIndex.contains(folded))
        m_blindIndex.insert(folded, at);
    m_props.append(Property{name, value, flags, nullptr, nullptr});
    return m_props.last();
}

bool SwfAvm1Object::remove(const QString &name)
{
    const int i = indexOf(name);
    if (i < 0)
        return false;
    if (m_props[i].flags & DontDelete)
        return false;
    m_props.removeAt(i);
    reindex();
    return true;
}

void SwfAvm1Object::clearProperties()
{
    m_props.clear();
    m_index.clear();
    m_blindIndex.clear();
    watches.clear();
}

void SwfAvm1Object::reindex()
{
    m_index.clear();
    m_blindIndex.clear();
    for (int i = 0; i < m_props.size(); ++i) {
        m_index.insert(m_props[i].name, i);
        const QString folded = swfAvm1FoldCase(m_props[i].name);
        if (!m_blindIndex.contains(folded))
            m_blindIndex.insert(folded, i);
    }
}

} // namespace vantor
