/*
 * Holds at most one encoded shape body beside the source it was written from, and hands it out
 * only while a request compares equal to that source. keep does not ask Keepable itself, so that
 * test is the caller's.
 */
#include "swf/ShapeBodyBytes.h"

#include "swf/clsSWFTFillBmpClippedTiled.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTLineStyle.h"

#include <utility>

namespace vantor {

namespace {
bool namesNoCharacter(const SWFFill *fill)
{
    // A null fill, or one of another class, fails this cast and makes the body unkeepable.
    const auto *style = dynamic_cast<const clsSWFTFillStyle *>(fill);
    return style && !dynamic_cast<const clsSWFTFillBmpClippedTiled *>(style->StyleObject().get());
}
} // namespace

const QByteArray *ShapeBodyBytes::find(const Source &source) const
{
    return m_kept && m_source == source ? &m_bytes : nullptr;
}

void ShapeBodyBytes::keep(const Source &source, QByteArray bytes)
{
    m_source = source;
    m_bytes = std::move(bytes);
    m_kept = true;
}

bool ShapeBodyBytes::Keepable(const SWFFillStyles &fills, const SWFLineStyles &lines)
{
    for (const SWFFillPtr &fill : fills.items())
        if (!namesNoCharacter(fill.get()))
            return false;
    for (const auto &line : lines.items())
        if (!line || (line->inFillStyle && !namesNoCharacter(line->inFillStyle.get())))
            return false;
    return true;
}

} // namespace vantor
