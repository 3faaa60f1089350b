// A text symbol read from a project is laid out with its font when its size
// is first asked for, not while the file is read: whenever it is asked (or
// saved, copied or changed first), the size is the one laying it out at the
// opening gives, and a saved project holds the same bytes.
#include "ProjectFixture.h"

#include "model/library/clsFontAdmin.h"
#include "project/ProjectSymbolServices.h"

#include <functional>

using namespace vantor;
using namespace vantor::test;

namespace {

class TextSizeOnOpenTest : public ProjectTest {
protected:
    // A library of texts whose records hold a size no layout gives (1 x 1):
    // static ones of one and of two lines, a dynamic one, one of a larger
    // size with spacing, one that does not size itself, and one laid along
    // a shape; a frame sequence of the second text before it and another
    // after it.
    QString savedTexts()
    {
        ProjectState project;
        auto shape = addSymbol(project, SymbolTypeCode::Vector, 1, path(QStringLiteral("shape.svg")));
        writeFile(shape->FilePathName(), "<svg/>");
        auto before = addSymbol(project, SymbolTypeCode::Koma, 2);
        const auto text = [&](qint32 id, const QString &initial) {
            auto symbol = addSymbol(project, SymbolTypeCode::Text, id);
            auto t = symbol->PropertyAs<clsPropertyText>();
            t->setInitialText(initial);
            t->setFontSize(12);
            t->setWidth(1);
            t->setHeight(1);
            return symbol;
        };
        text(3, QStringLiteral("one line"));
        auto twoLines = text(4, QStringLiteral("two\r\nlines"));
        text(5, QStringLiteral("dynamic"))->PropertyAs<clsPropertyText>()->setblDynamic(true);
        auto spaced = text(6, QStringLiteral("spaced"))->PropertyAs<clsPropertyText>();
        spaced->setFontSize(30);
        spaced->setFontCharSpace(2.5f);
        spaced->setFontLeading(3);
        text(7, QStringLiteral("fixed"))->PropertyAs<clsPropertyText>()->setblAutoSize(false);
        auto fitted = text(8, QStringLiteral("along"))->PropertyAs<clsPropertyText>();
        fitted->setFitShapeSymbol(shape);
        fitted->setFitShapeScaleX(2);
        auto after = addSymbol(project, SymbolTypeCode::Koma, 9);
        before->PropertyAs<clsPropertyKoma>()->Komas()->Add(twoLines);
        after->PropertyAs<clsPropertyKoma>()->Komas()->Add(twoLines);
        const QString file = path(QStringLiteral("texts.vpj"));
        EXPECT_TRUE(SaveProjectFile(project, file));
        return file;
    }

    std::unique_ptr<ProjectState> opened(const QString &file)
    {
        auto project = std::make_unique<ProjectState>();
        EXPECT_TRUE(LoadProjectFile(*project, file)) << messages().join("|").toStdString();
        return project;
    }

    static std::shared_ptr<clsPropertyText> textAt(const ProjectState &project, qint32 position)
    {
        return AsSymbolData(project.colSymbol()->Item(position))->PropertyAs<clsPropertyText>();
    }

    // The size laying the text out now gives, with fonts of its own: a
    // text of the same settings whose size is set at once.
    static std::pair<qint32, qint32> laidOut(const ProjectState &project, const clsPropertyText &text)
    {
        clsFontAdmin fonts;
        fonts.setblSJis(project.SWFVersion() < 5);
        clsPropertyText same;
        same.setFontName(text.FontName());
        same.setInitialText(text.InitialText());
        same.setFontSize(text.FontSize());
        same.setFontCharSpace(text.FontCharSpace());
        same.setFontLeading(text.FontLeading());
        same.setblDynamic(text.blDynamic());
        same.setblAutoSize(text.blAutoSize());
        same.setWidth(1);
        same.setHeight(1);
        fonts.SetOutLine(same);
        SetTextSize(fonts, same);
        return {same.Width(), same.height()};
    }

    static constexpr qint32 kFirstText = 3, kTwoLines = 4, kLastLaidOut = 6, kFixed = 7, kFitted = 8;
};

} // namespace

TEST_F(TextSizeOnOpenTest, ATextIsLaidOutWithItsFontWhenItsSizeIsFirstAsked)
{
    const auto project = opened(savedTexts());
    for (qint32 i = kFirstText; i <= kLastLaidOut; ++i) {
        SCOPED_TRACE(i);
        const auto text = textAt(*project, i);
        // (the two lines' size was asked by the sequence after them)
        EXPECT_EQ(text->SizeIsPending(), i != kTwoLines);
        const auto expected = laidOut(*project, *text);
        EXPECT_EQ(text->Width(), expected.first);
        EXPECT_EQ(text->height(), expected.second);
        EXPECT_FALSE(text->SizeIsPending());
        EXPECT_NE(expected, std::pair(1, 1)); // the layout gave the size, not the record
    }
    // Asked through the definition every window reads.
    const SymbolDefinition &definition = *textAt(*project, kFirstText);
    EXPECT_EQ(definition.Width(), textAt(*project, kFirstText)->Width());

    // A text that keeps its size keeps the record's; one along a shape takes
    // the shape's (scaled) at once.
    EXPECT_EQ(textAt(*project, kFixed)->Width(), 1);
    EXPECT_EQ(textAt(*project, kFixed)->height(), 1);
    const auto fitted = textAt(*project, kFitted);
    EXPECT_FALSE(fitted->SizeIsPending());
    EXPECT_EQ(fitted->Width(), 80); // the loader's 40 x 30, twice as wide
    EXPECT_EQ(fitted->height(), 30);
}

