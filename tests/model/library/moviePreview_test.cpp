// The sample movies of a movie symbol: one decoded frame, or the key-frame
// span that holds a frame, written where the preview player reads them.
#include "../../swf/SWFTestUtil.h"
#include "foundation/AppFolder.h"
#include "foundation/VantorError.h"
#include "model/library/clsMovie.h"
#include "model/library/clsPropertyMovie.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {
struct PreviewFolder {
    QTemporaryDir dir;
    QString old = programFolder();
    PreviewFolder() { setProgramFolder(dir.path()); }
    ~PreviewFolder() { setProgramFolder(old); }
};

// (movie frame, tag code, value) of the preview file: the VideoFrame's
// number, a placement's ratio (with 1000 added when it names a character).
struct Entry {
    int frame, code, value;
    bool operator==(const Entry &) const = default;
};

std::vector<Entry> previewEntries(SWFHeader &header)
{
    SWFReader r;
    header = r.LoadMovieFile(clsPropertyMovie::PreviewPath());
    std::vector<Entry> out;
    int frame = 1;
    for (const Tag &t : readTags(r)) {
        if (t.code == 1)
            ++frame;
        else if (t.code == 61)
            out.push_back({frame, 61, int(SWFReader(t.body).GetUI(4) >> 16)});
        else if (t.code == 26) {
            const Placed p = decodePlace(t, 6);
            out.push_back({frame, 26, p.ratio + (p.id == 1 ? 1000 : 0)});
        } else if (t.code == 60)
            out.push_back({frame, 60, int(SWFReader(t.body).GetUI(2))});
    }
    return out;
}
} // namespace

TEST(MoviePreview, OneFrameAndKeyFrameSpan)
{
    PreviewFolder folder;
    auto reader = std::make_shared<clsMovie>();
    ASSERT_TRUE(reader->LoadFromFile(
        toStoredPath(QStringLiteral(VANTOR_TEST_DATA "/flv/h263_mp3.flv"))));
    // The first picture comes at 50 ms, so record 0 is a blank frame; then
    // ten frames with key frames at 1 and 6.
    ASSERT_EQ(reader->FrameCount(), 11);
    ASSERT_EQ(reader->GetKeyFrameTbl(), (QList<qint32>{1, 6}));
    clsPropertyMovie def;
    def.setInMovie(reader);

    struct Case {
        const char *what;
        bool span;
        int frame;
        std::vector<Entry> entries;
        int frames;
    } cases[] = {
        {"frame 7 from key frame 6", false, 7, {{1, 60, 1}, {1, 61, 6}, {1, 61, 7}, {1, 26, 1007}}, 1},
        {"frame 25 of eleven is frame 3", false, 25, {{1, 60, 1}, {1, 61, 1}, {1, 61, 2}, {1, 61, 3}, {1, 26, 1003}}, 1},
        {"frame 0", false, 0, {{1, 60, 1}, {1, 61, 0}, {1, 26, 1000}}, 1},
        {"span of frame 7", true, 7,
         {{1, 60, 1}, {1, 61, 6}, {1, 26, 1006}, {2, 61, 7}, {2, 26, 7}, {3, 61, 8}, {3, 26, 8}, {4, 61, 9},
          {4, 26, 9}, {5, 61, 10}, {5, 26, 10}},
         5},
        {"span of frame 2", true, 2,
         {{1, 60, 1}, {1, 61, 1}, {1, 26, 1001}, {2, 61, 2}, {2, 26, 2}, {3, 61, 3}, {3, 26, 3}, {4, 61, 4},
          {4, 26, 4}, {5, 61, 5}, {5, 26, 5}},
         5},
        {"span of the blank frame", true, 0, {{1, 60, 1}, {1, 61, 0}, {1, 26, 1000}}, 1},
    };
    for (const Case &c : cases) {
        if (c.span)
            def.Preview2(c.frame);
        else
            def.PreView(c.frame);
        SWFHeader header;
        EXPECT_EQ(previewEntries(header), c.entries) << c.what;
        EXPECT_EQ(header.FrameCount, c.frames) << c.what;
        EXPECT_EQ(header.FrameRect.Xmax, 176 * 20) << c.what;
        EXPECT_NEAR(header.FrameRate, reader->FrameRate() * 256, 1) << c.what;
    }
}

TEST(MoviePreview, NeedsALoadedMovie)
{
    PreviewFolder folder;
    clsPropertyMovie def;
    EXPECT_THROW(def.PreView(0), VantorError);
    EXPECT_THROW(def.Preview2(0), VantorError);
    // A reader that read nothing has no frame to show: an error, not a crash.
    def.setInMovie(std::make_shared<clsMovie>());
    EXPECT_THROW(def.PreView(3), VantorError);
}
