// BitmapData.pixelDissolve by its rules (SWF 8): each call changes the
// rectangle's first pixel and the number of pixels asked (none at all without
// a count), in an order the seed decides, and answers the seed to go on from; going on reaches every pixel of the rectangle exactly
// once. From another bitmap the pixels are copied to their place at the
// destination point; from the bitmap itself they are filled with the colour
// there.
#include "Avm1Support.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr int kVersion = 8;
const char *const kSetUp =
    "import flash.display.BitmapData; import flash.geom.Point; import flash.geom.Rectangle;"
    "function count(b, colour) { var n = 0; for (var y = 0; y < b.height; y++) for (var x = 0; x < b.width; x++)"
    " if (b.getPixel32(x, y) == colour) n++; return n; }"
    "var green = 0xFF00FF00 | 0; var red = 0xFFFF0000 | 0;";

} // namespace

TEST(Avm1PixelDissolveRules, GoingOnFromTheAnsweredSeedReachesEveryPixelOnce)
{
    const char *setUp = "var b = new BitmapData(10, 7, true, red); var seed = 3; var counts = [];"
                        "for (var i = 0; i < 7; i++) { seed = b.pixelDissolve(b, b.rectangle, new Point(0, 0), seed, 10, green);"
                        " counts.push(count(b, green)); }"
                        "var again = new BitmapData(10, 7, true, red);"
                        "var same = again.pixelDissolve(again, again.rectangle, new Point(0, 0), 3, 10, green);"
                        "var other = new BitmapData(10, 7, true, red);"
                        "other.pixelDissolve(other, other.rectangle, new Point(0, 0), 4, 10, green);"
                        "var differs = false; for (var y = 0; y < 7; y++) for (var x = 0; x < 10; x++)"
                        " if (again.getPixel32(x, y) != other.getPixel32(x, y)) differs = true;";
    const TraceRow rows[] = {
        {"counts.join(',')", "11,21,31,41,51,61,70"},
        {"typeof seed", "number"},
        {"count(again, green)", "11"},
        {"differs", "true"},
        {"count(b, red)", "0"},
    };
    expectTraceRows((QByteArray(kSetUp) + setUp).constData(), rows, std::size(rows), kVersion, kVersion);
}

TEST(Avm1PixelDissolveRules, FromAnotherBitmapThePixelsAreCopiedToTheDestinationPoint)
{
    // Only the source rectangle's pixels, each to its place from the point;
    // none of the fill colour, which only a dissolve in place uses.
    const char *setUp = "var src = new BitmapData(4, 4, true, green); var dst = new BitmapData(8, 8, true, red);"
                        "dst.pixelDissolve(src, new Rectangle(0, 0, 2, 3), new Point(5, 4), 0, 6, 0xFF0000FF);"
                        "var inside = 0; for (var y = 4; y < 7; y++) for (var x = 5; x < 7; x++)"
                        " if (dst.getPixel32(x, y) == green) inside++;";
    const TraceRow rows[] = {
        {"inside", "6"},
        {"count(dst, green)", "6"},
        {"count(dst, 0xFF0000FF | 0)", "0"},
        {"count(src, green)", "16"},
    };
    expectTraceRows((QByteArray(kSetUp) + setUp).constData(), rows, std::size(rows), kVersion, kVersion);
}

TEST(Avm1PixelDissolveRules, WithoutACountNothingChangesAndACountIsCutToTheRectangle)
{
    // Flash Player dissolves nothing without a count (not the thirtieth the
    // documentation gives) and answers 0; a count is taken as a 32-bit
    // integer and cut to the rectangle's pixels.
    const char *setUp = "var b = new BitmapData(30, 20, false, red);"
                        "var answered = b.pixelDissolve(b, b.rectangle, new Point(0, 0), 5);"
                        "var part = new BitmapData(30, 20, false, red);"
                        "part.pixelDissolve(part, new Rectangle(10, 10, 5, 4), new Point(0, 0), 0, 100, green);"
                        "var wrapped = new BitmapData(10, 10, true, red);"
                        "wrapped.pixelDissolve(wrapped, wrapped.rectangle, new Point(0, 0), 0, 4294967298, green);"
                        "var negative = new BitmapData(10, 10, true, red);"
                        "negative.pixelDissolve(negative, negative.rectangle, new Point(0, 0), 0, -5, green);";
    const TraceRow rows[] = {
        {"answered", "0"},
        {"count(b, red)", "600"},
        {"count(part, green)", "20"},
        {"part.getPixel32(0, 0) == green", "true"},
        {"part.getPixel32(12, 12) == red", "true"},
        {"count(wrapped, green)", "3"}, // 4294967298 is 2 as an integer, and the first pixel
        {"count(negative, green)", "1"},
    };
    expectTraceRows((QByteArray(kSetUp) + setUp).constData(), rows, std::size(rows), kVersion, kVersion);
}

// What it answers when it cannot run: -1 without a bitmap (this one or the
// source, disposed or not one at all), -4 for a rectangle missing a member.
TEST(Avm1PixelDissolveRules, CallsThatCannotRunAnswerWhy)
{
    const char *setUp = "var b = new BitmapData(4, 4, true, red); var gone = new BitmapData(4, 4); gone.dispose();"
                        "var p = new Point(0, 0);";
    const TraceRow rows[] = {
        {"b.pixelDissolve({}, b.rectangle, p, 0, 3)", "-1"},
        {"b.pixelDissolve(gone, b.rectangle, p, 0, 3)", "-1"},
        {"gone.pixelDissolve(b, b.rectangle, p, 0, 3)", "-1"},
        {"b.pixelDissolve(b, {x: 0, y: 0, width: 2}, p, 0, 3)", "-4"},
        {"b.pixelDissolve(b, new Rectangle(0, 0, 0, 4), p, 0, 3)", "0"},
        {"count(b, red)", "16"},
    };
    expectTraceRows((QByteArray(kSetUp) + setUp).constData(), rows, std::size(rows), kVersion, kVersion);
}
