#pragma once
// The definition of a sound symbol, and the description of an FLV movie's
// sound track: the facts of the sound file, which the media readers fill
// after every open, and the one stored setting, whether the waveform is
// shown.
#include "model/timeline/ModelRevision.h"
#include "model/library/SymbolDefinition.h"
#include "model/timeline/SoundFormatCode.h"
#include "model/timeline/SymbolTypeCode.h"

namespace vantor {

class clsPropertySound : public SymbolDefinition {
public:
    qint32 eType() const override { return SymbolTypeCode::Sound; }
    QString TypeText() const override;

    // A SoundFormatCode: the SWF sound format, or Midi for the MIDI-type sounds.
    qint32 eFormat() const override { return m_format; }
    void setEFormat(qint32 v) { ModelRevision::Step(); m_format = v; }
    static QString FormatName(qint32 format);
    QString FormatName() const { return FormatName(m_format); }
    // The kind of source file.
    qint32 eSubFormat() const { return m_subFormat; }
    void setESubFormat(qint32 v) { ModelRevision::Step(); m_subFormat = v; }
    static QString SubFormatName(qint32 subFormat);
    QString SubFormatName() const { return SubFormatName(m_subFormat); }

    qint32 sampleRate() const override { return m_sampleRate; }
    void setSampleRate(qint32 v) { ModelRevision::Step(); m_sampleRate = v; }
    qint32 BitRate() const { return m_bitRate; }
    void setBitRate(qint32 v) { ModelRevision::Step(); m_bitRate = v; }
    qint32 SamplesCount() const { return m_samples; }
    void setSamplesCount(qint32 v) { ModelRevision::Step(); m_samples = v; }
    qint32 Frames() const { return m_frames; }
    void setFrames(qint32 v) { ModelRevision::Step(); m_frames = v; }
    bool bl16Bits() const { return m_16bits; }
    void setbl16Bits(bool v) { ModelRevision::Step(); m_16bits = v; }
    bool blStereo() const { return m_stereo; }
    void setblStereo(bool v) { ModelRevision::Step(); m_stereo = v; }
    qint32 TotalSec() const { return m_totalSec; }
    void setTotalSec(qint32 v) { ModelRevision::Step(); m_totalSec = v; }
    const QString &strTitle() const { return m_title; }
    void setStrTitle(const QString &v) { ModelRevision::Step(); m_title = v; }
    const QString &strInfo() const { return m_info; }
    void setStrInfo(const QString &v) { ModelRevision::Step(); m_info = v; }
    qint32 WavFileNum() const override { return m_wavFileNum; }
    void setWavFileNum(qint32 v) { ModelRevision::Step(); m_wavFileNum = v; }
    bool blWavRead() const override { return m_wavRead; }
    void setblWavRead(bool v) { ModelRevision::Step(); m_wavRead = v; }

    // All thirteen fields.
    void CopyTo(std::shared_ptr<SymbolDefinition> &target) const override;
    void Load(clsCSV &csv) override;
    void Save(clsCSV &csv) const override;

private:
    qint32 m_format = 0;
    qint32 m_subFormat = 0;
    qint32 m_sampleRate = 0;
    qint32 m_bitRate = 0;
    bool m_16bits = true;
    bool m_stereo = false;
    qint32 m_samples = 0;
    qint32 m_frames = 0;
    qint32 m_totalSec = 0;
    QString m_title;
    QString m_info;
    bool m_wavRead = true;
    qint32 m_wavFileNum = 0;
};

} // namespace vantor
