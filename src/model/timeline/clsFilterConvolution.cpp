/*
 * Holds a convolution kernel in a block of fixed size, together with its dimensions, divisor,
 * bias, default colour and two flags, and compares, blends, copies and stores them. The dimensions
 * are clamped by their setters, which Load also uses, so a record cannot bring in a size beyond
 * the limit. Morphing blends the numbers and the colour, and takes the dimensions and flags from
 * this instance. GetAutoCalculation only proposes a divisor and bias; the caller has to set them.
 */
#include "model/timeline/clsFilterConvolution.h"

#include "model/timeline/ModelRevision.h"

#include <algorithm>

#include "model/timeline/RecordCells.h"

namespace vantor {

using namespace filtervalues;

clsFilterConvolution::clsFilterConvolution()
{
    // Index 12 is the middle of the 25 values, with twelve before it and twelve after.
    m_values[12] = 1.0f;
}

float clsFilterConvolution::MatrixTbl(int index) const
{
    return (index >= 0 && index < kSize) ? m_values[std::size_t(index)] : 0.0f;
}

void clsFilterConvolution::setMatrixTbl(int index, float v)
{
    ModelRevision::Step();
    if (index >= 0 && index < kSize)
        m_values[std::size_t(index)] = v;
}

void clsFilterConvolution::SetMatrixTbl(std::span<const float> values)
{
    ModelRevision::Step();
    // Stops at the shorter of the two lengths, so surplus values are ignored and a short list
    // leaves the remaining cells as they were.
    std::copy_n(values.begin(), std::min<std::size_t>(values.size(), kSize), m_values.begin());
}

// A kernel has at least one column and one row, so 0 or a negative number becomes 1, and anything
// above kMaxSide becomes kMaxSide.
void clsFilterConvolution::setMatrixX(int v) { ModelRevision::Step(); m_matrixX = std::clamp(v, 1, kMaxSide); }
void clsFilterConvolution::setMatrixY(int v) { ModelRevision::Step(); m_matrixY = std::clamp(v, 1, kMaxSide); }

void clsFilterConvolution::GetAutoCalculation(float &divisor, float &bias) const
{
    float sum = 0;
    for (float v : m_values)
        sum += v;
    // A positive sum becomes the divisor, which keeps the overall brightness: nine cells of 1 with
    // the rest 0 give divisor 9 and bias 0.
    if (sum > 0) {
        divisor = sum;
        bias = 0;
    } else if (sum == 0) {
        // A sum of 0 cannot be divided by, so the divisor is 1. A centre of 8 with eight
        // neighbours of -1 ends here, and the bias of 128 moves its results around mid-grey.
        divisor = 1;
        bias = 128;
    } else {
        // The divisor keeps its negative sign: a single -1 gives divisor -1 and bias 255.
        divisor = sum;
        bias = 255;
    }
}

bool clsFilterConvolution::CkMorphing(const clsFilterConvolution &o) const
{
    // Leaves out the dimensions and both flags, since Morphing does not blend them; CkUpDate
    // compares those as well.
    return m_divisor != o.m_divisor || m_bias != o.m_bias || m_color != o.m_color || m_values != o.m_values;
}

bool clsFilterConvolution::CkUpDate(const clsFilterConvolution &o) const
{
    return m_color != o.m_color || m_divisor != o.m_divisor || m_bias != o.m_bias || m_clamp != o.m_clamp
        || m_preserveAlpha != o.m_preserveAlpha || m_matrixX != o.m_matrixX || m_matrixY != o.m_matrixY
        || m_values != o.m_values;
}

std::shared_ptr<clsFilterConvolution> clsFilterConvolution::Morphing(const clsFilterConvolution &o, double w1,
                                                                     double w2) const
{
    auto r = std::make_shared<clsFilterConvolution>();
    r->m_color = m_color.blended(w1, o.m_color, w2);
    r->m_divisor = float(blend(m_divisor, w1, o.m_divisor, w2));
    r->m_bias = float(blend(m_bias, w1, o.m_bias, w2));
    for (std::size_t i = 0; i < kSize; ++i)
        r->m_values[i] = float(blend(m_values[i], w1, o.m_values[i], w2));
    // Dimensions are not blended, because a size between two kernels would make the same cells
    // mean other positions.
    r->m_matrixX = m_matrixX;
    r->m_matrixY = m_matrixY;
    r->m_clamp = m_clamp;
    r->m_preserveAlpha = m_preserveAlpha;
    return r;
}

std::shared_ptr<clsFilterConvolution> clsFilterConvolution::Copy() const
{
    const ModelRevision::Hold madeAnew;
    std::shared_ptr<clsFilterConvolution> r;
    CopyTo(r);
    return r;
}

void clsFilterConvolution::CopyTo(std::shared_ptr<clsFilterConvolution> &dest) const
{
    ModelRevision::Step();
    if (!dest)
        dest = std::make_shared<clsFilterConvolution>();
    dest->setDefaultColor(DefaultColor());
    dest->setDefaultColorA(DefaultColorA());
    dest->setMatrixX(m_matrixX);
    dest->setMatrixY(m_matrixY);
    dest->setDivisor(m_divisor);
    dest->setBias(m_bias);
    dest->setBlClamp(m_clamp);
    dest->setBlPreserveAlpha(m_preserveAlpha);
    dest->SetMatrixTbl(m_values);
}

std::shared_ptr<clsFilterConvolution> clsFilterConvolution::AuthoringCopy() const
{
    std::shared_ptr<clsFilterConvolution> r;
    AuthoringCopyTo(r);
    return r;
}

void clsFilterConvolution::AuthoringCopyTo(std::shared_ptr<clsFilterConvolution> &dest) const
{
    // Any object dest pointed to is let go, not reset, so other holders still see its old values.
    dest = std::make_shared<clsFilterConvolution>();
}

void clsFilterConvolution::Save(clsCSV &csv) const
{
    CsvCellWriter cells(csv);
    cells.integer(m_matrixX);
    cells.integer(m_matrixY);
    cells.single(m_divisor);
    cells.single(m_bias);
    // The whole block is written whatever the dimensions are, so the record has a fixed width and
    // the colour and flags stay in the same columns.
    for (float v : m_values)
        cells.single(v);
    saveColor(cells, m_color);
    cells.boolean(m_clamp);
    cells.boolean(m_preserveAlpha);
}

void clsFilterConvolution::Load(clsCSV &csv)
{
    ModelRevision::Step();
    // The kernel size is kept within the block of 25 values it indexes.
    CsvCellReader cells(csv);
    // Goes through the setter for its clamp: a cell holding 0 is loaded as 1.
    setMatrixX(cells.integer());
    setMatrixY(cells.integer());
    m_divisor = cells.single();
    m_bias = cells.single();
    for (float &v : m_values)
        v = cells.single();
    loadColor(cells, m_color);
    m_clamp = cells.boolean();
    m_preserveAlpha = cells.boolean();
}

} // namespace vantor