TEST_F(TextSizeOnOpenTest, AFrameSequenceTakesTheTextsSizeAsTheOpeningGaveItInLibraryOrder)
{
    // The sequence before the text reads the record's size, the one after
    // it the laid-out one, as when every text was laid out in its turn.
    const auto project = opened(savedTexts());
    const auto koma = [&](qint32 position) {
        return AsSymbolData(project->colSymbol()->Item(position))->PropertyAs<clsPropertyKoma>();
    };
    EXPECT_EQ(koma(2)->Width(), 1);
    EXPECT_EQ(koma(2)->height(), 1);
    const auto expected = laidOut(*project, *textAt(*project, kTwoLines));
    EXPECT_EQ(koma(9)->Width(), expected.first);
    EXPECT_EQ(koma(9)->height(), expected.second);
}

TEST_F(TextSizeOnOpenTest, AProjectSavedBeforeAnySizeIsAskedHoldsTheLaidOutSizes)
{
    const QString file = savedTexts();
    const auto asked = opened(file);
    for (qint32 i = kFirstText; i <= kFitted; ++i)
        (void)textAt(*asked, i)->Width();
    const QByteArray expected = saved(*asked, QStringLiteral("asked.vpj"));

    const auto unasked = opened(file);
    EXPECT_EQ(saved(*unasked, QStringLiteral("unasked.vpj")), expected);
    for (qint32 i = kFirstText; i <= kFitted; ++i)
        EXPECT_FALSE(textAt(*unasked, i)->SizeIsPending()) << i;
    // And the file opens to the same bytes again.
    const auto again = opened(path(QStringLiteral("unasked.vpj")));
    EXPECT_EQ(saved(*again, QStringLiteral("again.vpj")), expected);
}

TEST_F(TextSizeOnOpenTest, ASettingChangedOrCopiedBeforeTheSizeIsAskedKeepsTheSizeOfTheOpening)
{
    const QString file = savedTexts();
    const auto reference = opened(file);
    const auto sizeOf = [](const clsPropertyText &t) { return std::pair(t.Width(), t.height()); };
    const auto openingSize = sizeOf(*textAt(*reference, kFirstText));

    // Each setting that a layout reads, changed before the size is asked.
    const std::vector<std::function<void(clsPropertyText &)>> changes = {
        [](clsPropertyText &t) { t.setFontSize(40); },
        [](clsPropertyText &t) { t.setInitialText(QStringLiteral("a much longer text than before")); },
        [](clsPropertyText &t) { t.setFontName(QStringLiteral("_sans")); },
        [](clsPropertyText &t) { t.setblAutoSize(false); },
        [](clsPropertyText &t) { t.setFontCharSpace(9); },
        [](clsPropertyText &t) { t.setblDynamic(true); },
    };
    for (std::size_t c = 0; c < changes.size(); ++c) {
        SCOPED_TRACE(c);
        const auto project = opened(file);
        const auto text = textAt(*project, kFirstText);
        changes[c](*text);
        EXPECT_EQ(sizeOf(*text), openingSize);
    }

    // A copy made before takes the size of the opening too, and so does
    // the text it was copied from.
    const auto project = opened(file);
    const auto text = textAt(*project, kFirstText);
    std::shared_ptr<SymbolDefinition> copy;
    text->CopyTo(copy);
    EXPECT_EQ(sizeOf(*std::static_pointer_cast<clsPropertyText>(copy)), openingSize);
    EXPECT_EQ(sizeOf(*text), openingSize);
    // A size set outright is the one set.
    const auto set = opened(file);
    textAt(*set, kFirstText)->setWidth(321);
    EXPECT_EQ(textAt(*set, kFirstText)->Width(), 321);
    EXPECT_EQ(textAt(*set, kFirstText)->height(), openingSize.second);
}

TEST_F(TextSizeOnOpenTest, TextsAndFacesRepeatedOrNotReadBackAsWritten)
{
    // Runs of equal texts and faces, empty ones, quoted ones and ones of
    // Japanese characters, each read back as it was written.
    const QStringList texts{QStringLiteral("a"),       QStringLiteral("a"),     QStringLiteral("b"),
                            QString(),                 QString(),               QStringLiteral("x,\"y\""),
                            QStringLiteral("x,\"y\""), QStringLiteral("日本語"), QStringLiteral("日本語"),
                            QStringLiteral("a")};
    const QStringList faces{QStringLiteral("_sans"),  QStringLiteral("_sans"),  QStringLiteral("_serif"),
                            QStringLiteral("_serif"), QStringLiteral("_ゴシック"), QStringLiteral("_ゴシック"),
                            QStringLiteral("_sans"),  QStringLiteral("_a,b"),   QStringLiteral("_a,b"),
                            QStringLiteral("_sans")};
    ProjectState project;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto t = addSymbol(project, SymbolTypeCode::Text, qint32(i + 1))->PropertyAs<clsPropertyText>();
        t->setInitialText(texts[i]);
        t->setFontName(faces[i]);
    }
    const QString file = path(QStringLiteral("repeated.vpj"));
    ASSERT_TRUE(SaveProjectFile(project, file));
    // Twice, so that the second reading follows a first one of the same cells.
    for (int reading = 0; reading < 2; ++reading) {
        const auto back = opened(file);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(textAt(*back, qint32(i + 1))->InitialText(), texts[i]) << i;
            EXPECT_EQ(textAt(*back, qint32(i + 1))->FontName(), faces[i]) << i;
        }
    }
}
