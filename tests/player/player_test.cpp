// The control's surface: movie path, loading anew, frames, play and stop on
// the timer, loop, background colour, version, variables, buttons.
#include "TestSupport.h"
#include "TestFiles.h"
#include "Avm1Support.h"
#include "SwfBuilder.h"
#include "WaitFor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace vantor;
using namespace vantor::test;
using namespace swfb;

namespace {

// n frames; frame i shows a rectangle at x = 100 * i twips.
QByteArray countingMovie(int frames, QColor c = Qt::red, double rate = 50)
{
    QByteArray tags = background(Qt::white) + rectShape(1, c, 0, 0, 100, 100);
    for (int i = 0; i < frames; ++i) {
        if (i == 0) {
            tags += place(1, 1);
        } else {
            Place3 m;
            m.move = true;
            m.tx = 100 * i;
            tags += m.bytes();
        }
        tags += showFrame();
    }
    return movie(tags, 2000, 2000, frames, 8, false, rate);
}

void write(const QString &path, const QByteArray &bytes) { vantor::testing::writeTestFile(path, bytes); }

} // namespace

TEST(SwfPlayer, LoadsAPathAnewEvenWhenUnchangedAndWindowUnloads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("SyblPrev.swf");
    write(path, countingMovie(3, Qt::red));
    SwfPlayer a, b;
    a.setMovie(path);
    ASSERT_TRUE(a.isLoaded()) << a.lastError().toStdString();
    EXPECT_EQ(a.movie(), path);
    EXPECT_EQ(a.totalFrames(), 3);
    EXPECT_EQ(a.frameNum(), 0);
    EXPECT_EQ(a.stageSize(), QSize(100, 100));
    EXPECT_TRUE(near(pixel(a.renderImage(), 2, 2).rgba(), Qt::red, 4)); // first frame ready at once

    write(path, countingMovie(5, Qt::blue)); // rewritten: a keeps what it read, b reads the new one
    b.setMovie(path);
    EXPECT_EQ(b.totalFrames(), 5);
    EXPECT_EQ(a.totalFrames(), 3);
    EXPECT_TRUE(near(pixel(a.renderImage(), 2, 2).rgba(), Qt::red, 4));
    a.setMovie(path);
    EXPECT_EQ(a.totalFrames(), 5);
    EXPECT_TRUE(near(pixel(a.renderImage(), 2, 2).rgba(), Qt::blue, 4));

    a.setMovie("Window");
    EXPECT_FALSE(a.isLoaded());
    EXPECT_EQ(a.totalFrames(), 0);
    a.setBackgroundColor(0x123456);
    EXPECT_TRUE(regionIs(a.renderImage({10, 10}), QRect(0, 0, 10, 10), QColor(0x12, 0x34, 0x56)));

    write(path, QByteArray("FWS\x08garbage"));
    a.setMovie(path);
    EXPECT_FALSE(a.isLoaded());
    EXPECT_FALSE(a.lastError().isEmpty());
    a.setMovie(dir.filePath("missing.swf"));
    EXPECT_FALSE(a.isLoaded());
    EXPECT_FALSE(a.lastError().isEmpty());
}

TEST(SwfPlayer, FramesPlayStopAndGoto)
{
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(countingMovie(4)));
    EXPECT_TRUE(p.isPlaying()); // a loaded movie plays
    p.stop();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.frameNum(), 0);
    p.setFrameNum(2);
    EXPECT_EQ(p.frameNum(), 2);
    EXPECT_TRUE(near(pixel(p.renderImage(), 12, 2).rgba(), Qt::red, 4));
    EXPECT_TRUE(near(pixel(p.renderImage(), 2, 2).rgba(), Qt::white, 4));
    p.setFrameNum(99); // beyond the end: the last frame
    EXPECT_EQ(p.frameNum(), 3);
    p.setFrameNum(-5);
    EXPECT_EQ(p.frameNum(), 0);

    // Stepping as the timer does: looping by default, stopping at the end without loop.
    struct Case {
        bool loop;
        int steps;
        int frame;
        bool playing;
    } cases[] = {{true, 3, 3, true}, {true, 4, 0, true}, {false, 3, 3, true}, {false, 5, 3, false}};
    for (const auto &c : cases) {
        p.setLoop(c.loop);
        p.setFrameNum(0);
        p.play();
        for (int i = 0; i < c.steps; ++i)
            p.advance();
        EXPECT_EQ(p.frameNum(), c.frame) << c.loop << " " << c.steps;
        EXPECT_EQ(p.isPlaying(), c.playing) << c.loop << " " << c.steps;
    }
    p.play(); // played out without loop: play starts again
    EXPECT_EQ(p.frameNum(), 0);
    EXPECT_TRUE(p.isPlaying());
}

