/*
 * Drives the HTML settings dialog with simulated clicks and keys and compares what its controls
 * show with what OK leaves in the [HTML] section of the settings file. A test hands the dialog the
 * movie size before it picks a unit or confirms, because the size boxes are filled from that size.
 * Settings that a test wants read go into the file before the dialog is constructed. The last test
 * goes through the registered window command instead, which covers the canvas size being passed in
 * and the main window's modal flag.
 */
#include "OptionsFixture.h"
#include "ui/UserActs.h"

#include "ui/options/OptionWindowCommands.h"
#include "ui/options/frmHTMLEditor.h"
#include "ui/shell/WindowCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vantor;

namespace {

class HTMLEditorTest : public OptionsFixture {
protected:
    // The entry picked from the combo box's opened list with the keys.
    static void choose(QComboBox *list, int position) { EXPECT_TRUE(vantor::testing::pickInComboAt(list, position)); }
    // The size row as the user sees it: enabled, width, height, unit.
    static QString sizeRow(const frmHTMLEditor &d)
    {
        // All four values go into one arg() call, so text typed into a box is never searched for
        // place markers. A disabled row at movie size reads "off 550x400 px".
        return QStringLiteral("%1 %2x%3 %4")
            .arg(d.txtW()->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"), d.txtW()->text(), d.txtH()->text(),
                 d.lblSize()->text());
    }
};

TEST_F(HTMLEditorTest, WithoutAnHTMLSectionItOpensOnTheDefaultsAndOKStoresThem)
{
    frmHTMLEditor d;
    d.setMovieWidth(550);
    d.setMovieHeight(400);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("HTMLの設定"));
    EXPECT_EQ(d.cboSize()->currentText(), QStringLiteral("ムービーに合わせる"));
    EXPECT_EQ(sizeRow(d), QStringLiteral("off 550x400 px"));
    EXPECT_EQ(d.cboAlign()->currentText(), QStringLiteral("デフォルト"));
    EXPECT_EQ(d.cboSAlign()->currentText(), QStringLiteral("中央"));
    EXPECT_TRUE(d.chkPlay()->isChecked());
    EXPECT_TRUE(d.chkLoop()->isChecked());
    EXPECT_FALSE(d.chkMenu()->isChecked());
    EXPECT_EQ(d.cboQuality()->currentText(), QStringLiteral("高"));
    EXPECT_EQ(d.cboWMode()->currentText(), QStringLiteral("標準"));
    EXPECT_EQ(d.cboScale()->currentText(), QStringLiteral("全て表示"));
    EXPECT_TRUE(d.chkAnchors()->isChecked());
    saveOptionShot(&d, QStringLiteral("frmHTMLEditor"));
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    // The boxes show 550x400, yet 0 is stored for both: with the size tied to the movie, the unit
    // is empty and no fixed size goes into the file.
    const char *expected[][2] = {{"SizeUnit", ""},   {"WIDTH", "0"},  {"HEIGHT", "0"},      {"align", ""},
                                 {"salign", ""},     {"play", "1"},   {"loop", "1"},        {"menu", "0"},
                                 {"quality", "high"}, {"wmode", ""},  {"scale", ""},        {"NamedAnchors", "1"}};
    for (const auto &e : expected)
        EXPECT_EQ(stored("HTML", e[0]), QString::fromLatin1(e[1])) << e[0];
}

TEST_F(HTMLEditorTest, SwitchingTheSizeUnitRefillsTheBoxesFromTheStartingValues)
{
    frmHTMLEditor d;
    d.setMovieWidth(550);
    d.setMovieHeight(400);
    d.show();
    // Positions in the size list: 0 follows the movie, 1 is pixels, 2 is percent.
    choose(d.cboSize(), 1);
    EXPECT_EQ(sizeRow(d), QStringLiteral("on 550x400 px"));
    choose(d.cboSize(), 2);
    EXPECT_EQ(sizeRow(d), QStringLiteral("on 100x100 ％"));
    choose(d.cboSize(), 1);
    retype(d.txtW(), QStringLiteral("50"));
    EXPECT_EQ(d.txtW()->text(), QStringLiteral("50"));
    // The trip through percent and back drops the typed 50: entering pixels again refills the
    // boxes with 550x400.
    choose(d.cboSize(), 2);
    choose(d.cboSize(), 1);
    EXPECT_EQ(sizeRow(d), QStringLiteral("on 550x400 px"));

    // Percent values above 100 are fine; the size is stored as typed.
    choose(d.cboSize(), 2);
    // Typed after the last change of unit, since another change would overwrite both boxes.
    vantor::testing::typeOver(d.txtW(), QStringLiteral("150"));
    vantor::testing::typeOver(d.txtH(), QStringLiteral("75"));
    choose(d.cboQuality(), 3);
    choose(d.cboSAlign(), 8);
    clickCheck(d.chkMenu());
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_TRUE(sink->entries.empty());
    EXPECT_EQ(stored("HTML", "SizeUnit"), QStringLiteral("percent"));
    EXPECT_EQ(stored("HTML", "WIDTH"), QStringLiteral("150"));
    EXPECT_EQ(stored("HTML", "HEIGHT"), QStringLiteral("75"));
    EXPECT_EQ(stored("HTML", "quality"), QStringLiteral("best"));
    EXPECT_EQ(stored("HTML", "salign"), QStringLiteral("BR"));
    EXPECT_EQ(stored("HTML", "menu"), QStringLiteral("1"));
}

