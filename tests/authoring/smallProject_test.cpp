// A small project compiled end to end: the tags and bytes of the whole
// movie, plain and compressed.
#include "AuthoringFixture.h"
#include "SymbolFixtures.h"

#include "authoring/mdlSWFAuthoring.h"
#include "foundation/Compression.h"
#include "import/vector/clsVector.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyVector.h"
#include "import/vector/clsVectorData.h"
#include "model/timeline/clsObjVector.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"

#include <QtEndian>
#include <zlib.h>

using namespace vantor;
using namespace vantor::authoringtest;

namespace {

// Compiles small projects with MakeSWF, reads the written file back and compares frame numbers,
// tag codes and exact bytes. SmallProject builds a four-layer movie in SetUp, which its tests
// compile with different settings, while ProjectParts and Vectors take a library and layers from
// each test. The path is the same in both: symbols enter a library, layerOf ties them to frame
// spans, MakeSWF writes the file, and framesOf cuts it into one tag list per frame. Compile errors
// are collected in messages, to be read after the compile.
class SmallProject : public AuthoringTest {
protected:
    void SetUp() override
    {
        // The override replaces the base fixture's set-up, so that has to be called by hand, ahead
        // of the first symbol.
        AuthoringTest::SetUp();
        rectangle = newSymbol(SymbolTypeCode::Vector, 1);
        auto prop = rectangle->PropertyAs<clsPropertyVector>();
        clsVector image;
        // 1000 by 600 twips are the 50 by 30 pixels set below. The colour has alpha in the top
        // byte and red in the lowest.
        image.SetRectShape(0, 0, 1000, 600, qint32(0xFF0000FFu)); // opaque red
        prop->setInVector(image.inVector());
        prop->setWidth(50);
        prop->setHeight(30);
        library.Add(rectangle);

        // The script stands in frame 20 alone, and as the last frame in use it makes the movie 20
        // frames long.
        auto actions = layerOf(std::make_shared<PseudoSymbol>(10), {{20, 20}});
        auto action = actions->Object(1)->ObjectAs<clsObjFrameAction>();
        action->inScript()->setEScriptMode(-1);
        action->inScript()->setScript(QStringLiteral("stop();"));
        auto labels = layerOf(std::make_shared<PseudoSymbol>(2), {{1, 1}});
        labels->Object(1)->ObjectAs<clsObjFrameLabel>()->setLabelName(QStringLiteral("start"));
        // Ends at frame 10, so the removal is due in frame 11.
        auto vector = layerOf(rectangle, {{1, 10}});
        elementOf(*vector, 1)->setX(5);
        elementOf(*vector, 1)->setY(7);
        auto background = layerOf(std::make_shared<PseudoSymbol>(1), {{1, 1}});
        // Red is the lowest byte here as well, so the tag holds the colour as 33 66 99.
        background->Object(1)->ObjectAs<clsObjBackGround>()->setBackColor(0x996633);
        layers = layersOf({actions, labels, vector, background});
    }

    // Both kinds go to the same file name. The bytes are returned so that one test can compile
    // twice and still compare the first result after the file is overwritten.
    QByteArray make(bool compress)
    {
        MakeSWF(11000, 8000, 12.0f, library, layers, nullptr, storedPath("small.swf"), nullptr, compress, 0xFFFFFF,
                nullptr, true, false);
        return fileBytes("small.swf");
    }

