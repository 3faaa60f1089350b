// The link symbol dialog: the notice of an old target version, the export
// scanner over movies written here (plain, compressed, damaged), the URL it
// forms, the OK checks in their order and the class kind.
#include "PropertyFixture.h"
#include "PropertyTestHelpers.h"

#include "foundation/AppFolder.h"
#include "foundation/Compression.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "platform/Shell.h"
#include "ui/controls/frmListBox.h"
#include "ui/properties/SwfExportNames.h"
#include "ui/properties/SymbolPropertyCommand.h"
#include "ui/properties/TriCheckBox.h"
#include "ui/properties/frmPropertyLinkSymbol.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtEndian>

using namespace vantor;

namespace {

// A two-byte little-endian value, the byte order of movie files: 579 becomes 43 02 in hex. The
// cast keeps the low 16 bits of v. The array gets its size first because qToLittleEndian writes
// through the raw pointer and cannot grow it.
QByteArray le16(int v)
{
    QByteArray b(2, 0);
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}
QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian<quint32>(v, b.data());
    return b;
}
// A tag record: the code in the upper ten bits of a short, the body length in the lower six, so
// code 9 with three bytes is 9 * 64 + 3 = 579. A length of 63 marks the long header, with the real
// length in the four bytes after it; bodies of 63 bytes or more must therefore take that form.
// longHeader forces it on a shorter body.
QByteArray tag(int code, const QByteArray &body, bool longHeader = false)
{
    if (longHeader || body.size() >= 63)
        return le16((code << 6) | 63) + le32(quint32(body.size())) + body;
    return le16((code << 6) | int(body.size())) + body;
}
// An export tag: the count, then an id and a zero-ended name per symbol, with ids from 1.
// lastWithoutZero drops just the final zero. The count stays and the tag length is taken from the
// shortened body, so {"a", "b"} still makes a well-framed tag in which only the reading of "b"
// runs out of bytes.
QByteArray exports(const QStringList &names, bool lastWithoutZero = false)
{
    QByteArray body = le16(int(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        body += le16(i + 1) + names[i].toUtf8();
        if (!(lastWithoutZero && i == names.size() - 1))
            body += '\0';
    }
    return tag(56, body);
}
// Something for the scanner to step over by its length, before or between export tags.
const QByteArray Background = tag(9, QByteArray("\xff\xff\xff", 3));
// Code 0 with an empty body, two zero bytes in the file, closes the tag list.
const QByteArray End = tag(0, QByteArray());

// A movie of the tags: an empty frame RECT, 12 fps, one frame.
QByteArray movie(const QByteArray &tags, bool compressed = false, int version = 8)
{
    // The single zero byte is a RECT whose fields are zero bits wide. The frame rate is 8.8 fixed
    // point, so 12 << 8 means 12.0, and the frame count follows it.
    const QByteArray afterHeader = QByteArray(1, '\0') + le16(12 << 8) + le16(1) + tags;
    // The length field counts the eight header bytes plus the unpacked rest, in the compressed
    // form too. For Background + End the rest is 5 + 5 + 2 = 12 bytes, so the field holds 20.
    const quint32 length = quint32(8 + afterHeader.size());
    if (!compressed)
        return QByteArray("FWS") + char(version) + le32(length) + afterHeader;
    // In a CWS movie the signature, version and length stay plain and only what follows is packed.
    // The packing works in place on a copy, after the length has been taken from the unpacked
    // bytes.
    QByteArray packed = afterHeader;
    CompressBytes(packed);
    return QByteArray("CWS") + char(version) + le32(length) + packed;
}

} // namespace

