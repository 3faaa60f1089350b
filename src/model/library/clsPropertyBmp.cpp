/*
 * Holds the bitmap symbol's settings and moves them through one row of nine cells, which Save
 * writes and Load reads in the same order, so a cell added to one needs its partner in the other.
 * The pixel and alpha buffers stay out of that row. Methods that change data step ModelRevision
 * first.
 */
#include "model/library/clsPropertyBmp.h"

#include "model/timeline/ModelRevision.h"
#include "model/timeline/RecordCells.h"

namespace vantor {

QString clsPropertyBmp::TypeText() const { return QStringLiteral("画像"); }

// The flag goes up even for an empty array, so HasAlphaTbl tells that an alpha was set, not that
// it has bytes. ClearImageData lowers it again.
void clsPropertyBmp::setBufAlpha(const QByteArray &v)
{
    ModelRevision::Step();
    m_bufAlpha = v;
    m_hasAlpha = true;
}

void clsPropertyBmp::ClearImageData()
{
    ModelRevision::Step();
    m_bufBmp.clear();
    m_bufAlpha.clear();
    m_hasAlpha = false;
}

// Red 255, green 128, blue 0 give 255 + 32768 = 33023; setToumeiColor splits that back into the
// same three bytes.
qint32 clsPropertyBmp::ToumeiColor() const { return m_red + m_green * 256 + m_blue * 65536; }

void clsPropertyBmp::setToumeiColor(qint32 rgb)
{
    ModelRevision::Step();
    const quint32 v = quint32(rgb);
    m_red = quint8(v & 0xFF);
    m_green = quint8((v >> 8) & 0xFF);
    m_blue = quint8((v >> 16) & 0xFF);
}

void clsPropertyBmp::setShadingType(qint32 kind)
{
    ModelRevision::Step();
    // Setting the same kind again must keep the user's amount, so this leaves before the reset
    // below. Going from 1 to 2 with amount 40 gives 1, and going back gives 100, not 40.
    if (kind == m_shadingType)
        return;
    m_shadingType = kind;
    m_shadingNum = kind == 2 ? 1 : 100;
}

void clsPropertyBmp::CopyTo(std::shared_ptr<SymbolDefinition> &target) const
{
    ModelRevision::Step();
    auto t = CopyTarget<clsPropertyBmp>(target);
    t->m_toumei = m_toumei;
    t->m_red = m_red;
    t->m_green = m_green;
    t->m_blue = m_blue;
    t->m_shading = m_shading;
    // The setter may reset the target's amount, so the amount has to be copied after it.
    t->setShadingType(m_shadingType);
    t->m_shadingNum = m_shadingNum;
    t->m_jpegComp = m_jpegComp;
    t->m_jpegQuality = m_jpegQuality;
    t->m_width = m_width;
    t->m_height = m_height;
}

void clsPropertyBmp::Save(clsCSV &csv) const
{
    record::putBool(csv, m_toumei);
    record::putInt(csv, m_red);
    record::putInt(csv, m_green);
    record::putInt(csv, m_blue);
    record::putBool(csv, m_shading);
    // A kind other than 2 is written as "CR" and so comes back as 1.
    record::put(csv, m_shadingType == 2 ? QStringLiteral("BL") : QStringLiteral("CR"));
    record::putInt(csv, m_shadingNum);
    record::putBool(csv, m_jpegComp);
    record::putInt(csv, m_jpegQuality);
}

void clsPropertyBmp::Load(clsCSV &csv)
{
    ModelRevision::Step();
    m_toumei = record::takeBool(csv);
    m_red = record::takeByte(csv);
    m_green = record::takeByte(csv);
    m_blue = record::takeByte(csv);
    m_shading = record::takeBool(csv);
    // Written straight to the field, past the setter's reset, since the next cell supplies the
    // amount.
    m_shadingType = record::take(csv) == QLatin1String("BL") ? 2 : 1;
    m_shadingNum = record::takeInt(csv);
    m_jpegComp = record::takeBool(csv);
    m_jpegQuality = record::takeInt(csv);
}

} // namespace vantor
