// The key-frame and layer commands of the timeline's and the layer table's
// menus, the key-frame strip below the canvas (its states by span kind, the
// "固定表示" box, the step and copy buttons, the typed start frame) and the
// view switches, as a person uses them in the real window.
#include "TimelineFixture.h"
#include "CanvasFixture.h"
#include "ui/UserActs.h"
#include "ui/MenuPath.h"

#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsScriptData.h"
#include "model/timeline/clsTweenPointData.h"
#include "model/timeline/clsUndoRedo.h"
#include "ui/main/KeyFrameEditPanel.h"
#include "ui/main/CanvasGeometry.h"
#include "ui/main/EditMovieRender.h"
#include "project/ProjectFile.h"
#include "ui/main/MainMenus.h"
#include "ui/panels/FramePanels.h"
#include "ui/panels/frmFrameAction.h"
#include "ui/panels/frmFrameBitmap.h"
#include "ui/shell/FramePanel.h"
#include "ui/panels/frmLayerProperty.h"
#include "ui/main/LayerTableRows.h"
#include "model/library/clsPropertyText.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsLScrollBar.h"
#include <QScrollBar>
#include <QApplication>
#include "WaitFor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace vantor;
using vantor::testing::TimelineWindowTest;
using vantor::testing::buildCanvasProject;
using vantor::testing::RedColor;

namespace {

// Where the pointer goes on the ruler.
constexpr int RulerX = 30;
constexpr int RulerY = 10;

class KeyFrameWindowTest : public TimelineWindowTest {
protected:
    void SetUp() override
    {
        TimelineWindowTest::SetUp();
        loadFramePanels();
    }

    std::shared_ptr<clsSymbolData> addSymbol(qint32 type, qint32 id, const QString &name)
    {
        auto s = std::make_shared<clsSymbolData>();
        s->setEType(type);
        s->setID(id);
        if (auto sprite = s->PropertyAs<clsPropertySprite>())
            sprite->setSpriteName(name);
        window->project().colSymbol()->Add(s);
        window->RefreshFgrdSymbol();
        return s;
    }

    // A layer of the symbol whose spans cover the given frames, put at row.
    std::shared_ptr<clsLayer> addLayer(const std::shared_ptr<TimelineSymbol> &symbol,
                                       std::initializer_list<std::pair<int, int>> spans, qint32 row = 1,
                                       const QString &name = QStringLiteral("L"))
    {
        auto layer = std::make_shared<clsLayer>();
        layer->setSymbolData(symbol);
        layer->setLayerName(name);
        for (const auto &[start, end] : spans)
            layer->Object(layer->Add(start))->setEndFrame(end);
        window->colEditLayer()->Add(layer, QString(), row);
        // Picked and shown as the program shows an added layer: its rows
        // laid out on the table and the timeline, where the pointer finds them.
        window->ChangeSelectIndex(row, 1, 1);
        return layer;
    }

    qint32 steps() const { return window->activeUndoRedo() ? window->activeUndoRedo()->TotalHistory() : 0; }

    // The pop-up menu of that name, opened with a right click where a person
    // opens it: on the ruler, inside the picked frames, on the picked row.
    QMenu *popUp(const QString &name)
    {
        QMenu *menu = window->menus().menu(name);
        if (name == QLatin1String("mnuTimeLine2"))
            QTest::mouseClick(window->picTimeLine(), Qt::RightButton, {}, QPoint(RulerX, RulerY));
        else if (name == QLatin1String("mnuTimeLine"))
            QTest::mouseClick(window->picTimeLine(), Qt::RightButton, {},
                              frameAt(window->state().SelIndex1, window->state().SelFrame1));
        else
            QTest::mouseClick(window->picDataTbl(), Qt::RightButton, {}, rowAt(window->state().SelIndex1));
        EXPECT_TRUE(test::waitFor([menu] { return menu->isVisible(); })) << qPrintable(name) << " did not pop up";
        return menu;
    }
    static void closeMenu(QMenu *menu)
    {
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_TRUE(test::waitFor([menu] { return !menu->isVisible(); }));
    }
    // The menu pops up: its items are enabled as the user sees them.
    bool enabled(const QString &menu, const QString &item)
    {
        QMenu *shown = popUp(menu);
        const bool on = window->menus().action(item)->isEnabled();
        closeMenu(shown);
        return on;
    }
    QStringList enabledItems(const QString &menu)
    {
        QMenu *shown = popUp(menu);
        QStringList on;
        for (QAction *a : shown->actions())
            if (!a->isSeparator() && a->isVisible() && a->isEnabled())
                on << a->text();
        closeMenu(shown);
        return on;
    }
    // The item clicked in the pop-up menu that holds it.
    void choose(const QString &item)
    {
        QAction *a = window->menus().action(item);
        auto *holder = qobject_cast<QMenu *>(a->parent());
        ASSERT_NE(holder, nullptr) << qPrintable(item);
        ASSERT_TRUE(vantor::testing::chooseInMenu(popUp(holder->objectName()), {a->text()})) << qPrintable(item);
    }
    // Frames picked on a layer's row as a person picks them: a click on the
    // first, a Shift+click on the last.
    void select(qint32 row, qint32 frame1, qint32 frame2)
    {
        // Another layer is picked first by its name in the table.
        if (window->EditLayer() != window->colEditLayer()->Item(row))
            QTest::mouseClick(window->picDataTbl(), Qt::LeftButton, {}, rowAt(row));
        QTest::mouseClick(window->picTimeLine(), Qt::LeftButton, {}, frameAt(row, frame1));
        if (frame2 != frame1)
            QTest::mouseClick(window->picTimeLine(), Qt::LeftButton, Qt::ShiftModifier, frameAt(row, frame2));
        ASSERT_EQ(window->state().SelFrame1, frame1);
        ASSERT_EQ(window->state().SelFrame2, frame2);
    }
    // Rows picked in the layer table: a click on the first, a Shift+click on the last.
    void selectRows(qint32 row1, qint32 row2)
    {
        QTest::mouseClick(window->picDataTbl(), Qt::LeftButton, {}, rowAt(row1));
        if (row2 != row1)
            QTest::mouseClick(window->picDataTbl(), Qt::LeftButton, Qt::ShiftModifier, rowAt(row2));
        ASSERT_EQ(window->state().SelIndex1, row1);
        ASSERT_EQ(window->state().SelIndex2, row2);
    }
    static QString shape(const clsLayer &layer)
    {
        QStringList out;
        for (const auto &s : layer.Spans())
            out << QStringLiteral("%1-%2").arg(s->StartFrame()).arg(s->endFrame());
        return out.join(QLatin1Char(' '));
    }
    KeyFrameEditPanel &strip() { return window->keyFramePanel(); }
};

} // namespace

