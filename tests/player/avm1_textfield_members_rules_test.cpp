// TextField members by their rules, per SWF version: the format methods
// came with SWF 6 and replaceText with 7; type takes either name in any
// case; an empty restrict is none at all; null takes a field out of the tab
// order; getTextFormat holds each end of its range inside the text and
// gives a format of null members for a range left empty.
#include "Avm1Support.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

// Where a field has its format methods.
constexpr int kFormatVersion = 6;

const char *const Field = "_root.createTextField(\"t\", 1, 0, 0, 100, 20); var t = _root.t;";

} // namespace

TEST(Avm1TextFieldMembersRules, MethodsComeWithTheVersionsThatBroughtThem)
{
    const ByVersionRow rows[] = {
        {"typeof t.getTextFormat", {"undefined", "function", "function", "function"}},
        {"typeof t.setNewTextFormat", {"undefined", "function", "function", "function"}},
        {"typeof t.replaceSel", {"undefined", "function", "function", "function"}},
        {"typeof t.getDepth", {"undefined", "function", "function", "function"}},
        {"typeof t.replaceText", {"undefined", "undefined", "function", "function"}},
    };
    expectByVersionRows(Field, rows);
}

TEST(Avm1TextFieldMembersRules, TypeRestrictAndTabIndexTakeWhatFlashPlayerTakes)
{
    const QByteArray setUp = QByteArray(Field)
                             + "t.type = \"INPUT\"; var a = t.type; t.type = \"Dynamic\"; var b = t.type;"
                               "t.type = \"input\"; t.type = \"bogus\"; var c = t.type;"
                               "t.restrict = \"\"; var r = t.restrict; t.restrict = \"a-z\"; var r2 = t.restrict;"
                               "t.tabIndex = 3; t.tabIndex = null; var ti = typeof t.tabIndex;"
                               "t.maxChars = -5; var m1 = t.maxChars; t.maxChars = 0; var m0 = t.maxChars;"
                               "t.maxChars = -2; t.text = \"abc\";";
    const ByVersionRow rows[] = {
        {"a", {"input", "input", "input", "input"}},
        {"b", {"dynamic", "dynamic", "dynamic", "dynamic"}},
        {"c", {"input", "input", "input", "input"}},
        {"r === null", {"true", "true", "true", "true"}},
        {"r2", {"a-z", "a-z", "a-z", "a-z"}},
        {"ti", {"undefined", "undefined", "undefined", "undefined"}},
        // A count below 1 bounds nothing; 0 reads as null, the rest as they were set.
        {"m1 + \" \" + m0 + \" \" + t.text", {"-5 null abc", "-5 null abc", "-5 null abc", "-5 null abc"}},
    };
    expectByVersionRows(setUp.constData(), rows);
}

TEST(Avm1TextFieldMembersRules, GetTextFormatOfAnEmptyRangeHasNullMembers)
{
    const QByteArray setUp = QByteArray(Field)
                             + "var e = t.getTextFormat(); t.text = \"abcdef\"; var b = new TextFormat(); b.bold = true;"
                               "t.setTextFormat(-3, 2, b);";
    const ByVersionRow rows[] = {
        {"e.font === null && e.size === null", {"-", "true", "true", "true"}},
        {"t.getTextFormat(3, 2).size === null", {"-", "true", "true", "true"}},
        {"t.getTextFormat(6).size === null", {"-", "true", "true", "true"}},
        {"t.getTextFormat(5).size", {"-", "12", "12", "12"}},
        {"t.getTextFormat(-5, 100).bold === null", {"-", "true", "true", "true"}},
        {"t.getTextFormat(0, 2).bold", {"-", "true", "true", "true"}},
        {"t.getTextFormat(2).bold", {"-", "false", "false", "false"}},
    };
    expectByVersionRows(setUp.constData(), rows, kFormatVersion);
}

TEST(Avm1TextFieldMembersRules, ReplaceTextHoldsItsRangeToTheText)
{
    // An end below 0 is 0; a range past the end adds to the end; one that
    // runs backwards changes nothing.
    const QByteArray setUp = QByteArray(Field)
                             + "t.text = \"abcdef\"; t.replaceText(1, 3, \"XY\"); var a = t.text;"
                               "t.replaceText(-1, 2, \"Q\"); var b = t.text; t.replaceText(5, 2, \"R\"); var c = t.text;"
                               "t.replaceText(100, 200, \"E\"); var d = t.text; t.replaceText(2, 100, \"Z\");";
    const ByVersionRow rows[] = {
        {"a + \" \" + b + \" \" + c", {"-", "-", "aXYdef QYdef QYdef", "aXYdef QYdef QYdef"}},
        {"d + \" \" + t.text", {"-", "-", "QYdefE QYZ", "QYdefE QYZ"}},
    };
    expectByVersionRows(setUp.constData(), rows, 7);
}
