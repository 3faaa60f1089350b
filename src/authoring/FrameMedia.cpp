#include "authoring/FrameMedia.h"

#include "authoring/DefineSymbols.h"
#include "foundation/VBConvert.h"
#include "model/library/clsMovie.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsObjSound.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagStartSound.h"
#include "swf/clsSWFTagVideoFrame.h"

#include "model/timeline/SoundFormatCode.h"

#include <algorithm>

namespace vantor {

namespace {

constexpr qint32 kPointRate = 44100; // in, out and fade points are counted at 44.1 kHz

qint32 volume(qint32 percent)
{
    return qint32(qint64(percent) * 32768 / 100);
}

void startSound(clsSWFAdmin &target, const clsSymbolData &symbol, const clsLayerObject &span,
                const clsObjSound &sound, bool play, bool withPoints)
{
    auto tag = withPoints
                   ? target.GetNewStartSound(symbol.DefineID(), play, sound.Loops(), volume(sound.VolumeL()),
                                             volume(sound.VolumeR()), sound.StartSample(kPointRate),
                                             sound.StopSample(kPointRate), sound.FadeInSample(kPointRate),
                                             sound.FadeOutSample(kPointRate))
                   : target.GetNewStartSound(symbol.DefineID(), play, sound.Loops(), volume(sound.VolumeL()),
                                             volume(sound.VolumeR()), 0, -1, 0, 0);
    target.AddTag(span.StartFrame(), tag, false);
}

const clsMovie *readerOf(const clsPropertyMovie &movie)
{
    const auto &m = movie.inMovie();
    return m && m->FrameCount() > 0 ? m.get() : nullptr;
}

qint32 clampFrame(const clsMovie &m, qint32 index)
{
    return std::clamp<qint32>(index, 0, m.FrameCount() - 1);
}

} // namespace

void AddFrameSoundTags(clsSWFAdmin &target, const clsLayer &layer)
{
    const SymbolPtr symbol = AsSymbolData(layer.SymbolData());
    if (!symbol)
        return;
    const auto prop = symbol->PropertyAs<clsPropertySound>();
    const bool link = symbol->eType() == SymbolTypeCode::LinkSymbol;
    const qint32 format = prop ? prop->eFormat() : 0;
    const qint32 rate = prop ? prop->sampleRate() : 0;

    if (format != SoundFormatCode::Midi && !link) {
        bool pending = false, defined = false;
        qint32 pendingStart = 0, pendingSample = 0;
        for (const auto &span : layer.Spans()) {
            const auto sound = span->ObjectAs<clsObjSound>();
            if (!sound)
                continue;
            if (sound->blStreaming()) {
                if (pending) {
                    const qint32 end = sound->eEvent() == 3 ? span->StartFrame() : span->StartFrame() - 1;
                    target.AddTagStreaming(pendingStart, end, pendingSample, *symbol);
                    pending = false;
                }
                if (sound->eEvent() == 2) {
                    pending = true;
                    pendingStart = span->StartFrame();
                    pendingSample = sound->StartSample(rate);
                }
            } else {
                if (!defined) {
                    GetSymbolDefineID(target, &layer, symbol, 2);
                    defined = true;
                }
                startSound(target, *symbol, *span, *sound, sound->eEvent() == 0, true);
            }
        }
        if (pending)
            target.AddTagStreaming(pendingStart, -1, pendingSample, *symbol);
        return;
    }
    GetSymbolDefineID(target, &layer, symbol, 2);
    for (const auto &span : layer.Spans())
        if (const auto sound = span->ObjectAs<clsObjSound>())
            startSound(target, *symbol, *span, *sound, sound->blPlay(), false);
}

void AddMovieFrameTags(clsSWFAdmin &target, qint32 streamID, const clsPropertyMovie &movie, qint32 startFrame,
                       qint32 endFrame, std::vector<qint32> &table, qint32 &nextVideoFrame)
{
    const qint32 count = std::max<qint32>(0, endFrame - startFrame);
    table.assign(std::size_t(count) + 2, 0);
    const clsMovie *m = readerOf(movie);
    if (!m)
        return;
    const qint32 first = clampFrame(*m, nextVideoFrame + movie.StartFrame() - 1);
    const qint32 baseTime = m->VideoFrameRec(first).TimeStamp;
    qint32 next = nextVideoFrame == 0 ? m->CkKeyFrame(first) : nextVideoFrame;
    // About half a frame; a frame rate that rounds to 0 takes the half frame
    // in floating point instead of dividing by zero.
    const float rate = target.FrameRate > 0 ? target.FrameRate : 1.0f;
    const qint32 wholeRate = vb::CLng(double(rate));
    const qint32 halfFrame = wholeRate > 0 ? 499 / wholeRate : qint32(499.0 / double(rate));
    const double offset = double(baseTime) + halfFrame;
    qint32 shown = next - 1;
    for (qint32 k = 0; k <= count; ++k) {
        const qint32 t = vb::CLng(double(k) * 1000.0 / double(rate) + offset);
        shown = m->GetFrameNum(t);
        for (; next <= shown; ++next)
            target.AddTag(startFrame + k, target.GetNewVideoFrame(streamID, next, *m, next), true);
        table[std::size_t(k)] = shown;
    }
    nextVideoFrame = shown + 1;
    if (m->blAudioData() && movie.blSound())
        target.AddTagStreaming2(startFrame, endFrame, baseTime, *m);
}

qint32 AddMovieFrameTagsEdit(clsSWFAdmin &target, qint32 streamID, const clsPropertyMovie &movie,
                             qint32 frameOffset)
{
    const clsMovie *m = readerOf(movie);
    if (!m)
        return 0;
    const qint32 baseTime = m->VideoFrameRec(clampFrame(*m, movie.StartFrame() - 1)).TimeStamp;
    const float rate = target.FrameRate > 0 ? target.FrameRate : 1.0f;
    const qint32 t = vb::CLng(double(frameOffset) * 1000.0 / double(rate) + double(baseTime));
    const qint32 key = m->CkKeyFrame(m->GetFrameNum(t));
    target.AddTag(1, target.GetNewVideoFrame(streamID, key, *m, key), true);
    return key;
}

} // namespace vantor
