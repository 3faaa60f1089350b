// The frame-sequence dialog opened as the library's property command opens
// it: the two lists and their four buttons, the OK refusal of an empty
// sequence, an OK that fails before anything is written, several sequences.
#include "PropertyFixture.h"
#include "PropertyTestHelpers.h"

#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "ui/properties/SymbolPropertyCommand.h"
#include "ui/properties/frmPropertyKoma.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace vantor;

namespace {

// Opens the sequence dialog on a small library, selects rows and presses buttons, then compares
// symbol IDs twice: those in the dialog's lists inside the callback, and those stored in the
// sequence after the command returns. The dialog's list ends in an empty place that is not stored,
// so its IDs have a trailing 0 that the stored ones lack. Changes to the list reach the sequence
// only with an accepted OK.
std::shared_ptr<clsPropertyKoma> koma(const SymbolPtr &s) { return s->PropertyAs<clsPropertyKoma>(); }

// An entry without user data reads as 0, which marks the empty place: {1, 0} is picture 1 followed
// by that place. This works because no symbol here has the ID 0.
QList<int> itemData(QListWidget *list)
{
    QList<int> out;
    for (int i = 0; i < list->count(); ++i)
        out << (list->item(i)->data(Qt::UserRole).isValid() ? list->item(i)->data(Qt::UserRole).toInt() : 0);
    return out;
}

// Reads the stored sequence, not the dialog, in playing order and with repeated pictures repeated.
QList<qint32> pictureIDs(const SymbolPtr &s)
{
    QList<qint32> ids;
    for (const auto &p : *koma(s)->Komas())
        ids << p->ID();
    return ids;
}

// A library of a bitmap (1, 20 × 10), a sprite (2), a bitmap (3, 30 × 5),
// a link to a bitmap (4) and the sequence (5) showing bitmap 1.
class KomaDialog : public PropertyFixture {
protected:
    KomaDialog()
    {
        bitmapA = addSymbol(SymbolTypeCode::Bitmap, 1);
        bitmapA->PropertyAs<clsPropertyBmp>()->setWidth(20);
        bitmapA->PropertyAs<clsPropertyBmp>()->setHeight(10);
        // Not a kind a sequence can show; it is here so that its absence from the offered list can
        // be checked.
        addSymbol(SymbolTypeCode::Sprite, 2);
        bitmapB = addSymbol(SymbolTypeCode::Bitmap, 3);
        bitmapB->PropertyAs<clsPropertyBmp>()->setWidth(30);
        bitmapB->PropertyAs<clsPropertyBmp>()->setHeight(5);
        link = addSymbol(SymbolTypeCode::LinkSymbol, 4);
        // The link itself names the kind it stands for. That is enough for the list to offer it as
        // a picture, with no target set up here.
        link->PropertyAs<clsPropertyLinkSymbol>()->setESymbolType(SymbolTypeCode::Bitmap);
        sequence = addSymbol(SymbolTypeCode::Koma, 5);
        koma(sequence)->setKomaName(QStringLiteral("walk"));
        koma(sequence)->setDispCount(2);
        koma(sequence)->Komas()->Add(bitmapA);
    }
    // Without from and to the command gets the fixture's own sequence. The cast to a reference
    // throws if a different dialog appears. The result is true after an accepted OK and false
    // after Cancel.
    bool open(const std::function<void(frmPropertyKoma &)> &action, qint32 from = 5, qint32 to = 5)
    {
        answerModal([&](QDialog &d) { action(dynamic_cast<frmPropertyKoma &>(d)); });
        return RunSymbolPropertyCommand(main, main.mainWidget(), from, to);
    }

    SymbolPtr bitmapA, bitmapB, link, sequence;
};

} // namespace

