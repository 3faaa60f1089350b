#include "SymbolFixtures.h"
#include "ui/UserActs.h"
#include "FiltersFixture.h"

#include "import/vector/clsVector.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsEffectElement.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjEffectHolder.h"
#include "platform/codepage.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/filters/EffectPreviewProject.h"
#include "ui/filters/frmEfPrmEdit.h"
#include "ui/options/frmPreView.h"
#include "ui/player/SwfPlayerView.h"
#include "authoring/mdlSWFAuthoring.h"
#include "foundation/AppFolder.h"
#include "model/library/clsFontAdmin.h"
#include "player/SwfPlayer.h"
#include "ui/NumberBoxTabbing.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace vantor;
using namespace vantor::filterstest;

namespace {

// Check boxes and option buttons take a click on their box or caption.
void clickIndicator(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

const QString kResources = QStringLiteral(VANTOR_TEST_DATA "/../../resources");

void copyFile(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).path());
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
}

class EffectEditTest : public WindowTest {
protected:
    EffectEditTest()
    {
        InstallLibrarySymbolServices();
        // The program's own templates, and one with parameters.
        for (const char *kind : {"in", "out", "loop"}) {
            const QDir from(kResources + QStringLiteral("/effect/") + QLatin1String(kind));
            for (const QString &name : from.entryList(QDir::Files))
                copyFile(from.filePath(name), dir.filePath(QStringLiteral("effect/%1/%2").arg(QLatin1String(kind), name)));
        }
        // "fade": the program's fade-in with parameters of each kind declared.
        QFile in(kResources + QStringLiteral("/effect/in/fadein.vpj"));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        const QByteArray declared = codepage::toAnsi(QStringLiteral(
            "// parameters\r\n"
            "var __speed = 5; /* 速さ : num */\r\n"
            "var __dir = left; /* 向き : cbo : left,right */ // 方向\r\n"
            "var __size = 12; // 大きさ\r\n"
            "var __x = 0;"));
        EXPECT_TRUE(bytes.contains("// no parameters"));
        bytes.replace("// no parameters", declared);
        QFile out(dir.filePath(QStringLiteral("effect/in/fade.vpj")));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        main->m_canvasWidth = 200;
        main->m_canvasHeight = 100;
    }

