// The bitmap dialog opened as the library's property command opens it: the
// scrolled preview, the edge kinds and their amounts, the transparent
// colour picked from the image, a browse that does not decode, and several
// bitmaps at once.
#include "PropertyFixture.h"
#include "ui/UserActs.h"
#include "TestFiles.h"
#include "PropertyTestHelpers.h"

#include "model/library/clsPropertyBmp.h"
#include "platform/Shell.h"
#include "ui/controls/PictureBox.h"
#include "ui/properties/ColorPickerHook.h"
#include "ui/properties/LinkageGroup.h"
#include "ui/properties/SymbolPropertyCommand.h"
#include "ui/properties/TriCheckBox.h"
#include "ui/properties/frmPropertyBmp.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace vantor;

namespace {

// QRgb is laid out as 0xAARRGGBB. The alpha byte is FF because QImage::pixel reports opaque pixels
// that way, so the constants compare directly with what the preview returns.
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Red = 0xFFFF0000;
// Pictures passed to stripedPng must be wider than this, or setPixel falls outside the image and
// no red column is drawn.
constexpr int StripeX = 10;

std::shared_ptr<clsPropertyBmp> bmp(const SymbolPtr &s) { return s->PropertyAs<clsPropertyBmp>(); }

// Swaps the shell for a recorder during each test, so a browse is answered from queued file names
// instead of a real file dialog. Pictures are written to a temporary directory that goes away with
// the fixture.
class BitmapDialog : public PropertyFixture {
protected:
    // Members are initialised before the constructor body runs, so shell already exists here
    // although it is declared further down.
    BitmapDialog() { m_previousShell = setShell(shell); }
    ~BitmapDialog() override { setShell(m_previousShell); }

    // A blue picture with one red column at x = StripeX.
    QString stripedPng(int width, int height, const QString &name = QStringLiteral("striped.png"))
    {
        // RGB32 has no transparency and PNG is lossless, so the exact Blue and Red values survive
        // the trip through the file.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Blue);
        for (int y = 0; y < height; ++y)
            image.setPixel(StripeX, y, Red);
        // A second call with the same name overwrites the first file, so tests that need two
        // pictures at once pass their own names.
        const QString path = dir.filePath(name);
        image.save(path);
        return path;
    }
    SymbolPtr addBitmap(qint32 id, const QString &file)
    {
        SymbolPtr s = addSymbol(SymbolTypeCode::Bitmap, id);
        s->setFilePathName(file);
        return s;
    }
    // Opens the dialog for a single symbol by passing the same index as first and last. The action
    // has to close the dialog itself, by OK or Cancel, because the command is modal. The result is
    // true after OK.
    bool openOne(qint32 index, const std::function<void(frmPropertyBmp &)> &action)
    {
        // The answer is registered before the command starts, since the command does not return
        // until the dialog closes. Casting to a reference throws std::bad_cast if some other
        // dialog opens, so the action never runs on the wrong one.
        answerModal([&](QDialog &d) { action(dynamic_cast<frmPropertyBmp &>(d)); });
        return RunSymbolPropertyCommand(main, main.mainWidget(), index, index);
    }

    QTemporaryDir dir;
    std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();

private:
    std::shared_ptr<Shell> m_previousShell;
};

} // namespace

