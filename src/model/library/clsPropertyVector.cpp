/*
 * Holds a vector symbol's settings and turns its image into shapes that a movie can take. The
 * conversions, of one shape or of all parts of the image, first decide whether the definition's
 * line settings replace those of the image. They then replay the records into a new shape, which
 * works out its pen width and bounds afresh. Two images are compared for morphing by counts first
 * and items after, and the result code can be put into words. The preview joins the parts, places
 * them in a small movie and writes it to a file.
 */
#include "model/library/clsPropertyVector.h"
#include "model/timeline/ModelRevision.h"
#include "model/library/SymbolPreviewFile.h"

#include "model/timeline/RecordCells.h"
#include "foundation/AppFolder.h"
#include "import/vector/clsVectorData.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTShapeCurveEdge.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/format/SWFTwips.h"

namespace vantor {

qint32 clsPropertyVector::ShapeCount() const
{
    return m_vector && m_vector->colShapeData ? m_vector->colShapeData->Count() : 0;
}

QString clsPropertyVector::TypeText() const { return QStringLiteral("ﾍﾞｸﾀ"); }

qint32 clsPropertyVector::MorphIndex() const { return m_morph ? m_morph->Index() : 0; }
qint32 clsPropertyVector::MorphID() const { return m_morph ? m_morph->ID() : 0; }

// Corners are numbered 0 to 3; any other index goes to raiseSubscript, here and in the setter.
POINT clsPropertyVector::CornerPoint(int index) const
{
    if (index < 0 || index > 3)
        raiseSubscript(QStringLiteral("clsPropertyVector"));
    return m_corners[std::size_t(index)];
}

void clsPropertyVector::setCornerPoint(int index, POINT p)
{
    ModelRevision::Step();
    if (index < 0 || index > 3)
        raiseSubscript(QStringLiteral("clsPropertyVector"));
    m_corners[std::size_t(index)] = p;
}

// The width, height, image and morph symbol go along with a copy, though Save writes none of them
// to the record.
void clsPropertyVector::CopyTo(std::shared_ptr<SymbolDefinition> &target) const
{
    ModelRevision::Step();
    auto t = CopyTarget<clsPropertyVector>(target);
    t->m_divide = m_divide;
    t->m_width = m_width;
    t->m_height = m_height;
    t->m_freeTrans = m_freeTrans;
    t->m_corners = m_corners;
    t->m_vector = m_vector;
    t->m_morph = m_morph;
    CopyToLineOption(*t);
}

void clsPropertyVector::CopyToLineOption(clsPropertyVector &target) const
{
    target.m_lineOption = m_lineOption;
    target.m_noLineScale = m_noLineScale;
    target.m_pixelHinting = m_pixelHinting;
    target.m_capStyle = m_capStyle;
    target.m_joinStyle = m_joinStyle;
    target.m_miterLimit = m_miterLimit;
}

void clsPropertyVector::Save(clsCSV &csv) const
{
    using namespace record;
    putBool(csv, m_divide);
    putBool(csv, m_freeTrans);
    for (const POINT &p : m_corners) {
        putInt(csv, p.x);
        putInt(csv, p.y);
    }
    putBool(csv, m_lineOption);
    putBool(csv, m_noLineScale);
    putBool(csv, m_pixelHinting);
    putInt(csv, m_capStyle);
    putInt(csv, m_joinStyle);
    putInt(csv, m_miterLimit);
}

// The reading can stop at two places, after the divide flag and after the corners. An empty cell
// at either ends it, and the members not reached keep their values.
void clsPropertyVector::Load(clsCSV &csv)
{
    ModelRevision::Step();
    using namespace record;
    m_divide = takeBool(csv);
    if (atEmptyCell(csv))
        return;
    m_freeTrans = takeBool(csv);
    for (POINT &p : m_corners) {
        p.x = takeInt(csv);
        p.y = takeInt(csv);
    }
    if (atEmptyCell(csv))
        return;
    m_lineOption = takeBool(csv);
    m_noLineScale = takeBool(csv);
    m_pixelHinting = takeBool(csv);
    m_capStyle = takeInt(csv);
    m_joinStyle = takeInt(csv);
    m_miterLimit = takeInt(csv);
}

namespace {

struct Conversion {
    bool lineMode = false;
    // Borrowed, and read only in line mode; both users build the struct on the stack from their
    // own this.
    const clsPropertyVector *def = nullptr;

