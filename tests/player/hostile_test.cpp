// Damaged movies: every byte of a movie with every kind of tag flipped in
// turn, then loaded, played and drawn. A refusal is fine; a fault is not.
#include "TestSupport.h"
#include "SwfBuilder.h"

#include <QRandomGenerator>

using namespace vantor;
using namespace vantor::test;
using namespace swfb;

namespace {

// Damages copies of one good movie, byte by byte or at random, and puts each through the player.
// The movie mixes a bitmap, a shape with bitmap and gradient fills, a font, a button, a sprite and
// a masked, filtered placement, so that damage reaches many readers. exercise() plays and draws
// only what loadBytes() accepted.
QByteArray richMovie()
{
    Bits pix;
    for (int i = 0; i < 4; ++i)
        pix.u32(0xff00ff00u);
    Bits bm;
    bm.u16(7);
    bm.u8(5);
    bm.u16(2);
    bm.u16(2);
    bm.bytes(zlib(pix.out));
    Bits bf;
    bf.u8(0x41);
    bf.u16(7);
    matrix(bf, 20, 20);
    ShapeWriter s;
    s.style(-1, 1, 1).rect(0, 0, 400, 400);
    s.style(-1, 2, -1).curve(100, 100, 100, -100);
    Bits ls;
    ls.u16(40);
    ls.rgba(Qt::black);
    Bits grad;
    grad.u8(0x10);
    matrix(grad, 0.01, 0.01);
    grad.u8(2);
    grad.u8(0);
    grad.rgba(Qt::red);
    grad.u8(255);
    grad.rgba(Qt::blue);
    Bits btn;
    btn.u16(30);
    btn.u8(0);
    btn.u16(0);
    btn.u8(0x0f);
    btn.u16(1);
    btn.u16(1);
    matrix(btn);
    cxform(btn, {}, {});
    btn.u8(0);
    Place3 masked;
    masked.depth = 4;
    masked.charId = 1;
    masked.clipDepth = 6;
    masked.blend = 3;
    Bits filt;
    filt.u8(1);
    filt.u8(1);
    filt.u32(0x50000);
    filt.u32(0x50000);
    filt.u8(1 << 3);
    masked.filters = filt.out;
    // Definitions come before what uses them: bitmap 7 before shape 1, which fills with it, and
    // shape 1 before the button and the sprite.
    return movie(background(Qt::white) + tag(36, bm.out) + defineShape(1, 3, {bf.out, grad.out}, {ls.out}, s.end())
                     + squareFont(5, "AB") + tag(34, btn.out)
                     + sprite(10, 2, place(1, 1) + showFrame() + remove(1) + showFrame()) + place(10, 1)
                     + place(30, 2, 500, 500) + masked.bytes() + place(1, 5, 100, 100) + showFrame() + showFrame(),
                 2000, 2000, 2);
}

void exercise(const QByteArray &bytes)
{
    SwfPlayer p;
    // A refused movie must say why, and nothing further is called on that player.
    if (!p.loadBytes(bytes)) {
        EXPECT_FALSE(p.lastError().isEmpty());
        return;
    }
    p.stop();
    p.renderImage({40, 40});
    p.pointerMove({10, 10});
    p.pointerPress({10, 10});
    p.advance();
    p.advance();
    p.renderImage({40, 40});
}

} // namespace

TEST(SwfHostile, FlippedBytesAreRefusedOrPlayedWithoutFault)
{
    const QByteArray good = richMovie();
    // If the undamaged movie were refused, the loop below would prove nothing.
    ASSERT_TRUE(SwfPlayer().loadBytes(good));
    // The first 8 bytes, signature, version and length, stay whole.
    for (qsizetype i = 8; i < good.size(); ++i) {
        for (char flip : {char(0xff), char(0x80), char(0x01)}) {
            QByteArray bad = good;
            bad[i] = char(bad[i] ^ flip);
            exercise(bad);
        }
    }
}

TEST(SwfHostile, RandomDamageIsRefusedOrPlayedWithoutFault)
{
    const QByteArray good = richMovie();
    // A fixed seed repeats the same damage on every run.
    QRandomGenerator rng(18);
    for (int round = 0; round < 300; ++round) {
        QByteArray bad = good;
        // One to eight edits; two may hit the same byte.
        const int edits = 1 + int(rng.bounded(8));
        for (int e = 0; e < edits; ++e)
            bad[8 + qsizetype(rng.bounded(quint32(bad.size() - 8)))] = char(rng.bounded(256));
        exercise(bad);
        // The same damage again, cut to between 8 bytes and one short of full.
        exercise(bad.left(8 + qsizetype(rng.bounded(quint32(bad.size() - 8)))));
    }
}
