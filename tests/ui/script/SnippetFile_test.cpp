// The snippet file: which copy is read, the header check, names trimmed and
// kept unique, and a save that reads back unchanged.
#include "TestFiles.h"
#include "foundation/AppFolder.h"
#include "platform/MessageSink.h"
#include "platform/codepage.h"
#include "ui/script/SnippetFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

// Points the program folder at a temporary directory and records messages instead of showing them.
// The sink found before is kept and put back, so other tests in the same run are not affected.
class SnippetFileTest : public ::testing::Test {
protected:
    SnippetFileTest()
    {
        setProgramFolder(dir.path());
        previous = setMessageSink(messages);
    }
    ~SnippetFileTest() override
    {
        setMessageSink(previous);
        setProgramFolder(QString());
    }
    // Creates the folders on the way and writes the bytes as they are, so a test decides on the
    // line ends and the code page itself.
    void write(const QString &relative, const QByteArray &bytes)
    {
        QDir(dir.path()).mkpath(QFileInfo(dir.filePath(relative)).path());
        vantor::testing::writeTestFile(dir.filePath(relative), bytes);
    }
    QByteArray read(const QString &relative) { return vantor::testing::readTestFile(dir.filePath(relative)); }
    QTemporaryDir dir;
    std::shared_ptr<RecordingMessageSink> messages = std::make_shared<RecordingMessageSink>();
    std::shared_ptr<MessageSink> previous;
};

} // namespace

TEST_F(SnippetFileTest, TheUsersCopyWinsOverTheDefaultAndNamesAreTrimmedAndUnique)
{
    write(QStringLiteral("snippet/default/snippet.csv"), "SNP,0,8,1\r\ndefault,x\r\n");
    SnippetList list;
    ASSERT_TRUE(LoadSnippetFile(list));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.items()[0].name, QStringLiteral("default"));

    // The default file is still in place; that its entry is gone from the result shows that the
    // two copies are not merged.
    write(QStringLiteral("snippet/snippet.csv"),
          codepage::toAnsi(QStringLiteral("SNP,1,2,3\r\n  loop ,a\r\n, ignored\r\nafter,b\r\n")));
    ASSERT_TRUE(LoadSnippetFile(list));
    ASSERT_EQ(list.count(), 1); // the empty name ends the list
    EXPECT_EQ(list.items()[0].name, QStringLiteral("loop"));

    write(QStringLiteral("snippet/snippet.csv"),
          codepage::toAnsi(QStringLiteral("SNP\r\nplay,first\r\n   ,blank\r\nPLAY,second\r\nnoText\r\n 新規,x\r\n")));
    ASSERT_TRUE(LoadSnippetFile(list));
    ASSERT_EQ(list.count(), 3);
    // The lookup ignores letter case as well, so "Play" finds the entry stored as "play".
    EXPECT_EQ(*list.textOf(QStringLiteral("Play")), QStringLiteral("first"));
    EXPECT_EQ(*list.textOf(QStringLiteral("noText")), QString());
    EXPECT_EQ(list.items()[2].name, QStringLiteral("新規"));
    EXPECT_EQ(SnippetNames(), (QStringList{"play", "noText", "新規"}));
    EXPECT_TRUE(messages->entries.empty());
}

TEST_F(SnippetFileTest, AFileNotStartingWithSNPIsRefusedWithItsMessage)
{
    // The header is compared with its case, so "snp" fails although the rest of that file is well
    // formed. An empty file is refused in the same way.
    for (const QByteArray &bytes : {QByteArray("snp,0,8,1\r\na,b\r\n"), QByteArray("x\r\n"), QByteArray()}) {
        write(QStringLiteral("snippet/snippet.csv"), bytes);
        messages->entries.clear();
        SnippetList list;
        EXPECT_FALSE(LoadSnippetFile(list));
        EXPECT_EQ(list.count(), 0);
        ASSERT_EQ(messages->entries.size(), 1u) << bytes.constData();
        EXPECT_EQ(messages->entries[0].text, QStringLiteral("スニペットファイル読み込みエラー"));
        EXPECT_EQ(messages->entries[0].title, QStringLiteral("不正なファイル"));
        EXPECT_EQ(messages->entries[0].style, Msg::Exclamation);
    }
    // No file at all: the same message, unless the caller only looks things up.
    QFile::remove(dir.filePath(QStringLiteral("snippet/snippet.csv")));
    messages->entries.clear();
    SnippetList list;
    // The second argument keeps the message back; the return value still tells that nothing was
    // loaded.
    EXPECT_FALSE(LoadSnippetFile(list, true));
    EXPECT_TRUE(messages->entries.empty());
    EXPECT_FALSE(LoadSnippetFile(list));
    EXPECT_EQ(messages->entries.size(), 1u);
}

TEST_F(SnippetFileTest, ASavedFileReadsBackUnchangedWithTheVersionHeader)
{
    // The first text has a comma, quotes and line breaks, which must survive the file's quoting.
    // The NewSnippetEntry item is a list entry and no snippet, so it must not reach the file; an
    // empty text is kept.
    const std::vector<Snippet> snippets = {
        {QStringLiteral("handler"), QStringLiteral("on (release) {\r\n\ttrace(\"a, b\");\r\n}")},
        {NewSnippetEntry, QStringLiteral("never")},
        {QStringLiteral("empty"), QString()},
        {QStringLiteral("日本語"), QStringLiteral("// コメント")},
    };
    const QString path = SnippetUserFilePath();
    ASSERT_TRUE(SaveSnippetFile(snippets, path));
    const QByteArray bytes = read(QStringLiteral("snippet/snippet.csv"));
    EXPECT_TRUE(bytes.startsWith("SNP,0,8,1\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(codepage::fromAnsi(bytes).contains(QStringLiteral("新規")));
    SnippetList list;
    ASSERT_TRUE(LoadSnippetFile(list));
    // Four items go in and three come back. The dropped one was second, so the later ones move up
    // by one and "empty" is read at index 1.
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.items()[0].text, snippets[0].text);
    EXPECT_EQ(list.items()[1].text, QString());
    EXPECT_EQ(list.items()[2].name, QStringLiteral("日本語"));
    EXPECT_EQ(list.items()[2].text, QStringLiteral("// コメント"));
}

TEST(ShippedSnippets, TheDefaultFileHoldsTheFactorySnippets)
{
    setProgramFolder(QStringLiteral(VANTOR_TEST_DATA "/../../resources"));
    // Read only: the lookup never writes.
    SnippetList list;
    // The result is stored and the folder set back before the assertion. A failing ASSERT_TRUE
    // leaves the test at once, and there is no fixture here to restore the folder.
    const bool loaded = LoadSnippetFile(list, true);
    setProgramFolder(QString());
    ASSERT_TRUE(loaded);
    QStringList names;
    for (const Snippet &s : list.items())
        names << s.name;
    EXPECT_EQ(names, (QStringList{"stop", "play", "gotoAndPlay", "onRelease", "onEnterFrame"}));
    EXPECT_EQ(*list.textOf(QStringLiteral("onRelease")), QStringLiteral("on (release) {\r\n\t\r\n}"));
}