TEST_F(KomaDialog, OffersBitmapsTextsVectorsAndLinksToThem)
{
    EXPECT_FALSE(open([&](frmPropertyKoma &dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("コマ動画のプロパティ"));
        // Symbol 2, the sprite, is left out, and so is the sequence itself, number 5. Rows and IDs
        // therefore differ: row 1 is bitmap 3 and row 2 is link 4.
        EXPECT_EQ(itemData(dlg.lstSymbol()), (QList<int>{1, 3, 4}));
        EXPECT_TRUE(dlg.lstSymbol()->item(2)->text().startsWith(QStringLiteral("0004 |L:画像  |")))
            << qPrintable(dlg.lstSymbol()->item(2)->text());
        EXPECT_TRUE(dlg.lstSymbol()->item(0)->text().startsWith(QStringLiteral("0001 |画像    |"))) << qPrintable(dlg.lstSymbol()->item(0)->text());
        // The sequence's picture, then the empty place after it.
        EXPECT_EQ(itemData(dlg.lstKomas()), (QList<int>{1, 0}));
        EXPECT_TRUE(dlg.lstKomas()->item(1)->text().isEmpty());
        EXPECT_EQ(dlg.lstKomas()->currentRow(), 0);
        EXPECT_EQ(dlg.txtKomaName()->text(), QStringLiteral("walk"));
        EXPECT_EQ(dlg.txtFrames()->text(), QStringLiteral("2"));
        QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
    }));
}

