/*
 * Exercises the options dialog from opening to OK or Cancel and checks three results: the keys in
 * [Setting], the messages raised, and the calls that reach the main window and the script editor.
 * The fixture first stores an installed font and keeps the file's bytes as a baseline, so a
 * refused or cancelled dialog can be shown to have written nothing. Keys fall into those that
 * every OK writes, the editor group written as a whole after a change to one of its members, and
 * the plugin folder written only when it differs. Tests that run the window command install their
 * dialog handler first and clear the commands afterwards.
 */
#include "OptionsFixture.h"
#include "ui/MenuPath.h"
#include "ui/UserActs.h"
#include "ui/NumberBoxTabbing.h"

#include "foundation/FontList.h"
#include "foundation/SettingKeys.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/clsFlexGrid.h"
#include "ui/controls/clsNumTextBox.h"
#include "ui/filters/frmColorEdit.h"
#include "ui/options/OptionWindowCommands.h"
#include "ui/options/frmOption.h"
#include "ui/shell/ScriptEditorLink.h"
#include "ui/shell/WindowCommands.h"
#include "WaitFor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace vantor;

namespace {

// The editor keys written only when one of them changed.
const char *const EditorKeys[] = {"EditorFontName",  "EditorFontSize",    "EditorForeColor",      "EditorBackColor",
                                  "EditorTabWidth",  "EditorTabToSpace",  "flgCheckScale",        "flgReplaceKeyword",
                                  "EditorIndentColor", "flgEditorDispCtrlChar", "EditorCrLfColor", "EditorUndoRedoMaxCount"};
// The keys every OK writes.
const char *const AlwaysKeys[] = {"UndoRedoMaxCount", "DefaultFont",    "UndoRedoType",     "flgLoadSusie",
                                  "flgSusiePriority", "GridWidth",      "flgCanvasBlank",   "CanvasBlank",
                                  "MorphFrames",      "flgTopToBottom", "flgSWFCompress",   "flgMakeHTML",
                                  "flgLoadMovie",     "flgPrevPrjPath", "flgMouseSelect",   "flgSameKeyFrameSelect",
                                  "flgCanvasAA",      "flgIEPreview",   "flgSpecifiedStandAlone", "DefaultPreview",
                                  "flgHTMLtoProject", "flgWaveDisp",    "flgNumBoxForcusSelect", "StandAlonePath",
                                  "SkinPath",         "flgTextSetColor"};

// Stands in for the script editor and notes the refresh calls in the order they arrive. The
// remaining overrides do nothing or return null or false, so a test sees only the refreshes.
class RecordingEditor : public ScriptEditorLink {
public:
    void SetScriptText(int, const QString &) override {}
    void setFrmFrame(FramePanel *) override {}
    void setScriptType(int) override {}
    QWidget *window() override { return nullptr; }
    bool docking() const override { return false; }
    void SetCtrlCharPrm() override { calls << QStringLiteral("SetCtrlCharPrm"); }
    void SetTab2SpaceWidth() override { calls << QStringLiteral("SetTab2SpaceWidth"); }
    void ReflashRTF(const QString &font, int size) override
    {
        // Font and size go into the entry, so a comparison of the list also checks the arguments.
        calls << QStringLiteral("ReflashRTF(%1,%2)").arg(font).arg(size);
    }
    void ChangeColor() override { calls << QStringLiteral("ChangeColor"); }
    QStringList calls;
};

class OptionTest : public OptionsFixture {
protected:
    OptionTest()
    {
        // Fonts that are installed, so the font lists show the stored names.
        LoadFontNameList();
        // Takes the first Japanese font that is also installed; if none is, font stays empty and
        // the empty name is what gets stored.
        for (const QString &name : JapaneseFontNames()) {
            if (FontNameList().contains(name)) {
                font = name;
                break;
            }
        }
        // The settings file is CP932: the names go through the writer.
        SetEditorFontName(font);
        SetDefaultFont(font);
        // Taken after both font names are stored, so any later difference from it was written by
        // the dialog or by the test itself.
        baseline = iniBytes();
        // The flag is static and shared by all number boxes, so it is set here and again in the
        // destructor; the last test of the namespace turns it off through the dialog.
        clsNumTextBox::setFocusSelect(true);
    }
    ~OptionTest() override { clsNumTextBox::setFocusSelect(true); }

