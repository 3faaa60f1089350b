// The sprite dialog: the base point labels, the OK refusals, the 9-slice
// editor opened over a sample at the typed size without the definition
// changing, the class list, several sprites.
#include "PropertyFixture.h"
#include "ui/NumberBoxTabbing.h"
#include "PropertyTestHelpers.h"

#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsPropertySprite.h"
#include "swf/SWFReader.h"
#include "ui/properties/LinkageGroup.h"
#include "ui/properties/SymbolPropertyCommand.h"
#include "ui/properties/TriCheckBox.h"
#include "ui/properties/frm9ScaleEdit.h"
#include "ui/properties/frmPropertySprite.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vantor;

namespace {

// The sprite definition of a symbol, used by the callers without a null check. The setters called
// through it change the symbol's own data, as later reads show.
std::shared_ptr<clsPropertySprite> sprite(const SymbolPtr &s) { return s->PropertyAs<clsPropertySprite>(); }

// Adds sprites and opens the dialog over a range of rows. The same handler also answers the
// 9-slice editor, which opens from inside the sprite dialog.
class SpriteDialog : public PropertyFixture {
protected:
    // The size is in pixels. An empty name is allowed and is used to provoke the identifier check.
    SymbolPtr addSprite(qint32 id, const QString &name, int w, int h)
    {
        SymbolPtr s = addSymbol(SymbolTypeCode::Sprite, id);
        sprite(s)->setSpriteName(name);
        sprite(s)->setWidth(w);
        sprite(s)->setHeight(h);
        return s;
    }
    // action runs on the sprite dialog; editorAction on the 9-slice editor.
    bool open(qint32 from, qint32 to, const std::function<void(frmPropertySprite &)> &action,
              const std::function<void(frm9ScaleEdit &)> &editorAction = {})
    {
        // Entered again while action is still inside its click on the edit button, as the editor
        // is modal on top. The editor has to be sorted out first, because the reference cast at
        // the end throws on another type.
        answerModal([&](QDialog &d) {
            if (auto *editor = dynamic_cast<frm9ScaleEdit *>(&d)) {
                // Counted before editorAction runs, so the action sees 1 at the first opening.
                ++editorShows;
                if (editorAction)
                    editorAction(*editor);
                return;
            }
            action(dynamic_cast<frmPropertySprite &>(d));
        });
        // The range is given in row positions and not in IDs, as the tests with a sprite in row 2
        // or 4 show.
        return RunSymbolPropertyCommand(main, main.mainWidget(), from, to);
    }
    // Runs on over several calls of open within one test and is not reset in between.
    int editorShows = 0;
};

} // namespace

