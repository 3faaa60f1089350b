#pragma once
// The object of a sound span: how the layer's sound is started or stopped at
// the span's first frame. Times are hundredths of a second from the start of
// the sound. The setters store values unchanged; the sound panel keeps them
// in range.
#include "model/timeline/ModelRevision.h"
#include "model/timeline/SymbolTypeCode.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace vantor {

class clsCSV;

class clsObjSound {
public:
    qint32 eType() const { return SymbolTypeCode::Sound; }

    // 0 start as an event sound, 1 stop it, 2 start streaming, 3 stop the stream.
    qint32 eEvent() const { return m_event; }
    void setEEvent(qint32 v) { ModelRevision::Step(); m_event = v; }
    bool blStreaming() const { return m_event == 2 || m_event == 3; }
    bool blPlay() const { return m_event == 0 || m_event == 2; }
    qint32 Loops() const { return m_loops; }
    void setLoops(qint32 v) { ModelRevision::Step(); m_loops = v; }
    qint32 StartTime() const { return m_startTime; }
    void setStartTime(qint32 v) { ModelRevision::Step(); m_startTime = v; }
    qint32 StartSample(qint32 rate) const;
    // -1 plays to the end.
    qint32 StopTime() const { return m_stopTime; }
    void setStopTime(qint32 v) { ModelRevision::Step(); m_stopTime = v; }
    // -1 when the stop lies before the start.
    qint32 StopSample(qint32 rate) const;
    qint32 VolumeL() const { return m_volumeL; }
    void setVolumeL(qint32 v) { ModelRevision::Step(); m_volumeL = v; }
    qint32 VolumeR() const { return m_volumeR; }
    void setVolumeR(qint32 v) { ModelRevision::Step(); m_volumeR = v; }
    QString TimeLineText() const;
    qint32 FadeInTime() const { return m_fadeIn; }
    void setFadeInTime(qint32 v) { ModelRevision::Step(); m_fadeIn = v; }
    qint32 FadeInSample(qint32 rate) const;
    qint32 FadeOutTime() const { return m_fadeOut; }
    void setFadeOutTime(qint32 v) { ModelRevision::Step(); m_fadeOut = v; }
    qint32 FadeOutSample(qint32 rate) const;

    bool Compare(const clsObjSound &other) const;
    std::shared_ptr<clsObjSound> Copy() const;
    // Eight cells (volumes before times); a record that ends after the stop
    // time keeps the fades.
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;

private:
    qint32 m_event = 0;
    qint32 m_loops = 1;
    qint32 m_startTime = 0;
    qint32 m_stopTime = -1;
    qint32 m_volumeL = 100;
    qint32 m_volumeR = 100;
    qint32 m_fadeIn = 0;
    qint32 m_fadeOut = 0;
};

} // namespace vantor
