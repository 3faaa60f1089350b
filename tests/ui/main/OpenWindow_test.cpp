// A project opened from the File menu in the started window: what the window
// shows once it has drawn (caption, the timeline's layer rows, the canvas's
// picture, the library), and that opening draws each part of the window
// once, when the event loop draws, not again and again while it opens.
#include "GeneratedTimeline.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "WaitFor.h"
#include "ui/MenuPath.h"

#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "project/ProjectFile.h"
#include "project/ProjectState.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/library/frmSymbolList.h"

#include <QApplication>
#include <algorithm>
#include <QFile>
#include <QMap>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTest>

using namespace vantor;
using vantor::testing::chooseMenu;
using vantor::testing::RecordingShellWindowTest;

namespace {

constexpr int Symbols = 12, Layers = 24, Frames = 120, Span = 10;
int rectWidth(int s) { return 20 + s % 7; }
int rectHeight(int s) { return 12 + s % 5; }

// The paint events each widget of the window receives and the pixels they
// draw, by the widget's object name (unnamed widgets by their class).
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget &window) : m_window(&window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int of(const QString &name) const { return m_counts.value(name); }
    qint64 pixelsOf(const QString &name) const { return m_pixels.value(name); }
    const QMap<QString, qint64> &pixels() const { return m_pixels; }
    // The size of the widget of that name, in pixels.
    qint64 areaOf(const QString &name) const { return m_areas.value(name); }
    void clear()
    {
        m_counts.clear();
        m_pixels.clear();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (m_window && widget->window() == m_window) {
                const QString name = widget->objectName().isEmpty()
                                         ? QString::fromLatin1(widget->metaObject()->className())
                                         : widget->objectName();
                ++m_counts[name];
                qint64 drawn = 0;
                for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                    drawn += qint64(r.width()) * r.height();
                m_pixels[name] += drawn;
                m_areas[name] = std::max(m_areas.value(name), qint64(widget->width()) * widget->height());
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QMap<QString, int> m_counts;
    QMap<QString, qint64> m_pixels;
    QMap<QString, qint64> m_areas;
};

class OpenWindowTest : public RecordingShellWindowTest {
protected:
    // The generated timeline saved as a project, each symbol's picture read
    // from a file of its own when it opens.
    QString saveGenerated()
    {
        const vantor::testing::GeneratedTimeline made =
            vantor::testing::generateTimeline({Symbols, Layers, Frames, Span, true, rectWidth, rectHeight});
        ProjectState project;
        project.setColSymbol(std::make_shared<SymbolCollection>(made.library));
        project.setColMainLayer(std::make_shared<LayerCollection>(made.layers));
        project.setMainWidth(550);
        project.setMainHeight(400);
        EXPECT_TRUE(QFile::copy(QStringLiteral(VANTOR_TEST_DATA "/authoring/box.svg"), file("box.svg")));
        for (int s = 1; s <= made.library.Count(); ++s)
            AsSymbolData(made.library.Item(s))->setFilePathName(QStringLiteral(".\\box.svg"));
        const QString path = file("generated.vpj");
        EXPECT_TRUE(SaveProjectFile(project, toStoredPath(path)));
        return path;
    }

    // Opens path from the File menu as a person does, and lets the window draw.
    void openFromMenu(frmMain &w, const QString &path)
    {
        answer(path);
        ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "プロジェクトを開く(O)"}));
        QApplication::processEvents();
    }

    frmMain &startAtBenchSize()
    {
        frmMain &w = start();
        w.resize(1024, 768);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents();
        return w;
    }

    // Opens the generated project from the menu and checks what it draws.
    void opensDrawingEachPartOnce();

    // The texts of the library grid's rows, as the grid shows them.
    static QStringList libraryTexts(frmMain &w)
    {
        QStringList texts;
        const clsFlexGrid &g = w.symbolList()->FgrdSymbol();
        for (qint32 r = 0; r < g.Rows(); ++r)
            for (qint32 c = 0; c < g.ColCount(); ++c)
                texts << g.TextMatrix(r, c);
        return texts;
    }

    // The distinct colours of a picture.
    static QSet<QRgb> coloursOf(const QImage &picture)
    {
        QSet<QRgb> colours;
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                colours.insert(rgb.pixel(x, y) & 0xFFFFFF);
        return colours;
    }
};

} // namespace

