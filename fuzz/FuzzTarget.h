#pragma once
// One fuzz target: a function over arbitrary bytes that must return (no
// crash, no hang, no unbounded allocation) whatever the bytes hold.
//
//   VANTOR_FUZZ_TARGET(csv) { ... data, size ... return 0; }
//
// defines the function and registers it under its name, so that test_fuzz
// replays fuzz/<name>/seeds and fuzz/<name>/regressions through it on every
// build. Compiled into a libFuzzer program (VANTOR_FUZZ_ENTRY defined), the
// same function is also the program's LLVMFuzzerTestOneInput.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantor::fuzz {

using TargetFunction = int (*)(const std::uint8_t *data, std::size_t size);

struct Target {
    const char *name;
    TargetFunction run;
};

// Every target linked into the program, in no particular order.
inline std::vector<Target> &targets()
{
    static std::vector<Target> all;
    return all;
}

struct Registration {
    Registration(const char *name, TargetFunction run) { targets().push_back({name, run}); }
};

} // namespace vantor::fuzz

#ifdef VANTOR_FUZZ_ENTRY
#define VANTOR_FUZZ_ENTRY_POINT(name)                                                                        \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)                        \
    {                                                                                                        \
        return vantorFuzz_##name(data, size);                                                                \
    }
#else
#define VANTOR_FUZZ_ENTRY_POINT(name)
#endif

#define VANTOR_FUZZ_TARGET(name)                                                                             \
    int vantorFuzz_##name(const std::uint8_t *data, std::size_t size);                                       \
    static const ::vantor::fuzz::Registration vantorFuzzRegistration_##name{#name, &vantorFuzz_##name};     \
    VANTOR_FUZZ_ENTRY_POINT(name)                                                                            \
    int vantorFuzz_##name(const std::uint8_t *data, std::size_t size)
