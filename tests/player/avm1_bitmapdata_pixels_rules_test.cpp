// BitmapData's pixel operations by their rules, in every SWF version that
// has the class (8 on): pixels kept premultiplied by their alpha (a colour
// read back loses what the premultiplying lost), copyPixels with and
// without an alpha bitmap and merging, colorTransform, clone, the blend
// modes of draw, applyFilter through the player's filters, and a bitmap
// attached to a clip drawn where the clip is.
// Its tables of scripts are in cases/avm1_bitmapdata_pixels_rules.cases.
#include "Avm1Support.h"

using namespace avm1test;

const TraceTable kTable{8, 10, kBitmapScriptPrelude};

TEST(Avm1BitmapDataPixelsRules, AnAttachedBitmapShowsInTheClipAndFollowsItsChanges)
{
    for (int version = kTable.first; version <= kTable.last; ++version) {
        const QString script = QString::fromUtf8(kTable.prelude)
                               + "var b = new BitmapData(10, 10, false, 0xFF0000);"
                                 "var c = createEmptyMovieClip('c', 1); c._x = 20; c._y = 30;"
                                 "c.attachBitmap(b, 5, 'auto', false); b.fillRect(new Rectangle(5, 0, 5, 10), 0x0000FF);";
        const QImage shown = renderedScript(script, version, QSize(100, 100));
        EXPECT_EQ(shown.pixelColor(22, 35), QColor(255, 0, 0)) << version;
        EXPECT_EQ(shown.pixelColor(27, 35), QColor(0, 0, 255)) << version; // drawn after attaching
        EXPECT_EQ(shown.pixelColor(19, 35), QColor(255, 255, 255)) << version;
        EXPECT_EQ(shown.pixelColor(22, 41), QColor(255, 255, 255)) << version;
    }
}

TEST(Avm1BitmapDataPixelsRules, AnAttachedBitmapSnappedToWholePixelsFillsThemWhole)
{
    // A one-pixel bitmap at half a pixel fills one whole pixel when snapped:
    // always, or by default when it is neither scaled nor turned.
    for (const char *snapping : {"auto", "always"}) {
        const QString script = QString::fromUtf8(kTable.prelude)
                               + QStringLiteral("var b = new BitmapData(1, 1, false, 0x000000);"
                                                "var c = createEmptyMovieClip('c', 1); c._x = 10.5; c._y = 10;"
                                                "c.attachBitmap(b, 1, '%1', true);")
                                     .arg(QLatin1String(snapping));
        const QImage shown = renderedScript(script, kTable.first, QSize(100, 100));
        const int left = qGray(shown.pixel(10, 10)), right = qGray(shown.pixel(11, 10));
        EXPECT_TRUE((left == 0 && right == 255) || (left == 255 && right == 0)) << snapping << left << " " << right;
    }
}
