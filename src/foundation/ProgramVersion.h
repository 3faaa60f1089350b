#pragma once
// The program's own version. There is no version resource here, and a
// version read as 0.0.0.0 would make every saved project fail the record
// readers' version gates, so it is a constant.
#include <QString>

namespace vantor {

struct ProgramVersionNumber {
    int major;
    int minor;
    int build;
    int revision;
};

inline constexpr ProgramVersionNumber ProgramVersion{0, 8, 1, 0};

// major.minor.build, and .revision when it is not 0 ("0.8.1").
QString GetVersionString(const ProgramVersionNumber &version = ProgramVersion);

} // namespace vantor