// Runs the scanner over movies built above and checks its result, the names and the error text
// together. Names read before the damage are kept: a length of 0x7fffffff after the export of "a"
// still yields "a".
TEST(SwfExportNames, ReadsTheExportTagsAndTellsWhereTheReaderBroke)
{
    struct Case {
        const char *what;
        QByteArray file;
        bool isMovie;
        QStringList names;
        // Not all damage is reported. A name without its zero, an impossible long length and a cut
        // tag header give an error text; a body 20 bytes long with 4 present, a missing end tag
        // and a file refused as no movie leave it empty.
        bool readerError; // "[source] description" is handed back
    } cases[] = {
        {"after other tags", movie(Background + exports({"hero", "enemy"}) + End), true, {"hero", "enemy"}, false},
        {"compressed", movie(Background + exports({"hero"}) + End, true), true, {"hero"}, false},
        {"long tag header before", movie(tag(9, QByteArray(3, 'x'), true) + exports({"a"}) + End), true, {"a"}, false},
        {"two export tags", movie(exports({"a"}) + Background + exports({"b"}) + End), true, {"a", "b"}, false},
        {"no exports", movie(Background + End), true, {}, false},
        {"nothing after the end tag", movie(End + exports({"late"})), true, {}, false},
        {"a name without its zero", movie(exports({"a", "b"}, true) + End), true, {"a"}, true},
        {"a length past the end", movie(exports({"a"}) + le16((9 << 6) | 63) + le32(0x7fffffff)), true, {"a"}, true},
        {"a body past the end", movie(exports({"a"}) + le16((9 << 6) | 20) + QByteArray(4, 'x')), true, {"a"}, false},
        {"a tag header cut short", movie(exports({"a"}) + QByteArray(1, '\x01')), true, {"a"}, true},
        {"no end tag", movie(exports({"a"})), true, {"a"}, false},
        {"not a movie", QByteArray("GIF89a and more bytes"), false, {}, false},
        {"compressed body that does not inflate", QByteArray("CWS\x08") + le32(100) + QByteArray(20, 'z'), false, {},
         false},
        {"cut in the header", QByteArray("FWS\x08\x10", 5), false, {}, false},
    };
    for (const Case &c : cases) {
        QStringList names;
        // The text starts out filled, so the cases without a reader error also prove that the call
        // clears what an earlier one left there.
        QString error = QStringLiteral("left over");
        EXPECT_EQ(ReadSwfExportNames(c.file, names, &error), c.isMovie) << c.what;
        EXPECT_EQ(names, c.names) << c.what;
        if (c.readerError) {
            EXPECT_TRUE(error.startsWith(QLatin1Char('['))) << c.what << ": " << error.toStdString();
            // An index above 1 requires at least one character between the brackets: "[] x" has
            // its "] " at index 1 and would fail.
            EXPECT_GT(error.indexOf(QStringLiteral("] ")), 1) << c.what;
            EXPECT_GT(error.size(), error.indexOf(QStringLiteral("] ")) + 2) << c.what << ": a description follows";
        } else {
            EXPECT_EQ(error, QString()) << c.what << ": " << error.toStdString();
        }
    }
}

// The base folder is passed with its closing backslash and both paths in stored form, with
// backslashes; the URL comes back with slashes. A file below the base starts with "./", one a
// folder higher with "../".
TEST(SwfExportNames, TheURLIsRelativeWithSlashesAndAFullPathKeepsItsRoot)
{
    QTemporaryDir dir;
    const QString folder = toStoredPath(dir.path()) + QLatin1Char('\\');
    QDir(dir.path()).mkpath(QStringLiteral("sub"));
    EXPECT_EQ(LinkSymbolURL(folder, folder + QStringLiteral("sub\\lib.swf")), QStringLiteral("./sub/lib.swf"));
    EXPECT_EQ(LinkSymbolURL(folder + QStringLiteral("sub\\"), folder + QStringLiteral("lib.swf")),
              QStringLiteral("../lib.swf"));
    // Another root: the path stays whole, its leading "/" included.
    EXPECT_EQ(LinkSymbolURL(QStringLiteral("C:\\work\\"), QStringLiteral("\\home\\me\\lib.swf")),
              QStringLiteral("/home/me/lib.swf"));
}