// Clicking a base label sets half the size, rounded down: 101 gives 50 and 75 gives 37. Then OK is
// refused twice, for a different reason each time, before it goes through.
TEST_F(SpriteDialog, TheBaseLabelsCentreAndTheOKChecksRefuse)
{
    SymbolPtr s = addSprite(1, QString(), 101, 75);
    EXPECT_TRUE(open(1, 1, [&](frmPropertySprite &dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("スプライトのプロパティ"));
        QTest::mouseClick(dlg.lblBX(), Qt::LeftButton);
        EXPECT_EQ(dlg.txtBaseX()->text(), QStringLiteral("50"));
        QTest::mouseClick(dlg.lblBY(), Qt::LeftButton);
        EXPECT_EQ(dlg.txtBaseY()->text(), QStringLiteral("37"));

        // Exported with neither a sprite name nor an identifier, so OK has nothing to export it
        // under.
        clickCheck(dlg.linkage()->chkExport());
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        EXPECT_TRUE(dlg.isVisible());
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_EQ(sink->entries[0].text, QStringLiteral("シンボル書き出し用の識別子を設定して下さい。"));
        EXPECT_EQ(dlg.focusWidget(), dlg.linkage()->txtObjectName());
        // The sprite name alone settles the identifier check: the next OK gets past it to the
        // 9-slice one.
        retypeBox(dlg.txtSpriteName(), QStringLiteral("hero"));

        // Ticked without the editor having been opened, so there is no rectangle to go with it.
        clickCheck(dlg.chk9Scale());
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        EXPECT_TRUE(dlg.isVisible());
        ASSERT_EQ(sink->entries.size(), 2u);
        EXPECT_EQ(sink->entries[1].text, QStringLiteral("９スライスの編集がされていません。"));
        EXPECT_EQ(sink->entries[1].title, QStringLiteral("未編集項目"));
        // The typed name has not reached the definition, because a refused OK writes nothing.
        EXPECT_EQ(sprite(s)->SpriteName(), QString());
        clickCheck(dlg.chk9Scale());
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_EQ(sprite(s)->SpriteName(), QStringLiteral("hero"));
    EXPECT_EQ(sprite(s)->baseX(), 50);
    EXPECT_EQ(sprite(s)->baseY(), 37);
    EXPECT_TRUE(s->blExport());

    // A grid with Xmax 0 but Ymax 300 counts as edited.
    sprite(s)->setScale9Rect(RECT{0, 0, 0, 300});
    sprite(s)->setbl9Scale(true);
    // OK goes through at once, with the flag still set, although one side of the rectangle is 0.
    EXPECT_TRUE(open(1, 1, [&](frmPropertySprite &dlg) { QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton); }));
    EXPECT_TRUE(sprite(s)->bl9Scale());
}

// Two openings of the editor within one dialog, the first taken and the second cancelled, then a
// second dialog that is cancelled as a whole. The typed width of 200 must reach the editor while
// the definition keeps 100 until OK.
TEST_F(SpriteDialog, TheEditorShowsTheTypedSizeAndTheDefinitionKeepsItsOwn)
{
    SymbolPtr s = addSprite(1, QStringLiteral("box"), 100, 80);
    // Filled by the editor's action and compared in the dialog's action, so it lives outside both.
    RECT taken{};
    EXPECT_TRUE(open(
        1, 1,
        [&](frmPropertySprite &dlg) {
            retypeBox(dlg.txtWidth(), QStringLiteral("200"));
            // Returns only after the editor has closed, so taken is set when the next lines
            // compare it.
            QTest::mouseClick(dlg.cmd9ScaleEdit(), Qt::LeftButton);
            EXPECT_EQ(sprite(s)->Width(), 100);
            EXPECT_EQ(dlg.workingRect(), taken);
            // The editor's Cancel keeps the rectangle taken before.
            QTest::mouseClick(dlg.cmd9ScaleEdit(), Qt::LeftButton);
            EXPECT_EQ(dlg.workingRect(), taken);
            clickCheck(dlg.chk9Scale());
            saveShot(&dlg, QStringLiteral("frmPropertySprite"));
            QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        },
        [&](frm9ScaleEdit &editor) {
            // The sample and the editor use the typed width.
            SWFReader reader;
            // The sample movie measures in twips, 20 to the pixel, so the typed 200 pixels give
            // 4000. The stored width would give 2000.
            const SWFHeader header = reader.LoadMovieFile(clsPropertySprite::PreviewPath());
            EXPECT_EQ(header.FrameRect.Xmax, 4000);
            EXPECT_EQ(sprite(s)->Width(), 100);
            if (editorShows == 1) {
                // With no rectangle yet the editor proposes the middle half of the sample: 4000 by
                // 1600 twips, from a quarter (1000, 400) to three quarters (3000, 1200).
                EXPECT_EQ(editor.Scale9Rect(), (RECT{1000, 400, 3000, 1200}));
                // Another entry in the scale list must not alter the rectangle; the stored one
                // checked below has the same numbers.
                chooseEntry(editor.cboScale(), 1);
                saveShot(&editor, QStringLiteral("frm9ScaleEdit-sprite-200"));
                taken = editor.Scale9Rect();
                QTest::mouseClick(editor.cmdOK(), Qt::LeftButton);
            } else {
                // The second opening makes real changes before Cancel, so a rectangle that leaked
                // through would show in the dialog's working copy.
                QTest::mouseClick(editor.cmdDefault(), Qt::LeftButton);
                retypeBox(editor.txtXMin(), QStringLiteral("3"));
                leaveBox(editor.txtXMin());
                QTest::mouseClick(editor.cmdCancel(), Qt::LeftButton);
            }
        }));
    EXPECT_EQ(editorShows, 2);
    EXPECT_EQ(sprite(s)->Width(), 200);
    EXPECT_TRUE(sprite(s)->bl9Scale());
    EXPECT_EQ(sprite(s)->Scale9Rect(), (RECT{1000, 400, 3000, 1200}));

    // Cancel in the dialog discards a rectangle taken from the editor.
    EXPECT_FALSE(open(
        1, 1,
        [&](frmPropertySprite &dlg) {
            // The editor's OK reaches just the dialog's working copy. The dialog's Cancel then
            // throws that copy away.
            QTest::mouseClick(dlg.cmd9ScaleEdit(), Qt::LeftButton);
            QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
        },
        [&](frm9ScaleEdit &editor) {
            retypeBox(editor.txtXMin(), QStringLiteral("5"));
            leaveBox(editor.txtXMin());
            QTest::mouseClick(editor.cmdOK(), Qt::LeftButton);
        }));
    EXPECT_EQ(sprite(s)->Scale9Rect(), (RECT{1000, 400, 3000, 1200}));
}

// The list takes class symbols and link symbols of the class kind; the bitmap link is left out.
// The name of a linked class is shown without its "__Packages." prefix.
TEST_F(SpriteDialog, TheClassListAndAFreeClassName)
{
    SymbolPtr ball = addSymbol(SymbolTypeCode::Class, -5);
    ball->PropertyAs<clsPropertyClass>()->setClassName(QStringLiteral("Ball"));
    SymbolPtr linked = addSymbol(SymbolTypeCode::LinkSymbol, -5);
    linked->PropertyAs<clsPropertyLinkSymbol>()->setESymbolType(SymbolTypeCode::Class);
    linked->PropertyAs<clsPropertyLinkSymbol>()->setSymbolName(QStringLiteral("__Packages.game.Ball"));
    SymbolPtr picture = addSymbol(SymbolTypeCode::LinkSymbol, 4);
    picture->PropertyAs<clsPropertyLinkSymbol>()->setESymbolType(SymbolTypeCode::Bitmap);
    SymbolPtr s = addSprite(5, QStringLiteral("a"), 10, 10);
    // A name that is not in the list must show in the box and survive OK.
    s->setLinkClassName(QStringLiteral("Nowhere"));
    // The sprite was added fourth, so it is row 4 although its ID is 5.
    EXPECT_TRUE(open(4, 4, [&](frmPropertySprite &dlg) {
        QComboBox *list = dlg.cboLinkSprite();
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->itemText(0), QStringLiteral("Ball"));
        EXPECT_EQ(list->itemText(1), QStringLiteral("game.Ball"));
        EXPECT_EQ(list->currentText(), QStringLiteral("Nowhere"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_EQ(s->LinkClassName(), QStringLiteral("Nowhere"));
}

// Follows the export tick through closed, open, closed and open again, and then through OK and a
// second opening. The class typed in the open state has to survive the closed one.
TEST_F(SpriteDialog, TheClassIsOpenOnlyWhileTheSpriteIsExported)
{
    SymbolPtr ball = addSymbol(SymbolTypeCode::Class, -5);
    ball->PropertyAs<clsPropertyClass>()->setClassName(QStringLiteral("Ball"));
    SymbolPtr s = addSprite(5, QStringLiteral("a"), 10, 10);
    EXPECT_TRUE(open(2, 2, [&](frmPropertySprite &dlg) {
        QComboBox *box = dlg.cboLinkSprite();
        // Not exported: the movie would bind no class, so none is offered.
        EXPECT_FALSE(box->isEnabled());
        EXPECT_FALSE(dlg.lblLinkSprite()->isEnabled());
        // The closed box explains itself with a tip, which goes away once it opens.
        EXPECT_FALSE(box->toolTip().isEmpty());
        saveShot(&dlg, QStringLiteral("frmPropertySprite-class-closed"));
        vantor::testing::clickCheck(dlg.linkage()->chkExport());
        EXPECT_TRUE(box->isEnabled());
        EXPECT_TRUE(dlg.lblLinkSprite()->isEnabled());
        EXPECT_TRUE(box->toolTip().isEmpty());
        ASSERT_TRUE(vantor::testing::clickInto(box->lineEdit()));
        typeText(box->lineEdit(), QStringLiteral("Ball"));
        EXPECT_EQ(box->currentText(), QStringLiteral("Ball"));
        saveShot(&dlg, QStringLiteral("frmPropertySprite-class-open"));
        // Unticked again the class stays, closed, as the sprite keeps it.
        vantor::testing::clickCheck(dlg.linkage()->chkExport());
        EXPECT_FALSE(box->isEnabled());
        // Ticked again without retyping: the class stored after OK is the one that stayed in the
        // closed box.
        vantor::testing::clickCheck(dlg.linkage()->chkExport());
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_TRUE(s->blExport());
    EXPECT_EQ(s->LinkClassName(), QStringLiteral("Ball"));

    // Opened again: exported, the class box is open with its class.
    EXPECT_FALSE(open(2, 2, [&](frmPropertySprite &dlg) {
        EXPECT_TRUE(dlg.cboLinkSprite()->isEnabled());
        EXPECT_EQ(dlg.cboLinkSprite()->currentText(), QStringLiteral("Ball"));
        QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
    }));
}

// Heights agree, widths and names do not, and only a has a 9-slice grid. Boxes without a common
// value open empty and must leave the stored values alone on OK.
TEST_F(SpriteDialog, SeveralSpritesKeepWhatTheyDoNotShare)
{
    SymbolPtr a = addSprite(1, QStringLiteral("a"), 100, 50);
    SymbolPtr b = addSprite(2, QStringLiteral("b"), 100, 50);
    SymbolPtr c = addSprite(3, QString(), 120, 50);
    sprite(a)->setbl9Scale(true);
    sprite(a)->setScale9Rect(RECT{1, 2, 3, 4});
    EXPECT_TRUE(open(1, 3, [&](frmPropertySprite &dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("スプライトのプロパティ-複数選択"));
        EXPECT_TRUE(dlg.txtSpriteName()->text().isEmpty());
        EXPECT_TRUE(dlg.txtWidth()->text().isEmpty());
        EXPECT_EQ(dlg.txtHeight()->text(), QStringLiteral("50"));
        // Grey stands for a mixed state, here one sprite with the flag and two without. It cannot
        // be changed for several sprites, so a keeps its flag and rectangle and b stays without.
        EXPECT_EQ(dlg.chk9Scale()->value(), TriCheckBox::Grey);
        EXPECT_FALSE(dlg.chk9Scale()->isEnabled());
        EXPECT_FALSE(dlg.cmd9ScaleEdit()->isEnabled());
        // c has neither a name nor an identifier.
        EXPECT_FALSE(dlg.linkage()->chkExport()->isEnabled());
        // The only value typed, and so the only one written to the three sprites.
        retypeBox(dlg.txtHeight(), QStringLiteral("80"));
        saveShot(&dlg, QStringLiteral("frmPropertySprite-multi"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_EQ(sprite(a)->Width(), 100);
    EXPECT_EQ(sprite(c)->Width(), 120);
    for (const SymbolPtr &s : {a, b, c})
        EXPECT_EQ(sprite(s)->height(), 80);
    EXPECT_EQ(sprite(a)->SpriteName(), QStringLiteral("a"));
    EXPECT_EQ(sprite(b)->SpriteName(), QStringLiteral("b"));
    EXPECT_TRUE(sprite(a)->bl9Scale());
    EXPECT_FALSE(sprite(b)->bl9Scale());
    EXPECT_EQ(sprite(a)->Scale9Rect(), (RECT{1, 2, 3, 4}));
}

// Moves through the boxes with real key focus, which is why it is skipped on a platform other than
// xcb.
TEST_F(SpriteDialog, XvfbTabAndShiftTabThroughTheSizeAndBaseBoxes)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    SymbolPtr s = addSprite(1, QStringLiteral("hero"), 101, 75);
    EXPECT_TRUE(open(1, 1, [&](frmPropertySprite &dlg) {
        // The boxes are found by object name. Of the values listed, 120 and 80 are those that
        // stand at the end and that OK stores.
        vantor::testing::tabThroughNumberBoxes(dlg, {{"txtWidth", "120", "10000"}, {"txtHeight", "80", "0"}}, *sink,
                                               "frmPropertySprite");
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_EQ(sprite(s)->Width(), 120);
    EXPECT_EQ(sprite(s)->height(), 80);
}
