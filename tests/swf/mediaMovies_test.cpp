// Whole movies with sound and video from the media fixtures: an MP3 sound
// started and streamed, a PCM WAVE, and an FLV video with its sound track.
// Each is read back to its tag fields, by ffprobe, and by the independent
// parser.
#include "IndependentParser.h"
#include "SWFTestUtil.h"
#include "foundation/AppFolder.h"
#include "media/sound/VBMP3.h"
#include "media/sound/mdlSound.h"
#include "model/library/clsMovie.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsSymbolData.h"
#include "swf/SWFStreamCutter.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineSound.h"
#include "swf/clsSWFTagDefineVideoStream.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/clsSWFTagStartSound.h"
#include "swf/clsSWFTagVideoFrame.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace vantor;
using namespace vantor::swftest;

namespace {
// Joins the test data root, the folder and the name, then converts the result with toStoredPath.
// The loaders and Save in these tests take that form, while the ffprobe and ffmpeg helpers below
// take plain host paths, so keep the two apart.
QString mediaFixture(const char *folder, const char *name)
{
    return toStoredPath(QStringLiteral(VANTOR_TEST_DATA "/") + QString::fromLatin1(folder) + QLatin1Char('/')
                        + QString::fromLatin1(name));
}

// The facts that the sound reader gives for the fixture (see reported.txt).
std::shared_ptr<clsSymbolData> soundSymbol(const QString &path, int format, int subFormat, int rate, bool stereo,
                                           int samples)
{
    auto symbol = std::make_shared<clsSymbolData>();
    // The type must be set before PropertyData() is cast: the static_cast is unchecked and needs
    // the symbol to hold a sound's properties by then.
    symbol->setEType(5);
    symbol->setFilePathName(path);
    auto *s = static_cast<clsPropertySound *>(symbol->PropertyData());
    s->setEFormat(format);
    s->setESubFormat(subFormat);
    s->setSampleRate(rate);
    s->setblStereo(stereo);
    s->setbl16Bits(true);
    s->setSamplesCount(samples);
    s->setBitRate(format == 3 ? 16 * rate : 128);
    return symbol;
}

// Lends the sound properties of a symbol made by soundSymbol. The cast is unchecked, so the symbol
// must be a sound, and the reference must not be kept longer than the symbol.
const clsPropertySound &facts(const clsSymbolData &symbol)
{
    return *static_cast<const clsPropertySound *>(symbol.PropertyData());
}

// ffprobe's streams of a file: "index.key" -> value.
std::map<std::string, std::string> probeStreams(const QString &hostPath)
{
    // Each output line is one stream: "index=0,codec_name=mp3,channels=2" becomes
    // out["0.codec_name"] = "mp3" and out["0.channels"] = "2". A failed run is reported but still
    // returns, with whatever was parsed, and a caller's at() then throws on the missing key.
    std::map<std::string, std::string> out;
    QProcess p;
    p.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                        QStringLiteral("stream=index,codec_type,codec_name,sample_rate,channels,width,height"),
                                        QStringLiteral("-of"), QStringLiteral("csv=nk=0:p=0"), hostPath});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        std::string index;
        // The index has to come first in its line, because the pairs after it use it as their
        // prefix. The empty piece after the last newline has no '=' and is skipped.
        for (const QByteArray &pair : line.trimmed().split(',')) {
            const int eq = pair.indexOf('=');
            if (eq < 0)
                continue;
            const std::string key = pair.left(eq).toStdString(), value = pair.mid(eq + 1).toStdString();
            if (key == "index")
                index = value;
            else
                out[index + "." + key] = value;
        }
    }
    return out;
}