namespace {

// The link definition of a symbol. Callers use the result without a null check, so hand in only
// link symbols.
std::shared_ptr<clsPropertyLinkSymbol> link(const SymbolPtr &s) { return s->PropertyAs<clsPropertyLinkSymbol>(); }

// Opens the dialog on one link symbol in a project that lives in a temporary folder. A recording
// shell answers the file dialogs, so a test queues its files in shell->fileAnswers before it
// clicks Browse.
class LinkDialog : public PropertyFixture {
protected:
    LinkDialog()
    {
        // Swaps in the recording shell and keeps the one that was installed, for the destructor to
        // put back.
        m_previousShell = setShell(shell);
        // Version 8 keeps the notice about old targets away, so the sink starts empty in tests
        // that count messages.
        main.project().setSWFVersion(8);
        // The URLs that Browse forms are relative to the folder of this path; the project file
        // itself is not written.
        main.project().setProjectPath(toStoredPath(dir.path()) + QStringLiteral("\\game.vpj"));
        symbol = addSymbol(SymbolTypeCode::LinkSymbol, 3);
    }
    // The shell and the project path outlive a single test, so both are reset here. This body runs
    // before the members go, thus while the temporary folder still exists.
    ~LinkDialog() override
    {
        setShell(m_previousShell);
        main.project().setProjectPath(QString());
    }
    // Writes the bytes under the temporary folder, making the folders in between, and returns the
    // full path. The file closes when f goes out of scope, so the content is on disk before the
    // dialog reads it.
    QString writeMovie(const QString &relative, const QByteArray &bytes)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // The link dialog runs action; the pick list (when it opens) picks row.
    bool open(const std::function<void(frmPropertyLinkSymbol &)> &action, int pickRow = 0)
    {
        // The same handler serves both dialogs: Browse opens the pick list while action is still
        // running on the link dialog, and the handler is entered a second time. The pick list must
        // be tested for first, because the reference cast below throws on another dialog type.
        answerModal([&, pickRow](QDialog &d) {
            if (auto *pick = dynamic_cast<frmListBox *>(&d)) {
                // Caption, size and rows are copied to the fixture, since the tests look at them
                // after the list has closed.
                pickCaption = pick->windowTitle();
                pickSize = pick->size();
                for (int i = 0; i < pick->List1()->count(); ++i)
                    offered << pick->List1()->item(i)->text();
                EXPECT_TRUE(vantor::testing::clickListRow(pick->List1(), pickRow));
                QTest::mouseClick(pick->cmdOK(), Qt::LeftButton);
                return;
            }
            action(dynamic_cast<frmPropertyLinkSymbol &>(d));
        });
        // The two numbers are row positions in the library and not IDs: the symbol has ID 3 but is
        // the first row. The result is true after OK and false after Cancel.
        return RunSymbolPropertyCommand(main, main.mainWidget(), 1, 1);
    }

    QTemporaryDir dir;
    // Held by its own type as well, so that tests can queue answers and count the requests.
    std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();
    SymbolPtr symbol;
    QString pickCaption;
    QSize pickSize;
    // Stays empty when no pick list opened, which is how the tests tell that a movie offered
    // nothing.
    QStringList offered;

private:
    std::shared_ptr<Shell> m_previousShell;
};

} // namespace

// Version 4 is just below the first one that knows link symbols. The notice is in the sink by the
// time action runs, and the dialog stays open and usable after it.
TEST_F(LinkDialog, AnOldTargetVersionIsToldAtOpening)
{
    main.project().setSWFVersion(4);
    EXPECT_FALSE(open([&](frmPropertyLinkSymbol &dlg) {
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_EQ(sink->entries[0].text, QStringLiteral("リンクシンボルはSWF5以降の機能です。\r\nSWF4では使用できません。\r\n"
                                                          "SWFファイル生成時に参照されません。"));
        EXPECT_TRUE(dlg.isVisible());
        QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
    }));
}

