// The text dialog opened as the library's property command opens it: one
// text with its sample, the control rules, the OK checks, several texts at
// once, and a new text through the main window's command.
#include "PropertyTestHelpers.h"
#include "PropertyFixture.h"

#include "authoring/AuthoringServices.h"
#include "foundation/FontList.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "model/timeline/ProjectSWFVersion.h"
#include "project/MediaLoader.h"
#include "project/ProjectSymbolServices.h"
#include "swf/SWFReader.h"
#include "ui/player/SwfPlayerView.h"
#include "ui/properties/ColorPickerHook.h"
#include "ui/properties/LinkageGroup.h"
#include "ui/properties/SymbolPropertyCommand.h"
#include "ui/properties/TextSampleMovie.h"
#include "ui/properties/TriCheckBox.h"
#include "ui/properties/frmPropertyText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

using namespace vantor;

namespace {

// One record of a SWF file, reduced to what the checks compare. A PlaceObject2 record fills depth
// and placed and leaves id at 0; other records fill at most id.
struct Tag {
    int code;
    int id;    // the first UI16 of the body (character ID of a definition)
    int depth; // PlaceObject2 only
    // Character ID put on the stage. It stays 0 when the record has no character, as when it just
    // moves what already lies at that depth.
    int placed;
};

// Walks the tag records from where LoadMovieFile leaves the reader, right behind the movie header,
// and stops at the End tag or when fewer than two bytes remain.
std::vector<Tag> readTags(const QString &path)
{
    SWFReader r;
    r.LoadMovieFile(path);
    std::vector<Tag> tags;
    while (r.BytePos + 2 <= r.size()) {
        // A record starts with a 16-bit word: the tag code in the upper ten bits, the body length
        // in the lower six. 0x0686 gives code 26 and length 6.
        const uint32_t head = r.GetUI(2);
        const int code = int(head >> 6);
        int length = int(head & 0x3F);
        // A length field of 0x3F marks the long form, where the real length follows in four more
        // bytes.
        if (length == 0x3F)
            length = int(r.GetUI(4));
        // Taken after the optional long length, so that start + length is the end of the body in
        // both forms.
        const int start = r.BytePos;
        Tag t{code, 0, 0, 0};
        // PlaceObject2 begins with a flag byte and the depth. The character ID follows just when
        // bit 0x02 is set, so reading it unconditionally would pick up other fields.
        if (code == 26) {
            const uint32_t flags = r.GetUI(1);
            t.depth = int(r.GetUI(2));
            if (flags & 0x02)
                t.placed = int(r.GetUI(2));
        } else if (length >= 2) {
            // Bodies shorter than two bytes, such as those of ShowFrame and End, are left alone,
            // because a read here would take bytes of the next record. For tags that define
            // nothing, id is merely their first two bytes.
            t.id = int(r.GetUI(2));
        }
        tags.push_back(t);
        if (code == 0)
            break;
        // Jumps to the end of the body however much of it was read above; without this the next
        // header would be read from the middle of a record.
        r.BytePos = start + length;
    }
    return tags;
}

// Meant for definitions and records that begin with a character ID. Placements keep id at 0 and
// have to be matched by depth and placed instead.
bool hasTag(const std::vector<Tag> &tags, int code, int id)
{
    for (const Tag &t : tags)
        if (t.code == code && t.id == id)
            return true;
    return false;
}

// Picks the first listed font whose name contains one of the two spellings, otherwise the first
// font of the list, or an empty name if the list is empty. LoadFontNameList() has to run first,
// which the fixture's constructor sees to.
QString gothic()
{
    for (const QString &name : FontNameList())
        if (name.contains(QStringLiteral("Gothic")) || name.contains(QStringLiteral("ゴシック")))
            return name;
    return FontNameList().value(0);
}

// Pixels of the image that differ from its top-left corner (the stage's background).
int inkPixels(const QImage &image)
{
    // The sample is taken two pixels in from both edges, so the image must be at least three
    // pixels wide and high. If the drawing covered this point, the count would be that of the
    // background instead.
    const QRgb background = image.pixel(2, 2);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                ++n;
    return n;
}

// Fixture for the text dialog. It loads the font list, installs the authoring services and sets
// the project to SWF 8, then offers helpers to add texts, find controls by object name and run a
// test's steps inside the modal dialog.
class TextDialog : public PropertyFixture {
protected:
    TextDialog()
    {
        LoadFontNameList();
        InstallAuthoringServices(); // the letters laid along a shape are a compiled sprite
        // Read before the project is set to 8; the other way round the destructor would put back 8
        // instead of the earlier version.
        m_version = ProjectSWFVersion();
        main.project().setSWFVersion(8);
    }
    ~TextDialog() override { main.project().setSWFVersion(m_version); }

