#pragma once
// Owns every object of one movie's scripts. Collection marks from the roots
// the runner names and from every object that stands for a living clip, and
// runs only between scripts (never while a stack holds raw pointers).
#include "player/SwfAvm1Object.h"

#include <vector>

namespace vantor {

class SwfAvm1Heap {
public:
    // More objects than this and the script is stopped.
    static constexpr size_t MaxObjects = 1000000;

    explicit SwfAvm1Heap(bool caseBlind) : m_caseBlind(caseBlind) {}
    ~SwfAvm1Heap();
    SwfAvm1Heap(const SwfAvm1Heap &) = delete;
    SwfAvm1Heap &operator=(const SwfAvm1Heap &) = delete;

    SwfAvm1Object *make(SwfAvm1Object::Kind kind, SwfAvm1Object *proto);
    bool exhausted() const { return m_objects.size() >= MaxObjects; }
    size_t size() const { return m_objects.size(); }
    // Whether names are compared case-blind: as the running code's movie
    // version says (below SWF 7), asked anew by every object at each look-up,
    // so movies of different versions loaded into each other each keep their rule.
    bool caseBlind() const { return m_caseBlind; }
    void setCaseBlind(bool blind) { m_caseBlind = blind; }

    void collect(const QVector<SwfAvm1Object *> &roots);

private:
    std::vector<std::unique_ptr<SwfAvm1Object>> m_objects;
    bool m_caseBlind;
};

} // namespace vantor