    // Keys of [Setting] present in the file.
    QStringList writtenOf(const char *const *keys, std::size_t n) const
    {
        QStringList out;
        for (std::size_t i = 0; i < n; ++i)
            if (stored("Setting", keys[i]) != QStringLiteral("<none>"))
                out << QString::fromLatin1(keys[i]);
        return out;
    }
    QStringList editorKeysWritten() const
    {
        // Twelve keys less the font name leaves eleven when the group has been written, and an
        // empty list when it has not.
        QStringList out = writtenOf(EditorKeys, std::size(EditorKeys));
        out.removeAll(QStringLiteral("EditorFontName")); // stored by the fixture
        return out;
    }
    // Opening a file for writing creates it with no content, which is enough for the folder check.
    // A false flag does not delete a bitmap left from an earlier call, so callers that need one
    // missing must empty the folder first.
    void makeSkin(const QString &folder, bool symbols, bool commands) const
    {
        QDir().mkpath(folder);
        if (symbols)
            QFile(folder + QStringLiteral("/symbolicons.bmp")).open(QIODevice::WriteOnly);
        if (commands)
            QFile(folder + QStringLiteral("/commandicons.bmp")).open(QIODevice::WriteOnly);
    }

    // The font stored for both the editor and the default font; tests compare the dialog's list
    // and the editor calls with it.
    QString font;
    QByteArray baseline;
};

TEST_F(OptionTest, OpensOnTheFirstPageWithEveryOptionRead)
{
    frmOption d;
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("オプション"));
    QStringList tabs;
    for (int i = 0; i < d.TabStrip1()->count(); ++i)
        tabs << d.TabStrip1()->tabText(i);
    // Comparing the joined titles checks their number and order together; the page indexes used in
    // the other tests depend on that order.
    EXPECT_EQ(tabs.join(QLatin1Char(',')), QStringLiteral("全般,シンボル,エディタ,Susie,表示"));
    EXPECT_TRUE(d.picTabContainer(0)->isVisible());
    EXPECT_FALSE(d.picTabContainer(2)->isVisible());
    EXPECT_EQ(d.txtGridWidth()->text(), QStringLiteral("10"));
    EXPECT_TRUE(d.chkCanvasBlank()->isChecked());
    EXPECT_EQ(d.txtCanvasBlank()->text(), QStringLiteral("32"));
    EXPECT_EQ(d.txtUndoRedoMaxCnt()->text(), QStringLiteral("128"));
    EXPECT_TRUE(d.optUndoRedoType(0)->isChecked());
    EXPECT_EQ(d.cboDefaultPreview()->currentText(), QStringLiteral("内蔵"));
    EXPECT_EQ(d.txtSkinDir()->text(), QStringLiteral("$(VANTORDIR)\\icons"));
    EXPECT_EQ(d.cboEditorFontName()->currentText(), font);
    EXPECT_EQ(d.lblEditorColorCode(0)->text(), QStringLiteral("#000000"));
    EXPECT_EQ(d.lblEditorColorCode(1)->text(), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(d.lblEditorColorCode(2)->text(), QStringLiteral("#A0A0A0"));
    // &HFF8000 holds blue FF, green 80: shown red first.
    EXPECT_EQ(d.lblEditorColorCode(3)->text(), QStringLiteral("#0080FF"));
    // Despite its name this box holds the option for colouring text on opening, stored under
    // flgTextSetColor.
    EXPECT_EQ(d.chkDispLineNum()->text(), QStringLiteral("開いた時に色を付ける"));
    EXPECT_TRUE(d.lblKelEditVersion()->text().contains(QStringLiteral("Qt")));
    EXPECT_FALSE(d.cmdDialogSusie()->isEnabled());
    EXPECT_EQ(d.fgrdPlugin()->Rows(), 0);
    EXPECT_TRUE(sink->entries.empty()) << messages().join(QLatin1Char('|')).toStdString();

    // One name for each tab, in tab order. A sixth tab would make the loop below read past the end
    // of this array.
    const char *names[] = {"general", "symbol", "editor", "susie", "skin"};
    for (int i = 0; i < d.TabStrip1()->count(); ++i) {
        QTest::mouseClick(d.TabStrip1()->tabBar(), Qt::LeftButton, {}, d.TabStrip1()->tabBar()->tabRect(i).center());
        EXPECT_EQ(d.TabStrip1()->currentIndex(), i);
        EXPECT_TRUE(d.picTabContainer(i)->isVisible());
        saveOptionShot(&d, QStringLiteral("frmOption_%1").arg(QString::fromLatin1(names[i])));
    }
    // The editor page's swatches show their colours.
    QTest::mouseClick(d.TabStrip1()->tabBar(), Qt::LeftButton, {}, d.TabStrip1()->tabBar()->tabRect(2).center());
    // The loop above ended on the last page, hence the click back to page 2 before the grab. The
    // centre pixel is sampled to keep clear of any border.
    const QImage swatch = d.lblEditorColor(3)->grab().toImage();
    EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(0, 0x80, 0xFF));
}

