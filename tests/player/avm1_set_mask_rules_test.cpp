// MovieClip.setMask: what it answers for each kind of argument (a clip, a
// path from the code's target in dots, slashes or colons, a name that finds
// nothing, null, undefined, none), and what the stage shows: the clip only
// where its mask has shapes (drawn ones too), the mask itself not at all,
// and everything as before once the mask is taken away or removed.
// Its tables of scripts are in cases/avm1_set_mask_rules.cases.
#include "Avm1Support.h"

#include <QImage>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

// Two drawn clips on a 100 x 100 stage: "pic", red over all of it, and
// "m", a blue square over its left half.
const char *const DrawnClips =
    "createEmptyMovieClip(\"pic\", 1); pic.beginFill(0xFF0000); pic.moveTo(0, 0); pic.lineTo(100, 0);"
    "pic.lineTo(100, 100); pic.lineTo(0, 100); pic.endFill();"
    "createEmptyMovieClip(\"m\", 2); m.beginFill(0x0000FF); m.moveTo(0, 0); m.lineTo(50, 0);"
    "m.lineTo(50, 100); m.lineTo(0, 100); m.endFill();";

QImage shown(SwfPlayer &p)
{
    return p.renderImage(QSize(100, 100));
}

} // namespace

TEST(SwfAvm1SetMaskRules, TheClipShowsOnlyWhereItsMaskHasShapesAndTheMaskIsNotDrawn)
{
    for (int version = 6; version <= kLastTableVersion; ++version) {
        SwfPlayer p;
        ASSERT_TRUE(p.loadBytes(movie(background(Qt::white)
                                          + doAction(compiled(QString::fromUtf8(DrawnClips)
                                                                  + QStringLiteral("pic.setMask(m); stop();"),
                                                              version))
                                          + showFrame(),
                                      2000, 2000, 1, version)));
        QImage img = shown(p);
        EXPECT_EQ(QColor(img.pixel(25, 50)), QColor(Qt::red)) << "SWF " << version;
        EXPECT_EQ(QColor(img.pixel(75, 50)), QColor(Qt::white)) << "SWF " << version; // the mask is not drawn

        // The mask moved by a script takes the picture with it.
        p.setVariable(QStringLiteral("m._x"), QStringLiteral("50"));
        img = shown(p);
        EXPECT_EQ(QColor(img.pixel(25, 50)), QColor(Qt::white)) << "SWF " << version;
        EXPECT_EQ(QColor(img.pixel(75, 50)), QColor(Qt::red)) << "SWF " << version;
    }
}

TEST(SwfAvm1SetMaskRules, TakingTheMaskAwayOrRemovingItShowsBothAgain)
{
    const int version = 8;
    for (const char *away : {"pic.setMask(null);", "m.removeMovieClip();", "other.setMask(m);"}) {
        SwfPlayer p;
        Recorder r;
        r.attach(p);
        ASSERT_TRUE(p.loadBytes(movie(
            background(Qt::white)
                + doAction(compiled(QString::fromUtf8(DrawnClips)
                                        + QStringLiteral("createEmptyMovieClip(\"other\", 3); pic.setMask(m); %1 "
                                                         "trace(\"done\"); stop();")
                                              .arg(QString::fromUtf8(away)),
                                    version))
                + showFrame(),
            2000, 2000, 1, version)));
        EXPECT_EQ(r.out, QStringList({"done"})) << away;
        const QImage img = shown(p);
        // A mask given to another clip shows that one only: pic shows whole.
        EXPECT_EQ(QColor(img.pixel(75, 50)), QColor(Qt::red)) << away;
        const bool maskDrawn = QString::fromUtf8(away) == QLatin1String("pic.setMask(null);");
        EXPECT_EQ(QColor(img.pixel(25, 50)), maskDrawn ? QColor(Qt::blue) : QColor(Qt::red)) << away;
    }
}
