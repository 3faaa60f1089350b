// BitmapData's methods by the rules Flash Player follows where its
// documentation says otherwise or nothing, in every SWF version that has
// the class (8 on): a library picture loaded by its export name and shown
// through attachBitmap, colour transforms that leave fully transparent
// pixels alone, applyFilter's spread landing around the destination point,
// draw's smoothing of a scaled bitmap and its clip rectangle, and the
// methods of noise, flood fills, scrolling, channels, merging, palettes,
// comparing and colour bounds.
#include "Avm1Support.h"

#include <QTemporaryDir>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

const TraceTable kTable{8, 10, kBitmapScriptPrelude};

constexpr int PictureId = 7;

// A 2 × 1 lossless picture with alpha, exported as "Picture": opaque red,
// then red at half alpha (kept premultiplied, as the tag stores it).
QByteArray exportedPicture()
{
    Bits exports;
    exports.u16(1);
    exports.u16(PictureId);
    exports.str("Picture");
    return losslessBitmap(PictureId, 2, 1, {QColor(255, 0, 0), QColor(128, 0, 0, 128)}) + tag(56, exports.out);
}

// A script played in a movie that exports the picture.
QStringList playedWithPicture(const QString &script, int version)
{
    return playedScriptAfter(exportedPicture(), script, version);
}

} // namespace

TEST(Avm1BitmapDataMethodsRules, LoadBitmapCopiesTheExportedPictureIntoANewTransparentBitmap)
{
    const char *const script = "var b = BitmapData.loadBitmap('Picture'); var lower = BitmapData.loadBitmap('picture');"
                               "var again = BitmapData.loadBitmap('Picture'); again.setPixel32(0, 0, 0);";
    const TraceRow rows[] = {
        {"b.width + 'x' + b.height + ' ' + b.transparent", "2x1 true"},
        {"b instanceof BitmapData", "true"},
        {"hex(b.getPixel32(0, 0))", "-10000"},
        {"hex(b.getPixel32(1, 0))", "-7f010000"}, // 0x80FF0000
        {"lower.width", "2"},                    // export names are matched without case
        {"BitmapData.loadBitmap('Nothing')", "undefined"},
        {"again.getPixel32(0, 0) + ' ' + hex(b.getPixel32(0, 0))", "0 -10000"}, // each call is its own copy
    };
    const TraceTable withPicture{kTable.first, kTable.last, kTable.prelude, playedWithPicture};
    withPicture.expect(script, rows);
}

TEST(Avm1BitmapDataMethodsRules, LoadBitmapLooksInTheMovieOfTheScriptThatCalls)
{
    // Only the loaded movie exports the picture: its own script finds it,
    // the root's does not.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int version = kTable.first;
    const QString child =
        QString::fromUtf8(kTable.prelude) + "trace('child ' + BitmapData.loadBitmap('Picture').width);";
    writeFile(dir.filePath(QStringLiteral("child.swf")),
              movie(exportedPicture() + doAction(compiled(child, version)) + showFrame(), 2000, 2000, 1, version));
    const QString root = QString::fromUtf8(kTable.prelude)
                         + "createEmptyMovieClip('holder', 1).loadMovie('child.swf');"
                           "trace('root ' + BitmapData.loadBitmap('Picture'));";
    EXPECT_EQ(playedFromFolder(dir.path(), root, QString(), version), (QStringList{"root undefined", "child 2"}));
}

TEST(Avm1BitmapDataMethodsRules, ALoadedPictureAttachedToAClipShowsThere)
{
    for (int version = kTable.first; version <= kTable.last; ++version) {
        const QString script = QString::fromUtf8(kTable.prelude)
                               + "var c = createEmptyMovieClip('c', 1); c._x = 10; c._y = 20; c._xscale = 500;"
                                 " c._yscale = 500; c.attachBitmap(BitmapData.loadBitmap('Picture'), 1);";
        const QImage shown =
            renderedScript(script, version, QSize(100, 100), background(Qt::white) + exportedPicture());
        EXPECT_EQ(shown.pixelColor(12, 22), QColor(255, 0, 0)) << version;
        const QColor half = shown.pixelColor(17, 22); // half red over the white stage
        EXPECT_EQ(half.red(), 255) << version;
        EXPECT_NEAR(half.green(), 127, 2) << version;
        EXPECT_NEAR(half.blue(), 127, 2) << version;
        EXPECT_EQ(shown.pixelColor(22, 22), QColor(255, 255, 255)) << version;
        EXPECT_EQ(shown.pixelColor(12, 26), QColor(255, 255, 255)) << version;
    }
}

