// The import dialog as a person uses it: the rows it lists, the tick rules
// driven by the keyboard, the options' enabling driven by clicks, and what
// OK leaves in the collections.
#include "model/library/clsPropertySprite.h"
#include "ui/UserActs.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "project/LayerEdits.h"
#include "ui/ensureApplication.h"
#include "ui/library/frmVPJImport.h"
#include "ui/NumberBoxTabbing.h"
#include "ui/controls/clsNumTextBox.h"
#include "platform/MessageSink.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

// The type goes in before the caller sees the symbol, since callers go straight on to PropertyAs
// with the property class that matches it.
SymbolPtr symbol(qint32 type, qint32 id)
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(type);
    s->setID(id);
    return s;
}

std::shared_ptr<clsLayer> layerShowing(const std::shared_ptr<TimelineSymbol> &s, const QString &name)
{
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(s);
    layer->setLayerName(name);
    layer->Add(1);
    return layer;
}

// Each test gets a fresh fixture: five symbols, three main layers and a shown dialog filled with
// both. List row 0 is the header, so the rows are outer 1, inner 2, a 3, b 4 and cls 5; the row
// numbers in the tests depend on that order.
class VPJImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        // The sink that was in place is kept, because the message sink is shared by the whole
        // process and TearDown has to put it back for later tests.
        previousSink = setMessageSink(sink);
        // outer folder { inner folder { a }, b }, then a sprite and a class.
        outer = symbol(SymbolTypeCode::SymbolFolder, 0);
        outer->PropertyAs<clsPropertySymbolFolder>()->setFolderName(QStringLiteral("素材"));
        // A folder's count takes in everything below it, not just its direct children: inner, a
        // and b make 3 here, while inner holds only a and counts 1.
        outer->PropertyAs<clsPropertySymbolFolder>()->setLayerCount(3);
        inner = symbol(SymbolTypeCode::SymbolFolder, 0);
        inner->PropertyAs<clsPropertySymbolFolder>()->setFolderName(QStringLiteral("中"));
        inner->PropertyAs<clsPropertySymbolFolder>()->setLayerCount(1);
        inner->setParentFolder(outer);
        a = symbol(SymbolTypeCode::Sprite, 3);
        a->PropertyAs<clsPropertySprite>()->setSpriteName(QStringLiteral("ボール"));
        a->setParentFolder(inner);
        b = symbol(SymbolTypeCode::Sprite, 2);
        b->PropertyAs<clsPropertySprite>()->setSpriteName(QStringLiteral("背景"));
        b->setParentFolder(outer);
        // b gets a timeline of its own that shows a. That gives the layer list something to show
        // when b is selected, and a layer that must go when a is left out.
        auto bLayers = std::make_shared<LayerCollection>();
        bLayers->Add(layerShowing(a, QStringLiteral("ボールの層")));
        b->PropertyAs<clsPropertySprite>()->setColLayer(bLayers);
        // The negative ID lets the offset test tell the class from the sprites: its ID must come
        // through unchanged.
        cls = symbol(SymbolTypeCode::Class, -5);
        symbols = std::make_shared<SymbolCollection>();
        // Folders come before their contents, and each Index is the 1-based position, taken from
        // Count after the Add, so it runs from 1 to 5. Reordering this list moves the rows the
        // tests click.
        for (const auto &s : {outer, inner, a, b, cls}) {
            symbols->Add(s);
            s->setIndex(symbols->Count());
        }
        layers = std::make_shared<LayerCollection>();
        layers->Add(layerShowing(a, QStringLiteral("上")));
        layers->Add(layerShowing(b, QStringLiteral("下")));
        // The background is the last main layer. It counts among the three layers listed, but OK
        // is expected to leave it behind.
        layers->Add(NewFrameLayer(SymbolTypeCode::BackGround, 1));

        dialog = std::make_unique<frmVPJImport>();
        dialog->setColSymbol(symbols);
        dialog->setColLayer(layers);
        // The path is stored with backslashes on purpose; the first test checks that the label
        // shows it with forward slashes.
        dialog->setFileName(QStringLiteral("\\home\\me\\other.vpj"));
        // 7 is the ID offered for a main timeline imported as a sprite, 6 the offset offered for
        // the imported IDs. Both are only starting values of their boxes.
        dialog->setID(7);
        dialog->setAddID(6);
        dialog->setSpriteName(QStringLiteral("スプライト3"));
        dialog->setFolderName(QStringLiteral("フォルダ1"));
        dialog->setMainWidth(550);
        dialog->setMainHeight(400);
        dialog->show();
        // Clicks and keys need a window that is really on screen, so no test body starts before it
        // is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    void TearDown() override
    {
        // The dialog goes first, so that whatever it might report while being destroyed still
        // reaches the recording sink.
        dialog.reset();
        setMessageSink(previousSink);
    }

    bool ticked(int row) const { return dialog->lstSymbol()->item(row)->checkState() == Qt::Checked; }
    // As a person does it: a click on the row's text, then the space bar.
    void toggle(int row)
    {
        // A failing ASSERT leaves only this helper, not the test that called it; the test is
        // marked failed but runs on with the row untoggled.
        ASSERT_TRUE(vantor::testing::clickListRow(dialog->lstSymbol(), row));
        QTest::keyClick(dialog->lstSymbol(), Qt::Key_Space);
    }
    // The click lands 8 pixels from the left edge, on the indicator of a check box or radio
    // button. The middle of a wide one can lie beyond its text, where Qt ignores the click.
    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2)); }
    void screenshot(const QString &name)
    {
        QDir().mkpath(QStringLiteral("/tmp/shots/mainwin7"));
        dialog->grab().save(QStringLiteral("/tmp/shots/mainwin7/") + name + QStringLiteral(".png"));
    }

    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    std::shared_ptr<MessageSink> previousSink;
    SymbolPtr outer, inner, a, b, cls;
    std::shared_ptr<SymbolCollection> symbols;
    std::shared_ptr<LayerCollection> layers;
    std::unique_ptr<frmVPJImport> dialog;
};

} // namespace