TEST_F(OptionTest, OKWithoutChangesWritesEverythingButThePluginFolderAndTheEditorGroup)
{
    frmOption d;
    d.show();
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.blCancel());
    EXPECT_FALSE(d.blEditorPrmEdit());
    // Read from the dialog object after it has closed: the accepted values stay available to the
    // caller.
    EXPECT_EQ(d.GridWidth(), 10);
    EXPECT_TRUE(d.blCanvasBlank());
    // Equal counts are enough, because writtenOf returns only names from the list it is given. The
    // cast avoids comparing signed with unsigned.
    EXPECT_EQ(writtenOf(AlwaysKeys, std::size(AlwaysKeys)).size(), qsizetype(std::size(AlwaysKeys)));
    EXPECT_EQ(editorKeysWritten(), QStringList());
    EXPECT_EQ(stored("Setting", "SusiePath"), QStringLiteral("<none>"));
    EXPECT_EQ(stored("Setting", "UndoRedoType"), QStringLiteral("All"));
    EXPECT_EQ(stored("Setting", "SkinPath"), QStringLiteral("$(VANTORDIR)\\icons"));
    EXPECT_EQ(stored("Setting", "GridWidth"), QStringLiteral("10"));
    EXPECT_TRUE(sink->entries.empty());
}

TEST_F(OptionTest, ChangingOneEditorOptionWritesTheTwelveAndTheColourCommandRefreshesTheEditor)
{
    // Declared before the link is set and unlinked before the test ends, as the link holds a plain
    // pointer to this local object.
    RecordingEditor editor;
    setScriptEditorLink(&editor);
    RegisterOptionWindowCommands();
    // One handler answers both dialogs. The click on the swatch opens the picker while the options
    // dialog is still being answered, so the handler is entered a second time and has to tell the
    // two apart by type.
    answerModal([](QDialog &dialog) {
        if (auto *picker = qobject_cast<frmColorEdit *>(&dialog)) {
            // The code typed into the picker, then its OK.
            retype(picker->txtCode(), QStringLiteral("#112233"));
            QTest::keyClick(picker->txtCode(), Qt::Key_Return);
            QTest::mouseClick(picker->cmdOK(), Qt::LeftButton);
            EXPECT_FALSE(picker->isVisible());
            return;
        }
        auto &d = static_cast<frmOption &>(dialog);
        vantor::testing::clickTab(d.TabStrip1(), 2);
        QTest::mouseClick(d.lblEditorColor(1), Qt::LeftButton);
        // The click on the swatch returns only after the picker has been answered, so the new code
        // can be checked straight away.
        EXPECT_EQ(d.lblEditorColorCode(1)->text(), QStringLiteral("#112233"));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    });
    ASSERT_TRUE(runWindowCommand(QStringLiteral("mnuOption")));
    setScriptEditorLink(nullptr);
    // The options dialog and the colour picker opened from it.
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(editorKeysWritten().size(), 11);
    // Stored with blue in the high byte: #112233 has red 11, green 22 and blue 33, which gives
    // 0x332211.
    EXPECT_EQ(GetEditorBackColor(), 0x332211);
    EXPECT_EQ(stored("Setting", "EditorBackColor"), QStringLiteral("&H332211"));
    EXPECT_EQ(main.calls, QStringList{QStringLiteral("ApplyOptions(10,1,1)")});
    // Checks the order as well as the presence of the calls, with the stored font passed to the
    // repaint.
    EXPECT_EQ(editor.calls, (QStringList{QStringLiteral("SetCtrlCharPrm"), QStringLiteral("SetTab2SpaceWidth"),
                                         QStringLiteral("ReflashRTF(%1,10)").arg(font), QStringLiteral("ChangeColor")}));
    clearWindowCommands();
}

