// Compressed movies stay byte for byte what the writer made before: the
// digest of each compressed movie of the fixtures is recorded, so that a
// change of the compressor (its level, its splitting of the body) shows
// here. Every compressed movie also inflates to the plain one.
#include "AuthoringFixture.h"
#include "GeneratedTimeline.h"

#include "authoring/mdlSWFAuthoring.h"
#include "foundation/FontList.h"
#include "project/ProjectFile.h"
#include "project/ProjectState.h"

#include <QCryptographicHash>
#include <QFile>
#include <zlib.h>

using namespace vantor;
using namespace vantor::authoringtest;

namespace {

class CompressedMovies : public AuthoringTest {
protected:
    // The movie of the timeline, compressed or plain.
    QByteArray make(const SymbolCollection &library, const LayerCollection &layers, qint32 width, qint32 height,
                    bool compress)
    {
        MakeSWF(width * 20, height * 20, 12.0f, library, layers, nullptr, storedPath("out.swf"), nullptr, compress,
                0xFFFFFF, nullptr, true, false);
        return fileBytes("out.swf");
    }

    void expectSameMovie(const QByteArray &plain, const QByteArray &packed)
    {
        ASSERT_GT(packed.size(), 8);
        EXPECT_EQ(packed.left(3), QByteArray("CWS"));
        EXPECT_EQ(packed.mid(3, 5), plain.mid(3, 5)); // version and the plain length
        QByteArray body(plain.size() - 8, Qt::Uninitialized);
        uLongf size = uLongf(body.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(body.data()), &size,
                             reinterpret_cast<const Bytef *>(packed.constData() + 8), uLong(packed.size() - 8)),
                  Z_OK);
        EXPECT_EQ(qsizetype(size), body.size());
        EXPECT_TRUE(body == plain.mid(8));
    }
};

std::string digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

// Rectangles on layers over frames, most spans tweening to the next: a body
// of many deflate blocks.
vantor::testing::GeneratedTimeline generated(int layers, int frames)
{
    return vantor::testing::generateTimeline({7, layers, frames, 12, false, [](int s) { return 10 + s * 3; },
                                      [](int s) { return 5 + s * 2; }});
}

TEST_F(CompressedMovies, TheAuthoringFixtureProject)
{
    QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/authoring/box.svg"), dir.filePath(QStringLiteral("box.svg")));
    QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/authoring/movie.vpj"), dir.filePath(QStringLiteral("movie.vpj")));
    LoadFontNameList();
    ProjectState project;
    ASSERT_TRUE(LoadProjectFile(project, storedPath("movie.vpj")));
    const QByteArray plain = make(*project.colSymbol(), *project.colMainLayer(), project.MainWidth(),
                                  project.MainHeight(), false);
    const QByteArray packed = make(*project.colSymbol(), *project.colMainLayer(), project.MainWidth(),
                                   project.MainHeight(), true);
    expectSameMovie(plain, packed);
    EXPECT_EQ(digest(packed), "79e40358e82e1477231bcdad0cd06eb4d9b1543c47bb6479e9e56aac3157811e");
}

TEST_F(CompressedMovies, GeneratedTimelines)
{
    struct Case {
        int layers, frames;
        const char *digest;
    } cases[] = {{3, 40, "32cea56ea2a6f6864b820fa569b54b7f4d365000f1e87bee87fa5e534020d342"},
                   {40, 600, "a45061a7a4d579c1e75ffb5b754f7d8ecd6512ed6aef7e93871ae637c8b19625"}};
    for (const Case &c : cases) {
        const vantor::testing::GeneratedTimeline g = generated(c.layers, c.frames);
        const QByteArray plain = make(g.library, g.layers, 550, 400, false);
        const QByteArray packed = make(g.library, g.layers, 550, 400, true);
        expectSameMovie(plain, packed);
        EXPECT_EQ(digest(packed), c.digest) << c.layers << " layers, plain " << plain.size();
    }
}

} // namespace