// ffmpeg decodes one audio stream of the file without an error; the number
// of samples (per channel) it decoded.
qint64 decodedAudioSamples(const QString &hostPath, int stream)
{
    // Asking for one channel of 16-bit samples makes each decoded sample two bytes whatever the
    // source's channels, so halving the byte count gives samples per channel: 22050 bytes are
    // 11025 samples.
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), hostPath,
                                       QStringLiteral("-map"), QStringLiteral("0:a:%1").arg(stream),
                                       QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-ac"),
                                       QStringLiteral("1"), QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    const QByteArray pcm = p.readAllStandardOutput();
    EXPECT_EQ(p.exitCode(), 0);
    // ffmpeg can pass over damaged data and still exit with 0, so an empty stderr at level "error"
    // is the stronger sign that the whole stream decoded.
    EXPECT_EQ(p.readAllStandardError().toStdString(), "");
    return pcm.size() / 2;
}

// The pictures ffprobe decodes from the file's video stream.
int decodedVideoFrames(const QString &hostPath)
{
    // With -count_frames ffprobe decodes the stream and counts, rather than repeating a number
    // from the header. The output format leaves the bare number; anything else turns into 0 in
    // toInt().
    QProcess p;
    p.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                                        QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                                        QStringLiteral("-show_entries"), QStringLiteral("stream=nb_read_frames"),
                                        QStringLiteral("-of"), QStringLiteral("default=nw=1:nk=1"), hostPath});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardError().toStdString(), "");
    return p.readAllStandardOutput().trimmed().toInt();
}

// The tests call this after their own field checks, so a machine without the tools still runs
// those and skips only the outside readers.
bool haveTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty() && !swfparserPath().isEmpty();
}

// One reader must do both steps: LoadMovieFile leaves it just behind the movie header, and
// readTags goes on from there.
std::vector<Tag> tagsOfFile(const QString &hostPath, SWFHeader &header)
{
    SWFReader r;
    header = r.LoadMovieFile(hostPath);
    return readTags(r);
}

// Keeps file order, which callers rely on: in the MP3 test starts[0] is the play and starts[1] the
// stop. With no match the result is empty, so check the size or use at() before taking an element.
std::vector<Tag> withCode(const std::vector<Tag> &tags, int code)
{
    std::vector<Tag> out;
    for (const Tag &t : tags)
        if (t.code == code)
            out.push_back(t);
    return out;
}

// Every stream block comes before a ShowFrame, never after the last one.
void expectBlocksBeforeShowFrames(const std::vector<Tag> &tags, int blocks)
{
    // A block (19) sets pending and a ShowFrame (1) clears it. The codes 19, 1, 19, 1 pass with
    // two blocks; 19, 19, 1 fails at the second block, and 1, 19 fails after the loop because
    // nothing shows the last block.
    int seen = 0;
    bool pending = false;
    for (const Tag &t : tags) {
        if (t.code == 19) {
            EXPECT_FALSE(pending) << "two blocks in one frame";
            pending = true;
            ++seen;
        } else if (t.code == 1) {
            pending = false;
        }
    }
    EXPECT_FALSE(pending) << "a block after the last ShowFrame";
    EXPECT_EQ(seen, blocks);
}
} // namespace