TEST_F(OpenWindowTest, TheOpenedProjectIsShownOnceTheWindowHasDrawn)
{
    const QString path = saveGenerated();
    frmMain &w = startAtBenchSize();
    screenshot(w, QStringLiteral("open-window-before"));
    const QSet<QRgb> emptyCanvas = coloursOf(w.picCanvas()->grab().toImage());
    openFromMenu(w, path);
    EXPECT_TRUE(sink->entries.empty());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vantor [") + path + QLatin1Char(']'));
    EXPECT_EQ(w.colEditLayer()->Count(), Layers);
    // The canvas shows the first frame's rectangles: colours the empty stage had not.
    const QSet<QRgb> canvas = coloursOf(w.picCanvas()->grab().toImage());
    EXPECT_GT(canvas.size(), emptyCanvas.size() + 2);
    // The library lists the symbols.
    const QStringList library = libraryTexts(w);
    EXPECT_GE(w.symbolList()->FgrdSymbol().Rows(), Symbols);
    EXPECT_FALSE(library.isEmpty());
    screenshot(w, QStringLiteral("open-window-after"));
}

// The canvas is drawn once, when the window draws: not also while its movie
// is compiled. No other part of the window draws more pixels than it has,
// beyond what choosing Open and cancelling the dialog draws (the menu).
void OpenWindowTest::opensDrawingEachPartOnce()
{
    const QString path = saveGenerated();
    frmMain &w = startAtBenchSize();
    PaintCounter paints(w);
    // The dialog cancelled: what the menu alone draws.
    ASSERT_TRUE(chooseMenu(w, {"ファイル(F)", "プロジェクトを開く(O)"}));
    QApplication::processEvents();
    ASSERT_EQ(w.windowTitle(), frmMain::MainCaption());
    const QMap<QString, qint64> menuAlone = paints.pixels();
    paints.clear();
    openFromMenu(w, path);
    ASSERT_EQ(w.windowTitle(), QStringLiteral("Vantor [") + path + QLatin1Char(']'));
    EXPECT_EQ(paints.of(QStringLiteral("picCanvas")), 1);
    EXPECT_EQ(paints.of(QStringLiteral("picCanvasProgress")), 1);
    for (const char *part : {"picCanvas", "picDataTbl", "picTimeLine", "picFgrdSymbol", "picSymbol"})
        EXPECT_GT(paints.pixelsOf(QString::fromLatin1(part)), 0) << part;
    for (auto it = paints.pixels().begin(); it != paints.pixels().end(); ++it)
        EXPECT_LE(it.value(), menuAlone.value(it.key()) + paints.areaOf(it.key())) << qPrintable(it.key());
}

TEST_F(OpenWindowTest, OpeningDrawsEachPartOfTheWindowOnce)
{
    opensDrawingEachPartOnce();
}

// The same in a real window, with a window manager.
TEST_F(OpenWindowTest, XvfbOpeningDrawsEachPartOfTheWindowOnce)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    opensDrawingEachPartOnce();
    if (HasFailure())
        return;
    // What the screen shows is the window's picture as it draws itself,
    // pixel for pixel.
    frmMain &w = *window;
    QImage screen;
    const QImage drawn = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(vantor::test::waitFor([&] {
        QApplication::processEvents();
        screen = w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        return screen == drawn;
    })) << "the screen differs from the window's picture";
    screen.save(QStringLiteral(VANTOR_BINARY_DIR "/screenshots/main/open-window-xvfb.png"));
}