TEST(SwfPlayer, TheTimerAdvancesAtTheMovieRateWhilePlaying)
{
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(countingMovie(100, Qt::red, 100)));
    ASSERT_EVENTUALLY(p.frameNum() >= 5);
    p.stop();
    const int at = p.frameNum();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(p.frameNum(), at);
}

TEST(SwfPlayer, TheFirstBackgroundColourOfAMovieHolds)
{
    // Movies that set their colour again, later in the first frame or on a
    // later one, keep the first, as Flash Player does.
    SwfPlayer p;
    ASSERT_TRUE(p.loadBytes(movie(background(Qt::red) + background(Qt::blue) + showFrame() + background(Qt::green)
                                      + showFrame(),
                                  2000, 2000, 2)));
    EXPECT_EQ(p.backgroundColor(), 0xFF0000);
    p.setFrameNum(1);
    EXPECT_TRUE(regionIs(p.renderImage({4, 4}), QRect(0, 0, 4, 4), Qt::red));
}

TEST(SwfPlayer, BackgroundVersionAndVariables)
{
    SwfPlayer p;
    EXPECT_EQ(SwfPlayer::flashVersion(), 8 << 16);
    EXPECT_EQ(p.backgroundColor(), 0xFFFFFF);
    ASSERT_TRUE(p.loadBytes(movie(background(QColor(0x10, 0x20, 0x30)) + showFrame())));
    EXPECT_EQ(p.backgroundColor(), 0x102030); // the movie's own before any write
    EXPECT_TRUE(regionIs(p.renderImage({4, 4}), QRect(0, 0, 4, 4), QColor(0x10, 0x20, 0x30)));
    p.setBackgroundColor(0xFF8000);
    EXPECT_EQ(p.backgroundColor(), 0xFF8000);
    EXPECT_TRUE(regionIs(p.renderImage({4, 4}), QRect(0, 0, 4, 4), QColor(0xFF, 0x80, 0x00)));
    ASSERT_TRUE(p.loadBytes(movie(background(Qt::black) + showFrame())));
    EXPECT_EQ(p.backgroundColor(), 0xFF8000); // the last value written holds across loads

    p.setVariable("blGetVersion", "true");
    EXPECT_EQ(p.getVariable("blGetVersion"), QStringLiteral("true"));
    EXPECT_EQ(p.getVariable("none"), QString());

    QStringList seen;
    QObject::connect(&p, &SwfPlayer::fsCommand, [&](const QString &c, const QString &a) { seen << c << a; });
    p.raiseCommand("CorvixTrace", "hello");
    EXPECT_EQ(seen, QStringList({"CorvixTrace", "hello"}));

    p.setQuality(0);
    EXPECT_FALSE(p.highQuality());
    p.setQuality(1);
    EXPECT_TRUE(p.highQuality());
}

// A movie without code plays without an action runner (the canvas loads
// one for every redraw); one with code anywhere, in a frame of the root or
// of a sprite, still runs it. Loaded one after the other into one player,
// each shows its own picture: the red square stays at the left, or a
// script moved it right (_x = 50 pixels).
TEST(SwfPlayer, MoviesWithAndWithoutScriptsEachShowTheirOwnFrame)
{
    using avm1test::compiled;
    using avm1test::doAction;
    const QByteArray square = rectShape(1, Qt::red, 0, 0, 1000, 1000);
    const QByteArray moved = doAction(compiled(QStringLiteral("this._x = 50;"), 8));
    struct Case {
        const char *name;
        QByteArray tags;
        bool right;
    };
    const Case cases[] = {
        {"no script", square + place(1, 1) + showFrame(), false},
        {"a root frame script", square + place(1, 1) + moved + showFrame(), true},
        {"a sprite's frame script", square + sprite(2, 1, place(1, 1) + moved + showFrame()) + place(2, 1) + showFrame(),
         true},
        {"a sprite without one", square + sprite(2, 1, place(1, 1) + showFrame()) + place(2, 1) + showFrame(), false},
    };
    SwfPlayer p;
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 4; ++k) {
            const Case &c = cases[round == 0 ? k : 3 - k];
            ASSERT_TRUE(p.loadBytes(movie(background(Qt::white) + c.tags))) << c.name;
            const QImage img = p.renderImage({100, 100});
            EXPECT_TRUE(regionIs(img, QRect(10, 10, 30, 30), c.right ? Qt::white : Qt::red)) << c.name;
            EXPECT_TRUE(regionIs(img, QRect(60, 10, 30, 30), c.right ? Qt::red : Qt::white)) << c.name;
        }
}

