#include "player/SwfAvm1Object.h"

#include "player/SwfAvm1CaseFold.h"
#include "player/SwfTextFormat.h"

namespace vantor {

SwfAvm1Object::SwfAvm1Object(Kind k, SwfAvm1Object *prototype, const bool *caseBlind)
    : kind(k), proto(prototype), m_caseBlind(caseBlind)
{
}

SwfAvm1Object::~SwfAvm1Object() = default;

void SwfAvm1Object::makeCurrent(bool blind) const
{
    const int flag = blind ? BlindIndex : ExactIndex;
    if (m_current & flag)
        return;
    QHash<QString, int> &index = blind ? m_blindIndex : m_index;
    index.clear();
    for (int i = 0; i < m_props.size(); ++i) {
        const QString key = blind ? swfAvm1FoldCase(m_props[i].name) : m_props[i].name;
        if (!index.contains(key))
            index.insert(key, i);
    }
    m_current |= flag;
}

int SwfAvm1Object::indexOf(const QString &name) const
{
    const bool blind = *m_caseBlind;
    makeCurrent(blind);
    const QHash<QString, int> &index = blind ? m_blindIndex : m_index;
    const auto it = index.constFind(blind ? swfAvm1FoldCase(name) : name);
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
    if (m_current & ExactIndex)
        m_index.insert(name, at);
    if (m_current & BlindIndex) {
        const QString folded = swfAvm1FoldCase(name);
        if (!m_blindIndex.contains(folded))
            m_blindIndex.insert(folded, at);
    }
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
    reindex();
    watches.clear();
}

void SwfAvm1Object::reindex()
{
    // Rebuilt at the next look-up.
    m_index.clear();
    m_blindIndex.clear();
    m_current = 0;
}

} // namespace vantor
