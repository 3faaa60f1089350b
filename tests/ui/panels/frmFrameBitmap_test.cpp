// The placed-object panel docked in the fake main window's key-frame area:
// its groups by object kind, the fields and their undo protocol, the easing
// and blend groups and the clip and button actions.
#include "import/vector/clsVectorData.h"
#include "ui/UserActs.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "model/timeline/clsFilterData.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsObjVector.h"
#include "model/timeline/clsScriptData.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFrame.h"
#include "ui/filters/frmFilterEdit.h"
#include "ui/panels/frmFrameBitmap.h"
#include "ui/panels/frmScriptSimpleEditor.h"
#include "ui/properties/frmFreeTransformation.h"
#include "ui/shell/ModalDialog.h"
#include "PanelFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

using namespace vantor;

namespace {

class BitmapPanel : public PanelTest {
protected:
    BitmapPanel() { registerFramePanel(FramePanelKind::Bitmap, &panel); }
    ~BitmapPanel() override { registerFramePanel(FramePanelKind::Bitmap, nullptr); }

    // Docks a span of a new symbol of the type; the layer becomes current.
    std::shared_ptr<clsLayerObjElement> bind(qint32 type)
    {
        symbol = symbolOfType(type);
        span = useLayer(symbol, QStringLiteral("obj"));
        showHost();
        panel.dock(span, symbol, false);
        QCoreApplication::processEvents();
        main.calls.clear();
        return span->Element();
    }
    // Types into a box as a user does: click in it, select all, type, Enter.
    void type(QLineEdit *box, const QString &text)
    {
        clickInto(box);
        retype(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    frmFrameBitmap panel;
    std::shared_ptr<clsSymbolData> symbol;
    std::shared_ptr<clsLayerObject> span;
};

} // namespace

TEST_F(BitmapPanel, TheGroupsFollowTheObjectKind)
{
    struct Case {
        qint32 type;
        bool effect, freeTrans, script;
        const char *shot;
    } cases[] = {
        {SymbolTypeCode::Bitmap, false, false, false, "bitmap"},
        {SymbolTypeCode::Text, true, false, false, "text-effect"},
        {SymbolTypeCode::Vector, false, true, false, "vector"},
        {SymbolTypeCode::Sprite, true, false, true, "sprite"},
        {SymbolTypeCode::Button, false, false, true, "button"},
    };
    for (const Case &c : cases) {
        bind(c.type);
        EXPECT_EQ(panel.fraEdit()->parentWidget(), main.picEditFrame()) << c.type;
        EXPECT_EQ(panel.FrameCaption().endsWith(QStringLiteral(": obj")), true) << qPrintable(panel.FrameCaption());
        EXPECT_EQ(!panel.picFraEffect()->isHidden(), c.effect) << c.type;
        EXPECT_EQ(!panel.picFraFreeTrans()->isHidden(), c.freeTrans) << c.type;
        EXPECT_EQ(!panel.picFraClipScript()->isHidden(), c.script) << c.type;
        EXPECT_TRUE(records().isEmpty()) << c.type;
        dockedShot(panel, QStringLiteral("placed-") + QString::fromLatin1(c.shot));
    }
    // A sprite's script group lies 3 pixels below the effect group; a
    // button's takes the effect group's place.
    bind(SymbolTypeCode::Sprite);
    EXPECT_EQ(panel.clipScriptCaption(), QStringLiteral("スクリプト（クリップアクション）"));
    EXPECT_EQ(panel.picFraClipScript()->y(), panel.picFraEffect()->y() + panel.picFraEffect()->height() + 3);
    EXPECT_TRUE(panel.chkSimple()->isHidden());
    bind(SymbolTypeCode::Button);
    EXPECT_EQ(panel.clipScriptCaption(), QStringLiteral("スクリプト（ボタンアクション）"));
    EXPECT_EQ(panel.picFraClipScript()->y(), panel.picFraEffect()->y());
    // A height below 4560 twips lays out for 4560.
    panel.Resize(3000);
    EXPECT_EQ(panel.fraEdit()->height(), 4560 / 15);
    // The colour tab.
    vantor::testing::clickTab(panel.TabStrip1(), 1);
    EXPECT_TRUE(panel.picFraInfo(0)->isHidden());
    EXPECT_FALSE(panel.picFraInfo(1)->isHidden());
    bind(SymbolTypeCode::Bitmap);
    dockedShot(panel, QStringLiteral("placed-bitmap-colour"));
}

TEST_F(BitmapPanel, TheRatioTickStandsClearOfTheScaleBoxesAndTheirBrackets)
{
    bind(SymbolTypeCode::Bitmap);
    QWidget *page = panel.picFraInfo(0);
    auto *tick = page->findChild<QCheckBox *>(QStringLiteral("chkFixedRatio"));
    auto *width = page->findChild<QLineEdit *>(QStringLiteral("txtScaleX"));
    auto *height = page->findChild<QLineEdit *>(QStringLiteral("txtScaleY"));
    ASSERT_TRUE(tick && width && height);
    EXPECT_EQ(width->geometry().right(), height->geometry().right());
    for (const char *name : {"lblName0", "lblName1"}) {
        auto *bracket = page->findChild<QLabel *>(QString::fromLatin1(name));
        ASSERT_NE(bracket, nullptr) << name;
        EXPECT_GT(bracket->x(), width->geometry().right()) << name;
        EXPECT_GT(tick->x(), bracket->geometry().right()) << name;
    }
    EXPECT_LE(tick->geometry().right(), page->width() - 1) << "the whole tick inside the page";
    // Level with the gap between the two boxes it links.
    EXPECT_GT(tick->geometry().center().y(), width->geometry().bottom());
    EXPECT_LT(tick->geometry().center().y(), height->geometry().bottom());
    // Its box is drawn where the widget stands: no tick pixels touch the
    // scale boxes' right edge.
    const QImage look = page->grab().toImage();
    const QRgb background = look.pixel(page->width() - 1, page->height() - 1);
    const int middle = tick->geometry().center().y();
    for (int y = middle - 5; y <= middle + 5; ++y)
        EXPECT_EQ(look.pixel(width->geometry().right() + 1, y), background) << y;
    QImage zoomed = look.copy(width->x() - 10, 0, page->width() - width->x() + 10, height->geometry().bottom() + 4);
    zoomed = zoomed.scaled(zoomed.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QDir().mkpath(QStringLiteral("/tmp/shots/panels"));
    zoomed.save(QStringLiteral("/tmp/shots/panels/placed-ratio-tick.png"));
    dockedShot(panel, QStringLiteral("placed-ratio-tick-panel"));
}

TEST_F(BitmapPanel, TypedFieldsStoreWhatTheObjectKeepsWithOneStepAndAQuickRender)
{
    auto e = bind(SymbolTypeCode::Bitmap);
    type(panel.txtX(), QStringLiteral("12.34"));
    EXPECT_FLOAT_EQ(e->X(), 12.3f);
    EXPECT_EQ(panel.txtX()->text(), QStringLiteral("12.3"));
    EXPECT_EQ(records(), QStringList{QStringLiteral("AddUndoRedoData(1,)")});
    EXPECT_EQ(main.count(QStringLiteral("ShowEditSWFBitmap2")), 1);
    // The same text again: nothing.
    main.calls.clear();
    type(panel.txtX(), QStringLiteral("12.3"));
    EXPECT_TRUE(main.calls.filter(QStringLiteral("AddUndoRedoData")).isEmpty());
    EXPECT_EQ(main.count(QStringLiteral("ShowEditSWFBitmap2")), 0);

    // A new object's scales are linked; clearing and ticking the ratio box
    // are steps of their own, and ticking copies the width.
    ASSERT_TRUE(panel.chkFixedRatio()->isChecked());
    QTest::mouseClick(panel.chkFixedRatio(), Qt::LeftButton, {}, QPoint(7, 10));
    EXPECT_FALSE(e->chkFixedRatio());
    type(panel.txtScaleX(), QStringLiteral("3"));
    EXPECT_FLOAT_EQ(e->ScaleY(), 1.0f);
    main.calls.clear();
    QTest::mouseClick(panel.chkFixedRatio(), Qt::LeftButton, {}, QPoint(7, 10));
    ASSERT_TRUE(panel.chkFixedRatio()->isChecked());
    EXPECT_FLOAT_EQ(e->ScaleY(), 3.0f);
    EXPECT_EQ(panel.txtScaleY()->text(), QStringLiteral("3"));
    EXPECT_EQ(records().size(), 1);
    type(panel.txtScaleX(), QStringLiteral("2"));
    EXPECT_FLOAT_EQ(e->ScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(e->ScaleY(), 2.0f);
    EXPECT_EQ(panel.txtScaleY()->text(), QStringLiteral("2"));

    // A skew of 90 is refused with the range message.
    sink->entries.clear();
    type(panel.txtSkewX(), QStringLiteral("90"));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_TRUE(sink->entries[0].text.startsWith(QStringLiteral("設定値は有効範囲を超えています")));
    EXPECT_FLOAT_EQ(e->SkewX(), 0.0f);
    // The opacity box takes digits only.
    clickInto(panel.txtToumei());
    retype(panel.txtToumei(), QStringLiteral("-5.5"));
    EXPECT_EQ(panel.txtToumei()->text(), QStringLiteral("55"));
}

TEST_F(BitmapPanel, SlidersRecordUnderTheirKeyAndLabelsToggleTheCentre)
{
    auto e = bind(SymbolTypeCode::Bitmap);
    // Three clicks on the track beyond the thumb: a page of 10 each.
    ASSERT_EQ(panel.hscBright()->value(), 0);
    ASSERT_EQ(panel.hscBright()->pageStep(), 10);
    for (int page = 0; page < 3; ++page)
        vantor::testing::clickScrollBarTrack(panel.hscBright(), true);
    const QString tag = QStringLiteral("AddUndoRedoData(1,%1Bmp:hscBright)").arg(panel.DockCount());
    EXPECT_EQ(records(), (QStringList{tag, tag, tag}));
    EXPECT_EQ(e->Bright(), 30);
    EXPECT_EQ(panel.txtBright()->text(), QStringLiteral("30"));
    // Typing into the box moves the slider, whose change records.
    main.calls.clear();
    type(panel.txtBright(), QStringLiteral("50"));
    EXPECT_EQ(panel.hscBright()->value(), 50);
    EXPECT_EQ(records(), QStringList{tag});
    // A second docking counts on: a new key.
    const qint32 before = panel.DockCount();
    bind(SymbolTypeCode::Bitmap);
    EXPECT_EQ(panel.DockCount(), (before + 1) % 512);

    // "X：" centres an object at 0 on the canvas, and back.
    e = span->Element();
    main.m_canvasWidth = 550;
    QTest::mouseClick(panel.lblBmp(0), Qt::LeftButton);
    EXPECT_FLOAT_EQ(e->X(), 275.0f);
    EXPECT_EQ(panel.txtX()->text(), QStringLiteral("275"));
    EXPECT_EQ(records().size(), 1);
    QTest::mouseClick(panel.lblBmp(0), Qt::LeftButton);
    EXPECT_FLOAT_EQ(e->X(), 0.0f);
}

TEST_F(BitmapPanel, TheFilterEditorRecordsOnOkAndPatchesAfterCancelToo)
{
    auto e = bind(SymbolTypeCode::Bitmap);
    for (bool ok : {false, true}) {
        main.calls.clear();
        const RunModalHook previous = setRunModalHook([ok](QDialog &dialog) {
            auto &editor = dynamic_cast<frmFilterEdit &>(dialog);
            editor.objFilter()->setBlEditColor(ok);
            editor.objFilter()->setBlBlur(ok);
            editor.setBlCancel(!ok);
            return int(ok ? QDialog::Accepted : QDialog::Rejected);
        });
        QTest::mouseClick(panel.cmdFilter(), Qt::LeftButton);
        setRunModalHook(previous);
        EXPECT_EQ(records().size(), ok ? 1 : 0);
        EXPECT_EQ(main.count(QStringLiteral("ShowEditSWFBitmap2")), 1);
        EXPECT_EQ(main.calls.filter(QStringLiteral("setBlEditBounds")).size(), 2);
    }
    EXPECT_EQ(frmFrameBitmap::FilterText(e->inFilter().get()), QStringLiteral("カラー\r\nブラー\r\n"));
    EXPECT_EQ(panel.lblFilter()->text(), QStringLiteral("カラー\nブラー\n"));
}

TEST_F(BitmapPanel, TheFreeTransformationEditorEditsTheObjectsCornersOnOkOnly)
{
    auto e = bind(SymbolTypeCode::Vector);
    auto vector = std::dynamic_pointer_cast<clsObjVector>(e);
    ASSERT_TRUE(vector);
    symbol->PropertyAs<clsPropertyVector>()->setWidth(40);
    symbol->PropertyAs<clsPropertyVector>()->setHeight(30);
    const POINT start[4] = {{0, 0}, {800, 0}, {800, 600}, {0, 600}};
    for (int i = 0; i < 4; ++i)
        vector->setFreeTransPoint(i, start[i]);
    EXPECT_TRUE(panel.cmdFreeTrans()->isEnabled());
    for (bool ok : {false, true}) {
        main.calls.clear();
        QStringList shown;
        const RunModalHook previous = setRunModalHook([&](QDialog &dialog) {
            auto &editor = dynamic_cast<frmFreeTransformation &>(dialog);
            editor.show();
            for (int i = 0; i < 4; ++i)
                shown << editor.txtX(i)->text() << editor.txtY(i)->text();
            // The top-left corner typed to (5, 0) pixels.
            clickInto(editor.txtX(0));
            retype(editor.txtX(0), QStringLiteral("5"));
            QTest::keyClick(editor.txtX(0), Qt::Key_Return);
            QTest::mouseClick(ok ? editor.cmdOK() : editor.cmdCancel(), Qt::LeftButton);
            return dialog.result();
        });
        QTest::mouseClick(panel.cmdFreeTrans(), Qt::LeftButton);
        setRunModalHook(previous);
        EXPECT_EQ(shown, (QStringList{"0", "0", "40", "0", "40", "30", "0", "30"}));
        EXPECT_EQ(vector->FreeTransPoint(0).x, ok ? 100 : 0) << ok;
        EXPECT_EQ(vector->FreeTransPoint(2).x, 800);
        EXPECT_EQ(records().size(), ok ? 1 : 0);
        EXPECT_EQ(main.count(QStringLiteral("ShowEditSWFBitmap")), ok ? 1 : 0);
    }
    // The symbol's own corners are never touched here.
    EXPECT_EQ(symbol->PropertyAs<clsPropertyVector>()->CornerPoint(0), (POINT{0, 0}));
}

TEST_F(BitmapPanel, ASpanEndingAMorphTweenEditsItsCornersOverTheTargetsShape)
{
    bind(SymbolTypeCode::Vector);
    auto own = symbol->PropertyAs<clsPropertyVector>();
    own->setWidth(40);
    own->setHeight(30);
    own->setInVector(std::make_shared<clsVectorData>());
    auto target = symbolOfType(SymbolTypeCode::Vector);
    auto targetShape = std::make_shared<clsVectorData>();
    target->PropertyAs<clsPropertyVector>()->setWidth(90);
    target->PropertyAs<clsPropertyVector>()->setHeight(70);
    target->PropertyAs<clsPropertyVector>()->setInVector(targetShape);
    own->setMorphSymbol(target);
    // Frames 1 to 4 tween into the span at frame 5, which is docked.
    layer->Object(1)->setEndFrame(4);
    const qint32 second = layer->Add(5);
    layer->Object(second)->setEndFrame(8);
    for (bool tweened : {false, true}) {
        layer->Object(1)->setBlTween(tweened);
        layer->setSelectIndex(second);
        panel.dock(layer->SelectObject(), symbol, false);
        QCoreApplication::processEvents();
        std::shared_ptr<clsVectorData> shown;
        QSize size;
        const RunModalHook previous = setRunModalHook([&](QDialog &dialog) {
            auto &editor = dynamic_cast<frmFreeTransformation &>(dialog);
            shown = editor.inPropertyVector()->inVector();
            size = QSize(editor.inPropertyVector()->Width(), editor.inPropertyVector()->height());
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(panel.cmdFreeTrans(), Qt::LeftButton);
        setRunModalHook(previous);
        EXPECT_EQ(shown, tweened ? targetShape : own->inVector()) << tweened;
        EXPECT_EQ(size, QSize(40, 30)) << "the layer's own symbol's size";
    }
}

TEST_F(BitmapPanel, EasingSampleCustomSwitchAndBlend)
{
    // 255 crowds the lines to the right end.
    const auto lines = frmFrameBitmap::EdgingPreviewLines(255, 1000);
    const int expected[7] = {247, 475, 669, 818, 919, 975, 997};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(lines[size_t(i)], expected[i], 1) << i;
    EXPECT_EQ(frmFrameBitmap::EdgingPreviewLines(0, 800)[0], 100);

    main.m_chkTween = true;
    auto e = bind(SymbolTypeCode::Bitmap);
    EXPECT_FALSE(panel.picFraEdging()->isHidden());
    QTest::mouseClick(panel.chkCustomEdging(), Qt::LeftButton, {}, QPoint(7, 8));
    EXPECT_TRUE(e->blCustomEdging());
    EXPECT_TRUE(panel.hscEdging()->isHidden());
    EXPECT_FALSE(panel.cmdCustomEdging()->isHidden());
    EXPECT_FALSE(panel.picCustomEdging()->isHidden());
    EXPECT_EQ(records(), QStringList{QStringLiteral("AddUndoRedoData(1,%1Bmp:chkCustomEdging)").arg(panel.DockCount())});
    EXPECT_EQ(main.count(QStringLiteral("ShowEditSWFBitmap2")) + main.count(QStringLiteral("ShowEditSWFBitmap")), 0);
    dockedShot(panel, QStringLiteral("placed-custom-easing"));

    // The tween box of the main window hides the easing group.
    main.m_chkTween = false;
    panel.ChangeblTween();
    EXPECT_TRUE(panel.picFraEdging()->isHidden());

    // A blend mode before SWF 8: the message, the code stored, one step.
    main.project().setSWFVersion(6);
    main.calls.clear();
    // Picked twice: the same mode again changes nothing.
    EXPECT_TRUE(vantor::testing::pickInComboAt(panel.cboBlend(), 2));
    EXPECT_TRUE(vantor::testing::pickInComboAt(panel.cboBlend(), 2));
    EXPECT_EQ(e->eBlend(), 3);
    ASSERT_FALSE(sink->entries.empty());
    EXPECT_EQ(sink->entries.back().text, QStringLiteral("ブレンドモードはSWF8以降の機能です。\r\nSWF6では使用できません。\r\n"
                                                          "SWFファイル生成時に参照されません。"));
    EXPECT_EQ(records().size(), 1);
    EXPECT_EQ(main.count(QStringLiteral("ShowEditSWFBitmap2")), 0);
}

TEST_F(BitmapPanel, ButtonActionsEventsAndTheSimpleEditor)
{
    QStringList names;
    QList<qint32> codes;
    for (const auto &[name, code] : frmFrameBitmap::ButtonEvents()) {
        names << QString::fromLatin1(name);
        codes << code;
    }
    EXPECT_EQ(names, (QStringList{"press", "release", "releaseOutside", "rollout", "rollover", "dragout", "dragover"}));
    EXPECT_EQ(codes, (QList<qint32>{0x400, 0x800, 0x1000, 0x4000, 0x2000, 0x10000, 0x8000}));

    symbol = symbolOfType(SymbolTypeCode::Button);
    span = useLayer(symbol, QStringLiteral("btn"));
    layer->inScript()->setEScriptMode(1);
    layer->setEOnEvent(0x800);
    showHost();
    panel.dock(span, symbol, false);
    main.calls.clear();
    EXPECT_TRUE(panel.chkSimple()->isChecked());
    EXPECT_FALSE(panel.cboOnEvent()->isHidden());
    EXPECT_EQ(panel.cboOnEvent()->currentText(), QStringLiteral("release"));
    const int rollover = panel.cboOnEvent()->findText(QStringLiteral("rollover"));
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_TRUE(vantor::testing::pickInComboAt(panel.cboOnEvent(), rollover));
    }
    EXPECT_EQ(layer->eOnEvent(), 0x2000);
    EXPECT_EQ(records().size(), 1);

    // The simple editor's OK with nothing changed records nothing.
    main.calls.clear();
    const RunModalHook previous = setRunModalHook([](QDialog &dialog) {
        auto &editor = dynamic_cast<frmScriptSimpleEditor &>(dialog);
        editor.setBlCancel(false);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(panel.cmdEditClipScript(), Qt::LeftButton);
    setRunModalHook(previous);
    EXPECT_TRUE(records().isEmpty());

    // The same text handed back for a simple action turns it into free text.
    const QString text = layer->Script();
    panel.setScript(text);
    EXPECT_EQ(layer->inScript()->eScriptMode(), -1);
    EXPECT_EQ(records().size(), 1);
    panel.setScript(text);
    EXPECT_EQ(records().size(), 1);
    dockedShot(panel, QStringLiteral("placed-button-script"));
}
