/*
 * Fills a SoundFileFacts from a sound file, with one reader for WAVE and MPEG audio and one for
 * MIDI and phone melody formats. readWaveMp3Facts takes stream and tag data from the sound engine,
 * then splits on the engine's format texts into a PCM and an MPEG branch. Every false from it
 * comes before facts is written, and WaveRefusalTold tells whether the user has already seen why.
 * readMidiFacts chooses by extension and sets its format first.
 */
#include "media/sound/SoundFacts.h"

#include "foundation/AppFolder.h"
#include "media/sound/CarriedPcm.h"
#include "media/sound/STools.h"
#include "media/sound/VBMP3.h"
#include "media/sound/mdlSound.h"
#include "platform/MessageSink.h"
#include "platform/sound/MidiEngine.h"
#include "platform/sound/SoundEngine.h"

#include <algorithm>
#include <limits>

namespace vantor {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString WaveFormatsAccepted =
    QStringLiteral("読み込めるのは、リニアPCM（8、16、24、32ビット）のWaveファイルです。");
constexpr qint32 WidestCarriedBits = 16;

// Whether the last WAVE refusal has been told to the user.
bool g_refusalTold = false;

// Negative counts become 0 and counts above 2147483647 stop there, instead of wrapping in the
// cast.
qint32 clamp32(qint64 v)
{
    return qint32(std::clamp<qint64>(v, 0, std::numeric_limits<qint32>::max()));
}

QString tagText(const sound::SoundTagInfo &t)
{
    // The year field of the tag record holds four characters.
    return QStringLiteral("アーティスト：") + CutAtNull(t.artist) + kCrLf
        + QStringLiteral("アルバム名  ：") + CutAtNull(t.album) + kCrLf
        + QStringLiteral("リリース年号：") + CutAtNull(t.year).left(4) + kCrLf
        + QStringLiteral("コメント    ：") + CutAtNull(t.comment) + kCrLf
        + QStringLiteral("ジャンル    ：") + CutAtNull(t.genreName);
}

bool supportedMpegRate(qint32 rate)
{
    return rate == 5512 || rate == 11025 || rate == 22050 || rate == 44100;
}

} // namespace

// Speaks of the latest readWaveMp3Facts call only. After a false from it, true means a message box
// was shown; false means the engine could not open the file or gave no stream facts, and nothing
// was said. readMidiFacts leaves the flag alone.
bool WaveRefusalTold()
{
    return g_refusalTold;
}

