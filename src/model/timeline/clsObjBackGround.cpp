/*
 * Keeps a background colour as three bytes and converts it to and from packed numbers in two byte
 * orders, and to and from a record of three cells. Both setters and Load step the model revision.
 */
#include "model/timeline/clsObjBackGround.h"

#include "foundation/VBConvert.h"
#include "foundation/clsCSV.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/RecordCells.h"

namespace vantor {

qint32 clsObjBackGround::BackColor() const
{
    // Red is in the low byte: 255, 128, 0 gives &H0080FF.
    return qint32(m_red) | qint32(m_green) << 8 | qint32(m_blue) << 16;
}

void clsObjBackGround::setBackColor(qint32 color)
{
    ModelRevision::Step();
    m_red = quint8(color & 0xFF);
    m_green = quint8((color >> 8) & 0xFF);
    m_blue = quint8((color >> 16) & 0xFF);
}

qint32 clsObjBackGround::BackColorRev() const
{
    // Red is in the high byte: 255, 128, 0 gives &HFF8000.
    return qint32(m_blue) | qint32(m_green) << 8 | qint32(m_red) << 16;
}

void clsObjBackGround::setBackColorRev(qint32 color)
{
    ModelRevision::Step();
    m_blue = quint8(color & 0xFF);
    m_green = quint8((color >> 8) & 0xFF);
    m_red = quint8((color >> 16) & 0xFF);
}

std::shared_ptr<clsObjBackGround> clsObjBackGround::Copy() const
{
    const ModelRevision::Hold madeAnew;
    auto copy = std::make_shared<clsObjBackGround>();
    copy->setBackColor(BackColor());
    return copy;
}

void clsObjBackGround::Load(clsCSV &csv)
{
    ModelRevision::Step();
    // The cells are red, green, blue, the order Save writes; both must change together.
    m_red = record::takeByte(csv);
    m_green = record::takeByte(csv);
    m_blue = vb::CByte(record::peek(csv));
}

void clsObjBackGround::Save(clsCSV &csv) const
{
    record::putInt(csv, m_red);
    record::putInt(csv, m_green);
    csv.setValue(vb::CStr(int(m_blue)));
}

} // namespace vantor
