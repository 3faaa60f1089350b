// BitmapData's pixel operations by their rules, in every SWF version that
// has the class (8 on): pixels kept premultiplied by their alpha (a colour
// read back loses what the premultiplying lost), copyPixels with and
// without an alpha bitmap and merging, colorTransform, clone, the blend
// modes of draw, applyFilter through the player's filters, and a bitmap
// attached to a clip drawn where the clip is.
#include "Avm1Support.h"

using namespace avm1test;

const TraceTable kTable{8, 10, kBitmapScriptPrelude};

const TraceCase kBitmapDataPixelsRulesCases[] = {
    {"ColoursAreKeptPremultipliedAndReadBackAsFlashPlayerRoundsThem",
     "var b = new BitmapData(4, 1, true, 0); b.setPixel32(0, 0, 0x80FF7F01);"
     "b.setPixel32(1, 0, 0x40123456); b.setPixel32(2, 0, 0x00FFFFFF); b.setPixel32(3, 0, 0xFF123456);"
     "var o = new BitmapData(1, 1, false, 0); o.setPixel32(0, 0, 0x40123456);"
     "var h = new BitmapData(1, 1, true, 0x80000000); h.setPixel(0, 0, 0xFF00FF);",
     {
         {"hex(b.getPixel32(0, 0))", "-7f0080fe"}, // 0x80FF7F02: the blue lost and rounded up
         {"hex(b.getPixel32(1, 0))", "40143458"},
         {"hex(b.getPixel(1, 0))", "143458"},
         {"b.getPixel32(2, 0)", "0"}, // no alpha keeps no colour
         {"hex(b.getPixel32(3, 0))", "-edcbaa"},
         {"hex(o.getPixel32(0, 0))", "-edcbaa"}, // an opaque bitmap keeps the colour whole
         {"hex(h.getPixel32(0, 0))", "-7f00ff01"},
     }},
    {"CopyPixelsReplacesOrBlendsTheRectangleAtThePoint",
     "var src = new BitmapData(2, 2, true, 0x80FF0000);"
     "var a = new BitmapData(3, 3, true, 0xFF0000FF); a.copyPixels(src, new Rectangle(0, 0, 2, 2), new Point(1, 1));"
     "var m = new BitmapData(3, 3, true, 0xFF0000FF);"
     "m.copyPixels(src, new Rectangle(0, 0, 2, 2), new Point(1, 1), null, null, true);"
     "var o = new BitmapData(3, 3, false, 0x0000FF); o.copyPixels(src, src.rectangle, new Point(0, 0));"
     // A rectangle reaching past the source, to a point before the destination.
     "var c = new BitmapData(3, 3, true, 0); c.copyPixels(new BitmapData(2, 2, false, 0x00FF00),"
     " new Rectangle(-1, 0, 4, 1), new Point(-1, 2));"
     "var self = new BitmapData(3, 1, true, 0); self.setPixel32(0, 0, 0xFF112233);"
     "self.copyPixels(self, new Rectangle(0, 0, 2, 1), new Point(1, 0));",
     {
         {"hex(a.getPixel32(0, 0))", "-ffff01"},
         {"hex(a.getPixel32(1, 1))", "-7f010000"}, // replaced: 0x80FF0000
         {"hex(a.getPixel32(2, 2))", "-7f010000"},
         {"hex(m.getPixel32(1, 1))", "-7fff81"}, // merged over the blue: 0xFF80007F
         {"hex(o.getPixel32(1, 1))", "-7fff81"}, // an opaque destination always merges
         {"hex(c.getPixel32(0, 2))", "-ff0100"},
         {"hex(c.getPixel32(1, 2))", "-ff0100"},
         {"c.getPixel32(2, 2)", "0"},
         {"c.getPixel32(0, 1)", "0"},
         {"hex(self.getPixel32(1, 0))", "-eeddcd"}, // read before written
         {"self.getPixel32(2, 0)", "0"},
     }},
    {"CopyPixelsWithAnAlphaBitmapTakesItsAlpha",
     "var alpha = new BitmapData(3, 3, true, 0x40000000); alpha.setPixel32(2, 2, 0x80000000);"
     "var opaque = new BitmapData(2, 2, false, 0x00FF00);"
     "var d = new BitmapData(2, 2, true, 0); d.copyPixels(opaque, opaque.rectangle, new Point(0, 0), alpha,"
     " new Point(0, 0));"
     "var red = new BitmapData(2, 2, true, 0x80FF0000);"
     "var e = new BitmapData(2, 2, true, 0); e.copyPixels(red, red.rectangle, new Point(0, 0), alpha,"
     " new Point(1, 1));"
     // Past the alpha bitmap nothing is copied.
     "var f = new BitmapData(2, 2, true, 0x12345678); f.copyPixels(opaque, opaque.rectangle, new Point(0, 0),"
     " alpha, new Point(2, 2), false);"
     // With an alpha bitmap, mergeAlpha left out merges.
     "var g = new BitmapData(2, 2, true, 0x12345678); g.copyPixels(opaque, opaque.rectangle, new Point(0, 0),"
     " alpha, new Point(2, 2));",
     {
         {"hex(d.getPixel32(0, 0))", "4000ff00"},
         {"hex(e.getPixel32(1, 1))", "40ff0000"}, // 0x80 of the alpha times 0x80 of the source
         {"hex(e.getPixel32(0, 0))", "20ff0000"},
         {"hex(f.getPixel32(0, 0))", "-7fff0100"}, // the alpha bitmap's 0x80 there
         {"hex(f.getPixel32(1, 1))", "12395571"},  // left as it was, its own colour read back
         {"hex(g.getPixel32(0, 0))", "-77fd0bfa"}, // 0x8802F406: the 0x80 green over what was there
         {"hex(g.getPixel32(1, 1))", "12395571"},
     }},
    {"ColorTransformChangesTheRectangleOnly",
     "var b = new BitmapData(2, 1, false, 0x804020); b.colorTransform(new Rectangle(1, 0, 5, 5),"
     " new ColorTransform(0.5, 1, 1, 1, 10, 0, 0, 0));"
     "var t = new BitmapData(1, 1, true, 0x80FF0000); t.colorTransform(t.rectangle, new ColorTransform(1, 1, 1, 0.5, 0, 0, 0, 0));"
     // Only the alpha multiplied up: Flash Player leaves the pixels alone.
     "var u = new BitmapData(1, 1, true, 0x80FF0000); u.colorTransform(u.rectangle, new ColorTransform(1, 1, 1, 2, 0, 0, 0, 0));"
     "var v = new BitmapData(1, 1, true, 0xFF102030); v.colorTransform(v.rectangle, new ColorTransform(2, 2, 2, 1, 0,"
     " 0, 300, -50));",
     {
         {"hex(b.getPixel(0, 0))", "804020"},
         {"hex(b.getPixel(1, 0))", "4a4020"},
         {"hex(t.getPixel32(0, 0))", "40ff0000"},
         {"hex(u.getPixel32(0, 0))", "-7f010000"},
         {"hex(v.getPixel32(0, 0))", "-32dfc001"}, // clamped: 0xCD2040FF read back
     }},
    {"CloneIsANewBitmapWithTheSamePixels",
     "var b = new BitmapData(3, 2, false, 0x123456); b.setPixel(2, 1, 0xABCDEF); var c = b.clone();"
     "c.setPixel(0, 0, 0xFF0000); var gone = new BitmapData(1, 1); gone.dispose();",
     {
         {"c.width + 'x' + c.height + ' ' + c.transparent", "3x2 false"},
         {"hex(c.getPixel(2, 1))", "abcdef"},
         {"hex(b.getPixel(0, 0))", "123456"},
         {"c instanceof BitmapData", "true"},
         {"c != b", "true"},
         {"gone.clone()", "-1"},
     }},
    {"DrawBlendsTheSourceThroughItsBlendMode",
     "var src = new BitmapData(1, 1, false, 0x404040);"
     "function drawn(mode) { var b = new BitmapData(1, 1, false, 0x808080);"
     " b.draw(src, null, null, mode); return hex(b.getPixel(0, 0)); }"
     "var half = new BitmapData(1, 1, true, 0x80FF0000);"
     "function over(tx, ty, ct) { var b = new BitmapData(2, 1, false, 0x0000FF);"
     " b.draw(half, new Matrix(1, 0, 0, 1, tx, ty), ct); return hex(b.getPixel(0, 0)) + ',' + hex(b.getPixel(1, 0)); }",
     {
         {"drawn('normal')", "404040"},     {"drawn('difference')", "404040"}, {"drawn(7)", "404040"},
         {"drawn('add')", "c0c0c0"},        {"drawn('lighten')", "808080"},    {"drawn('darken')", "404040"},
         {"drawn('subtract')", "404040"},   {"drawn('invert')", "7f7f7f"},     {"drawn(9)", "404040"},
         {"drawn('alpha')", "808080"},      {"drawn('erase')", "808080"},      {"drawn('nonsense')", "404040"},
         // Unscaled, a half transparent bitmap blends in with Flash Player's rounding, at the whole
         // pixel its offset falls in.
         {"over(0, 0, null)", "80007f,ff"}, {"over(0.7, 0, null)", "80007f,ff"}, {"over(1, 0, null)", "ff,80007f"},
         {"over(0, 0, new ColorTransform(1, 1, 1, 1, 0, 255, 0, 0))", "80807f,ff"},
     }},
    // The colour matrix swaps red and blue.
    {"ApplyFilterRunsTheSourceRectangleThroughTheFilter",
     "var src = new BitmapData(2, 2, false, 0x102030);"
     "var f = new ColorMatrixFilter([0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0]);"
     "var d = new BitmapData(3, 3, false, 0); d.applyFilter(src, new Rectangle(0, 0, 1, 2),"
     " new Point(2, 1), f);",
     {
         {"hex(d.getPixel(2, 1))", "302010"},
         {"hex(d.getPixel(2, 2))", "302010"},
         {"d.getPixel(1, 1)", "0"},
         {"hex(src.getPixel(0, 0))", "102030"},
     }},
    // At a lattice point (the top left, without offsets) the noise is 0:
    // half way for fractal noise, nothing for turbulence.
    {"PerlinNoiseFollowsItsSeedChannelsAndKind",
     "function noisy(w, seed, fractal, channels, gray) { var b = new BitmapData(w, w, false, 0);"
     " b.perlinNoise(8, 8, 2, seed, false, fractal, channels, gray); return b; }"
     "function same(p, q) { for (var y = 0; y < p.height; y++) for (var x = 0; x < p.width; x++)"
     " if (p.getPixel32(x, y) != q.getPixel32(x, y)) return false; return true; }"
     "function all(b, test) { for (var y = 0; y < b.height; y++) for (var x = 0; x < b.width; x++)"
     " if (!test(b.getPixel(x, y))) return false; return true; }"
     "var f = noisy(16, 7, true, 7, false); var g = noisy(16, 7, true, 7, false); var h = noisy(16, 8, true, 7, false);"
     "var red = noisy(16, 7, false, 1, false); var grey = noisy(16, 7, true, 7, true);",
     {
         {"hex(f.getPixel(0, 0))", "7f7f7f"},
         {"noisy(4, 3, false, 7, false).getPixel(0, 0)", "0"},
         {"same(f, g)", "true"},
         {"same(f, h)", "false"},
         {"all(red, function (c) { return (c & 0xFFFF) == 0; })", "true"},
         {"all(red, function (c) { return c != 0; })", "false"},
         {"all(grey, function (c) { return (c >> 16) == (c & 0xFF) && ((c >> 8) & 0xFF) == (c & 0xFF); })", "true"},
         {"hex(f.getPixel32(3, 3) >>> 24)", "ff"},
     }},
};

AVM1_TRACE_CASE_TESTS(Avm1BitmapDataPixelsRules, kTable, kBitmapDataPixelsRulesCases);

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

TEST(Avm1BitmapDataPixelsRules, BeforeSwf8ThereIsNoBitmapDataNorAttachBitmap)
{
    const TraceRow rows[] = {
        {"typeof flash.display.BitmapData", "undefined"},
        {"typeof _root.attachBitmap", "undefined"},
    };
    TraceTable{6, 7}.expect("", rows);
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