TEST_F(KeyFrameWindowTest, TheTimelineMenuEnablesItsItemsAsTabled)
{
    start();
    auto sprite = addSymbol(SymbolTypeCode::Sprite, 1, QStringLiteral("s"));
    addLayer(sprite, {{1, 4}, {5, 9}});
    select(1, 5, 5);
    const QString cut = QStringLiteral("切り取り(&T)"), copy = QStringLiteral("コピー(&C)"),
                  paste = QStringLiteral("貼り付け(&P)"), over = QStringLiteral("上書き(&O)"),
                  insert = QStringLiteral("挿入(&I)"), remove = QStringLiteral("削除(&D)"),
                  add = QStringLiteral("キーフレーム追加(&A)"), right = QStringLiteral("右へシフト(&R)"),
                  left = QStringLiteral("左へシフト(&L)"), rightAll = QStringLiteral("全体を右へシフト(&R)"),
                  leftAll = QStringLiteral("全体を左へシフト(&L)"), jump = QStringLiteral("ジャンプ(&J)");
    // A key frame starts at 5; the clipboard is empty. The jump is the ruler's menu, always there.
    EXPECT_EQ(enabledItems(QStringLiteral("mnuTimeLine2")), (QStringList{jump}));
    EXPECT_EQ(enabledItems(QStringLiteral("mnuTimeLine")),
              (QStringList{cut, copy, remove, right, left, rightAll, leftAll}));
    select(1, 3, 5);
    EXPECT_EQ(enabledItems(QStringLiteral("mnuTimeLine")),
              (QStringList{cut, copy, remove, add, right, left, rightAll, leftAll}));
    choose(QStringLiteral("mnuCopyKeyFrames"));
    EXPECT_EQ(enabledItems(QStringLiteral("mnuTimeLine")),
              (QStringList{cut, copy, paste, over, insert, remove, add, right, left, rightAll, leftAll}));
    // The background row: only the shifts over all layers.
    select(2, 3, 3);
    EXPECT_EQ(enabledItems(QStringLiteral("mnuTimeLine")), (QStringList{rightAll, leftAll}));
    // Copying a range without a key frame drops the clipboard.
    select(1, 2, 4);
    choose(QStringLiteral("mnuCopyKeyFrames"));
    EXPECT_EQ(window->colCopyKeyFrame(), nullptr);
    EXPECT_FALSE(enabled(QStringLiteral("mnuTimeLine"), QStringLiteral("mnuPasteKeyFrames")));
}

TEST_F(KeyFrameWindowTest, EveryKeyFrameCommandIsOneUndoStep)
{
    start();
    auto sprite = addSymbol(SymbolTypeCode::Sprite, 1, QStringLiteral("s"));
    auto layer = addLayer(sprite, {{1, 4}, {5, 9}, {10, 20}});
    select(1, 1, 6);
    qint32 before = steps();
    choose(QStringLiteral("mnuCopyKeyFrames"));
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(window->CopyFrameCount(), 6);

    struct Case {
        const char *item;
        qint32 frame1, frame2;
        QString after;
    } cases[] = {
        // Pasting at the key frame 10: it moves right past the six frames.
        {"mnuPasteKeyFrames", 10, 10, QStringLiteral("1-4 5-9 10-13 14-15 16-26")},
        // The new key frame shows the span's object to where the span showed it.
        {"mnuAddKeyFrame", 3, 3, QStringLiteral("1-2 3-4 5-9 10-13 14-15 16-26")},
        {"mnuRemoveKeyFrames", 3, 5, QStringLiteral("1-2 10-13 14-15 16-26")},
    };
    for (const Case &c : cases) {
        select(1, c.frame1, c.frame2);
        before = steps();
        choose(QString::fromLatin1(c.item));
        EXPECT_EQ(steps(), before + 1) << c.item;
        EXPECT_EQ(shape(*layer), c.after) << c.item;
    }
    // After the paste the selected range is the pasted frames.
    select(1, 10, 10);
    choose(QStringLiteral("mnuPasteKeyFrames"));
    EXPECT_EQ(window->state().SelFrame2, 15);
    EXPECT_EQ(window->EditLayer()->SelectObject()->StartFrame(), 10);
    // A key frame where one starts is not offered and records nothing.
    before = steps();
    window->state().SelFrame1 = 10;
    EXPECT_FALSE(window->AddKeyFrame());
    EXPECT_EQ(steps(), before);
    // Undo gives back the layer as it was before the last paste.
    ASSERT_TRUE(vantor::testing::chooseMenu(*window, vantor::testing::MenuUndo));
    EXPECT_EQ(shape(*window->EditLayer()), QStringLiteral("1-2 10-13 14-15 16-26"));
}

