// Where the main window's parts and windows land as a user sees them: every
// control of each docked key-frame panel inside the key-frame area at the
// design size and at a large size, the floating windows' first places
// inside the screen and off the main window's menu bar, the Symbol menu
// holding the library's object menu, the status bar drawing the progress
// of authoring and the previews, Tab through the number boxes of the
// docked panels and the key-frame strip, and a main window stored off the
// screen opening with its title bar on it.
#include "TimelineFixture.h"
#include "ui/UserActs.h"
#include "ui/XServer.h"
#include "StatusBarWatch.h"

#include "model/library/clsPropertySound.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjSound.h"
#include "ui/NumberBoxTabbing.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/WidgetPlacement.h"
#include "ui/library/frmSymbolList.h"
#include "ui/main/MainMenus.h"
#include "ui/options/PreviewWindowCommands.h"
#include "ui/options/frmPreView.h"
#include "ui/options/frmTrace.h"
#include "ui/panels/FramePanels.h"
#include "ui/panels/frmFrameAction.h"
#include "ui/panels/frmFrameSound.h"
#include "ui/script/ScriptEditorCommands.h"
#include "ui/script/frmScriptEditor.h"
#include "ui/shell/FramePanel.h"
#include "ui/shell/WindowCommands.h"
#include "WaitFor.h"
#include "WaveFile.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace vantor;
using vantor::testing::TimelineWindowTest;

