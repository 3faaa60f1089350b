// The pictures and movies the program folder ships, as the windows read
// them: the toolbar strip, the symbol icons, the splash and version movies.
#include "MainWindowFixture.h"

#include "player/SwfPlayer.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/controls/clsPicture.h"
#include "ui/main/MainToolBar.h"
#include "ui/main/frmLoad.h"
#include "ui/player/SwfPlayerView.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>

using namespace vantor;
using vantor::testing::MainWindowTest;

namespace {
// The committed files, not the copies the build lays out.
const QString Shipped = QStringLiteral(VANTOR_TEST_DATA "/../../resources");
// The alpha byte is FF because pixel() on a Format_RGB32 image returns opaque colours. An image
// has to be converted to that format before it is compared with this value.
constexpr QRgb Magenta = 0xFFFF00FF;

// A file that cannot be read gives a null image, and converting that gives a null image again, so
// the size checks in the callers fail instead of this function.
QImage shipped(const QString &relative)
{
    return QImage(Shipped + QLatin1Char('/') + relative).convertToFormat(QImage::Format_RGB32);
}

// Pixels of a cell that are not the magenta ground.
int inked(const QImage &img, QRect cell)
{
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=. The
    // cell at x 20 with width 20 runs from 20 to 39.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (img.pixel(x, y) != Magenta)
                ++n;
    return n;
}

// Leaves a picture for a person to look at; no test depends on the result. The folder is made
// first because QImage::save does not create it. The 220 by 60 strip comes out as 880 by 240.
void saveEnlarged(const QImage &img, const QString &name)
{
    const QString folder = QStringLiteral(VANTOR_BINARY_DIR "/screenshots/main");
    QDir().mkpath(folder);
    img.scaled(img.size() * 4).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
} // namespace

TEST(ShippedResources, TheToolbarStripHoldsThreeRowsOfElevenCellsOnMagenta)
{
    const QImage strip = shipped(QStringLiteral("icons/commandicons.bmp"));
    ASSERT_EQ(strip.size(), QSize(220, 60));
    EXPECT_EQ(strip.pixel(0, 0), Magenta);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 11; ++col) {
            const QRect cell(col * 20, row * 20, 20, 20);
            const int n = inked(strip, cell);
            // A cell has 20 * 20 = 400 pixels. More than 20 inked means something is drawn there,
            // and fewer than 400 means some magenta is left around it, which the hover row need
            // not have.
            EXPECT_GT(n, 20) << row << "," << col;
            // The hover row lights the whole cell.
            if (row != 1)
                EXPECT_LT(n, 400) << row << "," << col;
        }
    }
    // The disabled row is grey: no strong colour in any cell.
    for (int y = 40; y < 60; ++y)
        for (int x = 0; x < 220; ++x) {
            // The sum of the distances of red and green from blue is 0 for a pure grey and 255 for
            // full red. Magenta itself also gives 255, so ground pixels have to be left out.
            const QColor c(strip.pixel(x, y));
            if (strip.pixel(x, y) != Magenta)
                EXPECT_LT(std::abs(c.red() - c.blue()) + std::abs(c.green() - c.blue()), 40) << x << "," << y;
        }
    saveEnlarged(strip, QStringLiteral("commandicons"));
}

TEST(ShippedResources, TheSymbolIconsHoldOneCellPerTypeCode)
{
    const QImage strip = shipped(QStringLiteral("icons/symbolicons.bmp"));
    ASSERT_EQ(strip.size(), QSize(13 * 18, 13));
    for (int code = 0; code < 18; ++code)
        EXPECT_GT(inked(strip, QRect(code * 13, 0, 13, 13)), 20) << code;
    // Closed and open folders differ.
    EXPECT_NE(strip.copy(13 * 13, 0, 13, 13), strip.copy(14 * 13, 0, 13, 13));
    saveEnlarged(strip, QStringLiteral("symbolicons"));
}

