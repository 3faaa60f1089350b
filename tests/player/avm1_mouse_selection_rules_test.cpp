// Mouse and Selection by their rules, SWF 6 to 8: show and hide answer how
// the pointer was before (1 shown, 0 hidden); Mouse broadcasts to the
// listeners of its _listeners in the order they were added; the focus goes
// to text fields, buttons and clips that allow it or are button clips, is
// told as a target path, and is gone with what had it.
#include "Avm1Support.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

const TraceTable kTable{6, 8};

// DefineEditText with the square font, a variable and a text.
QByteArray variableField(int id, const char *variable)
{
    Bits b;
    b.u16(id);
    rect(b, 0, 2000, 0, 400);
    b.u8(0x80 | 0x04 | 0x01); // text, colour, font
    b.u8(0x01);               // outlines
    b.u16(5);
    b.u16(240);
    b.rgba(Qt::black);
    b.str(variable);
    b.str("ab");
    return tag(37, b.out);
}

} // namespace

const TraceCase kMouseRulesCases[] = {
    {"ShowAndHideAnswerHowThePointerWas",
     "",
     {
         // 0 where the pointer was shown, 1 where it was hidden.
         {"Mouse.hide()", "0"},
         {"Mouse.hide()", "1"},
         {"Mouse.show()", "1"},
         {"Mouse.show()", "0"},
         {"typeof Mouse.hide()", "number"},
     }},
    {"ListenersStandInListenersAsABroadcastersDo",
     "var a = {}; var b = {}; var first = Mouse.addListener(a); Mouse.addListener(b);"
     "Mouse.addListener(a); var gone = Mouse.removeListener(b); var again = Mouse.removeListener(b);",
     {
         {"first", "true"},
         {"Mouse._listeners.length", "1"},
         {"Mouse._listeners[0] == a", "true"},
         {"gone", "true"},
         {"again", "false"},
         {"typeof Mouse.broadcastMessage", "function"},
     }},
};

AVM1_TRACE_CASE_TESTS(Avm1MouseRules, kTable, kMouseRulesCases);

TEST(Avm1MouseRules, ListenersHearPressesMovesAndReleasesInTheOrderAdded)
{
    // A listener added again goes after the others; one removed hears nothing.
    const char *script = "function hears(name) { var o = {};"
                         " o.onMouseDown = function () { trace(name + ' down'); };"
                         " o.onMouseMove = function () { trace(name + ' move'); };"
                         " o.onMouseUp = function () { trace(name + ' up'); }; return o; }"
                         "var a = hears('a'); var b = hears('b'); var c = hears('c');"
                         "Mouse.addListener(a); Mouse.addListener(b); Mouse.addListener(c); Mouse.addListener(a);"
                         "Mouse.removeListener(c); stop();";
    for (int version = kTable.first; version <= kTable.last; ++version) {
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(scriptMovie({}, QString::fromLatin1(script), version)));
        p.pointerMove(QPointF(10, 10));
        p.pointerPress(QPointF(10, 10));
        p.pointerRelease(QPointF(10, 10));
        EXPECT_EQ(r.out, (QStringList{"b move", "a move", "b down", "a down", "b up", "a up"})) << "SWF " << version;
        EXPECT_EQ(p.scriptError(), QString());
    }
}