namespace {

const QString ShotFolder = QStringLiteral("/tmp/shots/w56a");

void saveShot(QWidget &w, const QString &name)
{
    // Creating a folder that already exists succeeds, so each call may do it. The result of saving
    // is not checked: the pictures are for looking at and decide no test.
    QDir().mkpath(ShotFolder);
    w.grab().save(ShotFolder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class WindowPlacement : public TimelineWindowTest {
protected:
    // The panels are loaded before a test calls start(), so that framePanel() has them to hand out
    // once a layer is selected.
    void SetUp() override
    {
        TimelineWindowTest::SetUp();
        loadFramePanels();
    }

    // An item of the layer table's menu, which a right click on the current
    // layer's row pops up.
    void chooseInLayerMenu(const QString &caption)
    {
        // The click needs a row number but the window gives the current layer as an object, so the
        // row is found by comparing pointers. The loop ends at the first match, and 0 means there
        // was none.
        const auto &layers = *window->colEditLayer();
        qint32 row = 0;
        for (qint32 i = 1; i <= layers.Count() && !row; ++i)
            if (layers.Item(i) == window->EditLayer())
                row = i;
        // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
        // function that returns void.
        ASSERT_GT(row, 0) << "no current layer";
        QTest::mouseClick(window->picDataTbl(), Qt::RightButton, {}, rowAt(row));
        ASSERT_TRUE(vantor::testing::chooseInMenu(window->menus().menu(QStringLiteral("mnuDataTbl")), {caption}));
    }

    // Adds the symbol to the library and then refreshes the window, which otherwise would not know
    // of it. The symbol is returned so that a test can place it on a layer.
    std::shared_ptr<clsSymbolData> addSymbol(qint32 type, qint32 id)
    {
        auto s = std::make_shared<clsSymbolData>();
        s->setEType(type);
        s->setID(id);
        window->project().colSymbol()->Add(s);
        window->RefreshFgrdSymbol();
        return s;
    }
    // A sound symbol of a silent WAVE file three seconds long (format 3,
    // uncompressed), which the sound panel can preview.
    std::shared_ptr<clsSymbolData> addWaveSymbol(qint32 id)
    {
        // Three seconds at 44100 samples a second are 132300 frames. The same numbers go into the
        // file and into the symbol below, so that the two agree.
        constexpr qint32 Rate = 44100, Frames = Rate * 3;
        const QString wave = dir.filePath(QStringLiteral("sound.wav"));
        vantor::testing::writeTestFile(wave, vantor::testing::silentWave(Frames, Rate));
        auto sound = addSymbol(SymbolTypeCode::Sound, id);
        auto property = sound->PropertyAs<clsPropertySound>();
        property->setEFormat(3);
        property->setSampleRate(Rate);
        property->setSamplesCount(Frames);
        // The path is converted to its stored form first, since that is what the symbol keeps.
        sound->setFilePathName(toStoredPath(wave));
        return sound;
    }
    std::shared_ptr<clsLayer> addLayer(const std::shared_ptr<TimelineSymbol> &symbol, const QString &name)
    {
        auto layer = std::make_shared<clsLayer>();
        layer->setSymbolData(symbol);
        layer->setLayerName(name);
        // Add returns the index of the span that starts at frame 1. With its end at 10 it covers
        // ten frames, and the tests reach it as Object(1).
        layer->Object(layer->Add(1))->setEndFrame(10);
        // Each layer goes in at row 1 and moves the earlier ones down. Row numbers therefore do
        // not last, and the tests hold on to the layer and ask rowOf for its row.
        window->colEditLayer()->Add(layer, QString(), 1);
        return layer;
    }
    // The row of the layer in the layer table (1 at the top).
    qint32 rowOf(const std::shared_ptr<clsLayer> &layer) const
    {
        // Compares the objects, not their names, and returns 0 for a layer that is not in the
        // timeline.
        const auto &layers = *window->colEditLayer();
        for (qint32 i = 1; i <= layers.Count(); ++i)
            if (layers.Item(i) == layer)
                return i;
        return 0;
    }
    void select(const std::shared_ptr<clsLayer> &layer)
    {
        // Both ends of the frame selection are set to 1 before the row changes, so the panel shows
        // the span at frame 1 and no range is left over from an earlier selection.
        window->state().SelFrame1 = 1;
        window->state().SelFrame2 = 1;
        window->ChangeSelectIndex(rowOf(layer), 1, 1);
        // Pending events are handled here so that docking and layout are done before a test
        // measures the panel.
        QApplication::processEvents();
    }
    // Every shown control of the docked panel that lies outside the
    // key-frame area, by name.
    QStringList outside(FramePanelKind kind) const
    {
        // Returns an empty list when everything lies inside; each entry otherwise names a control
        // with its position and size and the height of the area, which is enough to find it from
        // the test's message.
        QWidget *area = window->picEditFrame();
        QWidget *edit = framePanel(kind)->fraEdit();
        QStringList out;
        // A panel that is not docked is reported as an entry of its own. An empty list would read
        // as success although nothing had been measured.
        if (edit->parentWidget() != area)
            return {QStringLiteral("not docked")};
        const QRect visible = area->rect();
        // The search goes through all levels, so controls inside frames are measured too. Hidden
        // controls are passed over, and so are windows of their own, whose place does not depend
        // on the area.
        for (QWidget *w : edit->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(window.get()) || w->isWindow())
                continue;
            // A nested control's position is relative to its direct parent, so it is mapped to the
            // area before the two rectangles are compared.
            const QRect r(w->mapTo(area, QPoint(0, 0)), w->size());
            // The whole rectangle has to fit; a control cut off at an edge counts as outside. One
            // without an object name is listed by its class.
            if (!visible.contains(r))
                out << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
                           + QStringLiteral(" at %1,%2 %3x%4 in %5")
                                 .arg(r.x())
                                 .arg(r.y())
                                 .arg(r.width())
                                 .arg(r.height())
                                 .arg(visible.height());
        }
        return out;
    }
    QWidget *labelWithText(QWidget *in, const QString &text) const
    {
        // The text has to match exactly, including the full-width colon, and null is returned when
        // no label has it.
        for (QLabel *l : in->findChildren<QLabel *>())
            if (l->text() == text)
                return l;
        return nullptr;
    }
};

} // namespace

TEST_F(WindowPlacement, EveryDockedPanelControlLiesInsideTheKeyFrameAreaAtTheDesignAndALargeSize)
{
    frmMain &w = start();
    auto sound = addWaveSymbol(1);
    auto vector = addSymbol(SymbolTypeCode::Vector, 2);
    auto soundLayer = addLayer(sound, QStringLiteral("sound"));
    auto vectorLayer = addLayer(vector, QStringLiteral("vector"));
    chooseInLayerMenu(QStringLiteral("ラベルレイヤーを挿入(L)"));
    // The insertion makes the new layer the current one, so it is picked up at once, before the
    // next insertion changes the current layer again.
    const auto labelLayer = window->EditLayer();
    chooseInLayerMenu(QStringLiteral("アクションレイヤーを挿入(A)"));
    const auto actionLayer = window->EditLayer();
    const auto &layers = *window->colEditLayer();
    // Every other layer went in above the background, which is therefore the last row.
    const auto backgroundLayer = layers.Item(layers.Count());

    struct Panel {
        FramePanelKind kind;
        std::shared_ptr<clsLayer> layer;
        const char *name;
    } const panels[] = {
        {FramePanelKind::BackGround, backgroundLayer, "background"}, {FramePanelKind::Label, labelLayer, "label"},
        {FramePanelKind::Action, actionLayer, "action"},             {FramePanelKind::Sound, soundLayer, "sound"},
        {FramePanelKind::Bitmap, vectorLayer, "placed"},
    };
    int scriptHeight[2] = {0, 0};
    // The first size is the one the window opened with, read before any resizing.
    const QSize sizes[] = {w.size(), QSize(1280, 1000)};
    for (int s = 0; s < 2; ++s) {
        w.resize(sizes[s]);
        QApplication::processEvents();
        for (const Panel &p : panels) {
            ASSERT_TRUE(p.layer) << p.name;
            select(p.layer);
            // The list is compared as text with an empty string, so a failure prints the controls
            // that lie outside and not just their number.
            EXPECT_EQ(outside(p.kind).join(QStringLiteral("; ")).toStdString(), "") << p.name << " at " << sizes[s].width() << "x"
                                                      << sizes[s].height();
            saveShot(w, QStringLiteral("panel-%1-%2").arg(QString::fromLatin1(p.name)).arg(s ? "large" : "design"));
        }
        // The sound panel's last row and its preview button are shown inside.
        select(soundLayer);
        auto &soundPanel = *dynamic_cast<frmFrameSound *>(framePanel(FramePanelKind::Sound));
        QWidget *fadeOut = labelWithText(soundPanel.fraEdit(), QStringLiteral("フェードアウト："));
        ASSERT_TRUE(fadeOut);
        EXPECT_TRUE(fadeOut->isVisibleTo(&w));
        EXPECT_TRUE(soundPanel.cmdSoundPlay()->isVisibleTo(&w));
        EXPECT_EQ(soundPanel.cmdSoundPlay()->text(), QStringLiteral("＞"));
        select(actionLayer);
        auto &actionPanel = *dynamic_cast<frmFrameAction *>(framePanel(FramePanelKind::Action));
        // Kept for each size and compared after the loop: the larger window has to give the script
        // more than 100 pixels of extra height.
        scriptHeight[s] = actionPanel.lblScript()->height();
    }
    // The action panel's script grows with the window.
    EXPECT_GT(scriptHeight[1], scriptHeight[0] + 100);
}

TEST_F(WindowPlacement, TheSymbolMenuHoldsTheLibrarysObjectMenu)
{
    frmMain &w = start();
    QMenu *symbolMenu = w.menus().menu(QStringLiteral("mnuSymbol"));
    ASSERT_TRUE(symbolMenu);
    ASSERT_TRUE(w.symbolList());
    // Docked (as it starts), the library lies inside its panel.
    QWidget *list = w.symbolList();
    // The next check compares the list's geometry with its parent's rectangle, which only makes
    // sense while it is a child and not a window.
    ASSERT_FALSE(list->isWindow());
    EXPECT_TRUE(list->parentWidget()->rect().contains(list->geometry()))
        << list->x() << "," << list->y() << " in " << list->parentWidget()->width();
    QStringList items;
    // Anything after a tab in a menu text is the shortcut, so only the part before it is compared.
    // Separators become "-", which puts their places under test as well.
    for (QAction *a : symbolMenu->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text().section(QLatin1Char('\t'), 0, 0));
    EXPECT_EQ(items.join(QLatin1Char('|')).toStdString(),
              "レイヤーに追加(&L)|-|アイテムを追加(&I)|アイテムを複製(&C)|アイテムを削除(&D)|-|ファイルを開く(&O)|"
              "ファイルを編集(&E)|ディレクトリを開く(&D)|リロード(&R)|-|選択範囲を並び替え|ID編集(&I)|プロパティ(&P)");
    // Opened with an empty library, the items that need a symbol are off;
    // the add submenu is always there.
    auto enabled = [&] {
        QStringList on;
        // The menu is really opened from the menu bar, and the states are read while it is up.
        // ADD_FAILURE is used because an ASSERT cannot leave a lambda that returns a value.
        if (!vantor::testing::openFromMenuBar(w.menuBar(), symbolMenu)) {
            ADD_FAILURE() << "the symbol menu did not pop up from the menu bar";
            return on;
        }
        for (QAction *a : symbolMenu->actions())
            if (!a->isSeparator() && a->isEnabled())
                on << a->text().section(QLatin1Char('\t'), 0, 0);
        // Closed again before returning, because the lambda runs several times and each run opens
        // the menu anew.
        EXPECT_TRUE(vantor::testing::escapeMenu(symbolMenu));
        return on;
    };
    EXPECT_EQ(enabled().join(QLatin1Char('|')).toStdString(), "アイテムを追加(&I)|選択範囲を並び替え");
    addSymbol(SymbolTypeCode::Sprite, 1);
    // The single sprite added above is enough to turn on the items that work on a symbol.
    EXPECT_TRUE(enabled().contains(QStringLiteral("プロパティ(&P)")));
    EXPECT_TRUE(enabled().contains(QStringLiteral("アイテムを複製(&C)")));
}

TEST_F(WindowPlacement, XvfbTheSymbolMenuOpensFromTheMenuBar)
{
    // The test clicks in real windows and grabs the screen, so it is skipped on other Qt
    // platforms.
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    frmMain &w = start();
    addSymbol(SymbolTypeCode::Sprite, 1);
    vantor::testing::activate(w);
    QMenuBar *bar = w.menuBar();
    QMenu *symbolMenu = w.menus().menu(QStringLiteral("mnuSymbol"));
    // The menu's title has no widget of its own; its place is asked of the bar, and the click goes
    // to the middle of it.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(symbolMenu->menuAction()).center());
    // The menu is mapped by the X server some time later, so the test waits up to three seconds
    // for it and then for its first exposure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return symbolMenu->isVisible(); }, 3000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(symbolMenu));
    QApplication::processEvents();
    if (QScreen *screen = w.screen())
        screen->grabWindow(0).save(ShotFolder + QStringLiteral("/symbol-menu.png"));
    QAction *copy = nullptr;
    // Compared by its beginning, since the mnemonic and perhaps a shortcut follow the caption.
    for (QAction *a : symbolMenu->actions())
        if (a->text().startsWith(QStringLiteral("アイテムを複製")))
            copy = a;
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isEnabled());
    // A click on the item runs the library's command: the sprite is copied.
    QTest::mouseClick(symbolMenu, Qt::LeftButton, {}, symbolMenu->actionGeometry(copy).center());
    // The library held one sprite, so a count of 2 shows that the click reached the command and
    // that it ran.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.project().colSymbol()->Count() == 2; }, 3000));
}