    SymbolPtr rectangle;
    SymbolCollection library;
    LayerCollection layers;
};

// Rebuilds a tag record with its header, which has the code in the upper ten bits and the length
// in the lower six. Code 9 with 3 bytes gives 9 * 64 + 3 = 0x0243, written low byte first as 43
// 02. The value 63 announces a 32-bit length instead, so bodies of 63 bytes and more need the long
// form. A short body that was read with a long header gets a long one again, or the bytes would
// differ from the file.
QByteArray tagBytes(const Tag &t)
{
    QByteArray b;
    const int length = int(t.body.size());
    const auto put16 = [&b](int v) {
        b.append(char(v & 0xFF));
        b.append(char((v >> 8) & 0xFF));
    };
    if (length < 63 && !t.longHeader) {
        put16(t.code << 6 | length);
    } else {
        put16(t.code << 6 | 63);
        put16(length & 0xFFFF);
        put16(length >> 16);
    }
    return b + t.body;
}

TEST_F(SmallProject, TagsAndBytesOfTheWholeMovie)
{
    const QByteArray movie = make(false);
    // 21 bytes are the header alone: 8 fixed ones, 9 for a rectangle with 15-bit fields (5 + 4 *
    // 15 = 65 bits), and 4 for rate and frame count.
    ASSERT_GT(movie.size(), 21);
    // The letters FWS, for an uncompressed movie, and version 6.
    EXPECT_EQ(movie.left(4), swftest::hex("46 57 53 06"));
    EXPECT_EQ(qFromLittleEndian<quint32>(movie.constData() + 4), quint32(movie.size()));
    SWFReader header;
    const SWFHeader h = header.LoadMovie(movie);
    EXPECT_EQ(h.FrameRect, (SWFRect{0, 0, 11000, 8000}));
    // The reader stands just behind the header, so its last four bytes are the rate, 12.0 in 8.8
    // fixed point with the low byte first, and the frame count, 0x14 = 20.
    EXPECT_EQ(movie.mid(header.BytePos - 4, 4), swftest::hex("00 0C 14 00"));

    const auto frames = framesOf(movie);
    ASSERT_EQ(frames.size(), 20u);
    // Frame 1: background, label, the shape and its placement.
    ASSERT_EQ(codesOf(frames[0]), (std::vector<int>{9, 43, 32, 26, 1}));
    EXPECT_EQ(tagBytes(frames[0][0]), swftest::hex("43 02 33 66 99"));
    // Six bytes are the name and its closing zero. A named anchor would carry one more byte.
    EXPECT_EQ(frames[0][1].body, QByteArray("start", 6));
    EXPECT_EQ(qFromLittleEndian<quint16>(frames[0][2].body.constData()), 1); // DefineShape3 ID 1
    const auto placed = swftest::decodePlace(frames[0][3], 6);
    EXPECT_EQ(placed.flags, 0x0E); // character, matrix, colour transform
    EXPECT_EQ(placed.depth, 16383);
    EXPECT_EQ(placed.id, 1);
    // 65536 is a scale of 1.0 in 16.16 fixed point, and the position (5, 7) becomes 5 * 20 = 100
    // and 7 * 20 = 140.
    EXPECT_EQ(placed.matrix, (SWFMatrix{65536, 65536, 0, 0, 100, 140}));
    EXPECT_EQ(placed.cx, SWFColorTransform{});
    // The matrix translates by (100, 140) twips; the colour transform is
    // there, with no terms to write.
    EXPECT_EQ(frames[0][3].body, swftest::hex("0E FF 3F 01 00 12 64 46 00 00"));
    EXPECT_EQ(tagBytes(frames[0][4]), swftest::hex("40 00"));
    // Nothing changes between the first frame and the last except at frame 11, where the
    // rectangle's span is over. Code 28 with a two-byte depth gives the header 02 07.
    for (int f = 2; f <= 19; ++f) {
        if (f == 11) {
            ASSERT_EQ(frames[10].size(), 2u);
            EXPECT_EQ(tagBytes(frames[10][0]), swftest::hex("02 07 FF 3F"));
            continue;
        }
        EXPECT_EQ(codesOf(frames[std::size_t(f - 1)]), (std::vector<int>{1})) << "frame " << f;
    }
    ASSERT_EQ(frames[19].size(), 2u);
    // A DoAction of two bytes: 07 is the stop action and 00 ends the list.
    EXPECT_EQ(tagBytes(frames[19][0]), swftest::hex("02 03 07 00"));
    // The End tag, code 0 with length 0, closes the file.
    EXPECT_EQ(movie.right(2), swftest::hex("00 00"));
    EXPECT_TRUE(messages->entries.empty());
}

TEST_F(SmallProject, CompressedMovieHoldsTheSameBytes)
{
    const QByteArray plain = make(false);
    const QByteArray packed = make(true);
    ASSERT_GT(packed.size(), 8);
    EXPECT_EQ(packed.left(4), swftest::hex("43 57 53 06"));
    // The length field of a compressed movie states the unpacked size, so it equals the plain one.
    EXPECT_EQ(packed.mid(4, 4), plain.mid(4, 4));
    // Sized to the expected body. A longer one would make uncompress fail for lack of room, and a
    // shorter one shows in the size check below.
    QByteArray body(plain.size() - 8, '\0');
    uLongf size = uLongf(body.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(body.data()), &size,
                         reinterpret_cast<const Bytef *>(packed.constData() + 8), uLong(packed.size() - 8)),
              Z_OK);
    EXPECT_EQ(int(size), body.size());
    EXPECT_EQ(body, plain.mid(8));
}

