/*
 * Turns a sound span's times into sample positions, makes its timeline text and moves its eight
 * values to and from csv cells. Load and Save walk the cells in the same order, so a change to one
 * needs the same change in the other.
 */
#include "model/timeline/clsObjSound.h"

#include "foundation/VBConvert.h"
#include "foundation/clsCSV.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/RecordCells.h"

namespace vantor {

namespace {
// rate / 100 x time, halves to even.
qint32 toSamples(qint32 rate, qint32 time)
{
    // At rate 44100 a time of 150 (1.5 seconds) gives 441 x 150 = 66150 samples. The product is
    // formed in double, so it cannot overflow qint32 before the rounding.
    return vb::CLng(double(rate) / 100.0 * double(time));
}
} // namespace

qint32 clsObjSound::StartSample(qint32 rate) const
{
    return toSamples(rate, m_startTime);
}

qint32 clsObjSound::StopSample(qint32 rate) const
{
    // The default stop of -1 lies before a start of 0 and so gives -1; a stop equal to the start
    // is still converted.
    return m_stopTime < m_startTime ? -1 : toSamples(rate, m_stopTime);
}

qint32 clsObjSound::FadeInSample(qint32 rate) const
{
    return toSamples(rate, m_fadeIn);
}

qint32 clsObjSound::FadeOutSample(qint32 rate) const
{
    return toSamples(rate, m_fadeOut);
}

QString clsObjSound::TimeLineText() const
{
    switch (m_event) {
    case 0:
        // A count of 1 or less shows the bare sign; 3 loops show ＞[×3].
        return m_loops <= 1 ? QStringLiteral("＞") : QStringLiteral("＞[×%1]").arg(m_loops);
    case 1:
        return QStringLiteral("□");
    case 2:
        return QStringLiteral("＞Streaming");
    case 3:
        return QStringLiteral("□Streaming");
    default:
        return QString();
    }
}

bool clsObjSound::Compare(const clsObjSound &other) const
{
    return m_event == other.m_event && m_loops == other.m_loops && m_volumeL == other.m_volumeL
        && m_volumeR == other.m_volumeR && m_startTime == other.m_startTime && m_stopTime == other.m_stopTime
        && m_fadeIn == other.m_fadeIn && m_fadeOut == other.m_fadeOut;
}

std::shared_ptr<clsObjSound> clsObjSound::Copy() const
{
    const ModelRevision::Hold madeAnew;
    return std::make_shared<clsObjSound>(*this);
}

void clsObjSound::Load(clsCSV &csv)
{
    ModelRevision::Step();
    m_event = record::takeInt(csv);
    m_loops = record::takeInt(csv);
    m_volumeL = record::takeInt(csv);
    m_volumeR = record::takeInt(csv);
    m_startTime = record::takeInt(csv);
    m_stopTime = record::takeInt(csv);
    if (!record::atEmptyCell(csv)) {
        m_fadeIn = record::takeInt(csv);
        // Read with peekInt, not takeInt, to match Save, which writes this last cell with setValue
        // instead of putInt.
        m_fadeOut = record::peekInt(csv);
    }
}

void clsObjSound::Save(clsCSV &csv) const
{
    record::putInt(csv, m_event);
    record::putInt(csv, m_loops);
    record::putInt(csv, m_volumeL);
    record::putInt(csv, m_volumeR);
    record::putInt(csv, m_startTime);
    record::putInt(csv, m_stopTime);
    record::putInt(csv, m_fadeIn);
    csv.setValue(vb::CStr(int(m_fadeOut)));
}

} // namespace vantor