TEST_F(WindowPlacement, XvfbFloatingWindowsFirstOpenInsideTheScreenOffTheMenuBar)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    // Makes the library a floating window from the start, so that it can be checked with the other
    // three.
    putIni("[SymbolList]\r\nDocking=0\r\n");
    // The menu items open their windows through registered commands, so these have to be in place
    // before the menus are used.
    RegisterPreviewWindowCommands();
    RegisterScriptEditorCommands();
    frmMain &w = start();
    // A stage larger than the preview's first size: the window grows to it.
    w.project().setMainWidth(1100);
    w.project().setMainHeight(800);
    // The project's size and the canvas are set separately, and both have to be 1100 by 800 before
    // the preview opens.
    w.SetCanvasSize(1100, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    vantor::testing::activate(w);
    ASSERT_TRUE(vantor::testing::chooseMenu(w, {"ウィンドウ(W)", "トレース(T)"}));
    ASSERT_TRUE(vantor::testing::chooseMenu(w, {"ウィンドウ(W)", "プレビュー(P)"}));
    ASSERT_TRUE(vantor::testing::chooseMenu(w, {"編集(E)", "スクリプトエディタ(E)"}));
    QApplication::processEvents();

    // The menu bar is put into screen coordinates, the same ones that the frames of the floating
    // windows use.
    const QRect bar(w.menuBar()->mapToGlobal(QPoint(0, 0)), w.menuBar()->size());
    // The available area leaves out space the desktop reserves, such as a task bar.
    const QRect screen = w.screen()->availableGeometry();
    struct Shown {
        const char *name;
        QWidget *window;
    } const shown[] = {
        {"trace", frmTrace::loaded()},
        {"preview", frmPreView::kept()},
        {"script editor", frmScriptEditor::loaded()},
        {"library", w.symbolList()},
    };
    for (const Shown &s : shown) {
        ASSERT_TRUE(s.window) << s.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return s.window->isVisible(); }, 3000));
        // The frame includes the title bar, which must neither leave the screen nor cover the menu
        // bar.
        const QRect r = s.window->frameGeometry();
        EXPECT_TRUE(screen.contains(r)) << s.name << " at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                        << r.height();
        EXPECT_FALSE(r.intersects(bar)) << s.name << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << "; menu bar at " << bar.x() << "," << bar.y() << " " << bar.width() << "x" << bar.height();
    }
    QDir().mkpath(ShotFolder);
    w.screen()->grabWindow(0).save(ShotFolder + QStringLiteral("/floating-windows.png"));
    // These windows are reached through functions of their own and not through the main window, so
    // the test clears them away itself. Deleting a null pointer does nothing.
    delete frmScriptEditor::loaded();
    for (QWidget *kept : {static_cast<QWidget *>(frmTrace::loaded()), static_cast<QWidget *>(frmPreView::kept())})
        if (kept)
            kept->close();
    // The commands are registered outside the window and would stay for the tests that follow, so
    // empty ones take their place.
    for (const char *name : {"mnuPreView", "mnuTraceShow", "mnuScriptEditor", "mnuEditScriptKeyword", "mnuSnippet"})
        registerWindowCommand(QString::fromLatin1(name), {});
}