TEST(ShippedResources, TheSplashMovieSendsBlEndAboutASecondIn)
{
    // A plain TEST has no fixture to set up the application, so it is done here before the player
    // is made.
    ensureApplication();
    SwfPlayer player;
    player.setMovie(Shipped + QStringLiteral("/load/load.swf"));
    ASSERT_TRUE(player.isLoaded()) << qPrintable(player.lastError());
    player.setVariable(QStringLiteral("p_version"), QStringLiteral("9.9.9 test"));
    QStringList commands;
    // Name and argument are joined into one string, so the single comparison below checks both,
    // and also that no second command came with the first.
    QObject::connect(&player, &SwfPlayer::fsCommand,
                     [&](const QString &c, const QString &a) { commands << c + QLatin1Char('=') + a; });
    int frames = 0;
    // The test steps the frames itself, so the count does not depend on the clock. The cap of 100
    // ends the loop for a movie that never sends a command; the empty list then fails the
    // comparison.
    while (commands.isEmpty() && frames < 100) {
        player.advance();
        ++frames;
    }
    EXPECT_EQ(commands, QStringList{QStringLiteral("blEnd=true")});
    // 24 frames a second: the command comes at the 24th frame.
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 28);
    // The version text shows: the frame holds more than the background.
    const QImage frame = player.renderImage(player.stageSize());
    int dark = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (qGray(frame.pixel(x, y)) < 128)
                ++dark;
    EXPECT_GT(dark, 50);
    // Shrunk by 4 first because saveEnlarged multiplies by 4 again, so the file is about the size
    // of the rendered frame.
    saveEnlarged(frame.scaled(frame.size() / 4), QStringLiteral("load-swf"));
}

TEST(ShippedResources, TheVersionMovieBindsTheVersionAndLoops)
{
    ensureApplication();
    SwfPlayer player;
    player.setMovie(Shipped + QStringLiteral("/version/version.swf"));
    ASSERT_TRUE(player.isLoaded()) << qPrintable(player.lastError());
    QStringList commands;
    QObject::connect(&player, &SwfPlayer::fsCommand, [&](const QString &c, const QString &) { commands << c; });
    // Taken before the variable is set and before any frame is advanced, as the state the last
    // comparison must differ from.
    const QImage before = player.renderImage(player.stageSize());
    player.setVariable(QStringLiteral("p_version"), QStringLiteral("0.8.1 for Linux"));
    for (int i = 0; i < 60; ++i)
        player.advance();
    EXPECT_TRUE(commands.isEmpty());
    EXPECT_NE(player.renderImage(player.stageSize()), before);
}

TEST_F(MainWindowTest, TheToolbarIsCutFromTheStrip)
{
    frmMain &w = start();
    const QImage strip = shipped(QStringLiteral("icons/commandicons.bmp"));
    MainToolBar &bar = w.toolBar();
    for (int i = 0; i < MainToolBar::ButtonCount; ++i) {
        const auto b = MainToolBar::Button(i);
        PictureBox *box = bar.box(b);
        const QImage shown = box->image().convertToFormat(QImage::Format_RGB32);
        // Undo and Redo have nothing to act on in a fresh window, so they are expected from the
        // disabled row and the others from the top row. StripColumn and DisabledRow are used as
        // pixel offsets, since copy() takes pixels.
        const bool disabled = b == MainToolBar::Undo || b == MainToolBar::Redo;
        const QImage cell = strip.copy(MainToolBar::StripColumn(b), disabled ? MainToolBar::DisabledRow : 0, 20, 20);
        int same = 0, drawn = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                // Only drawn pixels are compared, because the button shows something else where
                // the strip has its ground.
                if (cell.pixel(x, y) == Magenta)
                    continue;
                ++drawn;
                if (shown.pixel(x, y) == cell.pixel(x, y))
                    ++same;
            }
        // Without this, a cell of nothing but ground would pass the next check as 0 == 0.
        EXPECT_GT(drawn, 0) << i;
        EXPECT_EQ(same, drawn) << i;
        // The magenta ground never shows.
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                ASSERT_NE(shown.pixel(x, y), Magenta) << i;
    }
}

TEST_F(MainWindowTest, WithoutTheStripTheButtonsAreBlank)
{
    // The icons have to be gone before start(), so that the window is built without them.
    QDir(dir.filePath(QStringLiteral("icons"))).removeRecursively();
    frmMain &w = start();
    ASSERT_TRUE(started);
    const QImage shown = w.toolBar().box(MainToolBar::New)->image().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_NE(shown.pixel(x, y), Magenta);
}