const TraceCase kSelectionRulesCases[] = {
    {"NothingFocusedAnswersNullAndMinusOne",
     "",
     {
         {"Selection.getFocus()", "null"},
         {"Selection.getBeginIndex()", "-1"},
         {"Selection.getEndIndex()", "-1"},
         {"Selection.getCaretIndex()", "-1"},
         {"Selection.setFocus(null)", "true"},
         {"Selection.setFocus(undefined)", "true"},
         {"Selection.setFocus('nothing.here')", "false"},
         {"Selection.setFocus()", "false"},
     }},
    // A text field, by reference or by path; a clip that allows it, or a
    // button clip (one with a button handler); never a plain clip.
    {"TheFocusGoesToWhatMayHaveItAndIsToldAsAPath",
     "this.createTextField('tf', 1, 0, 0, 100, 20); tf.text = 'hello';"
     "this.createEmptyMovieClip('plain', 2); this.createEmptyMovieClip('allowed', 3);"
     "allowed.focusEnabled = true; this.createEmptyMovieClip('pressable', 4);"
     "pressable.onRelease = function () {};"
     "var byRef = Selection.setFocus(tf); var focusRef = Selection.getFocus();"
     "var range = Selection.getBeginIndex() + ' ' + Selection.getEndIndex();"
     "var byPath = Selection.setFocus('allowed'); var focusPath = Selection.getFocus();"
     "var plainTaken = Selection.setFocus(plain); var afterPlain = Selection.getFocus();"
     "this.createEmptyMovieClip('notAFunction', 5); notAFunction.onPress = {};"
     "var objectTaken = Selection.setFocus(notAFunction);"
     "var pressTaken = Selection.setFocus(pressable);",
     {
         {"byRef", "true"},
         {"focusRef", "_level0.tf"},
         {"range", "0 5"},
         {"byPath", "true"},
         {"focusPath", "_level0.allowed"},
         {"plainTaken", "false"},
         {"afterPlain", "_level0.allowed"},
         {"objectTaken", "false"},
         {"pressTaken", "true"},
         {"Selection.getFocus()", "_level0.pressable"},
         {"Selection.getBeginIndex()", "-1"},
     }},
    {"ListenersHearTheOldAndTheNewFocus",
     "var heard = []; var l = {onSetFocus: function (o, n) { heard.push(o + '>' + n); }};"
     "Selection.addListener(l); this.createTextField('a', 1, 0, 0, 10, 10);"
     "this.createTextField('b', 2, 0, 0, 10, 10);"
     "Selection.setFocus(a); Selection.setFocus(a); Selection.setFocus(b); Selection.setFocus(null);"
     "Selection.removeListener(l); Selection.setFocus(a);",
     {
         {"heard.join('|')", "null>_level0.a|_level0.a>_level0.b|_level0.b>null"},
         {"Selection.removeListener(l)", "false"},
         {"Selection.addListener(l) + ' ' + Selection.addListener(l) + ' ' + Selection._listeners.length", "true true 1"},
         {"typeof Selection.broadcastMessage", "function"},
     }},
    {"RemovingOrHidingWhatHasTheFocusTakesItAway",
     "this.createTextField('tf', 1, 0, 0, 100, 20); Selection.setFocus(tf); tf.removeTextField();"
     "var afterField = Selection.getFocus();"
     "this.createEmptyMovieClip('mc', 2); mc.focusEnabled = true; Selection.setFocus(mc);"
     "mc.removeMovieClip(); var afterClip = Selection.getFocus();"
     "this.createEmptyMovieClip('shown', 3); shown.focusEnabled = true; Selection.setFocus(shown);"
     "shown._visible = false; var afterHiding = Selection.getFocus(); shown._visible = true;",
     {
         {"afterField", "null"},
         {"afterClip", "null"},
         {"afterHiding", "null"},
         {"Selection.getFocus()", "null"},
     }},
};

AVM1_TRACE_CASE_TESTS(Avm1SelectionRules, kTable, kSelectionRulesCases);

TEST(Avm1SelectionRules, AStringMayNameAFieldByItsVariable)
{
    // As SWF 5 movies focus fields: by the variable's name on the root, or
    // its path; names are case-blind below SWF 7.
    const QByteArray tags = squareFont(5, "ab") + variableField(2, "v") + place(2, 1) + variableField(3, "w")
                            + placeNamed(3, 2, "named");
    const char *script = "trace(Selection.setFocus('named')); Selection.setFocus(null);"
                         "trace(Selection.setFocus('w')); trace(Selection.getFocus()); Selection.setFocus(null);"
                         "trace(Selection.setFocus('v')); trace(Selection.getFocus() != null); Selection.setFocus(null);"
                         "trace(Selection.setFocus('/:v')); Selection.setFocus(null);"
                         "trace(Selection.setFocus('_root.V')); trace(Selection.setFocus('nothing'));";
    for (int version = 5; version <= kTable.last; ++version) {
        const char *caseBlind = version < 7 ? "true" : "false";
        EXPECT_EQ(playedScriptAfter(tags, QString::fromLatin1(script), version),
                  (QStringList{"true", "true", "_level0.named", "true", "true", "true", caseBlind, "false"}))
            << "SWF " << version;
    }
}
