#pragma once
// The written body of a shape definition (everything after its character
// ID), kept with the parts and versions it was written from. The canvas
// writes the same unchanged shapes into every movie it makes; a body kept
// from the movie before is copied instead of being encoded bit by bit again.
// Only a body that names no other character is kept: a bitmap fill names
// its bitmap by an ID that each movie gives anew.
#include "swf/SWFFill.h"

#include <QByteArray>

namespace vantor {

class clsSWFTShapeRecords;

class ShapeBodyBytes {
public:
    // What a body is written from besides the parts' contents, which do not
    // change while the parts are kept.
    struct Source {
        const clsSWFTShapeRecords *records = nullptr;
        const SWFFillStyles *fills = nullptr;
        const SWFLineStyles *lines = nullptr;
        int shapeVersion = 0;
        bool nonScalingStrokes = false, scalingStrokes = false;
        int writtenVersion = 0; // the buffer's target version, which the styles follow
        bool operator==(const Source &) const = default;
    };

    // The body written from this source, none when it was not kept.
    const QByteArray *find(const Source &source) const;
    void keep(const Source &source, QByteArray bytes);

    // Whether a body of these styles may be kept: every fill and line fill
    // is a style whose body names no character.
    static bool Keepable(const SWFFillStyles &fills, const SWFLineStyles &lines);

private:
    Source m_source;
    QByteArray m_bytes;
    bool m_kept = false;
};

} // namespace vantor
