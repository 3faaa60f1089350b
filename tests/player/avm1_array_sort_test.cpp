// Array.sort and Array.sortOn by their options (from Flash Player 7):
// text order by default, NUMERIC, CASEINSENSITIVE, DESCENDING, UNIQUESORT and
// RETURNINDEXEDARRAY, a comparator, and fields listed for sortOn; and a
// comparator that answers inconsistently still ends with every element once.
#include "Avm1Support.h"

using namespace avm1test;

const TraceTable kTable{7, 8};

const TraceCase kArraySortCases[] = {
    // Text order compares code units; NUMERIC compares numbers (strings still
    // as text); DESCENDING turns the order; UNIQUESORT answers 0 and leaves
    // the array when two neighbours are equal by value (whatever a comparator
    // says); RETURNINDEXEDARRAY answers the indices in order and leaves the
    // array; a first argument that is neither a function nor a number sorts
    // nothing.
    {"SortOptionsOrderAndAnswerAsTheyAsk",
     "var u = [1, 2, 1]; var uAnswer = u.sort(Array.UNIQUESORT);"
     "var r = [\"c\", \"a\", \"b\"]; var rAnswer = r.sort(Array.RETURNINDEXEDARRAY);"
     "var s = [2, 1]; var sSame = s.sort(Array.UNIQUESORT) == s;",
     {
         {"[10, 9, 1].sort()", "1,10,9"},
         {"[10, 9, 1].sort(Array.NUMERIC)", "1,9,10"},
         {"[1, 10, 9].sort(Array.NUMERIC | Array.DESCENDING)", "10,9,1"},
         {"[\"b\", \"a\", \"c\"].sort(Array.DESCENDING)", "c,b,a"},
         {"[\"b\", \"C\", \"a\"].sort()", "C,a,b"},
         {"[\"b\", \"C\", \"a\"].sort(Array.CASEINSENSITIVE)", "a,b,C"},
         {"[\"b\", \"C\", \"a\"].sort(Array.CASEINSENSITIVE | Array.DESCENDING)", "C,b,a"},
         {"uAnswer", "0"},
         {"u", "1,2,1"},
         {"sSame", "true"},
         {"s", "1,2"},
         {"rAnswer", "1,2,0"},
         {"r", "c,a,b"},
         {"[3, 1, 2].sort(function (a, b) { return a - b; })", "1,2,3"},
         {"[3, 1, 2].sort(function (a, b) { return a - b; }, Array.DESCENDING)", "3,2,1"},
         {"[3, 1, 2].sort(function (a, b) { return a - b; }, Array.RETURNINDEXEDARRAY)", "1,2,0"},
         {"[\"10\", \"9\", \"1\"].sort(Array.NUMERIC)", "1,10,9"},
         {"[3, 1, 2].sort(function () { return 0; }, Array.UNIQUESORT)", "3,1,2"},
         {"[1, 1].sort(function (a, b) { return a - b; }, Array.UNIQUESORT)", "0"},
         {"[\"b\", \"a\"].sort(\"x\")", "undefined"},
         {"Array.CASEINSENSITIVE + Array.DESCENDING + Array.UNIQUESORT + Array.RETURNINDEXEDARRAY + Array.NUMERIC",
          "31"},
     }},
    // One field, or a list where each next field decides among the equal; the
    // options a number for all fields or a list of one per field.
    {"SortOnOrdersByFieldsWithTheirOptions",
     "function names(a) { var s = \"\"; for (var i = 0; i < a.length; ++i) s += a[i].n; return s; }"
     "function rows() { return [{n: \"b\", v: 2, g: 1}, {n: \"a\", v: 10, g: 2}, {n: \"c\", v: 1, g: 1}]; }",
     {
         {"names(rows().sortOn(\"v\"))", "cab"},
         {"names(rows().sortOn(\"v\", Array.NUMERIC))", "cba"},
         {"names(rows().sortOn(\"n\", Array.DESCENDING))", "cba"},
         {"rows().sortOn(\"v\", Array.NUMERIC | Array.RETURNINDEXEDARRAY)", "2,0,1"},
         {"rows().sortOn(\"g\", Array.UNIQUESORT)", "0"},
         {"names(rows().sortOn([\"g\", \"n\"]))", "bca"},
         {"names(rows().sortOn([\"g\", \"n\"], [Array.DESCENDING, 0]))", "abc"},
         {"names(rows().sortOn([\"g\", \"v\"], Array.NUMERIC))", "cba"},
     }},
    // A comparator that answers by a counter, or not with a number at all, or
    // empties the array as it runs, leaves a permutation of what was sorted.
    {"AnInconsistentComparatorEndsWithEveryElementOnce",
     "var calls = 0;"
     "function fickle(a, b) { ++calls; return (calls % 3) - 1; }"
     "function numbers(n) { var a = []; for (var i = 0; i < n; ++i) a.push((i * 7) % n); return a; }"
     "var f = numbers(50).sort(fickle); var fLength = f.length;"
     "var fSorted = f.sort(Array.NUMERIC).join() == numbers(50).sort(Array.NUMERIC).join();"
     "var w = numbers(20).sort(function () { return \"x\"; }).sort(Array.NUMERIC).join();"
     "var z = numbers(20).sort(function () { }).sort(Array.NUMERIC).join();"
     "var shrunk = numbers(30); shrunk.sort(function (a, b) { shrunk.length = 0; return a - b; });"
     "var random = numbers(40).sort(function () { return Math.random() < 0.5 ? -1 : 1; });",
     {
         {"fLength", "50"},
         {"fSorted", "true"},
         {"calls > 0", "true"},
         {"w == numbers(20).sort(Array.NUMERIC).join()", "true"},
         {"z == numbers(20).sort(Array.NUMERIC).join()", "true"},
         {"shrunk.length", "30"},
         {"random.length", "40"},
         {"random.sort(Array.NUMERIC).join() == numbers(40).sort(Array.NUMERIC).join()", "true"},
     }},
    // The leftmost element of a range is its pivot and is asked first of each
    // comparison; from the left the scan stops at the first element the pivot
    // is not greater than, from the right at the first it is greater than;
    // the lower part is sorted before the higher; two elements are asked once.
    {"TheComparatorIsAskedInTheOrderOfFlashPlayersQuicksort",
     "var asked;"
     "function logged(list, options) { asked = []; var r = list.sort(function (a, b) {"
     " asked.push(a + \"~\" + b); return a - b; }, options); return asked.join(\" \") + \" = \" + r; }",
     {
         {"logged([3, 1, 2])", "3~1 3~2 2~1 = 1,2,3"},
         {"logged([1, 2, 3])", "1~2 1~3 1~2 2~3 = 1,2,3"},
         {"logged([2, 1])", "2~1 = 1,2"},
         {"logged([1, 2])", "1~2 = 1,2"},
         {"logged([5])", " = 5"},
         {"logged([3, 1, 2], Array.DESCENDING)", "3~1 3~2 2~1 = 3,2,1"},
     }},
};

AVM1_TRACE_CASE_TESTS(Avm1ArraySort, kTable, kArraySortCases);
