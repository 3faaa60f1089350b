/*
 * Hands out a symbol's compiled shape records, reusing those of an earlier call while image and
 * line options match. Kept looks an entry up by image address and join choice, then checks the
 * image and the options before it trusts the entry; otherwise it compiles anew and stores the
 * result in a map that lasts as long as the program.
 */
#include "authoring/VectorShapeCache.h"

#include "import/vector/clsVectorData.h"
#include "model/library/clsPropertyVector.h"
#include "swf/ShapeBodyBytes.h"
#include "swf/mdlSWFTag.h"

namespace vantor {

namespace {
// Beyond this many kept images the entries of images no symbol holds any
// more are let go (and all of them, should that not be enough).
constexpr std::size_t MaxEntries = 4096;
constexpr int LineOptionsFromVersion = 8;
} // namespace

std::unordered_map<VectorShapeCache::Key, VectorShapeCache::Entry, VectorShapeCache::KeyHash> &
VectorShapeCache::entries()
{
    static std::unordered_map<Key, Entry, KeyHash> kept;
    return kept;
}

VectorShapeCache::Options VectorShapeCache::optionsOf(const clsPropertyVector &definition, bool joinStyles)
{
    Options o;
    o.joinStyles = joinStyles;
    o.lineMode = definition.blLineOption() && TargetSWFVersion() >= LineOptionsFromVersion;
    // Without line mode the fields keep their defaults, so a change to an option that is not in
    // use does not discard the entry.
    if (o.lineMode) {
        o.noLineScale = definition.blNoLineScale();
        o.pixelHinting = definition.blPixelHinting();
        o.capStyle = definition.CapStyle();
        o.joinStyle = definition.JoinStyle();
        o.miterLimit = definition.MiterLimit();
    }
    return o;
}

VectorShapeCache::Shape VectorShapeCache::Kept(const clsPropertyVector &definition, bool joinStyles)
{
    const std::shared_ptr<clsVectorData> &image = definition.inVector();
    if (!image)
        return Shape{definition.inVector2(joinStyles), nullptr};
    auto &kept = entries();
    const Key key{image.get(), joinStyles};
    const Options options = optionsOf(definition, joinStyles);
    const auto it = kept.find(key);
    // A new image can get the address of a freed one; the weak pointer tells them apart.
    if (it != kept.end() && it->second.image.lock() == image && it->second.options == options)
        return it->second.shape;
    const Shape shape{definition.inVector2(joinStyles), std::make_shared<ShapeBodyBytes>()};
    // Replacing an entry adds none, so the limit is not checked.
    if (it != kept.end()) {
        it->second = Entry{image, options, shape};
        return shape;
    }
    if (kept.size() >= MaxEntries) {
        std::erase_if(kept, [](const auto &entry) { return entry.second.image.expired(); });
        if (kept.size() >= MaxEntries)
            kept.clear();
    }
    kept.emplace(key, Entry{image, options, shape});
    return shape;
}

} // namespace vantor
