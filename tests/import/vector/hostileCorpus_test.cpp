// Damaged and hostile files of every vector kind, from tests/data/vector/hostile:
// each loads to the outcome its expected.txt line names, never a crash or a hang.
#include "VectorTestUtil.h"

#include <QDir>
#include <QTextStream>

namespace vantor {
using namespace test;

TEST(VectorHostileCorpus, EveryFileGivesItsOutcome)
{
    const QDir dir(QStringLiteral(VANTOR_TEST_DATA "/vector/hostile"));
    QFile list(dir.filePath(QStringLiteral("expected.txt")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&list);
    int files = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_EQ(parts.size(), 2) << line.toStdString();
        SCOPED_TRACE(parts[0].toStdString());
        ASSERT_TRUE(dir.exists(parts[0]));
        RecordedMessages messages;
        clsVector v;
        const bool ok = v.LoadFromFile(dir.filePath(parts[0]));
        EXPECT_EQ(ok, parts[1] == QLatin1String("ok"));
        if (ok)
            ASSERT_TRUE(v.inVector());
        ++files;
    }
    // Every file of the folder is listed.
    EXPECT_EQ(files, int(dir.entryList(QDir::Files).size()) - 1);
}

TEST(VectorHostileCorpus, ShapeFloodOfAnSWFIsRefused)
{
    // One shape whose records start new styles again and again: each starts
    // another shape, past the number an image may hold.
    BitWriter w;
    w.ui(1, 2);
    w.bits(1, 5);
    w.sbits(0, 1);
    w.sbits(0, 1);
    w.sbits(0, 1);
    w.sbits(0, 1);
    w.ui(0, 1);
    w.ui(0, 1);
    w.ui(0x11, 1);
    for (int i = 0; i < 70000; ++i) {
        w.bits(0, 1);
        w.bits(16, 5); // new styles: one solid fill, no lines
        w.ui(1, 1);
        w.ui(0, 1);
        w.ui(0xFF0000FFu, 4);
        w.ui(0, 1);
        w.ui(0x11, 1);
    }
    w.bits(0, 6);
    BitWriter p;
    p.ui(0x02, 1);
    p.ui(1, 2);
    p.ui(1, 2);
    VectorFiles files;
    RecordedMessages messages;
    clsVector v;
    EXPECT_FALSE(v.LoadFromFile(
        files.write(QStringLiteral("flood.swf"),
                    swfMovie(swfTag(32, w.bytes()) + swfTag(26, p.bytes()) + swfTag(1, {}) + swfTag(0, {})))));
    ASSERT_EQ(messages.entries().size(), 1u);
    // What was built before the refusal stays, within the bound.
    EXPECT_LE(v.inVector()->colShapeData->Count(), 65535);
}

} // namespace vantor
