// Text effects compiled end to end: a text with an in, a loop and an out
// effect becomes letter texts, letter sprites, loop sprites, a wrapper and
// effect sprites, defined into the top-level movie in their order, with the
// timelines the templates of the program folder give them.
#include "AuthoringFixture.h"
#include "EffectFixture.h"

#include "authoring/TextEffect.h"
#include "import/vector/clsVectorData.h"
#include "model/library/clsPropertyVector.h"
#include "swf/SWFReader.h"
#include "model/timeline/clsObjEffectHolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <sstream>

using namespace vantor;
using namespace vantor::authoringtest;
using namespace vantor::effecttest;
using namespace vantor::swftest;

namespace {

// The tags of a movie or sprite body as text: definitions with their ID,
// placements with depth and character, sprites with their own tags.
std::string describe(const std::vector<Tag> &tags, int version);

std::string describeTag(const Tag &t, int version)
{
    std::ostringstream os;
    SWFReader r(t.body);
    switch (t.code) {
    case 1:
        return "|";
    case 39: {
        const int id = int(r.GetUI(2));
        const int frames = int(r.GetUI(2));
        os << "Sprite" << id << "/" << frames << "[";
        os << describe(readTags(r), version) << "]";
        return os.str();
    }
    case 26: {
        const Placed p = decodePlace(t, version);
        os << "P" << p.depth;
        if (p.id >= 0)
            os << "=" << p.id;
        if (p.flags & 0x04)
            os << "@" << p.matrix.TranslateX << "," << p.matrix.TranslateY;
        if (p.clipRecords > 0)
            os << "+clip";
        return os.str();
    }
    case 28:
        os << "R" << r.GetUI(2);
        return os.str();
    case 12:
        return "Action";
    case 48:
    case 75:
        os << "Font" << r.GetUI(2);
        return os.str();
    case 33:
        os << "Text" << r.GetUI(2);
        return os.str();
    case 74:
        os << "CSM" << r.GetUI(2);
        return os.str();
    default:
        os << "#" << t.code;
        return os.str();
    }
}

std::string describe(const std::vector<Tag> &tags, int version)
{
    std::string s;
    for (const Tag &t : tags) {
        if (t.code == 0)
            break;
        if (!s.empty() && t.code != 1)
            s += " ";
        s += describeTag(t, version);
    }
    return s;
}

void copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

class TextEffects : public AuthoringTest {
protected:
    void SetUp() override
    {
        AuthoringTest::SetUp();
        InstallLibrarySymbolServices();
        copyFolder(QStringLiteral(VANTOR_TEST_DATA "/../../resources/effect"), dir.path() + QStringLiteral("/effect"));
        SetEffectRandomSource([] { return 0.0; });
    }
    void TearDown() override
    {
        SetEffectRandomSource(nullptr);
        AuthoringTest::TearDown();
    }

    SymbolPtr addText(const QString &text, qint32 width, qint32 height)
    {
        addGlyphs(*fonts, text);
        auto s = textSymbol(text, width, height, library.Count() + 1);
        library.Add(s);
        return s;
    }

    // The effect of a span of the layer.
    clsEffectElement &effectOf(clsLayer &layer, qint32 span, qint32 type, const char *name, bool letters,
                               qint32 interval)
    {
        auto holder = std::dynamic_pointer_cast<clsObjEffectHolder>(layer.Object(span)->Element());
        clsEffectElement &e = holder->inEfElement();
        e.setBlEffect(true);
        e.setEffectType(type);
        e.setEffectName(QString::fromUtf8(name));
        e.setApplyOneEnable(true);
        e.setBlApplyOne(letters);
        e.setEffectInterval(interval);
        return e;
    }

    std::vector<std::vector<Tag>> make()
    {
        MakeSWF(4000, 3000, 12.0f, library, layers, fonts, storedPath("effect.swf"), nullptr, false, 0xFFFFFF,
                nullptr, false, false);
        return framesOf(fileBytes("effect.swf"));
    }