TEST_F(WindowPlacement, AuthoringAndThePreviewDrawTheirProgressInTheStatusBar)
{
    frmMain &w = start();
    // A sprite on a layer gives the authoring something to work through.
    auto sprite = addSymbol(SymbolTypeCode::Sprite, 1);
    addLayer(sprite, QStringLiteral("s"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Set up before the preview is made, because it can only count the paintings that happen while
    // it exists.
    vantor::testing::ProgressBarWatch watch(w.picStatus());
    ASSERT_FALSE(w.MkPreviewSWF().isEmpty());
    EXPECT_GT(watch.barPaints(), 0);
    // The end shows the time it took.
    EXPECT_TRUE(w.statusText().endsWith(QStringLiteral(" ms")));
}

TEST_F(WindowPlacement, XvfbTabAndShiftTabThroughTheNumberBoxesOfEveryDockedPanel)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    frmMain &w = start();
    auto sound = addWaveSymbol(1);
    auto vector = addSymbol(SymbolTypeCode::Vector, 2);
    auto soundLayer = addLayer(sound, QStringLiteral("sound"));
    auto vectorLayer = addLayer(vector, QStringLiteral("vector"));
    const auto &layers = *window->colEditLayer();
    const auto backgroundLayer = layers.Item(layers.Count());
    w.resize(1280, 1000);
    QApplication::processEvents();

    struct Row {
        std::shared_ptr<clsLayer> layer;
        // A case names a box, a value to enter and a second value. The checks below find the first
        // one in the model, so 300 for txtR or 0 for txtFrameCnt must not have been kept.
        std::vector<vantor::testing::NumberBoxCase> boxes;
        const char *name;
    } const rows[] = {
        {backgroundLayer, {{"txtR", "10", "300"}, {"txtG", "20", "256"}, {"txtB", "30", "999"}}, "background"},
        {soundLayer, {{"txtSoundLoop", "3", "70000"}, {"txtSoundVolumeL", "50", "101"}}, "sound"},
        {vectorLayer,
         {{"txtX", "12.5", "10001"}, {"txtScaleX", "2", "20000"}, {"txtSkewX", "10", "90"}, {"txtFrameCnt", "5", "0"}},
         "placed object"},
    };
    for (const Row &r : rows) {
        // The boxes belong to the panel of the selected layer, so the layer has to be selected
        // before they can be tabbed through.
        select(r.layer);
        vantor::testing::tabThroughNumberBoxes(w, r.boxes, *sink, r.name);
    }
    // The values were taken into the model.
    EXPECT_EQ(backgroundLayer->Object(1)->ObjectAs<clsObjBackGround>()->BackColor() & 0xFFFFFF, 0x1E140A);
    EXPECT_EQ(soundLayer->Object(1)->ObjectAs<clsObjSound>()->Loops(), 3);
    EXPECT_EQ(soundLayer->Object(1)->ObjectAs<clsObjSound>()->VolumeL(), 50);
    EXPECT_FLOAT_EQ(vectorLayer->Object(1)->Element()->X(), 12.5f);
    // The span starts at frame 1 and had ended at 10; a count of 5 frames moves its end to 5.
    EXPECT_EQ(vectorLayer->Object(1)->endFrame(), 5);
    saveShot(w, QStringLiteral("tabbed-placed-object"));
}

TEST_F(WindowPlacement, XvfbAFloatingLibraryFollowsWhereTheWindowManagerPutsTheMainWindow)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    putIni("[SymbolList]\r\nDocking=0\r\n");
    frmMain &w = start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QWidget *list = w.symbolList();
    // The comparison of places below holds only for a library that really floats.
    ASSERT_TRUE(list && list->isWindow());
    // A window manager places the main window just after it is mapped
    // (move() places the frame, title bar included).
    w.move(100, 150);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.pos() == QPoint(100, 150); }, 3000));
    // Worked out only after the main window has arrived, so that it is the place belonging to the
    // new position and not to the one it opened at.
    const QRect expected = FirstWindowPlacement(list, list->size());
    // The library follows later, once the window has heard of its move, so the test waits for the
    // place instead of reading it at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->geometry() == expected; }, 3000));
    EXPECT_EQ(list->geometry(), expected);
    // The list has to begin below the lower edge of the menu bar, measured on the screen.
    EXPECT_GT(list->geometry().top(), w.menuBar()->mapToGlobal(QPoint(0, w.menuBar()->height())).y());
}

