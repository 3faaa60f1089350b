// The player's own objects where no device stands behind them: System's
// exactSettings switch and its clipboard and settings methods; System.IME
// with its modes, reporting itself off and refusing every change, a
// broadcaster like Key; Accessibility, never active, whose members show
// in a for-in loop but stay; Key's codes, ALT among them, fixed.
#include "Avm1Support.h"

using namespace avm1test;

const TraceTable kTable{6, 8};

TEST(Avm1SystemObjectsRules, SystemImeAndAccessibilityAnswerForAPlayerWithoutThem)
{
    const char *setUp = "var e0 = System.exactSettings; System.exactSettings = 0; var e1 = System.exactSettings;"
                        "var ime = System.IME; var l = {}; var added = ime.addListener(l);"
                        "var s = \"\"; for (var k in Accessibility) s += k + \" \";"
                        "Accessibility.isActive = null; Key.ALT = 1; delete Key.UP;";
    const TraceRow rows[] = {
        {"e0 + \" \" + e1", "true false"},
        {"typeof System.setClipboard + \" \" + typeof System.showSettings", "function function"},
        {"ime.getEnabled() + \" \" + ime.setEnabled(true) + \" \" + ime.getEnabled()", "false false false"},
        {"ime.getConversionMode() + \" \" + ime.setConversionMode(ime.JAPANESE_HIRAGANA)", "KOREAN false"},
        {"ime.doConversion() + \" \" + ime.setCompositionString(\"a\")", "true false"},
        {"ime.ALPHANUMERIC_FULL + \" \" + ime.JAPENESE_KATAKANA_FULL + \" \" + ime.UNKNOWN",
         "ALPHANUMERIC_FULL JAPENESE_KATAKANA_FULL UNKNOWN"},
        {"added + \" \" + ime._listeners.length", "true 1"},
        {"s", "updateProperties sendEvent isActive "},
        {"Accessibility.isActive()", "false"},
        {"Key.ALT + \" \" + Key.UP", "18 38"},
    };
    kTable.expect(setUp, rows);
}

TEST(Avm1SystemObjectsRules, SharedObjectShowsItsWaysInAndItsMethodsFromSwf6)
{
    // getLocal and getRemote show in a for-in loop over the class,
    // deleteAll and getDiskUsage do not; an object's methods came with SWF 6.
    const QString setUp = QStringLiteral("var s = \"\"; for (var k in SharedObject) s += k + \" \";");
    const ByVersionRow rows[] = {
        {"s", {"getRemote getLocal ", "getRemote getLocal ", "getRemote getLocal ", "getRemote getLocal "}},
        {"typeof SharedObject.deleteAll + typeof SharedObject.getDiskUsage",
         {"functionfunction", "functionfunction", "functionfunction", "functionfunction"}},
        {"typeof SharedObject.prototype.flush", {"undefined", "function", "function", "function"}},
        {"typeof SharedObject.prototype.setFps", {"undefined", "function", "function", "function"}},
    };
    expectByVersionRows(setUp, rows, std::size(rows));
}