TEST_F(OptionTest, TheColourOnOpeningIsNotAnEditorChange)
{
    frmOption d;
    d.show();
    // This option belongs to the keys that every OK writes, so it changes without marking the
    // editor group as edited.
    clickCheck(d.chkDispLineNum());
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(d.blEditorPrmEdit());
    EXPECT_EQ(stored("Setting", "flgTextSetColor"), QStringLiteral("1"));
    EXPECT_EQ(editorKeysWritten(), QStringList());

    // Cancelling the picker changes nothing either.
    RecordingEditor editor;
    setScriptEditorLink(&editor);
    RegisterOptionWindowCommands();
    answerModal([](QDialog &dialog) {
        if (auto *picker = qobject_cast<frmColorEdit *>(&dialog)) {
            // A different colour is set but the picker is closed without its OK, so the swatch
            // must keep the old one.
            picker->setEditColor(0x332211);
            picker->close();
            return;
        }
        auto &o = static_cast<frmOption &>(dialog);
        // Called directly instead of clicking the swatch, so the editor page need not be opened
        // first.
        o.EditSwatchColor(0);
        QTest::mouseClick(o.cmdOK(), Qt::LeftButton);
    });
    runWindowCommand(QStringLiteral("mnuOption"));
    setScriptEditorLink(nullptr);
    // The options dialog was confirmed with OK, yet the editor is left alone because nothing in
    // its group changed.
    EXPECT_TRUE(editor.calls.isEmpty());
    EXPECT_EQ(editorKeysWritten(), QStringList());
    clearWindowCommands();
}