TEST_F(WindowPlacement, XvfbAMainWindowStoredOffTheScreenOpensWithItsTitleBarOnItToBeDragged)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    // Stored on a screen that is no longer there.
    putIni("[Window]\r\nleft=5000\r\ntop=100\r\nright=6024\r\nbottom=868\r\nzoomed=0\r\n");
    frmMain &w = start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The window manager has put its frame around the window.
    ASSERT_EVENTUALLY(w.frameGeometry() != w.geometry());
    const QRect area = w.screen()->availableGeometry();
    // Read only after the frame differs from the window itself; before that there is no title bar
    // to measure.
    const QRect frame = w.frameGeometry();
    // The stored place is given up and the frame sits in the corner of the available area.
    EXPECT_EQ(frame.topLeft(), area.topLeft());
    // The size is kept although the place is not: 6024 - 5000 is 1024 and 868 - 100 is 768.
    EXPECT_EQ(w.size(), QSize(1024, 768));
    // The whole title bar lies on the screen.
    const int titleHeight = w.geometry().top() - frame.top();
    // The drag below needs a title bar to take hold of, so a height of zero ends the test here.
    ASSERT_GT(titleHeight, 0);
    // The width is limited to that of the screen, because a window wider than the screen could
    // never have its whole title bar on it.
    EXPECT_TRUE(area.contains(QRect(frame.left(), frame.top(), std::min(frame.width(), area.width()), titleHeight)));
    w.screen()->grabWindow(0).save(ShotFolder + QStringLiteral("/main-window-stored-off-screen.png"));

    // The title bar is grabbed with the mouse and the window follows.
    const QPoint before = w.pos();
    // A third of the way along and half way down the bar, a point that lies on the title bar
    // whatever its height.
    const QPoint title(frame.left() + frame.width() / 3, frame.top() + titleHeight / 2);
    const QPoint by(150, 120);
    // The drag goes through the X server, so it is the window manager that moves the window, as it
    // does for a user. The position is that of the frame, so it has to change by exactly the
    // distance dragged.
    ASSERT_TRUE(vantor::testing::x11::drag(title, title + by));
    ASSERT_EVENTUALLY(w.pos() == before + by);
}

