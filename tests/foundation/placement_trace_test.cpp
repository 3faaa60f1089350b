#include "foundation/AppIniTestFolder.h"
#include "foundation/LoadedForms.h"
#include "foundation/SettingsStore.h"
#include "foundation/TraceLog.h"
#include "foundation/WindowPlacement.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

// Both geometry setters store the rectangle the same way, so only the recorded calls reveal which
// one a restore chose.
struct FakeWindow : PlacementWindow {
    QRect rect{100, 50, 640, 480};
    bool maximized = false;
    QSize screen{1280, 1024};
    std::vector<QString> calls;

    QRect normalGeometry() const override { return rect; }
    bool isMaximized() const override { return maximized; }
    QSize screenSize() const override { return screen; }
    void setNormalGeometry(const QRect &r) override
    {
        calls.push_back(QStringLiteral("geometry"));
        rect = r;
    }
    // Placed by its frame: the title bar begins at the corner.
    void setFrameGeometry(const QRect &r) override
    {
        calls.push_back(QStringLiteral("frame"));
        rect = r;
    }
    // Looks at the first call only, so a later maximise does not change the answer; a window that
    // was never touched gives false.
    bool placedByFrame() const { return !calls.empty() && calls.front() == QLatin1String("frame"); }
    void showMaximized() override
    {
        calls.push_back(QStringLiteral("maximise"));
        maximized = true;
    }
};

using Placement = vantor::testing::AppIniTestFolder;

} // namespace

TEST_F(Placement, AMaximisedWindowStoresItsNormalRectangleAndComesBackMaximised)
{
    FakeWindow main;
    main.rect = QRect(10, 20, 800, 600);
    main.maximized = true;
    SaveWindowPlacement(main, QStringLiteral("Window"), true);
    // The stored right and bottom are position plus size, 10 + 800 = 810 and 20 + 600 = 620,
    // whereas QRect::right() would give 809.
    EXPECT_EQ(bytes(), QByteArray("[Window]\r\nleft=10\r\ntop=20\r\nright=810\r\nbottom=620\r\nzoomed=1\r\n"));

    FakeWindow again;
    // The lower-case name must still find the section saved as "Window".
    RestoreWindowPlacement(again, QStringLiteral("window"));
    EXPECT_EQ(again.rect, QRect(10, 20, 800, 600));
    // The normal rectangle has to be set before maximising, so the order of the calls is compared
    // too.
    EXPECT_EQ(again.calls, (std::vector<QString>{QStringLiteral("geometry"), QStringLiteral("maximise")}));
}

TEST_F(Placement, TheSymbolListNeverStoresZoomed)
{
    FakeWindow list;
    list.maximized = true;
    // The false argument keeps zoomed at 0 although the window is maximised.
    SaveWindowPlacement(list, QStringLiteral("SymbolList"), false);
    FakeWindow again;
    RestoreWindowPlacement(again, QStringLiteral("SymbolList"));
    EXPECT_FALSE(again.maximized);
    EXPECT_TRUE(bytes().contains("zoomed=0\r\n"));
}

TEST_F(Placement, StoredRectanglesAreRestoredByTheOffScreenRule)
{
    // A window the restore moves is placed by its frame, so that its title
    // bar lies on the screen; one put back where it was, by its inside.
    struct Case {
        const char *what;
        // A missing key falls back to the matching edge of the window as it stands: with only
        // left=30, the right edge stays 100 + 640 = 740 and the width becomes 710.
        QByteArray section;
        // Just past the edge, a window is pushed back by its size: left 1280 and width 100 give
        // 1280 - 100 = 1180. Further out, as with left 5000, both coordinates go to 0, even if the
        // other one was fine. With right not above left and bottom not above top, the position is
        // kept and the current 640 by 480 is used.
        QRect want;
        // A stored zoomed=2 counts as maximised, not just 1.
        bool maximised;
        bool byFrame;
    } cases[] = {
        {"no section: where it is", "", QRect(100, 50, 640, 480), false, false},
        {"left beyond the screen", "left=5000\r\ntop=10\r\nright=5300\r\nbottom=210\r\n", QRect(0, 0, 300, 200), false, true},
        {"top beyond the screen", "left=10\r\ntop=1100\r\nright=310\r\nbottom=1300\r\n", QRect(0, 0, 300, 200), false, true},
        {"off the screen edge comes inside", "left=1280\r\ntop=1024\r\nright=1380\r\nbottom=1124\r\n", QRect(1180, 924, 100, 100), false, true},
        {"negative comes inside", "left=-50\r\ntop=-20\r\nright=250\r\nbottom=180\r\n", QRect(0, 0, 300, 200), false, true},
        {"larger than the screen shrinks", "left=10\r\ntop=10\r\nright=3010\r\nbottom=2010\r\n", QRect(0, 0, 1280, 1024), false, true},
        {"larger, at the corner, shrinks in place", "left=0\r\ntop=0\r\nright=3000\r\nbottom=2000\r\n", QRect(0, 0, 1280, 1024), false, false},
        {"only some keys", "left=30\r\nzoomed=2\r\n", QRect(30, 50, 740 - 30, 480), true, false},
        {"inside out keeps the size", "left=500\r\ntop=400\r\nright=100\r\nbottom=400\r\n", QRect(500, 400, 640, 480), false, false},
        {"garbage reads as 0", "left=x\r\ntop=y\r\nright=300\r\nbottom=200\r\n", QRect(0, 0, 300, 200), false, false},
    };
    for (const Case &c : cases) {
        put("[PreView]\r\n" + c.section);
        // A fresh window for each case supplies the default edges and an empty call list.
        FakeWindow w;
        RestoreWindowPlacement(w, QStringLiteral("PreView"));
        EXPECT_EQ(w.rect, c.want) << c.what;
        EXPECT_EQ(w.maximized, c.maximised) << c.what;
        EXPECT_EQ(w.placedByFrame(), c.byFrame) << c.what;
    }
}

