// The sound waves under the timeline's sound spans: the waveform setting the
// window works with, and the work files the waves are read from. A row that
// finds its sound without a work file asks for one while it draws; the file
// is made right after, out of the drawing, with the progress window up, and
// the rows are drawn again. Making it inside the drawing would let the
// progress window's own events draw the rows a second time over the
// picture still being painted.
#include "ui/main/frmMain.h"

#include "foundation/SettingKeys.h"
#include "media/sound/SoundWorkFiles.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/LayerRowServices.h"
#include "project/MediaLoader.h"
#include "model/timeline/SymbolTypeCode.h"
#include "ui/controls/frmProgress.h"
#include "ui/shell/HandlerErrors.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace vantor {

namespace {

bool holds(const std::vector<std::weak_ptr<TimelineSymbol>> &list, const std::shared_ptr<TimelineSymbol> &symbol)
{
    return std::any_of(list.begin(), list.end(), [&](const std::weak_ptr<TimelineSymbol> &entry) {
        return !entry.owner_before(symbol) && !symbol.owner_before(entry);
    });
}

void dropGone(std::vector<std::weak_ptr<TimelineSymbol>> &list)
{
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto &entry) { return entry.expired(); }), list.end());
}

// A sound that wants its wave and has no work file yet.
bool lacksWorkFile(const std::shared_ptr<TimelineSymbol> &symbol)
{
    const SymbolPtr data = AsSymbolData(symbol);
    const auto sound = data && data->eType() == SymbolTypeCode::Sound ? data->PropertyAs<clsPropertySound>() : nullptr;
    return sound && sound->blWavRead() && sound->WavFileNum() == 0;
}

} // namespace

void frmMain::buildSoundWaves()
{
    m_waveDisplay = GetFlgWaveDisp();
    QPointer<frmMain> self(this);
    LayerRowServices &services = layerRowServices();
    // Without the window the rows read the setting, as they do by default.
    services.WaveDisplayOn = [self] { return self ? self->WaveDisplayOn() : GetFlgWaveDisp(); };
    services.SoundWorkFilePath = [](qint32 number) { return SoundWorkFilePath(number); };
    services.MakeSoundWorkFile = [self](const std::shared_ptr<TimelineSymbol> &symbol) {
        if (self)
            self->requestSoundWorkFile(symbol);
        return false;
    };
}

void frmMain::requestSoundWorkFile(const std::shared_ptr<TimelineSymbol> &symbol)
{
    if (!symbol || holds(m_failedWorkFiles, symbol) || holds(m_requestedWorkFiles, symbol))
        return;
    m_requestedWorkFiles.push_back(symbol);
    // One pass for every row of this drawing.
    if (m_requestedWorkFiles.size() == 1 && !m_makingWorkFiles)
        QTimer::singleShot(0, this, [this] {
            guarded(QStringLiteral("Sub DrawSoundWave()"), [this] { makeRequestedSoundWorkFiles(); });
        });
}

void frmMain::makeRequestedSoundWorkFiles()
{
    bool made = false;
    m_makingWorkFiles = true;
    // Rows drawn while a file is made may ask again: those requests wait
    // for the loop below.
    while (!m_requestedWorkFiles.empty()) {
        const std::shared_ptr<TimelineSymbol> symbol = m_requestedWorkFiles.front().lock();
        m_requestedWorkFiles.erase(m_requestedWorkFiles.begin());
        if (symbol && m_waveDisplay && lacksWorkFile(symbol))
            made = makeSoundWorkFile(symbol) || made;
    }
    m_makingWorkFiles = false;
    if (made)
        DispAllTimeLine();
}

bool frmMain::makeSoundWorkFile(const std::shared_ptr<TimelineSymbol> &symbol)
{
    const SymbolPtr data = AsSymbolData(symbol);
    if (!data)
        return false;
    mediaLoader().ConvertSoundToWavFiles(*data, frmProgress::instance());
    if (lacksWorkFile(symbol)) {
        dropGone(m_failedWorkFiles);
        if (!holds(m_failedWorkFiles, symbol))
            m_failedWorkFiles.push_back(symbol);
        return false;
    }
    return true;
}

bool frmMain::MakeMissingSoundWorkFiles()
{
    const auto symbols = m_project.colSymbol();
    if (!symbols)
        return false;
    // Asked for on purpose: sounds that failed before are tried again.
    m_failedWorkFiles.clear();
    bool made = false;
    for (qint32 i = 1; i <= symbols->Count(); ++i) {
        const std::shared_ptr<TimelineSymbol> symbol = symbols->Item(i);
        if (lacksWorkFile(symbol))
            made = makeSoundWorkFile(symbol) || made;
    }
    return made;
}

void frmMain::ApplyWaveDisplay()
{
    const bool on = GetFlgWaveDisp();
    if (on == m_waveDisplay)
        return;
    m_waveDisplay = on;
    if (on)
        MakeMissingSoundWorkFiles();
    DispAllTimeLine();
}

} // namespace vantor
