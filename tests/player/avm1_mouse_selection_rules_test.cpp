// Mouse and Selection by their rules, SWF 6 to 8: show and hide answer how
// the pointer was before (1 shown, 0 hidden); Mouse broadcasts to the
// listeners of its _listeners in the order they were added; the focus goes
// to text fields, buttons and clips that allow it or are button clips, is
// told as a target path, and is gone with what had it.
// Its tables of scripts are in cases/avm1_mouse_selection_rules.cases.
#include "Avm1Support.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

const TraceTable kTable{6, 8};

// DefineEditText with the square font, a variable and a text.
QByteArray variableField(int id, const char *variable)
{
    return EditText{.id = id, .text = "ab", .fontId = 5, .height = 240, .variable = variable, .outlines = true}.bytes();
}

} // namespace

TEST(Avm1MouseRules, ListenersHearPressesMovesAndReleasesInTheOrderAdded)
{
    // A listener added again moves to the end; one removed hears nothing.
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

TEST(Avm1MouseRules, ThePlayerTellsWhatMouseListenersHoldWhenThePointerActs)
{
    // Not the listeners addListener saw: those the _listeners of _global's
    // Mouse hold at the press, however they came there.
    const char *hears = "function hears(name) { var o = {};"
                        " o.onMouseDown = function () { trace(name + ' down'); }; return o; }";
    const struct {
        const char *script, *traced;
    } rows[] = {
        {"Mouse._listeners.push(hears('pushed'));", "pushed down"},
        {"Mouse.addListener(hears('gone')); Mouse._listeners = [hears('swapped')];", "swapped down"},
        {"Mouse.addListener(hears('old')); var m = {}; AsBroadcaster.initialize(m); m.addListener(hears('new'));"
         " _global.Mouse = m;", "new down"},
        {"Mouse.addListener(hears('a')); Mouse._listeners.push(5); Mouse._listeners.push(hears('b'));", "a down|b down"},
        {"Mouse.addListener(hears('a')); Mouse._listeners = 'a';", ""},
    };
    for (int version = kTable.first; version <= kTable.last; ++version)
        for (const auto &row : rows) {
            SwfPlayer p;
            Recorder r;
            r.attach(p);
            ASSERT_TRUE(p.loadBytes(
                scriptMovie({}, QString::fromLatin1(hears) + QString::fromLatin1(row.script) + "stop();", version)));
            p.pointerPress(QPointF(10, 10));
            EXPECT_EQ(r.out.join(u'|'), QString::fromLatin1(row.traced)) << row.script << " in SWF " << version;
            EXPECT_EQ(p.scriptError(), QString());
        }
}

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
