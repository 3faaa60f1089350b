// TextFormat by its rules, tables traced in SWF 6 to 8: a new format sets
// nothing, the constructor's arguments in their order, what a script-made
// field's new-text format holds, how stored values convert, and
// getTextExtent measuring text as a field of the same format lays it out.
#include "Avm1Support.h"

using namespace avm1test;

const TraceTable kTable{6, 8};

const TraceCase kTextFormatCases[] = {
    {"FormatsHoldWhatTheyAreGivenAndFieldsStartWithTheDefaults",
     "var blank = new TextFormat();"
     "var given = new TextFormat(\"Arial\", 10, 0xFF0000, true, false, true, \"u\", \"t\", \"center\", 1, 2, 3, 4);"
     "createTextField(\"t\", 1, 0, 0, 100, 20); var n = t.getNewTextFormat();"
     "var c = new TextFormat(); c.size = \"14\"; c.bold = 0; c.leftMargin = -5; c.align = \"center\"; c.align = \"nowhere\";"
     "createTextField(\"mixed\", 2, 0, 0, 100, 20); mixed.text = \"ab\";"
     "mixed.setTextFormat(0, 1, new TextFormat(null, null, null, true));",
     {
         {"[blank.font, blank.size, blank.color, blank.bold, blank.align, blank.leading, blank.bullet, blank.tabStops].join()",
          "null,null,null,null,null,null,null,null"},
         {"[given.font, given.size, given.color, given.bold, given.italic, given.underline, given.url, given.target].join()",
          "Arial,10,16711680,true,false,true,u,t"},
         {"[given.align, given.leftMargin, given.rightMargin, given.indent, given.leading].join()", "center,1,2,3,4"},
         {"[n.font, n.size, n.color, n.bold, n.italic, n.underline, n.url, n.target].join()",
          "Times New Roman,12,0,false,false,false,,"},
         {"[n.align, n.leftMargin, n.rightMargin, n.indent, n.leading, n.blockIndent, n.bullet].join()",
          "left,0,0,0,0,0,false"},
         {"n.tabStops.length", "0"},
         {"c.size + typeof c.size", "14number"},
         {"c.bold", "false"},
         {"c.leftMargin", "0"},
         {"c.align", "center"},
         {"mixed.getTextFormat(0, 1).bold", "true"},
         {"mixed.getTextFormat(1, 2).bold", "false"},
         {"mixed.getTextFormat().bold", "null"},
         {"mixed.getTextFormat().font", "Times New Roman"},
     }},
    // The extent is the text's width and height in pixels as a field in that
    // format gives them (textWidth, textHeight), a line per paragraph; the
    // field that shows it adds the two-pixel gutter on each side; a width
    // wraps the text at word ends within a field that wide, which keeps it.
    {"TextExtentMeasuresAsAFieldOfTheFormatLaysOut",
     "function extent(f, s, w) { return w == undefined ? f.getTextExtent(s) : f.getTextExtent(s, w); }"
     "function fits(e) { return e.textFieldWidth == e.width + 4 && e.textFieldHeight == e.height + 4; }"
     "function fitsWrapped(e, w) { return e.textFieldWidth == w && e.textFieldHeight == e.height + 4; }"
     "var small = new TextFormat(); var large = new TextFormat(null, 24);"
     "var one = extent(small, \"Hello\"); var two = extent(small, \"Hello\\nHello\");"
     "var big = extent(large, \"Hello\"); var wrapped = extent(small, \"Hello Hello Hello\", 40);"
     "createTextField(\"t\", 1, 0, 0, 400, 100); t.multiline = true; t.setNewTextFormat(large);"
     "t.text = \"Hello\\nHi\"; var shown = extent(large, \"Hello\\nHi\");",
     {
         {"fits(one) && fits(two) && fits(big)", "true"},
         {"fitsWrapped(wrapped, 40)", "true"},
         {"one.width > 0 && one.ascent > 0 && one.descent > 0", "true"},
         {"one.height == Math.floor(one.ascent + one.descent)", "true"},
         {"two.width == one.width", "true"},
         {"two.height == Math.floor(2 * (one.ascent + one.descent))", "true"},
         {"big.width >= 2 * one.width - 1 && big.width <= 2 * one.width + 1", "true"},
         {"Math.abs(big.ascent - 2 * one.ascent) < 1", "true"},
         {"wrapped.width <= 40 - 4", "true"},
         {"wrapped.height == Math.floor(3 * (one.ascent + one.descent))", "true"},
         {"shown.width == t.textWidth && shown.height == t.textHeight", "true"},
         {"extent(small, \"\").width + \",\" + extent(small, \"\").textFieldWidth", "0,4"},
         {"typeof TextFormat.prototype.getTextExtent", "function"},
     }},
};

AVM1_TRACE_CASE_TESTS(Avm1TextFormat, kTable, kTextFormatCases);
