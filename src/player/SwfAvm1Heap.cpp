#include "player/SwfAvm1Heap.h"

#include "player/SwfDisplayList.h"
#include "player/SwfTextField.h"

namespace vantor {

SwfAvm1Heap::~SwfAvm1Heap()
{
    // Clips that outlive the scripts must not point back at freed objects.
    for (auto &o : m_objects) {
        if (o->clip && o->clip->script == o.get())
            o->clip->script = nullptr;
        if (o->textField && o->textField->script == o.get())
            o->textField->script = nullptr;
    }
}

SwfAvm1Object *SwfAvm1Heap::make(SwfAvm1Object::Kind kind, SwfAvm1Object *proto)
{
    m_objects.push_back(std::make_unique<SwfAvm1Object>(kind, proto, &m_caseBlind));
    return m_objects.back().get();
}

void SwfAvm1Heap::collect(const QVector<SwfAvm1Object *> &roots)
{
    // An explicit stack: long chains of objects must not exhaust the C++ one.
    std::vector<SwfAvm1Object *> work(roots.begin(), roots.end());
    for (auto &o : m_objects) {
        o->marked = false;
        if (o->clip || o->textField)
            work.push_back(o.get());
    }
    auto value = [&](const SwfAvm1Value &v) {
        if (v.o)
            work.push_back(v.o);
    };
    while (!work.empty()) {
        SwfAvm1Object *o = work.back();
        work.pop_back();
        if (!o || o->marked)
            continue;
        o->marked = true;
        work.push_back(o->proto);
        for (const auto &p : o->properties()) {
            value(p.value);
            work.push_back(p.getter);
            work.push_back(p.setter);
        }
        for (const auto &e : o->elements)
            value(e);
        value(o->primitive);
        if (o->script) {
            for (SwfAvm1Object *s : o->script->scope)
                work.push_back(s);
            work.push_back(o->script->definedOn);
        }
        for (SwfAvm1Object *i : o->interfaces)
            work.push_back(i);
        for (const auto &w : o->watches) {
            work.push_back(w.callback);
            value(w.data);
        }
        if (o->state)
            o->state->references(work);
        if (o->textField) {
            value(o->textField->styleSheet);
            value(o->textField->filters);
        }
        if (o->xml) {
            work.push_back(o->xml->attributes);
            work.push_back(o->xml->childNodes);
        }
    }
    std::erase_if(m_objects, [](const std::unique_ptr<SwfAvm1Object> &o) { return !o->marked; });
}

} // namespace vantor