TEST_F(OptionTest, ASkinFolderWithoutBothBitmapsIsRefusedAndNothingIsWritten)
{
    // The same folder that "$(VANTORDIR)\skin" leads to when the dialog checks it.
    const QString skin = dir.filePath(QStringLiteral("skin"));
    struct Case {
        bool symbols, commands;
        // The bitmap named in the message. With both absent only symbolicons.bmp is reported, so
        // it is looked for first.
        const char *missing;
    } cases[] = {{false, true, "symbolicons.bmp"}, {true, false, "commandicons.bmp"}, {false, false, "symbolicons.bmp"}};
    for (const Case &c : cases) {
        // makeSkin only adds files. Without this, commandicons.bmp from the first case would still
        // be there in the second, which expects it to be missing.
        QDir(skin).removeRecursively();
        makeSkin(skin, c.symbols, c.commands);
        sink->entries.clear();
        frmOption d;
        d.show();
        vantor::testing::typeOver(d.txtSkinDir(), QStringLiteral("$(VANTORDIR)\\skin"));
        // A valid change made alongside the bad folder: it must stay in the box but not reach the
        // file, which shows that the check comes before any writing.
        vantor::testing::typeOver(d.txtGridWidth(), QStringLiteral("20"));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible()) << c.missing;
        ASSERT_EQ(sink->entries.size(), 1u) << c.missing;
        EXPECT_EQ(sink->entries[0].text,
                  QStringLiteral("指定されたフォルダ内に\"%1\"がありません。\r\n設定できません。").arg(QString::fromLatin1(c.missing)));
        EXPECT_EQ(sink->entries[0].style, Msg::Exclamation);
        EXPECT_EQ(iniBytes(), baseline) << c.missing;
        EXPECT_EQ(d.txtGridWidth()->text(), QStringLiteral("20"));
    }

    // With both bitmaps the folder is taken as typed, macro included.
    makeSkin(skin, true, true);
    frmOption ok;
    ok.show();
    vantor::testing::typeOver(ok.txtSkinDir(), QStringLiteral("$(VANTORDIR)\\skin"));
    QTest::mouseClick(ok.cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(ok.isVisible());
    EXPECT_EQ(GetSkinPath(), QStringLiteral("$(VANTORDIR)\\skin"));

    // A folder that does not exist is stored without a word; an empty box as the macro.
    for (const char *typed : {"$(VANTORDIR)\\nowhere", ""}) {
        sink->entries.clear();
        frmOption d;
        d.show();
        vantor::testing::typeOver(d.txtSkinDir(), QString::fromLatin1(typed));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(sink->entries.empty());
        // For the empty string the first character is the terminator, so the bare macro is
        // expected; otherwise the text is expected back as typed.
        EXPECT_EQ(GetSkinPath(), *typed ? QString::fromLatin1(typed) : QStringLiteral("$(VANTORDIR)"));
    }
}

