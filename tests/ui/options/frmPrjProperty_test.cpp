/*
 * Checks the project properties dialog, first on its own and then through the window command that
 * opens it. The direct tests load width, height, frame rate and SWF version into a dialog, act on
 * its boxes and buttons, and read the values back after OK or a refusal. The command tests prepare
 * an answer for the modal dialog before running the command, then look at the project, the main
 * window's recorded calls and a movie built from the result. Window commands are registered before
 * they are run and cleared at the end of the test.
 */
#include "OptionsFixture.h"
#include "ui/UserActs.h"
#include "ui/NumberBoxTabbing.h"

#include "foundation/AppFolder.h"
#include "model/library/clsFontAdmin.h"
#include "project/MainState.h"
#include "swf/SWFReader.h"
#include "ui/options/OptionWindowCommands.h"
#include "ui/shell/WindowCommands.h"
#include "ui/options/frmPrjProperty.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vantor;

namespace {

class PrjPropertyTest : public OptionsFixture {
protected:
    // Gives the dialog its starting values through its setters, as the tests need before show().
    // The refusal test also relies on them, as a refused box returns to the value given here.
    void fill(frmPrjProperty &d, qint32 w, qint32 h, float rate, qint32 version)
    {
        d.setCanvasWidth(w);
        d.setCanvasHeight(h);
        d.setFrameRate(rate);
        d.setSWFVersion(version);
    }
};

TEST_F(PrjPropertyTest, OpensWithTheProjectsValuesAndOKGivesThemBack)
{
    frmPrjProperty d;
    fill(d, 320, 240, 24, 6);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("プロジェクトのプロパティ"));
    EXPECT_EQ(d.findChild<QGroupBox *>(QStringLiteral("picFraBase"))->title(), QStringLiteral("基本設定"));
    EXPECT_EQ(d.findChild<QGroupBox *>(QStringLiteral("picFraSWFVer"))->title(), QStringLiteral("SWFﾊﾞｰｼﾞｮﾝ"));
    EXPECT_EQ(d.txtCanvasWidth()->text(), QStringLiteral("320"));
    EXPECT_EQ(d.txtCanvasHeight()->text(), QStringLiteral("240"));
    EXPECT_EQ(d.txtFrameRate()->text(), QStringLiteral("24"));
    EXPECT_TRUE(d.optSWFVer(6)->isChecked());
    EXPECT_EQ(d.cmdOK()->text(), QStringLiteral("&OK"));
    EXPECT_EQ(d.cmdCancel()->text(), QStringLiteral("キャンセル(&C)"));
    saveOptionShot(&d, QStringLiteral("frmPrjProperty"));
    // OK only hides the dialog; the object lives on, so its values can still be read below.
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.blCancel());
    EXPECT_EQ(d.CanvasWidth(), 320);
    EXPECT_EQ(d.CanvasHeight(), 240);
    EXPECT_EQ(d.FrameRate(), 24.0f);
    EXPECT_EQ(d.SWFVersion(), 6);
    EXPECT_TRUE(sink->entries.empty());
}

TEST_F(PrjPropertyTest, TheFrameRateIsRoundedToHundredthsAndNewValuesComeBack)
{
    frmPrjProperty d;
    fill(d, 320, 240, 12.5f, 8);
    EXPECT_EQ(d.txtFrameRate()->text(), QStringLiteral("12.5"));
    d.show();
    retype(d.txtCanvasWidth(), QStringLiteral("2000"));
    retype(d.txtCanvasHeight(), QStringLiteral("1"));
    retype(d.txtFrameRate(), QStringLiteral("29.970"));
    QTest::mouseClick(d.optSWFVer(4), Qt::LeftButton);
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_TRUE(sink->entries.empty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(d.txtFrameRate()->text(), QStringLiteral("29.97"));
    EXPECT_EQ(d.CanvasWidth(), 2000);
    EXPECT_EQ(d.CanvasHeight(), 1);
    // The comparison is exact, so the expected value must be the float 29.97f; the double 29.97 is
    // a different number and would not match.
    EXPECT_EQ(d.FrameRate(), 29.97f);
    EXPECT_EQ(d.SWFVersion(), 4);

    // Each row is the text typed and the text left after OK: 12.345 is rounded up to 12.35, 24.00
    // loses its zeros, and 100 and 0.01 are the ends of the range and are accepted as they are.
    const char *rates[][2] = {{"12.345", "12.35"}, {"24.00", "24"}, {"100", "100"}, {"0.01", "0.01"}};
    for (const auto &rate : rates) {
        frmPrjProperty again;
        fill(again, 320, 240, 24, 6);
        again.show();
        retype(again.txtFrameRate(), QString::fromLatin1(rate[0]));
        QTest::mouseClick(again.cmdOK(), Qt::LeftButton);
        EXPECT_FALSE(again.isVisible()) << rate[0];
        EXPECT_EQ(again.txtFrameRate()->text(), QString::fromLatin1(rate[1]));
        // Reading the expected text as a float gives the same nearest value the dialog should
        // hold, so exact equality works for 12.35 too.
        EXPECT_EQ(again.FrameRate(), QString::fromLatin1(rate[1]).toFloat());
    }
    EXPECT_TRUE(sink->entries.empty());
}

TEST_F(PrjPropertyTest, ValuesOutOfRangeAreRefusedWithTheRangeMessage)
{
    // The box's object name, the text typed, the two limits the message must quote, and the text
    // the box goes back to. The typed values lie just outside the range: 0.004 is less than half a
    // hundredth, and 2001 is one above 2000.
    struct Case {
        const char *box, *typed, *min, *max, *kept;
    } cases[] = {
        {"txtFrameRate", "0.004", "0.01", "100", "24"},
        {"txtFrameRate", "100.01", "0.01", "100", "24"},
        {"txtCanvasWidth", "0", "1", "2000", "320"},
        {"txtCanvasWidth", "2001", "1", "2000", "320"},
        {"txtCanvasHeight", "2001", "1", "2000", "240"},
    };
    for (const Case &c : cases) {
        // The sink outlasts the dialog of each row, so without this the second row would find two
        // messages instead of one.
        sink->entries.clear();
        frmPrjProperty d;
        fill(d, 320, 240, 24, 6);
        d.show();
        auto *box = d.findChild<QLineEdit *>(QString::fromLatin1(c.box));
        retype(box, QString::fromLatin1(c.typed));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible()) << c.typed;
        // Stops the test here if no message came, as the next lines read the first entry.
        ASSERT_EQ(sink->entries.size(), 1u) << c.typed;
        EXPECT_EQ(sink->entries[0].text, rangeMessage(QString::fromLatin1(c.min), QString::fromLatin1(c.max))) << c.typed;
        EXPECT_EQ(sink->entries[0].title, QStringLiteral("数値が異常です"));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.kept)) << c.typed;
        EXPECT_EQ(d.CanvasWidth(), 320);
    }
}

