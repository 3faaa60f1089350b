#pragma once
// The SVG reader's current presentation: copied for every group and shape,
// except the matrix stack, of which a read has one.
#include "import/vector/clsSvgMatrixData.h"
#include "swf/format/SWFTwips.h"

#include <QString>

namespace vantor {

struct SvgStyle {
    qint32 FillColor = 0; // RGB, -1 none
    qint32 FillOpacity = 255;
    qint32 StrokeColor = -1;
    qint32 StrokeOpacity = 255;
    qint32 StrokeWidth = SwfTwipsPerPixel; // twips: SVG's default line of one pixel
    qint32 LineCap = 1;      // 0 round, 1 none, 2 square
    qint32 LineJoin = 2;     // 0 round, 1 bevel, 2 miter
    qint32 MiterLimit = 1024;
    qint32 Opacity = 255;
    std::shared_ptr<SvgMatrixList> colMatrix = std::make_shared<SvgMatrixList>();
    // The font size in pixels, which em and ex lengths are measured in
    // (an ex is half an em); inherited, 12 at the root.
    double FontSize = 12;
    // A paint that names a gradient ("url(#a) fallback"), inherited like the
    // colours; empty when the colour field holds the paint.
    QString FillPaint, StrokePaint;
};

} // namespace vantor
