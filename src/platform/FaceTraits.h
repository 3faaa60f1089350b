#pragma once
// What a face's own data says of its kind, for choosing a stand-in of the
// kind asked: whether its letters all advance alike (fontconfig lists no
// spacing for many fixed-pitch faces whose accents or symbols are wider, so
// the advances of the printable ASCII letters decide), and whether its design
// classification (PANOSE, in the OpenType OS/2 table) calls it serif or sans.
#include "platform/FontLookup.h"

namespace vantor::fonts {

class FaceTraits {
public:
    enum class Serifs { Unknown, Serif, Sans };

    bool fixedPitch = false;
    Serifs serifs = Serifs::Unknown;

    // The traits of a matched face, read from its file (a file that cannot
    // be read or holds no face has none: proportional, unknown serifs).
    static FaceTraits of(const FaceMatch &face);
};

} // namespace vantor::fonts