TEST_F(OptionTest, TheMacroMenuInsertsTheProgramFolderAtTheSelection)
{
    frmOption d;
    d.show();
    vantor::testing::typeOver(d.txtSkinDir(), QStringLiteral("C:\\old\\icons"));
    // The first six characters selected from the start with Shift and the arrow.
    QTest::keyClick(d.txtSkinDir(), Qt::Key_Home);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(d.txtSkinDir(), Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(d.txtSkinDir()->selectedText(), QStringLiteral("C:\\old"));
    // The click on the button takes the focus from the box, and the box its
    // selection with it; the macro still replaces what was selected.
    ASSERT_TRUE(d.txtSkinDir()->hasFocus());
    EXPECT_EQ(d.cmdInsertDirSkinString()->text(), QStringLiteral("▼"));
    // Looked up by object name, separately from its caption, which is checked below.
    QAction *item = d.mnuDirName()->findChild<QAction *>(QStringLiteral("mnuVANTORDIR"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("VANTORDIR"));
    QTest::mouseClick(d.cmdInsertDirSkinString(), Qt::LeftButton);
    ASSERT_TRUE(vantor::testing::chooseInMenu(d.mnuDirName(), {"VANTORDIR"}));
    // The six selected characters "C:\old" give way to the macro and the unselected "\icons" stays
    // behind it.
    EXPECT_EQ(d.txtSkinDir()->text(), QStringLiteral("$(VANTORDIR)\\icons"));
}

TEST_F(OptionTest, AChangedPluginFolderIsWrittenWithTheRestartMessageOnce)
{
    {
        // The inner scope destroys this dialog before the second one is built, and the second then
        // starts from the stored "/opt/spi".
        frmOption d;
        d.show();
        vantor::testing::typeOver(d.txtSusiePath(), QStringLiteral("/opt/spi"));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_EQ(sink->entries[0].text,
                  QStringLiteral("Susieプラグインフォルダが変更されました。\r\n変更の適用は再起動後に有効になります。"));
        EXPECT_EQ(sink->entries[0].style, Msg::OKOnly);
        EXPECT_EQ(GetSusiePath(), QStringLiteral("/opt/spi"));
    }
    sink->entries.clear();
    frmOption d;
    d.show();
    // Typed away and back again. No message may appear, because what counts is the final text
    // against the starting one, not whether the box was edited.
    vantor::testing::typeOver(d.txtSusiePath(), QStringLiteral("/other"));
    vantor::testing::typeOver(d.txtSusiePath(), QStringLiteral("/opt/spi"));
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_TRUE(sink->entries.empty());
}

TEST_F(OptionTest, UndoTypesOtherThanAllSelectPerSpriteAndAreStoredAsSprite)
{
    // The trailing underscore keeps the name apart from the fixture's stored(), which is called
    // inside the loop.
    for (const char *stored_ : {"Sprite", "whatever"}) {
        WritePrivateProfileString(QStringLiteral("Setting"), QStringLiteral("UndoRedoType"), QString::fromLatin1(stored_),
                                  AppIniPath());
        frmOption d;
        // Checked before show(), so the setting is already read when the dialog is constructed.
        EXPECT_TRUE(d.optUndoRedoType(1)->isChecked()) << stored_;
        d.show();
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        EXPECT_EQ(stored("Setting", "UndoRedoType"), QStringLiteral("Sprite"));
    }
}

TEST_F(OptionTest, DependentBoxesFollowTheirMasters)
{
    // Each dependent box starts disabled for an opposite reason: same-key-frame selection needs
    // its master on, while keyword replacement needs the scale check off.
    SetFlgMouseSelect(false);
    SetFlgSameKeyFrameSelect(true);
    SetFlgCheckScale(true);
    frmOption d;
    d.show();
    EXPECT_FALSE(d.chkSameKeyFrameSelect()->isEnabled());
    EXPECT_TRUE(d.chkSameKeyFrameSelect()->isChecked());
    EXPECT_FALSE(d.chkReplaceKeyword()->isEnabled());
    clickCheck(d.chkMouseSelect());
    EXPECT_TRUE(d.chkSameKeyFrameSelect()->isEnabled());
    vantor::testing::clickTab(d.TabStrip1(), 2);
    clickCheck(d.chkCheckScale());
    EXPECT_TRUE(d.chkReplaceKeyword()->isEnabled());
    clickCheck(d.chkCheckScale());
    EXPECT_FALSE(d.chkReplaceKeyword()->isEnabled());
    // A disabled box keeps its state and is stored unchanged.
    EXPECT_TRUE(d.chkReplaceKeyword()->isChecked());
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    // The scale box was clicked twice and ended where it began, so the editor group counts as
    // unchanged and its keys are not written.
    EXPECT_EQ(stored("Setting", "flgReplaceKeyword"), QStringLiteral("<none>"));
    EXPECT_EQ(stored("Setting", "flgSameKeyFrameSelect"), QStringLiteral("1"));
    EXPECT_EQ(stored("Setting", "flgMouseSelect"), QStringLiteral("1"));
}

TEST_F(OptionTest, NumberBoxesRefuseValuesOutsideTheirRanges)
{
    // Each row gives a box, a value just outside its range, the limits quoted in the message, and
    // the page to open so that the box can be typed into.
    struct Case {
        const char *box, *typed, *min, *max;
        int page;
    } cases[] = {
        {"txtGridWidth", "1001", "1", "1000", 0},      {"txtGridWidth", "0", "1", "1000", 0},
        {"txtCanvasBlank", "1001", "0", "1000", 0},    {"txtUndoRedoMaxCnt", "2147483646", "1", "2147483645", 0},
        {"txtUndoRedoMaxCnt", "0", "1", "2147483645", 0}, {"txtMorphFrames", "1", "2", "1000", 1},
        {"txtEditorFontSize", "1001", "2", "1000", 2}, {"txtTabToSpaceWidth", "9", "1", "8", 2},
        {"txtTabToSpaceWidth", "0", "1", "8", 2},      {"txtEditorUndoBuf", "2097152", "0", "2097151", 2},
    };
    for (const Case &c : cases) {
        sink->entries.clear();
        frmOption d;
        d.show();
        vantor::testing::clickTab(d.TabStrip1(), c.page);
        // Found by object name, so the names in the table must match those in the dialog; a wrong
        // one gives a null pointer on the next line.
        auto *box = d.findChild<QLineEdit *>(QString::fromLatin1(c.box));
        const QString before = box->text();
        retype(box, QString::fromLatin1(c.typed));
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible()) << c.box << " " << c.typed;
        // Stops before back() would be called on an empty list. Only the last message is compared,
        // not how many there were.
        ASSERT_FALSE(sink->entries.empty()) << c.box << " " << c.typed;
        EXPECT_EQ(sink->entries.back().text, rangeMessage(QString::fromLatin1(c.min), QString::fromLatin1(c.max)))
            << c.box << " " << c.typed;
        // The refused text is replaced by the value the box had before, and the file still equals
        // the baseline.
        EXPECT_EQ(box->text(), before);
        EXPECT_EQ(iniBytes(), baseline);
    }
    // The upper bounds themselves pass.
    frmOption d;
    d.show();
    retype(d.txtUndoRedoMaxCnt(), QStringLiteral("2147483645"));
    retype(d.txtGridWidth(), QStringLiteral("1000"));
    sink->entries.clear();
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    // Two below the largest 32-bit signed integer, so the value must come through the box and the
    // file without being cut.
    EXPECT_EQ(GetUndoRedoMaxCount(), 2147483645);
    EXPECT_EQ(d.GridWidth(), 1000);
}

TEST_F(OptionTest, TheCloseBoxAndCancelWriteNothing)
{
    RegisterOptionWindowCommands();
    for (bool closeBox : {true, false}) {
        answerModal([closeBox](QDialog &dialog) {
            auto &d = static_cast<frmOption &>(dialog);
            // Gives both ways out a pending edit to discard; otherwise an unchanged file would
            // prove little.
            vantor::testing::typeOver(d.txtGridWidth(), QStringLiteral("50"));
            if (closeBox)
                d.close();
            else
                QTest::mouseClick(d.cmdCancel(), Qt::LeftButton);
            EXPECT_TRUE(d.blCancel());
        });
        runWindowCommand(QStringLiteral("mnuOption"));
        EXPECT_EQ(iniBytes(), baseline);
        // Neither way out may pass options on to the main window.
        EXPECT_TRUE(main.calls.isEmpty());
    }
    clearWindowCommands();
}

TEST_F(OptionTest, TheFocusSelectOptionReachesTheNumberBoxesAtOnce)
{
    frmOption d;
    d.show();
    ASSERT_TRUE(d.chkNumBoxForcusSelect()->isChecked());
    clickCheck(d.chkNumBoxForcusSelect());
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    // The static flag changes as soon as OK is clicked, with no restart and no new box needed. The
    // fixture's destructor sets it back to true for the tests that follow.
    EXPECT_FALSE(clsNumTextBox::focusSelect());
    EXPECT_EQ(stored("Setting", "flgNumBoxForcusSelect"), QStringLiteral("0"));
}

} // namespace