    std::shared_ptr<clsFontAdmin> fonts = std::make_shared<clsFontAdmin>();
    SymbolCollection library;
    LayerCollection layers;
};

// The body of a bounce loop sprite of letter sprite id at x: up 10 px and
// back over 20 frames, its clip script on the first placement.
std::string bounce(int id, int x)
{
    static const int ys[] = {200, 178, 156, 133, 111, 89, 67, 44, 22, 0, 22, 44, 67, 89, 111, 133, 156, 178, 200};
    std::ostringstream os;
    for (std::size_t f = 0; f < std::size(ys); ++f) {
        if (f == 0)
            os << "P16383=" << id << "@" << x << "," << ys[f] << "+clip|";
        else
            os << " P16383@" << x << "," << ys[f] << "|";
    }
    return os.str() + "|";
}

// The bytes of the tag's body hold the text (in the movie's encoding).
bool holds(const Tag &t, const char *text) { return t.body.contains(QByteArray(text)); }

TEST_F(TextEffects, InLoopAndOutEffectsOfAJapaneseText)
{
    // "あいあ": 20 px letters 10 px wide, centres at (5, 10), (15, 10), (25, 10)
    const SymbolPtr text = addText(QStringLiteral("あいあ"), 30, 20);
    auto layer = layerOf(text, {{1, 6}, {7, 9}, {10, 12}});
    effectOf(*layer, 1, 0, "fadein", true, 2);
    clsEffectElement &loop = effectOf(*layer, 2, 2, "bounce", true, 3);
    effectOf(*layer, 3, 1, "fadeout", false, 0);
    layers = layersOf({layer});
    const auto frames = make();
    EXPECT_TRUE(messages->entries.empty());
    ASSERT_EQ(frames.size(), 12u);

    // Frame 1: the font, the text, the letter texts each with its letter sprite
    // (centred on its base point), then the in effect (ID 7 only measured the
    // text): D 2 per letter after delays 0, 2, 4; hold layers 16383 and 16382
    // keep letters 0 and 1 at their place to frame 6; a stop on frame 6.
    EXPECT_EQ(describe(frames[0], 6),
              "#9 Font1 Text2 Text3 Sprite4/1[P16383=3@-100,-200|] Text5 Sprite6/1[P16383=5@-100,-200|] "
              "Sprite8/6[P16381=4@100,-400| P16381@100,200| P16383=4@100,200 R16381 P16380=6@300,-400| P16380@300,200| "
              "P16382=6@300,200 R16380 P16379=4@500,-400| P16379@500,200 Action|] P16383=8@0,0|");
    // Frame 2: the loop (its span starts after frame 2): one 20-frame loop
    // sprite per letter, reusing the letter sprites; ID 9 measured; the
    // effect sprite enters the letters at frames 1, 4, 7 with hold layers
    // before; then the out effect's wrapper and effect sprite.
    EXPECT_EQ(describe(frames[1], 6),
              "Sprite10/20[" + bounce(4, 100) + "] Sprite11/20[" + bounce(6, 300) + "] Sprite12/20[" + bounce(4, 500) +
                  "] Sprite13/7[P16383=10@0,0 P16382=6@300,200 P16381=4@500,200||| R16382 P16380=11@0,0||| R16381 "
                  "P16379=12@0,0 Action|] Sprite14/1[P16383=2@-300,-200|] Sprite15/3[P16383=14@300,200| "
                  "P16383@300,-100| P16383@300,-400 Action|]|");
    const std::vector<std::string> rest = {"|", "|", "|", "|", "R16383 P16383=13@0,0|", "|", "|",
                                           "R16383 P16383=15@0,0|", "|", "|"};
    for (std::size_t f = 2; f < frames.size(); ++f)
        EXPECT_EQ(describe(frames[f], 6), rest[f - 2]) << "frame " << f + 1;

    // The loop's clip script was compiled with its variables replaced.
    for (int i = 0; i < 3; ++i) {
        const Tag &sprite = frames[1][std::size_t(i)];
        EXPECT_TRUE(holds(sprite, "letter"));
        EXPECT_FALSE(holds(sprite, "__alpha"));
        EXPECT_FALSE(holds(sprite, "__lettercount"));
    }
    // The object's parameters took the template's, the text its font map.
    ASSERT_TRUE(loop.colEffectPrm());
    ASSERT_EQ(loop.colEffectPrm()->Count(), 1);
    EXPECT_EQ(loop.colEffectPrm()->Item(1)->Name(), QStringLiteral("alpha"));
    EXPECT_EQ(loop.colEffectPrm()->Item(1)->Value(), QStringLiteral("100"));
    EXPECT_EQ(text->PropertyAs<clsPropertyText>()->FontMap(), QStringLiteral("あい"));
    EXPECT_EQ(text->DefineNum(), 0);
}

TEST_F(TextEffects, LetterSymbolsAreMadeOncePerVariant)
{
    const SymbolPtr text = addText(QStringLiteral("AABA"), 40, 20);
    auto layer = layerOf(text, {{1, 4}, {5, 8}, {9, 12}});
    effectOf(*layer, 1, 0, "fadein", true, 0);
    effectOf(*layer, 2, 0, "zoomin", false, 0);
    effectOf(*layer, 3, 1, "fadeout", true, 0);
    layers = layersOf({layer});
    const auto frames = make();
    EXPECT_TRUE(messages->entries.empty());
    ASSERT_GE(frames.size(), 2u);
    std::vector<int> texts, sprites;
    for (const auto &frame : frames)
        for (const Tag &t : frame) {
            if (t.code == 33)
                texts.push_back(int(SWFReader(t.body).GetUI(2)));
            if (t.code == 39)
                sprites.push_back(int(SWFReader(t.body).GetUI(2)));
        }
    // the text, then A and B; the third span reuses the letters: no new text
    EXPECT_EQ(texts, (std::vector<int>{2, 3, 5}));
    // letters A (4), B (6), in effect (8), wrapper (9), whole in effect (10), out effect (12)
    EXPECT_EQ(sprites, (std::vector<int>{4, 6, 8, 9, 10, 12}));
    EXPECT_EQ(text->PropertyAs<clsPropertyText>()->FontMap(), QStringLiteral("AB"));
    // the variants hold the positions of the first effect symbols
    text->setDefineNum(1);
    EXPECT_EQ(text->DefineID(), 1);
    text->setDefineNum(2);
    EXPECT_EQ(text->DefineID(), 3);
    text->setDefineNum(0);
}

TEST_F(TextEffects, CSMTextSettingsPerLetterFromVersion8)
{
    for (int version : {7, 8}) {
        SetTargetSWFVersion(version);
        library.Clear();
        const SymbolPtr text = addText(QStringLiteral("ABA"), 30, 20);
        text->PropertyAs<clsPropertyText>()->setblFlashType(true);
        auto layer = layerOf(text, {{1, 3}});
        effectOf(*layer, 1, 0, "fadein", true, 0);
        layers = layersOf({layer});
        const auto frames = make();
        std::vector<int> csm;
        for (const Tag &t : frames[0])
            if (t.code == 74) {
                SWFReader r(t.body);
                csm.push_back(int(r.GetUI(2)));
                EXPECT_EQ(r.GetUI(1) >> 6, 1u) << "the text's own anti-aliasing";
            }
        // the text's own, then one per letter text
        EXPECT_EQ(csm, version >= 8 ? (std::vector<int>{2, 3, 5}) : std::vector<int>{}) << version;
    }
}

TEST_F(TextEffects, WithoutTemplateOrLettersThePlainTextIsPlaced)
{
    struct Case {
        const char *name, *text;
        const char *expectedMessage; // substring; none for no message
    } cases[] = {
        {"nosuch", "AB", "読込できませんでした。"},
        {"../in/fadein", "AB", "読込できませんでした。"}, // a path is no effect name
        {"fade*", "AB", "読込できませんでした。"},
        {"fadein", "\r\n\r\n", nullptr}, // nothing to animate letter by letter
    };
    for (const Case &c : cases) {
        library.Clear();
        messages->entries.clear();
        const SymbolPtr text = addText(QString::fromUtf8(c.text), 30, 20);
        auto layer = layerOf(text, {{1, 2}});
        clsEffectElement &e = effectOf(*layer, 1, 0, c.name, true, 0);
        layers = layersOf({layer});
        const auto frames = make();
        ASSERT_EQ(frames.size(), 2u) << c.name;
        EXPECT_EQ(describe(frames[0], 6), "#9 Font1 Text2 P16383=2@0,0|") << c.name;
        if (c.expectedMessage) {
            ASSERT_EQ(messages->entries.size(), 1u) << c.name;
            EXPECT_TRUE(messages->entries[0].text.contains(QString::fromUtf8(c.expectedMessage))) << c.name;
            EXPECT_FALSE(e.colEffectPrm()) << "no merge without a template";
        } else {
            EXPECT_TRUE(messages->entries.empty());
            EXPECT_TRUE(text->PropertyAs<clsPropertyText>()->FontMap().isEmpty());
        }
    }
}

TEST_F(TextEffects, ManyDistinctLettersHaveNoFixedLimit)
{
    // 600 distinct CJK characters, all starting at once
    QString many;
    for (int i = 0; i < 600; ++i)
        many.append(QChar(0x4E00 + i));
    const SymbolPtr text = addText(many, 6000, 20);
    auto layer = layerOf(text, {{1, 1}});
    effectOf(*layer, 1, 0, "fadein", true, 0);
    layers = layersOf({layer});
    const auto frames = make();
    EXPECT_TRUE(messages->entries.empty());
    EXPECT_EQ(text->PropertyAs<clsPropertyText>()->FontMap(), many);
    int letterSprites = 0;
    for (const Tag &t : frames[0])
        letterSprites += t.code == 39;
    EXPECT_EQ(letterSprites, 600 + 1);
}

} // namespace

