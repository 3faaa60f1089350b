// The information line builders, the folder tooltip tree, and the defaults
// of symbols created from the add menu.
#include "ui/library/LibraryFixture.h"

#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertyMovieEmp.h"
#include "model/library/clsPropertyText.h"
#include "project/ProjectState.h"
#include "ui/library/SymbolCreation.h"
#include "ui/library/SymbolInfoText.h"

namespace vantor::testing {
namespace {

TEST(SymbolInfoText, SoundAndVideoLines)
{
    EXPECT_EQ(SoundInfoLine(QStringLiteral("MP3"), QStringLiteral("Song"), 0, 44100, false, 12),
              QStringLiteral("MP3 「曲名：Song」\r\n [VBR 44100Hz Mono 12秒]"));
    EXPECT_EQ(SoundInfoLine(QStringLiteral("MP3"), QString(), 128000, 22050, true, 3),
              QStringLiteral("MP3 「曲名：」\r\n [128000bps 22050Hz Stereo 3秒]"));
    EXPECT_EQ(MovieInfoLine(320, 240, 65500, 29.97f, 12.0f),
              QStringLiteral("幅：320 高さ：240 再生時間：1m 5.500s\r\n 必要フレーム数：1964 [29.97fps] (786 [12fps])]"));
    EXPECT_EQ(MovieInfoLine(16, 16, 12345, 30.0f, 30.0f),
              QStringLiteral("幅：16 高さ：16 再生時間：12.345s\r\n 必要フレーム数：371 [30fps] (371 [30fps])]"));
}

TEST(SymbolInfoText, TextWithoutSizeAndSprite)
{
    ProjectState project;
    clsSymbolData text;
    text.setEType(SymbolTypeCode::Text);
    text.PropertyAs<clsPropertyText>()->setFontName(QStringLiteral("Sans"));
    EXPECT_EQ(SymbolInfoLine(text, project), QStringLiteral("Sans (幅：- 高さ：-)"));
    auto sprite = newSprite(QStringLiteral("s"), 1);
    sprite->setLinkClassName(QStringLiteral("<Hero>"));
    EXPECT_EQ(SymbolInfoLine(*sprite, project), QStringLiteral("幅：100 高さ：50\r\nクラス：<Hero>"));
}

TEST(SymbolInfoText, FolderTipListsSixteenMembersAndCutsSeventeen)
{
    for (const int n : {16, 17}) {
        SymbolCollection symbols;
        auto folder = newFolder(QStringLiteral("F"));
        put(symbols, folder);
        for (int i = 0; i < n; ++i)
            put(symbols, newSprite(QStringLiteral("s%1").arg(i), i + 1), folder);
        const QStringList lines = SymbolHoverText(symbols, 1).split(QStringLiteral("\r\n"));
        const QString type = symbols.Item(2)->TypeTextEx() + QStringLiteral("：");
        if (n == 16) {
            ASSERT_EQ(lines.size(), 17);
            EXPECT_EQ(lines[15], QStringLiteral(" ├") + type + QStringLiteral("s14"));
            EXPECT_EQ(lines[16], QStringLiteral(" └") + type + QStringLiteral("s15"));
        } else {
            ASSERT_EQ(lines.size(), 17);
            EXPECT_EQ(lines[15], QStringLiteral(" ├") + type + QStringLiteral("s14"));
            EXPECT_EQ(lines[16], QStringLiteral(" └ …"));
        }
    }
    // A subfolder is one line; an empty folder is its own line alone.
    SymbolCollection symbols;
    auto outer = newFolder(QStringLiteral("O")), inner = newFolder(QStringLiteral("I")), empty = newFolder(QStringLiteral("E"));
    put(symbols, outer);
    put(symbols, inner, outer);
    put(symbols, newSprite(QStringLiteral("deep"), 1), inner);
    put(symbols, empty);
    EXPECT_EQ(SymbolHoverText(symbols, 1).split(QStringLiteral("\r\n")).size(), 2);
    EXPECT_EQ(SymbolHoverText(symbols, 4).split(QStringLiteral("\r\n")).size(), 1);
}

TEST(SymbolCreation, DefaultsOfTheAddMenu)
{
    ProjectState project;
    project.setMainWidth(400);
    project.setMainHeight(300);
    auto first = NewLibrarySymbol(project, SymbolTypeCode::Button);
    put(*project.colSymbol(), first);
    auto second = NewLibrarySymbol(project, SymbolTypeCode::Button);
    EXPECT_EQ(first->PropertyAs<clsPropertyButton>()->ButtonName(), QStringLiteral("ボタン1"));
    EXPECT_EQ(second->PropertyAs<clsPropertyButton>()->ButtonName(), QStringLiteral("ボタン2"));
    EXPECT_EQ(first->ID(), 1);
    EXPECT_EQ(second->ID(), 2);

    auto movie = NewLibrarySymbol(project, SymbolTypeCode::MovieEmpty);
    EXPECT_EQ(movie->PropertyAs<clsPropertyMovieEmp>()->Width(), 160);
    EXPECT_EQ(movie->PropertyAs<clsPropertyMovieEmp>()->height(), 120);
    auto cls = NewLibrarySymbol(project, SymbolTypeCode::Class);
    EXPECT_EQ(cls->ID(), -5);
    EXPECT_TRUE(cls->blExport());
    auto sprite = NewLibrarySymbol(project, SymbolTypeCode::Sprite);
    EXPECT_EQ(sprite->PropertyData()->Width(), 400);
    EXPECT_EQ(sprite->PropertyData()->height(), 300);
    EXPECT_EQ(NewLibrarySymbol(project, SymbolTypeCode::Bitmap), nullptr);
}

TEST(SymbolInfoText, TheTipNamesMediaFilesByTheirHostPath)
{
    SymbolCollection symbols;
    auto folder = newFolder(QStringLiteral("F"));
    put(symbols, folder);
    auto sound = newOfType(SymbolTypeCode::Sound, 1);
    sound->setFilePathName(QStringLiteral("\\tmp\\work\\tone.wav"));
    put(symbols, sound, folder);
    const QStringList lines = SymbolHoverText(symbols, 1).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("：/tmp/work/tone.wav"))) << qPrintable(lines[1]);
    EXPECT_EQ(sound->FilePathName(), QStringLiteral("\\tmp\\work\\tone.wav"));
}

} // namespace
} // namespace vantor::testing