bool readWaveMp3Facts(SoundFileFacts &facts, const QString &path)
{
    g_refusalTold = false;
    sound::SoundEngine &engine = sound::soundEngine();
    const QString host = toHostPath(path);
    sound::SoundOpenInfo open;
    if (!engine.open(host, open))
        return false;
    sound::MpegStreamInfo mpeg;
    // This runs for WAVE files as well, so they too are refused without a message when it fails.
    if (!engine.getMpegInfo(mpeg)) {
        engine.close();
        return false;
    }
    const qint32 fileType = sound::SoundEngine::getFileType(host);
    sound::SoundTagInfo tags;
    engine.getTagInfo(tags);
    engine.close();
    const qint64 samples = engine.getTotalSamples();

    const QString pcm = QStringLiteral("WAVE_FORMAT_PCM");
    if (CutAtNull(open.textA) == pcm && CutAtNull(open.textB) == pcm) {
        sound::WaveFormat format;
        // The engine's PCM texts do not settle it: the format from GetWaveFormat must also pass
        // isCarriedPcm.
        if (!GetWaveFormat(path, format) || !sound::isCarriedPcm(format)) {
            // The one message of a refused file: the caller adds none.
            MsgBox(toDisplayPath(path) + QStringLiteral("は、") + kCrLf + QStringLiteral("対応していないフォーマットのWaveファイルです。")
                       + kCrLf + kCrLf + WaveFormatsAccepted,
                   Msg::Exclamation);
            g_refusalTold = true;
            return false;
        }
        // The unsigned rate is capped so that the cast cannot make it negative; a capped value is
        // still far above the highest convertible rate and is refused.
        if (!IsConvertibleWaveRate(qint32(std::min<quint32>(format.rate, std::numeric_limits<qint32>::max())))) {
            // Any rate in the range is resampled to one a movie stores.
            MsgBox(QStringLiteral("「") + toDisplayPath(path) + QStringLiteral("」") + kCrLf + QStringLiteral("サンプリングレート:")
                       + QString::number(format.rate) + QStringLiteral("Hz") + kCrLf + kCrLf
                       + QStringLiteral("非対応のサンプリングレートです。") + kCrLf + QStringLiteral("読み込めるのは、")
                       + QString::number(kMinConvertedRate) + QStringLiteral("Hz～") + QString::number(kMaxConvertedRate)
                       + QStringLiteral("HzのWaveファイルです。"),
                   Msg::Exclamation);
            g_refusalTold = true;
            return false;
        }
        // Samples wider than 16 bits are carried as 16 bits (IsRiffWaveFile).
        const qint32 carriedBits = std::min<qint32>(format.bits, WidestCarriedBits);
        facts.eFormat = 3;
        facts.eSubFormat = 6;
        facts.sampleRate = open.sampleRate;
        // Sample width times rate, without the channels: 16 bits at 44100 Hz give 705600 for mono
        // and stereo alike.
        facts.BitRate = clamp32(qint64(carriedBits) * open.sampleRate);
        facts.TotalSec = open.lengthSec;
        facts.blStereo = open.channels >= 2;
        facts.SamplesCount = clamp32(samples);
        facts.Frames = 0;
        facts.bl16Bits = carriedBits == WidestCarriedBits;
    } else {
        facts.eFormat = 2;
        // Only the low two bits choose the sub-format; the value 3 leaves eSubFormat as the caller
        // passed it.
        switch (fileType & 3) {
        case 0: facts.eSubFormat = 3; break;
        case 1: facts.eSubFormat = 4; break;
        case 2: facts.eSubFormat = 5; break;
        default: break;
        }
        facts.sampleRate = open.sampleRate;
        // An MPEG rate off the list only warns: reading goes on, the answer is true and
        // g_refusalTold stays false. 48000 Hz gets this message, whereas a PCM file at 48000
        // passes, since ReadCarriedPcm resamples it.
        if (!supportedMpegRate(open.sampleRate)) {
            MsgBox(QStringLiteral("「") + toDisplayPath(path) + QStringLiteral("」") + kCrLf + QStringLiteral("サンプリングレート:")
                       + QString::number(open.sampleRate) + QStringLiteral("Hz") + kCrLf + kCrLf
                       + QStringLiteral("非対応のサンプリングレートです。") + kCrLf
                       + QStringLiteral("5512Hz, 11025Hz, 22050Hz, 44100Hzのいずれかに変換することをお勧めします。"),
                   Msg::Exclamation);
        }
        facts.BitRate = open.bitRate;
        facts.TotalSec = open.lengthSec;
        facts.blStereo = open.channels >= 2;
        facts.SamplesCount = clamp32(samples);
        facts.Frames = mpeg.frameCount;
        facts.bl16Bits = true;
    }
    facts.strTitle = CutAtNull(tags.title);
    facts.strInfo = tagText(tags);
    return true;
}

// The extension must come in lower case without a dot; whatever is neither mid nor mld is read as
// SMAF.
bool readMidiFacts(SoundFileFacts &facts, const QString &path, const QString &extension)
{
    facts.eFormat = 15;
    if (extension == QLatin1String("mid")) {
        sound::MidiEngine &midi = sound::midiEngine();
        midi.readFile(toHostPath(path));
        sound::MidiHeaderInfo header;
        midi.getHeader(header);
        facts.eSubFormat = 0;
        facts.SamplesCount = midi.getLength();
        facts.strTitle = CutAtNull(GetSToolsTitle());
        facts.strInfo = QStringLiteral("フォーマット：") + QString::number(header.format) + kCrLf
            + QStringLiteral("トラック数  ：") + QString::number(header.tracks) + kCrLf
            + QStringLiteral("分解能      ：") + QString::number(header.division);
        // Only a length of 0 makes this reader fail, as the answers of readFile and getHeader are
        // not looked at. The facts are filled in even then.
        return *facts.SamplesCount != 0;
    }
    if (extension == QLatin1String("mld")) {
        const MFiInfo info = ReadMFiInfo(path);
        facts.eSubFormat = 1;
        facts.strTitle = info.Title;
        facts.strInfo = QStringLiteral("バージョン  ：") + info.Version + kCrLf
            + QStringLiteral("著作権      ：") + info.Rights + kCrLf
            + QStringLiteral("作成日      ：") + info.Date;
        return true;
    }
    const SmafInfo info = ReadSMAFInfo(path);
    facts.eSubFormat = 2;
    facts.strTitle = info.SongTitle;
    facts.strInfo = QStringLiteral("アーティスト：") + info.Artist + kCrLf
        + QStringLiteral("作詞        ：") + info.Lyricist + kCrLf
        + QStringLiteral("作曲        ：") + info.Composer + kCrLf
        + QStringLiteral("編曲        ：") + info.Arranger + kCrLf
        + QStringLiteral("著作権      ：") + info.Rights;
    return true;
}

} // namespace vantor
