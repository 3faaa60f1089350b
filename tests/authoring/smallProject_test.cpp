// A small project compiled end to end: the tags and bytes of the whole
// movie, plain and compressed.
#include "AuthoringFixture.h"

#include "authoring/mdlSWFAuthoring.h"
#include "foundation/Compression.h"
#include "import/vector/clsVector.h"
#include "model/library/clsPropertyVector.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"

#include <QtEndian>
#include <zlib.h>

using namespace vantor;
using namespace vantor::authoringtest;

namespace {

class SmallProject : public AuthoringTest {
protected:
    void SetUp() override
    {
        AuthoringTest::SetUp();
        rectangle = newSymbol(SymbolTypeCode::Vector, 1);
        auto prop = rectangle->PropertyAs<clsPropertyVector>();
        clsVector image;
        image.SetRectShape(0, 0, 1000, 600, qint32(0xFF0000FFu)); // opaque red
        prop->setInVector(image.inVector());
        prop->setWidth(50);
        prop->setHeight(30);
        library.Add(rectangle);

        auto actions = layerOf(std::make_shared<PseudoSymbol>(10), {{20, 20}});
        auto action = actions->Object(1)->ObjectAs<clsObjFrameAction>();
        action->inScript()->setEScriptMode(-1);
        action->inScript()->setScript(QStringLiteral("stop();"));
        auto labels = layerOf(std::make_shared<PseudoSymbol>(2), {{1, 1}});
        labels->Object(1)->ObjectAs<clsObjFrameLabel>()->setLabelName(QStringLiteral("start"));
        auto vector = layerOf(rectangle, {{1, 10}});
        elementOf(*vector, 1)->setX(5);
        elementOf(*vector, 1)->setY(7);
        auto background = layerOf(std::make_shared<PseudoSymbol>(1), {{1, 1}});
        background->Object(1)->ObjectAs<clsObjBackGround>()->setBackColor(0x996633);
        layers = layersOf({actions, labels, vector, background});
    }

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
    ASSERT_GT(movie.size(), 21);
    EXPECT_EQ(movie.left(4), swftest::hex("46 57 53 06"));
    EXPECT_EQ(qFromLittleEndian<quint32>(movie.constData() + 4), quint32(movie.size()));
    SWFReader header;
    const SWFHeader h = header.LoadMovie(movie);
    EXPECT_EQ(h.FrameRect, (SWFRect{0, 0, 11000, 8000}));
    EXPECT_EQ(movie.mid(header.BytePos - 4, 4), swftest::hex("00 0C 14 00"));

    const auto frames = framesOf(movie);
    ASSERT_EQ(frames.size(), 20u);
    // Frame 1: background, label, the shape and its placement.
    ASSERT_EQ(codesOf(frames[0]), (std::vector<int>{9, 43, 32, 26, 1}));
    EXPECT_EQ(tagBytes(frames[0][0]), swftest::hex("43 02 33 66 99"));
    EXPECT_EQ(frames[0][1].body, QByteArray("start", 6));
    EXPECT_EQ(qFromLittleEndian<quint16>(frames[0][2].body.constData()), 1); // DefineShape3 ID 1
    const auto placed = swftest::decodePlace(frames[0][3], 6);
    EXPECT_EQ(placed.flags, 0x0E); // character, matrix, colour transform
    EXPECT_EQ(placed.depth, 16383);
    EXPECT_EQ(placed.id, 1);
    EXPECT_EQ(placed.matrix, (SWFMatrix{65536, 65536, 0, 0, 100, 140}));
    EXPECT_EQ(placed.cx, SWFColorTransform{});
    // The matrix translates by (100, 140) twips; the colour transform is
    // there, with no terms to write.
    EXPECT_EQ(frames[0][3].body, swftest::hex("0E FF 3F 01 00 12 64 46 00 00"));
    EXPECT_EQ(tagBytes(frames[0][4]), swftest::hex("40 00"));
    for (int f = 2; f <= 19; ++f) {
        if (f == 11) {
            ASSERT_EQ(frames[10].size(), 2u);
            EXPECT_EQ(tagBytes(frames[10][0]), swftest::hex("02 07 FF 3F"));
            continue;
        }
        EXPECT_EQ(codesOf(frames[std::size_t(f - 1)]), (std::vector<int>{1})) << "frame " << f;
    }
    ASSERT_EQ(frames[19].size(), 2u);
    EXPECT_EQ(tagBytes(frames[19][0]), swftest::hex("02 03 07 00"));
    EXPECT_EQ(movie.right(2), swftest::hex("00 00"));
    EXPECT_TRUE(messages->entries.empty());
}

TEST_F(SmallProject, CompressedMovieHoldsTheSameBytes)
{
    const QByteArray plain = make(false);
    const QByteArray packed = make(true);
    ASSERT_GT(packed.size(), 8);
    EXPECT_EQ(packed.left(4), swftest::hex("43 57 53 06"));
    EXPECT_EQ(packed.mid(4, 4), plain.mid(4, 4));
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
    EXPECT_EQ(tagBytes(frames[10][0]), swftest::hex("02 07 01 01"));
}

} // namespace
