// A placement walked over without decoding it vouches for exactly the tags
// that read whole, and knows the character and clip actions they hold:
// shown for well-formed placements of every field, every cut of them, every
// byte of them changed, and bodies of random bytes.
#include "player/SwfFrameTags.h"
#include "player/SwfPlaceCheck.h"
#include "SwfBuilder.h"
#include "foundation/VantorError.h"

#include <gtest/gtest.h>
#include <random>

using namespace vantor;
using namespace swfb;

namespace {

constexpr int kPlaceObject = 4, kPlaceObject2 = 26, kPlaceObject3 = 70;
constexpr int kVersion = 8;
constexpr int kRandomBodies = 20000;
constexpr int kLongestRandomBody = 28;

struct Body {
    const char *what;
    int code;
    QByteArray bytes;
};

QByteArray placeObject(bool withCx)
{
    Bits b;
    b.u16(7);
    b.u16(3);
    matrix(b, 1.5, 0.5, 0.25, -0.25, 300, -40);
    if (withCx)
        cxform(b, {128, 256, 64}, {10, -20, 30}, false);
    return b.out;
}

// PlaceObject2 with the fields its flags name.
QByteArray placeObject2(quint8 flags, bool clipActionBytes = true)
{
    Bits b;
    b.u8(flags);
    b.u16(5);
    if (flags & 0x02)
        b.u16(9);
    if (flags & 0x04)
        matrix(b, 2, 2, 0, 0, -1000, 1000);
    if (flags & 0x08)
        cxform(b, {200, 100, 50, 256}, {}, true);
    if (flags & 0x10)
        b.u16(12);
    if (flags & 0x20)
        b.str("clip");
    if (flags & 0x40)
        b.u16(8);
    if ((flags & 0x80) && clipActionBytes)
        b.bytes(QByteArray("\x00\x00\x01\x00\x00\x00\x00\x00", 8));
    return b.out;
}

// A move by a matrix of wide fields: its last width lies past its first
// eight bytes.
QByteArray wideMove()
{
    Bits b;
    b.u8(0x01 | 0x04);
    b.u16(2);
    matrix(b, 300.25, -200.5, 150.75, -99.5, 100000, -100000);
    return b.out;
}

// PlaceObject3 with a class name, blend mode, bitmap caching, visibility
// and a background.
QByteArray placeObject3(quint8 flags, quint8 flags2)
{
    Bits b;
    b.u8(flags);
    b.u8(flags2);
    b.u16(5);
    if ((flags2 & 0x08) || ((flags2 & 0x10) && (flags & 0x02)))
        b.str("Widget");
    if (flags & 0x02)
        b.u16(11);
    if (flags & 0x04)
        matrix(b, 1, 1, 0, 0, 20, 20);
    if (flags2 & 0x02)
        b.u8(3);
    if (flags2 & 0x04)
        b.u8(1);
    if (flags2 & 0x20)
        b.u8(0);
    if (flags2 & 0x40)
        b.u32(0x11223344);
    return b.out;
}

QVector<Body> wellFormed()
{
    return {
        {"PlaceObject", kPlaceObject, placeObject(false)},
        {"PlaceObject with a colour transform", kPlaceObject, placeObject(true)},
        {"a move by matrix", kPlaceObject2, placeObject2(0x01 | 0x04)},
        {"a move by a wide matrix", kPlaceObject2, wideMove()},
        {"a character, matrix and colour", kPlaceObject2, placeObject2(0x02 | 0x04 | 0x08)},
        {"every field", kPlaceObject2, placeObject2(0xFE)},
        {"a clip action flag and no actions", kPlaceObject2, placeObject2(0x82, false)},
        {"a ratio and a clip depth", kPlaceObject2, placeObject2(0x02 | 0x10 | 0x40)},
        {"a class name and every PlaceObject3 byte", kPlaceObject3, placeObject3(0x06, 0x08 | 0x02 | 0x04 | 0x20 | 0x40)},
        {"an image's class name", kPlaceObject3, placeObject3(0x02, 0x10)},
        {"PlaceObject3 of a depth alone", kPlaceObject3, placeObject3(0x01, 0)},
    };
}

struct Read {
    bool whole = false;
    SwfControlTag tag;
};

Read readWhole(int code, const QByteArray &body)
{
    Read r;
    SWFBitReader t(body, kVersion);
    try {
        SwfFrameTags::readControlTag(code, t, r.tag);
        r.whole = true;
    } catch (const VantorError &) {
    }
    return r;
}

// The walk vouches for the body exactly when it reads whole, and then
// holds what the read does.
void expectAgrees(int code, const QByteArray &body, const std::string &what)
{
    SwfPlaceCheck::Held walked;
    const bool whole = SwfPlaceCheck::walk(code, body.constData(), body.size(), walked);
    const Read read = readWhole(code, body);
    ASSERT_EQ(whole, read.whole) << what << " (" << body.toHex().toStdString() << ")";
    if (!read.whole)
        return;
    const SwfPlace &p = read.tag.place;
    EXPECT_EQ(walked.hasChar, p.hasChar) << what;
    if (p.hasChar)
        EXPECT_EQ(walked.charId, p.charId) << what;
    EXPECT_EQ(walked.clipActions, !p.clipActions.isEmpty()) << what;
}

TEST(SwfPlaceCheck, WellFormedPlacementsAreVouchedForWithWhatTheyHold)
{
    for (const Body &b : wellFormed()) {
        SwfPlaceCheck::Held held;
        EXPECT_TRUE(SwfPlaceCheck::walk(b.code, b.bytes.constData(), b.bytes.size(), held)) << b.what;
        expectAgrees(b.code, b.bytes, b.what);
    }
}

TEST(SwfPlaceCheck, EveryCutAndEveryChangedByteIsJudgedAsTheReadJudgesIt)
{
    for (const Body &b : wellFormed()) {
        for (qsizetype n = 0; n < b.bytes.size(); ++n)
            expectAgrees(b.code, b.bytes.left(n), std::string(b.what) + ", cut to " + std::to_string(n));
        for (qsizetype i = 0; i < b.bytes.size(); ++i)
            for (int v : {0x00, 0xFF, 0x7F, 0x80, 0x1F, 0xF8}) {
                QByteArray changed = b.bytes;
                changed[i] = char(v);
                expectAgrees(b.code, changed, std::string(b.what) + ", byte " + std::to_string(i) + " changed");
            }
    }
}

TEST(SwfPlaceCheck, RandomBodiesWithoutFiltersAreJudgedAsTheReadJudgesThem)
{
    std::mt19937 random(20260);
    std::uniform_int_distribution<int> byte(0, 0xFF), length(0, kLongestRandomBody);
    for (int i = 0; i < kRandomBodies; ++i) {
        QByteArray body(length(random), '\0');
        for (char &c : body)
            c = char(byte(random));
        for (int code : {kPlaceObject, kPlaceObject2, kPlaceObject3}) {
            if (code == kPlaceObject3 && body.size() > 1)
                body[1] = char(quint8(body[1]) & ~0x01); // filters are left to their reader
            expectAgrees(code, body, "random body " + std::to_string(i));
        }
    }
}

TEST(SwfPlaceCheck, APlacementWithFiltersIsLeftToTheRead)
{
    Bits b;
    b.u8(0x02);
    b.u8(0x01); // filters
    b.u16(1);
    b.u16(4);
    b.u8(0); // no filters in the list
    SwfPlaceCheck::Held held;
    EXPECT_FALSE(SwfPlaceCheck::walk(kPlaceObject3, b.out.constData(), b.out.size(), held));
}

} // namespace
