// Movies of every target version, plain and compressed, with every tag the
// writer makes so far: read back by our reading primitives to the fields
// written, and parsed by an independent SWF parser (yaswfp's swfparser).
#include "FakeScripts.h"
#include "SWFTestUtil.h"
#include "WriterTestMovie.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineScalingGrid.h"
#include "swf/clsSWFTagDefineSprite.h"
#include "swf/clsSWFTagExport.h"
#include "swf/clsSWFTagImport.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/clsSWFTagRemoveObject.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {
struct MovieCase {
    int ver;
    bool compress;
};

// The versions sit around the points where the expected tags change, 6 and 8. Version 4 is only
// written plain because compressed movies exist from SWF 6 on.
const MovieCase kMovies[] = {{4, false}, {6, false}, {6, true}, {7, false}, {7, true}, {8, false}, {8, true}};

SWFFilterSet everyFilter()
{
    SWFFilterSet s;
    s.blDropShadow = s.blBlur = s.blGlow = s.blBevel = s.blConvolution = s.blColorMatrix = true;
    s.fltDropShadow.BlurX = 4;
    s.fltDropShadow.Passes = 1;
    s.fltBlur.BlurX = s.fltBlur.BlurY = 2;
    // SWF keeps a blur's passes in 5 bits and a bevel's in 4, so 40 here and 20 below are more
    // than the fields can hold. The record must still read back to its exact end.
    s.fltBlur.Passes = 40;
    s.fltGlow.GlowColor = 0xFF;
    s.fltGlow.GlowColorA = 100;
    s.fltBevel.Passes = 20;
    s.fltConvolution.MatrixX = 3;
    s.fltConvolution.MatrixY = 3;
    s.fltConvolution.Divisor = 1;
    // Nine values, to match MatrixX * MatrixY; change the sizes and the list together.
    s.fltConvolution.Matrix = {0, 1, 0, 1, -4, 1, 0, 1, 0};
    return s;
}

// The movie: a sprite of two frames placed, moved, masked, filtered and
// removed over three frames, with labels, actions, exports and an import.
// yaswfp reads every string as UTF-8 and knows no named-anchor byte, so
// the movies it is given keep to ASCII names and plain labels.
std::unique_ptr<clsSWFAdmin> makeMovie(const MovieCase &c, bool forYaswfp)
{
    auto text = [forYaswfp](const char *utf8, const char *ascii) {
        return forYaswfp ? QString::fromLatin1(ascii) : QString::fromUtf8(utf8);
    };
    auto movie = threeFrameMovie(c.ver, c.compress, 11000, 8000);
    movie->FrameRate = 24;

    auto inner = stoppingSpriteTimeline(*movie);
    // The label goes into the sprite's own timeline before the sprite is defined from it; it is
    // the first nested tag (43) checked later.
    inner->SetFrameLabel(1, "in", false);
    const int spriteId = defineSprite(*movie, inner);
    if (c.ver >= 8)
        movie->AddTag(1, movie->GetNewScalingGrid(spriteId, 0, 200, 0, 100), true);
    bool ok = false;
    std::shared_ptr<clsSWFTagDoAction> init;
    movie->GetNewDoAction("play", ok, init);
    if (c.ver >= 6) {
        // Two steps: the action is filed for the sprite first, and AddColInitAction then puts what
        // was collected into frame 1. It comes out as tag 59, right before that frame's ShowFrame.
        movie->AddInitAction(init, 0, spriteId);
        movie->AddColInitAction(1);
        movie->AddTag(1, movie->GetNewImport("lib.swf", text("部品", "part")), true);
    }
    auto ex = std::make_shared<clsSWFTagExport>();
    ex->AddSymbol(spriteId, text("書き出し", "exported"));
    movie->AddTag(1, ex, false);
    // The last argument asks for a named anchor, which adds one byte after the label's text. It is
    // used from SWF 6 and left out for yaswfp.
    movie->SetFrameLabel(1, "start", c.ver >= 6 && !forYaswfp);

    auto place = std::make_shared<clsSWFTagPlaceObject>();
    place->PlaceID = spriteId;
    place->depth = 1;
    // Scale, a turn of 30 degrees, translation and pivot, then a skew of 10 degrees; the reading
    // test passes the tangent of that angle to ComputeMatrix.
    place->SetMatrix(1.5f, 0.5f, 30, 2000, 1000, 100, 50, 10, 0);
    // The alpha pair comes last here but not in SWFColorTransform, so these values read back as
    // {200, 256, 256, 128, 0, 0, 30, 0}. A multiplier of 256 means unchanged.
    place->SetColorTransform(200, 256, 256, 0, 0, 30, 128, 0);
    place->Name = text("クリップ", "clip");
    // Event numbers are hexadecimal: 1 and 20000 combine to 0x20001, and 1 and 8 to 0x9. Before
    // SWF 6 the event flags are only 16 bits wide, so 0x20000 would not fit and version 4 gets
    // event 8 instead.
    place->SetAnction(c.ver >= 6 ? "on(1){stop}on(20000,13){play}" : "on(1){stop}on(8){play}", ok);
    EXPECT_TRUE(ok);
    movie->AddPlaceObj(1, place);
    std::shared_ptr<clsSWFTagDoAction> frameStop;
    movie->GetNewDoAction("stop", ok, frameStop);
    movie->AddTag(1, frameStop, false);

    auto mask = std::make_shared<clsSWFTagPlaceObject>();
    mask->PlaceID = spriteId;
    mask->depth = 2;
    // This counts from the mask's own depth: depth 2 with 3 is written as clip depth 5.
    mask->ClippingDepth = 3;
    // The mask's alpha must not reach the file. Its flags read back as 0x42, an ID and a clip
    // depth with no color transform.
    mask->SetColorAlpha(10);
    movie->AddPlaceObj(2, mask);
    // With no PlaceID this changes the object already at depth 1. The flags become 0x15: move,
    // matrix and ratio.
    auto moved = std::make_shared<clsSWFTagPlaceObject>();
    moved->depth = 1;
    moved->SetMatrix(1, 1, -45, 3000, 1500, 0, 0, 0, 0);
    moved->setRatio(1000);
    movie->AddPlaceObj(2, moved);
    auto fx = std::make_shared<clsSWFTagPlaceObject>();
    fx->PlaceID = spriteId;
    fx->depth = 4;
    // The blend mode and filters need PlaceObject3, tag 70, from SWF 8. Below that the object is
    // still placed, but its flags shrink to 0x02, the ID alone.
    fx->seteBlend(3);
    fx->setinFilter(everyFilter());
    movie->AddPlaceObj(2, fx);

    // The arguments are the first depth and a count: (1, 2) is written as two tags 28, for depths
    // 1 and 2.
    movie->AddTag(3, movie->GetNewRemoveObject(1, 2), false);
    auto rem1 = movie->GetNewRemoveObject(4, 1);
    // Version 1 gives the older tag 5, which names the character as well as the depth, so RemoveID
    // has to be filled in.
    rem1->Ver = 1;
    rem1->RemoveID = spriteId;
    movie->AddTag(3, rem1, false);
    return movie;
}

