/*
 * Lays the letters of a text along the outline of a shape and gathers them in a sprite. Build
 * turns the shape's records into a path in pixels, has the authoring services make a table of
 * measured segments from it, and works out a start position and a gap. It then walks the letters,
 * finding for each the segment and the point where its position falls. Distances along the path
 * are in twips, while the letters are placed in pixels. Letter symbols come from a cache that
 * serves one Build only.
 */
#include "swf/SWFFitText.h"

#include "foundation/Geometry.h"
#include "foundation/VantorError.h"
#include "import/vector/clsVectorData.h"
#include "import/vector/clsVectorData2.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsLayerObjElement.h"
#include "swf/SWFAuthoringServices.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTShapeCurveEdge.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"
#include "swf/clsSWFTagCSMTextSettings.h"
#include "swf/clsSWFTagDefineSprite.h"
#include "swf/clsSWFTagDefineText.h"
#include "swf/format/SWFTwips.h"

#include <algorithm>
#include <vector>

namespace vantor {

namespace {
const QString kSource = QStringLiteral("clsSWFAdmin[GetNewFitText]");

std::shared_ptr<clsTweenPointData> pathPoint(int type, float x, float y)
{
    auto p = std::make_shared<clsTweenPointData>();
    p->setPointType(type);
    p->setX(x);
    p->setY(y);
    return p;
}
} // namespace

// A vector without shape records gives an element with no movement points, which Build turns into
// an error.
std::shared_ptr<clsLayerObjElement> SWFFitText::MakeShapePathElement(const clsPropertyVector &vector, float sx,
                                                                     float sy)
{
    auto e = std::make_shared<clsLayerObjElement>();
    const auto &data = vector.inVector();
    if (!data || data->colShapeData->Count() < 1 || !data->ShapeDataTbl(1)->inSWFTShapeRecords)
        return e;
    // Twips to whole pixels first, then the scale.
    auto px = [](int32_t c, float s) { return s * float(c / SwfTwipsPerPixel); };
    const auto &records = data->ShapeDataTbl(1)->inSWFTShapeRecords->colShapeRecords();
    for (const auto &r : *records) {
        if (auto move = std::dynamic_pointer_cast<clsSWFTShapeStyleChange>(r)) {
            if (move->StateMoveTo()) {
                // The fraction of a pixel is dropped before scaling: 39 twips at scale 2 become 1
                // pixel and then 2.0.
                e->setX(px(move->MoveX(), sx));
                e->setY(px(move->MoveY(), sy));
            }
        } else if (auto line = std::dynamic_pointer_cast<clsSWFTShapeStraightEdge>(r)) {
            e->Addtp(pathPoint(0, px(line->DrawX, sx), px(line->DrawY, sy)));
        } else if (auto curve = std::dynamic_pointer_cast<clsSWFTShapeCurveEdge>(r)) {
            // A curve becomes two points, its control as type 1 and then its anchor as type 0, so
            // one line and one curve make three points.
            e->Addtp(pathPoint(1, px(curve->ControlX, sx), px(curve->ControlY, sy)));
            e->Addtp(pathPoint(0, px(curve->AnchorX, sx), px(curve->AnchorY, sy)));
        }
    }
    return e;
}

// Works on a copy of the template, so the template keeps its empty text. The symbol takes the
// tag's ID, which ties each layer using it to the one text tag of that character.
std::shared_ptr<clsSymbolData> SWFFitText::letter(QChar c, int frame, const clsPropertyText &templ)
{
    if (auto found = m_letters.value(c))
        return found;
    std::shared_ptr<SymbolDefinition> copy;
    templ.CopyTo(copy);
    auto def = std::static_pointer_cast<clsPropertyText>(copy);
    def->setInitialText(QString(c));
    auto tag = m_movie.GetNewText(2, *def);
    // The measuring text has left every advance at the text's size.
    tag->LayoutText(false);
    m_movie.AddTag(frame, tag, true);
    // The width is read only after LayoutText. It is in twips, and Build uses it both to step
    // along the path and to centre the letter.
    def->setWidth(tag->Width);
    def->setHeight(tag->FontSize);
    // Filed after the text tag, whose ID it names.
    if (TargetSWFVersion() >= 8)
        m_movie.AddTag(frame, m_movie.GetNewCSMTextSettings(tag->ID(), *def), true);
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setEType(SymbolTypeCode::Text);
    symbol->setPropertyData(def);
    symbol->setDefineID(tag->ID());
    m_letters.insert(c, symbol);
    return symbol;
}

std::shared_ptr<clsSWFTagDefineSprite> SWFFitText::Build(int frame, clsPropertyText &text)
{
    const SymbolPtr fitSymbol = AsSymbolData(text.FitShapeSymbol());
    const auto vector = fitSymbol ? fitSymbol->PropertyAs<clsPropertyVector>() : nullptr;
    if (!vector)
        raiseError(ErrNo::InvalidCall, kSource, QStringLiteral("文字を沿わせる図形がありません。"));

    // 1. The path, its last point read as the end point.
    auto element = MakeShapePathElement(*vector, text.FitShapeScaleX(), text.FitShapeScaleY());
    if (element->tpCount() < 1)
        raiseError(ErrNo::InvalidCall, kSource, QStringLiteral("文字を沿わせる図形に線がありません。"));
    const PointF endPoint = element->TweenPoint(element->tpCount())->PointXY();
    // The path builder takes the end point as an argument of its own, so it must not also stand
    // among the movement points.
    element->colTweenPoint().Remove(element->tpCount());
    SWFPath path;
    requireAuthoringServices(kSource).BuildTweenPath(path, *element, endPoint, POINT{0, 0});
    if (path.empty())
        raiseError(ErrNo::InvalidCall, kSource, QStringLiteral("文字を沿わせる図形に線がありません。"));
    const double total = path.back().cumulative;

    // 2.–4. Letters, their measure, spacing and start.
    QString letters = text.InitialText();
    letters.remove(QLatin1Char('\r'));
    letters.remove(QLatin1Char('\n'));
    const int n = int(letters.size());
    auto measure = m_movie.GetNewText(2, text);
    int offset = 0, width = 0;
    double gap = 0, position = 0;
    if (text.blFitEven()) {
        // Even fitting replaces the text's own spacing, so the width has to be measured without
        // it.
        measure->FontCharSpace = 0;
        measure->GetWidth4FitMode(offset, width);
        if (n > 1) {
            // A closed outline has one more gap, from the last letter back to the first. With 1000
            // twips of path, a width of 600 and 4 letters, the gap is 100 when closed and 133.3
            // when open. A text wider than the path gets a negative gap, and a single letter keeps
            // 0.
            const bool closed = endPoint == PointF{element->X(), element->Y()};
            gap = (total - width) / (closed ? n : n - 1);
        }
    } else {
        measure->GetWidth4FitMode(offset, width);
        // With a path of 2000, a width of 1200 and an offset of 100, the first letter stands at
        // 100, 900 or 500 for cases 0, 1 and 2.
        switch (text.Alignment()) {
        case 0:
            position = offset;
            break;
        case 1:
            position = total - width + offset;
            break;
        case 2:
            position = (total - width) / 2 + offset;
            break;
        default:
            position = 0;
        }
        gap = double(text.FontCharSpace()) * SwfTwipsPerPixel;
    }

    // 6. The letters' template: no text, no path.
    std::shared_ptr<SymbolDefinition> templCopy;
    text.CopyTo(templCopy);
    auto templ = std::static_pointer_cast<clsPropertyText>(templCopy);
    templ->setInitialText(QString());
    templ->setFitShapeSymbol(nullptr);

    // 7.–9. One layer per letter, kept in text order.
    auto spriteSymbol = std::make_shared<clsSymbolData>();
    spriteSymbol->setEType(SymbolTypeCode::Sprite);
    auto sprite = spriteSymbol->PropertyAs<clsPropertySprite>();
    std::vector<std::shared_ptr<clsLayer>> layers;
    // In the opposite direction the last letter is taken first along the path, so each step still
    // uses the widths of the two letters that meet there.
    const bool opposite = text.blFitOpposite();
    int lastSegment = -1;
    double lengthState = 0, paramState = 0;
    for (int k = 0; k < n; ++k) {
        const QChar c = letters[opposite ? n - 1 - k : k];
        const auto symbol = letter(c, frame, *templ);
        const auto def = symbol->PropertyAs<clsPropertyText>();
        // The position is the middle of the letter. Each step therefore adds half of the letter
        // before, the gap and half of this one; the first letter adds no half and stands at the
        // start position itself.
        const int half = def->Width() / 2;
        if (k > 0)
            position += half;

        int i = 0;
        // Finds the first segment ending at or after the position. With ends at 300 and 700,
        // position 450 falls in the second segment, 150 twips into it.
        while (i < int(path.size()) && path[std::size_t(i)].cumulative < position)
            ++i;
        double d = position;
        if (i >= int(path.size())) {
            // Beyond the path's end the letter stands on the last segment's end point.
            i = int(path.size()) - 1;
            d = path[std::size_t(i)].length;
        } else if (i > 0) {
            d -= path[std::size_t(i - 1)].cumulative;
        }
        // The two states carry the arc-length walk from letter to letter within one curve and mean
        // nothing on another, so a new segment starts them at 0. The initial -1 makes the first
        // letter do so too.
        if (i != lastSegment) {
            lengthState = paramState = 0;
            lastSegment = i;
        }
        const SWFPathSegment &seg = path[std::size_t(i)];
        PointF at{}, dir{};
        const PointF p0 = seg.points.empty() ? PointF{} : seg.points[0];
        const PointF p1 = seg.points.size() > 1 ? seg.points[1] : p0;
        // Tested first because the line case divides by the length.
        if (seg.length == 0) {
            at = p0;
            dir = PointF{p1.x - p0.x, p1.y - p0.y};
        } else if (seg.kind == 1 && seg.points.size() >= 3) {
            const PointF p2 = seg.points[2];
            const double t = QuadraticParamAtLength({p0, p1, p2}, d, lengthState, paramState, seg.step);
            const double a = (1 - t) * (1 - t), b = 2 * (1 - t) * t, e = t * t;
            at = PointF{float(a * p0.x + b * p1.x + e * p2.x), float(a * p0.y + b * p1.y + e * p2.y)};
            // Half the curve's derivative; the factor 2 is left out since only the direction is
            // used.
            dir = PointF{float((p0.x - 2 * p1.x + p2.x) * t + (p1.x - p0.x)),
                         float((p0.y - 2 * p1.y + p2.y) * t + (p1.y - p0.y))};
        } else {
            const double t = d / seg.length;
            at = PointF{float((1 - t) * p0.x + t * p1.x), float((1 - t) * p0.y + t * p1.y)};
            dir = PointF{p1.x - p0.x, p1.y - p0.y};
        }

        auto layer = std::make_shared<clsLayer>();
        layer->setSymbolData(symbol);
        layer->Add(0);
        const auto placed = layer->Object(1)->Element();
        placed->setX(at.x / SwfTwipsPerPixel);
        placed->setY(at.y / SwfTwipsPerPixel);
        // The middle of the letter in pixels: a width of 300 twips gives 7.5.
        placed->setOffsetX(float(def->Width()) / (2 * SwfTwipsPerPixel));
        placed->setOffsetY(float(def->FontSize()) / 2);
        if (text.blFitAngle())
            placed->setAngle(VectorAngleDeg(dir, PointF{0, 0}) - 90);
        const float h = float(text.FontSize()) / 2;
        // Moves the letter by half the font size along its own vertical, so the angle has to be
        // set before. For an unturned letter of size 24, base position 0 adds 12 to Y and 2 takes
        // 12 away; other values leave it centred on the path.
        if (text.eBasePos() == 0 || text.eBasePos() == 2) {
            const PointF m = RotatePoint(0, text.eBasePos() == 0 ? h : -h, placed->Angle());
            placed->setX(placed->X() + m.x);
            placed->setY(placed->Y() + m.y);
        }
        layers.push_back(layer);
        position += half + gap;
    }
    // Puts the layers back in text order after the walk from the last letter.
    if (opposite)
        std::reverse(layers.begin(), layers.end());
    for (const auto &layer : layers)
        sprite->colLayer()->Add(layer);

    // 10. The letter sprite.
    sprite->setWidth(vector->Width());
    sprite->setHeight(vector->height());
    auto tag = m_movie.GetNewSprite(*sprite, &m_movie);
    text.setInSprite(sprite);
    // The cached letters carry this text's font settings and were filed in this frame, so the next
    // text must make its own.
    m_letters.clear();
    return tag;
}

} // namespace vantor
