// A filter object's state and the filter record a placed clip renders
// with, each made from the other: what a movie places comes to scripts
// through MovieClip.filters, and what scripts set there is drawn.
#include "player/SwfAvm1BitmapFilter.h"

#include <cmath>

namespace vantor::avm1builtins {

namespace {

using F = SwfAvm1BitmapFilter;

QColor rgba(quint32 rgb, int alpha)
{
    QColor c = QColor::fromRgb(QRgb(rgb));
    c.setAlpha(alpha);
    return c;
}

// NaN and the infinities a script may put in a matrix are drawn as 0.
float drawable(double v)
{
    return std::isfinite(v) ? float(v) : 0.0f;
}

int recordType(F::Kind kind)
{
    switch (kind) {
    case F::Bevel: return SwfFilter::Bevel;
    case F::Blur: return SwfFilter::Blur;
    case F::ColorMatrix: return SwfFilter::ColorMatrix;
    case F::Convolution: return SwfFilter::Convolution;
    case F::DropShadow: return SwfFilter::DropShadow;
    case F::Glow: return SwfFilter::Glow;
    case F::GradientBevel: return SwfFilter::GradientBevel;
    case F::GradientGlow: return SwfFilter::GradientGlow;
    case F::DisplacementMap: break;
    }
    return -1;
}

F::Kind kindOf(int recordType)
{
    switch (recordType) {
    case SwfFilter::Bevel: return F::Bevel;
    case SwfFilter::ColorMatrix: return F::ColorMatrix;
    case SwfFilter::Convolution: return F::Convolution;
    case SwfFilter::DropShadow: return F::DropShadow;
    case SwfFilter::Glow: return F::Glow;
    case SwfFilter::GradientBevel: return F::GradientBevel;
    case SwfFilter::GradientGlow: return F::GradientGlow;
    default: return F::Blur;
    }
}

bool typed(F::Kind kind)
{
    return kind == F::Bevel || kind == F::GradientBevel || kind == F::GradientGlow;
}

} // namespace

bool filterRecord(const SwfAvm1BitmapFilter &f, SwfFilter &out)
{
    out = SwfFilter();
    out.type = recordType(f.kind);
    if (out.type < 0)
        return false;
    out.blurX = f.blurX;
    out.blurY = f.blurY;
    out.angle = f.angle;
    out.distance = f.distance;
    out.strength = f.strength;
    out.passes = f.quality;
    out.knockout = f.knockout;
    out.inner = typed(f.kind) ? f.type == QLatin1String("inner") : f.inner;
    out.onTop = typed(f.kind) && f.type == QLatin1String("full");
    out.compositeSource = !(f.kind == F::DropShadow && f.hideObject);
    // A bevel's record holds its highlight first, then its shadow.
    const bool bevel = f.kind == F::Bevel;
    out.color = bevel ? rgba(f.highlightColor, f.highlightAlpha) : rgba(f.color, f.alpha);
    out.color2 = rgba(f.color, f.alpha);
    for (int i = 0; i < f.stops; ++i) {
        out.colors << rgba(f.colors[i], f.alphas[i]);
        out.ratios << f.ratios[i];
    }
    out.matrixX = f.matrixX;
    out.matrixY = f.matrixY;
    out.divisor = drawable(f.divisor);
    out.bias = drawable(f.bias);
    const qsizetype cells = f.kind == F::ColorMatrix ? F::ColorMatrixSize : qsizetype(f.matrixX) * f.matrixY;
    for (qsizetype i = 0; i < cells; ++i)
        out.matrix << (i < f.matrix.size() ? drawable(f.matrix[i]) : 0.0f);
    out.defaultColor = rgba(f.color, f.alpha);
    out.clamp = f.clamp;
    out.preserveAlpha = f.preserveAlpha;
    return true;
}

SwfAvm1BitmapFilter filterFromRecord(const SwfFilter &r)
{
    F f(kindOf(r.type));
    f.blurX = r.blurX;
    f.blurY = r.blurY;
    f.angle = r.angle;
    f.distance = r.distance;
    f.strength = r.strength;
    f.quality = r.passes;
    f.knockout = r.knockout;
    f.inner = r.inner;
    f.hideObject = !r.compositeSource;
    f.type = r.onTop ? QStringLiteral("full") : r.inner ? QStringLiteral("inner") : QStringLiteral("outer");
    const QColor &c = f.kind == F::Convolution ? r.defaultColor : f.kind == F::Bevel ? r.color2 : r.color;
    f.color = c.rgb() & 0xFFFFFF;
    f.alpha = c.alpha();
    f.highlightColor = r.color.rgb() & 0xFFFFFF;
    f.highlightAlpha = r.color.alpha();
    f.stops = int(std::min<qsizetype>(std::min(r.colors.size(), r.ratios.size()), F::MaxGradientStops));
    for (int i = 0; i < f.stops; ++i) {
        f.colors[i] = r.colors[i].rgb() & 0xFFFFFF;
        f.alphas[i] = r.colors[i].alpha();
        f.ratios[i] = r.ratios[i];
    }
    f.matrixX = r.matrixX;
    f.matrixY = r.matrixY;
    f.divisor = r.divisor;
    f.bias = r.bias;
    if (f.kind == F::ColorMatrix || f.kind == F::Convolution)
        f.matrix = QVector<double>(r.matrix.begin(), r.matrix.end());
    if (f.kind == F::ColorMatrix)
        f.matrix.resize(F::ColorMatrixSize, 0.0);
    f.clamp = r.clamp;
    f.preserveAlpha = r.preserveAlpha;
    return f;
}

} // namespace vantor::avm1builtins
