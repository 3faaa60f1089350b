/*
 * Keeps a label's name and anchor flag in one string. The setters and both Load forms rewrite it
 * through store, and Load reads the old flag first because store replaces the text that holds it.
 */
#include "model/timeline/clsObjFrameLabel.h"

#include "foundation/CsvCellReader.h"
#include "foundation/VBConvert.h"
#include "foundation/clsCSV.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/RecordCells.h"

namespace vantor {

void clsObjFrameLabel::store(QString &&name, bool anchor)
{
    ModelRevision::Step();
    // A plain name is kept as it is. One that itself begins with the mark gets the mark and N in
    // front, or marked() would take its second character for a flag.
    if (!anchor && (name.isEmpty() || name.at(0) != QChar(kMark))) {
        m_text = std::move(name);
        return;
    }
    QString text;
    text.reserve(name.size() + kMarkLength);
    text += QChar(kMark);
    // The name Intro as an anchor becomes the mark, A and Intro: seven characters, of which
    // LabelName drops the first two.
    text += QChar(anchor ? kAnchorFlag : kPlainFlag);
    text += name;
    m_text = std::move(text);
}

QString clsObjFrameLabel::TimeLineText() const
{
    return blAnchor() ? QStringLiteral("▼") + LabelName() : LabelName();
}

std::shared_ptr<clsObjFrameLabel> clsObjFrameLabel::Copy() const
{
    const ModelRevision::Hold madeAnew;
    auto copy = std::make_shared<clsObjFrameLabel>();
    copy->m_text = m_text;
    return copy;
}

void clsObjFrameLabel::Load(clsCSV &csv)
{
    ModelRevision::Step();
    const bool anchor = blAnchor();
    QString name = record::take(csv);
    bool flag = false;
    if (!csv.PlainBoolean(flag))
        flag = record::atEmptyCell(csv) ? anchor : record::peekBool(csv);
    store(std::move(name), flag);
}

void clsObjFrameLabel::Load(CsvCellReader &cells)
{
    ModelRevision::Step();
    const bool anchor = blAnchor();
    QString name = cells.text();
    // An empty flag cell (or none) keeps the flag, as the table's reading does.
    const bool flag = cells.atEmpty() ? anchor : cells.boolean();
    store(std::move(name), flag);
}

void clsObjFrameLabel::Save(clsCSV &csv) const
{
    record::put(csv, LabelName());
    csv.setValue(vb::CStr(blAnchor()));
}

} // namespace vantor
