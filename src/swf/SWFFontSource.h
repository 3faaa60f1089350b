#pragma once
// What a movie needs of the project's embedded fonts: their number (IDs 1 to
// the count belong to them), the font object's key and first-use frame, and
// the DefineFont tag of a used font. The font administration implements it.
#include "swf/clsSWFTag.h"

#include <QString>

namespace vantor {

class SWFFontSource {
public:
    virtual ~SWFFontSource() = default;

    virtual int FontCount() const = 0;
    // The key of the font at 1-based index i ("Face_BoIt").
    virtual QString FontName(int i) const = 0;
    // The first frame a text uses the font in, 0 when none.
    virtual int AuthorFrame(int i) const = 0;
    // Keeps the smallest non-zero frame it is given.
    virtual void SetAuthorFrame(int i, int frame) = 0;
    virtual void InitAuthorFrame() = 0;
    // A DefineFont2 of the font at index i as character ID i.
    virtual SWFTagPtr NewDefineFont(int i, const QString &name, bool bold, bool italic,
                                    int fontLeading, int fontCharSpace) = 0;
};

} // namespace vantor
