/*
 * Holds a fill's mode and the body chosen for it, and drives writing in two steps. MakeRecords
 * fixes the record type and lets the body fill in the rest, then WriteRecords emits a single or a
 * morph record. The steps are separate so that a caller can place the records inside a larger one,
 * as line styles do.
 */
#include "swf/clsSWFTFillStyle.h"

#include "foundation/VantorError.h"
#include "swf/SWFStyleArrays.h"
#include "swf/clsSWFTFillBmpClippedTiled.h"
#include "swf/clsSWFTFillFocalRadial.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillSolid.h"

namespace vantor {

void clsSWFTFillStyle::raiseMissingMember()
{
    raiseError(ErrNo::NotSupported, QStringLiteral("clsSWFTFillStyle"),
               QStringLiteral("オブジェクトは、このプロパティまたはメソッドをサポートしていません。"));
}

// Setting the current mode again also replaces the body, so colours, stops and matrix start over;
// set the mode before the values.
void clsSWFTFillStyle::setFillMode(int mode)
{
    m_mode = mode;
    switch (mode) {
    case 0:
        m_body = std::make_shared<clsSWFTFillSolid>();
        break;
    case 1:
    case 2: {
        auto b = std::make_shared<clsSWFTFillLinearRadial>();
        b->FillMode = mode;
        m_body = b;
        break;
    }
    case 3:
        m_body = std::make_shared<clsSWFTFillFocalRadial>();
        break;
    default: {
        auto b = std::make_shared<clsSWFTFillBmpClippedTiled>();
        b->FillMode = mode;
        m_body = b;
        break;
    }
    }
}

int clsSWFTFillStyle::FillType() const
{
    static const int kTypes[] = {0x00, 0x10, 0x12, 0x13, 0x40, 0x41, 0x42, 0x43};
    // The mode indexes the table: 3 gives 0x13 and 5 gives 0x41.
    return m_mode >= 0 && m_mode <= 7 ? kTypes[m_mode] : 0x00;
}

SWFFillMatrix &clsSWFTFillStyle::placement() const
{
    SWFFillMatrix *p = m_body ? m_body->placement() : nullptr;
    if (!p)
        raiseMissingMember();
    return *p;
}

std::array<int32_t, 6> clsSWFTFillStyle::GetMatrix2() const
{
    // Unlike placement(), a fill without a matrix reads as six zeros here and raises nothing.
    SWFFillMatrix *p = m_body ? m_body->placement() : nullptr;
    return p ? p->GetMatrix2() : std::array<int32_t, 6>{};
}

void clsSWFTFillStyle::SetMatrix2(const std::array<int32_t, 6> &m)
{
    if (SWFFillMatrix *p = m_body ? m_body->placement() : nullptr)
        p->SetMatrix2(m);
}

std::shared_ptr<clsSWFTFillStyle> clsSWFTFillStyle::Copy() const
{
    auto c = std::make_shared<clsSWFTFillStyle>();
    // Assigned directly because setFillMode would build a default body; cloning the body keeps
    // later edits to the copy away from this fill.
    c->m_mode = m_mode;
    if (m_body)
        c->m_body = m_body->Clone();
    return c;
}

bool clsSWFTFillStyle::MakeRecords(int version, int targetVersion, const SWFFill *end, SWFFillRecords &w) const
{
    if (!m_body)
        return false;
    const auto *e = dynamic_cast<const clsSWFTFillStyle *>(end);
    const SWFFillBody *endBody = e ? e->m_body.get() : nullptr;
    // The type has to be set before the body runs, since bodies copy it from w.start to w.end. An
    // end body of whatever kind counts as a morph here, even if the body then declines to pair.
    w.start.type = m_body->WrittenType(FillType(), version, endBody != nullptr);
    m_body->MakeRecords(version, targetVersion, endBody, w);
    return true;
}

void clsSWFTFillStyle::WriteRecords(mdlSWFTag &out, int version, const SWFFillRecords &w)
{
    if (w.pair)
        out.WriteMorphFillStyle(w.start, w.end, w.startParts, w.endParts);
    else
        out.WriteFillStyle(w.start, ShapeStyleVersion(version), w.startParts);
}

void clsSWFTFillStyle::Save(mdlSWFTag &out, int version, const SWFFill *end) const
{
    SWFFillRecords w;
    if (MakeRecords(version, out.TargetVersion(), end, w))
        WriteRecords(out, version, w);
}

} // namespace vantor