TEST_F(KomaDialog, InsertPutsTheSelectionInFrontOfTheCurrentEntry)
{
    EXPECT_TRUE(open([&](frmPropertyKoma &dlg) {
        // The empty last entry current: the selection is appended in list order.
        selectRows(dlg.lstKomas(), {1});
        // The rows are given in reverse, link 4 before bitmap 3, yet 3 comes before 4 in the
        // result: the order of selecting does not count.
        selectRows(dlg.lstSymbol(), {2, 1});
        QTest::mouseClick(dlg.cmdInsert(), Qt::LeftButton);
        EXPECT_EQ(itemData(dlg.lstKomas()), (QList<int>{1, 3, 4, 0}));
        // The empty place was row 1 and is still current after two entries went in before it, now
        // as row 3. Another insert would append again.
        EXPECT_EQ(dlg.lstKomas()->currentRow(), 3);
        // The first entry current: in front of it.
        selectRows(dlg.lstKomas(), {0});
        // Row 0 is bitmap 1, which the sequence already shows; the same picture may appear any
        // number of times. The second click inserts it once more without a new selection.
        selectRows(dlg.lstSymbol(), {0});
        QTest::mouseClick(dlg.cmdInsert(), Qt::LeftButton);
        QTest::mouseClick(dlg.cmdInsert(), Qt::LeftButton);
        EXPECT_EQ(itemData(dlg.lstKomas()), (QList<int>{1, 1, 1, 3, 4, 0}));
        saveShot(&dlg, QStringLiteral("frmPropertyKoma"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_EQ(pictureIDs(sequence), (QList<qint32>{1, 1, 1, 3, 4}));
    // The size of the largest pictures.
    EXPECT_EQ(koma(sequence)->Width(), 30);
    // Width and height come from different pictures: 30 from bitmap 3, which is 30 × 5, and 10
    // from bitmap 1, which is 20 × 10.
    EXPECT_EQ(koma(sequence)->height(), 10);
}

// Extends the sequence to 1, 3, 4 before the dialog opens, then runs a table of moves and removals
// on the one list and stores what is left.
TEST_F(KomaDialog, MovesStopAtTheEndsAndRemoveKeepsTheEmptyEntry)
{
    koma(sequence)->Komas()->Add(bitmapB);
    koma(sequence)->Komas()->Add(link);
    EXPECT_TRUE(open([&](frmPropertyKoma &dlg) {
        QListWidget *list = dlg.lstKomas();
        ASSERT_EQ(itemData(list), (QList<int>{1, 3, 4, 0}));
        // The cases build on each other: each starts from the list the one before it left, so
        // their order must not change. Rows 1 and 2 of 1, 3, 4 moved up give 3, 4, 1; later,
        // removing rows 0 and 2 of 4, 3, 1 leaves 3.
        struct Case {
            std::initializer_list<int> rows;
            QPushButton *button;
            QList<int> after;
        } cases[] = {
            {{0, 2}, dlg.cmdUp(), {1, 3, 4, 0}},   // the first entry selected: nothing moves
            {{1, 2}, dlg.cmdUp(), {3, 4, 1, 0}},   // a block moves up as a whole
            {{2}, dlg.cmdDown(), {3, 4, 1, 0}},    // the last picture: nothing moves
            {{3}, dlg.cmdDown(), {3, 4, 1, 0}},    // the empty entry: nothing moves
            {{0}, dlg.cmdDown(), {4, 3, 1, 0}},
            {{3}, dlg.cmdRemove(), {4, 3, 1, 0}},  // the empty entry stays
            {{0, 2}, dlg.cmdRemove(), {3, 0}},
        };
        for (const Case &c : cases) {
            selectRows(list, c.rows);
            QTest::mouseClick(c.button, Qt::LeftButton);
            EXPECT_EQ(itemData(list), c.after) << qPrintable(c.button->text());
        }
        // A moved entry stays selected.
        selectRows(list, {0});
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    // Of the three pictures only bitmap 3 is left, stored without the empty place.
    EXPECT_EQ(pictureIDs(sequence), (QList<qint32>{3}));
}

// Removing the only picture leaves just the empty place, which does not count as a picture, so OK
// is refused.
TEST_F(KomaDialog, OKRefusesAnEmptySequence)
{
    EXPECT_FALSE(open([&](frmPropertyKoma &dlg) {
        selectRows(dlg.lstKomas(), {0});
        QTest::mouseClick(dlg.cmdRemove(), Qt::LeftButton);
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        EXPECT_TRUE(dlg.isVisible());
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_EQ(sink->entries[0].text, QStringLiteral("表示するシンボルが登録されていません。"));
        EXPECT_EQ(sink->entries[0].title, QStringLiteral("必須項目未設定"));
        QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
    }));
    // The removal happened in the dialog's list alone; after Cancel the sequence still shows
    // bitmap 1.
    EXPECT_EQ(pictureIDs(sequence), (QList<qint32>{1}));

}

// Both sequences are named "walk" but last 2 and 3 frames per step. The shared name is shown, the
// differing counts leave their box empty, and an empty box that nobody touched must not be
// written.
TEST_F(KomaDialog, SeveralSequencesChangeOnlyNameAndFramesPerStep)
{
    SymbolPtr other = addSymbol(SymbolTypeCode::Koma, 6);
    koma(other)->setKomaName(QStringLiteral("walk"));
    koma(other)->setDispCount(3);
    koma(other)->Komas()->Add(bitmapB);
    EXPECT_TRUE(open(
        [&](frmPropertyKoma &dlg) {
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("コマ動画のプロパティ-複数選択"));
            EXPECT_EQ(dlg.txtKomaName()->text(), QStringLiteral("walk"));
            EXPECT_TRUE(dlg.txtFrames()->text().isEmpty());
            // The ID and the pictures belong to a single sequence, so their widgets are locked
            // while several are open.
            for (QWidget *w : std::initializer_list<QWidget *>{dlg.txtID(), dlg.lstKomas(), dlg.cmdInsert(),
                                                               dlg.cmdRemove(), dlg.cmdUp(), dlg.cmdDown()})
                EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
            // The shared name emptied empties both.
            retypeBox(dlg.txtKomaName(), QString());
            QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        },
        5, 6));
    // The two empty boxes end differently: the frame counts stay 2 and 3, as that box was empty
    // from the start, while the name was emptied by typing and is cleared in both.
    EXPECT_EQ(koma(sequence)->DispCount(), 2);
    EXPECT_EQ(koma(other)->DispCount(), 3);
    EXPECT_TRUE(koma(sequence)->KomaName().isEmpty());
    EXPECT_TRUE(koma(other)->KomaName().isEmpty());
    EXPECT_EQ(pictureIDs(other), (QList<qint32>{3}));
}
