// The layer dialog opened on the layers of a fixture project, driven as a
// user drives it, and the jump dialog.
#include "model/library/clsPropertySprite.h"
#include "SymbolFixtures.h"
#include "ui/UserActs.h"
#include "ui/Screenshots.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "platform/MessageSink.h"
#include "ui/FakeMainWindow.h"
#include "ui/ensureApplication.h"
#include "ui/NumberBoxTabbing.h"
#include "ui/panels/frmJump.h"
#include "ui/panels/frmLayerProperty.h"
#include "ui/properties/TypeText.h"
#include "WaitFor.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

// Opens the layer property dialog and the jump dialog over a fake main window, operates them with
// mouse and keys, and reads the values they hand back once closed. The layer dialog gets its
// values copied in by open() and does not write to the layer, so its tests compare the dialog's
// getters with an unchanged layer. The jump dialog is filled with a frame number and a table of
// labels and returns a frame. Messages go to a recording sink, which LayerDialog installs for each
// of its tests and which a jump test has to install for itself. Screenshots are stored under
// "panels".
void saveShot(QWidget *widget, const QString &name) { vantor::testing::saveScreenshot(*widget, "panels", name); }

// As a base class, ApplicationFirst is constructed before the member main; Qt allows no widget to
// be created before the application object.
class LayerDialog : public ::testing::Test, public ApplicationFirst {
protected:
    // The sink member is already initialised when this body runs. The previous sink is kept and
    // put back by the destructor, so later tests do not report into this one.
    LayerDialog() { m_previous = setMessageSink(sink); }
    ~LayerDialog() override { setMessageSink(m_previous); }

    SymbolPtr addSymbol(qint32 type, qint32 id)
    {
        return vantor::testing::addLibrarySymbol(*main.project().colSymbol(), type, id);
    }
    // Makes a layer with one span at frame 1, which tests reach as Object(1). The symbol is set
    // before Add(), so the span is added to a layer whose type is already known.
    static std::shared_ptr<clsLayer> layerOf(const std::shared_ptr<TimelineSymbol> &symbol)
    {
        auto layer = std::make_shared<clsLayer>();
        layer->setSymbolData(symbol);
        layer->Add(1);
        return layer;
    }
    static std::shared_ptr<LayerCollection> layersOf(const SymbolPtr &sprite)
    {
        return sprite->PropertyData()->colLayer();
    }
    QStringList items(const frmLayerProperty &d) const
    {
        QStringList out;
        for (int i = 0; i < d.cboSymbolID()->count(); ++i)
            out << d.cboSymbolID()->itemText(i);
        return out;
    }
    // Fills the dialog from the layer before showing it. SetLayerType() receives the library and
    // so comes before setSymbolIndex(), which selects one of its symbols. A layer without a symbol
    // passes 0.
    void open(frmLayerProperty &d, const std::shared_ptr<clsLayer> &layer)
    {
        d.setInstanceName(layer->InstanceName());
        d.setLayerName(layer->LayerName());
        d.setClippingDepth(layer->ClippingDepth());
        d.SetLayerType(*layer, main.project().colSymbol());
        d.setSymbolIndex(layer->SymbolData() ? layer->SymbolData()->Index() : 0);
        d.show();
    }

    FakeMainWindow main;
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();

private:
    std::shared_ptr<MessageSink> m_previous;
};

} // namespace

