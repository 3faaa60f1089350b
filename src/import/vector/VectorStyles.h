#pragma once
// Fill and line styles of an imported shape, in the form the movie writer
// turns into FILLSTYLE and LINESTYLE(2) records. Colours are RGBA with red in
// the lowest byte and alpha in the highest; positions are twips.
#include <QtGlobal>
#include <array>
#include <memory>
#include <vector>

namespace vantor {

class VectorKeptBitmap;

struct VectorFillStyle {
    // 0 solid, 1 linear, 2 radial, 3 focal, 4 to 7 the bitmap fills.
    qint32 FillMode = 0;
    quint32 SolidColor = 0;
    // Gradients: colours and ratios (0 to 255), spread 0 pad 1 reflect 2 repeat.
    std::vector<quint32> Colors;
    std::vector<quint32> Ratios;
    qint32 spreadMode = 0;
    qint32 InterpolationMode = 0;
    // A gradient given as centre, angle (degrees), scales and shears...
    qint32 GradCenterX = 0, GradCenterY = 0;
    float GradAngle = 0;
    float GradScaleX = 1, GradScaleY = 1;
    float skewX2 = 0, skewY2 = 0;
    // ...or as an explicit matrix (scale x, scale y, rotate-skew 0, 1, translate x, y).
    bool blMatrix2 = false;
    std::array<qint32, 6> Matrix2{65536, 65536, 0, 0, 0, 0};
    // Bitmap fills: the kept bitmap tag the fill refers to.
    std::shared_ptr<VectorKeptBitmap> objBitmap;

    void SetMatrix2(const std::array<qint32, 6> &m)
    {
        Matrix2 = m;
        blMatrix2 = true;
    }
    std::shared_ptr<VectorFillStyle> Copy() const { return std::make_shared<VectorFillStyle>(*this); }
};

struct VectorLineStyle {
    qint32 Width = 0;
    quint32 Color = 0;
    // LINESTYLE2 members; blStyle2 marks a LINESTYLE2.
    bool blStyle2 = false;
    qint32 StartCapStyle = 0, JoinStyle = 0, EndCapStyle = 0;
    bool blPixelHintingFlag = false, blNoHScaleFlag = false, blNoVScaleFlag = false, blNoClose = false;
    qint32 MiterLimitFactor = 1024;
    std::shared_ptr<VectorFillStyle> inFillStyle;
};

using VectorFillStyles = std::vector<std::shared_ptr<VectorFillStyle>>;
using VectorLineStyles = std::vector<std::shared_ptr<VectorLineStyle>>;

} // namespace vantor
