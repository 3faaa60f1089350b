// Video tags: the stream definition's fixed layout, frames with short and
// long headers, and reference copies that keep their bytes.
#include "SWFTestUtil.h"
#include "foundation/AppFolder.h"
#include "model/library/clsMovie.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertyMovieEmp.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineVideoStream.h"
#include "swf/clsSWFTagVideoFrame.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {

QString flvFixture(const char *name)
{
    return toStoredPath(QStringLiteral(VANTOR_TEST_DATA "/flv/") + QString::fromLatin1(name));
}
} // namespace

TEST(VideoTags, StreamDefinitionLayout)
{
    clsSWFTagDefineVideoStream t;
    t.setID(3);
    t.FrameCount = 10;
    t.Width = 176;
    t.height = 144;
    t.CodecID = 2;
    // Always the long header: 6 bytes, then 10 of body.
    EXPECT_EQ(hexOf(saved(t)), "3F 0F 0A 00 00 00 03 00 0A 00 B0 00 90 00 00 02");
    t.blSmoothing = true;
    EXPECT_EQ(hexOf(saved(t).mid(14, 1)), "01");

    clsPropertyMovieEmp empty;
    empty.setWidth(320);
    empty.setHeight(240);
    clsSWFAdmin movie;
    const auto e = movie.GetNewVideoStreamEmp(empty);
    EXPECT_EQ(e->ID(), 1);
    EXPECT_EQ(hexOf(saved(*e).mid(6)), "01 00 00 00 40 01 F0 00 00 00");
}

TEST(VideoTags, FrameHeadersAndReferenceCopies)
{
    struct Case {
        int bytes;
        bool longHeader;
    } cases[] = {{0, false}, {50, false}, {58, false}, {59, true}, {300, true}};
    for (const Case &c : cases) {
        clsSWFTagVideoFrame f;
        f.VideoID = 2;
        f.FrameNum = 7;
        f.setBufVideo(QByteArray(c.bytes, 'v'));
        const std::vector<Tag> tags = readTags(saved(f) + hex("00 00"));
        ASSERT_EQ(tags.size(), 2u);
        EXPECT_EQ(tags[0].code, 61);
        EXPECT_EQ(tags[0].longHeader, c.longHeader) << c.bytes;
        EXPECT_EQ(hexOf(tags[0].body), hexOf(hex("02 00 07 00") + QByteArray(c.bytes, 'v')));
    }

    // The copy shows the same bytes under its own stream, and keeps them
    // when the frame it came from is gone.
    auto source = std::make_shared<clsSWFTagVideoFrame>();
    source->FrameNum = 4;
    source->CopyBufVideo(QByteArray("..frame.."), 2, 5);
    EXPECT_EQ(source->bufVideo(), QByteArray("frame"));
    const auto copy = source->RefCopy(9);
    const QByteArray before = saved(*source);
    source.reset();
    EXPECT_EQ(hexOf(saved(*copy)), hexOf(hex("49 0F 09 00 04 00") + "frame"));
    EXPECT_EQ(before.mid(6), QByteArray("frame"));
    // Copies past the end are cut to what is there.
    clsSWFTagVideoFrame cut;
    cut.CopyBufVideo(QByteArray("abc"), 1, 10);
    EXPECT_EQ(cut.bufVideo(), QByteArray("bc"));
    cut.CopyBufVideo(QByteArray("abc"), 9, 1);
    EXPECT_TRUE(cut.bufVideo().isEmpty());
}

TEST(VideoTags, FactoriesFromAnFlvMovie)
{
    auto reader = std::make_shared<clsMovie>();
    ASSERT_TRUE(reader->LoadFromFile(flvFixture("h263_mp3.flv")));
    clsPropertyMovie def;
    def.setInMovie(reader);
    def.setblSmoothing(true);
    clsSWFAdmin movie;
    const auto stream = movie.GetNewVideoStream(def);
    EXPECT_EQ(stream->ID(), 1);
    EXPECT_EQ(stream->FrameCount, reader->FrameCount());
    EXPECT_EQ(stream->CodecID, 2);
    EXPECT_EQ(stream->Width, 176);
    EXPECT_EQ(stream->height, 144);
    EXPECT_TRUE(stream->blSmoothing);

    // Frame indexes past the end wrap round the frame count.
    const int n = reader->FrameCount();
    const auto f = movie.GetNewVideoFrame(1, 3, *reader, n + 2);
    EXPECT_EQ(f->VideoID, 1);
    EXPECT_EQ(f->FrameNum, 3);
    EXPECT_EQ(f->bufVideo(), reader->VideoFrameRec(2).Data);
    // A frame made from the reader outlives it.
    reader.reset();
    def.setInMovie(nullptr);
    EXPECT_EQ(saved(*f).size(), f->VideoSize() + 6);
    EXPECT_GT(f->VideoSize(), 0);
    EXPECT_EQ(movie.DefineID, 1); // frames take no character ID
}
