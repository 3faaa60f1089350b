// The sprite tree: its shape (each sprite once under a parent, nested ones
// under every holder and again at the top, buttons not searched, a sprite
// nesting itself cut off), the selection of the edited sprite, Enter and
// clicks choosing, arrow keys choosing nothing.
#include "ui/library/LibraryFixture.h"

#include "model/library/clsPropertyButton.h"
#include "ui/library/frmTVSprite.h"
#include "WaitFor.h"
#include "ui/UserActs.h"

#include <QTest>
#include <QTreeWidget>

namespace vantor::testing {
namespace {

class SpriteTree : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        a = newSprite(QStringLiteral("A"), 4);
        b = newSprite(QStringLiteral("B"), 9);
        auto button = newOfType(SymbolTypeCode::Button, 3);
        for (const auto &s : {button, a, b})
            put(symbols(), s);
        // A on the main timeline three times, B inside A, B inside the button's... nothing.
        for (int i = 0; i < 3; ++i)
            mainLayers().Add(layerOf(a));
        mainLayers().Add(layerOf(button));
        a->PropertyData()->colLayer()->Add(layerOf(b));
        a->PropertyData()->colLayer()->Add(layerOf(b));
    }
    QStringList shape(QTreeWidgetItem *item, int depth = 0)
    {
        QStringList out{QString(depth * 2, QLatin1Char(' ')) + item->text(0)};
        for (int i = 0; i < item->childCount(); ++i)
            out << shape(item->child(i), depth + 1);
        return out;
    }
    QStringList shape(QTreeWidget *tree)
    {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out << shape(tree->topLevelItem(i));
        return out;
    }
    SymbolPtr a, b;
};

TEST_F(SpriteTree, ShapeAndTheEditedSprite)
{
    frmTVSprite tree;
    tree.SetTV(mainLayers(), symbols(), 2);
    EXPECT_EQ(shape(tree.tvSprite()), (QStringList{"メイン", "  A (ID：4)", "    B (ID：9)", "A (ID：4)", "  B (ID：9)",
                                                   "B (ID：9)"}));
    ASSERT_TRUE(tree.tvSprite()->currentItem());
    EXPECT_EQ(tree.tvSprite()->currentItem(), tree.tvSprite()->topLevelItem(1));
    EXPECT_EQ(tree.tvSprite()->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 2); // the position, not the ID

    frmTVSprite onMain;
    onMain.SetTV(mainLayers(), symbols(), -1);
    EXPECT_EQ(onMain.tvSprite()->currentItem(), nullptr);
}

TEST_F(SpriteTree, ASpriteInsideItselfDoesNotRecurseForever)
{
    b->PropertyData()->colLayer()->Add(layerOf(b));
    frmTVSprite tree;
    tree.SetTV(mainLayers(), symbols(), -1);
    EXPECT_EQ(shape(tree.tvSprite()).last(), QStringLiteral("B (ID：9)"));
}

TEST_F(SpriteTree, EnterAndClicksChooseArrowsDoNot)
{
    QList<qint32> chosen;
    auto *tree = new frmTVSprite;
    tree->ChangeSprite = [&](qint32 index) { chosen << index; };
    tree->SetTV(mainLayers(), symbols(), -1);
    tree->showAt(QPoint(10, 10));
    // The keys walk the tree (Home to its first item, then down) once its
    // window has come to the front.
    ASSERT_EVENTUALLY(tree->tvSprite()->hasFocus());
    QTest::keyClick(tree->tvSprite(), Qt::Key_Home);
    EXPECT_EQ(tree->tvSprite()->currentItem(), tree->tvSprite()->topLevelItem(0));
    QTest::keyClick(tree->tvSprite(), Qt::Key_Down);
    EXPECT_TRUE(chosen.isEmpty());
    QPointer<frmTVSprite> alive(tree);
    QTest::keyClick(tree->tvSprite(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()); // closed and gone

    auto *second = new frmTVSprite;
    second->ChangeSprite = [&](qint32 index) { chosen << index; };
    second->SetTV(mainLayers(), symbols(), -1);
    second->showAt(QPoint(10, 10));
    QTreeWidgetItem *main = second->tvSprite()->topLevelItem(0);
    ASSERT_TRUE(clickTreeItem(second->tvSprite(), main));
    EXPECT_EQ(chosen.last(), -1);
}

} // namespace
} // namespace vantor::testing
