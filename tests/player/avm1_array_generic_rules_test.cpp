// The Array methods on objects that are no Array: they read the object's
// "length" and numbered members; push and splice write the length back,
// pop, shift, unshift, reverse and sort only the members; concat takes the
// object itself as its first element. And Function called with nothing.
#include "Avm1Support.h"

using namespace avm1test;

namespace {

// A fresh array-like object for each row: two members and a length of 2.
const char *const kLike =
    "function like() { var o = {length: 2}; o[0] = \"a\"; o[1] = \"b\"; return o; }"
    "function show(o) { return o.length + \":\" + o[0] + \",\" + o[1] + \",\" + o[2]; }"
    "var AP = Array.prototype;";

} // namespace

TEST(Avm1ArrayGeneric, MethodsWorkOnAnyObjectByItsLength)
{
    const ByVersionRow rows[] = {
        {"AP.join.call(like(), \"-\")", {"a-b", "a-b", "a-b", "a-b"}},
        {"AP.toString.call(like())", {"a,b", "a,b", "a,b", "a,b"}},
        {"AP.slice.call(like(), 1)", {"b", "b", "b", "b"}},
        {"(function () { var o = like(); var n = AP.push.call(o, \"c\"); return n + \"/\" + show(o); })()",
         {"3/3:a,b,c", "3/3:a,b,c", "3/3:a,b,c", "3/3:a,b,c"}},
        // pop and shift leave the length as it was.
        {"(function () { var o = like(); var x = AP.pop.call(o); return x + \"/\" + show(o); })()",
         {"b/2:a,,", "b/2:a,,", "b/2:a,undefined,undefined", "b/2:a,undefined,undefined"}},
        {"(function () { var o = like(); var x = AP.shift.call(o); return x + \"/\" + show(o); })()",
         {"a/2:b,,", "a/2:b,,", "a/2:b,undefined,undefined", "a/2:b,undefined,undefined"}},
        {"(function () { var o = like(); var n = AP.unshift.call(o, \"z\"); return n + \"/\" + show(o); })()",
         {"3/2:z,a,b", "3/2:z,a,b", "3/2:z,a,b", "3/2:z,a,b"}},
        {"(function () { var o = like(); AP.reverse.call(o); return show(o); })()",
         {"2:b,a,", "2:b,a,", "2:b,a,undefined", "2:b,a,undefined"}},
        {"(function () { var o = like(); o[0] = \"c\"; return AP.sort.call(o) == o ? show(o) : \"other\"; })()",
         {"2:b,c,", "2:b,c,", "2:b,c,undefined", "2:b,c,undefined"}},
        {"(function () { var o = like(); var r = AP.splice.call(o, 0, 1, \"x\", \"y\"); return r + \"/\" + show(o); })()",
         {"a/3:x,y,b", "a/3:x,y,b", "a/3:x,y,b", "a/3:x,y,b"}},
        {"AP.concat.call(like(), 1).length", {"2", "2", "2", "2"}},
        {"typeof AP.concat.call(like(), 1)[0]", {"object", "object", "object", "object"}},
        // A method borrowed onto an object behaves the same.
        {"(function () { var o = like(); o.push = AP.push; o.push(\"c\"); return show(o); })()",
         {"3:a,b,c", "3:a,b,c", "3:a,b,c", "3:a,b,c"}},
        // No length at all is none.
        {"AP.join.call({})", {"", "", "", ""}},
        {"AP.pop.call({})", {"undefined", "undefined", "undefined", "undefined"}},
    };
    expectByVersionRows(QString::fromLatin1(kLike), rows, std::size(rows));
}

TEST(Avm1ArrayGeneric, FunctionCalledWithNothingGivesABareObject)
{
    const ByVersionRow rows[] = {
        {"typeof Function()", {"object", "object", "object", "object"}},
        {"Function().toString", {"undefined", "undefined", "undefined", "undefined"}},
        {"Function(5)", {"5", "5", "5", "5"}},
        {"typeof new Function()", {"object", "object", "object", "object"}},
    };
    expectByVersionRows(QString(), rows, std::size(rows));
}