TEST_F(LayerDialog, ASpriteLayerListsTheDisplaySymbolsAndOKHandsTheValuesBack)
{
    SymbolPtr sprite = addSymbol(SymbolTypeCode::Sprite, 1);
    SymbolPtr bitmap = addSymbol(SymbolTypeCode::Bitmap, 12345);
    addSymbol(SymbolTypeCode::Sound, 3);
    SymbolPtr movie = addSymbol(SymbolTypeCode::MovieEmpty, 4);
    auto layer = layerOf(bitmap);
    layer->setLayerName(QStringLiteral("背景画像"));
    layer->setClippingDepth(2);
    frmLayerProperty d(main.mainWidget());
    open(d, layer);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("レイヤーのプロパティ"));
    EXPECT_EQ(d.picFraLayerName()->title(), QStringLiteral("レイヤー名"));
    EXPECT_EQ(d.txtLayerName()->text(), QStringLiteral("背景画像"));
    EXPECT_EQ(d.txtClippingDepth()->text(), QStringLiteral("2"));
    EXPECT_TRUE(d.picFraMask()->isEnabled());
    const QStringList list = items(d);
    // Four symbols were added, but the sound cannot be displayed and is left out: the sprite is at
    // 0, the bitmap at 1 and the movie at 2. This is an ASSERT because list[1] is read next.
    ASSERT_EQ(list.size(), 3) << qPrintable(list.join(QLatin1Char('\n')));
    // An ID beyond four digits keeps them all; the type column is seven bytes.
    EXPECT_EQ(list[1], QStringLiteral("12345 |画像    |") + bitmap->Value());
    EXPECT_EQ(d.cboSymbolID()->currentIndex(), 1);
    // Compares two truth values, so the hint must be present for a layer that takes an instance
    // name and absent for one that does not.
    EXPECT_TRUE(d.lblInstanceName()->text().startsWith(QStringLiteral("・半角英数字")) == layer->blInstance());
    saveShot(&d, QStringLiteral("frmLayerProperty"));

    vantor::testing::typeOver(d.txtLayerName(), QStringLiteral("新しい名前"));
    vantor::testing::typeOver(d.txtClippingDepth(), QStringLiteral("5"));
    EXPECT_TRUE(vantor::testing::pickInComboAt(d.cboSymbolID(), 2));
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.blCancel());
    EXPECT_EQ(d.LayerName(), QStringLiteral("新しい名前"));
    EXPECT_EQ(d.ClippingDepth(), 5);
    // Entry 2 of the list was the movie. The dialog returns the symbol's index in the library, not
    // its position in the list.
    EXPECT_EQ(d.SymbolIndex(), movie->Index());
    // The dialog wrote nothing into the layer.
    EXPECT_EQ(layer->LayerName(), QStringLiteral("背景画像"));
    EXPECT_EQ(layer->SymbolData(), bitmap);
}

