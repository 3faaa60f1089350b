#pragma once
// The writers of the style records SWFStyleRecords reads: GRADIENT and
// FOCALGRADIENT, FILLSTYLE, LINESTYLE and LINESTYLE2, and the morph pairs
// of DefineMorphShape and DefineMorphShape2 (MORPHFILLSTYLE,
// MORPHLINESTYLE, MORPHLINESTYLE2). One writer per record; the movie
// writer's style classes write through them.
//
// Like the writers of SWFRecordWriter, each packs its record from a byte
// boundary into room the caller has made (the record's ...BytesMax bytes)
// and returns the number of bits written, always whole bytes.
#include "swf/format/SWFRecordWriter.h"

namespace vantor::swfrecord {

// The first shape versions with RGBA colours (DefineShape3) and with
// LINESTYLE2 (DefineShape4), and the morph version with MORPHLINESTYLE2.
constexpr int RGBAShapeVersion = 3, LineStyle2ShapeVersion = 4, LineStyle2MorphVersion = 2;
// A gradient's stop count is a 4-bit field.
constexpr int GradientStopsMax = 15;
constexpr int GradientStopBytes = 1 + RGBABytes;
constexpr int FocalPointBytes = 2;
constexpr int GradientBytesMax = 1 + GradientStopsMax * GradientStopBytes + FocalPointBytes;
constexpr int FillStyleBytesMax = 1 + MatrixBytesMax + GradientBytesMax;
constexpr int MorphFillStyleBytesMax = 1 + 2 * MatrixBytesMax + 2 * GradientBytesMax;
// Width, the LINESTYLE2 flags and miter limit factor, then a fill or colour.
constexpr int LineStyleBytesMax = 2 + 2 + 2 + FillStyleBytesMax;
constexpr int MorphLineStyleBytesMax = 2 * 2 + 2 + 2 + MorphFillStyleBytesMax;

// GRADIENT, or FOCALGRADIENT with its focal point: the spread and
// interpolation modes and at most GradientStopsMax stops, each colour as
// the shape version has it (RGB before DefineShape3, RGBA from it).
int writeGradient(uint8_t *at, const SWFGradientRecord &g, int shapeVersion, bool focal);

// One FILLSTYLE of a shape of the given version (1 to 4); the type says
// which fields follow. parts: the parts of its MATRIX (gradient and bitmap
// fills).
// Inline for the solid fills most shapes hold; the others are written by
// writeMatrixFillStyle.
int writeMatrixFillStyle(uint8_t *at, const SWFFillStyleRecord &f, int shapeVersion, SWFMatrixParts parts);
inline int writeFillStyle(uint8_t *at, const SWFFillStyleRecord &f, int shapeVersion, SWFMatrixParts parts = {})
{
    if (f.isGradient() || f.isBitmap())
        return writeMatrixFillStyle(at, f, shapeVersion, parts);
    at[0] = uint8_t(f.type);
    return 8 + (shapeVersion >= RGBAShapeVersion ? writeRGBA(at + 1, f.colour) : writeRGB(at + 1, f.colour));
}

// LINESTYLE (versions 1 to 3: width and colour) or LINESTYLE2 (version 4:
// width, the caps, join and flags, the miter limit factor where
// hasMiterLimit says, which the reader sets for a miter join, then the fill
// with hasFill or else the RGBA colour). fillParts: the parts of the fill's
// MATRIX.
int writeLineStyle(uint8_t *at, const SWFLineStyleRecord &l, int shapeVersion, SWFMatrixParts fillParts = {});

// The LINESTYLE2 flags, from the start cap to the end cap, and the miter
// limit factor where hasMiterLimit says: what follows the width (or, in a
// morph pair, the widths) before the fill or colour.
constexpr int LineStyle2FlagsBytesMax = 2 + 2;
int writeLineStyle2Flags(uint8_t *at, const SWFLineStyleRecord &l);

// A MORPHFILLSTYLE: the start's type (the end's is not written), then
// each field as a start and end pair; a morph gradient's modes are the
// start's, its stops as many as the shorter gradient has (at most
// GradientStopsMax). The colours are RGBA.
int writeMorphFillStyle(uint8_t *at, const SWFFillStyleRecord &start, const SWFFillStyleRecord &end,
                        SWFMatrixParts startParts = {}, SWFMatrixParts endParts = {});

// MORPHLINESTYLE (morph version 1: the widths, then the colours) or
// MORPHLINESTYLE2 (version 2: the widths, the start's flags and miter limit
// factor, then the fill pair where the start has a fill, else the colours).
int writeMorphLineStyle(uint8_t *at, int morphVersion, const SWFLineStyleRecord &start,
                        const SWFLineStyleRecord &end, SWFMatrixParts startParts = {},
                        SWFMatrixParts endParts = {});

} // namespace vantor::swfrecord