// The host's variables and properties read the same from a movie without
// code as from one whose script does nothing, and a variable set on such a
// movie is its root variable.
TEST(SwfPlayer, AMovieWithoutScriptsAnswersTheHostAsOneWithAScript)
{
    const QByteArray square = rectShape(1, Qt::red, 0, 0, 1000, 1000) + place(1, 1, 200, 0);
    const QByteArray plain = movie(square + showFrame() + showFrame(), 2000, 2000, 2);
    const QByteArray scripted = movie(square + avm1test::doAction(avm1test::compiled(QStringLiteral("var unused;"), 8))
                                          + showFrame() + showFrame(),
                                      2000, 2000, 2);
    const QStringList asked{"_currentframe", "_totalframes", "_x", "_width", "_root._name", "none"};
    SwfPlayer a, b;
    ASSERT_TRUE(a.loadBytes(plain));
    ASSERT_TRUE(b.loadBytes(scripted));
    for (const QString &name : asked)
        EXPECT_EQ(a.getVariable(name), b.getVariable(name)) << name.toStdString();
    a.setVariable("score", "12");
    EXPECT_EQ(a.getVariable("score"), QStringLiteral("12"));
    EXPECT_EQ(a.variables().value("score"), QStringLiteral("12"));
    a.setFrameNum(1);
    b.setFrameNum(1);
    EXPECT_EQ(a.getVariable("_currentframe"), QStringLiteral("2"));
    EXPECT_EQ(a.getVariable("_currentframe"), b.getVariable("_currentframe"));
}

TEST(SwfPlayer, ButtonsShowOverAndDownUnderThePointer)
{
    for (int version : {1, 2}) {
        const QByteArray swf = buttonMovie(version);
        SwfPlayer p;
        ASSERT_TRUE(p.loadBytes(swf));
        p.setSize(QSize(200, 200)); // the pointer is in player pixels: 10 twips each
        int updates = 0;
        QObject::connect(&p, &SwfPlayer::updated, [&] { ++updates; });
        auto colour = [&] { return pixel(p.renderImage(), 20, 20).rgba(); };
        struct Step {
            const char *what;
            std::function<void()> act;
            QColor c;
        } steps[] = {
            {"up", [] {}, Qt::red},
            {"outside the hit area", [&] { p.pointerMove({75, 20}); }, Qt::red},
            {"over", [&] { p.pointerMove({20, 20}); }, Qt::green},
            {"down", [&] { p.pointerPress({20, 20}); }, Qt::blue},
            {"released", [&] { p.pointerRelease({20, 20}); }, Qt::green},
            {"left", [&] { p.pointerLeave(); }, Qt::red},
        };
        for (const auto &s : steps) {
            s.act();
            EXPECT_TRUE(near(colour(), s.c, 4)) << s.what << " DefineButton" << version;
        }
        EXPECT_GE(updates, 4);
    }
}

namespace {

// One placement of a canvas frame: what a PlaceObject3 gives a depth.
struct Placed {
    int depth;
    int charId;
    int tx, ty;
    double sx = 1;
    const char *name = nullptr;
    int clipDepth = 0;
    int blend = 0;
    bool blurred = false;
    bool cached = false;
};

// A one-frame movie as the canvas writes one: shapes 1 and 2 (shape 2 of
// the colour given), a sprite 3 showing shape 1, then the placements.
QByteArray canvasFrame(const QVector<Placed> &placed, QColor second = Qt::blue)
{
    QByteArray tags = background(Qt::white) + rectShape(1, Qt::red, 0, 0, 400, 300) +
                      rectShape(2, second, 0, 0, 300, 500) + sprite(3, 1, place(1, 1) + showFrame());
    // A blur of 4 pixels each way, one pass.
    const QByteArray blur("\x01\x01\x00\x00\x04\x00\x00\x00\x04\x00\x08", 11);
    for (const Placed &p : placed) {
        Place3 m;
        m.depth = p.depth;
        m.charId = p.charId;
        m.tx = p.tx;
        m.ty = p.ty;
        m.sx = p.sx;
        m.name = p.name;
        m.clipDepth = p.clipDepth;
        m.blend = p.blend;
        m.cacheAsBitmap = p.cached;
        if (p.blurred)
            m.filters = blur;
        tags += m.bytes();
    }
    return movie(tags + showFrame(), 2000, 2000, 1, 8);
}

// The display lists of two players hold the same items, placed alike.
void expectSameList(const SwfPlayer &stepped, const SwfPlayer &fresh, int step)
{
    const auto &a = stepped.rootInstance()->items, &b = fresh.rootInstance()->items;
    ASSERT_EQ(a.size(), b.size()) << "step " << step;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        const SwfDisplayItem &x = i->second, &y = j->second;
        EXPECT_EQ(i->first, j->first) << "step " << step;
        EXPECT_EQ(x.depth, y.depth) << "step " << step;
        EXPECT_EQ(x.charId, y.charId) << "step " << step;
        EXPECT_EQ(x.character, stepped.parsedMovie()->character(x.charId)) << "step " << step;
        EXPECT_EQ(x.matrix, y.matrix) << "step " << step;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(x.cx.mult[k], y.cx.mult[k]) << "step " << step;
            EXPECT_EQ(x.cx.add[k], y.cx.add[k]) << "step " << step;
        }
        EXPECT_EQ(x.ratio, y.ratio) << "step " << step;
        EXPECT_EQ(x.name, y.name) << "step " << step;
        EXPECT_EQ(x.clipDepth, y.clipDepth) << "step " << step;
        EXPECT_EQ(x.blendMode, y.blendMode) << "step " << step;
        EXPECT_EQ(x.filters.size(), y.filters.size()) << "step " << step;
        EXPECT_EQ(x.cacheAsBitmap, y.cacheAsBitmap) << "step " << step;
        EXPECT_EQ(x.visible, y.visible) << "step " << step;
        EXPECT_EQ(x.placedAt, y.placedAt) << "step " << step;
        EXPECT_EQ(bool(x.children), bool(y.children)) << "step " << step;
    }
}

} // namespace