struct Written {
    MovieCase c;
    QString path;
};

// Script services are shared by the whole program. The fixture puts in FakeScripts so that scripts
// turn into known bytes, and restores the earlier services so that other tests keep theirs.
class MovieCorpus : public ::testing::Test {
protected:
    void SetUp() override { m_old = setScriptServices(std::make_shared<FakeScripts>()); }
    void TearDown() override { setScriptServices(m_old); }

    std::vector<Written> writeAll(const QTemporaryDir &dir, bool forYaswfp = false)
    {
        // The returned paths point into dir, which deletes its files when destroyed, so the caller
        // must keep dir alive while it reads them.
        std::vector<Written> out;
        for (const MovieCase &c : kMovies) {
            // The target version must be set while the movie is both built and saved, hence one
            // object covering both calls.
            TargetVersion tv(c.ver);
            // The z keeps the two movies of one version apart: v6.swf is plain, v6z.swf
            // compressed.
            const QString path =
                dir.filePath(QStringLiteral("v%1%2.swf").arg(c.ver).arg(c.compress ? "z" : ""));
            makeMovie(c, forYaswfp)->Save(path);
            out.push_back({c, path});
        }
        return out;
    }

private:
    std::shared_ptr<SWFScriptServices> m_old;
};

std::vector<int> codes(const std::vector<Tag> &tags)
{
    std::vector<int> v;
    for (const Tag &t : tags)
        v.push_back(t.code);
    return v;
}
} // namespace