TEST_F(Placement, AWindowOnASecondScreenStaysThereAndOneOnAGoneScreenComesBack)
{
    struct TwoScreens : FakeWindow {
        // The second screen lies left of the first, so negative coordinates from -1920 up to 0 are
        // visible here.
        std::vector<QRect> screenAreas() const override { return {QRect(0, 0, 1280, 1024), QRect(-1920, 0, 1920, 1080)}; }
    };
    put("[Window]\r\nleft=-1800\r\ntop=100\r\nright=-1000\r\nbottom=700\r\n");
    TwoScreens two;
    RestoreWindowPlacement(two, QStringLiteral("Window"));
    EXPECT_EQ(two.rect, QRect(-1800, 100, 800, 600));
    FakeWindow one;
    RestoreWindowPlacement(one, QStringLiteral("Window"));
    // Without that screen, left -1800 is pulled to 0, while top 100 already fits and stays.
    EXPECT_EQ(one.rect, QRect(0, 100, 800, 600));
}

TEST(LoadedForms, AreKnownByNameUntilTheLastOneUnloads)
{
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmTrace")));
    RegisterLoadedForm(QStringLiteral("frmTrace"));
    // The second registration raises the count to two, so the form must survive one unregister.
    RegisterLoadedForm(QStringLiteral("frmTrace"));
    // Lookup ignores case, and so does the unregister below.
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("FRMTRACE")));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmPreView")));
    UnregisterLoadedForm(QStringLiteral("frmtrace"));
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("frmTrace")));
    UnregisterLoadedForm(QStringLiteral("frmTrace"));
    UnregisterLoadedForm(QStringLiteral("frmTrace")); // one too many is harmless
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmTrace")));
}

namespace {
// Keeps the two routes apart: single lines arrive in appended, whole-log replacements in replaced.
struct RecordingTraceView : TraceView {
    std::vector<QString> appended, replaced;
    void appendTraceText(const QString &text) override { appended.push_back(text); }
    void TraceLog(const QString &text) override { replaced.push_back(text); }
};

struct TraceFixture : ::testing::Test {
    void SetUp() override { InitTraceLog(); }
    void TearDown() override
    {
        // The views are locals of the test bodies and are already gone here, so the log must drop
        // its pointer before anything else is traced.
        setTraceView(nullptr);
        InitTraceLog();
    }
};
using Trace = TraceFixture;
} // namespace

TEST_F(Trace, LinesStartWithCrLfAndGoToAnOpenWindow)
{
    AppendTraceText(QStringLiteral("closed"));
    RecordingTraceView view;
    setTraceView(&view);
    AppendTraceText(QStringLiteral("open"));
    EXPECT_EQ(GetTraceText(), QStringLiteral("\r\nclosed\r\nopen"));
    // Text traced before the view was attached stays in the buffer and is not replayed to it.
    EXPECT_EQ(view.appended, std::vector<QString>{QStringLiteral("\r\nopen")});
    EXPECT_TRUE(view.replaced.empty());
}

TEST_F(Trace, TheAppendThatReaches2049CharactersHandsTheBufferOverAndSwitches)
{
    RecordingTraceView view;
    setTraceView(&view);
    const QString line(98, QLatin1Char('x')); // 100 characters with CR LF
    for (int i = 0; i < 20; ++i)
        AppendTraceText(line);
    // Twenty lines make 2000 characters, and 46 plus CR LF adds 48.
    AppendTraceText(QString(46, QLatin1Char('y'))); // 2048 characters: still below
    EXPECT_TRUE(view.replaced.empty());
    EXPECT_EQ(view.appended.size(), 21u);
    const QString first = GetTraceText();
    ASSERT_EQ(first.size(), 2048);

    AppendTraceText(QStringLiteral("z")); // 2051: over
    ASSERT_EQ(view.replaced.size(), 1u);
    EXPECT_EQ(view.replaced[0], first + QStringLiteral("\r\nz"));
    // The append that crosses the limit reaches the view as one full replacement and not also as
    // an append, so the count stays at 21.
    EXPECT_EQ(view.appended.size(), 21u);
    EXPECT_EQ(GetTraceText(), first + QStringLiteral("\r\nz"));

    AppendTraceText(QStringLiteral("next"));
    // The text returned is the handed-over buffer followed by the new one.
    EXPECT_EQ(GetTraceText(), first + QStringLiteral("\r\nz\r\nnext"));
    EXPECT_EQ(view.appended.back(), QStringLiteral("\r\nnext"));

    // The next switch drops the oldest buffer.
    for (int i = 0; i < 21; ++i)
        AppendTraceText(line);
    // The new buffer holds 6 characters from "next"; twenty lines bring it to 2006 and the
    // twenty-first to 2106, so only the last append switches.
    ASSERT_EQ(view.replaced.size(), 2u);
    EXPECT_TRUE(GetTraceText().startsWith(QStringLiteral("\r\nnext")));
    EXPECT_FALSE(GetTraceText().contains(QLatin1Char('z')));
}

TEST_F(Trace, AClosedWindowOnlyBuffers)
{
    for (int i = 0; i < 30; ++i)
        AppendTraceText(QString(98, QLatin1Char('a' + i % 26)));
    const QString text = GetTraceText();
    // The first 21 lines fill one buffer to 2100 and trigger the switch; the other nine put 900 in
    // the next. With a single switch nothing has been dropped, so the first line is still there.
    EXPECT_EQ(text.size(), 2100 + 900);
    EXPECT_TRUE(text.startsWith(QStringLiteral("\r\naaa")));
}