TEST_F(HTMLEditorTest, StoredValuesOpenAsStoredAndUnknownOnesFallBackToListedValues)
{
    // This has to be in the file before the dialog is built, because the controls are checked
    // before show().
    putIni("[HTML]\r\nSizeUnit=pixel\r\nWIDTH=400\r\nHEIGHT=300\r\nalign=top\r\nsalign=TL\r\nquality=\"><script>\r\n"
           "wmode=transparent\r\nscale=noscale\r\nplay=0\r\nNamedAnchors=0\r\n");
    frmHTMLEditor d;
    d.setMovieWidth(550);
    d.setMovieHeight(400);
    EXPECT_EQ(d.cboSize()->currentIndex(), 1);
    EXPECT_EQ(sizeRow(d), QStringLiteral("on 400x300 px"));
    EXPECT_EQ(d.cboAlign()->currentText(), QStringLiteral("上"));
    EXPECT_EQ(d.cboSAlign()->currentText(), QStringLiteral("左上"));
    EXPECT_EQ(d.cboWMode()->currentText(), QStringLiteral("透明"));
    EXPECT_EQ(d.cboScale()->currentText(), QStringLiteral("拡大/縮小なし"));
    EXPECT_FALSE(d.chkPlay()->isChecked());
    EXPECT_FALSE(d.chkAnchors()->isChecked());
    // A hand-edited quality the list does not know is shown, and stored, as "高".
    EXPECT_EQ(d.cboQuality()->currentText(), QStringLiteral("高"));
    d.show();
    // Going back to the movie size replaces the stored 400x300 in the boxes with the 550x400 set
    // above, and OK then stores zeros.
    choose(d.cboSize(), 0);
    EXPECT_EQ(sizeRow(d), QStringLiteral("off 550x400 px"));
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(stored("HTML", "SizeUnit"), QString());
    EXPECT_EQ(stored("HTML", "WIDTH"), QStringLiteral("0"));
    EXPECT_EQ(stored("HTML", "HEIGHT"), QStringLiteral("0"));
    EXPECT_EQ(stored("HTML", "quality"), QStringLiteral("high"));
    EXPECT_EQ(stored("HTML", "play"), QStringLiteral("0"));
}

TEST_F(HTMLEditorTest, TheSizeBoxesRefuseValuesBeyond32000AndCancelWritesNothing)
{
    frmHTMLEditor d;
    d.setMovieWidth(550);
    d.setMovieHeight(400);
    d.show();
    choose(d.cboSize(), 1);
    // One above the upper limit. OK is refused with a single message, the dialog stays open and
    // the box returns to 550.
    retype(d.txtW(), QStringLiteral("32001"));
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    // Stops the test here if there is no message, because the next line indexes the first entry.
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, rangeMessage(QStringLiteral("0"), QStringLiteral("32000")));
    EXPECT_EQ(d.txtW()->text(), QStringLiteral("550"));
    QTest::mouseClick(d.cmdCancel(), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    // No test step wrote settings beforehand, so an empty file shows that neither the refused OK
    // nor Cancel stored anything.
    EXPECT_TRUE(iniBytes().isEmpty());
}

TEST_F(HTMLEditorTest, TheCommandOpensTheDialogAtTheCanvasSize)
{
    main.m_canvasWidth = 300;
    main.m_canvasHeight = 200;
    RegisterOptionWindowCommands();
    QString row;
    // Set up before the command runs, because the dialog has to be answered while the command is
    // still showing it. The cast is unchecked and relies on this command opening no other kind of
    // dialog.
    answerModal([&row](QDialog &dialog) {
        auto &d = static_cast<frmHTMLEditor &>(dialog);
        row = d.txtW()->text() + QLatin1Char('x') + d.txtH()->text();
        EXPECT_TRUE(mainWindow()->blShowModal());
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    });
    ASSERT_TRUE(runWindowCommand(QStringLiteral("mnuEditHTML")));
    EXPECT_EQ(row, QStringLiteral("300x200"));
    EXPECT_EQ(stored("HTML", "quality"), QStringLiteral("high"));
    // The flag was true inside the callback and has to be down again once the command returns.
    EXPECT_FALSE(main.blShowModal());
    clearWindowCommands();
}

} // namespace