    // Adds a text symbol with a known font and a size of 24, the values that later checks for
    // unchanged fields compare with. Rows follow the order of these calls, whatever the ID.
    SymbolPtr addText(qint32 id, const QString &initial)
    {
        SymbolPtr s = addSymbol(SymbolTypeCode::Text, id);
        auto t = s->PropertyAs<clsPropertyText>();
        t->setInitialText(initial);
        t->setFontName(gothic());
        t->setFontSize(24);
        return s;
    }
    static std::shared_ptr<clsPropertyText> text(const SymbolPtr &s) { return s->PropertyAs<clsPropertyText>(); }

    // Finds a control by its object name. A miss is reported with the name but does not end the
    // test, and null is still returned, so the name has to match exactly.
    template <class T>
    static T *get(QDialog &d, const char *name)
    {
        T *w = d.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Opens the property command for the rows and runs action inside the dialog.
    bool open(qint32 current, qint32 other, std::function<void(frmPropertyText &)> action)
    {
        // The answer is registered before the command runs, because the command blocks in the
        // modal dialog. The cast to a reference throws if some other dialog turns up. The result
        // is true after an accepted OK and false after a close.
        answerModal([action](QDialog &d) { action(dynamic_cast<frmPropertyText &>(d)); });
        return RunSymbolPropertyCommand(main, main.mainWidget(), current, other);
    }

private:
    qint32 m_version = 6;
};

} // namespace

// Follows one text through the whole dialog: the stored values appear in the controls, the sample
// is drawn and redrawn, and OK writes the edited fields while the untouched ones keep their
// values.
TEST_F(TextDialog, OneTextShowsItsValuesItsSampleAndOKStoresTheFields)
{
    SymbolPtr s = addText(1, QStringLiteral("Vantor あいう漢字"));
    text(s)->setFontColorRed(200);
    text(s)->setFontLeading(2.5f);
    s->setObjectName(QStringLiteral("title"));
    EXPECT_TRUE(open(1, 1, [&](frmPropertyText &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("テキストのプロパティ"));
        // A failed ASSERT leaves just this lambda, so the expectations behind open() still run
        // afterwards.
        ASSERT_EQ(d.TabStrip1()->count(), 3);
        EXPECT_EQ(d.TabStrip1()->tabText(0), QStringLiteral("フォント情報"));
        EXPECT_EQ(d.TabStrip1()->tabText(1), QStringLiteral("文字色"));
        EXPECT_EQ(d.TabStrip1()->tabText(2), QStringLiteral("アンチエイリアス"));
        EXPECT_EQ(get<QComboBox>(d, "cboFontName")->currentText(), gothic());
        EXPECT_EQ(get<QLineEdit>(d, "txtSize")->text(), QStringLiteral("24"));
        EXPECT_EQ(get<QLineEdit>(d, "txtLeading")->text(), QStringLiteral("2.5"));
        EXPECT_EQ(get<QLineEdit>(d, "txtR")->text(), QStringLiteral("200"));
        EXPECT_EQ(get<QLineEdit>(d, "txtID")->text(), QStringLiteral("1"));
        EXPECT_EQ(get<QLineEdit>(d, "txtObjectName")->text(), QStringLiteral("title"));
        EXPECT_EQ(get<QPlainTextEdit>(d, "txtInitText")->toPlainText(), QStringLiteral("Vantor あいう漢字"));
        // The text is static, so the block for dynamic text is hidden and the one for fitting to a
        // shape is offered. isHidden() looks at the widget's own state, which makes it usable even
        // where a parent is not on screen.
        EXPECT_TRUE(get<QGroupBox>(d, "picFraDynamic")->isHidden());
        EXPECT_FALSE(get<QGroupBox>(d, "picFitShape")->isHidden());

        // The sample draws the text: ink in the player, Japanese included.
        const QImage sample = d.ShockwaveFlash1()->grab().toImage();
        // A floor well above zero, so that a few stray pixels do not pass for drawn text.
        EXPECT_GT(inkPixels(sample), 200);
        saveShot(&d, QStringLiteral("frmPropertyText-font"));
        for (int tab : {1, 2}) {
            // The clicks go through the tabs in order and end on the third, whose panels are
            // checked right after the loop.
            QTest::mouseClick(d.TabStrip1(), Qt::LeftButton, {}, d.TabStrip1()->tabRect(tab).center());
            EXPECT_EQ(d.TabStrip1()->currentIndex(), tab);
            saveShot(&d, tab == 1 ? QStringLiteral("frmPropertyText-color") : QStringLiteral("frmPropertyText-antialias"));
        }
        EXPECT_FALSE(get<QWidget>(d, "picFraFlashType")->isHidden());
        EXPECT_TRUE(get<QWidget>(d, "picFraFontPrm")->isHidden());

        // Only Japanese, typed, then "更新": the sample changes and still shows ink.
        QPlainTextEdit *initText = get<QPlainTextEdit>(d, "txtInitText");
        ASSERT_TRUE(vantor::testing::clickInto(initText));
        // Select all and delete empty the box first; otherwise the typed characters would join the
        // old text and the stored value would not be the three characters alone.
        QTest::keyClick(initText, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(initText, Qt::Key_Delete);
        typeText(initText, QStringLiteral("日本語"));
        // The button is pressed before the next grab, so the image compared with the first sample
        // is the one drawn from the new text.
        QTest::mouseClick(get<QPushButton>(d, "picCmdPreview"), Qt::LeftButton);
        const QImage japanese = d.ShockwaveFlash1()->grab().toImage();
        // The floor is lower than before because three characters are drawn now instead of eleven
        // visible ones.
        EXPECT_GT(inkPixels(japanese), 100);
        EXPECT_NE(japanese, sample);
        QImage one = japanese.copy();
        one.save(QStringLiteral(VANTOR_BINARY_DIR "/screenshots/properties/frmPropertyText-sample.png"));

        retypeBox(get<QLineEdit>(d, "txtSize"), QStringLiteral("30"));
        clickCheck(get<TriCheckBox>(d, "chkFontBold"));
        // The position in the list is the stored alignment: entry 2 comes back as Alignment() 2
        // below.
        EXPECT_TRUE(vantor::testing::pickInComboAt(get<QComboBox>(d, "cboAlignment"), 2));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_EQ(text(s)->InitialText(), QStringLiteral("日本語"));
    EXPECT_EQ(text(s)->FontSize(), 30);
    EXPECT_TRUE(text(s)->FontBold());
    EXPECT_EQ(text(s)->Alignment(), 2);
    // Red and leading were not edited, so OK has to write back what was loaded. 2.5 has an exact
    // binary form, which is why a plain comparison of floats works here.
    EXPECT_EQ(text(s)->FontColorRed(), 200);
    EXPECT_EQ(text(s)->FontLeading(), 2.5f);
    // The main window records its calls by name. One accepted dialog for one text leads to one
    // font refresh, one size update and one modified mark.
    EXPECT_EQ(main.count(QStringLiteral("RefreshFontAdmin")), 1);
    EXPECT_EQ(main.count(QStringLiteral("SetTextSize")), 1);
    EXPECT_EQ(main.count(QStringLiteral("markProjectModified")), 1);
}

// Both spacing boxes reformat their content when they lose the focus. The test leaves one by
// keyboard and the other by mouse, so both ways of leaving are covered.
TEST_F(TextDialog, LeavingTheSpacingBoxesShowsTheNumberKeptToOneDecimalPlace)
{
    SymbolPtr s = addText(1, QStringLiteral("spacing"));
    struct Case {
        const char *typed;
        const char *shown;
    };
    // The number is rounded to one decimal and a trailing zero is dropped: 2.46 becomes 2.5, and
    // -3.04 becomes -3.0 and so "-3". A value that rounds to zero loses its sign, so -0.04 shows
    // "0" and not "-0".
    const Case cases[] = {{"12", "12"},   {"12.0", "12"}, {"0", "0"},     {"2.46", "2.5"},
                          {"-3.04", "-3"}, {"-0.04", "0"}, {"0.06", "0.1"}, {"-99", "-99"}};
    EXPECT_TRUE(open(1, 1, [&](frmPropertyText &d) {
        QLineEdit *leading = get<QLineEdit>(d, "txtLeading");
        QLineEdit *charSpace = get<QLineEdit>(d, "txtCharSpace");
        QLineEdit *size = get<QLineEdit>(d, "txtSize");
        for (const Case &c : cases) {
            // Leading left with Tab, letter spacing with a click into the size box.
            retypeBox(leading, QString::fromLatin1(c.typed));
            vantor::testing::pressTab(leading);
            EXPECT_EQ(leading->text(), QString::fromLatin1(c.shown)) << "leading typed " << c.typed;
            EXPECT_FALSE(leading->hasFocus());
            ASSERT_TRUE(vantor::testing::clickAndRetype(charSpace, QString::fromLatin1(c.typed)));
            ASSERT_TRUE(vantor::testing::clickInto(size));
            EXPECT_EQ(charSpace->text(), QString::fromLatin1(c.shown)) << "letter spacing typed " << c.typed;
        }
        // 7.26 is shown as 7.3, and the stored value further down is 7.3 as well: OK keeps the
        // rounded number, not the typed one.
        retypeBox(leading, QStringLiteral("7.26"));
        vantor::testing::pressTab(leading);
        ASSERT_TRUE(vantor::testing::clickAndRetype(charSpace, QStringLiteral("12.0")));
        ASSERT_TRUE(vantor::testing::clickInto(size));
        saveShot(&d, QStringLiteral("frmPropertyText-spacing"));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    }));
    // 7.3 has no exact binary form, so the comparison allows for the last digits of a float.
    EXPECT_FLOAT_EQ(text(s)->FontLeading(), 7.3f);
    EXPECT_FLOAT_EQ(text(s)->FontCharSpace(), 12.0f);
}

// Replaces the colour picker with a function that notes the colour it is given and answers with
// another one. This shows the byte order in both directions, red lowest and blue highest.
TEST_F(TextDialog, TheSwatchOpensTheColourPickerAndTakesItsColour)
{
    SymbolPtr s = addText(1, QStringLiteral("colour"));
    text(s)->setFontColorBlue(9);
    // Negative, so no colour: if the picker were not called, the check of the offered value would
    // fail.
    qint32 offered = -1;
    // The picker receives the current colour by reference, writes the chosen one into the same
    // variable and returns true to accept it. setColorPicker hands back the picker it replaces.
    auto previous = setColorPicker([&](QWidget *, qint32 &rgb) {
        offered = rgb;
        rgb = 0x30201F; // red 0x1F, green 0x20, blue 0x30
        return true;
    });
    EXPECT_TRUE(open(1, 1, [&](frmPropertyText &d) {
        QTest::mouseClick(d.TabStrip1(), Qt::LeftButton, {}, d.TabStrip1()->tabRect(1).center());
        QTest::mouseClick(get<QWidget>(d, "picBackColor"), Qt::LeftButton);
        // 0x1F is 31 in the decimal text box, and the scroll bar for blue follows with 0x30. Text
        // boxes, scroll bars and swatch thus show one colour.
        EXPECT_EQ(get<QLineEdit>(d, "txtR")->text(), QStringLiteral("31"));
        EXPECT_EQ(get<QScrollBar>(d, "hscB")->value(), 0x30);
        const QImage swatch = get<QWidget>(d, "picBackColor")->grab().toImage();
        // The middle pixel is used, away from a frame around the swatch.
        EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(0x1F, 0x20, 0x30));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    }));
    // The lambda refers to local variables of this test, so the earlier picker has to be back
    // before they go out of scope.
    setColorPicker(previous);
    // Blue 9 with red and green at 0 gives 0x090000, which is 9 shifted by 16 bits.
    EXPECT_EQ(offered, 9 << 16);
    EXPECT_EQ(text(s)->FontColor(), 0x30201F);
}

TEST_F(TextDialog, CancelLeavesTheTextAsItWas)
{
    SymbolPtr s = addText(1, QStringLiteral("keep"));
    EXPECT_FALSE(open(1, 1, [&](frmPropertyText &d) {
        retypeBox(get<QLineEdit>(d, "txtSize"), QStringLiteral("99"));
        // Closing the window counts as cancelling: open() returns false, the typed 99 is dropped,
        // and the main window receives no call, not even a modified mark.
        d.close();
    }));
    EXPECT_EQ(text(s)->FontSize(), 24);
    EXPECT_TRUE(main.calls.isEmpty());
}

// Choosing a device font such as "_sans" forces the text to be dynamic and locks that choice,
// since such a font is not embedded. Going back to a normal font has to undo the lock.
TEST_F(TextDialog, DeviceFontsLockTheDynamicBoxAndHideTheEmbeddedCharacters)
{
    SymbolPtr s = addText(1, QStringLiteral("abc"));
    // A width other than 0, so that the 0 expected at the end can be told from a value that was
    // simply left alone.
    text(s)->setWidth(120);
    EXPECT_TRUE(open(1, 1, [&](frmPropertyText &d) {
        TriCheckBox *dynamic = get<TriCheckBox>(d, "chkDynamic");
        QComboBox *font = get<QComboBox>(d, "cboFontName");
        EXPECT_EQ(dynamic->value(), TriCheckBox::Unchecked);
        EXPECT_TRUE(vantor::testing::pickInCombo(font, QStringLiteral("_sans")));
        EXPECT_EQ(dynamic->value(), TriCheckBox::Checked);
        EXPECT_FALSE(dynamic->isEnabled());
        EXPECT_TRUE(get<QGroupBox>(d, "picFraDefText")->isHidden());
        EXPECT_FALSE(get<QGroupBox>(d, "picFraDynamic")->isHidden());
        EXPECT_TRUE(get<QGroupBox>(d, "picFitShape")->isHidden());
        saveShot(&d, QStringLiteral("frmPropertyText-dynamic"));
        // Leaves the device font and returns to it, which shows that the lock and the hidden block
        // follow the current font and not the first choice.
        EXPECT_TRUE(vantor::testing::pickInCombo(font, gothic()));
        EXPECT_TRUE(dynamic->isEnabled());
        EXPECT_FALSE(get<QGroupBox>(d, "picFraDefText")->isHidden());
        EXPECT_TRUE(vantor::testing::pickInCombo(font, QStringLiteral("_sans")));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_TRUE(text(s)->blDynamic());
    EXPECT_EQ(text(s)->FontName(), QStringLiteral("_sans"));
    EXPECT_EQ(text(s)->Width(), 0); // auto size on a device font
}

// Walks through the dependencies between the check boxes in one session. The order matters, as
// each step starts from the state the previous click left. The dialog is closed without OK, so
// just the controls are checked.
TEST_F(TextDialog, DynamicAutoSizeAndInputRules)
{
    SymbolPtr s = addText(1, QStringLiteral("abc"));
    open(1, 1, [&](frmPropertyText &d) {
        TriCheckBox *dynamic = get<TriCheckBox>(d, "chkDynamic");
        TriCheckBox *autoSize = get<TriCheckBox>(d, "chkAutoSize");
        TriCheckBox *wordWrap = get<TriCheckBox>(d, "chkWordWrap");
        QLineEdit *width = get<QLineEdit>(d, "txtWidth");
        EXPECT_EQ(autoSize->value(), TriCheckBox::Checked);
        EXPECT_FALSE(autoSize->isEnabled());
        EXPECT_FALSE(width->isEnabled());
        // A dynamic text may choose its size, so the auto size box opens but stays ticked; letter
        // spacing is shut in exchange.
        clickCheck(dynamic);
        EXPECT_TRUE(autoSize->isEnabled());
        EXPECT_EQ(autoSize->value(), TriCheckBox::Checked);
        EXPECT_FALSE(get<QLineEdit>(d, "txtCharSpace")->isEnabled());
        // Without auto size the width can be typed and word wrap can be chosen.
        clickCheck(autoSize);
        EXPECT_TRUE(wordWrap->isEnabled());
        EXPECT_TRUE(width->isEnabled());
        // An input field has to be selectable, so that box is ticked and locked along with it.
        clickCheck(get<TriCheckBox>(d, "chkInput"));
        EXPECT_EQ(get<TriCheckBox>(d, "chkSelect")->value(), TriCheckBox::Checked);
        EXPECT_FALSE(get<TriCheckBox>(d, "chkSelect")->isEnabled());
        EXPECT_FALSE(get<TriCheckBox>(d, "chkMultiLine")->isHidden());
        // Auto size was unticked a few steps earlier, so finding it ticked and locked shows that
        // going back to static resets it.
        clickCheck(dynamic); // back to static
        EXPECT_EQ(autoSize->value(), TriCheckBox::Checked);
        EXPECT_FALSE(autoSize->isEnabled());
        EXPECT_EQ(wordWrap->value(), TriCheckBox::Unchecked);
        EXPECT_FALSE(wordWrap->isEnabled());
        d.close();
    });
}

// Opens the dialog three times on the same symbol, each time with another condition that OK has to
// notice: two refuse and keep the dialog open, the one in between corrects the value and goes on.
TEST_F(TextDialog, OKChecksEmptyTextPasswordAndIdentifier)
{
    SymbolPtr s = addText(1, QString());
    // Cleared before the opening; when it is true afterwards, the dialog was still open after the
    // click on OK.
    stillOpen = false;
    EXPECT_FALSE(open(1, 1, [&](frmPropertyText &d) { QTest::mouseClick(d.cmdOK(), Qt::LeftButton); }));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("テキストが入力されていません。"));
    EXPECT_EQ(sink->entries[0].title, QStringLiteral("テキスト未入力"));

    // The messages are cleared between the openings, so a count of one belongs to the latest of
    // them.
    sink->entries.clear();
    // The initial text is still empty, yet a dynamic text passes that check. What remains is the
    // password rule, which appends the missing asterisk to the embedded characters: "abc" becomes
    // "abc*".
    text(s)->setblDynamic(true);
    text(s)->setblPassword(true);
    text(s)->setDefineText(QStringLiteral("abc"));
    EXPECT_TRUE(open(1, 1, [&](frmPropertyText &d) { QTest::mouseClick(d.cmdOK(), Qt::LeftButton); }));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text,
              QStringLiteral("パスワード表示時は、'*'を埋め込む必要があります。\r\n'*'を埋め込みます。"));
    EXPECT_EQ(sink->entries[0].title, QStringLiteral("'*'埋め込み"));
    EXPECT_EQ(text(s)->DefineText(), QStringLiteral("abc*"));

    sink->entries.clear();
    stillOpen = false;
    EXPECT_FALSE(open(1, 1, [&](frmPropertyText &d) {
        // Export is ticked while the identifier is empty. OK reports it, moves the focus to the
        // box to be filled and stores nothing, so blExport() stays false.
        clickCheck(d.findChild<TriCheckBox *>(QStringLiteral("chkExport")));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        EXPECT_EQ(d.focusWidget(), d.findChild<QLineEdit *>(QStringLiteral("txtObjectName")));
    }));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("シンボル書き出し用の識別子を設定して下さい。"));
    EXPECT_FALSE(s->blExport());
}

TEST_F(TextDialog, AStaticTextOnAShapeHidesTheExportBlockAndNeedsNoIdentifier)
{
    // Added first, the shape takes row 1 despite its ID 5, and the text with ID 1 is opened as row
    // 2.
    SymbolPtr shape = addSymbol(SymbolTypeCode::Vector, 5);
    SymbolPtr s = addText(1, QStringLiteral("along"));
    EXPECT_TRUE(open(2, 2, [&](frmPropertyText &d) {
        QComboBox *shapes = get<QComboBox>(d, "cboShapeID");
        ASSERT_EQ(shapes->count(), 2);
        EXPECT_EQ(shapes->itemText(0), QStringLiteral("結合しない"));
        // An entry starts with the ID padded to four digits and the kind of symbol padded to a
        // fixed width.
        EXPECT_TRUE(shapes->itemText(1).startsWith(QStringLiteral("0005 |ﾍﾞｸﾀ  |")))
            << qPrintable(shapes->itemText(1));
        // The entry carries the shape's row, 1, and not its ID, 5.
        EXPECT_EQ(shapes->itemData(1).toInt(), 1);
        LinkageGroup *linkage = d.findChild<LinkageGroup *>();
        EXPECT_TRUE(vantor::testing::pickInComboAt(shapes, 1));
        EXPECT_TRUE(linkage->isHidden());
        // Ticked although its group is hidden, with no identifier typed. That OK passes without a
        // message shows that the export check is skipped for a static text on a shape.
        clickCheck(linkage->chkExport());
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_TRUE(sink->entries.empty());
    EXPECT_EQ(text(s)->FitShapeSymbol(), shape);
}

TEST_F(TextDialog, TheSampleOfATextOnAShapeShowsTheShapeUnderTheText)
{
    SymbolPtr shape = addSymbol(SymbolTypeCode::Vector, 5);
    // Loads a real drawing into the shape, because the sample has to show it and the letters are
    // laid along its outline.
    ASSERT_TRUE(mediaLoader().SetVecterData(*shape->PropertyAs<clsPropertyVector>(),
                                            QStringLiteral(VANTOR_TEST_DATA "/authoring/box.svg")));
    addText(1, QStringLiteral("along the box"));
    open(2, 2, [&](frmPropertyText &d) {
        // Measured before the shape is chosen, as the value the redrawn sample must differ from.
        const int plain = inkPixels(d.ShockwaveFlash1()->grab().toImage());
        EXPECT_TRUE(vantor::testing::pickInComboAt(get<QComboBox>(d, "cboShapeID"), 1));
        QTest::mouseClick(get<QPushButton>(d, "picCmdPreview"), Qt::LeftButton);
        EXPECT_TRUE(sink->entries.empty()) << qPrintable(sink->entries.empty() ? QString() : sink->entries[0].text);
        EXPECT_NE(inkPixels(d.ShockwaveFlash1()->grab().toImage()), plain);
        const auto tags = readTags(TextSamplePath());
        bool shapeAt256 = false;
        // Character 2 at depth 256 is the shape here. The plain sample puts its text at 257, and
        // lower depths are drawn first, so the shape ends up underneath.
        for (const Tag &t : tags)
            shapeAt256 |= t.code == 26 && t.depth == 256 && t.placed == 2;
        EXPECT_TRUE(shapeAt256);
        EXPECT_FALSE(hasTag(tags, 74, 2)); // no anti-alias settings for a fitted text
        saveShot(&d, QStringLiteral("frmPropertyText-fitshape"));
        d.close();
    });
}

TEST_F(TextDialog, TheSampleFileHoldsTheFontTheTextAndItsSettings)
{
    // A property object without a symbol or a dialog: the sample writer is tested on its own here.
    clsPropertyText scratch;
    scratch.setInitialText(QStringLiteral("AB"));
    scratch.setFontName(gothic());
    scratch.setFontSize(20);
    const QString path = TextSamplePath();
    // Both versions are written to the same path, so the file has to be read back before the next
    // round replaces it.
    for (int version : {7, 8}) {
        WriteTextSample(path, scratch, nullptr, 1, 1, 200, 100, version);
        const auto tags = readTags(path);
        // Character 1 is the font, as DefineFont2 (48) or DefineFont3 (75), and character 2 is the
        // text, as DefineText2 (33).
        EXPECT_TRUE(hasTag(tags, 48, 1) || hasTag(tags, 75, 1)) << version;
        EXPECT_TRUE(hasTag(tags, 33, 2)) << version;
        bool placed = false;
        for (const Tag &t : tags)
            placed |= t.code == 26 && t.depth == 257 && t.placed == 2;
        EXPECT_TRUE(placed) << version;
        // The anti-alias settings (CSMTextSettings, 74) refer to the text by its ID and belong to
        // SWF 8, so the file for version 7 must not have them.
        EXPECT_EQ(hasTag(tags, 74, 2), version == 8);
    }
}

TEST_F(TextDialog, SeveralTextsShowWhatTheyShareAndWriteOnlyWhatWasTyped)
{
    SymbolPtr a = addText(1, QStringLiteral("one"));
    SymbolPtr b = addText(2, QStringLiteral("two"));
    SymbolPtr c = addText(3, QStringLiteral("three"));
    int n = 0;
    for (const SymbolPtr &s : {a, b, c}) {
        // Red, green, blue, width and height differ from text to text, while the size of 24 is
        // shared. Red runs 0, 10, 20 and green 20, 21, 22; bold is set on the second text alone.
        text(s)->setFontColorRed(quint8(10 * n));
        text(s)->setFontColorGreen(quint8(20 + n));
        text(s)->setFontColorBlue(quint8(30 + n));
        text(s)->setblDynamic(true);
        text(s)->setblAutoSize(false);
        text(s)->setWidth(100 + n);
        text(s)->setHeight(50 + n);
        text(s)->setFontBold(n == 1);
        ++n;
    }
    EXPECT_TRUE(open(1, 3, [&](frmPropertyText &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("テキストのプロパティ-複数選択"));
        // Values that differ appear as a grey check or an empty box, shared ones as usual. A
        // control left in that state must not be written back.
        EXPECT_EQ(get<TriCheckBox>(d, "chkFontBold")->value(), TriCheckBox::Grey);
        EXPECT_EQ(get<QLineEdit>(d, "txtR")->text(), QString());
        EXPECT_EQ(get<QLineEdit>(d, "txtWidth")->text(), QString());
        EXPECT_EQ(get<QLineEdit>(d, "txtSize")->text(), QStringLiteral("24"));
        EXPECT_EQ(get<QPlainTextEdit>(d, "txtInitText")->toPlainText(), QString());
        EXPECT_TRUE(get<QLineEdit>(d, "txtWidth")->isEnabled());
        // The sample button and the ID box are shut, as both make sense for a single symbol.
        EXPECT_FALSE(get<QPushButton>(d, "picCmdPreview")->isEnabled());
        EXPECT_FALSE(get<QLineEdit>(d, "txtID")->isEnabled());
        EXPECT_TRUE(get<QGroupBox>(d, "picFitShape")->isHidden());
        saveShot(&d, QStringLiteral("frmPropertyText-multi"));
        // The colour page is brought to the front first, because typing needs the red box on
        // screen.
        QTest::mouseClick(d.TabStrip1(), Qt::LeftButton, {}, d.TabStrip1()->tabRect(1).center());
        retypeBox(get<QLineEdit>(d, "txtR"), QStringLiteral("77"));
        retypeBox(get<QLineEdit>(d, "txtWidth"), QStringLiteral("300"));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    }));
    // The expected values come from the same formulas as above. For the second text that is red 77
    // and width 300 as typed, with green 21, blue 31, height 51 and bold kept.
    n = 0;
    for (const SymbolPtr &s : {a, b, c}) {
        EXPECT_EQ(text(s)->FontColorRed(), 77);
        EXPECT_EQ(text(s)->FontColorGreen(), 20 + n);
        EXPECT_EQ(text(s)->FontColorBlue(), 30 + n);
        EXPECT_EQ(text(s)->Width(), 300);
        EXPECT_EQ(text(s)->height(), 50 + n);
        EXPECT_EQ(text(s)->FontBold(), n == 1);
        ++n;
    }
    EXPECT_EQ(text(b)->InitialText(), QStringLiteral("two"));
    EXPECT_EQ(a->ID(), 1);
    // The size is updated once for each of the three texts, the font list once for the whole
    // selection.
    EXPECT_EQ(main.count(QStringLiteral("SetTextSize")), 3);
    EXPECT_EQ(main.count(QStringLiteral("RefreshFontAdmin")), 1);
}

// 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels, the number the box shows and the
// symbol stores.
TEST_F(TextDialog, ANewTextOpensAtTwelvePointsAndStoresSixteenPixels)
{
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setEType(SymbolTypeCode::Text);
    // Registered directly, as this dialog is opened by AddNewTextSymbol and not by the property
    // command behind open().
    answerModal([&](QDialog &d) {
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("txtSize"))->text(), QStringLiteral("16"));
        auto *initText = d.findChild<QPlainTextEdit *>(QStringLiteral("txtInitText"));
        ASSERT_TRUE(vantor::testing::clickInto(initText));
        QTest::keyClicks(initText, QStringLiteral("new"));
        QTest::mouseClick(dynamic_cast<frmPropertyText &>(d).cmdOK(), Qt::LeftButton);
    });
    EXPECT_TRUE(AddNewTextSymbol(main.project(), *symbol, newTextSymbolDialog(main.mainWidget())));
    EXPECT_EQ(symbol->PropertyAs<clsPropertyText>()->FontSize(), 16);
    EXPECT_EQ(symbol->PropertyAs<clsPropertyText>()->InitialText(), QStringLiteral("new"));
}

TEST_F(TextDialog, InAnSwf4ProjectADynamicAutoSizedTextWarnsWhileOpening)
{
    // Overrides the 8 set by the constructor and has to come before open(), since the warning is
    // raised while the dialog loads its values.
    main.project().setSWFVersion(4);
    SymbolPtr s = addText(1, QStringLiteral("old"));
    text(s)->setblDynamic(true);
    text(s)->setblAutoSize(true);
    open(1, 1, [&](frmPropertyText &d) {
        // Checked as the first step inside the dialog, before a click, so the message can only
        // come from opening it.
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_EQ(sink->entries[0].text,
                  QStringLiteral("SWF4では、ダイナミックテキストの自動サイズは使用できません。\r\n正しく表示されません。"));
        // The message is a warning: the setting stays ticked and is not changed for the user.
        EXPECT_EQ(get<TriCheckBox>(d, "chkAutoSize")->value(), TriCheckBox::Checked);
        d.close();
    });
}

TEST_F(TextDialog, SeveralPasswordFieldsGetTheAsteriskEachWithOneMessage)
{
    SymbolPtr a = addText(1, QStringLiteral("a"));
    SymbolPtr b = addText(2, QStringLiteral("b"));
    SymbolPtr c = addText(3, QStringLiteral("c"));
    // Nothing embedded, an asterisk already there, and one missing. The expected results are "*",
    // "x*" and "yz*", so a present asterisk is not doubled.
    const char *embedded[] = {"", "x*", "yz"};
    int n = 0;
    for (const SymbolPtr &s : {a, b, c}) {
        text(s)->setblDynamic(true);
        text(s)->setblPassword(true);
        text(s)->setDefineText(QString::fromLatin1(embedded[n++]));
    }
    EXPECT_TRUE(open(1, 3, [&](frmPropertyText &d) {
        // The three values differ, so the box is empty. OK must still look at each text's own
        // characters and not at this empty box.
        EXPECT_EQ(get<QLineEdit>(d, "txtDefText")->text(), QString());
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    }));
    // Two of the texts need the asterisk, but the user is told once for the whole selection.
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].title, QStringLiteral("'*'埋め込み"));
    EXPECT_EQ(text(a)->DefineText(), QStringLiteral("*"));
    EXPECT_EQ(text(b)->DefineText(), QStringLiteral("x*"));
    EXPECT_EQ(text(c)->DefineText(), QStringLiteral("yz*"));
}
