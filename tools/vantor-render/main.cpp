// vantor-render [--trace] FILE.swf OUT.png [--frame N] [--width W --height H]
//               [--quality low|medium|high|best]
// Renders frame N (1-based, default 1) of a movie into a PNG, scaled to the
// given size (default the stage size), at the given stage quality (default
// high, as Flash Player starts: antialiased; low draws without; a movie's
// script that sets its own quality is obeyed either way). With --trace the movie plays frames
// 1 ... N in order as on the player's timer (its scripts and events run as
// when playing, where without it frame N is sought), and every trace goes
// to the standard output on a line of its own.
#include "foundation/Files.h"
#include "player/SwfPlayer.h"

#include <QFileInfo>

#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString in, out;
    int frame = 1, width = 0, height = 0;
    int quality = 1; // the player's: 0 without antialiasing, 1 with
    bool trace = false;
    auto usage = [] {
        std::fprintf(stderr, "usage: vantor-render [--trace] FILE.swf OUT.png [--frame N] [--width W --height H]"
                             " [--quality low|medium|high|best]\n");
        return 2;
    };
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        auto number = [&](int &v) {
            bool ok = false;
            if (i + 1 < args.size())
                v = args[++i].toInt(&ok);
            return ok && v > 0;
        };
        if (a == QLatin1String("--trace")) {
            trace = true;
        } else if (a == QLatin1String("--frame")) {
            if (!number(frame))
                return usage();
        } else if (a == QLatin1String("--width")) {
            if (!number(width))
                return usage();
        } else if (a == QLatin1String("--height")) {
            if (!number(height))
                return usage();
        } else if (a == QLatin1String("--quality")) {
            const QString name = i + 1 < args.size() ? args[++i].toLower() : QString();
            if (name == QLatin1String("low"))
                quality = 0;
            else if (name == QLatin1String("medium") || name == QLatin1String("high") || name == QLatin1String("best"))
                quality = 1;
            else
                return usage();
        } else if (in.isEmpty()) {
            in = a;
        } else if (out.isEmpty()) {
            out = a;
        } else {
            return usage();
        }
    }
    if (in.isEmpty() || out.isEmpty())
        return usage();

    vantor::SwfPlayer player;
    player.setSoundEnabled(false);
    player.setQuality(quality);
    if (trace)
        QObject::connect(&player, &vantor::SwfPlayer::fsCommand, [](const QString &command, const QString &args) {
            if (command != QLatin1String(vantor::SwfPlayer::TraceCommand))
                return;
            const QByteArray line = args.toUtf8() + '\n';
            std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
            std::fflush(stdout);
        });
    player.setMovie(in); // frame 1 shows and runs as the movie loads
    if (!player.isLoaded()) {
        std::fprintf(stderr, "%s\n", qPrintable(player.lastError()));
        return 1;
    }
    if (trace) {
        // Each later frame is one tick of the timer; a movie that ends loops
        // or holds its last frame as it would on the screen.
        for (int f = 2; f <= frame; ++f)
            player.advance();
    } else {
        player.stop();
        if (frame > player.totalFrames()) {
            std::fprintf(stderr, "frame %d is beyond the movie's %d frames\n", frame, player.totalFrames());
            return 1;
        }
        player.setFrameNum(frame - 1);
    }
    QSize size = player.stageSize();
    if (width > 0 && height > 0)
        size = QSize(width, height);
    else if (width > 0 && size.width() > 0) // one side given: keep the aspect
        size = QSize(width, qMax(1, size.height() * width / size.width()));
    else if (height > 0 && size.height() > 0)
        size = QSize(qMax(1, size.width() * height / size.height()), height);
    if (size.isEmpty() || size.width() > 16384 || size.height() > 16384) {
        std::fprintf(stderr, "bad output size %dx%d\n", size.width(), size.height());
        return 1;
    }
    const QImage img = player.renderImage(size);
    // The picture never takes the movie's place.
    if (vantor::IsSameFile(QFileInfo(in).absoluteFilePath(), QFileInfo(out).absoluteFilePath())) {
        std::fprintf(stderr, "cannot write %s: it is the movie\n", qPrintable(out));
        return 1;
    }
    if (!img.save(out, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
