#pragma once
// A symbol's 9-slice setting (whether it scales by nine cells, and the
// rectangle of the middle cell), which few symbols have: held a pointer's
// width away and made only when set to other than the default, since a
// library may hold a million sprites or buttons.
#include "foundation/ValueTypes.h"
#include "model/timeline/ModelRevision.h"

#include <memory>

namespace vantor {

class Scale9Setting {
public:
    Scale9Setting() = default;
    Scale9Setting(const Scale9Setting &other) { *this = other; }
    Scale9Setting &operator=(const Scale9Setting &other)
    {
        ModelRevision::Step();
        if (this != &other)
            m_set = other.m_set ? std::make_unique<Set>(*other.m_set) : nullptr;
        return *this;
    }

    bool on() const { return m_set && m_set->on; }
    void setOn(bool v)
    {
        ModelRevision::Step();
        if (v || m_set)
            made().on = v;
    }
    // Left, top, right, bottom in twips.
    RECT rect() const { return m_set ? m_set->rect : RECT{}; }
    void setRect(const RECT &r)
    {
        ModelRevision::Step();
        if (m_set || !(r == RECT{}))
            made().rect = r;
    }

private:
    struct Set {
        RECT rect{};
        bool on = false;
    };
    Set &made()
    {
        if (!m_set)
            m_set = std::make_unique<Set>();
        return *m_set;
    }

    std::unique_ptr<Set> m_set;
};

} // namespace vantor