TEST_F(VPJImportTest, ListsAHeaderAndOneTickedRowPerSymbol)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("プロジェクトのインポート"));
    // A person reads the host form of the stored path.
    EXPECT_EQ(dialog->lblFilePath()->text(), QStringLiteral("/home/me/other.vpj"));
    QListWidget *list = dialog->lstSymbol();
    // Six rows are the header plus the five symbols of SetUp.
    ASSERT_EQ(list->count(), 6);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("ID   : 種別     : "));
    for (int row = 0; row < list->count(); ++row)
        EXPECT_TRUE(ticked(row)) << row;
    EXPECT_EQ(list->currentRow(), 0);
    // IDs cut to four characters; folders show a blank; members are indented.
    EXPECT_TRUE(list->item(1)->text().startsWith(QStringLiteral("     : ")));
    EXPECT_TRUE(list->item(3)->text().startsWith(QStringLiteral("3    : ")));
    EXPECT_TRUE(frmVPJImport::SymbolRowText(*symbol(SymbolTypeCode::Sprite, 12345)).startsWith(QStringLiteral("1234 : ")));
    // One full-width space stands for each folder around the symbol: a lies in inner within outer
    // and gets two, b lies in outer alone and gets one.
    EXPECT_TRUE(list->item(3)->text().endsWith(QStringLiteral(" : 　　ボール")));
    EXPECT_TRUE(list->item(4)->text().startsWith(QStringLiteral("2    : ")));
    EXPECT_TRUE(list->item(4)->text().endsWith(QStringLiteral(" : 　背景")));
    EXPECT_EQ(dialog->lstLayer()->count(), 3);
    EXPECT_EQ(dialog->lblSpriteName()->text(), QStringLiteral("メイン"));
    EXPECT_EQ(dialog->txtID()->text(), QStringLiteral("7"));
    EXPECT_EQ(dialog->txtAddID()->text(), QStringLiteral("6"));
    EXPECT_TRUE(dialog->optID(0)->isChecked());
    screenshot(QStringLiteral("frmVPJImport"));
}