TEST_F(SmallProject, OtherOrderPlacesTheVectorAt257)
{
    SetFlgTopToBottom(false);
    const auto frames = framesOf(make(false));
    ASSERT_GE(frames.size(), 11u);
    EXPECT_EQ(swftest::decodePlace(frames[0][3], 6).depth, 257);
    // Depth 257 is 0x0101, so the removal names the same depth as the placement.
    EXPECT_EQ(tagBytes(frames[10][0]), swftest::hex("02 07 01 01"));
}

} // namespace

namespace {

class ProjectParts : public AuthoringTest {
protected:
    SymbolPtr rectangleSymbol(qint32 id)
    {
        return vantor::testing::filledRectangleVector(id, 400, 400, 0xFF0000FFu);
    }
    std::vector<std::vector<Tag>> make(const SymbolCollection &library, const LayerCollection &layers,
                                       bool exportTop = false)
    {
        MakeSWF(4000, 4000, 12.0f, library, layers, nullptr, storedPath("p.swf"), nullptr, false, 0xFFFFFF, nullptr,
                true, exportTop);
        return framesOf(fileBytes("p.swf"));
    }
    // Counts frames from 1 and returns the first that holds the code. A tag that is absent gives
    // 0, which none of the expected values equals.
    static int frameOf(const std::vector<std::vector<Tag>> &frames, int code)
    {
        for (std::size_t f = 0; f < frames.size(); ++f)
            for (const Tag &t : frames[f])
                if (t.code == code)
                    return int(f) + 1;
        return 0;
    }
};

TEST_F(ProjectParts, ExportedSymbolsGoToFrame2OrFrame1OfAOneFrameMovie)
{
    struct Case {
        int frames;
        bool exportTop;
        int expected;
    } cases[] = {{1, false, 1}, {5, false, 2}, {5, true, 1}};
    for (const auto &c : cases) {
        auto exported = rectangleSymbol(1);
        exported->setblExport(true);
        exported->setObjectName(QStringLiteral("box"));
        // The symbol's own switch is off, so the argument to make is what differs between the two
        // five-frame cases.
        exported->setblExportTop(false);
        SymbolCollection library;
        library.Add(exported);
        // The one layer holds a label, not the symbol, so the shape can reach the movie through
        // its export alone.
        const auto frames = make(library, layersOf({layerOf(std::make_shared<PseudoSymbol>(2), {{1, c.frames}})}),
                                 c.exportTop);
        EXPECT_EQ(frameOf(frames, 32), c.expected) << c.frames << " " << c.exportTop;
        EXPECT_EQ(frameOf(frames, 56), c.expected) << c.frames << " " << c.exportTop; // ExportAssets
    }
}

TEST_F(ProjectParts, ARefusedIncludeInAButtonScriptNamesTheFile)
{
    SetTargetSWFVersion(8);
    auto up = rectangleSymbol(1);
    auto button = newSymbol(SymbolTypeCode::Button, 2);
    button->PropertyAs<clsPropertyButton>()->setUpSymbol(up);
    SymbolCollection library;
    library.Add(up);
    library.Add(button);
    auto layer = layerOf(button, {{1, 2}});
    // The layer name has to come back in brackets at the end of the message, where it tells which
    // button is meant.
    layer->setLayerName(QStringLiteral("B2"));
    layer->inScript()->setEScriptMode(-1);
    layer->inScript()->setScript(QStringLiteral("#include \"gone.as\""));
    make(library, layersOf({layer}));
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].text,
              QStringLiteral("ファイルが見つかりません。\r\n（行番号：1）\r\n\r\n[gone.as]\r\nボタンアクション（B2）"));
}