TEST_F(KeyFrameWindowTest, AnAddedKeyFrameHoldsTheObjectAsItShowsThere)
{
    start();
    auto sprite = addSymbol(SymbolTypeCode::Sprite, 1, QStringLiteral("s"));
    // A tween from frame 1 to the key frame at 11, and a plain span after it.
    auto layer = addLayer(sprite, {{1, 10}, {11, 20}, {21, 30}});
    const auto from = layer->Object(1)->Element(), to = layer->Object(2)->Element();
    layer->Object(1)->setBlTween(true);
    from->setX(0);
    from->setY(10);
    from->setScaleX(1);
    from->setAngle(0);
    from->setOffsetX(8);
    from->setOffsetY(6);
    to->setX(100);
    to->setY(60);
    to->setScaleX(2);
    to->setAngle(90);
    to->setOffsetX(8);
    to->setOffsetY(6);
    const auto plain = layer->Object(3)->Element();
    plain->setX(30);
    plain->setY(40);
    plain->setScaleY(3);
    plain->setOffsetX(5);

    // Scales and angles are held to a ten-thousandth of the stored unit.
    constexpr float Held = 0.01f;
    struct Case {
        qint32 frame;
        QString shape;
        qint32 span;
        float x, y, scaleX, scaleY, angle, offsetX;
        bool tween;
    } cases[] = {
        // Half-way through the tween: the in-between state, and the tween goes on to 11.
        {6, QStringLiteral("1-5 6-10 11-20 21-30"), 2, 50, 35, 1.5f, 1, 45, 8, true},
        // Inside the plain span: its object, shown to the span's end.
        {25, QStringLiteral("1-5 6-10 11-20 21-24 25-30"), 5, 30, 40, 1, 3, 0, 5, false},
    };
    for (const Case &c : cases) {
        select(1, c.frame, c.frame);
        const qint32 before = steps();
        choose(QStringLiteral("mnuAddKeyFrame"));
        EXPECT_EQ(steps(), before + 1) << c.frame;
        EXPECT_EQ(shape(*layer), c.shape) << c.frame;
        const auto span = layer->Object(c.span);
        ASSERT_TRUE(span && span->Element()) << c.frame;
        const auto e = span->Element();
        EXPECT_NEAR(e->X(), c.x, Held) << c.frame;
        EXPECT_NEAR(e->Y(), c.y, Held) << c.frame;
        EXPECT_NEAR(e->ScaleX(), c.scaleX, Held) << c.frame;
        EXPECT_NEAR(e->ScaleY(), c.scaleY, Held) << c.frame;
        EXPECT_NEAR(e->Angle(), c.angle, Held) << c.frame;
        EXPECT_NEAR(e->OffsetX(), c.offsetX, Held) << c.frame;
        EXPECT_EQ(span->blTween(), c.tween) << c.frame;
        EXPECT_EQ(window->EditLayer()->SelectObject(), span) << c.frame;
    }
    // The span before the new key frame still tweens, now up to it.
    EXPECT_TRUE(layer->Object(1)->blTween());
}

TEST_F(KeyFrameWindowTest, AKeyFrameAddedOnAnActionLayerStartsWithoutTheScriptBeforeIt)
{
    start();
    auto sprite = addSymbol(SymbolTypeCode::Sprite, 1, QStringLiteral("s"));
    addLayer(sprite, {{1, 20}}, 1, QStringLiteral("a"));
    select(1, 1, 1);
    choose(QStringLiteral("mnuAddFrameAction"));
    auto action = window->colEditLayer()->Item(1);
    ASSERT_EQ(action->SymbolData()->eType(), SymbolTypeCode::FrameAction);
    // The action written in frame 1 runs for frames 1 to 10.
    action->Object(1)->setEndFrame(10);
    action->Object(1)->ObjectAs<clsObjFrameAction>()->inScript()->setScript(QStringLiteral("stop();"));
    window->DispEditTimeLine();
    window->ShowEditFrame();
    auto *panel = dynamic_cast<frmFrameAction *>(framePanel(FramePanelKind::Action));
    ASSERT_NE(panel, nullptr);
    QLabel *script = panel->lblScript();
    select(1, 5, 5);
    EXPECT_TRUE(script->text().contains(QStringLiteral("stop();"))) << qPrintable(script->text());

    const qint32 before = steps();
    choose(QStringLiteral("mnuAddKeyFrame"));
    EXPECT_EQ(steps(), before + 1);
    ASSERT_EQ(action->ObjectCount(), 2);
    const auto added = action->Object(2);
    EXPECT_EQ(added->StartFrame(), 5);
    EXPECT_EQ(window->EditLayer()->SelectObject(), added);
    // The new key frame has no script of its own yet, so the action does
    // not run a second time there; frame 1 keeps it.
    EXPECT_TRUE(added->ObjectAs<clsObjFrameAction>()->inScript()->Script().isEmpty());
    EXPECT_FALSE(script->text().contains(QStringLiteral("stop();"))) << qPrintable(script->text());
    EXPECT_EQ(action->Object(1)->ObjectAs<clsObjFrameAction>()->inScript()->Script(), QStringLiteral("stop();"));
    saveShot(*window, QStringLiteral("action-key-frame-added"));
    select(1, 1, 1);
    EXPECT_TRUE(script->text().contains(QStringLiteral("stop();"))) << qPrintable(script->text());
}

TEST_F(KeyFrameWindowTest, OverwriteInsertCutAndTheShiftsFromTheMenu)
{
    start();
    auto sprite = addSymbol(SymbolTypeCode::Sprite, 1, QStringLiteral("s"));
    auto layer = addLayer(sprite, {{1, 2}, {3, 9}, {10, 20}});
    auto other = addLayer(sprite, {{1, 5}, {6, 8}}, 2, QStringLiteral("M"));
    select(1, 1, 2);
    choose(QStringLiteral("mnuCopyKeyFrames"));
    struct Case {
        const char *item;
        qint32 frame1, frame2;
        QString layer, other;
    } cases[] = {
        {"mnuOverWriteKeyFrames", 3, 3, QStringLiteral("1-2 3-4 10-20"), QStringLiteral("1-5 6-8")},
        {"mnuInsertKeyFrames", 10, 10, QStringLiteral("1-2 3-4 10-11 12-22"), QStringLiteral("1-5 6-8")},
        {"mnuCutKeyFrames", 10, 11, QStringLiteral("1-2 3-4 12-22"), QStringLiteral("1-5 6-8")},
        // One row: only the current layer.
        {"mnuShiftRight", 1, 2, QStringLiteral("3-4 5-6 14-24"), QStringLiteral("1-5 6-8")},
        {"mnuShiftLeftAll", 2, 2, QStringLiteral("2-3 4-5 13-23"), QStringLiteral("1-4 5-7")},
    };
    for (const Case &c : cases) {
        select(1, c.frame1, c.frame2);
        const qint32 before = steps();
        choose(QString::fromLatin1(c.item));
        EXPECT_EQ(steps(), before + 1) << c.item;
        EXPECT_EQ(shape(*layer), c.layer) << c.item;
        EXPECT_EQ(shape(*other), c.other) << c.item;
    }
}