TEST_F(VPJImportTest, TheTypeColumnIsCutByWidthNeverInsideACharacter)
{
    // Half-width kana take one cell each, the voicing mark included: six cells of text leave room
    // for two of the blanks. Full-width characters take two, so the four of フォルダ fill all eight.
    EXPECT_EQ(frmVPJImport::CutToAnsiWidth(QStringLiteral("ｽﾌﾟﾗｲﾄ       "), 8), QStringLiteral("ｽﾌﾟﾗｲﾄ  "));
    EXPECT_EQ(frmVPJImport::CutToAnsiWidth(QStringLiteral("フォルダ       "), 8), QStringLiteral("フォルダ"));
    // One cell for the letter and six for three kana make 7. The next kana would end at 9, so it
    // is dropped whole and the result stays one cell short, without padding.
    EXPECT_EQ(frmVPJImport::CutToAnsiWidth(QStringLiteral("aフォルダ"), 8), QStringLiteral("aフォル"));
    // Each row's type column is eight cells wide, so the second separator lines up.
    for (int row = 1; row < dialog->lstSymbol()->count(); ++row) {
        const QString text = dialog->lstSymbol()->item(row)->text();
        // The type column starts at 7, after four characters of ID and the three of the first
        // separator. The search for the second separator starts there too, so it can't find the
        // first one again.
        const QString column = text.mid(7, text.indexOf(QStringLiteral(" : "), 7) - 7);
        EXPECT_LE(frmVPJImport::CutToAnsiWidth(column, 99).size(), 8) << qPrintable(text);
    }
}

TEST_F(VPJImportTest, TheTickRulesFollowTheHeaderTheFoldersAndTheMembers)
{
    // Everything starts ticked, so a single toggle of the header clears all six rows.
    toggle(0);
    for (int row = 0; row < 6; ++row)
        EXPECT_FALSE(ticked(row)) << row;
    // A member ticks every folder around it, and nothing else.
    toggle(3);
    EXPECT_TRUE(ticked(3));
    EXPECT_TRUE(ticked(2));
    EXPECT_TRUE(ticked(1));
    EXPECT_FALSE(ticked(4));
    EXPECT_FALSE(ticked(5));
    // A folder passes its state to its whole contents.
    toggle(1);
    // Ticking a had ticked outer as well, so this toggle turns outer off, and its whole contents
    // with it, the nested a included.
    for (int row = 1; row <= 4; ++row)
        EXPECT_FALSE(ticked(row)) << row;
    // Toggling inner works both ways: down to its member a and up to outer. Its sibling b stays
    // off, so a folder ticked from below does not pass the tick on to its other contents.
    toggle(2);
    EXPECT_TRUE(ticked(3));
    EXPECT_TRUE(ticked(1));
    EXPECT_FALSE(ticked(4));
}

TEST_F(VPJImportTest, SelectingASpriteShowsItsLayersAndBack)
{
    // Row 4 is b, the sprite whose own timeline holds one layer.
    ASSERT_TRUE(vantor::testing::clickListRow(dialog->lstSymbol(), 4));
    EXPECT_EQ(dialog->lblSpriteName()->text(), QStringLiteral("背景 (ID：2)"));
    ASSERT_EQ(dialog->lstLayer()->count(), 1);
    EXPECT_EQ(dialog->lstLayer()->item(0)->text(), QStringLiteral("ボールの層"));
    // The arrow key walks on to the next row.
    QTest::keyClick(dialog->lstSymbol(), Qt::Key_Down);
    EXPECT_EQ(dialog->lstSymbol()->currentRow(), 5);
    // Row 5 is the class, which has no layers to show, so the list falls back to the main timeline
    // and its three layers.
    EXPECT_EQ(dialog->lblSpriteName()->text(), QStringLiteral("メイン"));
    EXPECT_EQ(dialog->lstLayer()->count(), 3);
}