TEST_F(ProjectParts, EachButtonLayerMakesItsOwnButtonWithItsActions)
{
    SetTargetSWFVersion(8);
    auto up = rectangleSymbol(1);
    auto button = newSymbol(SymbolTypeCode::Button, 2);
    auto prop = button->PropertyAs<clsPropertyButton>();
    prop->setUpSymbol(up);
    // The grid values are expected in the tag unscaled, exactly as entered here.
    prop->setbl9Scale(true);
    prop->setScale9Rect(RECT{20, 40, 300, 200});
    SymbolCollection library;
    library.Add(up);
    library.Add(button);
    auto good = layerOf(button, {{3, 6}});
    good->inScript()->setEScriptMode(-1);
    good->inScript()->setScript(QStringLiteral("on (release) { stop(); }"));
    // The faulty script sits on a layer starting at frame 1, the good one on a layer starting at
    // frame 3, so their buttons can be looked up by frame.
    auto bad = layerOf(button, {{1, 6}});
    bad->setLayerName(QStringLiteral("B1"));
    bad->inScript()->setEScriptMode(-1);
    bad->inScript()->setScript(QStringLiteral("on (release) { stop( }"));
    const auto frames = make(library, layersOf({good, bad}));
    // A single message, for the faulty layer. Its button is still written, since the loop below
    // also finds one in frame 1.
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].text, QStringLiteral("文法に誤りがあります。\r\nボタンアクション（B1）"));
    EXPECT_EQ(messages->entries[0].title, QStringLiteral("スクリプトエラー"));
    EXPECT_EQ(messages->entries[0].style, Msg::Critical);
    // One DefineButton2 per layer, in its first span's start frame, each
    // followed by its 9-slice grid (left, right, top, bottom).
    ASSERT_GE(frames.size(), 3u);
    for (int f : {1, 3}) {
        const auto &tags = frames[std::size_t(f - 1)];
        const auto button2 = std::find_if(tags.begin(), tags.end(), [](const Tag &t) { return t.code == 34; });
        ASSERT_NE(button2, tags.end()) << f;
        const auto grid = std::next(button2);
        ASSERT_NE(grid, tags.end());
        ASSERT_EQ(grid->code, 78);
        SWFReader r(grid->body);
        // The ID has to be read first, as the rectangle follows it and the reader moves on with
        // each call.
        const uint32_t gridID = r.GetUI(2);
        EXPECT_EQ(gridID, qFromLittleEndian<quint16>(button2->body.constData())) << f;
        EXPECT_EQ(r.ReadRect(), (SWFRect{20, 40, 300, 200})) << f;
    }
}

} // namespace

