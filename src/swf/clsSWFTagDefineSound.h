#pragma once
// DefineSound (14): an event sound's data, MP3 frames, uncompressed PCM or a
// device sound file stored whole, with its format, rate and sample count.
#include "swf/clsSWFTag.h"

#include <QByteArray>

namespace vantor {

class clsSWFTagDefineSound : public clsSWFTag {
public:
    int TagNum() const override { return swftag::DefineSound; }
    int ID() const override { return m_id; }
    void setID(int id) override { m_id = id; }

    int32_t eFormat() const { return m_format; }
    // 15 (a device sound) also sets 5512 Hz, 8-bit, mono and no samples.
    void seteFormat(int32_t format);
    int32_t sampleRate = 0;
    int32_t SamplesCount = 0;
    bool Is16bits = true;
    bool blStereo = false;
    QByteArray SoundData;

    // The sound's length in 44.1 kHz samples (0 without a rate).
    int32_t SamplesCount2() const;
    // The two-bit rate code of a sampling rate.
    static int GetRateCode(int32_t rate);

    void Save(mdlSWFTag &out) override;

private:
    int m_id = 0;
    int32_t m_format = 2;
};

} // namespace vantor