    // A sprite of a 20 x 20 green square placed on frames 1 to 10 of the
    // edited layer, selected; returns its effect element.
    clsEffectElement &placedSprite()
    {
        auto square = vantor::testing::squareVectorSymbol(1, qint32(0xFF00C000u));
        auto sprite = std::make_shared<clsSymbolData>();
        sprite->setEType(SymbolTypeCode::Sprite);
        sprite->setID(2);
        auto inner = std::make_shared<clsLayer>();
        inner->setSymbolData(square);
        inner->Object(inner->Add(1))->setEndFrame(1);
        sprite->PropertyAs<clsPropertySprite>()->colLayer()->Add(inner);
        sprite->PropertyAs<clsPropertySprite>()->setWidth(20);
        sprite->PropertyAs<clsPropertySprite>()->setHeight(20);
        auto &library = *main->project().colSymbol();
        library.Add(square);
        square->setIndex(library.Count());
        library.Add(sprite);
        sprite->setIndex(library.Count());

        layer = std::make_shared<clsLayer>();
        layer->setSymbolData(sprite);
        const qint32 i = layer->Add(1);
        auto span = layer->Object(i);
        span->setEndFrame(10);
        span->Element()->setX(30);
        span->Element()->setY(30);
        layer->setSelectObject(span);
        main->m_editLayer = layer;
        return std::dynamic_pointer_cast<clsObjEffectHolder>(span->Element())->inEfElement();
    }
    std::unique_ptr<frmEfPrmEdit> open(clsEffectElement &element)
    {
        auto d = std::make_unique<frmEfPrmEdit>(main->mainWidget());
        d->setInObjText(&element);
        d->show();
        QApplication::setActiveWindow(d.get());
        return d;
    }
    static QStringList listed(const QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    static void choose(frmEfPrmEdit &d, const QString &title)
    {
        const int i = d.cboEffect()->findText(title);
        ASSERT_GE(i, 0) << title.toStdString();
        EXPECT_TRUE(vantor::testing::pickInComboAt(d.cboEffect(), i));
    }
    static void clickRow(frmEfPrmEdit &d, int row)
    {
        QTest::mouseClick(d.picFgrdPrmTbl(), Qt::LeftButton, {}, QPoint(40, 16 + row * 17 + 8));
    }

    std::shared_ptr<clsLayer> layer;
};

TEST(EffectTitles, TheVersionFilterAndTheNumberRange)
{
    struct Title {
        QString title;
        int version;
        bool listed;
    };
    const Title titles[] = {
        {"[swf8]fade", 8, true}, {"[SWF8] fade", 8, true}, {"[swf8]fade", 7, false}, {"[swf6]a]b", 6, true},
        {"fade", 8, false},      {"fade", 0, true},        {"[swf]x", 8, false},     {"[swfx]y", 8, false},
        {"[swf8", 8, false},     {"x[swf8]", 8, false},    {"[swf 4 ]z", 4, true},
    };
    for (const Title &t : titles)
        EXPECT_EQ(frmEfPrmEdit::TitleMatchesVersion(t.title, t.version), t.listed)
            << t.title.toStdString() << " " << t.version;

    struct Range {
        QString element;
        bool ranged;
        float min, max;
    };
    const float big = std::numeric_limits<float>::max();
    const Range ranges[] = {
        {"0,100", true, 0, 100},      {"100,0", true, 0, 100}, {"a,100", true, -big, 100},
        {"-5, 2.5", true, -5, 2.5f}, {"1", false, 0, 0},      {"1,2,3", false, 0, 0},
        {"b,c", true, -big, big},
    };
    for (const Range &r : ranges) {
        float lo = 0, hi = 0;
        EXPECT_EQ(frmEfPrmEdit::ParamRange(r.element, lo, hi), r.ranged) << r.element.toStdString();
        if (r.ranged)
            EXPECT_EQ((std::pair{lo, hi}), (std::pair{r.min, r.max})) << r.element.toStdString();
    }
}

TEST_F(EffectEditTest, ListsTheTemplatesOfEachKind)
{
    clsEffectElement element;
    element.setApplyOneEnable(true);
    auto d = open(element);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("エフェクト編集"));
    EXPECT_TRUE(d->optEffectInOut(0)->isChecked());
    EXPECT_TRUE(d->optSWF(0)->isChecked());
    EXPECT_EQ(listed(d->cboEffect()), (QStringList{"fade", "fadein", "zoomin"}));
    EXPECT_TRUE(element.blEffect()); // on while the editor is open
    clickIndicator(d->optEffectInOut(2));
    EXPECT_EQ(listed(d->cboEffect()), QStringList{"bounce"});
    EXPECT_EQ(element.EffectType(), 2);
    EXPECT_TRUE(d->txtLoopFrames()->isVisible());
    EXPECT_FALSE(d->chkEfAllStop()->isVisible());
    clickIndicator(d->optEffectInOut(1));
    EXPECT_EQ(listed(d->cboEffect()), QStringList{"fadeout"});
    EXPECT_FALSE(d->txtLoopFrames()->isVisible());
    EXPECT_TRUE(d->chkEfAllStop()->isVisible());
    // The templates carry no version prefix: "SWF8" lists none of them.
    clickIndicator(d->optSWF(8));
    EXPECT_TRUE(listed(d->cboEffect()).isEmpty());
    saveScreenshot(*d, QStringLiteral("frmEfPrmEdit_filtered"));
}