namespace {

// A vector image of n rectangles side by side, one shape each.
std::shared_ptr<clsVectorData> rectangles(int n)
{
    auto data = std::make_shared<clsVectorData>();
    for (int i = 0; i < n; ++i) {
        clsVector image;
        // Shapes are 400 wide at steps of 500, so three of them reach from 0 to 1400 without
        // touching.
        image.SetRectShape(i * 500, 0, 400, 400, qint32(0xFF0000FFu));
        data->colShapeData->Add(image.inVector()->ShapeDataTbl(1));
    }
    return data;
}

class Vectors : public ProjectParts {};

TEST_F(Vectors, ADividedVectorTakesADepthPerShape)
{
    auto target = newSymbol(SymbolTypeCode::Vector, 2);
    // The morph target has as many shapes as the source, three, so each has a counterpart.
    target->PropertyAs<clsPropertyVector>()->setInVector(rectangles(3));
    auto divided = newSymbol(SymbolTypeCode::Vector, 1);
    auto prop = divided->PropertyAs<clsPropertyVector>();
    prop->setInVector(rectangles(3));
    prop->setMorphSymbol(target);
    prop->setblDivide(true);
    auto plain = rectangleSymbol(3);
    SymbolCollection library;
    for (const auto &s : {divided, target, plain})
        library.Add(s);
    const auto frames = make(library, layersOf({layerOf(divided, {{1, 5}}), layerOf(plain, {{1, 5}})}));
    std::vector<swftest::Placed> placed;
    std::vector<int> shapes;
    for (const Tag &t : frames[0]) {
        if (t.code == 26)
            placed.push_back(swftest::decodePlace(t, 6));
        // Accepts a morph shape (46) or a plain one (32) and keeps their IDs in the order of
        // definition.
        if (t.code == 46 || t.code == 32)
            shapes.push_back(qFromLittleEndian<quint16>(t.body.constData()));
    }
    // The three shapes of the divided vector at 16381..16383, the next layer below them.
    ASSERT_EQ(placed.size(), 4u);
    std::vector<int> depths, ids;
    for (const auto &p : placed) {
        depths.push_back(p.depth);
        ids.push_back(p.id);
    }
    EXPECT_EQ(depths, (std::vector<int>{16381, 16382, 16383, 16380}));
    ASSERT_EQ(shapes.size(), 4u);
    // Placements and definitions are compared position by position, so a shape placed at its
    // neighbour's depth would fail even with the right set of depths.
    EXPECT_EQ(ids, (std::vector<int>{shapes[0], shapes[1], shapes[2], shapes[3]}));
}

TEST_F(Vectors, AFreeTransformedMaskIsOneShape)
{
    auto mask = newSymbol(SymbolTypeCode::Vector, 1);
    mask->PropertyAs<clsPropertyVector>()->setInVector(rectangles(3));
    // Three shapes from rectangles(3) end at 1400 twips, which is 70 pixels, and are 400 high,
    // which is 20.
    mask->PropertyAs<clsPropertyVector>()->setWidth(70);
    mask->PropertyAs<clsPropertyVector>()->setHeight(20);
    auto under = rectangleSymbol(2);
    SymbolCollection library;
    library.Add(mask);
    library.Add(under);
    auto maskLayer = layerOf(mask, {{1, 5}});
    maskLayer->setClippingDepth(1);
    auto object = maskLayer->Object(1)->ObjectAs<clsObjVector>();
    // The points set below belong to the free transform this switches on. Points 0 and 2 are
    // given, and the others keep their defaults.
    object->setBlFreeTrans(true);
    object->setFreeTransPoint(0, POINT{10, 0});
    object->setFreeTransPoint(2, POINT{0, 10});
    const auto frames = make(library, layersOf({maskLayer, layerOf(under, {{1, 5}})}));
    std::vector<swftest::Placed> placed;
    for (const Tag &t : frames[0])
        if (t.code == 26)
            placed.push_back(swftest::decodePlace(t, 6));
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].depth, 16383);
    EXPECT_EQ(placed[0].clipDepth, 16383 + 1);
    // Directly below the mask: its three shapes have used up one depth, not three.
    EXPECT_EQ(placed[1].depth, 16382);
}

} // namespace
