// Undo recording and the switching of the edited timeline, as the main
// window runs them: steps and tags, the two scopes, what undo restores, the
// name label and its pop-up, the selected rows and the timeline's length.
#include "MainWindowFixture.h"
#include "ui/UserActs.h"

#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsUndoRedo.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsCmdPictureBox.h"
#include "ui/main/LastFrame.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainToolBar.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QTimer>

using namespace vantor;
using vantor::testing::MainWindowTest;

namespace {
// Where a tool bar button is clicked: well inside its picture.
const QPoint ToolButtonMiddle(10, 10);

// The type is set before the properties are asked for, and a property that comes back null is
// skipped. One helper therefore serves sprites, classes and kinds with neither, such as Text,
// which get only a type and an ID. The symbol goes in without a position, so in these tests its
// place in the library follows the order of the calls and need not match its ID.
std::shared_ptr<clsSymbolData> addSymbol(frmMain &w, qint32 type, qint32 id, const QString &name)
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(type);
    s->setID(id);
    if (auto sprite = s->PropertyAs<clsPropertySprite>()) {
        sprite->setSpriteName(name);
        sprite->setWidth(120);
        sprite->setHeight(80);
    }
    if (auto cls = s->PropertyAs<clsPropertyClass>())
        cls->setClassName(name);
    // The library changes first and the window is refreshed afterwards, because the refresh is
    // what makes the window catch up with the library.
    w.project().colSymbol()->Add(s);
    w.RefreshFgrdSymbol();
    return s;
}

// One timeline change: a layer more.
void edit(frmMain &w, const QString &tag = QString())
{
    // The layer goes in first and the step is recorded after it, so a step stands for the state
    // after the change. An empty tag keeps the step separate from its neighbours.
    ProjectState::AddBackgroundLayer(*w.colEditLayer());
    w.AddUndoRedoData(1, tag);
}

// Takes back steps through the menu until undo is no longer enabled and returns how many there
// were. The limit of 1000 ends the loop if undo never turns itself off. The history is left fully
// undone, so callers can go on to test redo.
int undoSteps(frmMain &w)
{
    int n = 0;
    while (w.undoEnabled() && n < 1000) {
        // Choosing the item performs the undo, so the result is kept in a variable and tested
        // twice. Calling it again for the second test would take back another step.
        const ::testing::AssertionResult chosen = vantor::testing::chooseMenu(w, vantor::testing::MenuUndo);
        EXPECT_TRUE(chosen);
        if (!chosen)
            break;
        ++n;
    }
    return n;
}

// A layer whose spans cover the given frames (start, end, fixed).
std::shared_ptr<clsLayer> layerOf(std::initializer_list<std::tuple<int, int, bool>> spans, bool visible = true)
{
    auto layer = std::make_shared<clsLayer>();
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setEType(SymbolTypeCode::Sprite);
    layer->setSymbolData(symbol);
    for (const auto &[start, end, fixed] : spans) {
        // Add returns the index of the new span, which Object turns into the span itself. The end
        // and the fixed flag can only be set once the span exists.
        auto span = layer->Object(layer->Add(start));
        span->setEndFrame(end);
        span->setBlFixed(fixed);
    }
    layer->setVisible(true, visible);
    return layer;
}
} // namespace

