#include "player/SwfAvm1Object.h"

#include "player/SwfAvm1CaseFold.h"
#include "player/SwfTextFormat.h"

namespace vantor {

SwfAvm1Object::SwfAvm1Object(Kind k, SwfAvm1Object *prototype, bool caseBlind)
    : kind(k), proto(prototype), m_caseBlind(caseBlind)
{
}

SwfAvm1Object::~SwfAvm1Object() = default;

QString SwfAvm1Object::key(const QString &name) const
{
    return m_caseBlind ? swfAvm1FoldCase(name) : name;
}

SwfAvm1Object::Property *SwfAvm1Object::find(const QString &name)
{
    const auto it = m_index.constFind(key(name));
    return it == m_index.cend() ? nullptr : &m_props[it.value()];
}

const SwfAvm1Object::Property *SwfAvm1Object::find(const QString &name) const
{
    const auto it = m_index.constFind(key(name));
    return it == m_index.cend() ? nullptr : &m_props[it.value()];
}

SwfAvm1Object::Property &SwfAvm1Object::set(const QString &name, const SwfAvm1Value &value, int flags)
{
    if (Property *p = find(name)) {
        p->value = value;
        return *p;
    }
    m_index.insert(key(name), int(m_props.size()));
    m_props.append(Property{name, value, flags, nullptr, nullptr});
    return m_props.last();
}

bool SwfAvm1Object::remove(const QString &name)
{
    const auto it = m_index.constFind(key(name));
    if (it == m_index.cend())
        return false;
    if (m_props[it.value()].flags & DontDelete)
        return false;
    m_props.removeAt(it.value());
    reindex();
    return true;
}

void SwfAvm1Object::clearProperties()
{
    m_props.clear();
    m_index.clear();
    watches.clear();
}

void SwfAvm1Object::reindex()
{
    m_index.clear();
    for (int i = 0; i < m_props.size(); ++i)
        m_index.insert(key(m_props[i].name), i);
}

} // namespace vantor