TEST_F(LayerDialog, ASpriteThatWouldContainItselfIsRefusedWithoutTouchingTheLayer)
{
    SymbolPtr s = addSymbol(SymbolTypeCode::Sprite, 1);
    SymbolPtr t = addSymbol(SymbolTypeCode::Sprite, 2);
    s->PropertyAs<clsPropertySprite>()->setSpriteName(QStringLiteral("S"));
    t->PropertyAs<clsPropertySprite>()->setSpriteName(QStringLiteral("T"));
    SymbolPtr bitmap = addSymbol(SymbolTypeCode::Bitmap, 3);
    // S is being edited; its layer shows the bitmap. T holds S.
    auto layer = layerOf(bitmap);
    layersOf(s)->Add(layer);
    layersOf(t)->Add(layerOf(s));
    // S is made the timeline being edited. The refusal depends on this, since the dialog itself is
    // only given the layer and the library.
    main.m_editLayers = layersOf(s);
    main.m_editLayer = layer;
    // Kept to show that a refused OK leaves the very same span and element in place, not equal
    // copies.
    const auto span = layer->Object(1);
    const auto element = span->Element();

    // Choosing S would put S directly into itself; choosing T would do so by a detour, because T
    // already holds S. Both must be refused.
    for (const SymbolPtr &chosen : {s, t}) {
        sink->entries.clear();
        frmLayerProperty d(main.mainWidget());
        open(d, layer);
        // The entry is looked up by its library index, so the test does not depend on the order of
        // the list.
        EXPECT_TRUE(vantor::testing::pickInComboAt(d.cboSymbolID(), d.cboSymbolID()->findData(chosen->Index())));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_EQ(sink->entries[0].title, QStringLiteral("循環参照"));
        EXPECT_TRUE(sink->entries[0].text.startsWith(QStringLiteral("循環参照になります。\r\nイベントに追加できません。\r\n\r\n「")
                                                     + chosen->Value() + QStringLiteral("」")))
            << qPrintable(sink->entries[0].text);
        // The list now shows the refused symbol, yet the getter still returns the bitmap: a choice
        // counts only once OK has been accepted.
        EXPECT_EQ(d.SymbolIndex(), bitmap->Index());
        EXPECT_EQ(layer->SymbolData(), bitmap);
        EXPECT_EQ(layer->Object(1), span);
        EXPECT_EQ(layer->Object(1)->Element(), element);
        d.close();
        // Closing the window without an accepted OK counts as cancelling.
        EXPECT_TRUE(d.blCancel());
    }
    // The bitmap itself is fine.
    frmLayerProperty d(main.mainWidget());
    open(d, layer);
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(LayerDialog, FolderSoundAndLabelLayers)
{
    addSymbol(SymbolTypeCode::Bitmap, 1);
    SymbolPtr sound = addSymbol(SymbolTypeCode::Sound, 2);
    {
        // The folder's symbol is built on its own and never added to the library, unlike those
        // made by addSymbol().
        auto folder = std::make_shared<clsSymbolData>();
        folder->setEType(SymbolTypeCode::LayerFolder);
        auto layer = layerOf(folder);
        frmLayerProperty d(main.mainWidget());
        open(d, layer);
        EXPECT_EQ(d.picFraLayerName()->title(), QStringLiteral("フォルダ名"));
        EXPECT_FALSE(d.picFraSymbolID()->isEnabled());
        EXPECT_FALSE(d.picFraMask()->isEnabled());
        EXPECT_FALSE(d.picFraInstanceName()->isEnabled());
        saveShot(&d, QStringLiteral("frmLayerProperty-folder"));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        // The symbol list is disabled, so OK must return the index the layer came with.
        EXPECT_EQ(d.SymbolIndex(), folder->Index());
    }
    {
        auto layer = layerOf(sound);
        frmLayerProperty d(main.mainWidget());
        open(d, layer);
        // A sound layer is offered sounds only, so the bitmap in the library does not appear.
        ASSERT_EQ(d.cboSymbolID()->count(), 1);
        EXPECT_EQ(d.cboSymbolID()->itemData(0).toInt(), sound->Index());
        EXPECT_FALSE(d.picFraMask()->isEnabled());
        d.close();
        EXPECT_TRUE(d.blCancel());
    }
}

// ---- jump ----

namespace {
class JumpDialog : public ::testing::Test, public ApplicationFirst {
protected:
    // Builds a label layer from pairs of frame and UTF-8 name. The pairs may come in any order of
    // frames, as the first test uses to check the sorting.
    static std::shared_ptr<clsLayer> labelLayer(std::initializer_list<std::pair<int, const char *>> labels)
    {
        auto pseudo = std::make_shared<clsSymbolData>();
        pseudo->setEType(SymbolTypeCode::FrameLabel);
        auto layer = std::make_shared<clsLayer>();
        layer->setSymbolData(pseudo);
        for (auto [frame, name] : labels) {
            // Add() returns the position of the new span. That value is used and not a loop count,
            // because a label at frame 5 may be added after one at frame 120.
            const qint32 at = layer->Add(frame);
            if (auto label = layer->Object(at)->ObjectAs<clsObjFrameLabel>())
                label->setLabelName(QString::fromUtf8(name));
        }
        return layer;
    }
    FakeMainWindow main;
};
} // namespace

TEST_F(JumpDialog, LabelsAreListedInFrameOrderBeforeTheLastFrame)
{
    LayerCollection layers;
    layers.Add(labelLayer({{120, "boss"}, {5, "start"}}));
    frmJump d(main.mainWidget());
    d.setFrameNum(10);
    d.SetLabelTbl(layers, 300);
    // Two labels and the closing entry for the last frame.
    ASSERT_EQ(d.cboLabel()->count(), 3);
    EXPECT_EQ(d.cboLabel()->itemText(0), QStringLiteral("[    5] start"));
    EXPECT_EQ(d.cboLabel()->itemText(1), QStringLiteral("[  120] boss"));
    // Frame numbers are padded to five places. Braces instead of brackets set the last frame apart
    // from real labels.
    EXPECT_EQ(d.cboLabel()->itemText(2), QStringLiteral("{  300} *** 最終フレーム ***"));
    EXPECT_EQ(d.cboLabel()->itemData(1).toInt(), 120);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("ジャンプ"));
    saveShot(&d, QStringLiteral("frmJump"));

    // Picking a label, then Enter in the list, jumps there.
    ASSERT_TRUE(vantor::testing::pickInComboAt(d.cboLabel(), 1));
    EXPECT_EQ(d.txtFrameNum()->text(), QStringLiteral("120"));
    QTest::keyClick(d.cboLabel(), Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.blCancel());
    EXPECT_EQ(d.FrameNum(), 120);

    LayerCollection none;
    frmJump empty(main.mainWidget());
    empty.SetLabelTbl(none, 1);
    // Without any label the entry for the last frame remains, so the list is never empty.
    EXPECT_EQ(empty.cboLabel()->count(), 1);
}