TEST_F(EffectEditTest, AChosenTemplateFillsTheGridAndEditorsCommitIntoTheElement)
{
    clsEffectElement element;
    element.setApplyOneEnable(true);
    element.setBlApplyOne(true);
    element.setEffectName(QStringLiteral("fade"));
    auto d = open(element);
    EXPECT_EQ(d->cboEffect()->currentText(), QStringLiteral("fade"));
    EXPECT_EQ(d->lblEfAuthor()->text(), QStringLiteral("Vantor"));
    EXPECT_FALSE(d->lblEfComment()->text().isEmpty());
    clsFlexGrid *grid = d->fgrdPrmTbl();
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(0, 0), QStringLiteral("速さ"));
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("5"));
    EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("方向"));
    ASSERT_TRUE(element.colEffectPrm());
    EXPECT_EQ(element.colEffectPrm()->Count(), 4);
    saveScreenshot(*d, QStringLiteral("frmEfPrmEdit"));

    // A number: the number editor over the value cell.
    clickRow(*d, 0);
    ASSERT_TRUE(d->txtInputNum()->isVisible());
    EXPECT_EQ(d->txtInputNum()->text(), QStringLiteral("5"));
    EXPECT_EQ(d->txtInputNum()->x(), grid->ColLeft(1));
    // The click on the row's name leaves the keys with the grid: the person
    // clicks into the editor over the value cell.
    ASSERT_TRUE(vantor::testing::clickAndRetype(d->txtInputNum(), QStringLiteral("-2.5")));
    QTest::keyClick(d->txtInputNum(), Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("-2.5"));
    EXPECT_EQ(element.colEffectPrm()->Item(1)->Value(), QStringLiteral("-2.5"));
    // A choice: the drop-down list of its items.
    clickRow(*d, 1);
    EXPECT_FALSE(d->txtInputNum()->isVisible());
    ASSERT_TRUE(d->cboInput()->isVisible());
    EXPECT_EQ(listed(d->cboInput()), (QStringList{"left", "right"}));
    EXPECT_TRUE(vantor::testing::pickInComboAt(d->cboInput(), 1));
    EXPECT_EQ(element.colEffectPrm()->Item(2)->Value(), QStringLiteral("right"));
    // Free text.
    clickRow(*d, 2);
    ASSERT_TRUE(d->txtInput()->isVisible());
    EXPECT_EVENTUALLY(d->txtInput()->hasFocus());
    vantor::testing::selectAllByKeys(d->txtInput());
    QTest::keyClicks(d->txtInput(), QStringLiteral("big"));
    QTest::keyClick(d->txtInput(), Qt::Key_Return);
    EXPECT_EQ(element.colEffectPrm()->Item(3)->Value(), QStringLiteral("big"));
    EXPECT_TRUE(messages->entries.empty());

    // Changing the kind drops the effect name and its parameters.
    clickIndicator(d->optEffectInOut(1));
    EXPECT_EQ(element.EffectName(), QString());
    EXPECT_FALSE(element.colEffectPrm());
    EXPECT_EQ(grid->Rows(), 0);
    EXPECT_EQ(d->lblEfAuthor()->text(), QString());
}

TEST_F(EffectEditTest, TheEditorFollowsItsRowWhenTheGridScrolls)
{
    clsEffectElement element;
    element.setEffectName(QStringLiteral("fade"));
    auto d = open(element);
    d->resize(d->width(), 214 + 16 + 2 * 17); // two rows in view
    clickRow(*d, 1);
    ASSERT_TRUE(d->cboInput()->isVisible());
    const int top = d->cboInput()->y();
    EXPECT_EQ(top, 16 + 17 - 1);
    QScrollBar *bar = d->picFgrdPrmTbl()->findChild<QScrollBar *>(QStringLiteral("vscFgrdPrmTbl"));
    ASSERT_TRUE(bar);
    ASSERT_GE(bar->maximum(), 1);
    EXPECT_TRUE(vantor::testing::stepScrollBarTo(bar, 1));
    EXPECT_EQ(d->cboInput()->y(), top - 17);
    EXPECT_TRUE(vantor::testing::stepScrollBarTo(bar, 2));
    EXPECT_LT(d->cboInput()->y() + d->cboInput()->height(), 1); // above the box
}

