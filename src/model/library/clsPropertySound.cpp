/*
 * Turns sound format codes into display names, copies the facts of a sound, and stores the
 * waveform flag. That flag is the whole record: the other fields are copied by CopyTo but neither
 * saved nor loaded, so after a load they hold what they held before until their setters are
 * called.
 */
#include "model/library/clsPropertySound.h"

#include "foundation/VBConvert.h"
#include "foundation/clsCSV.h"
#include "model/timeline/ModelRevision.h"

namespace vantor {

QString clsPropertySound::TypeText() const { return QStringLiteral("ｻｳﾝﾄﾞ"); }

QString clsPropertySound::FormatName(qint32 format)
{
    switch (format) {
    case SoundFormatCode::Raw: return QStringLiteral("Raw");
    case SoundFormatCode::ADPCM: return QStringLiteral("ADPCM");
    case SoundFormatCode::MP3: return QStringLiteral("MP3");
    case SoundFormatCode::Uncompressed: return QStringLiteral("Uncompressed");
    case SoundFormatCode::Nellymoser: return QStringLiteral("Nellymoser");
    case SoundFormatCode::Midi: return QStringLiteral("Midi");
    default: return QString();
    }
}

QString clsPropertySound::SubFormatName(qint32 subFormat)
{
    // Indexed by the sub-format code, so the order is fixed: 0 gives SMF and 7 gives ADPCM. A name
    // added at the end also needs the bound below raised; codes outside it give an empty string.
    static const char *const names[] = {"SMF", "MFi", "SMAF", "MP3", "Riff WAVE", "Riff MP3", "PCM", "ADPCM"};
    if (subFormat < 0 || subFormat > 7)
        return QString();
    return QString::fromLatin1(names[subFormat]);
}

void clsPropertySound::CopyTo(std::shared_ptr<SymbolDefinition> &target) const
{
    ModelRevision::Step();
    auto t = CopyTarget<clsPropertySound>(target);
    t->m_format = m_format;
    t->m_subFormat = m_subFormat;
    t->m_sampleRate = m_sampleRate;
    t->m_bitRate = m_bitRate;
    t->m_16bits = m_16bits;
    t->m_stereo = m_stereo;
    t->m_samples = m_samples;
    t->m_frames = m_frames;
    t->m_totalSec = m_totalSec;
    t->m_title = m_title;
    t->m_info = m_info;
    t->m_wavRead = m_wavRead;
    t->m_wavFileNum = m_wavFileNum;
}

// One cell, the cursor left on it.
void clsPropertySound::Save(clsCSV &csv) const { csv.setValue(vb::CStr(m_wavRead)); }

void clsPropertySound::Load(clsCSV &csv)
{
    ModelRevision::Step();
    // An empty cell keeps the present setting, which is true on a fresh definition.
    const QString cell = csv.Value();
    if (!cell.isEmpty())
        m_wavRead = vb::CBool(cell);
}

} // namespace vantor