TEST_F(KeyFrameWindowTest, AClassTimelineAddsNoSpansAndRenamesNoLayers)
{
    start();
    auto cls = addSymbol(SymbolTypeCode::Class, 1, QStringLiteral("Ball"));
    window->SetLayers(1, 1, 0);
    ASSERT_TRUE(window->state().blCanvasHidden);
    // Action layers can be added; no other layers, and no layer goes
    // through the clipboard.
    ASSERT_NE(window->EditLayer(), nullptr);
    EXPECT_EQ(enabledItems(QStringLiteral("mnuDataTbl")),
              (QStringList{QStringLiteral("アクションレイヤーを挿入(&A)"), QStringLiteral("削除(&D)"),
                           QStringLiteral("プロパティ(&P)")}));
    choose(QStringLiteral("mnuAddFrameAction"));
    ASSERT_NE(window->EditLayer(), nullptr);
    EXPECT_EQ(window->EditLayer()->FastObject()->StartFrame(), 1);
    select(1, 3, 3);
    window->colCopyKeyFrame() = std::make_shared<KeyFrameClipboard>();
    window->colCopyKeyFrame()->Add(window->EditLayer()->FastObject()->Copy());
    // Over the hidden canvas the timeline's menu does not pop up; its items,
    // as the menu would refresh them, stay off all the same.
    QTest::mouseClick(window->picTimeLine(), Qt::RightButton, {}, frameAt(1, 3));
    EXPECT_FALSE(window->menus().menu(QStringLiteral("mnuTimeLine"))->isVisible());
    window->menus().refreshEnabled();
    for (const char *item : {"mnuAddKeyFrame", "mnuPasteKeyFrames", "mnuOverWriteKeyFrames", "mnuInsertKeyFrames"})
        EXPECT_FALSE(window->menus().action(QString::fromLatin1(item))->isEnabled()) << item;
    EXPECT_FALSE(window->AddKeyFrame());
    EXPECT_EQ(window->EditLayer()->ObjectCount(), 1);
    // The layer dialog offers no name box: what is typed at it goes nowhere.
    bool nameBoxEnabled = true;
    QString nameBoxText;
    window->runLayerPropertyDialog = [&](frmLayerProperty &dialog) {
        dialog.show();
        nameBoxEnabled = dialog.txtLayerName()->isEnabled();
        // A click on the greyed box takes no focus; the keys typed at it go nowhere.
        QTest::mouseClick(dialog.txtLayerName(), Qt::LeftButton);
        QTest::keyClicks(dialog.txtLayerName(), QStringLiteral("x"));
        nameBoxText = dialog.txtLayerName()->text();
        QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
        return !dialog.blCancel();
    };
    const qint32 before = steps();
    choose(QStringLiteral("mnuLayerProperty"));
    EXPECT_FALSE(nameBoxEnabled);
    EXPECT_EQ(nameBoxText, QString());
    EXPECT_EQ(window->EditLayer()->LayerName(), QString());
    EXPECT_EQ(steps(), before);
    // The strip is hidden: the action panel shows the class's script.
    EXPECT_TRUE(strip().isHidden());
}

TEST_F(KeyFrameWindowTest, LayerCommandsKeepFoldersTogetherWithOneStepEach)
{
    start();
    auto sprite = addSymbol(SymbolTypeCode::Sprite, 1, QStringLiteral("s"));
    addLayer(sprite, {{1, 9}}, 1, QStringLiteral("a"));
    auto names = [this] {
        QStringList out;
        for (const auto &l : *window->colEditLayer()) {
            QString text = l->isFolderLayer() ? QStringLiteral("[%1]").arg(l->Folder()->LayerCount()) : l->LayerName();
            if (l->SymbolData()->eType() == SymbolTypeCode::FrameLabel)
                text = QStringLiteral("label");
            if (l->SymbolData()->eType() == SymbolTypeCode::FrameAction)
                text = QStringLiteral("action");
            if (l->SymbolData()->eType() == SymbolTypeCode::BackGround)
                text = QStringLiteral("bg");
            out << text;
        }
        return out.join(QLatin1Char(' '));
    };
    select(1, 4, 4);
    EXPECT_EQ(enabledItems(QStringLiteral("mnuDataTbl")),
              (QStringList{QStringLiteral("ラベルレイヤーを挿入(&L)"), QStringLiteral("アクションレイヤーを挿入(&A)"),
                           QStringLiteral("フォルダを追加(&F)"), QStringLiteral("切り取り(&T)"),
                           QStringLiteral("コピー(&C)"), QStringLiteral("削除(&D)"), QStringLiteral("プロパティ(&P)")}));
    struct Step {
        const char *item;
        qint32 row1, row2;
        QString after;
        qint32 selected;
    } steps_[] = {
        {"mnuAddFrameLabel", 1, 1, QStringLiteral("label a bg"), 1},
        {"mnuAddLayerFolder", 2, 2, QStringLiteral("label [0] a bg"), 2},
        {"mnuAddFrameAction", 2, 2, QStringLiteral("label action [0] a bg"), 2},
        {"mnuCopyLayer", 1, 2, QStringLiteral("label action [0] a bg"), 1},
        {"mnuPasteLayer", 4, 4, QStringLiteral("label action [0] label action a bg"), 4},
        {"mnuRemoveLayer", 1, 3, QStringLiteral("label action a bg"), 1},
        {"mnuCutLayer", 1, 1, QStringLiteral("action a bg"), 1},
    };
    for (const Step &s : steps_) {
        selectRows(s.row1, s.row2);
        const qint32 before = steps();
        choose(QString::fromLatin1(s.item));
        const bool records = QByteArray(s.item) != "mnuCopyLayer";
        EXPECT_EQ(steps(), before + (records ? 1 : 0)) << s.item;
        EXPECT_EQ(names(), s.after) << s.item;
        EXPECT_EQ(window->state().SelIndex1, s.selected) << s.item;
    }
    EXPECT_TRUE(enabled(QStringLiteral("mnuDataTbl"), QStringLiteral("mnuPasteLayer")));
    // Removing the last layers of a sprite empties it and resets the frames.
    window->SetLayers(1, 1, 0);
    window->ChangeSelectIndex(1, 0, 1);
    choose(QStringLiteral("mnuAddFrameLabel"));
    ASSERT_EQ(window->colEditLayer()->Count(), 1);
    select(1, 6, 10);
    EXPECT_EQ(window->lblSelFrame()->text(), QStringLiteral("6-10[5]"));
    choose(QStringLiteral("mnuRemoveLayer"));
    EXPECT_EQ(window->colEditLayer()->Count(), 0);
    EXPECT_EQ(window->state().SelFrame1, 1);
    EXPECT_EQ(window->state().SelFrame2, 1);
    EXPECT_EQ(window->lblSelFrame()->text(), QStringLiteral("1[1]"));
    saveShot(*window, QStringLiteral("last-layer-removed"));
    EXPECT_EQ(window->EditLayer(), nullptr);
    EXPECT_FALSE(enabled(QStringLiteral("mnuDataTbl"), QStringLiteral("mnuRemoveLayer")));
}