TEST_F(VPJImportTest, TheOptionsEnableTheirBoxes)
{
    // The ID boxes follow different options: txtID opens with the sprite option, because it is
    // that sprite's ID, and txtAddID opens with the second ID mode.
    const auto greyed = [](QLineEdit *box) { return !box->isEnabled(); };
    EXPECT_TRUE(dialog->chkNoMain()->isEnabled());
    EXPECT_TRUE(greyed(dialog->txtFolderName()));
    EXPECT_TRUE(greyed(dialog->txtLayerFolderName()));
    EXPECT_TRUE(greyed(dialog->txtSpriteName()));
    EXPECT_TRUE(greyed(dialog->txtID()));
    EXPECT_TRUE(greyed(dialog->txtAddID()));

    click(dialog->chkFolder());
    EXPECT_FALSE(greyed(dialog->txtFolderName()));
    EXPECT_EQ(dialog->txtFolderName()->palette().color(QPalette::Base), QColor(255, 255, 255));
    click(dialog->chkLayerFolder());
    EXPECT_FALSE(greyed(dialog->txtLayerFolderName()));
    // The sprite and the layer folder exclude each other.
    click(dialog->chkSprite());
    EXPECT_FALSE(dialog->chkLayerFolder()->isChecked());
    EXPECT_TRUE(greyed(dialog->txtLayerFolderName()));
    EXPECT_FALSE(greyed(dialog->txtSpriteName()));
    EXPECT_FALSE(greyed(dialog->txtID()));
    click(dialog->chkNoMain());
    // Leaving the main timeline out makes both ways of wrapping it pointless, so their check boxes
    // and the sprite's name box close together. The ID mode still applies to the symbols and can
    // be changed afterwards.
    EXPECT_FALSE(dialog->chkLayerFolder()->isEnabled());
    EXPECT_FALSE(dialog->chkSprite()->isEnabled());
    EXPECT_TRUE(greyed(dialog->txtSpriteName()));
    EXPECT_EQ(dialog->txtSpriteName()->palette().color(QPalette::Base), QColor(224, 224, 224));
    click(dialog->optID(1));
    EXPECT_FALSE(greyed(dialog->txtAddID()));
    screenshot(QStringLiteral("frmVPJImport-options"));
}

TEST_F(VPJImportTest, OnlyTheBackgroundMeansNoMainTimeline)
{
    // This dialog is never shown: handing over the collections must be enough to tick and lock the
    // box.
    auto onlyBackground = std::make_shared<LayerCollection>();
    onlyBackground->Add(NewFrameLayer(SymbolTypeCode::BackGround, 1));
    frmVPJImport other;
    other.setColSymbol(symbols);
    other.setColLayer(onlyBackground);
    EXPECT_TRUE(other.chkNoMain()->isChecked());
    EXPECT_FALSE(other.chkNoMain()->isEnabled());
    EXPECT_FALSE(other.chkSprite()->isEnabled());
}

TEST_F(VPJImportTest, OkWithALayerFolderAndASymbolFolder)
{
    toggle(5); // the class stays behind
    click(dialog->chkLayerFolder());
    vantor::testing::typeOver(dialog->txtLayerFolderName(), QStringLiteral("読込"));
    click(dialog->chkFolder());
    click(dialog->cmdOK());
    EXPECT_FALSE(dialog->blCancel());
    EXPECT_EQ(dialog->IDMode(), 0);
    EXPECT_FALSE(dialog->blNotRepetition());

    // The new symbol folder first, holding the four that stay.
    const auto &out = *dialog->colSymbol();
    // Five entries: the new folder, outer, inner, a and b. The folder's count of 4 again includes
    // the nested ones.
    ASSERT_EQ(out.Count(), 5);
    const SymbolPtr folder = AsSymbolData(out.Item(1));
    ASSERT_EQ(folder->eType(), SymbolTypeCode::SymbolFolder);
    EXPECT_EQ(folder->PropertyAs<clsPropertySymbolFolder>()->FolderName(), QStringLiteral("フォルダ1"));
    EXPECT_EQ(folder->PropertyAs<clsPropertySymbolFolder>()->LayerCount(), 4);
    EXPECT_EQ(folder->ID(), 0);
    // Only a symbol without a parent is hung into the new folder; a keeps inner. The check on
    // outer itself also shows that the dialog changes the symbols it was given, not copies.
    EXPECT_EQ(outer->ParentFolder(), folder);
    EXPECT_EQ(a->ParentFolder(), inner);

    // The background stays behind; the layers go into a new layer folder.
    ASSERT_TRUE(dialog->colLayer());
    const auto &main = *dialog->colLayer();
    // Three entries: the new layer folder and the two layers that showed a and b, in their old
    // order.
    ASSERT_EQ(main.Count(), 3);
    EXPECT_EQ(main.Item(1)->SymbolData()->eType(), SymbolTypeCode::LayerFolder);
    EXPECT_EQ(main.Item(1)->LayerName(), QStringLiteral("読込"));
    EXPECT_EQ(main.Item(1)->Folder()->LayerCount(), 2);
    EXPECT_EQ(main.Item(2)->ParentFolder(), main.Item(1));
    EXPECT_EQ(main.Item(3)->SymbolData(), b);
}

