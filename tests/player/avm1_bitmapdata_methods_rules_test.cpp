// BitmapData's methods by the rules Flash Player follows where its
// documentation says otherwise or nothing, in every SWF version that has
// the class (8 on): a library picture loaded by its export name and shown
// through attachBitmap, colour transforms that leave fully transparent
// pixels alone, applyFilter's spread landing around the destination point,
// draw's smoothing of a scaled bitmap and its clip rectangle, and the
// methods of noise, flood fills, scrolling, channels, merging, palettes,
// comparing and colour bounds.
// Its tables of scripts are in cases/avm1_bitmapdata_methods_rules.cases.
#include "Avm1Support.h"

#include <QTemporaryDir>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

const TraceTable kTable{8, 10, kBitmapScriptPrelude};

constexpr int PictureId = 7;

// A 2 × 1 lossless picture with alpha, exported as "Picture": opaque red,
// then red at half alpha (kept premultiplied, as the tag stores it).
QByteArray exportedPicture()
{
    Bits exports;
    exports.u16(1);
    exports.u16(PictureId);
    exports.str("Picture");
    return losslessBitmap(PictureId, 2, 1, {QColor(255, 0, 0), QColor(128, 0, 0, 128)}) + tag(56, exports.out);
}

// A script played in a movie that exports the picture.
QStringList playedWithPicture(const QString &script, int version)
{
    return playedScriptAfter(exportedPicture(), script, version);
}

} // namespace

TEST(Avm1BitmapDataMethodsRules, LoadBitmapCopiesTheExportedPictureIntoANewTransparentBitmap)
{
    const char *const script = "var b = BitmapData.loadBitmap('Picture'); var lower = BitmapData.loadBitmap('picture');"
                               "var again = BitmapData.loadBitmap('Picture'); again.setPixel32(0, 0, 0);";
    const TraceRow rows[] = {
        {"b.width + 'x' + b.height + ' ' + b.transparent", "2x1 true"},
        {"b instanceof BitmapData", "true"},
        {"hex(b.getPixel32(0, 0))", "-10000"},
        {"hex(b.getPixel32(1, 0))", "-7f010000"}, // 0x80FF0000
        {"lower.width", "2"},                    // export names are matched without case
        {"BitmapData.loadBitmap('Nothing')", "undefined"},
        {"again.getPixel32(0, 0) + ' ' + hex(b.getPixel32(0, 0))", "0 -10000"}, // each call is its own copy
    };
    const TraceTable withPicture{kTable.first, kTable.last, kTable.prelude, playedWithPicture};
    withPicture.expect(script, rows);
}

TEST(Avm1BitmapDataMethodsRules, LoadBitmapLooksInTheMovieOfTheScriptThatCalls)
{
    // Only the loaded movie exports the picture: its own script finds it,
    // the root's does not.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int version = kTable.first;
    const QString child =
        QString::fromUtf8(kTable.prelude) + "trace('child ' + BitmapData.loadBitmap('Picture').width);";
    writeFile(dir.filePath(QStringLiteral("child.swf")),
              movie(exportedPicture() + doAction(compiled(child, version)) + showFrame(), 2000, 2000, 1, version));
    const QString root = QString::fromUtf8(kTable.prelude)
                         + "createEmptyMovieClip('holder', 1).loadMovie('child.swf');"
                           "trace('root ' + BitmapData.loadBitmap('Picture'));";
    EXPECT_EQ(playedFromFolder(dir.path(), root, QString(), version), (QStringList{"root undefined", "child 2"}));
}

TEST(Avm1BitmapDataMethodsRules, ALoadedPictureAttachedToAClipShowsThere)
{
    for (int version = kTable.first; version <= kTable.last; ++version) {
        const QString script = QString::fromUtf8(kTable.prelude)
                               + "var c = createEmptyMovieClip('c', 1); c._x = 10; c._y = 20; c._xscale = 500;"
                                 " c._yscale = 500; c.attachBitmap(BitmapData.loadBitmap('Picture'), 1);";
        const QImage shown =
            renderedScript(script, version, QSize(100, 100), background(Qt::white) + exportedPicture());
        EXPECT_EQ(shown.pixelColor(12, 22), QColor(255, 0, 0)) << version;
        const QColor half = shown.pixelColor(17, 22); // half red over the white stage
        EXPECT_EQ(half.red(), 255) << version;
        EXPECT_NEAR(half.green(), 127, 2) << version;
        EXPECT_NEAR(half.blue(), 127, 2) << version;
        EXPECT_EQ(shown.pixelColor(22, 22), QColor(255, 255, 255)) << version;
        EXPECT_EQ(shown.pixelColor(12, 26), QColor(255, 255, 255)) << version;
    }
}

