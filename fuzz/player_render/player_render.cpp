// The player over any movie it accepts: the first frames shown and painted
// at a small size, a button press and release between them, so that what
// the parser let through also draws.
#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "player/SwfPlayer.h"

#include <QGuiApplication>

using namespace vantor;

VANTOR_FUZZ_TARGET(player_render)
{
    // Fonts and text layout need a GUI application object.
    if (!QCoreApplication::instance()) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_player_render";
        static char *argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    SwfPlayer player;
    if (!player.loadBytes(fuzz::bytesOf(data, size)))
        return 0;
    player.setSize(QSize(64, 48));
    const int frames = qMin(player.totalFrames(), 4);
    for (int frame = 0; frame < frames; ++frame) {
        player.setFrameNum(frame);
        player.pointerMove(QPointF(32, 24));
        player.pointerPress(QPointF(32, 24));
        player.pointerRelease(QPointF(32, 24));
        (void)player.renderImage();
    }
    player.setQuality(0);
    (void)player.renderImage(QSize(16, 12));
    return 0;
}
