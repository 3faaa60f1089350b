#include "platform/FaceTraits.h"

#include "platform/GlyphOutlines.h"
#include "platform/RegularFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <QFile>

namespace vantor::fonts {

namespace {

// The letters whose advances tell a fixed-pitch face: printable ASCII, the
// text a monospaced field is set in.
constexpr FT_ULong kFirstPrintable = 0x20;
constexpr FT_ULong kLastPrintable = 0x7E;
// Fewer letters than this in the face say nothing of its pitch.
constexpr int kFewestPrintables = 52;

// PANOSE: the first digit names Latin text faces, the second their serifs.
constexpr int kPanoseLatinText = 2;
constexpr int kPanoseFirstSerif = 2;  // cove … rounded
constexpr int kPanoseLastSerif = 10;
constexpr int kPanoseFirstSans = 11;  // normal, obtuse, perpendicular sans
constexpr int kPanoseLastSans = 13;

bool advancesAlike(FT_Face face)
{
    FT_Fixed first = -1;
    int seen = 0;
    for (FT_ULong ch = kFirstPrintable; ch <= kLastPrintable; ++ch) {
        const FT_UInt glyph = FT_Get_Char_Index(face, ch);
        FT_Fixed advance = 0;
        if (glyph == 0 || FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
            continue;
        if (first < 0)
            first = advance;
        else if (advance != first)
            return false;
        ++seen;
    }
    return seen >= kFewestPrintables;
}

FaceTraits::Serifs serifsOf(FT_Face face)
{
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (!os2 || os2->version == 0xFFFF || os2->panose[0] != kPanoseLatinText)
        return FaceTraits::Serifs::Unknown;
    const int style = os2->panose[1];
    if (style >= kPanoseFirstSerif && style <= kPanoseLastSerif)
        return FaceTraits::Serifs::Serif;
    if (style >= kPanoseFirstSans && style <= kPanoseLastSans)
        return FaceTraits::Serifs::Sans;
    return FaceTraits::Serifs::Unknown;
}

} // namespace

FaceTraits FaceTraits::of(const FaceMatch &match)
{
    FaceTraits traits;
    traits.fixedPitch = match.listedFixedPitch;
    // Read through the bounded reader of outside files, as the outlines are.
    const FileBytes read = readRegularFile(QFile::decodeName(match.file), kMaxFontFileBytes);
    FT_Library library = nullptr;
    if (!read.ok() || FT_Init_FreeType(&library) != 0)
        return traits;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte *>(read.bytes.constData()),
                           FT_Long(read.bytes.size()), FT_Long(match.index), &face)
        == 0) {
        traits.fixedPitch = traits.fixedPitch || advancesAlike(face);
        traits.serifs = serifsOf(face);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return traits;
}

} // namespace vantor::fonts
