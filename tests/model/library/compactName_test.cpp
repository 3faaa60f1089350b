// A definition's name kept in its own bytes where short, as a text where
// long: every kind reads back as it was set, through copies and changes.
#include "model/library/CompactName.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertyMovieEmp.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertySymbolFolder.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

const QString kNames[] = {
    QString(),
    QStringLiteral("a"),
    QStringLiteral("symbol1000000"),
    QStringLiteral("fifteen letters"),  // the most Latin-1 kept inline
    QStringLiteral("sixteen letters."), // one more: a text
    QStringLiteral("ボタン1"),
    QStringLiteral("七文字の名前。"),   // the most of any other kind kept inline
    QStringLiteral("八文字の名前です"), // one more: a text
    QStringLiteral("café \u00ff"),
    QStringLiteral("a much longer name of a symbol, far beyond any inline room at all"),
};

} // namespace

TEST(CompactNameTest, EveryNameReadsBackAsSetThroughCopiesAndChanges)
{
    for (const QString &first : kNames)
        for (const QString &second : kNames) {
            CompactName name;
            name = first;
            EXPECT_EQ(name.text(), first);
            EXPECT_EQ(name.isEmpty(), first.isEmpty());
            CompactName copy(name);
            name = second;
            EXPECT_EQ(name.text(), second) << first.toStdString() << " then " << second.toStdString();
            EXPECT_EQ(copy.text(), first);
            copy = name;
            EXPECT_EQ(copy.text(), second);
            const CompactName &same = copy;
            copy = same;
            EXPECT_EQ(copy.text(), second);
            name = name.text(); // its own text again
            EXPECT_EQ(name.text(), second);
        }
}

namespace {

template <typename Definition>
void expectNamed(const Definition &definition, QString (Definition::*name)() const, const QString &text)
{
    EXPECT_EQ((definition.*name)(), text);
    std::shared_ptr<SymbolDefinition> copy;
    definition.CopyTo(copy);
    EXPECT_EQ((static_cast<const Definition &>(*copy).*name)(), text);
}

} // namespace

TEST(CompactNameTest, TheCheapDefinitionsKeepTheirNamesAndDefaults)
{
    for (const QString &text : kNames) {
        clsPropertyKoma koma;
        clsPropertyMovieEmp movie;
        clsPropertySymbolFolder folder;
        clsPropertyButton button;
        clsPropertySprite sprite;
        koma.setKomaName(text);
        movie.setMovieName(text);
        folder.setFolderName(text);
        button.setButtonName(text);
        sprite.setSpriteName(text);
        // Each definition and a copy of it have the name.
        expectNamed(koma, &clsPropertyKoma::KomaName, text);
        expectNamed(movie, &clsPropertyMovieEmp::MovieName, text);
        expectNamed(folder, &clsPropertySymbolFolder::FolderName, text);
        expectNamed(button, &clsPropertyButton::ButtonName, text);
        expectNamed(sprite, &clsPropertySprite::SpriteName, text);
    }
    clsPropertyKoma koma;
    EXPECT_EQ(koma.DispCount(), 1);
    EXPECT_EQ(koma.Width(), 0);
    EXPECT_EQ(koma.height(), 0);
    koma.setDispCount(3);
    koma.setWidth(20);
    koma.setHeight(30);
    koma.setDispCount(1);
    EXPECT_EQ(koma.DispCount(), 1);
    EXPECT_EQ(koma.Width(), 20);
    EXPECT_EQ(koma.height(), 30);
    EXPECT_TRUE(koma.Komas()->isEmpty());
}
