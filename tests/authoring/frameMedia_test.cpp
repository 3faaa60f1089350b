// The media of a timeline: start sounds and sound streams of a sound layer,
// the video frames of a movie span, the canvas's key frame, and the image
// table of a frame sequence.
#include "AuthoringFixture.h"
#include "SymbolFixtures.h"
#include "WaveFile.h"

#include "authoring/FrameMedia.h"
#include "authoring/KomaTable.h"
#include "import/vector/clsVector.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsMovie.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertySound.h"
#include "model/timeline/clsObjSound.h"
#include "swf/clsSWFTagStartSound.h"
#include "swf/clsSWFTagVideoFrame.h"


using namespace vantor;
using namespace vantor::authoringtest;

namespace {

// A PCM WAVE of 8-bit mono samples at 22050 Hz, seconds long.
QByteArray pcmWave(int seconds)
{
    constexpr int Rate = 22050;
    constexpr char Silence = char(0x80); // the middle of unsigned 8-bit samples
    return vantor::testing::pcmWave(1, Rate, 8, QByteArray(Rate * seconds, Silence));
}

struct SoundSpan {
    qint32 start, end, event;
    qint32 volumeL = 100, volumeR = 100;
};

class FrameMedia : public AuthoringTest {
protected:
    SymbolPtr soundSymbol(qint32 format = 3)
    {
        auto symbol = newSymbol(SymbolTypeCode::Sound, 2);
        QFile f(dir.path() + QStringLiteral("/s.wav"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pcmWave(4));
        f.close();
        symbol->setFilePathName(storedPath("s.wav"));
        auto prop = symbol->PropertyAs<clsPropertySound>();
        prop->setEFormat(format);
        prop->setESubFormat(0);
        prop->setSampleRate(22050);
        prop->setbl16Bits(false);
        prop->setblStereo(false);
        prop->setBitRate(22050 * 8);
        prop->setSamplesCount(22050 * 4);
        symbol->setDefineID(4);
        return symbol;
    }

    std::shared_ptr<clsLayer> soundLayer(const SymbolPtr &symbol, const std::vector<SoundSpan> &spans)
    {
        std::vector<SpanSpec> specs;
        for (const auto &s : spans)
            specs.push_back({s.start, s.end});
        auto layer = layerOf(symbol, specs);
        for (std::size_t i = 0; i < spans.size(); ++i) {
            auto sound = layer->Object(qint32(i) + 1)->ObjectAs<clsObjSound>();
            sound->setEEvent(spans[i].event);
            sound->setVolumeL(spans[i].volumeL);
            sound->setVolumeR(spans[i].volumeR);
        }
        return layer;
    }

    // The frames holding a stream head ("H") or only a stream block ("b").
    std::string streamOf(int frames)
    {
        std::string out;
        for (int f = 1; f <= frames; ++f) {
            bool head = false;
            for (const auto &t : movie.Frame(f).colDefineTag)
                head = head || t->TagNum() == 18 || t->TagNum() == 45;
            out += head ? 'H' : (movie.Frame(f).HasSoundBlock() ? 'b' : '.');
        }
        return out;
    }

    std::vector<std::shared_ptr<clsSWFTagStartSound>> startSounds(int frame)
    {
        std::vector<std::shared_ptr<clsSWFTagStartSound>> out;
        for (const auto &t : movie.Frame(frame).colControlTag)
            if (auto s = std::dynamic_pointer_cast<clsSWFTagStartSound>(t))
                out.push_back(s);
        return out;
    }

    clsSWFAdmin movie;
};

TEST_F(FrameMedia, StreamRangesRunToTheNextStreamSpan)
{
    struct Case {
        const char *name;
        std::vector<SoundSpan> spans;
        std::string stream;
    } cases[] = {
        {"start and stop", {{1, 9, 2}, {10, 14, 3}, {15, 30, 2}}, "Hbbbbbbbbb....Hbbbbbbbbbbbbbbb"},
        {"two starts", {{1, 19, 2}, {20, 30, 2}}, "HbbbbbbbbbbbbbbbbbbHbbbbbbbbbb"},
        {"stop only", {{1, 30, 3}}, ".............................."},
    };
    for (const auto &c : cases) {
        movie.InitSWF();
        movie.FrameRate = 12;
        movie.setFrameCount(30);
        AddFrameSoundTags(movie, *soundLayer(soundSymbol(), c.spans));
        EXPECT_EQ(streamOf(30), c.stream) << c.name;
        EXPECT_TRUE(startSounds(1).empty()) << c.name;
    }
    EXPECT_TRUE(messages->entries.empty());
}

TEST_F(FrameMedia, EventSoundsStartAndStopWithScaledVolumes)
{
    movie.InitSWF();
    movie.setFrameCount(20);
    auto layer = soundLayer(soundSymbol(), {{1, 4, 0, 50, 100}, {5, 9, 1, 100, 0}, {10, 20, 2}});
    auto first = layer->Object(1)->ObjectAs<clsObjSound>();
    first->setStartTime(50); // half a second
    first->setLoops(3);
    AddFrameSoundTags(movie, *layer);
    auto play = startSounds(1), stop = startSounds(5);
    ASSERT_EQ(play.size(), 1u);
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(play[0]->SoundID, 4);
    EXPECT_TRUE(play[0]->blPlay);
    EXPECT_EQ(play[0]->Loops(), 3);
    EXPECT_EQ(play[0]->VolumeL(), 16384);
    EXPECT_EQ(play[0]->VolumeR(), 32768);
    EXPECT_EQ(play[0]->InPoint, 22050); // counted at 44.1 kHz whatever the sound's rate
    EXPECT_FALSE(stop[0]->blPlay);
    EXPECT_EQ(stop[0]->VolumeR(), 0);
    EXPECT_EQ(streamOf(10).substr(9, 1), "H");
}

TEST_F(FrameMedia, MidiTypeSoundsAreAlwaysPlainStartSounds)
{
    movie.InitSWF();
    movie.setFrameCount(10);
    auto layer = soundLayer(soundSymbol(15), {{1, 4, 2}, {5, 10, 1}});
    layer->Object(1)->ObjectAs<clsObjSound>()->setStartTime(100);
    AddFrameSoundTags(movie, *layer);
    auto a = startSounds(1), b = startSounds(5);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_TRUE(a[0]->blPlay); // a stream start plays
    EXPECT_EQ(a[0]->InPoint, 0);
    EXPECT_EQ(a[0]->OutPoint, -1);
    EXPECT_FALSE(b[0]->blPlay);
    EXPECT_EQ(streamOf(10), "..........");
}

class MovieFrames : public FrameMedia {
protected:
    void SetUp() override
    {
        FrameMedia::SetUp();
        reader = std::make_shared<clsMovie>();
        ASSERT_TRUE(reader->LoadFromFile(toStoredPath(QStringLiteral(VANTOR_TEST_DATA "/flv/h263_mp3.flv"))));
        prop.setInMovie(reader);
        prop.setStartFrame(1);
        prop.setblSound(false);
    }
    std::vector<int> videoFramesIn(int frame)
    {
        std::vector<int> out;
        for (const auto &t : movie.Frame(frame).colDefineTag)
            if (auto v = std::dynamic_pointer_cast<clsSWFTagVideoFrame>(t))
                out.push_back(v->FrameNum);
        return out;
    }
    std::shared_ptr<clsMovie> reader;
    clsPropertyMovie prop;
};

TEST_F(MovieFrames, BlockFilesTheFramesDueAndFillsTheRatioTable)
{
    // A video of about ten frames a second over a 5 fps timeline: about two
    // video frames per timeline frame.
    movie.InitSWF();
    movie.FrameRate = 5;
    movie.setFrameCount(3);
    std::vector<qint32> table;
    qint32 next = 0;
    AddMovieFrameTags(movie, 7, prop, 1, 3, table, next);
    ASSERT_GE(table.size(), 3u);
    EXPECT_LT(table[0], table[1]);
    EXPECT_LT(table[1], table[2]);
    EXPECT_EQ(next, table[2] + 1);
    int expectedFrame = 0;
    for (int f = 1; f <= 3; ++f) {
        const auto filed = videoFramesIn(f);
        EXPECT_FALSE(filed.empty()) << f;
        for (int n : filed)
            EXPECT_EQ(n, expectedFrame++) << f;
        EXPECT_EQ(filed.back(), table[std::size_t(f - 1)]) << f;
    }
}

TEST_F(MovieFrames, CanvasShowsTheKeyFrameAtOrBefore)
{
    movie.InitSWF();
    movie.FrameRate = 10;
    // The fixture's key frames are video frames 1 and 6, 100 ms apart from
    // frame 1 on: a timeline frame between them shows the earlier one.
    struct Case {
        int offset, key;
    } cases[] = {{1, 1}, {4, 1}, {5, 1}, {6, 6}, {8, 6}};
    for (const auto &c : cases) {
        EXPECT_EQ(AddMovieFrameTagsEdit(movie, 7, prop, c.offset), c.key) << c.offset;
        const auto filed = videoFramesIn(1);
        EXPECT_EQ(filed.back(), c.key);
    }
}

TEST_F(MovieFrames, AFrameRateBelowOneHalfStillCompiles)
{
    movie.InitSWF();
    movie.FrameRate = 0.25f;
    movie.setFrameCount(2);
    std::vector<qint32> table;
    qint32 next = 0;
    AddMovieFrameTags(movie, 7, prop, 1, 2, table, next);
    EXPECT_LE(table[0], table[1]);
}

} // namespace

namespace {

class KomaTable : public AuthoringTest {
protected:
    SymbolPtr image(qint32 id) { return vantor::testing::filledRectangleVector(id, 100, 100, 0xFF00FF00u); }
    int frameOfDefinition(int id)
    {
        for (int f = 1; f <= movie.FrameCount(); ++f)
            for (const auto &t : movie.Frame(f).colDefineTag)
                if (t->ID() == id)
                    return f;
        return 0;
    }
    clsSWFAdmin movie;
};

TEST_F(KomaTable, ImagesDefinedAndListedInOrder)
{
    for (int frames : {1, 6}) {
        movie.InitSWF();
        movie.setFrameCount(frames);
        auto koma = newSymbol(SymbolTypeCode::Koma, 9);
        auto prop = koma->PropertyAs<clsPropertyKoma>();
        auto a = image(1), b = image(2);
        b->setDefineID(40); // already defined: its ID is kept
        for (const auto &s : {a, b, a})
            prop->Komas()->Add(s);
        prop->setDispCount(4);
        std::vector<qint32> table{7, 7};
        GetKomaIDTable(movie, *prop, table);
        ASSERT_EQ(table.size(), 5u);
        EXPECT_EQ(table[0], 0);
        EXPECT_EQ(table[1], 4);
        EXPECT_EQ(table[2], a->DefineID());
        EXPECT_EQ(table[3], 40);
        EXPECT_EQ(table[4], a->DefineID());
        EXPECT_EQ(frameOfDefinition(a->DefineID()), frames == 1 ? 1 : 2) << frames;
    }
    auto empty = newSymbol(SymbolTypeCode::Koma, 10);
    empty->PropertyAs<clsPropertyKoma>()->setDispCount(3);
    std::vector<qint32> table;
    GetKomaIDTable(movie, *empty->PropertyAs<clsPropertyKoma>(), table);
    EXPECT_EQ(table, (std::vector<qint32>{0, 3}));
}

} // namespace