const TraceCase kBitmapDataMethodsRulesCases[] = {
    // An alpha offset gives no alpha to a pixel that has none, in
    // colorTransform and in a bitmap drawn through a colour transform.
    {"ColourTransformsLeaveFullyTransparentPixelsAlone",
     "var up = new ColorTransform(1, 1, 1, 1, 0, 0, 0, 255);"
     "var z = new BitmapData(2, 1, true, 0); z.setPixel32(1, 0, 0x80FF0000); z.colorTransform(z.rectangle, up);"
     "var clear = new BitmapData(1, 1, true, 0); var d = new BitmapData(1, 1, true, 0xFF00FF00); d.draw(clear, null, up);"
     "var red = new BitmapData(1, 1, true, 0x80FF0000); var e = new BitmapData(1, 1, true, 0xFF00FF00);"
     " e.draw(red, null, up);",
     {
         {"z.getPixel32(0, 0)", "0"},
         {"hex(z.getPixel32(1, 0))", "-10000"}, // 0x80 + 255, held at 0xFF
         {"hex(d.getPixel32(0, 0))", "-ff0100"},
         {"hex(e.getPixel32(0, 0))", "-10000"},
     }},
    // A white 2 × 2 block of a transparent source; blurred by 4 it reaches 2
    // pixels past the block, shadowed 4 pixels to the right it reaches 4.
    {"ApplyFilterSpreadsAroundTheDestinationPointAndReplacesWhatWasThere",
     "var src = new BitmapData(10, 10, true, 0); src.fillRect(new Rectangle(4, 4, 2, 2), 0xFFFFFFFF);"
     "var blue = 0xFF0000FF | 0; var block = new Rectangle(4, 4, 2, 2);"
     "var b = new BitmapData(20, 20, true, blue);"
     "var answered = b.applyFilter(src, block, new Point(10, 10), new BlurFilter(4, 4, 1));"
     "function alpha(bitmap, x, y) { return bitmap.getPixel32(x, y) >>> 24; }"
     "function rectText(r) { return r.x + ',' + r.y + ',' + r.width + ',' + r.height; }"
     "var s = new BitmapData(10, 4, true, blue);"
     "s.applyFilter(src, block, new Point(0, 0), new DropShadowFilter(4, 0, 0x000000, 1, 0, 0));",
     {
         {"answered", "0"},
         {"b.getPixel32(7, 7) == blue && b.getPixel32(14, 14) == blue && b.getPixel32(7, 10) == blue", "true"},
         {"alpha(b, 8, 8) > 0 && alpha(b, 8, 8) < 32", "true"}, // the blur's faint corner, not blue
         {"alpha(b, 10, 10) >= 48 && alpha(b, 10, 10) <= 80", "true"},
         {"(b.getPixel(10, 10) & 0xFF) > 0xF0 && (b.getPixel(10, 10) >> 16) > 0xF0", "true"},
         {"alpha(b, 13, 13) > 0 && alpha(b, 13, 10) > 0", "true"},
         {"hex(s.getPixel32(0, 0))", "-1"},         // the block itself, at the point
         {"s.getPixel32(2, 0)", "0"},               // between block and shadow: replaced by nothing
         {"hex(s.getPixel32(4, 1))", "-1000000"},   // the shadow
         {"s.getPixel32(6, 0) == blue && s.getPixel32(0, 2) == blue", "true"}, // past the shadow's reach
         {"b.applyFilter(src, block, new Point(0, 0), {})", "-1"},
         // generateFilterRect tells the same spread.
         {"rectText(b.generateFilterRect(block, new BlurFilter(4, 4, 1)))", "2,2,6,6"},
         {"rectText(b.generateFilterRect(block, new DropShadowFilter(4, 0, 0, 1, 0, 0)))", "4,4,6,2"},
         {"b.generateFilterRect(block, {})", "-1"},
         {"b.applyFilter({}, block, new Point(0, 0), new BlurFilter())", "-1"},
     }},
    {"DrawSmoothsAScaledBitmapOnlyWhenAsked",
     "var src = new BitmapData(2, 1, false, 0); src.setPixel(1, 0, 0xFFFFFF);"
     "function drawn(smooth) { var b = new BitmapData(4, 1, false, 0xFF0000);"
     " b.draw(src, new Matrix(2, 0, 0, 1, 0, 0), null, null, null, smooth);"
     " return [b.getPixel(0, 0) & 0xFF, b.getPixel(1, 0) & 0xFF, b.getPixel(2, 0) & 0xFF,"
     " b.getPixel(3, 0) & 0xFF]; }"
     "var hard = drawn(false); var soft = drawn(true);",
     {
         {"hard.join(',')", "0,0,255,255"},
         {"soft[0] + ',' + soft[3]", "0,255"},
         {"soft[1] > 0 && soft[1] < 255", "true"},
         {"soft[2] > 0 && soft[2] < 255", "true"},
     }},
    // The clip rectangle's corner is rounded down and its size up; it is
    // not moved by the matrix.
    {"DrawChangesEveryPixelItsClipRectangleTouches",
     "var src = new BitmapData(4, 1, false, 0x0000FF);"
     "function clipped(r, m) { var b = new BitmapData(4, 1, false, 0xFF0000); b.draw(src, m, null, null, r);"
     " var s = ''; for (var x = 0; x < 4; x++) s += (b.getPixel(x, 0) == 0xFF) ? 'b' : 'r'; return s; }",
     {
         {"clipped(new Rectangle(0.5, 0, 1.2, 1))", "bbrr"},
         {"clipped(new Rectangle(-0.5, 0, 1.2, 1))", "brrr"},
         {"clipped(new Rectangle(1, 0, 2, 1))", "rbbr"},
         {"clipped(new Rectangle(1, 0, 2, 1), new Matrix(2, 0, 0, 1, 0, 0))", "rbbr"},
         {"clipped(new Rectangle(0, 0, 0, 1))", "rrrr"},
     }},
    // Park and Miller's generator from the seed (0 and below count up from 1
    // the other way): 1 gives 167, 241, 217, 42 as bytes, in the order red,
    // green, blue, alpha; a grey noise draws one value for the colours.
    {"NoiseDrawsEachChannelFromTheSeededGenerator",
     "function noisy(transparent, seed, low, high, channels, grey) {"
     " var b = new BitmapData(1, 1, transparent, 0xFF000000);"
     " b.noise(seed, low, high, channels, grey); return b; }",
     {
         {"hex(noisy(false, 1, 0, 255, 7, false).getPixel(0, 0))", "a7f1d9"},
         {"hex(noisy(false, 0, 0, 255, 7, false).getPixel(0, 0))", "a7f1d9"},
         {"hex(noisy(false, -1, 0, 255, 1, false).getPixel(0, 0))", "4e0000"},
         {"hex(noisy(false, 1, 0, 255, 7, true).getPixel(0, 0))", "a7a7a7"},
         {"hex(noisy(false, 1, 100, 100, 7, false).getPixel(0, 0))", "646464"},
         {"hex(noisy(false, 1, 200, 100, 7, false).getPixel(0, 0))", "c8c8c8"}, // high is at least low
         {"(noisy(true, 1, 0, 255, 15, false).getPixel32(0, 0) >> 24) & 0xFF", "42"},
         {"hex(noisy(false, 1, 0, 255, 15, false).getPixel32(0, 0))", "-580e27"}, // opaque: no alpha drawn
         {"hex(new BitmapData(1, 1, false, 0x123456).noise())", "undefined"},
     }},
    {"FloodFillScrollCopyChannelMergeAndPaletteMap",
     "function row(b) { var s = []; for (var x = 0; x < b.width; x++) s.push(hex(b.getPixel(x, 0))); return s.join(','); }"
     "function line(colours) { var b = new BitmapData(colours.length, 1, false, 0);"
     " for (var i = 0; i < colours.length; i++) b.setPixel(i, 0, colours[i]); return b; }"
     "var f = line([1, 1, 2, 1]); f.floodFill(0, 0, 9); var g = line([1, 1]); g.floodFill(-1, 0, 9);"
     "var square = new BitmapData(2, 2, false, 1); square.setPixel(1, 0, 2); square.setPixel(0, 1, 2);"
     " square.floodFill(0, 0, 7);"
     "var wall = new BitmapData(5, 3, false, 1); wall.setPixel(2, 0, 2); wall.setPixel(2, 1, 2); wall.floodFill(0, 0, 9);"
     "var big = new BitmapData(2880, 2880, false, 0); big.floodFill(1000, 1000, 5);"
     "var r = line([1, 2, 3]); r.scroll(1, 0); var l = line([1, 2, 3]); l.scroll(-1, 0);"
     "var far = line([1, 2, 3]); far.scroll(3, 0);"
     "var src = line([0x102030]); var c = line([0, 0]);"
     " c.copyChannel(src, src.rectangle, new Point(1, 0), 1, 4);"
     "var none = line([0x445566]); none.copyChannel(src, src.rectangle, new Point(0, 0), 3, 2);"
     "var red = line([0xFF0000]); var m = line([0x0000FF]); m.merge(red, red.rectangle, new Point(0, 0), 128, 0, 0, 0);"
     "var all = line([0x0000FF]); all.merge(red, red.rectangle, new Point(0, 0), 300, 300, 300, 300);"
     "var reds = []; for (var i = 0; i < 256; i++) reds.push(i);"
     "var p = line([0]); p.paletteMap(src, src.rectangle, new Point(0, 0), reds);",
     {
         {"row(f)", "9,9,2,1"}, // joined by sides only
         {"row(g)", "1,1"},
         {"row(wall) + ' ' + hex(wall.getPixel(4, 1))", "9,9,2,9,9 9"}, // round the wall's end
         {"big.getPixel(0, 0) + ' ' + big.getPixel(2879, 2879)", "5 5"},
         {"hex(square.getPixel(1, 1))", "1"}, // reached only corner to corner
         {"row(r)", "1,1,2"},   // what the move uncovers stays
         {"row(l)", "2,3,3"},
         {"row(far)", "1,2,3"}, // a whole side or more: nothing moves
         {"row(c)", "0,10"},     // red into blue at the point
         {"row(none)", "440066"}, // no such channel: 0 into green
         {"row(m)", "7f00ff"},
         {"row(all)", "ff0000"}, // multipliers held at 256
         {"row(p)", "2040"},     // red looked up as itself into blue; green and blue kept
     }},
    {"CompareAndGetColorBoundsRect",
     "var a = new BitmapData(2, 1, false, 0x112233); a.setPixel(1, 0, 0x445566);"
     "var b = new BitmapData(2, 1, false, 0x112233); b.setPixel(1, 0, 0x405060);"
     "var d = a.compare(b);"
     "var ha = new BitmapData(1, 1, true, 0x80FFFFFF); var hb = new BitmapData(1, 1, true, 0x40FFFFFF);"
     "var gone = new BitmapData(1, 1); gone.dispose();"
     "var box = new BitmapData(4, 4, true, 0); box.setPixel32(1, 2, 0xFFFF0000); box.setPixel32(2, 3, 0xFFFF0000);"
     "function bounds(r) { return r.x + ',' + r.y + ',' + r.width + ',' + r.height; }"
     "var corner = new BitmapData(3, 3, true, 0); corner.setPixel32(0, 0, 0xFFFF0000);",
     {
         {"d instanceof BitmapData", "true"},
         {"d.getPixel32(0, 0)", "0"},
         {"hex(d.getPixel32(1, 0))", "-fbfafa"}, // 0xFF040506
         {"a.compare(a.clone())", "0"},
         {"hex(ha.compare(hb).getPixel32(0, 0))", "40ffffff"}, // only the alpha differs
         {"a.compare(new BitmapData(3, 1))", "-3"},
         {"a.compare(new BitmapData(2, 2))", "-4"},
         {"a.compare({})", "-2"},
         {"a.compare(gone)", "-2"},
         {"gone.compare(a)", "-1"},
         {"bounds(box.getColorBoundsRect(0xFFFFFFFF, 0xFFFF0000))", "1,2,2,2"},
         {"bounds(box.getColorBoundsRect(0xFF000000, 0, false))", "1,2,2,2"},
         {"bounds(box.getColorBoundsRect(0xFFFFFFFF, 0x12345678))", "0,0,0,0"},
         {"bounds(corner.getColorBoundsRect(0xFFFFFFFF, 0xFFFF0000))", "0,0,0,0"}, // the top left alone counts as none
         {"box.getColorBoundsRect(0xFFFFFFFF)", "-1"},
     }},
};

