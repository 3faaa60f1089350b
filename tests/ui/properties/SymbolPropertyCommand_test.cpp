// The property and add commands as the library window runs them, with the
// empty movie, class and sound dialogs opened through them.
#include "PropertyTestHelpers.h"
#include "PropertyFixture.h"
#include "TestFiles.h"
#include "ui/NumberBoxTabbing.h"

#include "media/sound/SoundWorkFiles.h"
#include "foundation/AppFolder.h"
#include "foundation/SettingKeys.h"
#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsPropertyMovieEmp.h"
#include "model/library/clsPropertySound.h"
#include "platform/Shell.h"
#include "project/MediaLoader.h"
#include "ui/properties/SymbolListText.h"
#include "ui/properties/SymbolPropertyCommand.h"
#include "ui/properties/TriCheckBox.h"
#include "ui/properties/frmPropertyClass.h"
#include "ui/properties/frmPropertyEmpMovie.h"
#include "ui/properties/frmPropertySound.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;

namespace {

// Fetches the typed definition anew at each call, so a check made after a dialog reads what the
// symbol holds by then, not a pointer kept from before.
std::shared_ptr<clsPropertyMovieEmp> emp(const SymbolPtr &s) { return s->PropertyAs<clsPropertyMovieEmp>(); }

// Movies are appended in call order, so the numbers the tests hand to the commands are one-based
// library positions, which need not equal the IDs.
class EmptyMovieDialog : public PropertyFixture {
protected:
    SymbolPtr addMovie(qint32 id, const QString &name, qint32 w, qint32 h)
    {
        // The name and size are set over whatever addSymbol gave the new symbol, so a test knows
        // the exact values the boxes must show.
        SymbolPtr s = addSymbol(SymbolTypeCode::MovieEmpty, id);
        emp(s)->setMovieName(name);
        emp(s)->setWidth(w);
        emp(s)->setHeight(h);
        return s;
    }
};

} // namespace

TEST(SymbolListText, TypeColumnsInCp932Bytes)
{
    // The width counts CP932 bytes, not characters: a half-width katakana takes one byte and a
    // kanji two. So 画像 fills 4 of 7 bytes and gets three blanks, while L:画像 fills 6 and gets one.
    struct Case {
        QString type;
        int bytes;
        QString column;
    } cases[] = {
        {QStringLiteral("ﾍﾞｸﾀ    "), 5, QStringLiteral("ﾍﾞｸﾀ ")},
        {QStringLiteral("画像      "), 7, QStringLiteral("画像   ")},
        {QStringLiteral("L:画像      "), 7, QStringLiteral("L:画像 ")},
        // A double-byte character that would be cut in half gives way to a blank.
        {QStringLiteral("テキスト"), 5, QStringLiteral("テキ ")},
        {QStringLiteral("ab"), 5, QStringLiteral("ab   ")},
    };
    clsSymbolData symbol;
    symbol.setEType(SymbolTypeCode::MovieEmpty);
    symbol.setID(12345);
    // The last part is compared with the symbol's own Value(), so the loop pins down the layout of
    // the line and not the wording of that value.
    for (const Case &c : cases)
        EXPECT_EQ(SymbolListText(symbol, c.type, c.bytes),
                  QStringLiteral("12345 |") + c.column + QStringLiteral(" |") + symbol.Value())
            << qPrintable(c.type);
    // A short ID is filled with zeros to four digits, so 7 reads 0007, while the five digits of
    // 12345 above are shown in full.
    symbol.setID(7);
    EXPECT_TRUE(SymbolListText(symbol, QStringLiteral("x"), 5).startsWith(QStringLiteral("0007 |x    ")));
}

TEST(SymbolPropertyCommand, GatherTakesTheCurrentTypeBetweenBothEnds)
{
    SymbolCollection symbols;
    // Positions 1, 3 and 5 are movies, 2 is a sound and 4 a class; the expected sizes below are
    // counted from this order.
    const qint32 types[] = {SymbolTypeCode::MovieEmpty, SymbolTypeCode::Sound, SymbolTypeCode::MovieEmpty,
                            SymbolTypeCode::Class, SymbolTypeCode::MovieEmpty};
    for (qint32 t : types) {
        auto s = std::make_shared<clsSymbolData>();
        s->setEType(t);
        symbols.Add(s);
        // The index is the one-based position, so it is taken from the count after the Add: the
        // first symbol gets 1.
        s->setIndex(symbols.Count());
    }
    // The first number is the current symbol, whose type decides, and the second is the other end
    // of the range, which may lie before or after it. From 5 back to 1 there are three movies.
    EXPECT_EQ(GatherPropertySymbols(symbols, 5, 1).size(), 3);
    // Between 2 and 3 lie a sound and a movie; the current one, 3, is the movie, so the sound is
    // left out.
    EXPECT_EQ(GatherPropertySymbols(symbols, 3, 2).size(), 1);
    EXPECT_EQ(GatherPropertySymbols(symbols, 2, 5).size(), 1); // the one sound
    // A class edits itself alone, whatever the selection.
    EXPECT_EQ(GatherPropertySymbols(symbols, 4, 1).size(), 1);
    // Position 9 lies beyond the five symbols, so there is no current type to gather by and the
    // list comes back empty.
    EXPECT_TRUE(GatherPropertySymbols(symbols, 9, 1).isEmpty());
}

