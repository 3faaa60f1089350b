#pragma once
// The error number a call raises, for tables of failing cases.
#include "foundation/VantorError.h"

#include <functional>

namespace vantor::test {

// The number of the VantorError the call raises, 0 when it returns.
inline int errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const VantorError &e) {
        return e.number();
    }
    return 0;
}

} // namespace vantor::test