TEST_F(JumpDialog, StepButtonsRepeatWhileHeldAndStayInRange)
{
    frmJump d(main.mainWidget());
    d.setFrameNum(15850);
    d.show();
    // Pressed but not released: the first step comes at once, 15850 + 100 = 15950. The next would
    // give 16050 and is cut to 16000.
    QTest::mousePress(d.cmdPlus(2), Qt::LeftButton);
    EXPECT_EQ(d.txtFrameNum()->text(), QStringLiteral("15950"));
    // Held, it repeats (a loaded machine may run the timer late) and stops
    // at the last frame however many repeats follow.
    ASSERT_EVENTUALLY_EQ(d.txtFrameNum()->text(), QStringLiteral("16000"));
    // The button is still held for three more intervals, so a repeat that ran past the limit would
    // show up here.
    QTest::qWait(3 * frmJump::RepeatMs);
    QTest::mouseRelease(d.cmdPlus(2), Qt::LeftButton);
    EXPECT_EQ(d.txtFrameNum()->text(), QStringLiteral("16000"));
    // Releasing the button must stop the timer, or the number would go on changing by itself.
    EXPECT_FALSE(d.Timer1()->isActive());

    d.setFrameNum(3);
    QTest::mouseClick(d.cmdMinus(1), Qt::LeftButton);
    // Going back from 3 must not lead below frame 1, the lower end of the range.
    EXPECT_EQ(d.txtFrameNum()->text(), QStringLiteral("1"));
    d.setFrameNum(41);
    QTest::mouseClick(d.cmdPlus(0), Qt::LeftButton);
    QTest::qWait(frmJump::FirstRepeatMs + frmJump::RepeatMs); // released before the first repeat
    EXPECT_EQ(d.txtFrameNum()->text(), QStringLiteral("42"));

    // A frame beyond the last one a movie can have is taken as 16000.
    LayerCollection layers;
    layers.Add(labelLayer({{17000, "far"}}));
    d.SetLabelTbl(layers, 17500);
    ASSERT_TRUE(vantor::testing::pickInComboAt(d.cboLabel(), 0));
    // The box shows the label's own frame, 17000; the limit is applied only when OK hands the
    // number back.
    EXPECT_EQ(d.txtFrameNum()->text(), QStringLiteral("17000"));
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.FrameNum(), 16000);
}

TEST_F(JumpDialog, EnterInTheNumberBoxRunsOKAndEscapeCancels)
{
    frmJump d(main.mainWidget());
    d.setFrameNum(7);
    d.show();
    vantor::testing::typeOver(d.txtFrameNum(), QStringLiteral("250"));
    QTest::keyClick(d.txtFrameNum(), Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.FrameNum(), 250);
    EXPECT_FALSE(d.blCancel());

    frmJump e(main.mainWidget());
    e.setFrameNum(7);
    e.show();
    // The key goes to the dialog itself, not to a box in it, and cancels all the same.
    QTest::keyClick(&e, Qt::Key_Escape);
    EXPECT_FALSE(e.isVisible());
    EXPECT_TRUE(e.blCancel());
}

TEST_F(LayerDialog, XvfbTabAndShiftTabThroughTheClippingDepth)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    SymbolPtr bitmap = addSymbol(SymbolTypeCode::Bitmap, 1);
    auto layer = layerOf(bitmap);
    frmLayerProperty d(main.mainWidget());
    open(d, layer);
    vantor::testing::tabThroughNumberBoxes(d, {{"txtClippingDepth", "7", "1000"}}, *sink, "frmLayerProperty");
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(d.blCancel());
    // 7 is the value the tabbing helper was given for this box, and OK must return it.
    EXPECT_EQ(d.ClippingDepth(), 7);
}

TEST_F(JumpDialog, XvfbTabAndShiftTabThroughTheFrameNumber)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    // The JumpDialog fixture installs no sink, so the test does it here to catch messages raised
    // while tabbing.
    auto sink = std::make_shared<RecordingMessageSink>();
    auto previous = setMessageSink(sink);
    {
        LayerCollection layers;
        layers.Add(labelLayer({{5, "start"}}));
        frmJump d(main.mainWidget());
        d.setFrameNum(10);
        d.SetLabelTbl(layers, 300);
        d.show();
        vantor::testing::tabThroughNumberBoxes(d, {{"txtFrameNum", "42", "0"}}, *sink, "frmJump");
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        EXPECT_FALSE(d.blCancel());
        EXPECT_EQ(d.FrameNum(), 42);
    }
    // The block above has already destroyed the dialog, so none of its messages can reach the
    // restored sink.
    setMessageSink(previous);
}
