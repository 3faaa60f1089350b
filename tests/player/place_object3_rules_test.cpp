// PlaceObject3's later parts in their order: cache as bitmap, then (from
// SWF 11) shown or hidden and an opaque background, and only then the clip
// actions, which must not be read from those bytes.
#include "SwfBuilder.h"

#include "player/SwfMovie.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace swfb;

namespace {

constexpr int kCacheAsBitmap = 0x04, kVisible = 0x20, kBackground = 0x40;
const QByteArray kClipActions("\x01\x02\x03\x04", 4);

// A PlaceObject3 of shape 1 at depth 1 with the given second flags, the
// parts they announce, and clip actions after them.
QByteArray placeWith(int f2, bool visible, QColor background)
{
    Bits b;
    b.u8(0x80 | 0x02); // clip actions, a character
    b.u8(f2);
    b.u16(1);
    b.u16(1);
    if (f2 & kCacheAsBitmap)
        b.u8(1);
    if (f2 & kVisible)
        b.u8(visible ? 1 : 0);
    if (f2 & kBackground)
        b.rgba(background);
    b.bytes(kClipActions);
    return tag(70, b.out);
}

} // namespace

TEST(SwfPlaceObject3Rules, VisibleAndBackgroundComeBeforeTheClipActions)
{
    struct Case {
        int f2;
        bool visible;
        QColor background;
    } cases[] = {
        {0, true, QColor()},
        {kVisible, false, QColor()},
        {kVisible, true, QColor()},
        {kBackground, true, QColor(10, 20, 30)},
        {kCacheAsBitmap | kVisible | kBackground, false, QColor(200, 100, 50)},
    };
    for (const Case &c : cases) {
        const QByteArray swf =
            movie(rectShape(1, Qt::red, 0, 0, 100, 100) + placeWith(c.f2, c.visible, c.background) + showFrame(),
                  2000, 2000, 1, 11);
        QString error;
        const auto m = SwfMovie::parse(swf, &error);
        ASSERT_TRUE(m) << error.toStdString();
        ASSERT_EQ(m->root.frames.value(0).size(), 1) << c.f2;
        const SwfPlace &p = m->root.frames[0][0].place;
        EXPECT_EQ(p.hasVisible, bool(c.f2 & kVisible)) << c.f2;
        EXPECT_EQ(p.visible, c.visible) << c.f2;
        EXPECT_EQ(p.hasBackground, bool(c.f2 & kBackground)) << c.f2;
        if (c.f2 & kBackground)
            EXPECT_EQ(p.background, quint32(c.background.red()) << 24 | quint32(c.background.green()) << 16 |
                                        quint32(c.background.blue()) << 8 | quint32(c.background.alpha()))
                << c.f2;
        EXPECT_EQ(p.hasCacheAsBitmap, bool(c.f2 & kCacheAsBitmap)) << c.f2;
        EXPECT_EQ(p.clipActions, kClipActions) << c.f2;
    }
}