// Uses one MP3 both as an event sound and as a stream, then compares the saved bytes with the
// frames loaded straight from the file.
TEST(MediaMovies, Mp3StartedAndStreamed)
{
    QTemporaryDir dir;
    const auto symbol = soundSymbol(mediaFixture("media", "m1_cbr_tags.mp3"), 2, 3, 44100, true, 40 * 1152);
    clsSWFAdmin movie;
    // At 12 frames a second each movie frame covers 44100 / 12 = 3675 samples. The 40 * 1152 =
    // 46080 samples therefore need 13 movie frames, which is why the movie has 14 and the stream
    // starts at frame 2.
    movie.FrameRate = 12;
    movie.SetDimension(0, 2000, 0, 2000, 0);
    movie.setFrameCount(14);
    const auto define = movie.GetNewSound(facts(*symbol), symbol->FilePathName());
    movie.AddTag(1, define, true);
    // Two loops with levels 32768 and 16384; the 4410 is the fade-in, a tenth of a second at 44100
    // Hz, and comes back below as the position of the second envelope point.
    movie.AddTag(1, movie.GetNewStartSound(define->ID(), true, 2, 32768, 16384, 0, -1, 4410, 0), false);
    movie.AddTag(14, movie.GetNewStartSound(define->ID(), false, 0, 0, 0, 0, -1, 0, 0), false);
    movie.AddTagStreaming(2, -1, 0, *symbol);
    const QString path = dir.filePath(QStringLiteral("mp3.swf"));
    movie.Save(toStoredPath(path));

    SWFHeader header;
    const std::vector<Tag> tags = tagsOfFile(path, header);
    EXPECT_EQ(header.FrameCount, 14);
    // DefineSound: ID, MP3 at 44 kHz 16-bit stereo, the sample count, seek
    // 0, then the file's frames without its ID3 tags.
    const auto sounds = withCode(tags, 14);
    ASSERT_EQ(sounds.size(), 1u);
    SWFReader d(sounds[0].body);
    EXPECT_EQ(d.GetUI(2), 1u);
    // The next four reads share one byte, 2 << 4 | 3 << 2 | 1 << 1 | 1 = 0x2F, so the sample count
    // after them starts on a whole byte.
    EXPECT_EQ(d.GetBits(4), 2u);
    EXPECT_EQ(d.GetBits(2), 3u);
    EXPECT_EQ(d.GetBits(1), 1u);
    EXPECT_EQ(d.GetBits(1), 1u);
    EXPECT_EQ(d.GetUI(4), 40u * 1152);
    EXPECT_EQ(d.GetUI(2), 0u);
    QByteArray frames;
    LoadMP3Frames(frames, symbol->FilePathName(), 3);
    // Without this check, a loader that returned nothing for both the writer and the test would
    // let the comparisons below pass on empty data.
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_EQ(d.GetBytes(d.size() - d.BytePos), frames);

    // StartSound: play with two loops and a fade-in; then a stop.
    const auto starts = withCode(tags, 15);
    ASSERT_EQ(starts.size(), 2u);
    SWFReader s(starts[0].body);
    EXPECT_EQ(s.GetUI(2), 1u);
    EXPECT_EQ(s.GetUI(1), 0x0Cu); // envelope and loops
    EXPECT_EQ(s.GetUI(2), 2u);
    EXPECT_EQ(s.GetUI(1), 3u);
    EXPECT_EQ(s.GetUI(4), 0u);
    // The first point's left and right levels are passed over unchecked; the reads after them need
    // the position moved by these four bytes.
    s.GetBytes(4);
    EXPECT_EQ(s.GetUI(4), 4410u);
    EXPECT_EQ(s.GetUI(2), 32768u);
    EXPECT_EQ(s.GetUI(2), 16384u);
    // The third envelope point lies at the end of both loops together, 2 * 46080 = 92160 samples,
    // not at the end of one pass.
    EXPECT_EQ(s.GetUI(4), 2u * 40 * 1152);
    EXPECT_EQ(hexOf(starts[1].body), "01 00 20");

    // The stream: one head, one block per frame from 2 to 14, the frames in
    // order, each block's SampleCount the sum of its MP3 frames.
    const auto heads = withCode(tags, 18);
    ASSERT_EQ(heads.size(), 1u);
    // Playback format 0F, stream format 2F, then 0E5B = 3675 samples a movie frame, low byte
    // first. The last two bytes exist only for MP3; the PCM head below stops after four.
    EXPECT_EQ(hexOf(heads[0].body), "0F 2F 5B 0E 00 00");
    const auto blocks = withCode(tags, 19);
    ASSERT_EQ(blocks.size(), 13u);
    QByteArray joined;
    for (const Tag &b : blocks) {
        // An MP3 block starts with its sample count and a two-byte seek value, which is read only
        // to get past it. Since 3675 is not a multiple of 1152, the count is checked against the
        // MP3 frames found in the block and not against a fixed number.
        SWFReader r(b.body);
        const uint32_t samples = r.GetUI(2);
        r.GetUI(2);
        const QByteArray data = r.GetBytes(r.size() - 4);
        EXPECT_EQ(samples % 1152, 0u);
        EXPECT_EQ(int(samples / 1152), int(WalkMpegFrames(data).size()));
        joined += data;
    }
    // A prefix is enough here: the stream may stop before the file does, but it must start at the
    // first frame and skip or repeat nothing.
    EXPECT_TRUE(frames.startsWith(joined));
    expectBlocksBeforeShowFrames(tags, 13);

    if (!haveTools())
        GTEST_SKIP() << "ffprobe or swfparser missing";
    const auto probe = probeStreams(path);
    EXPECT_EQ(probe.at("0.codec_name"), "mp3");
    EXPECT_EQ(probe.at("0.sample_rate"), "44100");
    EXPECT_EQ(probe.at("0.channels"), "2");
    // The event sound and the streamed one, each every MP3 frame of the file.
    for (int stream : {0, 1})
        EXPECT_EQ(decodedAudioSamples(path, stream), qint64(WalkMpegFrames(frames).size()) * 1152) << stream;
    const QString dump = parseIndependently(path);
    EXPECT_TRUE(dump.contains(QLatin1String("DefineSound")));
    EXPECT_TRUE(dump.contains(QLatin1String("StartSound")));
    EXPECT_TRUE(dump.contains(QLatin1String("SoundStreamHead")));
    EXPECT_TRUE(dump.contains(QLatin1String("SoundStreamBlock")));
}

