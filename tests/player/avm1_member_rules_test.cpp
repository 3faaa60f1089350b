// Members of objects by movie version, each a table of scripts against
// SWF 5..8: the prototype a primitive's members come from, watchers and the
// letters of the names they watch.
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

} // namespace