TEST_F(PrjPropertyTest, EachVersionCarriesItsTooltipAndOddVersionsSelectTheNearest)
{
    frmPrjProperty d;
    const char *firstLines[][2] = {{"4", "***** SWF4 [FLASH4 相当] *****"},
                                   {"6", "***** SWF6 [FLASH MX 相当] *****"},
                                   {"7", "***** SWF7 [FLASH MX 2004 相当] *****"},
                                   {"8", "***** SWF8 [FLASH8 相当] *****"}};
    for (const auto &line : firstLines) {
        const int v = QString::fromLatin1(line[0]).toInt();
        EXPECT_EQ(d.optSWFVer(v)->text(), QStringLiteral("SWF%1").arg(v));
        // Only the text before the first line break is compared. It holds Japanese, so it has to
        // be read as UTF-8 and not as Latin-1 like the digits.
        EXPECT_EQ(d.optSWFVer(v)->toolTip().section(QStringLiteral("\r\n"), 0, 0), QString::fromUtf8(line[1]));
    }
    EXPECT_EQ(d.optSWFVer(4)->toolTip().count(QStringLiteral("\r\n")), 3);
    EXPECT_TRUE(d.optSWFVer(8)->toolTip().endsWith(QStringLiteral("フィルタエフェクト等のアクションスクリプトを使用することができます")));

    // Pairs of version given and version selected. Anything below 4 becomes 4 and anything above 8
    // becomes 8; 5 is as near to 4 as to 6 and goes up to 6.
    const int mapped[][2] = {{0, 4}, {3, 4}, {4, 4}, {5, 6}, {6, 6}, {7, 7}, {8, 8}, {9, 8}, {32, 8}};
    for (const auto &m : mapped) {
        d.setSWFVersion(m[0]);
        EXPECT_EQ(d.SWFVersion(), m[1]) << m[0];
        EXPECT_TRUE(d.optSWFVer(m[1])->isChecked()) << m[0];
    }
}