TEST_F(OptionTest, XvfbTabAndShiftTabThroughTheNumberBoxesOfTwoPages)
{
    // Tab and Shift+Tab depend on real focus changes between windows, so the test is skipped on
    // other platforms.
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    frmOption d;
    d.show();
    // Each entry names a box, a value it accepts and one it refuses: 20 lies within 1 to 1000,
    // 1001 does not.
    vantor::testing::tabThroughNumberBoxes(d, {{"txtGridWidth", "20", "1001"}, {"txtCanvasBlank", "30", "1001"}}, *sink,
                                           "frmOption general");
    // The symbol page, opened by a click on its tab.
    QTabBar *bar = d.TabStrip1()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    // Gives the page up to three seconds to appear before keys are sent to a box on it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.picTabContainer(1)->isVisible(); }, 3000));
    // Here the refused value is too small, as this box starts at 2.
    vantor::testing::tabThroughNumberBoxes(d, {{"txtMorphFrames", "10", "1"}}, *sink, "frmOption symbol");
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    EXPECT_FALSE(d.blCancel());
    // The accepted 20 outlasts the refused 1001 and the change of page, and it is what OK stores.
    EXPECT_EQ(d.GridWidth(), 20);
    EXPECT_EQ(stored("Setting", "GridWidth"), QStringLiteral("20"));
}
