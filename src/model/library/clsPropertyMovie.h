#pragma once
// The definition of a movie symbol made from an FLV file: the reader that
// holds the file's contents (shared by the copies) and the user's settings,
// the first frame used, the sound and smoothing. Only the settings are
// stored; the reader is made again from the file after every open.
#include "model/timeline/ModelRevision.h"
#include "model/library/SymbolDefinition.h"
#include "model/library/clsMovie.h"
#include "model/timeline/SymbolTypeCode.h"

namespace vantor {

class clsPropertyMovie : public SymbolDefinition {
public:
    qint32 eType() const override { return SymbolTypeCode::Movie; }
    QString TypeText() const override;

    // The reader's facts; they need a reader.
    qint32 MovieType() const { return movie().MovieType(); }
    bool HasSize() const override { return true; }
    qint32 Width() const override { return movie().Width(); }
    qint32 height() const override { return movie().height(); }
    float FrameRate() const { return movie().FrameRate(); }
    qint32 CodecID() const { return movie().CodecID(); }
    qint32 FrameCount() const { return movie().FrameCount(); }

    qint32 StartFrame() const { return m_startFrame; }
    void setStartFrame(qint32 v) { ModelRevision::Step(); m_startFrame = v; }
    bool blSound() const { return m_sound; }
    void setblSound(bool v) { ModelRevision::Step(); m_sound = v; }
    const std::shared_ptr<clsMovie> &inMovie() const { return m_movie; }
    void setInMovie(const std::shared_ptr<clsMovie> &v) { ModelRevision::Step(); m_movie = v; }
    bool blSmoothing() const { return m_smoothing; }
    void setblSmoothing(bool v) { ModelRevision::Step(); m_smoothing = v; }

    // Sample movies for the property dialog, written to PreviewPath: the
    // one video frame (reduced modulo the frame count) decoded from its key
    // frame, or the whole key-frame span that holds the frame, one video
    // frame per movie frame. Both need a reader.
    void PreView(qint32 frame) const;
    void Preview2(qint32 frame) const;
    // Where the previews write (host form).
    static QString PreviewPath();

    // The same reader, the first frame and the sound; the target keeps its smoothing.
    void CopyTo(std::shared_ptr<SymbolDefinition> &target) const override;
    void Load(clsCSV &csv) override;
    void Save(clsCSV &csv) const override;

private:
    const clsMovie &movie() const;

    std::shared_ptr<clsMovie> m_movie;
    qint32 m_startFrame = 1;
    bool m_sound = true;
    bool m_smoothing = false;
};

} // namespace vantor
