// Color: getTransform's members (multipliers made first, so a loop meets the
// offsets first), setTransform reading only the object's own members, the
// hidden target member, and setRGB with nothing as black.
#include "Avm1Support.h"

using namespace avm1test;

namespace {

const char *const kSetUp =
    "var mc = this.createEmptyMovieClip(\"m\", 1);"
    "function keys(o) { var s = \"\"; for (var k in o) s += k + \"=\" + o[k] + \",\"; return s; }";

constexpr int kFirstColorVersion = 6; // createEmptyMovieClip came with SWF 6

} // namespace

TEST(Avm1ColorRules, TransformMembersAndWhatSetTransformReads)
{
    const ByVersionRow rows[] = {
        {"(function () { var c = new Color(mc); c.setRGB(0x123456); return keys(c.getTransform()); })()",
         {"", "ab=0,bb=86,gb=52,rb=18,aa=100,ba=0,ga=0,ra=0,", "ab=0,bb=86,gb=52,rb=18,aa=100,ba=0,ga=0,ra=0,",
          "ab=0,bb=86,gb=52,rb=18,aa=100,ba=0,ga=0,ra=0,"}},
        // Members the prototype holds are not read; an own undefined one is 0.
        {"(function () { var c = new Color(mc); c.setTransform({ra: 100, rb: 0});"
         " var P = function () {}; P.prototype.rb = 99; var t = new P(); t.ra = 50; c.setTransform(t);"
         " var g = c.getTransform(); return g.ra + \" \" + g.rb; })()",
         {"", "50 0", "50 0", "50 0"}},
        {"(function () { var c = new Color(mc); c.setTransform({gb: 40}); c.setTransform({gb: undefined});"
         " return c.getTransform().gb; })()",
         {"", "0", "0", "0"}},
        {"(function () { var c = new Color(mc); c.setRGB(0xFFFFFF); c.setRGB(); return c.getRGB(); })()",
         {"", "0", "0", "0"}},
        // The target is a hidden member that stays.
        {"(function () { var c = new Color(mc); var s = keys(c); c.target = 5; return s + (c.target == mc); })()",
         {"", "true", "true", "true"}},
        {"new Color().getRGB()", {"", "undefined", "undefined", "undefined"}},
    };
    expectByVersionRows(QString::fromLatin1(kSetUp), rows, std::size(rows), kFirstColorVersion);
}

TEST(Avm1ColorRules, BlendModeByNameOrNumberFromSwf8)
{
    // A name in lower case or a number 1 … 14 (0 is normal too) sets it,
    // null and undefined set normal, anything else leaves it; SWF 7 and
    // older movies have no such member.
    const ByVersionRow rows[] = {
        {"typeof mc.blendMode", {"", "undefined", "undefined", "string"}},
        {"(mc.blendMode = \"multiply\", mc.blendMode)", {"", "multiply", "multiply", "multiply"}},
        {"(mc.blendMode = 4, mc.blendMode)", {"", "4", "4", "screen"}},
        {"(mc.blendMode = \"MULTIPLY\", mc.blendMode)", {"", "MULTIPLY", "MULTIPLY", "screen"}},
        {"(mc.blendMode = 99, mc.blendMode)", {"", "99", "99", "screen"}},
        {"(mc.blendMode = 14, mc.blendMode)", {"", "14", "14", "hardlight"}},
        {"(mc.blendMode = 0, mc.blendMode)", {"", "0", "0", "normal"}},
        {"(mc.blendMode = \"add\", mc.blendMode = true, mc.blendMode)", {"", "true", "true", "add"}},
        {"(mc.blendMode = null, mc.blendMode)", {"", "null", "null", "normal"}},
        {"(function () { var s = \"\"; for (var k in mc) s += k; return s; })()", {"", "blendMode", "blendMode", ""}},
    };
    expectByVersionRows(QString::fromLatin1(kSetUp), rows, std::size(rows), kFirstColorVersion);
}