TEST_F(KeyFrameWindowTest, TheLayerDialogAppliesNamesAlsoWithAKindChange)
{
    start();
    auto sprite = addSymbol(SymbolTypeCode::Sprite, 1, QStringLiteral("s"));
    auto button = addSymbol(SymbolTypeCode::Button, 2, QStringLiteral("b"));
    auto layer = addLayer(sprite, {{1, 9}}, 1, QStringLiteral("old"));
    select(1, 1, 1);
    struct Case {
        const char *what;
        QString instance, name;
        bool toButton;
        qint32 steps;
    } cases[] = {
        {"OK without changes", QString(), QStringLiteral("old"), false, 0},
        {"only the instance name", QStringLiteral("ball_mc"), QStringLiteral("old"), false, 1},
        {"kind change with a new name", QStringLiteral("ball_mc"), QStringLiteral("new"), true, 1},
    };
    for (const Case &c : cases) {
        window->runLayerPropertyDialog = [&](frmLayerProperty &dialog) {
            dialog.show();
            vantor::testing::typeOver(dialog.txtInstanceName(), c.instance);
            vantor::testing::typeOver(dialog.txtLayerName(), c.name);
            if (c.toButton)
                EXPECT_TRUE(vantor::testing::pickInComboAt(dialog.cboSymbolID(),
                                                           dialog.cboSymbolID()->findData(button->Index())));
            QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
            return !dialog.blCancel();
        };
        const qint32 before = steps();
        choose(QStringLiteral("mnuLayerProperty"));
        EXPECT_EQ(steps(), before + c.steps) << c.what;
        EXPECT_EQ(layer->InstanceName(), c.instance) << c.what;
        EXPECT_EQ(layer->LayerName(), c.name) << c.what;
    }
    EXPECT_EQ(layer->SymbolData(), button);
    EXPECT_EQ(window->EditLayer(), layer);
}

TEST_F(KeyFrameWindowTest, ASymbolOfTheSameTypeRedrawsTheRowThePanelCaptionAndItsLayout)
{
    frmMain &w = start();
    w.resize(1024, 768);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, test::WaitBoundMs));
    // Two texts: a static one, which may carry an effect, and a dynamic one,
    // which may not.
    auto text = [&](qint32 id, const QString &initial, bool dynamic) {
        auto s = addSymbol(SymbolTypeCode::Text, id, QString());
        auto def = s->PropertyAs<clsPropertyText>();
        def->setInitialText(initial);
        def->setFontName(QStringLiteral("Sans"));
        def->setblDynamic(dynamic);
        def->setWidth(60);
        def->setHeight(20);
        return s;
    };
    auto hello = text(1, QStringLiteral("hello"), false);
    auto world = text(2, QStringLiteral("world"), true);
    window->RefreshFgrdSymbol();
    auto layer = addLayer(hello, {{1, 9}}, 1, QString());
    select(1, 1, 1);
    QApplication::processEvents();
    auto &panel = *dynamic_cast<frmFrameBitmap *>(framePanel(FramePanelKind::Bitmap));
    ASSERT_EQ(panel.FrameCaption(), hello->TypeTextEx() + QStringLiteral(": ") + hello->Value());
    ASSERT_FALSE(panel.picFraEffect()->isHidden());
    // The first row's band of the layer table, as it is drawn now.
    auto rowBand = [&] {
        const QImage &table = w.picDataTbl()->image();
        return table.copy(0, LayerTableRows::FirstRowTop, table.width(), 18);
    };
    const QImage before = rowBand();

    // The layer dialog, chosen from the layer table's menu: the other text
    // picked from the symbol list's pop-up with the keys, then OK.
    window->runLayerPropertyDialog = [&](frmLayerProperty &dialog) {
        dialog.show();
        QComboBox *list = dialog.cboSymbolID();
        const int wanted = list->findData(world->Index());
        EXPECT_GE(wanted, 0);
        EXPECT_TRUE(vantor::testing::pickInComboAt(list, wanted));
        QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
        return !dialog.blCancel();
    };
    const qint32 stepsBefore = steps();
    choose(QStringLiteral("mnuLayerProperty"));
    QApplication::processEvents();
    ASSERT_EQ(layer->SymbolData(), world);
    EXPECT_EQ(steps(), stepsBefore + 1);
    // At once, with no other layer chosen: the row names the new symbol, the
    // panel's caption too, and a dynamic text has no effect sub-frame.
    const QImage after = rowBand();
    EXPECT_NE(after, before);
    EXPECT_EQ(panel.FrameCaption(), world->TypeTextEx() + QStringLiteral(": ") + world->Value());
    EXPECT_TRUE(panel.picFraEffect()->isHidden());
    screenshot(w, QStringLiteral("layer-symbol-same-type"));
    // What choosing the row again shows is what was already there.
    select(1, 1, 1);
    QApplication::processEvents();
    EXPECT_EQ(rowBand(), after);
    EXPECT_EQ(panel.FrameCaption(), world->TypeTextEx() + QStringLiteral(": ") + world->Value());
}

