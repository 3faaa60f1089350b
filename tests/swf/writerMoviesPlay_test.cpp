// The movies the writer makes play in our player: each is rendered by the
// built vantor-render, frame by frame, as the preview would show it.
#include "FakeScripts.h"
#include "SWFTestUtil.h"
#include "WriterTestMovie.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/clsSWFTagRemoveObject.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::swftest;

namespace {

std::unique_ptr<clsSWFAdmin> makeMovie(int ver, bool compress)
{
    auto movie = threeFrameMovie(ver, compress, 4000, 3000);
    const int spriteId = defineSprite(*movie, stoppingSpriteTimeline(*movie));
    movie->SetFrameLabel(1, "start", false);

    auto place = std::make_shared<clsSWFTagPlaceObject>();
    place->PlaceID = spriteId;
    place->depth = 1;
    place->SetMatrix(1.5f, 0.5f, 30, 2000, 1000, 100, 50, 10, 0);
    place->SetColorTransform(200, 256, 256, 0, 0, 30, 128, 0);
    place->Name = QStringLiteral("clip");
    movie->AddPlaceObj(1, place);

    auto mask = std::make_shared<clsSWFTagPlaceObject>();
    mask->PlaceID = spriteId;
    mask->depth = 2;
    mask->ClippingDepth = 3;
    movie->AddPlaceObj(2, mask);
    auto moved = std::make_shared<clsSWFTagPlaceObject>();
    moved->depth = 1;
    moved->SetMatrix(1, 1, -45, 3000, 1500, 0, 0, 0, 0);
    movie->AddPlaceObj(2, moved);
    if (ver >= 8) {
        SWFFilterSet fx;
        fx.blDropShadow = fx.blBlur = fx.blGlow = fx.blBevel = fx.blConvolution = fx.blColorMatrix = true;
        fx.fltBlur.BlurX = fx.fltBlur.BlurY = 2;
        fx.fltConvolution.MatrixX = fx.fltConvolution.MatrixY = 3;
        fx.fltConvolution.Divisor = 1;
        fx.fltConvolution.Matrix = {0, 1, 0, 1, -4, 1, 0, 1, 0};
        auto filtered = std::make_shared<clsSWFTagPlaceObject>();
        filtered->PlaceID = spriteId;
        filtered->depth = 4;
        filtered->seteBlend(3);
        filtered->setinFilter(fx);
        movie->AddPlaceObj(2, filtered);
    }
    movie->AddTag(3, movie->GetNewRemoveObject(1, 2), false);
    return movie;
}

} // namespace

TEST(WriterMoviesPlay, EveryVersionRendersEveryFrame)
{
    const auto old = setScriptServices(std::make_shared<FakeScripts>());
    QTemporaryDir dir;
    const struct {
        int ver;
        bool compress;
    } cases[] = {{4, false}, {6, false}, {6, true}, {7, true}, {8, false}, {8, true}};
    for (const auto &c : cases) {
        TargetVersion tv(c.ver);
        const QString swf = dir.filePath(QStringLiteral("v%1%2.swf").arg(c.ver).arg(c.compress ? "z" : ""));
        makeMovie(c.ver, c.compress)->Save(swf);
        for (int frame = 1; frame <= 3; ++frame) {
            const QString png = dir.filePath(QStringLiteral("f%1.png").arg(frame));
            QProcess p;
            p.start(QStringLiteral(VANTOR_PROGRAM_DIR "/vantor-render"),
                    {swf, png, QStringLiteral("--frame"), QString::number(frame)});
            ASSERT_TRUE(p.waitForFinished(30000));
            EXPECT_EQ(p.exitCode(), 0) << swf.toStdString() << " frame " << frame << ": "
                                       << p.readAllStandardError().toStdString();
            EXPECT_TRUE(QFile::exists(png));
        }
    }
    setScriptServices(old);
}