TEST_F(EffectEditTest, AStoredChoiceThatIsNoItemFallsBackToTheDefault)
{
    // "lef" is part of the items' text but none of the items.
    for (const QString stored : {"up", "lef", "left,right"}) {
        messages->entries.clear();
        clsEffectElement element;
        element.setEffectName(QStringLiteral("fade"));
        auto params = std::make_shared<EffectParamCollection>();
        auto dir = std::make_shared<clsEffectParam>();
        dir->setName(QStringLiteral("dir"));
        dir->setValue(stored);
        params->Add(dir, dir->Name());
        element.setColEffectPrm(params);
        auto d = open(element);
        ASSERT_EQ(d->fgrdPrmTbl()->TextMatrix(1, 1), stored);
        clickRow(*d, 1);
        ASSERT_EQ(messages->entries.size(), 1u) << stored.toStdString();
        EXPECT_EQ(messages->entries[0].text, QStringLiteral("不正な値が設定されています。\r\nデフォルトの値へ変更します。"));
        EXPECT_EQ(messages->entries[0].style, Msg::OKOnly | Msg::Exclamation);
        EXPECT_EQ(d->fgrdPrmTbl()->TextMatrix(1, 1), QStringLiteral("left"));
        EXPECT_EQ(d->cboInput()->currentText(), QStringLiteral("left"));
    }
}

TEST_F(EffectEditTest, ASpriteHasNoLetterByLetterControls)
{
    clsEffectElement &element = placedSprite();
    element.setEffectInterval(3);
    auto d = open(element);
    EXPECT_FALSE(d->chkEfApplyOne()->isEnabled());
    EXPECT_FALSE(d->txtEfInterval()->isEnabled());
    EXPECT_FALSE(d->cboEfIntervalType()->isEnabled());
    EXPECT_EQ(d->txtEfInterval()->text(), QString());
    EXPECT_EQ(d->txtWidth()->text(), QStringLiteral("200"));
    EXPECT_EQ(d->txtHeight()->text(), QStringLiteral("100"));
    EXPECT_EQ(d->hscFrames()->value(), 10); // the span's length
    EXPECT_EQ(d->txtFrames()->text(), QStringLiteral("10"));
}