TEST_F(BitmapDialog, AWidePictureScrollsThePreviewByTheBarsValue)
{
    // The preview box's width is known only from an open dialog.
    const int boxWidth = frmPropertyBmp().picSymbol()->innerWidth();
    // The picture is 100 pixels wider than the box, which gives the horizontal bar its range of 0
    // to 100. A height of 50 fits, so the vertical bar stays disabled with a maximum of 0.
    addBitmap(1, stripedPng(boxWidth + 100, 50));
    EXPECT_TRUE(openOne(1, [&](frmPropertyBmp &dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("画像のプロパティ"));
        EXPECT_TRUE(dlg.hscView()->isEnabled());
        EXPECT_EQ(dlg.hscView()->minimum(), 0);
        EXPECT_EQ(dlg.hscView()->maximum(), 100);
        EXPECT_FALSE(dlg.vscView()->isEnabled());
        EXPECT_EQ(dlg.vscView()->maximum(), 0);
        const QImage &before = dlg.picSymbol()->image();
        EXPECT_EQ(before.pixel(StripeX, 20), Red);
        EXPECT_EQ(before.pixel(0, 20), Blue);
        // Below the picture the box keeps its own background.
        EXPECT_NE(before.pixel(StripeX, 100), Red);
        saveShot(&dlg, QStringLiteral("frmPropertyBmp"));
        // A scroll of 10 equals StripeX, so the red column moves to x 0. The place where it stood
        // now shows source column 20, which is blue.
        EXPECT_TRUE(vantor::testing::stepScrollBarTo(dlg.hscView(), 10));
        const QImage &after = dlg.picSymbol()->image();
        EXPECT_EQ(after.pixel(0, 20), Red);
        EXPECT_EQ(after.pixel(StripeX, 20), Blue);
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
}

TEST_F(BitmapDialog, EdgeKindsSetTheAmountsRangeAndOKKeepsItInside)
{
    SymbolPtr s = addBitmap(1, stripedPng(40, 30));
    bmp(s)->setblToumei(true);
    bmp(s)->setblShading(true);
    // Stored kinds and list positions are crossed: stored 1 is list entry 2 (色範囲), while list
    // entry 1 (ぼかし) is stored as 2. The checks after OK rely on this.
    bmp(s)->setShadingType(1);
    // 300 is a valid amount for the colour range but lies beyond blur's upper limit of 10, so one
    // number serves for both kinds below.
    bmp(s)->setShadingNum(300);
    EXPECT_TRUE(openOne(1, [&](frmPropertyBmp &dlg) {
        ASSERT_TRUE(dlg.picFraEdge()->isVisible());
        QComboBox *edge = dlg.cboEdge();
        ASSERT_EQ(edge->count(), 3);
        EXPECT_EQ(edge->itemText(0), QStringLiteral("処理しない"));
        EXPECT_EQ(edge->itemText(1), QStringLiteral("ぼかし"));
        EXPECT_EQ(edge->itemText(2), QStringLiteral("色範囲"));
        EXPECT_EQ(edge->currentText(), QStringLiteral("色範囲"));
        EXPECT_EQ(dlg.lblEdge()->text(), QStringLiteral("範囲："));
        EXPECT_EQ(dlg.txtShadingNum()->text(), QStringLiteral("300"));
        chooseEntry(edge, 1);
        EXPECT_EQ(dlg.lblEdge()->text(), QStringLiteral("強度："));
        // Changing the kind by hand starts blur at 1; it does not clamp the old 300 to 10, as
        // opening the dialog with a stored 300 does.
        EXPECT_EQ(dlg.txtShadingNum()->text(), QStringLiteral("1"));
        // 11 is beyond blur's range: the box refuses it and keeps 1.
        retypeBox(dlg.txtShadingNum(), QStringLiteral("11"));
        leaveBox(dlg.txtShadingNum());
        EXPECT_EQ(dlg.txtShadingNum()->text(), QStringLiteral("1"));
        retypeBox(dlg.txtShadingNum(), QStringLiteral("7"));
        leaveBox(dlg.txtShadingNum());
        // Goes through the "off" entry and back to blur before OK. The 7 typed earlier must
        // survive the detour, as the stored amount is checked to be 7.
        chooseEntry(edge, 0);
        EXPECT_EQ(dlg.lblEdge()->text(), QStringLiteral("："));
        EXPECT_FALSE(dlg.txtShadingNum()->isEnabled());
        chooseEntry(edge, 1);
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_TRUE(bmp(s)->blShading());
    EXPECT_EQ(bmp(s)->ShadingType(), 2);
    EXPECT_EQ(bmp(s)->ShadingNum(), 7);

    // An amount stored outside its kind's range is brought inside at opening.
    bmp(s)->setShadingNum(300);
    EXPECT_TRUE(openOne(1, [&](frmPropertyBmp &dlg) {
        EXPECT_EQ(dlg.txtShadingNum()->text(), QStringLiteral("10"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_EQ(bmp(s)->ShadingNum(), 10);

    // "処理しない" turns edge processing off.
    EXPECT_TRUE(openOne(1, [&](frmPropertyBmp &dlg) {
        chooseEntry(dlg.cboEdge(), 0);
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_FALSE(bmp(s)->blShading());
}

TEST_F(BitmapDialog, APressOnThePicturePicksItsColourOnlyWhileTheColourGroupShows)
{
    SymbolPtr s = addBitmap(1, stripedPng(60, 40));
    EXPECT_TRUE(openOne(1, [&](frmPropertyBmp &dlg) {
        EXPECT_FALSE(dlg.picFraToumeiColor()->isVisible());
        EXPECT_FALSE(dlg.picFraEdge()->isVisible());
        // The press lands on the red column, so a wrongly accepted pick would move the red bar
        // from 0 to 255.
        QTest::mousePress(dlg.picSymbol(), Qt::LeftButton, {}, QPoint(StripeX, 20));
        QTest::mouseRelease(dlg.picSymbol(), Qt::LeftButton, {}, QPoint(StripeX, 20));
        EXPECT_EQ(dlg.hscR()->value(), 0);
        clickCheck(dlg.chkToumei());
        EXPECT_TRUE(dlg.picFraToumeiColor()->isVisible());
        EXPECT_TRUE(dlg.picFraEdge()->isVisible());
        QTest::mousePress(dlg.picSymbol(), Qt::LeftButton, {}, QPoint(StripeX, 20));
        QTest::mouseRelease(dlg.picSymbol(), Qt::LeftButton, {}, QPoint(StripeX, 20));
        EXPECT_EQ(dlg.hscR()->value(), 255);
        EXPECT_EQ(dlg.txtR()->text(), QStringLiteral("255"));
        EXPECT_EQ(dlg.txtB()->text(), QStringLiteral("0"));
        EXPECT_EQ(dlg.picBackColor()->palette().color(QPalette::Window), QColor(255, 0, 0));
        // Outside the picture there is no colour to take.
        QTest::mousePress(dlg.picSymbol(), Qt::LeftButton, {}, QPoint(200, 150));
        EXPECT_EQ(dlg.hscR()->value(), 255);
        saveShot(&dlg, QStringLiteral("frmPropertyBmp-transparent"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_TRUE(bmp(s)->blToumei());
    // The stored colour keeps red in the lowest byte, the reverse of QRgb: pure red is 0x0000FF
    // here but 0xFFFF0000 in the picture.
    EXPECT_EQ(bmp(s)->ToumeiColor(), 0x0000FF);
}

TEST_F(BitmapDialog, TheColourSampleOpensThePickerWithItsColour)
{
    SymbolPtr s = addBitmap(1, stripedPng(20, 20));
    bmp(s)->setblToumei(true);
    // With red in the low byte this is R 0x30 = 48, G 0x20 = 32, B 0x10 = 16.
    bmp(s)->setToumeiColor(0x102030);
    qint32 offered = -1;
    bool answer = false;
    const ColorPicker previous = setColorPicker([&](QWidget *, qint32 &rgb) {
        offered = rgb;
        rgb = 0x0A0B0C;
        return answer;
    });
    EXPECT_TRUE(openOne(1, [&](frmPropertyBmp &dlg) {
        QTest::mouseClick(dlg.picBackColor(), Qt::LeftButton);
        EXPECT_EQ(offered, 0x102030);
        EXPECT_EQ(dlg.txtR()->text(), QStringLiteral("48")); // cancelled: unchanged
        // The picker captured answer by reference, so the next click on the sample is accepted:
        // 0x0A0B0C gives R 12, G 11, B 10.
        answer = true;
        QTest::mouseClick(dlg.picBackColor(), Qt::LeftButton);
        EXPECT_EQ(dlg.txtR()->text(), QStringLiteral("12"));
        EXPECT_EQ(dlg.txtG()->text(), QStringLiteral("11"));
        EXPECT_EQ(dlg.txtB()->text(), QStringLiteral("10"));
        EXPECT_EQ(dlg.picBackColor()->palette().color(QPalette::Window), QColor(12, 11, 10));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    // The picker refers to local variables of this test, so it must be taken out before they go
    // out of scope.
    setColorPicker(previous);
    EXPECT_EQ(bmp(s)->ToumeiColor(), 0x0A0B0C);
}

TEST_F(BitmapDialog, ABrowseThatDoesNotDecodeKeepsTheFileAndThePreview)
{
    const QString good = stripedPng(60, 40);
    SymbolPtr s = addBitmap(1, good);
    const QString bad = dir.filePath(QStringLiteral("bad.png"));
    vantor::testing::writeTestFile(bad, "not a picture at all");
    // The answers are used in the order queued: the first browse gets the undecodable file, the
    // second the good one.
    shell->fileAnswers.push_back({bad});
    const QString other = stripedPng(80, 40, QStringLiteral("other.png"));
    shell->fileAnswers.push_back({other});
    EXPECT_TRUE(openOne(1, [&](frmPropertyBmp &dlg) {
        const QString shown = dlg.lblFileName()->text();
        QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
        EXPECT_EQ(dlg.lblFileName()->text(), shown);
        EXPECT_EQ(dlg.picSymbol()->image().pixel(StripeX, 20), Red);
        QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
        EXPECT_NE(dlg.lblFileName()->text(), shown);
        EXPECT_EQ(dlg.lblFileName()->toolTip(), dlg.lblFileName()->text());
        // Column 70 exists only in the 80-pixel picture; the first one ends at 59. Blue here shows
        // that the preview was really replaced.
        EXPECT_EQ(dlg.picSymbol()->image().pixel(70, 20), Blue);
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_NE(s->FilePathName(), good);
    EXPECT_TRUE(s->FilePathName().endsWith(QStringLiteral("other.png")));
}

TEST_F(BitmapDialog, SeveralBitmapsWriteOnlyTheChannelsTyped)
{
    SymbolPtr a = addBitmap(1, stripedPng(20, 20, QStringLiteral("a.png")));
    SymbolPtr b = addBitmap(2, stripedPng(20, 20, QStringLiteral("b.png")));
    bmp(a)->setToumeiColor(0xFF00FF); // (255, 0, 255)
    bmp(a)->setblToumei(true);
    bmp(b)->setToumeiColor(0x000000);
    bmp(b)->setblToumei(true);
    bmp(a)->setJpegQuality(50);
    bmp(b)->setJpegQuality(80);
    // Only the first bitmap has edge processing on, so the edge list opens with no entry chosen,
    // and OK must leave both flags as they were.
    bmp(a)->setblShading(true);
    answerModal([&](QDialog &d) {
        auto &dlg = dynamic_cast<frmPropertyBmp &>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("画像のプロパティ-複数選択"));
        EXPECT_TRUE(dlg.lblFileName()->text().isEmpty());
        EXPECT_EQ(dlg.chkToumei()->value(), TriCheckBox::Checked);
        EXPECT_TRUE(dlg.txtR()->text().isEmpty());
        // Green is 0 in both bitmaps, yet its box is empty too: the colours differ as a whole, so
        // no channel is shown.
        EXPECT_TRUE(dlg.txtG()->text().isEmpty());
        EXPECT_TRUE(dlg.txtB()->text().isEmpty());
        EXPECT_TRUE(dlg.txtJpegQuality()->text().isEmpty());
        EXPECT_EQ(dlg.cboEdge()->currentIndex(), -1);
        EXPECT_FALSE(dlg.txtShadingNum()->isEnabled());
        EXPECT_FALSE(dlg.txtID()->isEnabled());
        EXPECT_FALSE(dlg.linkage()->txtObjectName()->isEnabled());
        retypeBox(dlg.txtR(), QStringLiteral("12"));
        leaveBox(dlg.txtR());
        EXPECT_EQ(dlg.hscR()->value(), 12);
        saveShot(&dlg, QStringLiteral("frmPropertyBmp-multi"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    });
    EXPECT_TRUE(RunSymbolPropertyCommand(main, main.mainWidget(), 1, 2));
    // Only the red byte takes the typed 12 (0x0C). Blue stays FF in the first bitmap and 00 in the
    // second, and the empty quality box leaves 50 and 80 alone.
    EXPECT_EQ(bmp(a)->ToumeiColor(), 0xFF000C);
    EXPECT_EQ(bmp(b)->ToumeiColor(), 0x00000C);
    EXPECT_EQ(bmp(a)->JpegQuality(), 50);
    EXPECT_EQ(bmp(b)->JpegQuality(), 80);
    EXPECT_TRUE(bmp(a)->blShading());
    EXPECT_FALSE(bmp(b)->blShading());
    EXPECT_TRUE(a->FilePathName().endsWith(QStringLiteral("a.png")));

    // All black: the boxes show 0, 0, 0.
    bmp(a)->setToumeiColor(0);
    bmp(b)->setToumeiColor(0);
    answerModal([&](QDialog &d) {
        auto &dlg = dynamic_cast<frmPropertyBmp &>(d);
        EXPECT_EQ(dlg.txtR()->text(), QStringLiteral("0"));
        EXPECT_EQ(dlg.txtG()->text(), QStringLiteral("0"));
        EXPECT_EQ(dlg.txtB()->text(), QStringLiteral("0"));
        QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
    });
    // Cancel makes the command return false, also for a range of symbols.
    EXPECT_FALSE(RunSymbolPropertyCommand(main, main.mainWidget(), 1, 2));
}
