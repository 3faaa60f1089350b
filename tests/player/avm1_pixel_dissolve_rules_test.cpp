// BitmapData.pixelDissolve by its rules (SWF 8): each call changes the
// rectangle's first pixel and the number of pixels asked (none at all without
// a count), in an order the seed decides, and answers the seed to go on from; going on reaches every pixel of the rectangle exactly
// once. From another bitmap the pixels are copied to their place at the
// destination point; from the bitmap itself they are filled with the colour
// there.
#include "Avm1Support.h"

using namespace avm1test;

namespace {

// SWF 8 only; every set-up has the classes, two colours and count().
const TraceTable kTable{
    8, 8,
    "import flash.display.BitmapData; import flash.geom.Point; import flash.geom.Rectangle;"
    "function count(b, colour) { var n = 0; for (var y = 0; y < b.height; y++) for (var x = 0; x < b.width; x++)"
    " if (b.getPixel32(x, y) == colour) n++; return n; }"
    "var green = 0xFF00FF00 | 0; var red = 0xFFFF0000 | 0;"};

} // namespace

const TraceCase kPixelDissolveRulesCases[] = {
    {"GoingOnFromTheAnsweredSeedReachesEveryPixelOnce",
     "var b = new BitmapData(10, 7, true, red); var seed = 3; var counts = [];"
     "for (var i = 0; i < 7; i++) { seed = b.pixelDissolve(b, b.rectangle, new Point(0, 0), seed, 10, green);"
     " counts.push(count(b, green)); }"
     "var again = new BitmapData(10, 7, true, red);"
     "var same = again.pixelDissolve(again, again.rectangle, new Point(0, 0), 3, 10, green);"
     "var other = new BitmapData(10, 7, true, red);"
     "other.pixelDissolve(other, other.rectangle, new Point(0, 0), 4, 10, green);"
     "var differs = false; for (var y = 0; y < 7; y++) for (var x = 0; x < 10; x++)"
     " if (again.getPixel32(x, y) != other.getPixel32(x, y)) differs = true;",
     {
         {"counts.join(',')", "11,21,31,41,51,61,70"},
         {"typeof seed", "number"},
         {"count(again, green)", "11"},
         {"differs", "true"},
         {"count(b, red)", "0"},
     }},
    // Only the source rectangle's pixels, each to its place from the point;
    // none of the fill colour, which only a dissolve in place uses.
    {"FromAnotherBitmapThePixelsAreCopiedToTheDestinationPoint",
     "var src = new BitmapData(4, 4, true, green); var dst = new BitmapData(8, 8, true, red);"
     "dst.pixelDissolve(src, new Rectangle(0, 0, 2, 3), new Point(5, 4), 0, 6, 0xFF0000FF);"
     "var inside = 0; for (var y = 4; y < 7; y++) for (var x = 5; x < 7; x++)"
     " if (dst.getPixel32(x, y) == green) inside++;",
     {
         {"inside", "6"},
         {"count(dst, green)", "6"},
         {"count(dst, 0xFF0000FF | 0)", "0"},
         {"count(src, green)", "16"},
     }},
    // Flash Player dissolves nothing without a count (not the thirtieth the
    // documentation gives) and answers 0; a count is taken as a 32-bit
    // integer and cut to the rectangle's pixels.
    {"WithoutACountNothingChangesAndACountIsCutToTheRectangle",
     "var b = new BitmapData(30, 20, false, red);"
     "var answered = b.pixelDissolve(b, b.rectangle, new Point(0, 0), 5);"
     "var part = new BitmapData(30, 20, false, red);"
     "part.pixelDissolve(part, new Rectangle(10, 10, 5, 4), new Point(0, 0), 0, 100, green);"
     "var wrapped = new BitmapData(10, 10, true, red);"
     "wrapped.pixelDissolve(wrapped, wrapped.rectangle, new Point(0, 0), 0, 4294967298, green);"
     "var negative = new BitmapData(10, 10, true, red);"
     "negative.pixelDissolve(negative, negative.rectangle, new Point(0, 0), 0, -5, green);",
     {
         {"answered", "0"},
         {"count(b, red)", "600"},
         {"count(part, green)", "20"},
         {"part.getPixel32(0, 0) == green", "true"},
         {"part.getPixel32(12, 12) == red", "true"},
         {"count(wrapped, green)", "3"}, // 4294967298 is 2 as an integer, and the first pixel
         {"count(negative, green)", "1"},
     }},
    // What it answers when it cannot run: -1 without a bitmap (this one or the
    // source, disposed or not one at all), -4 for a rectangle missing a member.
    {"CallsThatCannotRunAnswerWhy",
     "var b = new BitmapData(4, 4, true, red); var gone = new BitmapData(4, 4); gone.dispose();"
     "var p = new Point(0, 0);",
     {
         {"b.pixelDissolve({}, b.rectangle, p, 0, 3)", "-1"},
         {"b.pixelDissolve(gone, b.rectangle, p, 0, 3)", "-1"},
         {"gone.pixelDissolve(b, b.rectangle, p, 0, 3)", "-1"},
         {"b.pixelDissolve(b, {x: 0, y: 0, width: 2}, p, 0, 3)", "-4"},
         {"b.pixelDissolve(b, new Rectangle(0, 0, 0, 4), p, 0, 3)", "0"},
         {"count(b, red)", "16"},
     }},
    // The order itself, as Flash Player walks it: the pixels a call changes
    // (by index, row after row) and the seed it answers, for positive, negative
    // and larger-than-the-order seeds.
    {"ThePixelsChangedAndTheSeedAnsweredFollowFlashPlayersOrder",
     "function changed(w, h, seed, n) { var b = new BitmapData(w, h, true, red);"
     " var answered = b.pixelDissolve(b, b.rectangle, new Point(0, 0), seed, n, green);"
     " var list = []; for (var y = 0; y < h; y++) for (var x = 0; x < w; x++)"
     " if (b.getPixel32(x, y) == green) list.push(y * w + x); return list.join(',') + ' ' + answered; }",
     {
         {"changed(10, 7, 3, 10)", "0,4,20,24,28,39,41,47,49,55,66 23"},
         {"changed(5, 3, -7, 4)", "0,3,5,8,14 13"},
         {"changed(4, 4, 1000, 5)", "0,1,3,5,8,14 13"},
         {"changed(1, 1, 9, 5)", "0 1"}, // a single pixel: the seed cut to the order's length, and no step
     }},
    // What lands is the source's pixel as it is kept (its alpha too); a fill
    // colour is kept premultiplied, and an opaque bitmap keeps it opaque.
    {"TheSourcesAlphaAndTheFillColourAreKeptAsFlashPlayerKeepsThem",
     "var half = new BitmapData(3, 3, true, 0x80FF0000); var into = new BitmapData(3, 3, true, 0xFF00FF00);"
     "into.pixelDissolve(half, half.rectangle, new Point(0, 0), 0, 9);"
     "var filled = new BitmapData(3, 3, true, 0xFF00FF00);"
     "filled.pixelDissolve(filled, filled.rectangle, new Point(0, 0), 0, 9, 0xAA5511FF);"
     "var opaque = new BitmapData(3, 3, false, 0x00FF00);"
     "opaque.pixelDissolve(opaque, opaque.rectangle, new Point(0, 0), 0, 9, 0x003377FF);"
     "var cleared = new BitmapData(3, 3, true, 0xFF00FF00);"
     "cleared.pixelDissolve(cleared, cleared.rectangle, new Point(0, 0), 0, 9, 0x003377FF);",
     {
         {"into.getPixel32(2, 2).toString(16)", "-7f010000"}, // 0x80FF0000
         {"filled.getPixel32(1, 1).toString(16)", "-55aaef01"}, // 0xAA5510FF: the green lost in keeping
         {"opaque.getPixel32(1, 1).toString(16)", "-cc8801"},   // 0xFF3377FF
         {"cleared.getPixel32(1, 1)", "0"},
     }},
};

AVM1_TRACE_CASE_TESTS(Avm1PixelDissolveRules, kTable, kPixelDissolveRulesCases);