TEST_F(EffectEditTest, CancelAndTheCloseBoxLeaveTheElementAsItWas)
{
    for (bool closeBox : {false, true}) {
        clsEffectElement element;
        element.setApplyOneEnable(true);
        element.setEffectName(QStringLiteral("zoomin"));
        element.setEffectFrames(7);
        const auto before = element.Copy();
        auto d = open(element);
        choose(*d, QStringLiteral("fade"));
        clickIndicator(d->chkEfApplyOne());
        clickIndicator(d->optEffectInOut(2));
        ASSERT_FALSE(element.Compare(*before));
        if (closeBox)
            d->close();
        else
            QTest::mouseClick(d->cmdCancel(), Qt::LeftButton);
        EXPECT_TRUE(d->blCancel());
        EXPECT_TRUE(element.Compare(*before)) << closeBox;
        EXPECT_EQ(element.blEffect(), before->blEffect());
        EXPECT_EQ(element.EffectName(), QStringLiteral("zoomin"));
    }
    // OK keeps the edits and gives the effect flag back to what it was.
    clsEffectElement element;
    element.setEffectName(QStringLiteral("zoomin"));
    auto d = open(element);
    choose(*d, QStringLiteral("fadein"));
    QTest::mouseClick(d->cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(d->blCancel());
    EXPECT_EQ(element.EffectName(), QStringLiteral("fadein"));
    EXPECT_FALSE(element.blEffect());
}

TEST(EffectPreviewLayers, TheCopiedSpanAndTheFrameAfterIt)
{
    auto text = std::make_shared<clsSymbolData>();
    text->setEType(SymbolTypeCode::Text);
    text->PropertyAs<clsPropertyText>()->setWidth(51);
    text->PropertyAs<clsPropertyText>()->setHeight(20);
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(text);
    auto first = layer->Object(layer->Add(5));
    first->setEndFrame(8);
    first->setBlTween(true);
    first->Element()->setX(3);
    first->Element()->setOffsetX(4);
    auto next = layer->Object(layer->Add(9));
    next->setEndFrame(12);
    next->Element()->setX(90);
    for (const auto &span : {first, next}) // as the editor switches it on while open
        std::dynamic_pointer_cast<clsObjEffectHolder>(span->Element())->inEfElement().setBlEffect(true);
    layer->setSelectObject(first);

    EffectPreviewRequest r{layer, 200, 100, 6, true};
    auto centred = MakeEffectPreviewLayers(r);
    ASSERT_TRUE(centred);
    ASSERT_EQ(centred->Count(), 1);
    const auto &l = centred->Item(1);
    // Centred: (200 - 51) \ 2 = 74, (100 - 20) \ 2 = 40; untweened, so the
    // span's 6 frames are followed by one of the object without its effect.
    ASSERT_EQ(l->ObjectCount(), 2);
    EXPECT_EQ(l->Object(1)->DispCount(), 6);
    EXPECT_EQ(l->Object(1)->Element()->X(), 74.0f);
    EXPECT_EQ(l->Object(1)->Element()->Y(), 40.0f);
    EXPECT_EQ(l->Object(1)->Element()->OffsetX(), 0.0f);
    EXPECT_FALSE(l->Object(1)->blTween());
    const auto effectOf = [](const std::shared_ptr<clsLayerObject> &span) {
        return std::dynamic_pointer_cast<clsObjEffectHolder>(span->Element())->inEfElement().blEffect();
    };
    EXPECT_TRUE(effectOf(l->Object(1)));
    EXPECT_EQ(l->Object(2)->StartFrame(), 7);
    EXPECT_EQ(l->Object(2)->DispCount(), 1);
    EXPECT_EQ(l->Object(2)->Element()->X(), 74.0f);
    EXPECT_EQ(l->Object(2)->Element()->Y(), 40.0f);
    EXPECT_FALSE(effectOf(l->Object(2)));
    // The edited layer is untouched.
    EXPECT_EQ(first->Element()->X(), 3.0f);
    EXPECT_EQ(first->StartFrame(), 5);

    // Tweened and not centred: the next span's state ends the preview.
    r.centre = false;
    auto tweened = MakeEffectPreviewLayers(r);
    const auto &t = tweened->Item(1);
    ASSERT_EQ(t->ObjectCount(), 2);
    EXPECT_EQ(t->Object(1)->Element()->X(), 3.0f);
    EXPECT_EQ(t->Object(2)->StartFrame(), 7);
    EXPECT_EQ(t->Object(2)->Element()->X(), 90.0f);
    EXPECT_EQ(t->Object(2)->DispCount(), 1);

    // The last span, with no key state to lead to: its n frames and the
    // object without its effect; a repeating effect its n frames alone.
    layer->setSelectObject(next);
    auto last = MakeEffectPreviewLayers(r);
    ASSERT_EQ(last->Item(1)->ObjectCount(), 2);
    EXPECT_EQ(last->Item(1)->Object(1)->endFrame(), 6);
    EXPECT_EQ(last->Item(1)->Object(2)->StartFrame(), 7);
    EXPECT_EQ(last->Item(1)->Object(2)->Element()->X(), 90.0f);
    EXPECT_FALSE(effectOf(last->Item(1)->Object(2)));
    r.loop = true;
    auto looped = MakeEffectPreviewLayers(r);
    ASSERT_EQ(looped->Item(1)->ObjectCount(), 1);
    EXPECT_EQ(looped->Item(1)->Object(1)->endFrame(), 6);
    // A tween led on to its next key state ends there, whatever the kind.
    layer->setSelectObject(first);
    r.loop = false;
    EXPECT_EQ(MakeEffectPreviewLayers(r)->Item(1)->ObjectCount(), 2);
    EXPECT_EQ(MakeEffectPreviewLayers(r)->Item(1)->Object(2)->Element()->X(), 90.0f);
}

TEST_F(EffectEditTest, PreviewBuildsTheMovieAndPlaysItModally)
{
    clsEffectElement &element = placedSprite();
    element.setEffectName(QStringLiteral("fadein"));
    auto d = open(element);
    EXPECT_EQ(d->cboEffect()->currentText(), QStringLiteral("fadein"));
    int shown = 0;
    auto previous = setRunModalHook([&](QDialog &dlg) {
        auto *preview = dynamic_cast<frmPreView *>(&dlg);
        EXPECT_NE(preview, nullptr);
        if (!preview)
            return int(QDialog::Rejected);
        ++shown;
        EXPECT_EQ(preview->parentWidget(), d.get());
        EXPECT_EQ(preview->ShockwaveFlash1()->size(), QSize(200, 100));
        SwfPlayer &player = preview->ShockwaveFlash1()->player();
        EXPECT_TRUE(player.isLoaded()) << player.lastError().toStdString();
        EXPECT_EQ(player.totalFrames(), 11); // the span's 10, then the sprite without its effect
        player.stop();
        player.setFrameNum(player.totalFrames() - 1);
        preview->show();
        const QImage shot = preview->ShockwaveFlash1()->grab().toImage();
        EXPECT_EQ(shot.pixel(40, 40) & 0xFFFFFF, 0x00C000u); // the square at (30, 30), faded in
        EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
        saveScreenshot(*preview, QStringLiteral("EffectPreview"));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(d->cmdEffectPreview(), Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    for (const auto &m : messages->entries)
        ADD_FAILURE() << m.text.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("EffectPrev.swf"))).isFile());

    // A build that fails shows its error and no preview.
    messages->entries.clear();
    QFile::remove(dir.filePath(QStringLiteral("EffectPrev.swf")));
    QDir().mkpath(dir.filePath(QStringLiteral("EffectPrev.swf"))); // cannot be written
    QTest::mouseClick(d->cmdEffectPreview(), Qt::LeftButton);
    setRunModalHook(previous);
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_TRUE(messages->entries[0].text.startsWith(QStringLiteral("Sub cmdEffectPreview_Click()")))
        << messages->entries[0].text.toStdString();
}

TEST_F(EffectEditTest, XvfbTabAndShiftTabThroughTheNumberBoxes)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    clsEffectElement element;
    element.setApplyOneEnable(true);
    auto d = open(element);
    clickIndicator(d->optEffectInOut(2)); // a loop has its frame count
    clickIndicator(d->chkEfApplyOne());   // letter by letter: the interval box
    ASSERT_TRUE(d->txtLoopFrames()->isVisible());
    vantor::testing::tabThroughNumberBoxes(*d,
                                           {{"txtEfInterval", "12", "1001"},
                                            {"txtLoopFrames", "30", "10000"},
                                            {"txtWidth", "320", "0"},
                                            {"txtHeight", "240", "10000"},
                                            {"txtFrames", "25", "1000"}},
                                           *messages, "frmEfPrmEdit");
    EXPECT_EQ(element.EffectInterval(), 12);
    EXPECT_EQ(element.EffectFrames(), 30);
    EXPECT_EQ(d->findChild<QScrollBar *>(QStringLiteral("hscFrames"))->value(), 25);
}

} // namespace