TEST_F(PrjPropertyTest, TheCommandAppliesTheValuesToTheProjectAndTheCanvas)
{
    ProjectState &project = main.project();
    // All four values differ from those entered below, so one that the command failed to carry
    // over would show.
    project.setMainWidth(320);
    project.setMainHeight(240);
    project.setProjectFrameRate(24);
    project.setSWFVersion(6);
    RegisterOptionWindowCommands();

    // Has to be set before the command runs, because the dialog is opened and answered inside
    // runWindowCommand. The cast holds only while that command opens a frmPrjProperty.
    answerModal([](QDialog &dialog) {
        auto &d = static_cast<frmPrjProperty &>(dialog);
        vantor::testing::typeOver(d.txtCanvasWidth(), QStringLiteral("640"));
        vantor::testing::typeOver(d.txtCanvasHeight(), QStringLiteral("480"));
        vantor::testing::typeOver(d.txtFrameRate(), QStringLiteral("30"));
        QTest::mouseClick(d.optSWFVer(8), Qt::LeftButton);
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    });
    ASSERT_TRUE(runWindowCommand(QStringLiteral("mnuPrjProperty")));
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(project.MainWidth(), 640);
    EXPECT_EQ(project.MainHeight(), 480);
    EXPECT_EQ(project.ProjectFrameRate(), 30.0f);
    EXPECT_EQ(project.SWFVersion(), 8);
    EXPECT_TRUE(main.m_modified);
    EXPECT_EQ(main.CanvasWidth(), 640);
    EXPECT_TRUE(main.calls.contains(QStringLiteral("SetCanvasSize(640,480)")));
    EXPECT_TRUE(main.calls.contains(QStringLiteral("ShowEditSWFBitmap(0)")));
    EXPECT_EQ(main.m_editName, MainState::MainEditName(8, 640, 480, 30));
    EXPECT_EQ(main.calls.count(QStringLiteral("FrameRateChanged()")), 1) << "the rate went from 24 to 30";
    // The movie built from the project now carries them in its header.
    const QString movie = main.MkPreviewSWF();
    SWFReader reader;
    const SWFHeader header = reader.LoadMovieFile(toHostPath(movie));
    EXPECT_EQ(header.Version, 8);
    // The header measures the stage in twips, 20 to the pixel: 640 x 480 becomes 12800 x 9600.
    EXPECT_EQ(header.FrameRect, (SWFRect{0, 0, 640 * 20, 480 * 20}));
    // The rate is stored as 8.8 fixed point, so 30 frames per second reads as 7680.
    EXPECT_EQ(header.FrameRate, 30 * 256);

    // Cancel and the close box keep the project as it was.
    main.calls.clear();
    // The accepted run above set this flag; it is reset so that the check below speaks for the two
    // abandoned dialogs alone.
    main.m_modified = false;
    answerModal([](QDialog &dialog) {
        auto &d = static_cast<frmPrjProperty &>(dialog);
        vantor::testing::typeOver(d.txtCanvasWidth(), QStringLiteral("100"));
        QTest::mouseClick(d.cmdCancel(), Qt::LeftButton);
    });
    runWindowCommand(QStringLiteral("mnuPrjProperty"));
    answerModal([](QDialog &dialog) {
        vantor::testing::typeOver(static_cast<frmPrjProperty &>(dialog).txtCanvasWidth(), QStringLiteral("100"));
        dialog.close();
    });
    runWindowCommand(QStringLiteral("mnuPrjProperty"));
    EXPECT_EQ(project.MainWidth(), 640);
    EXPECT_FALSE(main.m_modified);
    // The width of 100 was typed in both dialogs, yet neither run may make a recorded call on the
    // main window.
    EXPECT_TRUE(main.calls.isEmpty()) << main.calls.join(QLatin1Char(' ')).toStdString();
    // Back at zero after leaving by OK, by Cancel and by closing.
    EXPECT_EQ(main.m_modalDepth, 0);
    // The commands are reached through free functions and not through this fixture, so they are
    // taken out before another test runs.
    clearWindowCommands();
}

TEST_F(PrjPropertyTest, TheFontsFollowTheVersionBetweenShiftJISAndUnicode)
{
    ProjectState &project = main.project();
    project.setSWFVersion(6);
    project.NewProject();
    ASSERT_TRUE(project.inFontAdmin());
    EXPECT_FALSE(project.inFontAdmin()->blSJis());
    RegisterOptionWindowCommands();
    // Texts of a movie below SWF 5 are Shift_JIS, from SWF 5 on Unicode.
    const std::pair<int, bool> steps[] = {{4, true}, {7, false}, {4, true}, {8, false}};
    for (auto [version, sjis] : steps) {
        answerModal([version](QDialog &dialog) {
            auto &d = static_cast<frmPrjProperty &>(dialog);
            QTest::mouseClick(d.optSWFVer(version), Qt::LeftButton);
            QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        });
        // Leaves only the calls of this step for the frame rate check below.
        main.calls.clear();
        ASSERT_TRUE(runWindowCommand(QStringLiteral("mnuPrjProperty")));
        EXPECT_EQ(project.SWFVersion(), version);
        EXPECT_FALSE(main.calls.contains(QStringLiteral("FrameRateChanged()"))) << "the rate stayed";
        EXPECT_EQ(project.inFontAdmin()->blSJis(), sjis) << "SWF " << version;
    }
    clearWindowCommands();
}

} // namespace

TEST_F(PrjPropertyTest, XvfbTabAndShiftTabThroughTheNumberBoxes)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    frmPrjProperty d;
    fill(d, 320, 240, 24, 6);
    d.show();
    // Each row names a box, a value within its range and one outside it: 2001 is too wide, 0 too
    // low and 101 too fast. The accepted values must be the ones left in the boxes, as OK hands
    // them back below.
    vantor::testing::tabThroughNumberBoxes(
        d, {{"txtCanvasWidth", "400", "2001"}, {"txtCanvasHeight", "300", "0"}, {"txtFrameRate", "12.5", "101"}}, *sink,
        "frmPrjProperty");
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(d.blCancel());
    EXPECT_EQ(d.CanvasWidth(), 400);
    EXPECT_EQ(d.CanvasHeight(), 300);
    EXPECT_EQ(d.FrameRate(), 12.5f);
}
