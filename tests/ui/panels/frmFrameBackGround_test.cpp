// The background panel docked in the fake main window's key-frame area and
// driven with the mouse and the keys.
#include "model/timeline/clsObjBackGround.h"
#include "ui/controls/PictureBox.h"
#include "ui/filters/frmColorEdit.h"
#include "ui/panels/frmFrameBackGround.h"
#include "ui/shell/ModalDialog.h"
#include "PanelFixture.h"

#include <QLineEdit>

using namespace vantor;

namespace {

class BackGroundPanel : public PanelTest {
protected:
    BackGroundPanel()
    {
        registerFramePanel(FramePanelKind::BackGround, &panel);
        span = useLayer(symbolOfType(1), QString());
        color = span->ObjectAs<clsObjBackGround>();
        color->setBackColorRed(10);
        color->setBackColorGreen(20);
        color->setBackColorBlue(30);
        showHost();
        panel.dock(span, nullptr, false);
        QCoreApplication::processEvents();
    }
    ~BackGroundPanel() override { registerFramePanel(FramePanelKind::BackGround, nullptr); }

    frmFrameBackGround panel;
    std::shared_ptr<clsLayerObject> span;
    std::shared_ptr<clsObjBackGround> color;
};

TEST_F(BackGroundPanel, DockingShowsTheSpanColourInTheKeyFrameAreaAndRecordsNothing)
{
    EXPECT_EQ(panel.fraEdit()->parentWidget(), main.picEditFrame());
    EXPECT_TRUE(panel.fraEdit()->isVisible());
    EXPECT_EQ(panel.FrameCaption(), QStringLiteral("背景"));
    EXPECT_EQ(panel.hscR()->value(), 10);
    EXPECT_EQ(panel.hscG()->value(), 20);
    EXPECT_EQ(panel.hscB()->value(), 30);
    EXPECT_EQ(panel.txtG()->text(), QStringLiteral("20"));
    EXPECT_EQ(panel.picBackColor()->BackColor(), color->BackColor());
    EXPECT_TRUE(records().isEmpty());
    EXPECT_GT(panel.BorderTop(), 0);
    dockedShot(panel, QStringLiteral("background"));
}

TEST_F(BackGroundPanel, ADragRendersAtEveryStepAndRecordsOnceAtTheRelease)
{
    QScrollBar *bar = panel.hscR();
    for (int drag = 0; drag < 2; ++drag) {
        main.calls.clear();
        QPoint at = thumbCentre(bar);
        QTest::mousePress(bar, Qt::LeftButton, {}, at);
        int renders = 0;
        for (int step = 0; step < 3; ++step) {
            at += QPoint(12, 0);
            const int before = bar->value();
            dragTo(bar, at);
            ASSERT_GT(bar->value(), before);
            EXPECT_EQ(color->BackColorRed(), bar->value());
            EXPECT_EQ(panel.txtR()->text(), QString::number(bar->value()));
            EXPECT_EQ(main.count(QStringLiteral("ShowEditSWFBitmap")), ++renders);
            EXPECT_TRUE(records().isEmpty());
        }
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
        // One step per drag, under the one tag that continues it.
        EXPECT_EQ(records(), QStringList{QStringLiteral("AddUndoRedoData(1,BackGround)")});
        EXPECT_EQ(main.calls.last(), QStringLiteral("DispEditData()"));
    }
    EXPECT_EQ(panel.picBackColor()->BackColor(), color->BackColor());
}

TEST_F(BackGroundPanel, ThePickerSetsAllThreeChannelsAsOneStep)
{
    const RunModalHook previous = setRunModalHook([](QDialog &dialog) {
        auto &picker = dynamic_cast<frmColorEdit &>(dialog);
        EXPECT_EQ(picker.EditColor(), 10 + 20 * 256 + 30 * 65536);
        picker.setEditColor(0x030201);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(panel.picBackColor(), Qt::LeftButton);
    setRunModalHook(previous);
    EXPECT_EQ(color->BackColorRed(), 1);
    EXPECT_EQ(color->BackColorGreen(), 2);
    EXPECT_EQ(color->BackColorBlue(), 3);
    EXPECT_EQ(records(), QStringList{QStringLiteral("AddUndoRedoData(1,BackGround)")});
    EXPECT_EQ(main.count(QStringLiteral("ShowEditSWFBitmap")), 1);
    EXPECT_EQ(panel.txtB()->text(), QStringLiteral("3"));
}

TEST_F(BackGroundPanel, CancellingThePickerChangesNothing)
{
    const RunModalHook previous = setRunModalHook([](QDialog &dialog) {
        auto &picker = dynamic_cast<frmColorEdit &>(dialog);
        picker.setEditColor(0x030201);
        picker.setBlCancel(true);
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(panel.picBackColor(), Qt::LeftButton);
    setRunModalHook(previous);
    EXPECT_EQ(color->BackColorRed(), 10);
    EXPECT_TRUE(main.calls.isEmpty());
}

TEST_F(BackGroundPanel, ATypedChannelGoesThroughTheSharedNumberBox)
{
    QLineEdit *box = panel.txtR();
    clickInto(box);
    EXPECT_EQ(main.m_numBox, box);
    EXPECT_TRUE(main.calls.contains(QStringLiteral("SetNumTextBox(0,0,255)")));
    retype(box, QStringLiteral("256"));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_TRUE(sink->entries[0].text.startsWith(QStringLiteral("設定値は有効範囲を超えています")));
    EXPECT_EQ(color->BackColorRed(), 10);
    EXPECT_TRUE(records().isEmpty());

    retype(box, QStringLiteral("200"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(color->BackColorRed(), 200);
    EXPECT_EQ(panel.hscR()->value(), 200);
    // The bar records; the main window is not asked for a second step.
    EXPECT_EQ(records(), QStringList{QStringLiteral("AddUndoRedoData(1,BackGround)")});
}

TEST_F(BackGroundPanel, DockingAgainGivesTheAreaBackFirst)
{
    panel.undock();
    EXPECT_EQ(panel.fraEdit()->parentWidget(), &panel);
    EXPECT_TRUE(panel.fraEdit()->isHidden());
    auto other = std::make_shared<clsLayerObject>();
    other->setSymbolType(1);
    other->ObjectAs<clsObjBackGround>()->setBackColor(0x0000FF);
    panel.dock(other, nullptr, false);
    EXPECT_EQ(panel.hscR()->value(), 255);
    EXPECT_EQ(panel.hscB()->value(), 0);
    // The first span was written only while it was docked.
    EXPECT_EQ(color->BackColorRed(), 10);
    EXPECT_TRUE(records().isEmpty());
}

} // namespace