namespace {

class TextEffectPreview : public EffectEditTest {
protected:
    // A text "AB" placed at (30, 30) on frames 1 to 10 of the edited layer,
    // selected, with the effect of that kind and name; returns its effect.
    clsEffectElement &placedText(qint32 kind, const QString &name)
    {
        auto t = vantor::testing::textSymbol(1, QStringLiteral("Sans"), 20, QStringLiteral("AB"));
        auto def = t->PropertyAs<clsPropertyText>();
        def->setWidth(40);
        def->setHeight(24);
        auto &library = *main->project().colSymbol();
        library.Add(t);
        t->setIndex(library.Count());
        layer = std::make_shared<clsLayer>();
        layer->setSymbolData(t);
        auto span = layer->Object(layer->Add(1));
        span->setEndFrame(10);
        span->Element()->setX(30);
        span->Element()->setY(30);
        layer->setSelectObject(span);
        main->m_editLayer = layer;
        clsEffectElement &e = std::dynamic_pointer_cast<clsObjEffectHolder>(span->Element())->inEfElement();
        e.setEffectType(kind);
        e.setEffectName(name);
        return e;
    }

    // Frame `frame` (1-based) of the movie of the edited layer alone, as
    // authoring compiles it on a stage of the preview's size.
    QImage movieFrame(int frame)
    {
        LayerCollection layers;
        layers.Add(layer);
        auto fonts = std::make_shared<clsFontAdmin>();
        fonts->SetOutLine(*AsSymbolData(layer->SymbolData())->PropertyAs<clsPropertyText>());
        const QString path = dir.filePath(QStringLiteral("movie.swf"));
        MakeSWF(200 * 20, 100 * 20, main->project().ProjectFrameRate(), *main->project().colSymbol(), layers, fonts,
                toStoredPath(path), nullptr, false, qint32(main->canvasBackgroundColor() & 0xFFFFFF), nullptr, false,
                false);
        SwfPlayer player;
        player.setBackgroundColor(int(main->canvasBackgroundColor() & 0xFFFFFF));
        player.setMovie(path);
        player.stop();
        player.setFrameNum(frame - 1);
        return player.renderImage(QSize(200, 100)).convertToFormat(QImage::Format_RGB32);
    }

