#pragma once
// The process's resident memory as the system counts it, for the tests and
// benchmarks that measure what a piece of work takes beside its input.
#include <QtGlobal>

#include <fstream>
#include <malloc.h>
#include <string>

namespace vantor::test {

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in bytes, -1 where the
// system does not tell it.
inline qint64 statusBytes(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(std::string(key).size())) * 1024;
    return -1;
}

inline qint64 residentBytes()
{
    return statusBytes("VmRSS:");
}

// The highest resident size since the last startPeak().
inline qint64 peakResidentBytes()
{
    return statusBytes("VmHWM:");
}

// Gives the heap's free memory back and starts the peak again from here;
// answers the resident size the peak is then measured above.
inline qint64 startPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return residentBytes();
}

} // namespace vantor::test