TEST_F(MainWindowTest, StepsAndTheirTags)
{
    // Equal tags in a row share one step, so five times the same tag can be undone at once. Empty
    // tags do not merge, which gives two steps. In A, B, A the last A does not join the first,
    // because B lies between them, so three steps remain.
    struct Case {
        QStringList tags;
        int steps;
    } cases[] = {
        {{QStringLiteral("Bmp:hscBright"), QStringLiteral("Bmp:hscBright"), QStringLiteral("Bmp:hscBright"),
          QStringLiteral("Bmp:hscBright"), QStringLiteral("Bmp:hscBright")},
         1},
        {{QString(), QString()}, 2},
        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")}, 3},
    };
    for (const Case &c : cases) {
        // Every case gets its own window and so an empty history; the reset at the end of the loop
        // destroys it, and this reference must not be used after that.
        frmMain &w = start();
        EXPECT_FALSE(w.undoEnabled());
        EXPECT_FALSE(w.menus().action(QStringLiteral("mnuUndoRedo0"))->isEnabled());
        for (const QString &tag : c.tags)
            edit(w, tag);
        EXPECT_TRUE(w.undoEnabled());
        EXPECT_TRUE(w.toolBar().button(MainToolBar::Undo)->Enabled());
        // The edit menu, opened from the menu bar, offers undo but no redo.
        QMenu *editMenu = w.menus().menu(QStringLiteral("mnuEdit"));
        ASSERT_TRUE(vantor::testing::openFromMenuBar(w.menuBar(), editMenu));
        EXPECT_TRUE(w.menus().action(QStringLiteral("mnuUndoRedo0"))->isEnabled());
        EXPECT_FALSE(w.menus().action(QStringLiteral("mnuUndoRedo1"))->isEnabled());
        ASSERT_TRUE(vantor::testing::escapeMenu(editMenu));
        // The count after all edits is kept for the redo check. Five merged edits take the single
        // background layer to 6; the one undo returns to 1, and the one redo must give 6 again.
        const int layers = w.colEditLayer()->Count();
        EXPECT_EQ(undoSteps(w), c.steps) << qPrintable(c.tags.join(QLatin1Char(',')));
        EXPECT_EQ(w.colEditLayer()->Count(), 1);
        EXPECT_EQ(w.colEditLayer(), w.project().colMainLayer());
        EXPECT_TRUE(w.redoEnabled());
        EXPECT_TRUE(w.toolBar().button(MainToolBar::Redo)->Enabled());
        // Redo from the toolbar brings the last state back.
        PictureBox *redo = w.toolBar().box(MainToolBar::Redo);
        // As many redos as there were steps must reach the newest state, after which redo is off
        // again.
        for (int i = 0; i < c.steps; ++i) {
            QTest::mouseMove(redo, ToolButtonMiddle);
            QTest::mouseClick(redo, Qt::LeftButton, {}, ToolButtonMiddle);
        }
        EXPECT_EQ(w.colEditLayer()->Count(), layers);
        EXPECT_FALSE(w.redoEnabled());
        window.reset();
    }
}

TEST_F(MainWindowTest, ScopeAllUndoesAcrossATimelineSwitch)
{
    frmMain &w = start();
    edit(w);
    auto sprite = addSymbol(w, SymbolTypeCode::Sprite, 5, QStringLiteral("ball"));
    // The argument is the position in the library, not the ID: the sprite has ID 5 but is the
    // first symbol.
    w.ChangeSprite(1);
    EXPECT_EQ(w.editIndex(), 1);
    EXPECT_EQ(w.lblEditName()->text(), QStringLiteral("ball (ID：5)"));
    EXPECT_EQ(w.editNameBackColor(), vbRGB(255, 192, 192));
    EXPECT_EQ(w.CanvasWidth(), 120);
    // An empty sprite: no current layer, frame 1.
    EXPECT_EQ(w.EditLayer(), nullptr);
    EXPECT_EQ(w.state().SelFrame1, 1);
    edit(w);
    // The switch to the same timeline records nothing.
    w.ChangeSprite(1);
    // The history now holds the main edit, the switch and the sprite edit. The first undo removes
    // the sprite's layer and stays on the sprite. Had the repeated switch been recorded, this undo
    // would have used that step up and one layer would be left instead of none.
    ASSERT_TRUE(vantor::testing::chooseMenu(w, vantor::testing::MenuUndo));
    EXPECT_EQ(w.editIndex(), 1);
    EXPECT_EQ(w.colEditLayer()->Count(), 0);
    // The second undo takes back the switch alone: the main timeline returns with its background
    // and the added layer, 2 in all.
    ASSERT_TRUE(vantor::testing::chooseMenu(w, vantor::testing::MenuUndo));
    EXPECT_EQ(w.editIndex(), -1);
    EXPECT_EQ(w.colEditLayer()->Count(), 2);
    EXPECT_EQ(w.lblEditName()->text(), QStringLiteral("メイン(SWF6,320*320,24)"));
    EXPECT_EQ(w.editNameBackColor(), vbRGB(192, 192, 255));
}