// The canvas steps from frame to frame by movies written over each other:
// a movie placing plain shapes at the very depths of the one shown is laid
// onto the display list shown, any other is set up anew,
// and either way the player shows what a new player shows of that movie.
TEST(SwfPlayer, AStepOntoTheDepthsShownShowsWhatAFreshLoadShows)
{
    struct Step {
        QVector<Placed> placed;
        QColor second;
        bool kept; // the display list shown takes the placements, not set up anew
    };
    const QVector<Step> steps{
        {{{1, 1, 0, 0}, {2, 2, 500, 200}}, Qt::blue, false}, // the first movie
        {{{1, 1, 40, 10}, {2, 2, 460, 260, 1.5}}, Qt::blue, true},
        {{{1, 2, 40, 10}, {2, 1, 300, 300}}, Qt::blue, true},         // the depths swap their shapes
        {{{2, 1, 80, 20, 1, "named"}, {1, 2, 0, 0}}, Qt::blue, true}, // in another order, one named
        {{{1, 1, 80, 20, 1, nullptr, 2}, {2, 2, 100, 100}}, Qt::blue, true}, // a mask
        {{{1, 1, 80, 20}, {2, 2, 100, 100, 1, nullptr, 0, 3}}, Qt::blue, true}, // a blend mode
        {{{1, 1, 90, 20, 1, nullptr, 0, 0, true}, {2, 2, 100, 100}}, Qt::blue, true}, // a filter
        {{{1, 1, 90, 20, 1, nullptr, 0, 0, false, true}, {2, 2, 100, 100}}, Qt::green, true}, // a new shape 2
        {{{1, 1, 90, 20}, {2, 2, 100, 100}, {3, 2, 700, 700}}, Qt::green, false}, // a depth more
        {{{1, 1, 90, 20}, {3, 2, 700, 700}}, Qt::green, false},                    // another depth
        {{{1, 1, 90, 20}, {3, 3, 700, 700}}, Qt::green, false},                    // a sprite
        {{{1, 1, 60, 20}, {3, 3, 600, 700}}, Qt::green, false},                    // still a sprite
        {{{1, 1, 60, 20}, {3, 2, 600, 700}}, Qt::green, false},                    // the sprite goes
        {{{1, 1, 30, 20}, {3, 2, 500, 700}}, Qt::green, true},
        {{}, Qt::green, false},                                                    // nothing placed
        {{}, Qt::green, true},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("_edit.swf");
    SwfPlayer stepped;
    stepped.setSoundEnabled(false);
    for (int i = 0; i < steps.size(); ++i) {
        const QByteArray bytes = canvasFrame(steps[i].placed, steps[i].second);
        write(path, bytes);
        const quint64 setUps = stepped.setUps();
        stepped.setMovie(path, bytes);
        stepped.stop();
        ASSERT_TRUE(stepped.isLoaded()) << stepped.lastError().toStdString();
        EXPECT_EQ(stepped.setUps() - setUps, steps[i].kept ? 0u : 1u) << "step " << i;
        EXPECT_EQ(stepped.movie(), path);
        EXPECT_EQ(stepped.parsedMovie()->url, QStringLiteral("file:///_edit.swf"));
        EXPECT_EQ(stepped.parsedMovie()->fileBytes, bytes.size());
        SwfPlayer fresh;
        fresh.setSoundEnabled(false);
        fresh.setMovie(path);
        fresh.stop();
        ASSERT_TRUE(fresh.isLoaded()) << fresh.lastError().toStdString();
        expectSameList(stepped, fresh, i);
        EXPECT_EQ(stepped.isPlaying(), fresh.isPlaying()) << "step " << i;
        EXPECT_EQ(stepped.frameNum(), fresh.frameNum()) << "step " << i;
        EXPECT_EQ(stepped.renderImage(), fresh.renderImage()) << "step " << i;
    }
}
