// The stage's quality: the player draws antialiased or not by the quality
// its host sets, until the movie's scripts set the stage's own (_quality,
// _highquality, toggleHighQuality); from then on the script's holds,
// whatever the host sets. _quality reads the quality in force.
#include "Avm1Support.h"
#include "SwfBuilder.h"
#include "TestSupport.h"

#include <QPainter>

using namespace vantor;
using namespace vantor::test;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr int kSide = 100; // pixels, the 2000-twip stage drawn one to one

// A black square whose edges fall half way through pixels, under the script.
QByteArray squareMovie(const QString &script, int version)
{
    QByteArray tags = background(Qt::white) + rectShape(1, Qt::black, 410, 410, 1000, 1000) + place(1, 1);
    if (!script.isEmpty())
        tags += doAction(compiled(script, version));
    return movie(tags + showFrame(), 2000, 2000, 1, version);
}

// Pixels neither white nor black: the antialiased edge.
int partlyCovered(const SwfPlayer &player)
{
    QImage picture(kSide, kSide, QImage::Format_RGB32);
    {
        QPainter p(&picture);
        player.render(p, QRectF(0, 0, kSide, kSide));
    }
    int n = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const QRgb c = picture.pixel(x, y) & 0xFFFFFF;
            n += c != 0xFFFFFF && c != 0;
        }
    return n;
}

} // namespace

TEST(SwfStageQuality, ScriptsSetTheQualityTheMovieIsDrawnAt)
{
    struct Row {
        const char *script;
        int hostQuality; // 0 low, 1 high
        bool antialiased;
        const char *reads; // what _quality traces afterwards
    } rows[] = {
        {"", 1, true, "HIGH"},
        {"", 0, false, "LOW"},
        {"_quality = \"LOW\";", 1, false, "LOW"},
        {"_quality = \"low\";", 1, false, "LOW"},
        {"_quality = \"MEDIUM\";", 0, true, "MEDIUM"},
        {"_quality = \"BEST\";", 0, true, "BEST"},
        {"_quality = \"blurry\";", 1, true, "HIGH"}, // not a quality: ignored
        {"_highquality = 0;", 1, false, "LOW"},
        {"_highquality = 1;", 0, true, "HIGH"},
        {"toggleHighQuality();", 1, false, "LOW"},
        {"toggleHighQuality();", 0, true, "HIGH"},
        {"toggleHighQuality(); toggleHighQuality();", 0, false, "LOW"}, // back where it was
    };
    for (int version : {6, 8}) {
        for (const Row &r : rows) {
            SCOPED_TRACE(std::string(r.script) + " at host quality " + std::to_string(r.hostQuality) + ", SWF "
                         + std::to_string(version));
            SwfPlayer player;
            player.setQuality(r.hostQuality);
            Recorder traces;
            traces.attach(player);
            ASSERT_TRUE(player.loadBytes(squareMovie(QString::fromUtf8(r.script) + "trace(_quality);", version)));
            EXPECT_EQ(partlyCovered(player) > 0, r.antialiased);
            EXPECT_EQ(traces.out, QStringList{QString::fromUtf8(r.reads)});
        }
    }
}

TEST(SwfStageQuality, TheHostsQualityHoldsUntilAScriptSetsOne)
{
    SwfPlayer player;
    ASSERT_TRUE(player.loadBytes(squareMovie(QString(), 8)));
    EXPECT_GT(partlyCovered(player), 0);
    player.setQuality(0);
    EXPECT_EQ(partlyCovered(player), 0);

    SwfPlayer scripted;
    ASSERT_TRUE(scripted.loadBytes(squareMovie(QStringLiteral("_quality = \"LOW\";"), 8)));
    scripted.setQuality(1); // the host asks again: the movie's own holds
    EXPECT_EQ(partlyCovered(scripted), 0);
}
