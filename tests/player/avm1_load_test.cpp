// loadVariables reads files beside the movie and nothing else: an address
// with a scheme, an absolute path or one that climbs out of the movie's
// folder loads nothing.
#include "Avm1Support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

TEST(SwfAvm1Load, LoadVariablesReadsOnlyFilesBesideTheMovie)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString movieDir = dir.filePath(QStringLiteral("movie"));
    ASSERT_TRUE(QDir().mkpath(movieDir + QStringLiteral("/data")));
    writeFile(movieDir + QStringLiteral("/vars.txt"), "a=Hello%20there&b=caf%C3%A9+ok");
    writeFile(movieDir + QStringLiteral("/data/more.txt"), "c=3");
    writeFile(dir.filePath(QStringLiteral("outside.txt")), "d=leaked");
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    struct Case {
        QString url;
        QStringList traces; // a, b, c, d on the next frame
    } cases[] = {
        {QStringLiteral("vars.txt"), {QStringLiteral("Hello there"), QStringLiteral("café ok"), QStringLiteral("undefined"),
                                      QStringLiteral("undefined")}},
        {QStringLiteral("data/more.txt"), {QStringLiteral("undefined"), QStringLiteral("undefined"), QStringLiteral("3"),
                                           QStringLiteral("undefined")}},
        {QStringLiteral("../outside.txt"), {}},
        {outside, {}},
        {QStringLiteral("file://") + outside, {}},
        {QStringLiteral("http://localhost/vars.txt"), {}},
        {QStringLiteral("missing.txt"), {}},
    };
    const QStringList none(4, QStringLiteral("undefined"));
    for (const Case &c : cases) {
        const QStringList out =
            playedFromFolder(movieDir, QStringLiteral("loadVariables(\"%1\", this);").arg(c.url),
                             QStringLiteral("trace(a); trace(b); trace(c); trace(d);"), 8);
        EXPECT_EQ(out, c.traces.isEmpty() ? none : c.traces) << c.url.toStdString();
    }
}

// XML and LoadVars count the bytes they load: none and no total as the load
// starts, the file's size once it has come; a load that fails counts nothing more.
TEST(SwfAvm1Load, XmlAndLoadVarsCountTheBytesTheyLoad)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("doc.xml")), "<a>12345</a>");
    writeFile(dir.filePath(QStringLiteral("vars.txt")), "a=1&b=2");
    const char *const first =
        "x = new XML(); trace(x.getBytesLoaded() + ' ' + x.getBytesTotal()); trace(x.contentType);"
        "x.onLoad = function (ok) { trace('xml ' + ok + ' ' + this.getBytesLoaded() + ' ' + this.getBytesTotal()); };"
        "x.load('doc.xml'); trace(x.getBytesLoaded() + ' ' + x.getBytesTotal());"
        "v = new LoadVars(); v.onLoad = function (ok) { trace('vars ' + ok + ' ' + this.getBytesLoaded()); };"
        "v.load('vars.txt'); w = new LoadVars(); w.onLoad = function (ok) { trace('none ' + ok + ' ' + this.getBytesTotal()); };"
        "w.load('missing.txt');";
    EXPECT_EQ(playedFromFolder(dir.path(), QString::fromLatin1(first), QString(), 8),
              (QStringList{"undefined undefined", "application/x-www-form-urlencoded", "0 undefined", "xml true 12 12",
                           "vars true 7", "none false undefined"}));
}
