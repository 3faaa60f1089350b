#include "platform/sound/MidiSynth.h"
#include "platform/RegularFile.h"

#include <QFileInfo>
#include <fluidsynth.h>
#include <memory>

namespace vantor::sound {

namespace {

// FluidSynth prints its warnings to the terminal; the engine reports failure
// through its results instead.
void quietFluidSynth()
{
    static const bool once = [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        return true;
    }();
    (void)once;
}

struct SettingsDeleter {
    void operator()(fluid_settings_t *s) const { delete_fluid_settings(s); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t *s) const { delete_fluid_synth(s); }
};
struct PlayerDeleter {
    void operator()(fluid_player_t *p) const { delete_fluid_player(p); }
};

} // namespace

QString findGeneralMidiSoundFont()
{
    static const char *const kCandidates[] = {
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf3/default-GM.sf3",
    };
    for (const char *path : kCandidates) {
        const QFileInfo info(QString::fromLatin1(path));
        if (info.isFile() && info.isReadable())
            return info.absoluteFilePath();
    }
    return {};
}

bool renderMidi(const QByteArray &smf, int rate, qint64 maxMs, QByteArray &pcm, const QString &soundFont)
{
    pcm.clear();
    // FluidSynth reads a file only once it plays; what is not one must not
    // get that far.
    if (!isRegularFile(soundFont) || !smf.startsWith("MThd") || rate <= 0 || maxMs <= 0)
        return false;
    quietFluidSynth();
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    if (!settings)
        return false;
    fluid_settings_setnum(settings.get(), "synth.sample-rate", rate);
    // The player follows the rendered samples, not the wall clock.
    fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
    fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth || fluid_synth_sfload(synth.get(), soundFont.toLocal8Bit().constData(), 1) == FLUID_FAILED)
        return false;
    std::unique_ptr<fluid_player_t, PlayerDeleter> player(new_fluid_player(synth.get()));
    if (!player || fluid_player_add_mem(player.get(), smf.constData(), size_t(smf.size())) != FLUID_OK
        || fluid_player_play(player.get()) != FLUID_OK)
        return false;

    const qint64 maxFrames = maxMs * rate / 1000;
    constexpr int kBlock = 1024;
    qint64 frames = 0;
    while (fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING && frames < maxFrames) {
        const int n = int(std::min<qint64>(kBlock, maxFrames - frames));
        const qsizetype at = pcm.size();
        pcm.resize(at + qsizetype(n) * 4);
        auto *out = reinterpret_cast<qint16 *>(pcm.data() + at);
        if (fluid_synth_write_s16(synth.get(), n, out, 0, 2, out, 1, 2) != FLUID_OK) {
            pcm.clear();
            return false;
        }
        frames += n;
    }
    fluid_player_stop(player.get());
    return frames > 0;
}

} // namespace vantor::sound