// The whole path of a successful Browse: the file answer, the scan of a compressed movie, the pick
// list, then name and URL in the boxes and, after OK, in the definition. Rows count from 0, so row
// 1 picks "enemy".
TEST_F(LinkDialog, BrowseOffersTheExportedNamesAndFormsTheRelativeURL)
{
    shell->fileAnswers.push_back({writeMovie(QStringLiteral("sub/lib.swf"),
                                             movie(Background + exports({"hero", "enemy"}) + End, true))});
    EXPECT_TRUE(open(
        [&](frmPropertyLinkSymbol &dlg) {
            EXPECT_EQ(dlg.windowTitle(), QStringLiteral("リンクシンボルのプロパティ"));
            EXPECT_TRUE(dlg.optType(0)->isChecked());
            QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
            EXPECT_EQ(dlg.txtSymbolName()->text(), QStringLiteral("enemy"));
            EXPECT_EQ(dlg.txtURL()->text(), QStringLiteral("./sub/lib.swf"));
            retypeBox(dlg.txtWidth(), QStringLiteral("40"));
            retypeBox(dlg.txtHeight(), QStringLiteral("30"));
            saveShot(&dlg, QStringLiteral("frmPropertyLinkSymbol"));
            QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
        },
        1));
    EXPECT_EQ(pickCaption, QStringLiteral("識別子選択"));
    // The pick list opens at its own size, not shrunk to a sliver.
    EXPECT_EQ(pickSize, QSize(240, 300));
    EXPECT_EQ(offered, (QStringList{"hero", "enemy"}));
    ASSERT_EQ(shell->requests.size(), 1u);
    EXPECT_EQ(link(symbol)->SymbolName(), QStringLiteral("enemy"));
    EXPECT_EQ(link(symbol)->URL(), QStringLiteral("./sub/lib.swf"));
    // Kind 0, ticked at opening and left alone, is stored as Bitmap.
    EXPECT_EQ(link(symbol)->eSymbolType(), SymbolTypeCode::Bitmap);
    EXPECT_TRUE(link(symbol)->objPropertyData());
    EXPECT_EQ(link(symbol)->Width(), 40);
    EXPECT_EQ(link(symbol)->height(), 30);
    EXPECT_EQ(symbol->ID(), 3);
}

// Three clicks on Browse use up the three queued files in order. A movie without exports gets a
// message, a file that is no movie passes in silence, and a path where no file was written gives
// the load failure.
TEST_F(LinkDialog, MoviesWithoutExportsOrDamagedAreToldOrPassedOver)
{
    shell->fileAnswers.push_back({writeMovie(QStringLiteral("plain.swf"), movie(Background + End))});
    shell->fileAnswers.push_back({writeMovie(QStringLiteral("junk.swf"), QByteArray("not a movie"))});
    shell->fileAnswers.push_back({dir.filePath(QStringLiteral("missing.swf"))});
    EXPECT_FALSE(open([&](frmPropertyLinkSymbol &dlg) {
        QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_EQ(sink->entries[0].text, QStringLiteral("書き出しされているシンボルが見つかりません。"));
        QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
        // Still one entry: the second file added no message.
        EXPECT_EQ(sink->entries.size(), 1u);
        QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
        ASSERT_EQ(sink->entries.size(), 2u);
        EXPECT_EQ(sink->entries[1].text, QStringLiteral("読み込みに失敗しました。"));
        EXPECT_EQ(sink->entries[1].title, QStringLiteral("ファイル読み込み"));
        EXPECT_TRUE(dlg.txtSymbolName()->text().isEmpty());
        QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
    }));
    EXPECT_TRUE(offered.isEmpty());
}

TEST_F(LinkDialog, ADamagedExportNameIsToldAsTheReaderSaysItThenTheNoExportsMessage)
{
    // The only exported name lacks its ending zero.
    shell->fileAnswers.push_back({writeMovie(QStringLiteral("broken.swf"), movie(exports({"lost"}, true) + End))});
    EXPECT_FALSE(open([&](frmPropertyLinkSymbol &dlg) {
        QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
        // Both messages come from one click: the reader's own text first, then the usual one,
        // because no name was left to offer.
        ASSERT_EQ(sink->entries.size(), 2u);
        EXPECT_EQ(sink->entries[0].text, QStringLiteral("[GetString] SWFデータが途中で終わっています。"));
        EXPECT_EQ(sink->entries[0].style & Msg::Exclamation, 0) << "a plain box";
        EXPECT_EQ(sink->entries[1].text, QStringLiteral("書き出しされているシンボルが見つかりません。"));
        QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
    }));
    EXPECT_TRUE(offered.isEmpty());
}