TEST_F(MovieCorpus, EveryMovieReadsBackToTheFieldsWritten)
{
    QTemporaryDir dir;
    for (const Written &w : writeAll(dir)) {
        const int v = w.c.ver;
        SCOPED_TRACE(w.path.toStdString());
        SWFReader r;
        const SWFHeader h = r.LoadMovieFile(w.path);
        EXPECT_EQ(h.Signature, w.c.compress ? "CWS" : "FWS");
        EXPECT_EQ(h.Version, v);
        // The header's length is that of the unpacked movie, so it is compared with the reader's
        // buffer and not with the size on disk.
        EXPECT_EQ(h.FileLength, uint32_t(r.size()));
        EXPECT_EQ(h.FrameRect, (SWFRect{0, 0, 11000, 8000}));
        // The rate is kept in 1/256 of a frame, so 24 reads back as 6144.
        EXPECT_EQ(h.FrameRate, 24 * 256);
        EXPECT_EQ(h.FrameCount, 3);
        const auto tags = readTags(r);
        EXPECT_TRUE(r.atEnd());

        // Builds the expected codes version by version. They are not in the order of the calls in
        // makeMovie: the label (43), set late, comes before the sprite (39), and definitions come
        // before the export.
        std::vector<int> want;
        if (v >= 8)
            want.push_back(69);
        want.insert(want.end(), {9, 43, 39});
        if (v >= 8)
            want.push_back(78);
        if (v >= 6)
            want.push_back(v >= 8 ? 71 : 57);
        if (v >= 6)
            want.insert(want.end(), {56, 26, 12, 59, 1});
        else
            want.insert(want.end(), {40, 26, 12, 1});
        // Frame 2 holds three placements, frame 3 three removals; 1 ends each frame and 0 the
        // movie.
        want.insert(want.end(), {26, 26, v >= 8 ? 70 : 26, 1, 28, 28, 5, 1, 0});
        EXPECT_EQ(codes(tags), want);

        // From SWF 8 the file attributes tag (69) comes first and moves the tags after it by one.
        std::size_t i = v >= 8 ? 1 : 0;
        EXPECT_EQ(hexOf(tags[i].body), "33 66 99");
        SWFReader label(tags[i + 1].body);
        EXPECT_EQ(label.GetString(v, 0, true), "start");
        EXPECT_EQ(label.atEnd(), v < 6); // the anchor byte from SWF 6

        SWFReader spr(tags[i + 2].body);
        EXPECT_EQ(spr.GetUI(2), 1u);
        EXPECT_EQ(spr.GetUI(2), 2u);
        const auto nested = readTags(spr);
        EXPECT_EQ(codes(nested), (std::vector<int>{43, 1, 12, 1, 0}));
        // The length is given because the body ends in a zero byte, which a plain string literal
        // would lose.
        EXPECT_EQ(nested[2].body, QByteArray("\x07\0", 2));
        EXPECT_TRUE(spr.atEnd());

        auto find = [&](int code, std::size_t from = 0) {
            for (std::size_t k = from; k < tags.size(); ++k)
                if (tags[k].code == code)
                    return k;
            // A missing tag is reported, and the last index is returned so that the callers'
            // indexing stays in range.
            ADD_FAILURE() << "no tag " << code;
            return tags.size() - 1;
        };
        if (v >= 6) {
            SWFReader ex(tags[find(56)].body);
            QStringList names;
            ex.ReadExportNames(v, names);
            EXPECT_EQ(names, QStringList{QString::fromUtf8("書き出し")});
            SWFReader im(tags[find(v >= 8 ? 71 : 57)].body);
            EXPECT_EQ(im.GetString(v, 0, true), "lib.swf");
            // Tag 71 has two more bytes than 57 between the address and the count, a 1 and a 0,
            // read here as one number.
            if (v >= 8)
                EXPECT_EQ(im.GetUI(2), 1u);
            EXPECT_EQ(im.GetUI(2), 1u);
            // The imported symbol gets the next free ID after the sprite's 1.
            EXPECT_EQ(im.GetUI(2), 2u);
            EXPECT_EQ(im.GetString(v, 0, true), QString::fromUtf8("部品"));
            EXPECT_EQ(hexOf(tags[find(59)].body), "01 00 06 00");
        } else {
            SWFReader nc(tags[find(40)].body);
            EXPECT_EQ(nc.GetUI(2), 1u);
            EXPECT_EQ(nc.GetString(v, 0, true), QString::fromUtf8("書き出し"));
        }

        const std::size_t p1 = find(26);
        const Placed first = decodePlace(tags[p1], v);
        EXPECT_EQ(first.id, 1);
        EXPECT_EQ(first.depth, 1);
        EXPECT_EQ(first.matrix, mdlSWFTag::ComputeMatrix(1.5f, 0.5f, 30, {2000, 1000}, {100, 50},
                                                         float(std::tan(10 * 3.14159265358979 / 180)), 0));
        EXPECT_EQ(first.cx, (SWFColorTransform{200, 256, 256, 128, 0, 0, 30, 0}));
        EXPECT_EQ(first.name, QString::fromUtf8("クリップ"));
        EXPECT_EQ(first.clipRecords, 2);
        EXPECT_EQ(first.allEvents, v >= 6 ? 0x20001u : 0x9u);
        EXPECT_TRUE(first.atEnd);

        const std::size_t p2 = find(26, p1 + 1);
        const Placed mask = decodePlace(tags[p2], v);
        EXPECT_EQ(mask.flags, 0x42);
        EXPECT_EQ(mask.clipDepth, 5);
        const Placed moved = decodePlace(tags[p2 + 1], v);
        EXPECT_EQ(moved.flags, 0x15);
        EXPECT_EQ(moved.ratio, 1000);
        EXPECT_EQ(moved.matrix, mdlSWFTag::ComputeMatrix(1, 1, -45, {3000, 1500}, {}, 0, 0));
        const Placed fx = decodePlace(tags[p2 + 2], v);
        EXPECT_TRUE(fx.atEnd);
        if (v >= 8) {
            // Color matrix, convolution, bevel, drop shadow, glow, blur: the order is part of what
            // is checked, not only the presence of all six.
            EXPECT_EQ(fx.filterIds, (std::vector<int>{6, 5, 3, 0, 2, 1}));
            EXPECT_EQ(fx.blend, 3);
        } else {
            EXPECT_EQ(fx.flags, 0x02);
        }
        EXPECT_EQ(hexOf(tags[find(5)].body), "01 00 04 00");
    }
}

