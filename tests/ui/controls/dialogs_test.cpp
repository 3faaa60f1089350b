#include "foundation/Collection.h"
#include "platform/MessageSink.h"
#include "ui/controls/frmInputXY.h"
#include "ui/controls/frmListBox.h"
#include "ui/controls/mToolTips.h"
#include "ui/NumberBoxTabbing.h"
#include "ui/ensureApplication.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vantor;

TEST(frmInputXY, OKReadsBothValuesAndRefusesOutOfRange)
{
    ensureApplication();
    auto sink = std::make_shared<RecordingMessageSink>();
    auto previous = setMessageSink(sink);
    {
        frmInputXY dlg;
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("座標値入力"));
        dlg.setX(1.5f);
        dlg.setY(2);
        dlg.show();
        dlg.txtX()->setText(QStringLiteral("12.5"));
        dlg.txtY()->setText(QStringLiteral("-3"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_FALSE(dlg.blCancel());
        EXPECT_EQ(dlg.X(), 12.5f);
        EXPECT_EQ(dlg.Y(), -3.0f);
    }
    {
        frmInputXY dlg;
        dlg.setX(7);
        dlg.show();
        dlg.txtX()->setText(QStringLiteral("20000"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.txtX()->text(), QStringLiteral("7"));
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_EQ(sink->entries[0].text,
                  QStringLiteral("設定値は有効範囲を超えています。\r\n[-10000～10000]の数値を入力してください。"));
        dlg.close(); // the title bar's close button
        EXPECT_TRUE(dlg.blCancel());
    }
    setMessageSink(previous);
}

TEST(frmInputXY, XvfbTabMovesBetweenTheBoxesAndOKTakesTheValues)
{
    ensureApplication();
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    auto sink = std::make_shared<RecordingMessageSink>();
    auto previous = setMessageSink(sink);
    {
        frmInputXY dlg;
        dlg.setX(1);
        dlg.setY(2);
        dlg.show();
        vantor::testing::tabThroughNumberBoxes(dlg, {{"txtX", "12.5", "10001"}, {"txtY", "-3", "-10001"}}, *sink, "frmInputXY");
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.X(), 12.5f);
        EXPECT_EQ(dlg.Y(), -3.0f);
    }
    setMessageSink(previous);
}

TEST(frmListBox, SelValueOnlyWithALineChosen)
{
    ensureApplication();
    Collection<QString> items;
    items.Add(QStringLiteral("b"));
    items.Add(QStringLiteral("a"));
    frmListBox dlg;
    dlg.SetList(items);
    ASSERT_EQ(dlg.List1()->count(), 2);
    EXPECT_EQ(dlg.List1()->item(0)->text(), QStringLiteral("b"));
    dlg.show();
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(dlg.SelValue(), QString());

    frmListBox chosen;
    chosen.SetList(items);
    chosen.List1()->setCurrentRow(1);
    chosen.resize(200, 150);
    chosen.show();
    EXPECT_EQ(chosen.cmdOK()->geometry().bottom(), 149);
    EXPECT_EQ(chosen.List1()->geometry().bottom() + 1, chosen.cmdOK()->y());
    QTest::mouseClick(chosen.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(chosen.SelValue(), QStringLiteral("a"));
    EXPECT_EQ(CreateToolTipWindow(nullptr), nullptr);
}