TEST_F(KeyFrameWindowTest, TheStripFollowsTheSpanKind)
{
    start();
    auto sprite = addSymbol(SymbolTypeCode::Sprite, 1, QStringLiteral("s"));
    addLayer(NewSymbol(SymbolTypeCode::FrameAction), {{1, 9}}, 1);
    addLayer(NewSymbol(SymbolTypeCode::FrameLabel), {{1, 9}}, 1);
    addLayer(sprite, {{1, 4}, {5, 9}}, 1);
    auto folder = addLayer(NewSymbol(SymbolTypeCode::LayerFolder), {{1, 1}}, 1);
    // rows: 1 folder, 2 sprite, 3 label, 4 action, 5 background
    struct Case {
        qint32 row;
        bool shown;
        // 有効, 固定表示, トゥイーン, start, count
        bool visible, fixed, tween, start, count;
    } cases[] = {
        {1, false, false, false, false, false, false},
        {2, true, true, true, true, true, true},
        {3, true, true, false, false, true, false},
        {4, true, true, false, false, true, false},
        {5, true, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        window->ChangeSelectIndex(c.row, 1, 1);
        EXPECT_EQ(!strip().isHidden(), c.shown) << c.row;
        if (!c.shown)
            continue;
        EXPECT_EQ(strip().chkObjVisible()->isEnabled(), c.visible) << c.row;
        EXPECT_EQ(strip().chkFixed()->isEnabled(), c.fixed) << c.row;
        EXPECT_EQ(strip().chkTween()->isEnabled(), c.tween) << c.row;
        EXPECT_EQ(strip().txtSFrame()->isEnabled(), c.start) << c.row;
        EXPECT_EQ(strip().txtFrameCnt()->isEnabled(), c.count) << c.row;
    }
    // The captions as they stand.
    EXPECT_EQ(strip().chkObjVisible()->text(), QStringLiteral("有効"));
    EXPECT_EQ(strip().chkFixed()->text(), QStringLiteral("固定表示"));
    EXPECT_EQ(strip().chkTween()->text(), QStringLiteral("トゥイーン"));
    EXPECT_EQ(strip().cmdCopyLObject(0)->toolTip(), QStringLiteral("前のキーフレームの値をコピー"));
    // The background's fixed span shows its start frame.
    EXPECT_EQ(strip().txtSFrame()->text(), QStringLiteral("1"));
    (void)folder;
}

TEST_F(KeyFrameWindowTest, TheFixedBoxRecordsOnlyClicks)
{
    start();
    auto sprite = addSymbol(SymbolTypeCode::Sprite, 1, QStringLiteral("s"));
    // A hidden layer does not lengthen the timeline: its last span starts
    // after the last frame (20).
    auto layer = addLayer(sprite, {{1, 4}, {10, 12}, {40, 41}});
    layer->setVisible(true, false);
    addLayer(sprite, {{1, 20}}, 2);
    select(1, 1, 1);
    ASSERT_EQ(window->LastFrame(), 20);
    qint32 before = steps();
    vantor::testing::clickCheck(strip().chkFixed());
    // Followed by a span: it ends one frame before it.
    EXPECT_TRUE(layer->Object(1)->blFixed());
    EXPECT_EQ(layer->Object(1)->endFrame(), 9);
    EXPECT_EQ(strip().txtFrameCnt()->text(), QStringLiteral("9"));
    EXPECT_FALSE(strip().chkTween()->isEnabled());
    EXPECT_FALSE(strip().txtFrameCnt()->isEnabled());
    EXPECT_EQ(steps(), before + 1);
    // Showing the panel again applies the rule once and records nothing.
    before = steps();
    window->ShowEditFrame();
    EXPECT_TRUE(strip().chkFixed()->isChecked());
    EXPECT_EQ(steps(), before);
    vantor::testing::clickCheck(strip().chkFixed());
    EXPECT_FALSE(layer->Object(1)->blFixed());
    EXPECT_TRUE(strip().chkTween()->isEnabled());
    EXPECT_TRUE(strip().txtFrameCnt()->isEnabled());
    EXPECT_EQ(steps(), before + 1);

    window->ChangeSelectIndex(1, 3, 1);
    vantor::testing::clickCheck(strip().chkFixed());
    EXPECT_EQ(layer->Object(3)->DispCount(), 1);
    vantor::testing::clickCheck(strip().chkFixed());
    // Tween on for the last span makes it one frame long.
    layer->Object(3)->setEndFrame(45);
    vantor::testing::clickCheck(strip().chkTween());
    EXPECT_TRUE(layer->Object(3)->blTween());
    EXPECT_EQ(layer->Object(3)->DispCount(), 1);
    EXPECT_FALSE(strip().txtFrameCnt()->isEnabled());
    EXPECT_EQ(steps(), before + 4);
}

TEST_F(KeyFrameWindowTest, StepAndCopyButtons)
{
    start();
    auto sprite = addSymbol(SymbolTypeCode::Sprite, 1, QStringLiteral("s"));
    auto layer = addLayer(sprite, {{1, 4}, {5, 9}, {10, 12}});
    layer->Object(1)->Element()->setX(40);
    auto point = std::make_shared<clsTweenPointData>();
    point->setX(7);
    layer->Object(2)->Element()->Addtp(point);
    select(1, 5, 5);
    EXPECT_TRUE(strip().cmdEditObjPrevious()->isEnabled());
    EXPECT_TRUE(strip().cmdEditObjNext()->isEnabled());
    // ≫ copies the previous span's values, keeping the own movement points.
    qint32 before = steps();
    QTest::mouseClick(strip().cmdCopyLObject(0), Qt::LeftButton);
    EXPECT_EQ(layer->Object(2)->Element()->X(), 40.0f);
    EXPECT_EQ(layer->Object(2)->Element()->tpCount(), 1);
    EXPECT_EQ(steps(), before + 1);
    // Equal values: nothing changes and nothing is recorded.
    QTest::mouseClick(strip().cmdCopyLObject(0), Qt::LeftButton);
    EXPECT_EQ(steps(), before + 1);
    QTest::mouseClick(strip().cmdEditObjPrevious(), Qt::LeftButton);
    EXPECT_EQ(layer->SelectIndex(), 1);
    EXPECT_FALSE(strip().cmdEditObjPrevious()->isEnabled());
    EXPECT_FALSE(strip().cmdCopyLObject(0)->isEnabled());
    QTest::mouseClick(strip().cmdEditObjNext(), Qt::LeftButton);
    QTest::mouseClick(strip().cmdEditObjNext(), Qt::LeftButton);
    EXPECT_EQ(layer->SelectIndex(), 3);
    EXPECT_FALSE(strip().cmdEditObjNext()->isEnabled());
    EXPECT_EQ(strip().txtSFrame()->text(), QStringLiteral("10"));

    // A label span copies its neighbour's name.
    auto labels = addLayer(NewSymbol(SymbolTypeCode::FrameLabel), {{1, 4}, {5, 9}}, 1);
    labels->Object(2)->ObjectAs<clsObjFrameLabel>()->setLabelName(QStringLiteral("next"));
    select(1, 1, 1);
    before = steps();
    QTest::mouseClick(strip().cmdCopyLObject(1), Qt::LeftButton);
    EXPECT_EQ(labels->Object(1)->ObjectAs<clsObjFrameLabel>()->LabelName(), QStringLiteral("next"));
    EXPECT_EQ(steps(), before + 1);
    QTest::mouseClick(strip().cmdCopyLObject(1), Qt::LeftButton);
    EXPECT_EQ(steps(), before + 1);
}

TEST_F(KeyFrameWindowTest, TypedStartFrameAndCount)
{
    start();
    auto sprite = addSymbol(SymbolTypeCode::Sprite, 1, QStringLiteral("s"));
    auto layer = addLayer(sprite, {{1, 4}, {10, 12}});
    select(1, 1, 1);
    // As a user types: in the active window, a click into the box (which
    // then selects its text), the keys and Enter.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), test::WaitBoundMs));
    auto type = [](QLineEdit *box, const QString &text) {
        if (!box->hasFocus())
            QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_EVENTUALLY(box->hasFocus());
        QCoreApplication::processEvents();
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    };
    qint32 before = steps();
    type(strip().txtSFrame(), QStringLiteral("6"));
    EXPECT_EQ(shape(*layer), QStringLiteral("6-9 10-12"));
    EXPECT_EQ(steps(), before + 1);
    // The same value again records nothing.
    type(strip().txtSFrame(), QStringLiteral("6"));
    EXPECT_EQ(steps(), before + 1);
    // Beyond the room before the next span: refused with the range message.
    type(strip().txtSFrame(), QStringLiteral("8"));
    EXPECT_EQ(shape(*layer), QStringLiteral("6-9 10-12"));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_TRUE(sink->entries[0].text.startsWith(QStringLiteral("設定値は有効範囲を超えています")));
    type(strip().txtFrameCnt(), QStringLiteral("3"));
    EXPECT_EQ(shape(*layer), QStringLiteral("6-8 10-12"));
    EXPECT_EQ(steps(), before + 2);
}

TEST_F(KeyFrameWindowTest, ATweenRunsIntoTheNextKeyFrameWhateverCountWasTyped)
{
    start();
    auto sprite = addSymbol(SymbolTypeCode::Sprite, 1, QStringLiteral("s"));
    auto layer = addLayer(sprite, {{1, 4}});
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), test::WaitBoundMs));
    // A new key frame at 10, the last of its layer, given 20 frames.
    select(1, 10, 10);
    choose(QStringLiteral("mnuAddKeyFrame"));
    ASSERT_EQ(shape(*layer), QStringLiteral("1-4 10-10"));
    ASSERT_TRUE(vantor::testing::clickAndRetype(strip().txtFrameCnt(), QStringLiteral("20")));
    QTest::keyClick(strip().txtFrameCnt(), Qt::Key_Return);
    ASSERT_EQ(shape(*layer), QStringLiteral("1-4 10-29"));
    // Tweened, it runs into the next key frame; without one it has nothing
    // to run into and lasts its first frame, its count following (greyed).
    vantor::testing::clickCheck(strip().chkTween());
    EXPECT_EQ(shape(*layer), QStringLiteral("1-4 10-10"));
    EXPECT_EQ(strip().txtFrameCnt()->text(), QStringLiteral("1"));
    EXPECT_FALSE(strip().txtFrameCnt()->isEnabled());
    // The key frame it runs into, added at 30, gives it its 20 frames.
    select(1, 30, 30);
    choose(QStringLiteral("mnuAddKeyFrame"));
    EXPECT_EQ(shape(*layer), QStringLiteral("1-4 10-29 30-30"));
    QTest::mouseClick(window->picTimeLine(), Qt::LeftButton, {}, frameAt(1, 15));
    EXPECT_EQ(layer->SelectIndex(), 2);
    EXPECT_EQ(strip().txtFrameCnt()->text(), QStringLiteral("20"));
    EXPECT_TRUE(strip().chkTween()->isChecked());
    saveShot(*window, QStringLiteral("tween-into-next-key"));
}