TEST_F(MainWindowTest, ScopeSpriteGivesEachTimelineItsOwnHistory)
{
    // The setting has to be in the file before start() creates the window that works by it.
    putIni("[Setting]\r\nUndoRedoType=Sprite\r\n");
    frmMain &w = start();
    edit(w);
    auto sprite = addSymbol(w, SymbolTypeCode::Sprite, 2, QStringLiteral("s"));
    w.ChangeSprite(1);
    auto *def = sprite->PropertyAs<clsPropertySprite>().get();
    ASSERT_NE(def->cUndoRedo(), nullptr);
    EXPECT_EQ(w.activeUndoRedo(), def->cUndoRedo());
    // The main timeline already has a step, but the sprite's own history starts empty, so undo is
    // off right after the switch.
    EXPECT_FALSE(w.undoEnabled());
    edit(w);
    EXPECT_TRUE(w.undoEnabled());
    EXPECT_TRUE(w.IsProjectModified());
    // Only the sprite's one edit can be undone here. The main timeline keeps its 2 layers and the
    // sprite stays the edited timeline.
    EXPECT_EQ(undoSteps(w), 1);
    EXPECT_EQ(w.project().colMainLayer()->Count(), 2);
    EXPECT_EQ(w.editIndex(), 1);
    // Back on the main timeline its own history and buttons are in force.
    w.ChangeSprite(-1);
    EXPECT_EQ(w.activeUndoRedo(), w.state().mainUndoRedo);
    // The main edit is still waiting to be undone. The undone step of the sprite could be redone
    // there, but it must not enable redo here.
    EXPECT_TRUE(w.undoEnabled());
    EXPECT_FALSE(w.redoEnabled());
}

TEST_F(MainWindowTest, UndoPutsBackADeletedSymbolWithAFreeId)
{
    frmMain &w = start();
    auto placed = addSymbol(w, SymbolTypeCode::Sprite, 1, QStringLiteral("placed"));
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(placed);
    layer->Add(0);
    // Inserted at row 1, above the background, which is why the later removal also names row 1.
    w.colEditLayer()->Add(layer, QString(), 1);
    w.AddUndoRedoData(1, QString());
    // The layer and its symbol go; another symbol takes the ID.
    w.colEditLayer()->Remove(1);
    // Layer and symbol are both removed before the next step is recorded, so a single undo has to
    // bring back the two together.
    w.project().colSymbol()->Remove(1);
    w.AddUndoRedoData(1, QString());
    // The newcomer is added without recording a step, so the undo does not remove it. It holds ID
    // 1 and position 1, and the returning symbol has to go to position 2 with the free ID 2.
    addSymbol(w, SymbolTypeCode::Sprite, 1, QStringLiteral("newcomer"));
    ASSERT_TRUE(vantor::testing::chooseMenu(w, vantor::testing::MenuUndo));
    ASSERT_EQ(w.project().colSymbol()->Count(), 2);
    // The very same object comes back, not a copy, so the layer that refers to it and the library
    // still agree.
    EXPECT_EQ(w.project().colSymbol()->Item(2), placed);
    EXPECT_EQ(placed->Index(), 2);
    EXPECT_EQ(placed->ParentFolder(), nullptr);
    EXPECT_EQ(placed->ID(), 2);
    EXPECT_EQ(w.colEditLayer()->Count(), 2);
}