    // Outside line mode the source's own style object is handed on, so the result shares it with
    // the image. In line mode a copy is altered instead, with one cap style for both ends and one
    // setting for both scale directions.
    std::shared_ptr<clsSWFTLineStyle> line(const std::shared_ptr<clsSWFTLineStyle> &s) const
    {
        if (!lineMode)
            return s;
        auto c = s->Copy(false);
        c->blNoHScaleFlag = def->blNoLineScale();
        c->blNoVScaleFlag = def->blNoLineScale();
        c->blPixelHintingFlag = def->blPixelHinting();
        c->StartCapStyle = def->CapStyle();
        c->EndCapStyle = def->CapStyle();
        c->JoinStyle = def->JoinStyle();
        c->MiterLimitFactor = def->MiterLimit();
        return c;
    }
    std::shared_ptr<SWFLineStyles> lines(const SWFLineStyles &from) const
    {
        // A new list in either mode, so adding to it leaves the source list alone even where the
        // items are shared. The collections count from 1.
        auto out = std::make_shared<SWFLineStyles>();
        for (int i = 1; i <= from.Count(); ++i)
            out->Add(line(from.Item(i)));
        return out;
    }
};

// Walks a shape's records into the builder, recomputing the pen and both
// bounds. first: the part's first style change, made explicit (and given
// the part's styles when newStyles holds them).
void rebuild(clsSWFTShapeRecords &into, const clsSWFTShapeRecords &from, std::shared_ptr<SWFLineStyles> &current,
             int version, bool explicitFirst, int32_t fillOffset, int32_t lineOffset,
             const std::shared_ptr<SWFFillStyles> &newFills, const std::shared_ptr<SWFLineStyles> &newLines)
{
    bool first = true;
    const auto &records = *from.colShapeRecords();
    for (int i = 1; i <= records.Count(); ++i) {
        const SWFShapeRecordPtr &r = records.Item(i);
        switch (r->RecordType()) {
        case 0: {
            const auto &sc = static_cast<const clsSWFTShapeStyleChange &>(*r);
            auto c = sc.Copy(fillOffset, lineOffset);
            if (first && explicitFirst) {
                // Writing 0 over 0 makes the record state the style outright. In a shape an
                // unstated style runs on from before, so the last fill or line of the previous
                // part would otherwise carry over into this one.
                if (c->FillStyle0() == 0)
                    c->setFillStyle0(0);
                if (c->FillStyle1() == 0)
                    c->setFillStyle1(0);
                if (c->LineStyle() == 0)
                    c->setLineStyle(0);
                // A record with styles of its own keeps them. Testing newFills covers newLines as
                // well, since the callers pass both lists or neither. current is the caller's
                // pointer, so the width lookups that follow use the new list too.
                if (newFills && !sc.hasNewStyles() && (newFills->Count() > 0 || newLines->Count() > 0)) {
                    c->colFillStyles = newFills;
                    c->colLineStyles = newLines;
                    current = newLines;
                }
            }
            first = false;
            // A record that states no line style leaves the pen as it was. Index 0 or one past the
            // list gives width 0: with two styles, index 2 takes the second and index 3 gives 0.
            if (c->StateLineStyle()) {
                const int32_t index = c->LineStyle();
                into.LineWidth = index == 0 || index > current->Count() ? 0 : current->Item(index)->GetLineWidth(version);
            }
            if (c->StateMoveTo())
                into.SetXY(c->MoveX(), c->MoveY());
            into.colShapeRecords()->Add(c);
            break;
        }
        // Edges are redrawn, not copied, so that the new shape measures them with the pen set by
        // the style change before.
        case 17: {
            const auto &e = static_cast<const clsSWFTShapeStraightEdge &>(*r);
            into.DrawLineTo(e.DrawX, e.DrawY);
            break;
        }
        case 16: {
            const auto &e = static_cast<const clsSWFTShapeCurveEdge &>(*r);
            into.DrawCurveTo(e.ControlX, e.ControlY, e.AnchorX, e.AnchorY);
            break;
        }
        default:
            break;
        }
    }
}

// The -1 for a fill without a gradient lets two plain fills compare as equal, yet differs from a
// gradient with an empty colour table.
int gradientCount(const SWFFill &f)
{
    const auto *s = dynamic_cast<const clsSWFTFillStyle *>(&f);
    if (!s || !s->StyleObject())
        return -1;
    const auto *g = dynamic_cast<const clsSWFTFillLinearRadial *>(s->StyleObject().get());
    return g ? int(g->ColorTbl.size()) : -1;
}

} // namespace

std::shared_ptr<clsVectorData2> clsPropertyVector::SetPrmVector2(const clsVectorData2 &shape) const
{
    // Caps, joins and the scaling flags of lines need DefineShape4, which came with SWF 8; hence
    // the test here and the version 4 below.
    Conversion cv{m_lineOption && TargetSWFVersion() >= 8, this};
    const int version = cv.lineMode ? 4 : shape.Ver;
    auto out = std::make_shared<clsVectorData2>();
    std::shared_ptr<SWFLineStyles> current = cv.lines(*shape.colLineStyles);
    // Offsets of 0 and no explicit first record: a single shape has no part before it whose styles
    // could run on.
    rebuild(*out->inSWFTShapeRecords, *shape.inSWFTShapeRecords, current, version, false, 0, 0, nullptr, nullptr);
    out->colFillStyles = shape.colFillStyles;
    out->colLineStyles = current;
    out->Ver = version;
    if (cv.lineMode) {
        out->blUsesNonScalingStrokes = m_noLineScale;
        out->blUsesScalingStrokes = !m_noLineScale;
    } else {
        out->blUsesNonScalingStrokes = shape.blUsesNonScalingStrokes;
        out->blUsesScalingStrokes = shape.blUsesScalingStrokes;
    }
    return out;
}

// When joinStyles is true, each part's first style change brings that part's fill and line lists,
// and the result's own lists stay empty. When false, the lists of all parts are joined in the
// result and the indexes shifted to suit. Without an image the result is an empty shape of version
// 0.
std::shared_ptr<clsVectorData2> clsPropertyVector::inVector2(bool joinStyles) const
{
    Conversion cv{m_lineOption && TargetSWFVersion() >= 8, this};
    auto out = std::make_shared<clsVectorData2>();
    out->Ver = 0;
    out->blUsesNonScalingStrokes = false;
    out->blUsesScalingStrokes = false;
    std::shared_ptr<SWFLineStyles> current = std::make_shared<SWFLineStyles>();
    int32_t fillOffset = 0, lineOffset = 0;
    const int parts = m_vector ? m_vector->colShapeData->Count() : 0;
    for (int p = 1; p <= parts; ++p) {
        const clsVectorData2 &part = *m_vector->colShapeData->Item(p);
        const int version = cv.lineMode ? 4 : part.Ver;
        // One shape has one version, so the highest among the parts wins: parts of 1 and 3 give 3.
        out->Ver = std::max(out->Ver, version);
        out->blUsesNonScalingStrokes = out->blUsesNonScalingStrokes || part.blUsesNonScalingStrokes;
        out->blUsesScalingStrokes = out->blUsesScalingStrokes || part.blUsesScalingStrokes;
        if (joinStyles) {
            auto fills = std::make_shared<SWFFillStyles>();
            for (int i = 1; i <= part.colFillStyles->Count(); ++i)
                fills->Add(part.colFillStyles->Item(i));
            rebuild(*out->inSWFTShapeRecords, *part.inSWFTShapeRecords, current, version, true, 0, 0, fills,
                    cv.lines(*part.colLineStyles));
        } else {
            for (int i = 1; i <= part.colFillStyles->Count(); ++i)
                out->colFillStyles->Add(part.colFillStyles->Item(i));
            for (int i = 1; i <= part.colLineStyles->Count(); ++i)
                out->colLineStyles->Add(cv.line(part.colLineStyles->Item(i)));
            // The part's styles are appended before the rebuild because the pen widths are looked
            // up in the joined list.
            current = out->colLineStyles;
            rebuild(*out->inSWFTShapeRecords, *part.inSWFTShapeRecords, current, version, true, fillOffset,
                    lineOffset, nullptr, nullptr);
            // Moved on only once the part is done. After a first part with 2 fills and 1 line
            // style, the second gets offsets 2 and 1, as its own first fill sits at place 3 of the
            // joined list.
            fillOffset += part.colFillStyles->Count();
            lineOffset += part.colLineStyles->Count();
        }
    }
    if (cv.lineMode) {
        out->blUsesNonScalingStrokes = m_noLineScale;
        out->blUsesScalingStrokes = !m_noLineScale;
    }
    return out;
}

// Returns the first difference found. Counts are compared before items, so that in the loops one
// index is valid for both images.
qint32 clsPropertyVector::CheckMorph(const clsPropertyVector &target) const
{
    // An image whose file could not be read has no shapes to compare.
    if (!m_vector || !target.m_vector)
        return MorphImageMissing;
    const clsVectorData &a = *m_vector, &b = *target.m_vector;
    if (a.colBitmap->Count() != b.colBitmap->Count())
        return MorphFillKind;
    if (a.colShapeData->Count() != b.colShapeData->Count())
        return MorphPathCount;
    for (int i = 1; i <= a.colShapeData->Count(); ++i) {
        const clsVectorData2 &sa = *a.ShapeDataTbl(i), &sb = *b.ShapeDataTbl(i);
        const auto &ra = *sa.inSWFTShapeRecords->colShapeRecords(), &rb = *sb.inSWFTShapeRecords->colShapeRecords();
        if (ra.Count() != rb.Count())
            return MorphAnchorCount;
        if (sa.colFillStyles->Count() != sb.colFillStyles->Count())
            return MorphFillCount;
        if (sa.colLineStyles->Count() != sb.colLineStyles->Count())
            return MorphLineCount;
        for (int k = 1; k <= sa.colFillStyles->Count(); ++k) {
            const SWFFill &fa = *sa.colFillStyles->Item(k), &fb = *sb.colFillStyles->Item(k);
            // A gradient of 2 colours against one of 3 fails here, while a mere difference in
            // colours passes.
            if (fa.FillType() != fb.FillType() || gradientCount(fa) != gradientCount(fb))
                return MorphFillKind;
        }
        // Asks only whether both lines have a fill or both have none, not whether the fills agree.
        if (TargetSWFVersion() >= 8 && sa.Ver > 3)
            for (int k = 1; k <= sa.colLineStyles->Count(); ++k)
                if (bool(sa.colLineStyles->Item(k)->inFillStyle) != bool(sb.colLineStyles->Item(k)->inFillStyle))
                    return MorphLineFill;
        for (int k = 1; k <= ra.Count(); ++k) {
            const SWFShapeRecord &x = *ra.Item(k), &y = *rb.Item(k);
            if (x.RecordType() != y.RecordType())
                return MorphAnchorKind;
            // Edges need only be of the same kind; their coordinates may differ, since a morph
            // moves between them.
            if (x.RecordType() != 0)
                continue;
            const auto &cx = static_cast<const clsSWFTShapeStyleChange &>(x);
            const auto &cy = static_cast<const clsSWFTShapeStyleChange &>(y);
            if (cx.FillStyle0() != cy.FillStyle0() || cx.FillStyle1() != cy.FillStyle1())
                return MorphStyleFill;
            if (cx.LineStyle() != cy.LineStyle())
                return MorphLineKind;
        }
    }
    return MorphPossible;
}

// Two codes share the text about fill kinds, and a code not listed gets the one for something that
// is not a vector image.
QString clsPropertyVector::MorphCheckText(qint32 code)
{
    switch (code) {
    case MorphPossible:
        return QStringLiteral("モーフィング可能");
    case MorphFillCount:
        return QStringLiteral("Error：塗りの数が違います");
    case MorphLineCount:
        return QStringLiteral("Error：線の数が違います");
    case MorphAnchorCount:
        return QStringLiteral("Error：アンカーの数が違います");
    case MorphFillKind:
    case MorphStyleFill:
        return QStringLiteral("Error：塗りの種類が違います");
    case MorphAnchorKind:
        return QStringLiteral("Error：アンカーの種類が違います");
    case MorphLineKind:
        return QStringLiteral("Error：線の種類が違います");
    case MorphLineFill:
        return QStringLiteral("Error：線の塗りの種類が違います");
    case MorphPathCount:
        return QStringLiteral("Error：パスの数が違います");
    case MorphImageMissing:
        return QStringLiteral("Error：ファイルの読み込みに失敗しました。");
    default:
        return QStringLiteral("Error：ベクタ画像ではありません");
    }
}

QString clsPropertyVector::PreviewPath()
{
    return SymbolPreviewPath();
}

// The bounds go in and out. Four zeros ask for a page of the definition's own size and stay zero;
// other bounds are widened to take in the shape and handed back, so that calls in turn can build
// up a common frame.
void clsPropertyVector::PreView(qint32 &xmin, qint32 &xmax, qint32 &ymin, qint32 &ymax) const
{
    clsSWFAdmin movie;
    movie.FrameRate = 24;
    if (m_vector)
        for (int i = 1; i <= m_vector->colBitmap->Count(); ++i) {
            // Filed with the movie's other characters, so that every ID is
            // its position there and the shape after them is found when placed.
            const auto &bitmap = m_vector->colBitmap->Item(i);
            movie.AddDefineObj(bitmap);
            movie.AddTag(1, bitmap, false);
        }
    const auto shape = inVector2(true);
    movie.AddTag(1, movie.GetNewShape(3, shape), false);
    if (xmin == 0 && xmax == 0 && ymin == 0 && ymax == 0) {
        movie.SetDimension(0, m_width * SwfTwipsPerPixel, 0, m_height * SwfTwipsPerPixel, 0);
    } else {
        const clsSWFTShapeRecords &r = *shape->inSWFTShapeRecords;
        // Given 0 to 2000 and a shape from -40 to 1500 across, xmin becomes -40 and xmax stays
        // 2000.
        xmin = std::min(xmin, r.XMin);
        ymin = std::min(ymin, r.YMin);
        xmax = std::max(xmax, r.XMax);
        ymax = std::max(ymax, r.YMax);
        movie.SetDimension(xmin, xmax, ymin, ymax, 0);
    }
    auto place = std::make_shared<clsSWFTagPlaceObject>();
    // Read as the shape's ID, so no other character may be defined between the shape and this
    // line.
    place->PlaceID = movie.DefineID;
    place->depth = 256;
    movie.AddPlaceObj(1, place);
    movie.SaveWorkFile(toStoredPath(PreviewPath()));
}

} // namespace vantor