TEST(MediaMovies, PcmWaveStartedAndStreamed)
{
    QTemporaryDir dir;
    // 11025 samples are a quarter of a second, exactly three movie frames of 3675 at 12 a second.
    // The movie has five frames, so the last two must stay without a block.
    const auto symbol = soundSymbol(mediaFixture("media", "pcm16_stereo_44k.wav"), 3, 6, 44100, true, 11025);
    clsSWFAdmin movie;
    movie.FrameRate = 12;
    movie.SetDimension(0, 2000, 0, 2000, 0);
    movie.setFrameCount(5);
    const auto define = movie.GetNewSound(facts(*symbol), symbol->FilePathName());
    movie.AddTag(1, define, true);
    // One pass at full level with no fade needs neither a loop count nor an envelope, so the tag
    // read back below is just the ID and a zero flag byte.
    movie.AddTag(1, movie.GetNewStartSound(define->ID(), true, 1, 32768, 32768, 0, -1, 0, 0), false);
    movie.AddTagStreaming(1, -1, 0, *symbol);
    const QString path = dir.filePath(QStringLiteral("pcm.swf"));
    movie.Save(toStoredPath(path));

    QByteArray data;
    ASSERT_TRUE(IsRiffWaveFile(symbol->FilePathName(), data));
    // These are bytes: 11025 samples * 2 channels * 2 bytes. That the number equals the sample
    // rate is a coincidence of this fixture.
    ASSERT_EQ(data.size(), 44100);
    SWFHeader header;
    const std::vector<Tag> tags = tagsOfFile(path, header);
    const auto sounds = withCode(tags, 14);
    ASSERT_EQ(sounds.size(), 1u);
    // Uncompressed, 44 kHz, 16-bit stereo, 11025 samples, no seek field.
    EXPECT_EQ(hexOf(sounds[0].body.left(7)), "01 00 3F 11 2B 00 00");
    // The samples start at offset 7, after two bytes of ID, one of format and four of sample
    // count.
    EXPECT_EQ(sounds[0].body.mid(7), data);
    EXPECT_EQ(hexOf(withCode(tags, 15).at(0).body), "01 00 00");
    // 3675 samples of 4 bytes a frame: three blocks cover the 44100 bytes.
    EXPECT_EQ(hexOf(withCode(tags, 18).at(0).body), "0F 3F 5B 0E");
    const auto blocks = withCode(tags, 19);
    ASSERT_EQ(blocks.size(), 3u);
    // PCM blocks carry no sample count or seek value as MP3 blocks do, so their whole bodies
    // joined must give the WAVE data.
    EXPECT_EQ(blocks[0].body + blocks[1].body + blocks[2].body, data);
    expectBlocksBeforeShowFrames(tags, 3);

    if (!haveTools())
        GTEST_SKIP() << "ffprobe or swfparser missing";
    const auto probe = probeStreams(path);
    EXPECT_EQ(probe.at("0.codec_name"), "pcm_s16le");
    EXPECT_EQ(probe.at("0.sample_rate"), "44100");
    EXPECT_EQ(probe.at("0.channels"), "2");
    // The event sound, and the three blocks of 3675 samples: the 11025 of the file.
    for (int stream : {0, 1})
        EXPECT_EQ(decodedAudioSamples(path, stream), 11025) << stream;
    const QString dump = parseIndependently(path);
    EXPECT_TRUE(dump.contains(QLatin1String("SoundStreamBlock")));
}