TEST_F(EmptyMovieDialog, OneSymbolShowsItsValuesAndOKWritesThem)
{
    SymbolPtr a = addMovie(1, QStringLiteral("clip"), 160, 120);
    // This installs the action without running it; it runs inside RunSymbolPropertyCommand below,
    // when the dialog is shown. The locals it captures by reference must therefore live until that
    // call returns.
    answerModal([&](QDialog &d) {
        // A cast to a reference throws std::bad_cast when another dialog comes up, so a wrong
        // dialog for the type cannot pass unnoticed.
        auto &dlg = dynamic_cast<frmPropertyEmpMovie &>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("空動画"));
        EXPECT_EQ(dlg.txtMovieName()->text(), QStringLiteral("clip"));
        EXPECT_EQ(dlg.txtWidth()->text(), QStringLiteral("160"));
        EXPECT_EQ(dlg.txtHeight()->text(), QStringLiteral("120"));
        EXPECT_EQ(dlg.txtID()->text(), QStringLiteral("1"));
        saveShot(&dlg, QStringLiteral("frmPropertyEmpMovie"));
        // An emptied name is a valid entry for a single symbol and is stored as it is. The height
        // is not retyped, so the 120 checked below must survive the OK.
        retypeBox(dlg.txtMovieName(), QString());
        retypeBox(dlg.txtWidth(), QStringLiteral("640"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    });
    EXPECT_TRUE(RunSymbolPropertyCommand(main, main.mainWidget(), 1, 1));
    EXPECT_EQ(emp(a)->MovieName(), QString());
    EXPECT_EQ(emp(a)->Width(), 640);
    EXPECT_EQ(emp(a)->height(), 120);
    // One OK marks the project and refreshes each view exactly once, and the command records no
    // undo step through the main window.
    EXPECT_EQ(main.count(QStringLiteral("markProjectModified")), 1);
    EXPECT_EQ(main.count(QStringLiteral("ShowEditSWFBitmap")), 1);
    EXPECT_EQ(main.count(QStringLiteral("DispDataTbl")), 1);
    EXPECT_EQ(main.count(QStringLiteral("AddUndoRedoData")), 0);
    // A depth of zero after the command shows that entering and leaving the modal state were
    // balanced.
    EXPECT_EQ(main.m_modalDepth, 0);
}

TEST_F(EmptyMovieDialog, CancelAndTheCloseBoxWriteNothingAndRefreshNothing)
{
    SymbolPtr a = addMovie(1, QStringLiteral("clip"), 160, 120);
    // Both ways out run on the same symbol. The second pass still starts from the first values,
    // because the first must have written nothing.
    for (bool closeBox : {false, true}) {
        answerModal([&](QDialog &d) {
            auto &dlg = dynamic_cast<frmPropertyEmpMovie &>(d);
            // While the dialog is up, the main window has to report the modal state.
            EXPECT_TRUE(main.blShowModal());
            retypeBox(dlg.txtMovieName(), QStringLiteral("changed"));
            retypeBox(dlg.txtID(), QStringLiteral("77"));
            if (closeBox)
                dlg.close();
            else
                QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
        });
        EXPECT_FALSE(RunSymbolPropertyCommand(main, main.mainWidget(), 1, 1));
    }
    EXPECT_EQ(emp(a)->MovieName(), QStringLiteral("clip"));
    EXPECT_EQ(a->ID(), 1);
    // The call list covers both passes, so a single refresh or modified mark in either one fails
    // here, and the message prints what was called.
    EXPECT_TRUE(main.calls.isEmpty()) << qPrintable(main.calls.join(QLatin1Char(' ')));
}

TEST_F(EmptyMovieDialog, SeveralSymbolsKeepWhatDiffersUntilTyped)
{
    // The two movies share name and height but differ in width, which gives one shared and one
    // differing value to check in the same dialog.
    SymbolPtr a = addMovie(1, QStringLiteral("same"), 160, 120);
    addSymbol(SymbolTypeCode::Sound, 2); // another type inside the selection
    SymbolPtr b = addMovie(3, QStringLiteral("same"), 320, 120);
    answerModal([&](QDialog &d) {
        auto &dlg = dynamic_cast<frmPropertyEmpMovie &>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("空動画-複数選択"));
        EXPECT_EQ(dlg.txtMovieName()->text(), QStringLiteral("same"));
        // With 160 and 320 there is no common width to show, so the box stays blank; the shared
        // height is shown.
        EXPECT_EQ(dlg.txtWidth()->text(), QString());
        EXPECT_EQ(dlg.txtHeight()->text(), QStringLiteral("120"));
        // An ID belongs to one symbol, so it cannot be typed for several at once.
        EXPECT_FALSE(dlg.txtID()->isEnabled());
        saveShot(&dlg, QStringLiteral("frmPropertyEmpMovie-multi"));
        retypeBox(dlg.txtMovieName(), QString()); // a shared name emptied empties both
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    });
    // The current symbol is the last one here, so the selection runs backwards from 3 to 1 and
    // must still take in both movies.
    EXPECT_TRUE(RunSymbolPropertyCommand(main, main.mainWidget(), 3, 1));
    EXPECT_EQ(emp(a)->MovieName(), QString());
    EXPECT_EQ(emp(b)->MovieName(), QString());
    // The width box was blank from the start and never typed in, so OK leaves 160 and 320 as they
    // were. The name box was emptied by hand, and that counts as a change.
    EXPECT_EQ(emp(a)->Width(), 160);
    EXPECT_EQ(emp(b)->Width(), 320);
    EXPECT_EQ(a->ID(), 1);
    EXPECT_EQ(b->ID(), 3);
    // Two symbols changed, yet the refresh runs once for the whole command and not once for each
    // symbol.
    EXPECT_EQ(main.count(QStringLiteral("RefreshFgrdSymbol")), 1);

    // Different names: the box is empty, OK keeps both, typing gives both.
    emp(b)->setMovieName(QStringLiteral("other"));
    emp(a)->setMovieName(QStringLiteral("one"));
    answerModal([&](QDialog &d) {
        auto &dlg = dynamic_cast<frmPropertyEmpMovie &>(d);
        EXPECT_EQ(dlg.txtMovieName()->text(), QString());
        // OK without typing: a box that was blank because the names differ must not be taken for a
        // name the user deleted.
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    });
    RunSymbolPropertyCommand(main, main.mainWidget(), 1, 3);
    EXPECT_EQ(emp(a)->MovieName(), QStringLiteral("one"));
    EXPECT_EQ(emp(b)->MovieName(), QStringLiteral("other"));
    answerModal([&](QDialog &d) {
        auto &dlg = dynamic_cast<frmPropertyEmpMovie &>(d);
        retypeBox(dlg.txtMovieName(), QStringLiteral("both"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    });
    RunSymbolPropertyCommand(main, main.mainWidget(), 1, 3);
    EXPECT_EQ(emp(a)->MovieName(), QStringLiteral("both"));
    EXPECT_EQ(emp(b)->MovieName(), QStringLiteral("both"));
}

TEST_F(EmptyMovieDialog, ADuplicateIDIsToldAfterTheDialogAndReplacedByTheSmallestFree)
{
    addMovie(1, QStringLiteral("a"), 160, 120);
    addMovie(2, QStringLiteral("b"), 160, 120);
    SymbolPtr c = addMovie(4, QStringLiteral("c"), 160, 120);
    answerModal([&](QDialog &d) {
        auto &dlg = dynamic_cast<frmPropertyEmpMovie &>(d);
        // ID 2 belongs to the second movie, so this entry collides. The third movie held 4 until
        // now.
        retypeBox(dlg.txtID(), QStringLiteral("2"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        // Checked within the action, after the OK click: no message has come yet, so the one
        // counted below must come from the command once the dialog is done.
        EXPECT_TRUE(sink->entries.empty()); // the dialog itself does not check
    });
    EXPECT_TRUE(RunSymbolPropertyCommand(main, main.mainWidget(), 3, 3));
    ASSERT_EQ(sink->entries.size(), 1u);
    EXPECT_EQ(sink->entries[0].text, QStringLiteral("IDが重複しています。\r\n空いているIDへ変更します。"));
    EXPECT_EQ(sink->entries[0].style, Msg::Exclamation);
    // IDs 1 and 2 are taken, so 3 is the smallest free one. The symbol returns neither to its old
    // 4 nor keeps the typed 2.
    EXPECT_EQ(c->ID(), 3);
}

TEST(SymbolPropertyCommand, ClassKindLinkSymbolsKeepTheSharedClassID)
{
    // This test uses no fixture, so it prepares the application itself, and it puts its own
    // message sink in and takes it out again.
    ensureApplication();
    auto sink = std::make_shared<RecordingMessageSink>();
    auto previous = setMessageSink(sink);
    SymbolCollection symbols;
    for (qint32 t : {SymbolTypeCode::Class, SymbolTypeCode::LinkSymbol}) {
        auto s = std::make_shared<clsSymbolData>();
        s->setEType(t);
        // Both symbols get the same ID on purpose. For ordinary symbols that would be a duplicate
        // to repair; for a class and a link symbol it has to stay.
        s->setID(-5);
        symbols.Add(s);
        s->setIndex(symbols.Count());
    }
    // Items count from one, so 2 is the link symbol, added after the class.
    auto link = AsSymbolData(symbols.Item(2));
    RepairSymbolID(symbols, *link);
    EXPECT_EQ(link->ID(), -5);
    EXPECT_TRUE(sink->entries.empty());
    // The checks above are EXPECTs, which carry on after a failure, so the previous sink is put
    // back in that case too.
    setMessageSink(previous);
}

TEST_F(EmptyMovieDialog, AddCommandAddsOnOKOnlyWithTheDefaults)
{
    // One name matches the default pattern and one does not, so the name offered below shows that
    // it is not simply numbered by the count of symbols.
    addMovie(1, QStringLiteral("空動画1"), 10, 10);
    addMovie(2, QStringLiteral("x"), 10, 10);
    answerModal([&](QDialog &d) { QTest::mouseClick(dynamic_cast<frmPropertyEmpMovie &>(d).cmdCancel(), Qt::LeftButton); });
    // The new symbol is built before the dialog opens but joins the library only on OK, so after
    // Cancel the count is still 2 and nothing is marked modified.
    EXPECT_FALSE(RunAddSymbolCommand(main, main.mainWidget(), NewEmptyMovieSymbol(*main.project().colSymbol()), 2));
    EXPECT_EQ(main.project().colSymbol()->Count(), 2);
    EXPECT_EQ(main.count(QStringLiteral("markProjectModified")), 0);

    answerModal([&](QDialog &d) {
        auto &dlg = dynamic_cast<frmPropertyEmpMovie &>(d);
        // 空動画1 is in use, so the number 2 is offered, and IDs 1 and 2 are in use, so ID 3 is. The
        // cancelled run before has used up neither.
        EXPECT_EQ(dlg.txtMovieName()->text(), QStringLiteral("空動画2"));
        EXPECT_EQ(dlg.txtWidth()->text(), QStringLiteral("160"));
        EXPECT_EQ(dlg.txtHeight()->text(), QStringLiteral("120"));
        EXPECT_EQ(dlg.txtID()->text(), QStringLiteral("3"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    });
    EXPECT_TRUE(RunAddSymbolCommand(main, main.mainWidget(), NewEmptyMovieSymbol(*main.project().colSymbol()), 2));
    ASSERT_EQ(main.project().colSymbol()->Count(), 3);
    // The symbol goes in at position 2, the place handed to the command, and not at the end; the
    // one named x moves on to 3.
    SymbolPtr added = AsSymbolData(main.project().colSymbol()->Item(2));
    EXPECT_EQ(emp(added)->MovieName(), QStringLiteral("空動画2"));
    EXPECT_EQ(added->Index(), 2);
    EXPECT_EQ(main.count(QStringLiteral("markProjectModified")), 1);
}

// ---- class ----

namespace {
// Classes are all added with the same ID, so these tests tell them apart by position and name.
class ClassDialog : public PropertyFixture {
protected:
    SymbolPtr addClass(const QString &name, const QString &base = QString())
    {
        SymbolPtr s = addSymbol(SymbolTypeCode::Class, -5);
        s->PropertyAs<clsPropertyClass>()->setClassName(name);
        s->PropertyAs<clsPropertyClass>()->setExtends(base);
        return s;
    }
    // Opens the class at index, types the name and clicks OK; the messages shown.
    bool rename(qint32 index, const QString &name, const QString &base = QStringLiteral("\x01"))
    {
        answerModal([&](QDialog &d) {
            auto &dlg = dynamic_cast<frmPropertyClass &>(d);
            retypeBox(dlg.txtClassName(), name);
            // The \x01 default marks a call that leaves the base box as the dialog filled it; any
            // other text is put into the box.
            if (base != QStringLiteral("\x01"))
                dlg.cboExtends()->setEditText(base);
            QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        });
        // The result tells whether the entry was taken. Messages stay in sink->entries, where the
        // caller has to look for them.
        return RunSymbolPropertyCommand(main, main.mainWidget(), index, index);
    }
};
} // namespace

TEST_F(ClassDialog, ListsTheOtherClassesAndStoresTrimmedNames)
{
    SymbolPtr ball = addClass(QStringLiteral("Ball"), QStringLiteral("MovieClip"));
    addClass(QStringLiteral("Wall"));
    SymbolPtr link = addSymbol(SymbolTypeCode::LinkSymbol, -5);
    // A link symbol that stands for a class is offered as a base too. Its __Packages. prefix is
    // dropped, so __Packages.game.Ball appears in the list as game.Ball.
    auto def = link->PropertyAs<clsPropertyLinkSymbol>();
    def->setESymbolType(SymbolTypeCode::Class);
    def->setSymbolName(QStringLiteral("__Packages.game.Ball"));
    ball->setblExport(true);
    // Makes Ball the symbol being edited in the main window, so that the rename also has to reach
    // the name shown there.
    main.m_editIndex = 1;
    answerModal([&](QDialog &d) {
        auto &dlg = dynamic_cast<frmPropertyClass &>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("クラスのプロパティ"));
        EXPECT_EQ(dlg.txtClassName()->text(), QStringLiteral("Ball"));
        EXPECT_EQ(dlg.cboExtends()->currentText(), QStringLiteral("MovieClip"));
        QStringList items;
        for (int i = 0; i < dlg.cboExtends()->count(); ++i)
            items << dlg.cboExtends()->itemText(i);
        // The edited class itself, Ball, is missing from the list, while game.Ball is a different
        // class and stays. MovieClip is there without any symbol of that name in the library.
        EXPECT_EQ(items, (QStringList{QStringLiteral("MovieClip"), QStringLiteral("Wall"), QStringLiteral("game.Ball")}));
        EXPECT_EQ(dlg.chkExport()->value(), TriCheckBox::Checked);
        saveShot(&dlg, QStringLiteral("frmPropertyClass"));
        retypeBox(dlg.txtClassName(), QStringLiteral("  Foo  "));
        dlg.cboExtends()->setEditText(QStringLiteral(" game.Base "));
        // Ball was exported, so one click takes the check off, and the flag must be false after
        // OK.
        clickCheck(dlg.chkExport());
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    });
    // The range takes in all three symbols, but a class is edited alone: the title above is the
    // one for a single class, and Wall is not touched.
    EXPECT_TRUE(RunSymbolPropertyCommand(main, main.mainWidget(), 1, 3));
    EXPECT_EQ(ball->PropertyAs<clsPropertyClass>()->className(), QStringLiteral("Foo"));
    EXPECT_EQ(ball->PropertyAs<clsPropertyClass>()->Extends(), QStringLiteral("game.Base"));
    EXPECT_FALSE(ball->blExport());
    EXPECT_EQ(ball->ID(), -5);
    EXPECT_TRUE(sink->entries.empty());
    EXPECT_EQ(main.m_editName, QStringLiteral("Foo extends game.Base"));
}

TEST_F(ClassDialog, RefusesNamesInUseBlankOrNoIdentifier)
{
    SymbolPtr ball = addClass(QStringLiteral("Ball"));
    addClass(QStringLiteral("Wall"));
    struct Case {
        QString name, base, message;
    } cases[] = {
        {QStringLiteral("MovieClip"), QString(), QStringLiteral("クラス名[MovieClip]は既に使用されています。")},
        {QStringLiteral("Wall"), QString(), QStringLiteral("クラス名[Wall]は既に使用されています。")},
        {QStringLiteral("   "), QString(), QStringLiteral("クラス名を設定して下さい。")},
        {QStringLiteral("my ball"), QString(), QStringLiteral("クラス名[my ball]はクラス名として使えません。")},
        {QStringLiteral("a;b()"), QString(), QStringLiteral("クラス名[a;b()]はクラス名として使えません。")},
        {QStringLiteral("9lives"), QString(), QStringLiteral("クラス名[9lives]はクラス名として使えません。")},
        {QStringLiteral("Ok"), QStringLiteral("Movie Clip{"), QStringLiteral("継承クラス名[Movie Clip{]はクラス名として使えません。")},
    };
    for (const Case &c : cases) {
        sink->entries.clear();
        // The hook only ever sets this flag, so it has to be cleared before each case, or a case
        // would pass on the result of the one before.
        stillOpen = false;
        EXPECT_FALSE(rename(1, c.name, c.base)) << qPrintable(c.name);
        // A refused OK leaves the dialog open. answerModal then notes that and closes it, which is
        // why rename comes back false.
        EXPECT_TRUE(stillOpen);
        ASSERT_EQ(sink->entries.size(), 1u) << qPrintable(c.name);
        // Only the start of the message is compared, so text after that first sentence does not
        // matter here.
        EXPECT_TRUE(sink->entries[0].text.startsWith(c.message)) << qPrintable(sink->entries[0].text);
        // In the last case the name Ok is fine and only the base is bad; the name must not be
        // stored alone, so the class is still Ball.
        EXPECT_EQ(ball->PropertyAs<clsPropertyClass>()->className(), QStringLiteral("Ball"));
    }
    // Keeping its own name and a dotted path are accepted.
    sink->entries.clear();
    // The class is skipped when names in use are searched, otherwise OK on an unchanged dialog
    // would be refused.
    EXPECT_TRUE(rename(1, QStringLiteral("Ball")));
    EXPECT_TRUE(rename(1, QStringLiteral("game.sub.Ball"), QStringLiteral("flash.Thing")));
    EXPECT_EQ(ball->PropertyAs<clsPropertyClass>()->className(), QStringLiteral("game.sub.Ball"));
    EXPECT_TRUE(sink->entries.empty());
}

// ---- sound ----

namespace {
// Replaces the shell with a recording one, so a browse takes its file from fileAnswers and no file
// dialog has to be answered.
class SoundDialog : public PropertyFixture {
protected:
    SoundDialog()
    {
        // The member initializer has built shell before this body runs, so it can be installed
        // here.
        m_previousShell = setShell(shell);
        SetFlgWaveDisp(true);
    }
    ~SoundDialog() override
    {
        setShell(m_previousShell);
        // Work files are removed after each test; a leftover file number 1 would upset the test
        // that expects none.
        RemoveSoundWorkFiles();
    }
    SymbolPtr addSound(qint32 id, const QString &file)
    {
        SymbolPtr s = addSymbol(SymbolTypeCode::Sound, id);
        // Only the path is set and nothing is read here, so a name such as old.mp3 needs no file
        // behind it.
        s->setFilePathName(file);
        return s;
    }
    static QString wav() { return QStringLiteral(VANTOR_TEST_DATA "/media/pcm16_mono_48k.wav"); }
    std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();

private:
    std::shared_ptr<Shell> m_previousShell;
};
} // namespace

TEST_F(SoundDialog, BrowseReadsTheFileAndOKMakesOneWaveWorkFile)
{
    SymbolPtr s = addSound(1, QStringLiteral("old.mp3"));
    // Kept for comparison, to see whether OK gave the symbol a new definition or wrote into the
    // old one.
    auto oldDefinition = s->PropertyDataPtr();
    // Fixes the numbering at a known start, so that one file made means number 1 is used and 2
    // comes next.
    setNextWavFileNum(1);
    shell->fileAnswers.push_back({wav()});
    answerModal([&](QDialog &d) {
        auto &dlg = dynamic_cast<frmPropertySound &>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("サウンドのプロパティ"));
        EXPECT_EQ(dlg.lblFileName()->text(), QStringLiteral("old.mp3"));
        QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
        EXPECT_TRUE(dlg.lblInfo()->text().startsWith(QStringLiteral("曲名        ："))) << qPrintable(dlg.lblInfo()->text());
        // The browse changes the label at once, before OK; the symbol itself changes only with OK.
        EXPECT_NE(dlg.lblFileName()->text(), QStringLiteral("old.mp3"));
        saveShot(&dlg, QStringLiteral("frmPropertySound"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    });
    EXPECT_TRUE(RunSymbolPropertyCommand(main, main.mainWidget(), 1, 1));
    EXPECT_NE(s->PropertyDataPtr(), oldDefinition);
    // Browse and OK together made one work file: the counter moved from 1 to 2, and the symbol
    // carries number 1.
    EXPECT_EQ(NextWavFileNum(), 2);
    EXPECT_TRUE(QFile::exists(SoundWorkFilePath(1)));
    EXPECT_EQ(s->PropertyAs<clsPropertySound>()->WavFileNum(), 1);
    ASSERT_EQ(shell->requests.size(), 1u);
}

namespace {
// A WAVE file of 32-bit samples: extensible PCM as sox writes it, or plain
// IEEE float.
QByteArray wave32(bool extensible)
{
    // Both kinds share these fields, so the two files have the same rate and sample size and
    // differ only in the format tag and what follows it.
    const QByteArray tail = QByteArray::fromHex("44ac0000" "10b10200" "0400" "2000");
    const QByteArray fmt = extensible
        ? QByteArray::fromHex("feff0100") + tail + QByteArray::fromHex("1600" "2000" "04000000"
                                                                          "0100000000001000800000aa00389b71")
        : QByteArray::fromHex("03000100") + tail;
    const QByteArray data(4 * 441, '\0');
    // Zeros are added by count because a plain literal would end at the first one. The chunk
    // length fits in one byte: fmt has 16 bytes for the float file and 40 for the extensible one.
    QByteArray body = "WAVEfmt " + QByteArray(1, char(fmt.size())) + QByteArray(3, '\0') + fmt + "data";
    // The length is written out low byte first: 0x06e4 is 1764, the 4 * 441 bytes of data. It has
    // to change along with the sample count.
    body += QByteArray::fromHex("e4060000") + data;
    const quint32 size = quint32(body.size());
    // The outer length counts what follows it, 1800 bytes for the float file and 1824 for the
    // extensible one. Only its low two bytes are filled in, so the body must stay below 65536
    // bytes.
    return "RIFF" + QByteArray(1, char(size & 0xFF)) + QByteArray(1, char(size >> 8)) + QByteArray(2, '\0') + body;
}
} // namespace

TEST_F(SoundDialog, ASoxWaveIsTakenAndAFloatOneIsRefusedWithOneMessage)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString tone = folder.filePath(QStringLiteral("tone.wav"));
    const QString floats = folder.filePath(QStringLiteral("float.wav"));
    for (const auto &[path, extensible] : {std::pair{tone, true}, std::pair{floats, false}}) {
        vantor::testing::writeTestFile(path, wave32(extensible));
    }
    SymbolPtr s = addSound(1, QStringLiteral("old.mp3"));
    // The answers are used in the order they are queued: the first browse gets the float file, the
    // second the extensible one.
    shell->fileAnswers.push_back({floats});
    shell->fileAnswers.push_back({tone});
    answerModal([&](QDialog &d) {
        auto &dlg = dynamic_cast<frmPropertySound &>(d);
        QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
        // A failing ASSERT leaves just this action and not the test; answerModal then closes the
        // dialog and the command returns as after a cancel.
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_TRUE(sink->entries[0].text.startsWith(floats + QStringLiteral("は、\r\n対応していないフォーマットのWaveファイルです。")))
            << qPrintable(sink->entries[0].text);
        EXPECT_EQ(dlg.lblFileName()->text(), QStringLiteral("old.mp3"));
        QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
        // Still one message in total: the second browse added none, and the refusal before it did
        // not stop the dialog from taking another file.
        EXPECT_EQ(sink->entries.size(), 1u);
        EXPECT_EQ(dlg.lblFileName()->text(), tone); // as a person reads it
        saveShot(&dlg, QStringLiteral("frmPropertySound_extensible_wave"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    });
    EXPECT_TRUE(RunSymbolPropertyCommand(main, main.mainWidget(), 1, 1));
    EXPECT_EQ(s->FilePathName(), toStoredPath(tone)); // as the project keeps it
    const auto sound = s->PropertyAs<clsPropertySound>();
    EXPECT_EQ(sound->eFormat(), 3);
    EXPECT_TRUE(sound->bl16Bits());
    EXPECT_EQ(sound->sampleRate(), 44100);
    // The file holds 32-bit samples, but the sound is described as 16-bit: 16 bits at 44100 a
    // second in one channel, 705600. The 441 samples are the 1764 data bytes divided by 4.
    EXPECT_EQ(sound->BitRate(), 16 * 44100);
    EXPECT_EQ(sound->SamplesCount(), 441);
}

TEST_F(SoundDialog, WaveformOffMakesNoWorkFileAndCancelKeepsTheOldFile)
{
    SymbolPtr s = addSound(1, QStringLiteral("old.mp3"));
    auto oldDefinition = s->PropertyDataPtr();
    setNextWavFileNum(1);
    shell->fileAnswers.push_back({wav()});
    answerModal([&](QDialog &d) {
        auto &dlg = dynamic_cast<frmPropertySound &>(d);
        QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
        QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
    });
    EXPECT_FALSE(RunSymbolPropertyCommand(main, main.mainWidget(), 1, 1));
    // The file was read while the dialog was open, but what was read stays with the dialog until
    // OK, so Cancel leaves both definition and path alone.
    EXPECT_EQ(s->PropertyDataPtr(), oldDefinition);
    EXPECT_EQ(s->FilePathName(), QStringLiteral("old.mp3"));

    // The first run used up its answer, so the second browse needs one of its own.
    shell->fileAnswers.push_back({wav()});
    answerModal([&](QDialog &d) {
        auto &dlg = dynamic_cast<frmPropertySound &>(d);
        QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
        clickCheck(dlg.chkWavRead()); // off
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    });
    EXPECT_TRUE(RunSymbolPropertyCommand(main, main.mainWidget(), 1, 1));
    // With the waveform switched off no number is taken: the counter stays at 1, no file 1 exists,
    // and the symbol's own number is 0.
    EXPECT_EQ(NextWavFileNum(), 1);
    EXPECT_FALSE(QFile::exists(SoundWorkFilePath(1)));
    EXPECT_FALSE(s->PropertyAs<clsPropertySound>()->blWavRead());
    EXPECT_EQ(s->PropertyAs<clsPropertySound>()->WavFileNum(), 0);
}

TEST_F(SoundDialog, AFileThatIsNoSoundIsRefused)
{
    SymbolPtr s = addSound(1, QStringLiteral("old.mp3"));
    shell->fileAnswers.push_back({QStringLiteral(VANTOR_TEST_DATA "/media/make_fixtures.sh")});
    answerModal([&](QDialog &d) {
        auto &dlg = dynamic_cast<frmPropertySound &>(d);
        QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
        EXPECT_EQ(dlg.lblFileName()->text(), QStringLiteral("old.mp3"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    });
    // A refused file does not spoil the dialog: OK still succeeds and the symbol keeps its old
    // path.
    EXPECT_TRUE(RunSymbolPropertyCommand(main, main.mainWidget(), 1, 1));
    // Asserted first, because back() on an empty list is undefined. Just the last message is
    // compared, so earlier ones would be allowed.
    ASSERT_FALSE(sink->entries.empty());
    EXPECT_EQ(sink->entries.back().text, QStringLiteral("ファイルの読み込みに失敗しました。"));
    EXPECT_EQ(sink->entries.back().title, QStringLiteral("読み込みエラー"));
    EXPECT_EQ(sink->entries.back().style, Msg::Critical);
    EXPECT_EQ(s->FilePathName(), QStringLiteral("old.mp3"));
}

TEST_F(SoundDialog, SeveralSymbolsShowGreyFlagsAndKeepDefinitionsOfTheirOwn)
{
    SymbolPtr a = addSound(1, wav());
    SymbolPtr b = addSound(2, wav());
    // The title marks the first symbol, so the info text shows whose definition the dialog
    // displays when several are selected.
    a->PropertyAs<clsPropertySound>()->setStrTitle(QStringLiteral("first"));
    b->PropertyAs<clsPropertySound>()->setblWavRead(false);
    a->setblExport(true);
    answerModal([&](QDialog &d) {
        auto &dlg = dynamic_cast<frmPropertySound &>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("サウンドのプロパティ-複数選択"));
        EXPECT_EQ(dlg.lblFileName()->text(), wav());
        EXPECT_TRUE(dlg.lblInfo()->text().contains(QStringLiteral("first")));
        // One symbol has the flag on and the other off, which the box shows as grey. OK on a grey
        // box must leave each symbol its own value, as checked below.
        EXPECT_EQ(dlg.chkWavRead()->value(), TriCheckBox::Grey);
        EXPECT_FALSE(dlg.txtID()->isEnabled());
        saveShot(&dlg, QStringLiteral("frmPropertySound-multi"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    });
    EXPECT_TRUE(RunSymbolPropertyCommand(main, main.mainWidget(), 1, 2));
    // Both symbols name the same file, yet OK must not make them share one definition, or a later
    // change to one would show in the other.
    EXPECT_NE(a->PropertyDataPtr(), b->PropertyDataPtr());
    EXPECT_TRUE(a->PropertyAs<clsPropertySound>()->blWavRead());
    EXPECT_FALSE(b->PropertyAs<clsPropertySound>()->blWavRead());
    EXPECT_TRUE(a->blExport());
    EXPECT_FALSE(b->blExport());

    // After a browse each gets its own copy of the new definition, one work file for all.
    setNextWavFileNum(1);
    shell->fileAnswers.push_back({wav()});
    answerModal([&](QDialog &d) {
        auto &dlg = dynamic_cast<frmPropertySound &>(d);
        QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
        clickCheck(dlg.chkWavRead()); // grey -> checked
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    });
    EXPECT_TRUE(RunSymbolPropertyCommand(main, main.mainWidget(), 1, 2));
    EXPECT_NE(a->PropertyDataPtr(), b->PropertyDataPtr());
    // The counter moved by one for two symbols: both definitions are separate objects that point
    // to the same work file, number 1.
    EXPECT_EQ(NextWavFileNum(), 2);
    EXPECT_EQ(a->PropertyAs<clsPropertySound>()->WavFileNum(), 1);
    EXPECT_EQ(b->PropertyAs<clsPropertySound>()->WavFileNum(), 1);
    EXPECT_TRUE(b->PropertyAs<clsPropertySound>()->blWavRead());
}

namespace {
// Adds nothing to the fixture; it gives the tabbing test a suite name of its own.
class PropertyDialogTabbing : public PropertyFixture {};
} // namespace

// The property dialog of each type with its ID box and one box of its own:
// Tab and Shift+Tab move on and back, the value is taken, a bad one refused.
TEST_F(PropertyDialogTabbing, XvfbTabAndShiftTabThroughEachDialogsNumberBoxes)
{
    if (!vantor::testing::onXcb())
        GTEST_SKIP() << "needs an X server";
    struct Row {
        qint32 type;
        // Each entry names a box, a value it must take and a value it must refuse.
        std::vector<vantor::testing::NumberBoxCase> boxes;
        const char *name;
    } const rows[] = {
        {SymbolTypeCode::Bitmap, {{"txtID", "77", "0"}}, "bitmap"},
        {SymbolTypeCode::Text, {{"txtSize", "20", "1"}, {"txtID", "77", "0"}}, "text"},
        {SymbolTypeCode::Movie, {{"txtID", "77", "0"}}, "movie"},
        {SymbolTypeCode::Vector, {{"txtID", "77", "0"}}, "vector"},
        {SymbolTypeCode::Koma, {{"txtID", "77", "0"}, {"txtFrames", "3", "0"}}, "frame sequence"},
        {SymbolTypeCode::Button, {{"txtID", "77", "0"}}, "button"},
    };
    qint32 id = 1;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Emptying the library puts the new symbol at position 1, the one handed to the command
        // below.
        main.project().colSymbol()->Clear();
        SymbolPtr s = addSymbol(r.type, id++);
        answerModal([&](QDialog &d) {
            vantor::testing::tabThroughNumberBoxes(d, r.boxes, *sink, r.name);
            // Closed by the action itself, so the values typed while tabbing are cancelled and the
            // dialog is not counted as left open.
            d.close();
        });
        RunSymbolPropertyCommand(main, main.mainWidget(), 1, 1);
        // Were no dialog shown for a type, the action and its checks would never run and the row
        // would pass unseen; the count of exactly one rules that out.
        EXPECT_EQ(shows, 1);
        // The hook only adds to the count, and refused values leave messages in the sink, so both
        // are reset for the next row.
        shows = 0;
        sink->entries.clear();
    }
}