TEST_F(KeyFrameWindowTest, AShiftGivesTheFixedBackgroundOneLengthWhateverThePath)
{
    start();
    auto sprite = addSymbol(SymbolTypeCode::Sprite, 1, QStringLiteral("s"));
    auto layer = addLayer(sprite, {{1, 10}});
    // The layer is where the history starts.
    window->AddUndoRedoData(1, QString());
    const auto background = window->colEditLayer()->Item(2);
    ASSERT_EQ(shape(*background), QStringLiteral("1-10"));
    select(1, 5, 5);
    choose(QStringLiteral("mnuShiftRight"));
    ASSERT_EQ(shape(*layer), QStringLiteral("1-11"));
    // The background runs to the new last frame at once.
    EXPECT_EQ(shape(*background), QStringLiteral("1-11"));
    EXPECT_EQ(window->LastFrame(), 11);
    saveShot(*window, QStringLiteral("shift-right-background"));

    ASSERT_TRUE(vantor::testing::chooseMenu(*window, vantor::testing::MenuUndo));
    EXPECT_EQ(shape(*window->colEditLayer()->Item(1)), QStringLiteral("1-10"));
    EXPECT_EQ(shape(*window->colEditLayer()->Item(2)), QStringLiteral("1-10"));
    ASSERT_TRUE(vantor::testing::chooseMenu(*window, vantor::testing::MenuRedo));
    EXPECT_EQ(shape(*window->colEditLayer()->Item(1)), QStringLiteral("1-11"));
    EXPECT_EQ(shape(*window->colEditLayer()->Item(2)), QStringLiteral("1-11"));

    // Saved, the file holds the same.
    const QString path = toStoredPath(dir.filePath(QStringLiteral("shifted.vpj")));
    ASSERT_TRUE(SaveProjectFile(window->project(), path));
    ProjectState reread;
    ASSERT_TRUE(LoadProjectFile(reread, path));
    const auto &main = *reread.colMainLayer();
    EXPECT_EQ(shape(*main.Item(main.Count())), QStringLiteral("1-11"));
}