TEST(MediaMovies, FlvVideoWithItsSoundTrack)
{
    QTemporaryDir dir;
    auto reader = std::make_shared<clsMovie>();
    ASSERT_TRUE(reader->LoadFromFile(mediaFixture("flv", "h263_mp3.flv")));
    ASSERT_GT(reader->AudioCount(), 0);
    const int frames = reader->FrameCount();
    // The video data is collected while the reader is alive, because the reader is dropped before
    // the movie is saved and compared.
    std::vector<QByteArray> frameData;
    for (int i = 0; i < frames; ++i)
        frameData.push_back(reader->VideoFrameRec(i).Data);
    clsPropertyMovie def;
    def.setInMovie(reader);

    // The canvas road: the movie is kept and saved after the reader is gone.
    auto movie = std::make_unique<clsSWFAdmin>();
    const int movieRate = reader->lngFrameRate();
    movie->FrameRate = float(movieRate);
    // Movie dimensions are in twips, 20 to a pixel: 176 by 144 pixels become 3520 by 2880.
    movie->SetDimension(0, reader->Width() * 20, 0, reader->height() * 20, 0);
    movie->setFrameCount(frames);
    const auto stream = movie->GetNewVideoStream(def);
    movie->AddTag(1, stream, true);
    for (int i = 0; i < frames; ++i) {
        const auto own = movie->GetNewVideoFrame(stream->ID(), i, *reader, i);
        // Video frames count from 0 and movie frames from 1. The tag added is a RefCopy bound to
        // the stream's ID, not the one GetNewVideoFrame returned.
        movie->AddTag(i + 1, own->RefCopy(stream->ID()), false);
        auto place = std::make_shared<clsSWFTagPlaceObject>();
        // Only the first placement names the stream. The later ones have no ID and so update the
        // object already at depth 1, with the ratio choosing the video frame to show.
        if (i == 0)
            place->PlaceID = stream->ID();
        place->depth = 1;
        place->setRatio(i);
        movie->AddPlaceObj(i + 1, place);
    }
    movie->AddTagStreaming2(1, -1, 0, *reader);
    // Both def and reader let go of the clsMovie before Save, so the saved bytes cannot depend on
    // either of them still holding it.
    def.setInMovie(nullptr);
    reader.reset();
    const QString path = dir.filePath(QStringLiteral("flv.swf"));
    movie->Save(toStoredPath(path));

    SWFHeader header;
    const std::vector<Tag> tags = tagsOfFile(path, header);
    EXPECT_EQ(header.FrameCount, frames);
    const auto streams = withCode(tags, 60);
    ASSERT_EQ(streams.size(), 1u);
    SWFReader v(streams[0].body);
    EXPECT_EQ(v.GetUI(2), 1u);
    EXPECT_EQ(int(v.GetUI(2)), frames);
    EXPECT_EQ(v.GetUI(2), 176u);
    EXPECT_EQ(v.GetUI(2), 144u);
    // The flag byte is 0, and codec 2 is Sorenson H.263, which ffprobe reports below as flv1.
    EXPECT_EQ(v.GetUI(1), 0u);
    EXPECT_EQ(v.GetUI(1), 2u);
    const auto videoFrames = withCode(tags, 61);
    ASSERT_EQ(int(videoFrames.size()), frames);
    for (int i = 0; i < frames; ++i) {
        SWFReader r(videoFrames[std::size_t(i)].body);
        EXPECT_EQ(r.GetUI(2), 1u);
        EXPECT_EQ(int(r.GetUI(2)), i);
        EXPECT_EQ(r.GetBytes(r.size() - 4), frameData[std::size_t(i)]);
    }
    // MP3 at 22 kHz, 16-bit mono, the samples of one frame at the movie's rate.
    const QByteArray head = withCode(tags, 18).at(0).body;
    // 0A is rate 2 (22 kHz), 16-bit and mono; 2A is the same with format 2, MP3, in the upper four
    // bits.
    EXPECT_EQ(hexOf(head.left(2)), "0A 2A");
    // The division drops the remainder, as the expected field does: a rate of 12 would give 1837,
    // not 1837.5.
    EXPECT_EQ(int(SWFReader(head.mid(2)).GetUI(2)), 22050 / int(movieRate));
    const auto blocks = withCode(tags, 19);
    ASSERT_FALSE(blocks.empty());
    EXPECT_LE(int(blocks.size()), frames);
    expectBlocksBeforeShowFrames(tags, int(blocks.size()));

    if (!haveTools())
        GTEST_SKIP() << "ffprobe or swfparser missing";
    const auto probe = probeStreams(path);
    // The order in which ffprobe lists the two streams is not taken for granted, so each index is
    // looked up by its codec type.
    std::map<std::string, std::string> byType;
    for (const char *i : {"0", "1"})
        byType[probe.at(std::string(i) + ".codec_type")] = i;
    const std::string video = byType.at("video"), audio = byType.at("audio");
    EXPECT_EQ(probe.at(video + ".codec_name"), "flv1");
    EXPECT_EQ(probe.at(video + ".width"), "176");
    EXPECT_EQ(probe.at(video + ".height"), "144");
    EXPECT_EQ(probe.at(audio + ".codec_name"), "mp3");
    EXPECT_EQ(probe.at(audio + ".sample_rate"), "22050");
    EXPECT_EQ(probe.at(audio + ".channels"), "1");
    // Every picture of the file (the blank frame before the first one has no data).
    EXPECT_EQ(decodedVideoFrames(path), frames - 1);
    // The sound track as far as the movie's frames take it.
    qint64 streamed = 0;
    // An MP3 block's first two bytes are its sample count. The movie defines no event sound, so
    // the stream is its only audio and is number 0 for ffmpeg.
    for (const Tag &b : blocks)
        streamed += SWFReader(b.body).GetUI(2);
    EXPECT_EQ(decodedAudioSamples(path, 0), streamed);
    const QString dump = parseIndependently(path);
    EXPECT_TRUE(dump.contains(QLatin1String("DefineVideoStream")));
    EXPECT_TRUE(dump.contains(QLatin1String("VideoFrame")));
}

TEST(MediaMovies, FlvWithoutMp3SoundStreamsOnlyItsHead)
{
    // A Nellymoser sound track is described but not cut into blocks.
    clsMovie reader;
    ASSERT_TRUE(reader.LoadFromFile(mediaFixture("flv", "nelly.flv")));
    clsSWFAdmin movie;
    // Nothing is saved here, so no size or frame rate is set; the test looks at the frames in
    // memory, which are numbered from 1.
    movie.setFrameCount(4);
    movie.AddTagStreaming2(1, -1, 0, reader);
    ASSERT_EQ(movie.Frame(1).colDefineTag.size(), 1u);
    EXPECT_EQ(movie.Frame(1).colDefineTag[0]->TagNum(), 18);
    for (int f = 1; f <= 4; ++f)
        EXPECT_FALSE(movie.Frame(f).HasSoundBlock());
}