namespace {

TEST_F(TextEffects, InsideASpriteAndOnASpriteAsAWhole)
{
    // sprite 2 holds the text with an in effect; the main timeline shows the
    // sprite from frame 3 with a loop effect on it as a whole
    const SymbolPtr text = addText(QStringLiteral("AB"), 20, 20);
    auto inner = layerOf(text, {{1, 2}});
    effectOf(*inner, 1, 0, "fadein", true, 0);
    auto clip = newSymbol(SymbolTypeCode::Sprite, 2);
    const auto clipDefinition = clip->PropertyAs<clsPropertySprite>();
    clipDefinition->colLayer()->Add(inner);
    clipDefinition->setWidth(20);
    clipDefinition->setHeight(20);
    clipDefinition->setBasePoint(POINT{10, 4});
    library.Add(clip);
    auto outer = layerOf(clip, {{3, 4}});
    effectOf(*outer, 1, 2, "bounce", false, 0);
    layers = layersOf({outer});
    const auto frames = make();
    EXPECT_TRUE(messages->entries.empty());
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(describe(frames[0], 6), "#9|");
    // The sprite, met at frame 3, is defined into frame 2; its text's letters
    // and effect sprite go into the same frame of the top-level movie (the
    // plain text, ID 2, is never placed and so never written). The loop
    // sprite shows the sprite at its base point (10, 4); the effect sprite
    // takes that base point and stops at once.
    std::string cycle;
    static const int ys[] = {80, 58, 36, 13, -9, -31, -53, -76, -98, -120, -98, -76, -53, -31, -9, 13, 36, 58, 80};
    for (std::size_t f = 0; f < std::size(ys); ++f)
        cycle += (f == 0 ? "P16383=9@200," + std::to_string(ys[f]) + "+clip|"
                         : " P16383@200," + std::to_string(ys[f]) + "|");
    EXPECT_EQ(describe(frames[1], 6),
              "Font1 Text3 Sprite4/1[P16383=3@-100,-200|] Text5 Sprite6/1[P16383=5@-100,-200|] "
              "Sprite8/2[P16383=4@100,-400 P16382=6@300,-400| P16383@100,200 P16382@300,200 Action|] "
              "Sprite9/2[P16383=8@-200,-80||] Sprite10/20[" +
                  cycle + "|] Sprite11/1[P16383=10@-200,-80 Action|]|");
    EXPECT_EQ(describe(frames[2], 6), "P16383=11@0,0|");
    EXPECT_EQ(describe(frames[3], 6), "|");
}

} // namespace