TEST_F(VPJImportTest, OkWithTheMainTimelineAsASpriteAndAnOffset)
{
    toggle(3); // the sprite a goes: the layers that showed it go too
    click(dialog->chkSprite());
    vantor::testing::typeOver(dialog->txtSpriteName(), QStringLiteral("取込"));
    click(dialog->optID(1));
    vantor::testing::typeOver(dialog->txtAddID(), QStringLiteral("10"));
    click(dialog->chkNotRepetition());
    click(dialog->cmdOK());
    EXPECT_EQ(dialog->IDMode(), 1);
    EXPECT_EQ(dialog->AddID(), 10);
    EXPECT_TRUE(dialog->blNotRepetition());
    // With the main timeline turned into a sprite there are no main layers left to hand over, so
    // the caller gets a null collection here.
    EXPECT_FALSE(dialog->colLayer());

    const auto &out = *dialog->colSymbol();
    // outer, inner, b and the class remain, and the new sprite is added at the end. inner stays
    // although it is now empty, since unticking a member does not untick its folders.
    ASSERT_EQ(out.Count(), 5);
    EXPECT_EQ(out.Item(2), inner);
    EXPECT_EQ(inner->PropertyAs<clsPropertySymbolFolder>()->LayerCount(), 0);
    // outer drops from 3 to 2, for inner and b: removing a lowers the count of every folder around
    // it.
    EXPECT_EQ(outer->PropertyAs<clsPropertySymbolFolder>()->LayerCount(), 2);
    // b's ID 2 plus the offset 10 gives 12. The class keeps -5, and the new sprite takes the 7
    // from txtID without the offset.
    EXPECT_EQ(b->ID(), 12);
    EXPECT_EQ(cls->ID(), -5);
    // The only layer in b's timeline showed a, so the removal reaches into the timelines of the
    // sprites that stay.
    EXPECT_EQ(b->PropertyAs<clsPropertySprite>()->colLayer()->Count(), 0);
    const SymbolPtr sprite = AsSymbolData(out.Item(5));
    ASSERT_EQ(sprite->eType(), SymbolTypeCode::Sprite);
    EXPECT_EQ(sprite->ID(), 7);
    const auto props = sprite->PropertyAs<clsPropertySprite>();
    EXPECT_EQ(props->SpriteName(), QStringLiteral("取込"));
    EXPECT_EQ(props->Width(), 550);
    EXPECT_EQ(props->height(), 400);
    // The main timeline without its background and without a's layer.
    ASSERT_EQ(props->colLayer()->Count(), 1);
    EXPECT_EQ(props->colLayer()->Item(1)->SymbolData(), b);
}

TEST_F(VPJImportTest, CancelAndTheCloseBoxCancel)
{
    click(dialog->cmdCancel());
    EXPECT_TRUE(dialog->blCancel());
    // A dialog that was given no collections must also open and close, and closing its window
    // counts as a cancel.
    frmVPJImport other;
    other.show();
    other.close();
    EXPECT_TRUE(other.blCancel());
}

TEST_F(VPJImportTest, XvfbTabAndShiftTabThroughTheNumberBoxes)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    // Both number boxes start greyed, and Tab passes over disabled widgets, so their options are
    // switched on first.
    click(dialog->chkSprite());
    click(dialog->optID(1));
    // The offset's range follows the imported IDs.
    const clsNumTextBox *offset = nullptr;
    // The number control is a separate object from the line edit it serves; TextObject tells which
    // of them belongs to txtAddID.
    for (const clsNumTextBox *c : dialog->findChildren<clsNumTextBox *>())
        if (c->TextObject() == dialog->txtAddID())
            offset = c;
    ASSERT_TRUE(offset);
    // One above the largest offset allowed. The sum is made in 64 bits so that it can't overflow
    // if Max is the largest 32-bit number.
    const QString beyond = QString::number(qint64(offset->Max()) + 1);
    vantor::testing::tabThroughNumberBoxes(*dialog, {{"txtID", "12", "10000"}, {"txtAddID", "4", beyond}}, *sink,
                                           "frmVPJImport");
    click(dialog->cmdOK());
    EXPECT_EQ(dialog->AddID(), 4);
}