// The three steps are each refused for one reason, and a refusal leaves the dialog open with the
// focus in the box to correct.
TEST_F(LinkDialog, OKChecksIdentifierThenURLThenTheReservedName)
{
    EXPECT_TRUE(open([&](frmPropertyLinkSymbol &dlg) {
        struct Step {
            QString name, url, message;
            QWidget *focus;
        } steps[] = {
            {QString(), QStringLiteral("a.swf"), QStringLiteral("シンボル読み込み用の識別子を設定して下さい。"),
             dlg.txtSymbolName()},
            {QStringLiteral("hero"), QString(), QStringLiteral("シンボル読み込み元のURLを設定して下さい。"), dlg.txtURL()},
            {QStringLiteral("hero"), QStringLiteral("_PREVIEW.SWF"),
             QStringLiteral("「_PREVIEW.SWF」は予約されています。\r\n別のURLを設定して下さい。"), dlg.txtURL()},
        };
        for (const Step &s : steps) {
            // Cleared for each step, so that entries[0] is the message of this click.
            sink->entries.clear();
            retypeBox(dlg.txtSymbolName(), s.name);
            retypeBox(dlg.txtURL(), s.url);
            QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
            EXPECT_TRUE(dlg.isVisible());
            ASSERT_EQ(sink->entries.size(), 1u);
            EXPECT_EQ(sink->entries[0].text, s.message);
            EXPECT_EQ(dlg.focusWidget(), s.focus) << qPrintable(s.message);
        }
        // None of the three refusals has written to the definition.
        EXPECT_FALSE(link(symbol)->objPropertyData());
        // With a folder in front the name passes. The identifier "hero" is still in its box from
        // the last step.
        retypeBox(dlg.txtURL(), QStringLiteral("lib/_preview.swf"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_EQ(link(symbol)->URL(), QStringLiteral("lib/_preview.swf"));
}

TEST_F(LinkDialog, TheClassKindHidesIDAndSizeAndIsFixedAfterOK)
{
    EXPECT_TRUE(open([&](frmPropertyLinkSymbol &dlg) {
        EXPECT_TRUE(dlg.picFraSize()->isVisible());
        // The click goes six pixels from the left edge, onto the round mark, instead of the
        // widget's centre that mouseClick takes by default. Kind 4 hides the size but keeps the
        // ID.
        QTest::mouseClick(dlg.optType(4), Qt::LeftButton, {}, QPoint(6, dlg.optType(4)->height() / 2));
        EXPECT_FALSE(dlg.picFraSize()->isVisible());
        EXPECT_TRUE(dlg.txtID()->isVisible());
        // Kind 5 is the class kind, which hides the ID box and its label too.
        QTest::mouseClick(dlg.optType(5), Qt::LeftButton, {}, QPoint(6, dlg.optType(5)->height() / 2));
        EXPECT_FALSE(dlg.txtID()->isVisible());
        EXPECT_FALSE(dlg.lblID()->isVisible());
        retypeBox(dlg.txtSymbolName(), QStringLiteral("__Packages.game.Ball"));
        retypeBox(dlg.txtURL(), QStringLiteral("classes.swf"));
        QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }));
    EXPECT_EQ(link(symbol)->eSymbolType(), SymbolTypeCode::Class);
    // The class kind's ID survives the caller's duplicate check.
    EXPECT_EQ(symbol->ID(), -5);

    // Opened again, the dialog has to reach the same state from the stored kind, without a click.
    // The six kind buttons are now locked.
    EXPECT_FALSE(open([&](frmPropertyLinkSymbol &dlg) {
        EXPECT_TRUE(dlg.optType(5)->isChecked());
        for (int i = 0; i < 6; ++i)
            EXPECT_FALSE(dlg.optType(i)->isEnabled()) << i;
        EXPECT_FALSE(dlg.txtID()->isVisible());
        EXPECT_FALSE(dlg.picFraSize()->isVisible());
        EXPECT_EQ(dlg.txtSymbolName()->text(), QStringLiteral("__Packages.game.Ball"));
        saveShot(&dlg, QStringLiteral("frmPropertyLinkSymbol-class"));
        QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
    }));
}
