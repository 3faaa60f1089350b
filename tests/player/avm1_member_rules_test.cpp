// Members of objects by movie version, each a table of scripts against
// SWF 5..8: the prototype a primitive's members come from, watchers and the
// letters of the names they watch, the names for-in meets along a chain,
// the scope an assignment to a plain name sets.
#include "Avm1Support.h"

using namespace vantor;
using namespace avm1test;

namespace {

// One script and the lines it traces (joined by "|") in SWF 5, 6, 7 and 8;
// null where the version has no such script.
struct ScriptRow {
    const char *script;
    const char *traced[kTableVersions];
};

void expectScripts(const ScriptRow *rows, size_t n)
{
    for (size_t k = 0; k < n; ++k)
        for (int version = kFirstTableVersion; version <= kLastTableVersion; ++version) {
            const char *want = rows[k].traced[version - kFirstTableVersion];
            if (!want)
                continue;
            EXPECT_EQ(playedScript(QString::fromUtf8(rows[k].script), version).join(u'|'), QString::fromUtf8(want))
                << rows[k].script << " in SWF " << version;
        }
}

TEST(Avm1MemberRules, APrimitivesProtoIsItsClasssPrototype)
{
    const ScriptRow rows[] = {
        {"var n = 5; trace(n.__proto__ == Number.prototype); trace(n.__proto__ == Object.prototype);",
         {"true|false", "true|false", "true|false", "true|false"}},
        {"trace('abc'.__proto__ == String.prototype); trace(true.__proto__ == Boolean.prototype);",
         {"true|true", "true|true", "true|true", "true|true"}},
        // The boxed object's own chain goes on as before.
        {"trace(new Number(5).__proto__ == Number.prototype); trace(Number.prototype.__proto__ == Object.prototype);",
         {"true|true", "true|true", "true|true", "true|true"}},
    };
    expectScripts(rows, std::size(rows));
}

TEST(Avm1MemberRules, AWatchedNameIsMatchedByTheVersionsLetterRule)
{
    const ScriptRow rows[] = {
        // Below SWF 7 "C" is "c": watching it again replaces the watcher, and unwatching it removes it.
        {"var o = {}; o.watch('c', function(n, ov, nv) { trace('small ' + n); return nv; });"
         "o.watch('C', function(n, ov, nv) { trace('capital ' + n); return nv; });"
         "o.c = 3; trace(o.unwatch('C')); o.c = 4; trace(o.c);",
         {nullptr, "capital c|true|4", "small c|true|small c|4", "small c|true|small c|4"}},
    };
    expectScripts(rows, std::size(rows));
}

TEST(Avm1MemberRules, ForInListsAPrototypesNameOnlyWhereNoOwnPropertyShadowsIt)
{
    const char *setUp = "var p = {}; p.pa = 1; p.pb = 2; var o = {}; o.__proto__ = p; o.oa = 3; o.pa = 4;"
                        "function names(x) { var s = ''; for (var k in x) s += k + ','; return s; }";
    const auto script = [&](const char *rest) { return QString::fromUtf8(setUp) + QString::fromUtf8(rest); };
    struct Row {
        const char *script;
        const char *traced;
    } rows[] = {
        // The prototype's names first, then the own ones, each last made first.
        {"trace(names(o));", "pb,pa,oa,"},
        // An own name hidden from for-in hides the prototype's name it shadows as well.
        {"ASSetPropFlags(o, 'pa', 1); trace(names(o)); trace(o.pa);", "pb,oa,|4"},
        {"ASSetPropFlags(p, 'pb', 1); trace(names(o));", "pa,oa,"},
        // Deleted, the own name no longer hides the prototype's.
        {"ASSetPropFlags(o, 'pa', 1); delete o.pa; trace(names(o));", "pb,pa,oa,"},
        // A hidden name in the middle of a chain hides the one above it.
        {"var q = {}; q.__proto__ = o; ASSetPropFlags(o, 'pb', 1, 0); o.pb = 5; ASSetPropFlags(o, 'pb', 1);"
         "q.qa = 6; trace(names(q));",
         "pa,oa,qa,"},
    };
    for (int version = 6; version <= kLastTableVersion; ++version)
        for (const Row &row : rows)
            EXPECT_EQ(playedScript(script(row.script), version).join(u'|'), QString::fromUtf8(row.traced))
                << row.script << " in SWF " << version;
}

TEST(Avm1MemberRules, AnAssignmentSetsTheTimelineNotGlobalNorAReadOnlyName)
{
    const ScriptRow rows[] = {
        // A variable of _global is changed only through _global: the same name assigned is the timeline's.
        {"_global.gx = 1; gx = 2; trace(_global.gx); trace(_root.gx);", {nullptr, "1|2", "1|2", "1|2"}},
        {"function f() { _global.gy = 1; gy = 3; } f(); trace(_global.gy); trace(_root.gy);",
         {nullptr, "1|3", "1|3", "1|3"}},
        {"_global.gz = 1; with ({}) { gz = 4; } trace(_global.gz); trace(_root.gz);", {nullptr, "1|4", "1|4", "1|4"}},
        // A name an outer object holds read-only is passed over to the timeline.
        {"var o = {r: 1}; ASSetPropFlags(o, 'r', 4); with (o) { r = 9; } trace(o.r); trace(_root.r);",
         {"1|9", "1|9", "1|9", "1|9"}},
        {"var o = {}; o.addProperty('g', function() { return 1; }, null); with (o) { g = 7; } trace(o.g); trace(_root.g);",
         {nullptr, "1|7", "1|7", "1|7"}},
        // What the with object and a function's locals hold they keep; other names go to the timeline.
        {"var o = {k: 1}; with (o) { k = 2; nk = 3; } trace(o.k); trace(o.nk); trace(nk);",
         {"2|undefined|3", "2|undefined|3", "2|undefined|3", "2|undefined|3"}},
        {"function f() { var lv = 1; lv = 2; nv = 5; return lv; } trace(f()); trace(nv);",
         {"2|5", "2|5", "2|5", "2|5"}},
    };
    expectScripts(rows, std::size(rows));
}

} // namespace