AVM1_TRACE_CASE_TESTS(Avm1BitmapDataMethodsRules, kTable, kBitmapDataMethodsRulesCases);

TEST(Avm1BitmapDataMethodsRules, TheLargestBitmapGrowsWithTheMoviesVersion)
{
    const char *setUp = "function made(w, h) { var b = new BitmapData(w, h, false, 0); return b.width + 'x' + b.height; }";
    const TraceRow upToSwf9[] = {
        {"made(2880, 2880)", "2880x2880"},
        {"made(2881, 1)", "-1x-1"},
    };
    TraceTable{8, 9, kBitmapScriptPrelude}.expect(setUp, upToSwf9);
    const TraceRow swf10To12[] = {
        {"made(4000, 100)", "4000x100"},
        {"made(8191, 2048)", "8191x2048"}, // 16 775 168 pixels, under 2^24
        {"made(8191, 2049)", "-1x-1"},
        {"made(8192, 1)", "-1x-1"},
        {"made(0, 5)", "-1x-1"},
    };
    TraceTable{10, 12, kBitmapScriptPrelude}.expect(setUp, swf10To12);
    const TraceRow later[] = {
        {"made(9000, 10)", "9000x10"},
        {"made(-1, 10)", "-1x-1"},
    };
    TraceTable{13, 13, kBitmapScriptPrelude}.expect(setUp, later);
}