namespace {

TEST_F(TextEffects, ATextAlongAShapeAnimatesTheLettersItsWriterMade)
{
    // "ABA" along a horizontal line 200 px long: the writer's letter texts
    // (10 px wide each) stand at the line's points, the effect takes them
    auto path = newSymbol(SymbolTypeCode::Vector, 1);
    {
        auto data = std::make_shared<clsVectorData>();
        auto shape = std::make_shared<clsVectorData2>();
        shape->inSWFTShapeRecords->MovePenTo(0, 0);
        shape->inSWFTShapeRecords->DrawLineTo(4000, 0);
        data->colShapeData->Add(shape);
        auto v = path->PropertyAs<clsPropertyVector>();
        v->setInVector(data);
        v->setWidth(200);
        v->setHeight(10);
    }
    library.Add(path);
    const SymbolPtr text = addText(QStringLiteral("ABA"), 30, 20);
    const auto definition = text->PropertyAs<clsPropertyText>();
    definition->setFitShapeSymbol(path);
    definition->setEBasePos(1);
    auto layer = layerOf(text, {{1, 2}});
    effectOf(*layer, 1, 0, "fadein", true, 0);
    layers = layersOf({layer});
    const auto frames = make();
    EXPECT_TRUE(messages->entries.empty());
    ASSERT_EQ(frames.size(), 2u);
    // Text 2 only measured; texts 3 (A) and 4 (B) and the letters' sprite 5
    // are the writer's; letter sprites 6 and 7 show its texts (no new
    // DefineText2), the effect sprite puts them at the letters' points.
    EXPECT_EQ(describe(frames[0], 6),
              "#9 Font1 Text3 Text4 Sprite5/1[P16383=3@-100,-200 P16382=4@100,-200 P16381=3@300,-200|] "
              "Sprite6/1[P16383=3@-100,-200|] Sprite7/1[P16383=4@-100,-200|] "
              "Sprite8/2[P16383=6@0,-600 P16382=7@200,-600 P16381=6@400,-600| P16383@0,0 P16382@200,0 P16381@400,0 "
              "Action|] P16383=8@0,0|");
    EXPECT_EQ(definition->FontMap(), QStringLiteral("AB"));
}

} // namespace

namespace {

TEST_F(TextEffects, ASecondRunMakesTheSameMovie)
{
    // the letters, variants and caches of one run never reach the next
    const SymbolPtr text = addText(QStringLiteral("かな"), 20, 20);
    auto layer = layerOf(text, {{1, 3}, {4, 6}});
    effectOf(*layer, 1, 0, "fadein", true, 1);
    effectOf(*layer, 2, 2, "bounce", false, 0);
    layers = layersOf({layer});
    make();
    const QByteArray first = fileBytes("effect.swf");
    make();
    EXPECT_EQ(fileBytes("effect.swf"), first);
    EXPECT_FALSE(first.isEmpty());
    EXPECT_FALSE(CurrentSWFAdmin);
    EXPECT_FALSE(EffectWorkSymbols);
    EXPECT_FALSE(blEffectCompiling);
}

} // namespace