    static int ink(const QImage &image)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) != (image.pixel(0, 0) & 0xFFFFFF);
        return n;
    }
};

} // namespace

TEST_F(TextEffectPreview, AnInOrOutEffectEndsOnTheTextWithoutItsEffectALoopOnItsOwnFrames)
{
    // In and out end on one frame more, the text as it stands without its
    // effect (an out effect's own last frame has taken it away); a loop
    // shows the span's frames only.
    struct Case {
        qint32 kind;
        const char *name;
        int frames;
    } cases[] = {{0, "fadein", 11}, {1, "fadeout", 11}, {2, "bounce", 10}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        main->project().colSymbol()->Clear();
        clsEffectElement &element = placedText(c.kind, QString::fromLatin1(c.name));
        auto d = open(element);
        ASSERT_EQ(d->cboEffect()->currentText(), QString::fromLatin1(c.name));
        int frames = 0;
        QImage last;
        auto previous = setRunModalHook([&](QDialog &dlg) {
            auto *preview = dynamic_cast<frmPreView *>(&dlg);
            if (!preview)
                return int(QDialog::Rejected);
            SwfPlayer &player = preview->ShockwaveFlash1()->player();
            frames = player.totalFrames();
            // Stopped with its button, then the slider's thumb dragged to its end.
            preview->show();
            if (player.isPlaying())
                QTest::mouseClick(preview->picCmdPlay(), Qt::LeftButton);
            QScrollBar *slider = preview->hscFrame();
            vantor::testing::ThumbDrag drag(slider);
            drag.moveBy(slider->width());
            drag.release();
            EXPECT_EQ(slider->value(), slider->maximum());
            last = preview->ShockwaveFlash1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            saveScreenshot(*preview, QStringLiteral("EffectPreview-text-") + QString::fromLatin1(c.name));
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(d->cmdEffectPreview(), Qt::LeftButton);
        setRunModalHook(previous);
        for (const auto &m : messages->entries)
            ADD_FAILURE() << m.text.toStdString();
        EXPECT_EQ(frames, c.frames);
        ASSERT_EQ(last.size(), QSize(200, 100));
        d.reset();
        if (c.kind == 2)
            continue;
        // What the movie shows of the text without its effect.
        element.setBlEffect(false);
        const QImage plain = movieFrame(1);
        EXPECT_GT(ink(plain), 0);
        EXPECT_GT(ink(last), 0) << "the last frame shows the text, not an empty stage";
        EXPECT_EQ(last, plain);
    }
}