TEST_F(KeyFrameWindowTest, AllLayersVisibleNeverHidesTheBackground)
{
    start();
    auto sprite = addSymbol(SymbolTypeCode::Sprite, 1, QStringLiteral("s"));
    addLayer(sprite, {{1, 4}}, 1);
    addLayer(sprite, {{1, 4}}, 1);
    select(1, 1, 1);
    ASSERT_TRUE(window->chkLayerVisible()->isChecked());
    const qint32 before = steps();
    vantor::testing::clickCheck(window->chkLayerVisible());
    const LayerCollection &layers = *window->colEditLayer();
    EXPECT_FALSE(layers.Item(1)->Visible(true));
    EXPECT_FALSE(layers.Item(2)->Visible(true));
    EXPECT_TRUE(layers.Item(3)->Visible(true));
    EXPECT_EQ(steps(), before + 1);
    screenshot(*window, QStringLiteral("key-frame-strip"));
}

namespace {

// The canvas project opened from its file, with the frame panels loaded,
// for what the strip's boxes do to the picture.
class KeyFrameCanvasTest : public TimelineWindowTest {
protected:
    frmMain &open()
    {
        loadFramePanels();
        ProjectState fixture;
        buildCanvasProject(fixture, dir.path());
        frmMain &w = startWithProjectFile(fixture, QStringLiteral("canvas.vpj"));
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, test::WaitBoundMs));
        return w;
    }
    QRgb stageAt(frmMain &w, int x, int y)
    {
        const CanvasGeometry g = w.canvasGeometry();
        return w.picCanvas()->image().pixel(g.StageOriginX() + int(x * g.ZoomFactor()),
                                            g.StageOriginY() + int(y * g.ZoomFactor())) |
               0xFF000000u;
    }
    static QString shape(const clsLayer &layer)
    {
        QStringList out;
        for (const auto &span : layer.Spans())
            out << QStringLiteral("%1-%2").arg(span->StartFrame()).arg(span->endFrame());
        return out.join(QLatin1Char(' '));
    }
    // As a person types into a box of the strip: a click into it, the keys, Enter.
    static void typeInto(QLineEdit *box, const QString &text)
    {
        if (!box->hasFocus())
            QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_EVENTUALLY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    KeyFrameEditPanel &strip() { return window->keyFramePanel(); }
};

} // namespace

TEST_F(KeyFrameCanvasTest, TheCanvasShowsTheSpanWhoseStartOrCountWasTyped)
{
    frmMain &w = open();
    // The red rectangle's span (frames 1 to 10) clicked at frame 1.
    QTest::mouseClick(w.picTimeLine(), Qt::LeftButton, {}, frameAt(1, 1));
    ASSERT_EQ(w.EditLayer(), w.colEditLayer()->Item(1));
    EXPECT_EQ(stageAt(w, 10, 12), RedColor);
    typeInto(strip().txtSFrame(), QStringLiteral("4"));
    EXPECT_EQ(shape(*w.EditLayer()), QStringLiteral("4-13"));
    EXPECT_EQ(stageAt(w, 10, 12), RedColor);
    saveShot(w, QStringLiteral("start-typed"));

    // Showing the cursor's frame, the cursor goes with the span it left.
    QTest::mouseClick(w.m_CmdCanvasContext()->pictureBox(), Qt::LeftButton);
    ASSERT_TRUE(vantor::testing::chooseInMenu(w.menus().menu(QStringLiteral("mnuCanvasContect")),
                             {QStringLiteral("カーソル位置のフレームを表示(&C)")}));
    ASSERT_TRUE(w.state().flgCursorFrameDisp);
    QTest::mouseClick(w.picTimeLine(), Qt::LeftButton, {}, frameAt(1, 5));
    ASSERT_EQ(w.editMovie().DisplayedFrame(), 5);
    EXPECT_EQ(stageAt(w, 10, 12), RedColor);
    typeInto(strip().txtSFrame(), QStringLiteral("6"));
    EXPECT_EQ(shape(*w.EditLayer()), QStringLiteral("6-15"));
    EXPECT_EQ(w.lblSelFrame()->text(), QStringLiteral("6[1]"));
    EXPECT_EQ(w.editMovie().DisplayedFrame(), 6);
    EXPECT_EQ(stageAt(w, 10, 12), RedColor);
    saveShot(w, QStringLiteral("start-typed-cursor"));

    // A count that ends the span before the cursor does the same.
    QTest::mouseClick(w.picTimeLine(), Qt::LeftButton, {}, frameAt(1, 12));
    ASSERT_EQ(w.editMovie().DisplayedFrame(), 12);
    typeInto(strip().txtFrameCnt(), QStringLiteral("3"));
    EXPECT_EQ(shape(*w.EditLayer()), QStringLiteral("6-8"));
    EXPECT_EQ(w.lblSelFrame()->text(), QStringLiteral("6[1]"));
    EXPECT_EQ(w.editMovie().DisplayedFrame(), 6);
    EXPECT_EQ(stageAt(w, 10, 12), RedColor);
    // Inside the span the cursor stays; the picture is of its frame.
    QTest::mouseClick(w.picTimeLine(), Qt::LeftButton, {}, frameAt(1, 7));
    typeInto(strip().txtFrameCnt(), QStringLiteral("5"));
    EXPECT_EQ(shape(*w.EditLayer()), QStringLiteral("6-10"));
    EXPECT_EQ(w.lblSelFrame()->text(), QStringLiteral("7[1]"));
    EXPECT_EQ(stageAt(w, 10, 12), RedColor);
    saveShot(w, QStringLiteral("count-typed-cursor"));
}
