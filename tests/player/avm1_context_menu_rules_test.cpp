// ContextMenu and ContextMenuItem as plain objects of their rules, Color on
// the root, and Stage's displayState and showMenu: a menu makes onSelect,
// builtInItems (every switch on) and an empty customItems; hideBuiltInItems
// turns off all but save; copy makes a new menu of the same switches and
// item objects; an item's switches default to no separator, enabled and
// visible; Color reaches the root's own colour transform as a clip's.
#include "Avm1Support.h"

using namespace avm1test;

namespace {

// The menus came with Flash Player 7; each set-up starts with listed(),
// what a for-in loop meets in an object, as "name=value" pairs.
const TraceTable kTable{
    7, 8, "function listed(o) { var s = \"\"; for (var k in o) s += k + \"=\" + o[k] + \" \"; return s; }"};

} // namespace

const TraceCase kContextMenuRulesCases[] = {
    {"AMenuIsItsCallbackSwitchesAndItems",
     "var f = function () {}; var m = new ContextMenu(f); var plain = new ContextMenu();"
     "var h = new ContextMenu(); h.hideBuiltInItems();"
     "var i = new ContextMenuItem(\"cap\", f); m.customItems.push(i); m.builtInItems.zoom = 0;"
     "var c = m.copy();",
     {
         {"listed(m.builtInItems)", "save=true zoom=0 quality=true play=true loop=true rewind=true forward_back=true "
                                    "print=true "},
         {"listed(plain)", "customItems= builtInItems=[object Object] onSelect=undefined "},
         {"m.onSelect == f", "true"},
         {"listed(h.builtInItems)", "save=true zoom=false quality=false play=false loop=false rewind=false "
                                    "forward_back=false print=false "},
         {"c == m", "false"},
         {"c.onSelect == f", "true"},
         {"c.builtInItems.zoom", "false"},
         {"c.builtInItems == m.builtInItems", "false"},
         {"c.customItems.length + \" \" + (c.customItems[0] == i)", "1 true"},
         {"c.customItems == m.customItems", "false"},
         {"c instanceof ContextMenu", "true"},
         {"typeof ContextMenu.prototype.copy + \" \" + typeof ContextMenu.prototype.hideBuiltInItems",
          "function function"},
     }},
    {"AnItemIsItsCaptionCallbackAndSwitches",
     "var f = function () {}; var i = new ContextMenuItem(\"cap\", f, 1, 0, \"\");"
     "var bare = new ContextMenuItem(\"x\"); var c = i.copy();",
     {
         {"listed(i)", "visible=false enabled=false separatorBefore=true onSelect=[type Function] caption=cap "},
         {"listed(bare)", "visible=true enabled=true separatorBefore=false caption=x "},
         {"c == i", "false"},
         {"listed(c)", "visible=false enabled=false separatorBefore=true onSelect=[type Function] caption=cap "},
         {"c.onSelect == f", "true"},
         {"c instanceof ContextMenuItem", "true"},
     }},
    {"ColorReachesTheRootAndStageKeepsItsDisplayState",
     "var col = new Color(_root); col.setRGB(0x123456); var rgb = col.getRGB();"
     "col.setTransform({aa: 50}); var a = _root._alpha;"
     "var d0 = Stage.displayState; Stage.displayState = \"FULLSCREEN\"; var d1 = Stage.displayState;"
     "Stage.displayState = \"bogus\"; var d2 = Stage.displayState; Stage.displayState = \"normal\";"
     "Stage.showMenu = false; Stage.showMenu = undefined; var sm = Stage.showMenu;",
     {
         {"rgb", "1193046"},
         {"a", "50"},
         {"d0 + \" \" + d1 + \" \" + d2 + \" \" + Stage.displayState", "normal fullScreen fullScreen normal"},
         {"sm", "false"},
         // The target a Color was made for stays in its fixed, hidden target member.
         {"(function () { var c = new Color(\"_root\"); c.target = 5; var s = \"\"; for (var k in c) s += k;"
          " return c.target + \" [\" + s + \"]\"; })()",
          "_root []"},
     }, 6},
};

AVM1_TRACE_CASE_TESTS(Avm1ContextMenuRules, kTable, kContextMenuRulesCases);