TEST_F(MainWindowTest, TheSplashEndsWhenItsMovieSaysSo)
{
    frmLoad::setTimeLimitForTests(frmLoad::TimeLimitMs);
    frmLoad splash;
    ASSERT_TRUE(splash.playerView()->player().isLoaded());
    EXPECT_EQ(splash.playerView()->player().getVariable(QStringLiteral("p_version")), frmLoad::VersionText());
    EXPECT_EQ(splash.playerView()->player().getVariable(QStringLiteral("blGetVersion")), QStringLiteral("true"));
    EXPECT_FALSE(splash.blEnd());
    QElapsedTimer clock;
    clock.start();
    splash.waitForEnd();
    EXPECT_TRUE(splash.blEnd());
    // 24 frames at 24 a second take about 1000 ms. The lower bound shows that the wait did not
    // return at once, the upper one leaves room for a slow machine.
    EXPECT_GE(clock.elapsed(), 700);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST_F(MainWindowTest, TheSplashCommandReadsItsArgument)
{
    frmLoad::setTimeLimitForTests(frmLoad::TimeLimitMs);
    frmLoad splash;
    // The command name must match in case, while the argument need not: "TRUE" counts as true.
    // Numbers count as true unless they are 0, and "maybe" does not set the flag. The "0" after
    // "TRUE" shows that a later command can clear the flag again.
    splash.FSCommand(QStringLiteral("blend"), QStringLiteral("true"));
    EXPECT_FALSE(splash.blEnd());
    splash.FSCommand(QStringLiteral("blEnd"), QStringLiteral("false"));
    EXPECT_FALSE(splash.blEnd());
    splash.FSCommand(QStringLiteral("blEnd"), QStringLiteral("maybe"));
    EXPECT_FALSE(splash.blEnd());
    splash.FSCommand(QStringLiteral("blEnd"), QStringLiteral("TRUE"));
    EXPECT_TRUE(splash.blEnd());
    splash.FSCommand(QStringLiteral("blEnd"), QStringLiteral("0"));
    EXPECT_FALSE(splash.blEnd());
    splash.FSCommand(QStringLiteral("blEnd"), QStringLiteral("2"));
    EXPECT_TRUE(splash.blEnd());
}

TEST_F(MainWindowTest, WithoutAnEndTheSplashStopsAtItsTimeLimit)
{
    QFile::remove(dir.filePath(QStringLiteral("load/load.swf")));
    // Set before the splash is made. With the movie removed, only this limit can end the wait.
    frmLoad::setTimeLimitForTests(300);
    frmLoad splash;
    QElapsedTimer clock;
    clock.start();
    splash.waitForEnd();
    EXPECT_TRUE(splash.blEnd());
    // 10 ms under the limit, as a timer may fire slightly early.
    EXPECT_GE(clock.elapsed(), 290);
}

TEST_F(MainWindowTest, TheWindowIsDisabledWhileTheSplashRuns)
{
    frmLoad::setTimeLimitForTests(frmLoad::TimeLimitMs);
    // Made by hand instead of through start(), so that the probe is already running when Form_Load
    // brings up the splash.
    window = std::make_unique<frmMain>();
    bool disabledDuringSplash = false, splashSeen = false;
    QTimer probe;
    // Form_Load does not return until the splash is over, so the window can only be observed from
    // a timer that fires inside that wait. Each tick overwrites disabledDuringSplash, so it holds
    // what the last tick with a visible splash saw.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (window->splash() && window->splash()->isVisible()) {
            splashSeen = true;
            disabledDuringSplash = !window->isEnabled();
        }
    });
    probe.start(50);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(window->Form_Load());
    EXPECT_TRUE(splashSeen);
    EXPECT_TRUE(disabledDuringSplash);
    EXPECT_TRUE(window->isEnabled());
    // load.swf ends the wait about a second in, well before the limit.
    EXPECT_LT(clock.elapsed(), 4000);
}
