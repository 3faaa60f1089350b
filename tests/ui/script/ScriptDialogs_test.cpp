// The target path picker, the keyword editor and the snippet editor, driven
// as a user drives them; their files read back as the script editor reads
// them.
#include "ui/MenuPath.h"
#include "ScriptEditorFixture.h"
#include "ui/UserActs.h"
#include "TestFiles.h"

#include "model/library/clsSymbolData.h"
#include "model/timeline/ProjectSWFVersion.h"
#include "model/timeline/clsLayer.h"
#include "ui/filters/frmColorEdit.h"
#include "ui/script/ScriptEditorCommands.h"
#include "ui/script/ScriptHighlighter.h"
#include "ui/script/SnippetFile.h"
#include "ui/script/frmKeywordEdit.h"
#include "ui/script/frmSnippetEdit.h"
#include "ui/script/frmTargetList.h"
#include "ui/shell/InputBox.h"
#include "ui/shell/ModalDialog.h"
#include "ui/shell/WindowCommands.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace vantor;
using namespace vantor::scripttest;

namespace {

void shot(QWidget *w, const QString &name)
{
    QDir().mkpath(QStringLiteral("/tmp/shots/props"));
    w->grab().save(QStringLiteral("/tmp/shots/props/") + name + QStringLiteral(".png"));
}

std::shared_ptr<clsLayer> instance(qint32 type, const QString &name, std::shared_ptr<clsSymbolData> symbol = nullptr)
{
    if (!symbol) {
        symbol = std::make_shared<clsSymbolData>();
        symbol->setEType(type);
    }
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(symbol);
    layer->setInstanceName(name);
    return layer;
}

QTreeWidgetItem *node(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void clickNode(QTreeWidget *tree, QTreeWidgetItem *item)
{
    ASSERT_TRUE(vantor::testing::clickTreeItem(tree, item));
}

class ScriptDialogs : public ScriptEditorTest {
protected:
    ScriptDialogs()
    {
        previousVersion = ProjectSWFVersion();
        // _root > ball (a sprite) > arm (a button); an unnamed sprite's
        // instances are left out.
        ballSymbol = std::make_shared<clsSymbolData>();
        ballSymbol->setEType(SymbolTypeCode::Sprite);
        ballLayers = std::make_shared<LayerCollection>();
        ballSymbol->PropertyData()->setColLayer(ballLayers);
        ballLayers->Add(instance(SymbolTypeCode::Button, QStringLiteral("arm")));
        mainLayers = main->project().colMainLayer();
        mainLayers->Add(instance(0, QStringLiteral("ball"), ballSymbol));
        auto hidden = std::make_shared<clsSymbolData>();
        hidden->setEType(SymbolTypeCode::Sprite);
        auto hiddenLayers = std::make_shared<LayerCollection>();
        hidden->PropertyData()->setColLayer(hiddenLayers);
        hiddenLayers->Add(instance(SymbolTypeCode::Button, QStringLiteral("secret")));
        mainLayers->Add(instance(0, QString(), hidden));
    }
    ~ScriptDialogs() override
    {
        setRunModalHook({});
        SetProjectSWFVersion(previousVersion);
    }
    QByteArray fileBytes(const QString &relative)
    {
        return vantor::testing::readTestFile(dir.filePath(relative));
    }
    static QStringList items(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    qint32 previousVersion = 6;
    std::shared_ptr<clsSymbolData> ballSymbol;
    std::shared_ptr<LayerCollection> ballLayers;
    std::shared_ptr<LayerCollection> mainLayers;
};

} // namespace

TEST_F(ScriptDialogs, ThePathPickerGivesTheInstancePathInBothNotationsAndModes)
{
    SetProjectSWFVersion(6);
    frmTargetList picker;
    picker.setColEditLayer(mainLayers);
    picker.setColMainLayer(mainLayers);
    picker.show();
    QTreeWidget *tree = picker.TreeView1();
    EXPECT_TRUE(picker.optRootMode(1)->isChecked());
    EXPECT_TRUE(picker.optPathSeparator(0)->isChecked());
    EXPECT_EQ(picker.txtTarget()->text(), QStringLiteral("_root"));
    EXPECT_EQ(node(tree, QStringLiteral("secret")), nullptr);
    EXPECT_EQ(picker.iconKey(node(tree, QStringLiteral("arm"))), QStringLiteral("button"));
    EXPECT_EQ(picker.iconKey(node(tree, QStringLiteral("ball"))), QStringLiteral("sprite"));
    // The main timeline runs the script: its root is bold and red.
    EXPECT_TRUE(tree->topLevelItem(0)->font(0).bold());
    EXPECT_EQ(tree->topLevelItem(0)->foreground(0).color(), QColor(255, 0, 0));
    clickNode(tree, node(tree, QStringLiteral("arm")));
    EXPECT_EQ(picker.txtTarget()->text(), QStringLiteral("_root.ball.arm"));
    QTest::mouseClick(picker.optPathSeparator(1), Qt::LeftButton);
    EXPECT_EQ(picker.txtTarget()->text(), QStringLiteral("/ball/arm"));
    shot(&picker, QStringLiteral("target-path-tree"));

    QTest::mouseClick(picker.optRootMode(0), Qt::LeftButton);
    EXPECT_EQ(picker.txtTarget()->text(), QString()); // the root alone, relative
    clickNode(tree, node(tree, QStringLiteral("arm")));
    EXPECT_EQ(picker.txtTarget()->text(), QStringLiteral("ball/arm"));
    QTest::mouseClick(picker.optRootMode(1), Qt::LeftButton);
    EXPECT_EQ(picker.txtTarget()->text(), QStringLiteral("/"));

    QTest::mouseClick(picker.cmdCancel(), Qt::LeftButton);
    EXPECT_TRUE(picker.RetValue().isEmpty());
}

TEST_F(ScriptDialogs, SWF4OpensWithSlashesAndASpriteHoldingItselfDoesNotHang)
{
    SetProjectSWFVersion(4);
    ballLayers->Add(instance(0, QStringLiteral("again"), ballSymbol));
    frmTargetList picker;
    picker.setColEditLayer(ballLayers);
    picker.setColMainLayer(mainLayers);
    EXPECT_TRUE(picker.optPathSeparator(1)->isChecked());
    QTreeWidget *tree = picker.TreeView1();
    QTreeWidgetItem *again = node(tree, QStringLiteral("again"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->childCount(), 0);
    // The sprite whose timeline runs the script is bold and red.
    EXPECT_TRUE(node(tree, QStringLiteral("ball"))->font(0).bold());
    EXPECT_FALSE(tree->topLevelItem(0)->font(0).bold());
}

TEST_F(ScriptDialogs, TheEditorInsertsThePickedPathAndNothingAfterCancel)
{
    frmScriptEditor &e = open(QStringLiteral("x = ;"));
    caretTo(e.rtxtScript(), 4);
    bool cancel = false;
    setRunModalHook([&](QDialog &d) {
        auto &picker = dynamic_cast<frmTargetList &>(d);
        clickNode(picker.TreeView1(), node(picker.TreeView1(), QStringLiteral("ball")));
        QTest::mouseClick(cancel ? picker.cmdCancel() : picker.cmdOK(), Qt::LeftButton);
        return picker.result();
    });
    QTest::mouseClick(e.findChild<QWidget *>(QStringLiteral("picCmdInsPath")), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(e.rtxtScript()->text(), QStringLiteral("x = _root.ball;"));
    cancel = true;
    // A right click in the script box, as the window system delivers it,
    // pops up the box's menu; its item is clicked there.
    QWidget *box = e.rtxtScript();
    QTest::mouseClick(box->window()->windowHandle(), Qt::RightButton, {}, box->mapTo(box->window(), box->rect().center()));
    ASSERT_TRUE(vantor::testing::chooseInMenu(e.contextMenu(), {QStringLiteral("ターゲットパスの挿入")}));
    EXPECT_EQ(e.rtxtScript()->text(), QStringLiteral("x = _root.ball;"));
}

TEST_F(ScriptDialogs, TheKeywordEditorEditsGroupsAndOKWritesAllSixFiles)
{
    write(QStringLiteral("keyword/default/keyword1.txt"), QStringLiteral("動作\r\nplay\r\nstop"));
    frmScriptEditor &e = open(QStringLiteral("play(); gotoAndPlay(1);"));
    e.ChangeColor();
    frmKeywordEdit dialog;
    dialog.show();
    QStringList names;
    for (int i = 0; i < dialog.cboKeywordName()->count(); ++i)
        names << dialog.cboKeywordName()->itemText(i);
    EXPECT_EQ(names, (QStringList{"コメント", "数値", "文字列", "動作", "キーワード2", "キーワード3", "キーワード4", "キーワード5"}));
    EXPECT_FALSE(dialog.cmdAdd()->isEnabled());
    EXPECT_EQ(dialog.lblColorCode()->text(), QStringLiteral("#008000"));

    EXPECT_TRUE(vantor::testing::pickInComboAt(dialog.cboKeywordName(), 3));
    EXPECT_EQ(items(dialog.lstKeyword()), (QStringList{"play", "stop"}));
    EXPECT_FALSE(dialog.cmdEdit()->isEnabled());
    // Play replaces play; Play again is refused; other words sort in.
    for (const char *word : {"Play", "Play", " gotoAndPlay "})
        queueInputBoxAnswer(QString::fromLatin1(word));
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(dialog.cmdAdd(), Qt::LeftButton);
    EXPECT_EQ(items(dialog.lstKeyword()), (QStringList{"gotoAndPlay", "Play", "stop"}));
    EXPECT_EQ(dialog.lstKeyword()->currentItem()->text(), QStringLiteral("gotoAndPlay"));
    // Editing stop into play is refused, Play into play is a case change.
    ASSERT_TRUE(vantor::testing::clickListRow(dialog.lstKeyword(), 2));
    queueInputBoxAnswer(QStringLiteral("play"));
    QTest::mouseClick(dialog.cmdEdit(), Qt::LeftButton);
    EXPECT_EQ(items(dialog.lstKeyword()), (QStringList{"gotoAndPlay", "Play", "stop"}));
    ASSERT_TRUE(vantor::testing::clickListRow(dialog.lstKeyword(), 1));
    queueInputBoxAnswer(QStringLiteral("play"));
    QTest::mouseClick(dialog.cmdEdit(), Qt::LeftButton);
    EXPECT_EQ(items(dialog.lstKeyword()), (QStringList{"gotoAndPlay", "play", "stop"}));
    EXPECT_EQ(dialog.lstKeyword()->currentRow(), 1);
    // The second group is renamed to nothing, the colour of the first is picked.
    EXPECT_TRUE(vantor::testing::pickInComboAt(dialog.cboKeywordName(), 4));
    queueInputBoxAnswer(QString());
    QTest::mouseClick(dialog.cmdEditName(), Qt::LeftButton);
    EXPECT_EQ(dialog.cboKeywordName()->itemText(4), QString());
    EXPECT_TRUE(vantor::testing::pickInComboAt(dialog.cboKeywordName(), 3));
    EXPECT_EQ(items(dialog.lstKeyword()), (QStringList{"gotoAndPlay", "play", "stop"})); // kept while away
    setRunModalHook([](QDialog &d) {
        auto &picker = dynamic_cast<frmColorEdit &>(d);
        picker.setEditColor(0x0080FF); // orange: red in the low byte
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(dialog.lblColor(), Qt::LeftButton);
    EXPECT_EQ(dialog.lblColorCode()->text(), QStringLiteral("#FF8000"));
    EXPECT_EQ(dialog.picColorPrev()->pixmap().toImage().pixelColor(1, 1), QColor(255, 255, 255));
    shot(&dialog, QStringLiteral("keyword-editor"));
    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    EXPECT_EQ(codepage::fromAnsi(fileBytes(QStringLiteral("keyword/keyword1.txt"))),
              QStringLiteral("動作\r\ngotoAndPlay\r\nplay\r\nstop"));
    EXPECT_EQ(fileBytes(QStringLiteral("keyword/keyword2.txt")), QByteArray("\r\ntrace"));
    EXPECT_EQ(codepage::fromAnsi(fileBytes(QStringLiteral("keyword/keyword5.txt"))), QStringLiteral("キーワード5"));
    EXPECT_EQ(fileBytes(QStringLiteral("keyword/color.txt")),
              QByteArray("#008000\r\n#FF0000\r\n#800080\r\n#FF8000\r\n#008080\r\n#000000\r\n#000000\r\n#000000"));
    // The open editor colours with the new words and colours at once.
    EXPECT_EQ(e.keywordGroups()[0].find(u"gotoandplay"), QStringLiteral("gotoAndPlay"));
    EXPECT_EQ(shownColor(e.rtxtScript(), 8), QColor(255, 128, 0)) << "gotoAndPlay in the first group's new colour";
    EXPECT_EQ(shownColor(e.rtxtScript(), 0), QColor(255, 128, 0));
}

TEST_F(ScriptDialogs, AKeywordFileThatCannotBeWrittenIsNamedAndTheDialogStaysOpen)
{
    QDir(dir.path()).mkpath(QStringLiteral("keyword/keyword3.txt")); // a folder where the file goes
    frmKeywordEdit dialog;
    dialog.show();
    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_TRUE(messages->entries[0].text.contains(QStringLiteral("keyword3.txt"))) << messages->entries[0].text.toStdString();
    EXPECT_EQ(messages->entries[0].style, Msg::Critical);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(ScriptDialogs, TheSnippetEditorBrowsesEditsAndAsksBeforeOverwriting)
{
    QDir(dir.path()).mkpath(QStringLiteral("snippet/default"));
    write(QStringLiteral("snippet/default/snippet.csv"),
          QStringLiteral("SNP,0,8,1\r\nloop,\"for (;;) {\r\n}\"\r\nstop,stop();\r\n"));
    frmSnippetEdit dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(items(dialog.lstShortCut()), (QStringList{" 新規", "loop", "stop"}));
    EXPECT_FALSE(dialog.txtEdit()->isEnabled());
    EXPECT_FALSE(dialog.cmdWrite()->isEnabled());
    EXPECT_EQ(dialog.cmdEdit()->text(), QStringLiteral("編集"));
    ASSERT_TRUE(vantor::testing::clickListRow(dialog.lstShortCut(), 1));
    EXPECT_EQ(dialog.txtShortCut()->text(), QStringLiteral("loop"));
    EXPECT_EQ(dialog.txtEdit()->toPlainText(), QStringLiteral("for (;;) {\n}"));

    // A new snippet without a name is refused and editing goes on.
    ASSERT_TRUE(vantor::testing::clickListRow(dialog.lstShortCut(), 0));
    QTest::mouseClick(dialog.cmdEdit(), Qt::LeftButton);
    EXPECT_TRUE(dialog.txtEdit()->isEnabled());
    EXPECT_EQ(dialog.cmdEdit()->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    EXPECT_FALSE(dialog.cmdOK()->isEnabled());
    EXPECT_FALSE(dialog.lstShortCut()->isEnabled());
    QTest::mouseClick(dialog.cmdInsShortCut(), Qt::LeftButton);
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].text, QStringLiteral("ショートカットが未定義です。\r\n登録できません。"));
    EXPECT_EQ(messages->entries[0].title, QStringLiteral("ショートカット未定義"));
    EXPECT_TRUE(dialog.editing());

    // Tab types a tab into the text and keeps the focus there.
    vantor::testing::clickIntoText(dialog.txtEdit());
    QTest::keyClicks(dialog.txtEdit(), QStringLiteral("if (a) {"));
    QTest::keyClick(dialog.txtEdit(), Qt::Key_Return);
    QTest::keyClick(dialog.txtEdit(), Qt::Key_Tab);
    QTest::keyClicks(dialog.txtEdit(), QStringLiteral("b();"));
    EXPECT_EQ(dialog.txtEdit()->toPlainText(), QStringLiteral("if (a) {\n\tb();"));
    EXPECT_EQ(QApplication::focusWidget(), dialog.txtEdit());
    // The name of another snippet: asked, No keeps editing, Yes stores there.
    vantor::testing::typeOver(dialog.txtShortCut(), QStringLiteral("STOP"));
    messages->entries.clear();
    messages->answers = {Msg::No};
    QTest::mouseClick(dialog.cmdInsShortCut(), Qt::LeftButton);
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].text, QStringLiteral("同じショートカットが既に存在します。\r\n上書きしますか？"));
    EXPECT_EQ(messages->entries[0].style, Msg::YesNo | Msg::Exclamation);
    EXPECT_TRUE(dialog.editing());
    vantor::testing::typeOver(dialog.txtShortCut(), QStringLiteral("guard"));
    QTest::mouseClick(dialog.cmdInsShortCut(), Qt::LeftButton);
    EXPECT_FALSE(dialog.editing());
    EXPECT_EQ(items(dialog.lstShortCut()), (QStringList{" 新規", "guard", "loop", "stop"}));
    EXPECT_EQ(dialog.lstShortCut()->currentItem()->text(), QStringLiteral("guard"));
    shot(&dialog, QStringLiteral("snippet-editor"));

    // A rename that only changes the letter case keeps the snippet.
    ASSERT_TRUE(vantor::testing::clickListRow(dialog.lstShortCut(), 2));
    QTest::mouseClick(dialog.cmdEdit(), Qt::LeftButton);
    vantor::testing::typeOver(dialog.txtShortCut(), QStringLiteral("Loop"));
    messages->entries.clear();
    QTest::mouseClick(dialog.cmdWrite(), Qt::LeftButton);
    EXPECT_TRUE(messages->entries.empty());
    EXPECT_EQ(items(dialog.lstShortCut()), (QStringList{" 新規", "guard", "Loop", "stop"}));
    EXPECT_EQ(*dialog.snippets().textOf(QStringLiteral("loop")), QStringLiteral("for (;;) {\r\n}"));
    // Overwrite under another snippet's name drops the selected one after Yes.
    QTest::mouseClick(dialog.cmdEdit(), Qt::LeftButton);
    vantor::testing::typeOver(dialog.txtShortCut(), QStringLiteral("stop"));
    messages->answers = {Msg::Yes};
    QTest::mouseClick(dialog.cmdWrite(), Qt::LeftButton);
    EXPECT_EQ(items(dialog.lstShortCut()), (QStringList{" 新規", "guard", "stop"}));
    EXPECT_EQ(*dialog.snippets().textOf(QStringLiteral("stop")), QStringLiteral("for (;;) {\r\n}"));
    // Delete on the last one selects the new entry; on the new entry nothing.
    ASSERT_TRUE(vantor::testing::clickListRow(dialog.lstShortCut(), 2));
    QTest::keyClick(dialog.lstShortCut(), Qt::Key_Delete);
    EXPECT_EQ(items(dialog.lstShortCut()), (QStringList{" 新規", "guard"}));
    EXPECT_EQ(dialog.lstShortCut()->currentRow(), 0);
    QTest::mouseClick(dialog.cmdDelete(), Qt::LeftButton);
    EXPECT_EQ(dialog.lstShortCut()->count(), 2);

    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(codepage::fromAnsi(fileBytes(QStringLiteral("snippet/snippet.csv"))),
              QStringLiteral("SNP,0,8,1\r\nguard,\"if (a) {\r\n\tb();\"\r\n"));
}

TEST_F(ScriptDialogs, ABadSnippetFileIsReportedAndOKWritesTheHeaderAlone)
{
    QDir(dir.path()).mkpath(QStringLiteral("snippet"));
    write(QStringLiteral("snippet/snippet.csv"), QStringLiteral("snp,0,8,1\r\nloop,x\r\n"));
    frmSnippetEdit dialog;
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].text, QStringLiteral("スニペットファイル読み込みエラー"));
    EXPECT_EQ(messages->entries[0].title, QStringLiteral("不正なファイル"));
    EXPECT_EQ(items(dialog.lstShortCut()), QStringList{" 新規"});
    dialog.show();
    QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(fileBytes(QStringLiteral("snippet/snippet.csv")), QByteArray("SNP,0,8,1\r\n"));
}

TEST_F(ScriptDialogs, TheMenuCommandsOpenBothEditorsModally)
{
    RegisterScriptEditorCommands();
    QStringList shown;
    setRunModalHook([&](QDialog &d) {
        shown << d.objectName() + QLatin1Char('|') + d.windowTitle();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(runWindowCommand(QStringLiteral("mnuEditScriptKeyword")));
    EXPECT_TRUE(runWindowCommand(QStringLiteral("mnuSnippet")));
    EXPECT_EQ(shown, (QStringList{"frmKeywordEdit|キーワード編集", "frmSnippetEdit|コードスニペット編集"}));
}
