#pragma once
// The shape records a vector symbol compiles to (clsPropertyVector::inVector2),
// kept from one movie to the next: the canvas compiles every shown symbol
// for every redraw, and the records of an unchanged symbol come out the
// same each time. An image's shapes are never edited where they lie (a new
// image replaces them), so an entry holds while the image it was made from
// is the symbol's and the line options it was made under are unchanged.
#include <QtGlobal>

#include <memory>
#include <unordered_map>

namespace vantor {

class clsPropertyVector;
class clsVectorData;
class clsVectorData2;
class ShapeBodyBytes;

class VectorShapeCache {
public:
    // The records and, while they are kept, the written body their shape
    // definitions share (none for records made afresh each time).
    struct Shape {
        std::shared_ptr<clsVectorData2> records;
        std::shared_ptr<ShapeBodyBytes> body;
    };
    // The records of the definition's image with its line options (and the
    // target version) of now: the kept ones when nothing they came from
    // changed, else made anew and kept.
    static Shape Kept(const clsPropertyVector &definition, bool joinStyles);

private:
    // What the records are made from besides the image.
    struct Options {
        bool joinStyles = false;
        bool lineMode = false;
        bool noLineScale = false, pixelHinting = false;
        qint32 capStyle = 0, joinStyle = 0, miterLimit = 0;
        bool operator==(const Options &) const = default;
    };
    struct Entry {
        std::weak_ptr<clsVectorData> image;
        Options options;
        Shape shape;
    };
    static Options optionsOf(const clsPropertyVector &definition, bool joinStyles);
    // By the image and the join choice (a definition compiles both ways).
    using Key = std::pair<const clsVectorData *, bool>;
    struct KeyHash {
        std::size_t operator()(const Key &k) const
        {
            return std::hash<const void *>()(k.first) ^ std::size_t(k.second);
        }
    };
    static std::unordered_map<Key, Entry, KeyHash> &entries();
};

} // namespace vantor