TEST_F(MainWindowTest, SavedStateAndCapacity)
{
    frmMain &w = start();
    EXPECT_FALSE(w.IsProjectModified());
    edit(w);
    // The saved state is a place in the history: undoing away from it makes the project modified,
    // and redoing back to it makes it unmodified again.
    w.ClearModifiedState();
    EXPECT_FALSE(w.IsProjectModified());
    ASSERT_TRUE(vantor::testing::chooseMenu(w, vantor::testing::MenuUndo));
    EXPECT_TRUE(w.IsProjectModified());
    ASSERT_TRUE(vantor::testing::chooseMenu(w, vantor::testing::MenuRedo));
    EXPECT_FALSE(w.IsProjectModified());
    // A change that records no step counts until a save.
    w.markProjectModified();
    EXPECT_TRUE(w.IsProjectModified());
    w.ClearModifiedState();
    EXPECT_FALSE(w.IsProjectModified());
    // With the earlier edit that was redone, 131 untagged steps are recorded. The history keeps
    // 128, so the oldest are dropped and the undo stops before the first state.
    for (int i = 0; i < 130; ++i)
        edit(w);
    EXPECT_EQ(undoSteps(w), 128);
}

TEST_F(MainWindowTest, SetLayersCases)
{
    frmMain &w = start();
    const auto main = w.colEditLayer();
    // Zero as the first argument leaves the edited timeline as it is; -1 stands for the main
    // timeline and a positive number for a position in the library.
    w.SetLayers(0, 1, 0);
    EXPECT_EQ(w.colEditLayer(), main);
    EXPECT_EQ(w.HoverLayerIndex(), 0);
    // An object index past the layer's spans selects its last and is handed back.
    qint32 clamped = -1;
    // The background layer has a single span, so index 7 becomes 1. The variable starts at -1 so
    // that the check proves it was written.
    w.SetLayers(-1, 1, 7, &clamped);
    EXPECT_EQ(clamped, 1);
    EXPECT_EQ(w.EditLayer()->SelectIndex(), 1);

    auto cls = addSymbol(w, SymbolTypeCode::Class, 3, QStringLiteral("Ball"));
    cls->PropertyAs<clsPropertyClass>()->setExtends(QStringLiteral("MovieClip"));
    w.SetLayers(1, 1, 0);
    EXPECT_TRUE(w.state().blCanvasHidden);
    EXPECT_EQ(w.editNameBackColor(), vbRGB(192, 255, 192));
    EXPECT_TRUE(w.lblEditName()->text().contains(QStringLiteral("：")));
    // Choosing the same class again must not bring the canvas back. The preview keeps a width of
    // 320, that of the main timeline.
    w.SetLayers(1, 1, 0);
    EXPECT_TRUE(w.state().blCanvasHidden);
    EXPECT_EQ(w.PreviewWidth(), 320);
    w.SetLayers(-1, 1, 0);
    EXPECT_FALSE(w.state().blCanvasHidden);

    // A symbol that has no timeline: reported, the window stays usable.
    addSymbol(w, SymbolTypeCode::Text, 4, QStringLiteral("t"));
    // Emptied first, so that the one entry expected below can only come from this call.
    sink->entries.clear();
    w.SetLayers(2, 1, 0);
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_TRUE(sink->entries[0].text.startsWith(QStringLiteral("Sub SetLayers(2, 1, 0)\r\nErr Number：13\r\n")))
        << qPrintable(sink->entries[0].text);
    EXPECT_EQ(w.editIndex(), -1);
    // After the reported error the edited timeline is the main one, and a switch to the class at
    // position 1 still works.
    w.SetLayers(1, 1, 0);
    EXPECT_EQ(w.editIndex(), 1);
}