TEST_F(WindowPlacement, TheSpinControlServesTheNumberBoxWithTheFocusAndGoesHomeAtClose)
{
    frmMain &w = start();
    auto vector = addSymbol(SymbolTypeCode::Vector, 2);
    auto layer = addLayer(vector, QStringLiteral("vector"));
    // Set before the layer is selected, since the selection is what fills the panel's boxes from
    // the element.
    layer->Object(1)->Element()->setX(12.5f);
    select(layer);
    auto *x = w.findChild<QLineEdit *>(QStringLiteral("txtX"));
    auto *y = w.findChild<QLineEdit *>(QStringLiteral("txtY"));
    ASSERT_TRUE(x && y);
    ASSERT_EQ(x->text(), QStringLiteral("12.5"));
    auto *spin = w.findChild<QWidget *>(QStringLiteral("UpDown1"));
    ASSERT_NE(spin, nullptr);
    // No number box has been clicked yet, so the spin control is still hidden.
    EXPECT_FALSE(spin->isVisible());

    // A click into the box shows the spin control flush against its right edge.
    ASSERT_TRUE(vantor::testing::clickInto(x));
    ASSERT_TRUE(spin->isVisible());
    // Both rectangles are taken in screen coordinates, so they can be compared whichever parent
    // the two widgets have.
    const QRect box(x->mapToGlobal(QPoint(0, 0)), x->size());
    const QRect arrows(spin->mapToGlobal(QPoint(0, 0)), spin->size());
    // The right edge of a QRect is its last pixel inside, so the next one is where the spin
    // control begins.
    EXPECT_EQ(arrows.left(), box.right() + 1);
    EXPECT_EQ(arrows.top(), box.top());
    EXPECT_EQ(arrows.height(), box.height());
    saveShot(w, QStringLiteral("spin-control-on-txtX"));

    // Its upper half steps the value up, with Ctrl by ten; the lower half down.
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, 2));
    // From 12.5 a plain click gives 13.5, one with Ctrl 23.5, and the click in the lower half
    // 22.5. The fraction is kept throughout.
    EXPECT_EQ(x->text(), QStringLiteral("13.5"));
    QTest::mouseClick(spin, Qt::LeftButton, Qt::ControlModifier, QPoint(spin->width() / 2, 2));
    EXPECT_EQ(x->text(), QStringLiteral("23.5"));
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, spin->height() - 3));
    EXPECT_EQ(x->text(), QStringLiteral("22.5"));
    // The clicks on the arrows must not take the focus, as the spin control belongs to the box
    // that has it.
    EXPECT_TRUE(x->hasFocus());

    // The next box reached by a click has it next.
    ASSERT_TRUE(vantor::testing::clickInto(y));
    ASSERT_TRUE(spin->isVisible());
    // The pixel just right of the second box is where the control has moved; it is one widget that
    // serves all the boxes, not one for each.
    EXPECT_EQ(spin->mapToGlobal(QPoint(0, 0)), y->mapToGlobal(QPoint(y->width(), 0)));

    // Closing the window (not saving the edits) takes it back from the box.
    sink->answers = {Msg::No};
    // The stepped value leaves the project modified, so closing asks whether to save. The answer
    // is laid ready beforehand, because the question comes up during this call.
    ASSERT_TRUE(w.close());
    // Back under the central widget, the control no longer depends on the panel: Qt destroys
    // children with their parent, and it would otherwise go when the box's surroundings do.
    EXPECT_EQ(spin->parentWidget(), w.centralWidget());
    EXPECT_FALSE(spin->isVisible());
}
