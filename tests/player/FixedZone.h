#pragma once
// The clock's zone set five hours and three quarters ahead of UTC for as long
// as a test needs it, then given back: local time and UTC differ by a part of
// an hour, whatever zone the machine is in. The zone is read again each time.
#include "ScopedEnvironment.h"

#include <QByteArray>

#include <ctime>
#include <optional>

namespace avm1test {

class FixedZone {
public:
    FixedZone() { tzset(); }
    ~FixedZone()
    {
        m_zone.reset();
        tzset();
    }
    FixedZone(const FixedZone &) = delete;
    FixedZone &operator=(const FixedZone &) = delete;

private:
    std::optional<vantor::testing::ScopedEnvironment> m_zone{std::in_place, "TZ", QByteArray("<+0545>-05:45")};
};

} // namespace avm1test