TEST_F(MainWindowTest, TheEditedSymbolIsFollowedWhenTheLibraryMoves)
{
    frmMain &w = start();
    addSymbol(w, SymbolTypeCode::Sprite, 1, QStringLiteral("a"));
    auto b = addSymbol(w, SymbolTypeCode::Sprite, 2, QStringLiteral("b"));
    w.ChangeSprite(2);
    // The first symbol leaves the library: "b" is now at position 1.
    w.project().colSymbol()->Remove(1);
    // The refresh is the point where the window looks up its edited symbol again and moves the
    // index from 2 to 1.
    w.RefreshFgrdSymbol();
    EXPECT_EQ(w.editIndex(), 1);
    // A further edit shows that the window still works on the layers of "b", not merely that the
    // number is right.
    edit(w);
    EXPECT_EQ(w.colEditLayer(), b->PropertyAs<clsPropertySprite>()->colLayer());
}

TEST_F(MainWindowTest, TheNameLabelListsTheSpritesAndSwitches)
{
    frmMain &w = start();
    for (int i = 1; i <= 10; ++i)
        addSymbol(w, SymbolTypeCode::Sprite, 10 + i, QStringLiteral("s%1").arg(i));
    addSymbol(w, SymbolTypeCode::Class, 40, QStringLiteral("NotListed"));
    const auto items = w.SpriteMenuItems();
    // Twelve entries: the main timeline, a separator with an empty caption and ten sprites. The
    // class is left out. The second part of an entry is the value to switch to, -1 or the library
    // position.
    ASSERT_EQ(items.size(), 12);
    EXPECT_EQ(items[0].first, QStringLiteral("&0   メイン"));
    EXPECT_EQ(items[0].second, -1);
    EXPECT_TRUE(items[1].first.isEmpty());
    EXPECT_EQ(items[2].first, QStringLiteral("&1   s1 (ID：11)"));
    EXPECT_EQ(items[2].second, 1);
    // The number is filled up to four characters, so 10 is followed by two spaces where 1 has
    // three.
    EXPECT_EQ(items[11].first, QStringLiteral("&10  s10 (ID：20)"));

    // A right click opens the sprite tree; clicking the third sprite switches.
    QTest::mouseClick(w.lblEditName(), Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_TRUE(w.spriteTree());
    QTreeWidget *tree = w.spriteTree()->tvSprite();
    // The tree has no separator, hence 11 rows. Row 0 is the main timeline, so row 3 is the third
    // sprite.
    ASSERT_EQ(tree->topLevelItemCount(), 11);
    ASSERT_TRUE(vantor::testing::clickTreeItem(tree, tree->topLevelItem(3)));
    EXPECT_EQ(w.editIndex(), 3);
    EXPECT_EQ(w.lblEditName()->text(), QStringLiteral("s3 (ID：13)"));
    // Closed without a choice: nothing switches.
    QTest::mouseClick(w.lblEditName(), Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_TRUE(w.spriteTree());
    w.spriteTree()->close();
    EXPECT_EQ(w.editIndex(), 3);
    edit(w);
    // A double click returns to the main timeline, recorded as a switch.
    QTest::mouseDClick(w.lblEditName(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w.editIndex(), -1);
    edit(w);
    // The newest step is the edit on the main timeline, so the first undo does not switch. The
    // second takes back the double click's switch and returns to sprite 3.
    ASSERT_TRUE(vantor::testing::chooseMenu(w, vantor::testing::MenuUndo));
    EXPECT_EQ(w.editIndex(), -1);
    ASSERT_TRUE(vantor::testing::chooseMenu(w, vantor::testing::MenuUndo));
    EXPECT_EQ(w.editIndex(), 3);
}

TEST_F(MainWindowTest, SelectingRowsAndThePredicates)
{
    frmMain &w = start();
    LayerCollection &layers = *w.colEditLayer();
    // Each layer goes in at row 1 and pushes the background down, from row 1 to row 4.
    for (int i = 0; i < 3; ++i)
        layers.Add(layerOf({{1, 2, false}, {3, 4, false}, {5, 9, false}}), QString(), 1);
    ASSERT_EQ(layers.Count(), 4);
    // The background row is the last.
    w.ChangeSelectIndex(5, 3, 2);
    // Row 5 does not exist and becomes 4. With the background alone selected, copying and removing
    // layers are refused.
    EXPECT_EQ(w.state().SelIndex1, 4);
    EXPECT_EQ(w.state().SelIndex2, 4);
    EXPECT_FALSE(w.CanCopyLayers());
    EXPECT_FALSE(w.CanRemoveLayer());
    EXPECT_FALSE(w.CanCopyKeyFrames());
    w.ChangeSelectIndex(3, 2, 2);
    // The end of the selection stays on row 4 while row 3 is asked for, so the selection now
    // reaches beyond the background and can be copied.
    EXPECT_EQ(w.state().SelIndex2, 4);
    EXPECT_TRUE(w.CanCopyLayers());
    w.ChangeSelectIndex(2, 5, 1);
    // Frame 5 lies in the third span, 5 to 9; the first two cover 1 to 2 and 3 to 4.
    EXPECT_EQ(w.EditLayer()->SelectIndex(), 3);
    EXPECT_TRUE(w.CanRemoveLayer());
    EXPECT_TRUE(w.CanCopyKeyFrames());
    EXPECT_FALSE(w.CanPasteKeyFrames());
    // Pasting depends on the copied key frames, so it is refused until a collection holding one is
    // put in place.
    w.colCopyKeyFrame() = std::make_shared<Collection<std::shared_ptr<clsLayerObject>>>();
    w.colCopyKeyFrame()->Add(w.EditLayer()->Object(1)->Copy());
    EXPECT_TRUE(w.CanPasteKeyFrames());
    // An index before the first row selects the first.
    w.ChangeSelectIndex(0, 0, 1);
    EXPECT_EQ(w.state().SelIndex1, 1);
    EXPECT_EQ(w.EditLayer(), layers.Item(1));
    // The timeline's length follows the shown spans.
    EXPECT_EQ(w.LastFrame(), 9);
    EXPECT_GE(w.hscTimeLine()->maximum(), 9);
}

TEST(LastFrame, FixedSpansReachTheEndWithoutLengtheningIt)
{
    struct Case {
        const char *what;
        std::vector<std::shared_ptr<clsLayer>> layers;
        int last;
        int fixedEnd; // end of the last layer's last span afterwards
    };
    std::vector<Case> cases;
    // The ordinary span sets the length to 30, and the fixed one is stretched from 1 to 30.
    cases.push_back({"spans to 30, fixed background from 1",
                     {layerOf({{1, 30, false}}), layerOf({{1, 1, true}})}, 30, 30});
    // The end of a fixed span does not count, only its start: 5 is ignored, the length is 1 and
    // the span is cut back to 1.
    cases.push_back({"a single fixed span from 1", {layerOf({{1, 5, true}})}, 1, 1});
    // A hidden layer does not lengthen the timeline, so the length stays 30. Its span cannot end
    // before it starts, so it ends at 40 and not at 30.
    cases.push_back({"a hidden fixed span from 40", {layerOf({{1, 30, false}}), layerOf({{40, 45, true}}, false)}, 30, 40});
    // On a visible layer the start of a fixed span does count, which lifts the length from 30 to
    // 50, while its old end of 60 is dropped.
    cases.push_back({"a visible fixed span from 50", {layerOf({{1, 30, false}}), layerOf({{50, 60, true}})}, 50, 50});
    for (Case &c : cases) {
        LayerCollection layers;
        for (const auto &l : c.layers)
            layers.Add(l);
        // The call both returns the length and rewrites the ends of the fixed spans, so it has to
        // run before the end is read.
        EXPECT_EQ(StretchToLastFrame(layers), c.last) << c.what;
        EXPECT_EQ(layers.Item(layers.Count())->EndObject()->endFrame(), c.fixedEnd) << c.what;
    }
}
