#pragma once
// The versions of the outside libraries the platform layer is built on, as
// the libraries report them at run time where they can (the version window
// lists them).
#include <QString>
#include <vector>

namespace vantor::platform {

struct LibraryVersion {
    QString name;
    QString version;
};

// FreeType, mpg123 and FluidSynth, in this order.
std::vector<LibraryVersion> libraryVersions();

} // namespace vantor::platform