TEST_F(MovieCorpus, AnIndependentParserReadsEveryVersion)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("swfparser"));
    if (tool.isEmpty())
        GTEST_SKIP() << "swfparser (python3-yaswfp) is not installed";
    QTemporaryDir dir;
    for (const Written &w : writeAll(dir, true)) {
        SCOPED_TRACE(w.path.toStdString());
        QProcess p;
        p.start(tool, {QStringLiteral("-e"), w.path});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
        // A tag the parser could not read as long as its header says.
        EXPECT_FALSE(out.contains(QLatin1String("FailingObject"))) << out.toStdString();
        // NameCharacter (SWF 4 exports) is the one tag it does not know.
        EXPECT_EQ(out.count(QLatin1String("UnspecifiedObject")),
                  out.count(QLatin1String("UnspecifiedObject(tag=40)")))
            << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("Version=%1").arg(w.c.ver)) ||
                    out.contains(QStringLiteral("Version: %1").arg(w.c.ver)))
            << out.left(300).toStdString();
        // There are four placements in each version; which of the two tags carries the filtered
        // one depends on the version, so the counts are added.
        EXPECT_EQ(out.count(QLatin1String("PlaceObject2")) + out.count(QLatin1String("PlaceObject3")) >= 4, true);
        if (w.c.ver >= 8)
            EXPECT_TRUE(out.contains(QLatin1String("PlaceObject3")));
        EXPECT_TRUE(out.contains(QLatin1String("DefineSprite")));
    }
}

// A compressed movie is the plain one's header (signature aside) and a
// standard zlib stream of the rest: zlib itself inflates it to the same bytes.
TEST_F(MovieCorpus, CompressedMoviesInflateWithZlibToThePlainBytes)
{
    for (const MovieCase &c : kMovies) {
        if (!c.compress)
            continue;
        SCOPED_TRACE(c.ver);
        TargetVersion tv(c.ver);
        // The movie is built anew for each form, with the compress flag as the only difference, so
        // both must produce the same content.
        const QByteArray plain = makeMovie({c.ver, false}, false)->SaveToBytes();
        const QByteArray packed = makeMovie(c, false)->SaveToBytes();
        ASSERT_GT(plain.size(), 8);
        EXPECT_EQ(packed.left(3), QByteArray("CWS"));
        // These five bytes are the version and the unpacked length, the same in both forms.
        EXPECT_EQ(packed.mid(3, 5), plain.mid(3, 5));
        QByteArray inflated(plain.size(), '\0');
        // Goes in as the room available and comes back as the bytes written. The buffer is 8 bytes
        // larger than needed, since the header is not in the stream, so output that is too long by
        // less than that shows up in the size check.
        uLongf n = uLongf(inflated.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(inflated.data()), &n,
                             reinterpret_cast<const Bytef *>(packed.constData()) + 8, uLong(packed.size() - 8)),
                  Z_OK);
        EXPECT_EQ(qsizetype(n), plain.size() - 8);
        EXPECT_EQ(inflated.left(qsizetype(n)), plain.mid(8));
    }
}
