#include "platform/LibraryVersions.h"

#include <fluidsynth.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#ifndef VANTOR_MPG123_VERSION
#define VANTOR_MPG123_VERSION ""
#endif

namespace vantor::platform {

namespace {
QString freeTypeVersion()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return QStringLiteral("%1.%2.%3").arg(FREETYPE_MAJOR).arg(FREETYPE_MINOR).arg(FREETYPE_PATCH);
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    FT_Done_FreeType(library);
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}
} // namespace

std::vector<LibraryVersion> libraryVersions()
{
    // mpg123 reports no release of its own; the build records the one it
    // was configured against.
    return {{QStringLiteral("FreeType"), freeTypeVersion()},
            {QStringLiteral("mpg123"), QString::fromLatin1(VANTOR_MPG123_VERSION)},
            {QStringLiteral("FluidSynth"), QString::fromLatin1(fluid_version_str())}};
}

} // namespace vantor::platform
