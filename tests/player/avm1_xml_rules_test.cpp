// XML and XMLNode by their rules, in every version that has them: a node
// that already has a parent is moved (never copied) and never goes under
// itself; entities are read in text and attribute values alike and written
// back escaped; copies carry no expandos; idMap comes with SWF 8; a load
// counts its bytes and hands the raw text to onData, which reads it and
// calls onLoad.
// Its tables of scripts are in cases/avm1_xml_rules.cases.
#include "Avm1Support.h"

using namespace avm1test;

const TraceTable kTable{5, 8};

TEST(Avm1XmlRules, IdMapComesWithSwf8)
{
    const char *setUp = "var x = new XML(\"<a id='one'><b id='two'/></a>\");";
    for (int version = kTable.first; version <= kTable.last; ++version) {
        const bool has = version >= 8;
        const TraceRow rows[] = {
            {"typeof x.idMap", has ? "object" : "undefined"},
            {"x.idMap.two.nodeName", has ? "b" : "undefined"},
        };
        expectTraceRows(setUp, rows, std::size(rows), version, version);
    }
}

TEST(Avm1XmlRules, ALoadCountsItsBytesAndHandsTheTextToOnData)
{
    // Before a load nothing is counted; as it starts none of an unknown
    // total; when the file has come its bytes (UTF-8) for both, then onData
    // gets the text, reads it and calls onLoad(true). An onData of the
    // script's own takes the text instead, and nothing is read or loaded.
    const char *const script =
        "x = new XML(); trace(x.getBytesLoaded() + ',' + x.getBytesTotal() + ',' + x.loaded);"
        "x.onLoad = function (ok) { trace('load ' + ok + ',' + this.getBytesLoaded() + ',' + this.getBytesTotal()"
        " + ',' + this.loaded + ',' + this.firstChild.nodeName); };"
        "x.load('doc.xml'); trace(x.getBytesLoaded() + ',' + x.getBytesTotal() + ',' + x.loaded);"
        "y = new XML(); y.onData = function (src) { trace('data ' + src); };"
        "y.onLoad = function () { trace('never'); }; y.load('doc.xml');"
        "z = new XML(); z.onLoad = function (ok) { trace('missing ' + ok + ',' + this.loaded); }; z.load('none.xml');";
    for (int version : {6, 7, 8}) {
        const QStringList out =
            playedBeside({{"doc.xml", "<a>\xC3\xA9</a>"}}, QString::fromLatin1(script), QString(), version);
        const QString none = version >= 7 ? QStringLiteral("undefined") : QString();
        EXPECT_EQ(out, (QStringList{none + u',' + none + u',' + none, QStringLiteral("0,") + none + QStringLiteral(",false"),
                                    QStringLiteral("load true,9,9,true,a"), QString::fromUtf8("data <a>\xC3\xA9</a>"),
                                    QStringLiteral("missing false,false")}))
            << "SWF " << version;
    }
}
