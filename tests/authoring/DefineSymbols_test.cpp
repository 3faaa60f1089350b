/*
 * Turns library symbols into SWF definition tags and checks the tag codes, character IDs, frames
 * and order that result. A test fills the fixture's library, asks for a symbol through a layer or
 * an export walk, then reads the tags back from the movie's frame lists. IDs come from the movie's
 * running counter DefineID, so many checks compare IDs to prove what was written first, or how
 * many definitions a call made. The code under test also reads process-wide state (current movie,
 * target version, authoring services), which has to be set before the first define call.
 */
#include "AuthoringFixture.h"
#include "SymbolFixtures.h"

#include "authoring/ClassScript.h"
#include "authoring/DefineSymbols.h"
#include "authoring/DefineVector.h"
#include "authoring/FrameAction.h"
#include "authoring/mdlSWFAuthoring.h"
#include "import/vector/clsVector.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsMovie.h"
#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjSound.h"
#include "model/timeline/clsObjVector.h"
#include "platform/MessageSink.h"
#include "swf/SWFAuthoringServices.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineBitsLossless.h"
#include "swf/clsSWFTagDefineEditText.h"
#include "swf/clsSWFTagDefineScalingGrid.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagDefineSprite.h"
#include "swf/clsSWFTagExport.h"
#include "swf/clsSWFTagImport.h"
#include "swf/mdlSWFTag.h"

#include "foundation/AppFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

// Sprites compile nothing of their own here (their contents are defined
// before them); classes go through the real class actions.
class QuietAuthoring : public SWFAuthoringServices {
public:
    // Counts the timeline requests, so a test can tell that a sprite's contents were asked for
    // exactly once.
    int timelines = 0;
    void MakeTimeline(clsSWFAdmin &, const std::shared_ptr<LayerCollection> &, clsSWFAdmin *, POINT) override
    {
        ++timelines;
    }
    void MakeEditFrame(clsSWFAdmin &, const std::shared_ptr<LayerCollection> &, int, int, clsSWFAdmin *, POINT, int,
                       int, const QString &) override
    {
    }
    void MakeClassAction(clsSWFAdmin &w, const std::shared_ptr<LayerCollection> &layers) override
    {
        // The namespace prefix is needed: inside this class the bare name finds the member, which
        // takes a shared pointer, and the call would not compile.
        vantor::MakeClassAction(w, *layers);
    }
    void MakeEditSWF(clsSWFAdmin &, SymbolCollection &, const std::shared_ptr<LayerCollection> &, int, int,
                     const QString &, int, int) override
    {
    }
    void BuildTweenPath(SWFPath &, const clsLayerObjElement &, PointF, POINT) override {}
    bool SmoothToCurves(std::vector<SWFEaseSegment> &, const std::vector<PointF> &) override { return false; }
};

class Definitions : public authoringtest::AuthoringTest {
protected:
    // The base fixture goes first, then the version and the services, and the movie is initialised
    // after both. The previous services are kept so that TearDown can put them back.
    void SetUp() override
    {
        AuthoringTest::SetUp();
        SetTargetSWFVersion(8);
        oldServices = setAuthoringServices(services);
        movie.Ver = 8;
        movie.InitSWF();
        CurrentSWFAdmin = &movie;
    }
    void TearDown() override
    {
        // The global points at a member of this fixture, so it is cleared before the movie is
        // destroyed and the pointer would dangle.
        CurrentSWFAdmin = nullptr;
        setAuthoringServices(oldServices);
        AuthoringTest::TearDown();
    }

    // The type number decides which property class the symbol carries, and PropertyAs must ask for
    // the matching one. Used here: 3 bitmap, 4 text, 5 sound, 6 vector, 7 sprite, 8 movie, 11
    // button, 12 koma, 15 class, 17 linked symbol.
    SymbolPtr symbol(qint32 type, qint32 id) { return vantor::testing::addLibrarySymbol(library, type, id); }
    SymbolPtr bitmap(qint32 id)
    {
        auto s = symbol(3, id);
        auto b = s->PropertyAs<clsPropertyBmp>();
        b->setWidth(2);
        b->setHeight(2);
        b->setBitCount(32);
        // The buffer has to match the size set above: 2 x 2 pixels at 32 bits is 4 x 4 = 16 bytes.
        b->setBufBmp(QByteArray(16, '\x7f'));
        return s;
    }
    // A vector of rectangles (one shape each).
    SymbolPtr vector(qint32 id, int shapes = 1)
    {
        auto s = symbol(6, id);
        auto v = s->PropertyAs<clsPropertyVector>();
        clsVector image;
        // Shape coordinates are twentieths of a pixel, so 200 by 100 here agrees with the width 10
        // and height 5 set on the property below.
        image.SetRectShape(0, 0, 200, 100, 0xFF0000FF);
        // Starts at 1 because the image already holds its first rectangle. With shapes = 3 the
        // loop adds two more, 100 and 200 wide.
        for (int i = 1; i < shapes; ++i) {
            clsVector more;
            more.SetRectShape(0, 0, 100 * i, 50, 0xFF00FF00);
            // Collections in this model count from 1, so this is the one shape of the helper
            // vector.
            image.inVector()->colShapeData->Add(more.inVector()->ShapeDataTbl(1));
        }
        v->setInVector(image.inVector());
        v->setWidth(10);
        v->setHeight(5);
        return s;
    }
    // Gives the symbol a layer with one object beginning at frame start. Passing 3 makes a layer
    // that shows nothing on frame one.
    static std::shared_ptr<clsLayer> layerOf(const SymbolPtr &s, qint32 start = 1)
    {
        auto layer = std::make_shared<clsLayer>();
        layer->setSymbolData(s);
        layer->Add(start);
        return layer;
    }
    // Tag codes and IDs filed in a frame's definitions, in order.
    std::vector<std::pair<int, int>> defined(int frame)
    {
        std::vector<std::pair<int, int>> out;
        // Frames count from 1, and one the movie has not reached yields an empty list instead of
        // an access past the end.
        if (frame > movie.FrameCount())
            return out;
        for (const SWFTagPtr &t : movie.Frame(frame).colDefineTag)
            out.emplace_back(t->TagNum(), t->ID());
        return out;
    }
    // Joins the entries of the frame's export tags into one list and skips other tags through the
    // failed cast. Unlike defined(), it does not check the frame number, so the frame must exist.
    std::vector<clsSWFTagExport::Entry> exports(int frame)
    {
        std::vector<clsSWFTagExport::Entry> out;
        for (const SWFTagPtr &t : movie.Frame(frame).colDefineTag)
            if (auto e = std::dynamic_pointer_cast<clsSWFTagExport>(t))
                out.insert(out.end(), e->entries.begin(), e->entries.end());
        return out;
    }

    // Created together with the fixture, because SetUp hands it over before the test body runs.
    // Tests keep reading its counter through this pointer.
    std::shared_ptr<QuietAuthoring> services = std::make_shared<QuietAuthoring>();
    std::shared_ptr<SWFAuthoringServices> oldServices;
    clsSWFAdmin movie;
    SymbolCollection library;
};

} // namespace

// A placed bitmap takes two characters, the image (ID 1) and a shape filled with it (ID 2), and
// layers receive the shape's ID. The third tag in the frame is the export.
TEST_F(Definitions, BitmapDefinedOnceWithItsShapeAndExport)
{
    // Both versions run because the export names the bitmap itself from version 8 on and the shape
    // before that. InitSWF and Clear start the IDs at 1 again for the second pass.
    for (int version : {8, 7}) {
        SetTargetSWFVersion(version);
        movie.InitSWF();
        library.Clear();
        auto b = bitmap(1);
        b->setblExport(true);
        b->setObjectName(QStringLiteral("img"));
        auto l1 = layerOf(b), l2 = layerOf(b);
        EXPECT_EQ(GetSymbolDefineID(movie, l1.get(), b, 1), 2) << version;
        // The second request names frame 2 but gets the existing ID back. Nothing is written
        // there, which is why the frame count is still 1 at the end.
        EXPECT_EQ(GetSymbolDefineID(movie, l2.get(), b, 2), 2) << version;
        DefineExportSymbols(movie, library, 1);
        const auto tags = defined(1);
        ASSERT_EQ(tags.size(), 3u) << version;
        EXPECT_EQ(tags[0], std::make_pair(36, 1));
        EXPECT_EQ(tags[1].second, 2);
        ASSERT_EQ(exports(1).size(), 1u);
        EXPECT_EQ(exports(1)[0].characterID, version >= 8 ? 1 : 2) << version;
        EXPECT_EQ(exports(1)[0].name, QStringLiteral("img"));
        EXPECT_EQ(movie.FrameCount(), 1);
    }
}

// A device font carries no glyphs, so a static text in one cannot be laid
// out letter by letter: it becomes a field the player draws, showing every
// line and nothing of the dynamic settings it may still hold.
TEST_F(Definitions, StaticTextInADeviceFontBecomesAPlainField)
{
    for (int version : {8, 6}) {
        SetTargetSWFVersion(version);
        movie.InitSWF();
        library.Clear();
        auto fonts = std::make_shared<clsFontAdmin>();
        movie.FontAdmin = fonts;
        auto s = symbol(4, 1);
        auto t = s->PropertyAs<clsPropertyText>();
        t->setFontName(QStringLiteral("_sans"));
        t->setFontSize(12);
        // Line breaks at both ends and quotes inside show that empty lines and quotes survive,
        // while each CR LF pair becomes a single LF in the field.
        t->setInitialText(QStringLiteral("\r\nv, \"quoted\"\r\n"));
        t->setVariableName(QStringLiteral("left"));
        t->setblInput(true);
        t->setblSelect(true);
        t->setblBorder(true);
        fonts->SetOutLine(*t);
        auto layer = layerOf(s);
        const qint32 id = GetSymbolDefineID(movie, layer.get(), s, 1);
        const auto tags = defined(1);
        ASSERT_FALSE(tags.empty()) << version;
        EXPECT_EQ(tags[0], std::make_pair(37, id)) << version;
        // Version 8 puts one more tag after the field. In version 6 the field stands alone, so the
        // font itself does not appear in this list.
        EXPECT_EQ(tags.size(), version >= 8 ? 2u : 1u) << version;
        auto field = std::dynamic_pointer_cast<clsSWFTagDefineEditText>(movie.Frame(1).colDefineTag.front());
        ASSERT_TRUE(field);
        EXPECT_EQ(field->InitialText(), QStringLiteral("\nv, \"quoted\"\n"));
        EXPECT_TRUE(field->blMultiLine && field->blReadOnly && field->blNoSelect) << version;
        EXPECT_FALSE(field->blBorder || field->blWordWrap || field->blUseOutLines) << version;
        EXPECT_TRUE(field->VariableName.isEmpty());
        EXPECT_EQ(field->FontID(), 1);
        mdlSWFTag out;
        field->Save(out);
        EXPECT_GT(out.size(), 0) << version;

        // A dynamic text in the same font keeps what it asks for.
        auto d = symbol(4, 2);
        auto dt = d->PropertyAs<clsPropertyText>();
        *dt = *t;
        // The assignment above carried over the variable name, border and input flags, so this
        // flag is what makes the new field keep them.
        dt->setblDynamic(true);
        auto dynLayer = layerOf(d);
        const qint32 dynID = GetSymbolDefineID(movie, dynLayer.get(), d, 1);
        std::shared_ptr<clsSWFTagDefineEditText> dynamic;
        // Both texts are filed in frame 1, so the tag is looked up by ID and code and not by
        // position.
        for (const SWFTagPtr &tag : movie.Frame(1).colDefineTag)
            if (tag->ID() == dynID && tag->TagNum() == 37)
                dynamic = std::dynamic_pointer_cast<clsSWFTagDefineEditText>(tag);
        ASSERT_TRUE(dynamic) << version;
        EXPECT_EQ(dynamic->VariableName, QStringLiteral("left"));
        EXPECT_FALSE(dynamic->blReadOnly || dynamic->blNoSelect);
        EXPECT_TRUE(dynamic->blBorder);
    }
}

// A vector has separate definitions for use as a clipping mask and for normal drawing. Each is
// made once: asking again for the mask gives the same ID.
TEST_F(Definitions, VectorVariantsByLayer)
{
    auto v = vector(3);
    auto mask = layerOf(v), plain = layerOf(v);
    mask->setClippingDepth(1);
    const qint32 masked = GetSymbolDefineID(movie, mask.get(), v, 1);
    const qint32 normal = GetSymbolDefineID(movie, plain.get(), v, 1);
    EXPECT_NE(masked, normal);
    EXPECT_EQ(GetSymbolDefineID(movie, mask.get(), v, 1), masked);
    EXPECT_EQ(v->DefineNum(), 0);

    // A morph vector without a layer is its plain start shape; with a layer its morph.
    auto from = vector(4), to = vector(5);
    from->PropertyAs<clsPropertyVector>()->setMorphSymbol(to);
    const qint32 start = GetSymbolDefineID(movie, nullptr, from, 1);
    // This layer was built for the other vector. The symbol argument, not the layer's own symbol,
    // decides what gets defined.
    const qint32 morph = GetSymbolDefineID(movie, plain.get(), from, 1);
    EXPECT_NE(start, morph);
    // Tag 32 is DefineShape3 and tag 46 is DefineMorphShape.
    EXPECT_EQ(std::dynamic_pointer_cast<clsSWFTagDefineShape>(movie.DefineObj(start))->TagNum(), 32);
    EXPECT_EQ(std::dynamic_pointer_cast<clsSWFTagDefineShape>(movie.DefineObj(morph))->TagNum(), 46);
    EXPECT_TRUE(messages->entries.empty());
}

// One shape cannot be morphed into two, so the start vector is defined as a plain shape and a
// single critical message names both symbol IDs. The caller still gets a usable ID.
TEST_F(Definitions, MorphThatCannotBuildIsReportedAndPlain)
{
    auto from = vector(3), to = vector(5, 2);
    from->PropertyAs<clsPropertyVector>()->setMorphSymbol(to);
    auto layer = layerOf(from);
    const qint32 id = GetSymbolDefineID(movie, layer.get(), from, 1);
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(messages->entries[0].text, QStringLiteral("モーフィングできませんでした。[ID：3→ID：5]"));
    EXPECT_EQ(messages->entries[0].title, QStringLiteral("モーフィング正当性チェック"));
    EXPECT_EQ(messages->entries[0].style, Msg::Critical);
    EXPECT_EQ(movie.DefineObj(id)->TagNum(), 32);
}

TEST_F(Definitions, DividedMorphWritesOneMorphPerPart)
{
    auto from = vector(3, 3), to = vector(5, 3);
    auto fromVector = from->PropertyAs<clsPropertyVector>();
    fromVector->setMorphSymbol(to);
    fromVector->setblDivide(true);
    auto layer = layerOf(from);
    // DefineID holds the last ID handed out, so the difference across a call is the number of
    // characters it defined.
    const int before = movie.DefineID;
    GetSymbolDefineID(movie, layer.get(), from, 1);
    EXPECT_EQ(movie.DefineID - before, 3);
    auto mask = layerOf(from);
    // The same divided vector used as a mask yields one character, not one per part.
    mask->setClippingDepth(1);
    const int beforeMask = movie.DefineID;
    GetSymbolDefineID(movie, mask.get(), from, 1);
    EXPECT_EQ(movie.DefineID - beforeMask, 1);
}

// An automatic hit area is made when the up state is a vector or a sprite, but not when it is a
// bitmap. The button gets no ID of its own from this call, since it returns 0; the states it
// refers to are defined.
TEST_F(Definitions, ButtonStatesAndAutomaticHitArea)
{
    struct Case {
        qint32 upType;
        bool hitArea;
    } cases[] = {{6, true}, {7, true}, {3, false}};
    for (const Case &c : cases) {
        movie.InitSWF();
        library.Clear();
        SymbolPtr up = c.upType == 3 ? bitmap(1) : c.upType == 6 ? vector(1) : symbol(7, 1);
        if (c.upType == 7) {
            auto sprite = up->PropertyAs<clsPropertySprite>();
            sprite->setBaseX(10);
            sprite->setBaseY(5);
        }
        auto down = bitmap(2);
        auto button = symbol(11, 3);
        auto def = button->PropertyAs<clsPropertyButton>();
        def->setUpSymbol(up);
        def->setDownSymbol(down);
        def->setblAutoHitTest(true);
        EXPECT_EQ(DefineSymbol(movie, button, 1), 0);
        EXPECT_EQ(button->DefineID(), 0);
        EXPECT_EQ(def->AutoHitTestSymbol() != nullptr, c.hitArea) << c.upType;
        if (c.hitArea) {
            // The rectangle comes first, before the down, over and up states.
            EXPECT_EQ(def->HitTestID(), 1);
            EXPECT_LT(def->HitTestID(), def->DownID());
            EXPECT_LT(def->DownID(), def->UpID());
        } else {
            EXPECT_EQ(def->HitTestID(), 0);
        }
        // No over symbol was set, and an absent state is stored as 0.
        EXPECT_EQ(def->OverID(), 0);
        EXPECT_EQ(def->DownID(), down->DefineID());
        EXPECT_EQ(def->UpID(), up->DefineID());
    }
}

// Calls the rectangle builder directly, without defining a button. The result is a vector symbol,
// so its width is in twentieths of a pixel, 20 times the button's width, and it holds one shape.
TEST_F(Definitions, HitRectangleOfASpriteStartsAtItsBasePoint)
{
    auto up = symbol(7, 1);
    auto sprite = up->PropertyAs<clsPropertySprite>();
    sprite->setBaseX(10);
    sprite->setBaseY(5);
    auto button = symbol(11, 2)->PropertyAs<clsPropertyButton>();
    button->setUpSymbol(up);
    button->SetNewHitRect();
    ASSERT_TRUE(button->AutoHitTestSymbol());
    auto rect = button->AutoHitTestSymbol()->PropertyAs<clsPropertyVector>();
    EXPECT_EQ(rect->Width(), button->Width() * 20);
    EXPECT_EQ(rect->inVector()->colShapeData->Count(), 1);
}

// Four layers each give a reason to leave something out: a start on frame 3, a second item in a
// sequence, a hidden layer and a sound with event value 2. Of all these symbols, only the first
// item of the sequence may get an ID.
TEST_F(Definitions, UpFrontWalkDefinesOnlyWhatFrameOneShows)
{
    LayerCollection layers;
    auto late = bitmap(1);
    layers.Add(layerOf(late, 3));
    auto a = bitmap(2), b = bitmap(3);
    auto koma = symbol(12, 4);
    koma->PropertyAs<clsPropertyKoma>()->Komas()->Add(a);
    koma->PropertyAs<clsPropertyKoma>()->Komas()->Add(b);
    layers.Add(layerOf(koma));
    auto hidden = bitmap(5);
    layers.Add(layerOf(hidden));
    // Item 3 is the layer of the hidden bitmap, counting from 1 after the late bitmap and the
    // sequence. The index must change if layers are added before it.
    layers.Item(3)->setVisible(true, false);
    auto sound = symbol(5, 6);
    auto soundLayer = layerOf(sound);
    soundLayer->Object(1)->ObjectAs<clsObjSound>()->setEEvent(2);
    layers.Add(soundLayer);
    DefineLayerSymbols(movie, layers, nullptr);
    EXPECT_EQ(late->DefineID(), 0);
    EXPECT_NE(a->DefineID(), 0);
    EXPECT_EQ(b->DefineID(), 0);
    EXPECT_EQ(hidden->DefineID(), 0);
    EXPECT_EQ(sound->DefineID(), 0);

    // A sprite's walk defines every frame of its sequences.
    DefineSpriteLayerSymbols(movie, layers, 2);
    // The sprite walk also picks up the bitmap that starts on frame 3, which the first walk left
    // for later. Hidden layers stay out of both walks.
    EXPECT_NE(late->DefineID(), 0);
    EXPECT_NE(b->DefineID(), 0);
    EXPECT_EQ(hidden->DefineID(), 0);
}

// A sprite can only place characters defined before it, so its contents get lower IDs and its
// timeline is built once. The scaling grid refers to the sprite and comes last in the frame.
TEST_F(Definitions, SpriteContentsFirstThenInitActions)
{
    auto inside = bitmap(1);
    auto s = symbol(7, 2);
    auto def = s->PropertyAs<clsPropertySprite>();
    def->colLayer()->Add(layerOf(inside));
    def->setbl9Scale(true);
    // The grid is written relative to the base point, in twentieths of a pixel. Base (2, 1) is
    // (40, 20), so 100 to 300 across becomes 60 to 260, and 60 to 200 down becomes 40 to 180.
    def->setScale9Rect(RECT{100, 60, 300, 200});
    def->setBaseX(2);
    def->setBaseY(1);
    const qint32 id = GetSymbolDefineID(movie, nullptr, s, 2);
    EXPECT_GT(id, inside->DefineID());
    EXPECT_EQ(services->timelines, 1);
    EXPECT_EQ(MainDefineFrame, 2);
    const auto tags = defined(2);
    ASSERT_FALSE(tags.empty());
    EXPECT_EQ(tags.back().first, 78);
    auto grid = std::dynamic_pointer_cast<clsSWFTagDefineScalingGrid>(movie.Frame(2).colDefineTag.back());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->XMin, 60);
    EXPECT_EQ(grid->XMax, 260);
    EXPECT_EQ(grid->YMin, 40);
    EXPECT_EQ(grid->YMax, 180);

    // Scaling grids exist from version 8 on. The frame's list still ends with the earlier sprite's
    // grid, so a different last tag shows that the new sprite was added without one.
    SetTargetSWFVersion(7);
    auto plain = symbol(7, 3);
    plain->PropertyAs<clsPropertySprite>()->setbl9Scale(true);
    GetSymbolDefineID(movie, nullptr, plain, 2);
    EXPECT_NE(defined(2).back().first, 78);
}

// Two layers lead back to the sprite, yet one message is expected. The sprite still gets an ID,
// and it is the last one issued, so the refused copies used up none.
TEST_F(Definitions, SpriteThatHoldsItselfIsRefusedOnce)
{
    auto s = symbol(7, 1);
    auto def = s->PropertyAs<clsPropertySprite>();
    def->colLayer()->Add(layerOf(s));
    def->colLayer()->Add(layerOf(s));
    const qint32 id = GetSymbolDefineID(movie, nullptr, s, 1);
    EXPECT_GT(id, 0);
    ASSERT_EQ(messages->entries.size(), 1u);
    EXPECT_EQ(movie.DefineID, id);
}

TEST_F(Definitions, ExportWalkFramesAndClassesLast)
{
    // The class enters the library first, so its ID being higher than the others shows that the
    // walk moved classes to the end and did not just follow library order.
    auto cls = symbol(15, 1);
    cls->setblExport(true);
    auto clsDef = cls->PropertyAs<clsPropertyClass>();
    clsDef->setClassName(QStringLiteral("a.Ball"));
    clsDef->colLayer()->Item(1)->Object(1)->ObjectAs<clsObjFrameAction>()->inScript()->setScript(
        QStringLiteral("function hit() {}"));
    auto top = bitmap(2);
    top->setblExport(true);
    auto later = bitmap(3);
    later->setblExport(true);
    // Clearing this flag sends the symbol to frame 2 and not frame 1, which is where the movie's
    // second frame comes from.
    later->setblExportTop(false);
    auto linked = symbol(7, 4);
    linked->setblExport(true);
    // The quote in the name must not break the registration of the sprite with its class; the
    // empty message list below covers that.
    linked->setObjectName(QStringLiteral("ball\"1"));
    linked->setLinkClassName(QStringLiteral("a.Ball"));

    DefineExportSymbols(movie, library, 7);
    EXPECT_NE(top->DefineID(), 0);
    EXPECT_EQ(movie.FrameCount(), 2);
    EXPECT_LT(top->DefineID(), cls->DefineID());
    EXPECT_LT(later->DefineID(), cls->DefineID());
    EXPECT_LT(linked->DefineID(), cls->DefineID());
    bool laterInFrame2 = false;
    for (const auto &t : defined(2))
        laterInFrame2 = laterInFrame2 || t.second == later->DefineID();
    EXPECT_TRUE(laterInFrame2);
    EXPECT_FALSE(LinkageNamesByClass());
    EXPECT_TRUE(messages->entries.empty());
    // The class's init action registers the linked sprite, attached to the class sprite.
    const auto &actions = movie.Frame(1).colActionTag;
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]->SpriteID, cls->DefineID());
}

// A class imported from another file registers the sprites linked to it during the export walk.
// Defining it through a layer alone must leave the frame without actions.
TEST_F(Definitions, LinkedClassRegistersOnlyWhileExporting)
{
    auto link = symbol(17, 1);
    auto def = link->PropertyAs<clsPropertyLinkSymbol>();
    def->setURL(QStringLiteral("lib.swf"));
    def->setSymbolName(QStringLiteral("__Packages.a.Ball"));
    // The same number as the type of a class symbol: the imported symbol is a class.
    def->setESymbolType(15);
    auto sprite = symbol(7, 2);
    sprite->setblExport(true);
    sprite->setObjectName(QStringLiteral("s1"));
    sprite->setLinkClassName(QStringLiteral("a.Ball"));
    auto layer = layerOf(link);
    GetSymbolDefineID(movie, layer.get(), link, 1);
    EXPECT_TRUE(movie.Frame(1).colActionTag.empty());

    // Forgets the ID from the first definition; otherwise the export walk would find the symbol
    // already defined.
    link->InitDefineID();
    link->setblExport(true);
    DefineExportSymbols(movie, library, 1);
    const auto &actions = movie.Frame(1).colActionTag;
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]->OrderNum, -1);
    EXPECT_EQ(actions[0]->SpriteID, link->DefineID());
    // Tag 71 is ImportAssets2, so the ID belongs to an import and not to a sprite defined in this
    // movie.
    EXPECT_EQ(movie.DefineObj(link->DefineID())->TagNum(), 71);
}

// Bitmaps used as fills belong to the vector's image and are shared by its variants. With d as the
// last ID, they take d + 1 and d + 2, the plain shape d + 3 and the mask d + 4, with no second
// copy of the bitmaps.
TEST_F(Definitions, FillBitmapsDefinedOncePerMovie)
{
    auto v = vector(1);
    auto image = v->PropertyAs<clsPropertyVector>()->inVector();
    for (int i = 0; i < 2; ++i) {
        auto b = std::make_shared<clsVectorBitmap>();
        b->setTagNum(20);
        b->setBufBitmap(QByteArray(8, '\1'));
        image->colBitmap->Add(b);
    }
    const int d = movie.DefineID;
    auto plain = layerOf(v), mask = layerOf(v);
    mask->setClippingDepth(1);
    EXPECT_EQ(GetSymbolDefineID(movie, plain.get(), v, 2), d + 3);
    EXPECT_EQ(image->colBitmap->Item(1)->ID(), d + 1);
    EXPECT_EQ(image->colBitmap->Item(2)->ID(), d + 2);
    EXPECT_EQ(GetSymbolDefineID(movie, mask.get(), v, 2), d + 4);
    // The bitmaps are filed in frame 1 although the shape was requested for frame 2, which holds
    // just the two shape variants.
    EXPECT_EQ(defined(1), (std::vector<std::pair<int, int>>{{20, d + 1}, {20, d + 2}}));
    EXPECT_EQ(defined(2).size(), 2u);
}

// Here a placed object with its own corner points is defined, not the library symbol. The call
// returns the first ID and reports through count how many consecutive IDs belong to it.
TEST_F(Definitions, VectorInstances)
{
    auto v = vector(1, 3);
    auto def = v->PropertyAs<clsPropertyVector>();
    clsObjVector start, end;
    start.setBlFreeTrans(true);
    start.setBlDivide(true);
    // The corners run around the rectangle from the origin: (0, 0), (300, 0), (300, 100), (0,
    // 100).
    for (int i = 0; i < 4; ++i)
        start.setFreeTransPoint(i, POINT{i == 1 || i == 2 ? 300 : 0, i >= 2 ? 100 : 0});
    qint32 count = 0;
    qint32 first = DefineVectorInstance(movie, *def, start, nullptr, 30, count);
    // Dividing is switched on, but without an end object there is nothing to morph, so all three
    // rectangles go into one shape.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(first, movie.DefineID);
    EXPECT_EQ(movie.FrameCount(), 2);
    EXPECT_EQ(movie.DefineObj(first)->TagNum(), 32);

    // A plain vector with an end object morphs toward it; dividing follows the start object.
    end.setBlFreeTrans(true);
    for (int i = 0; i < 4; ++i)
        end.setFreeTransPoint(i, POINT{i == 1 || i == 2 ? 200 : 0, i >= 2 ? 200 : 0});
    count = 0;
    first = DefineVectorInstance(movie, *def, start, &end, 1, count);
    EXPECT_EQ(count, 3);
    // Three parts take three IDs in a row: if the last one is 4, the first is 2.
    EXPECT_EQ(first, movie.DefineID - 2);
    EXPECT_EQ(movie.DefineObj(first)->TagNum(), 46);
    bool inFrame1 = false;
    for (const SWFTagPtr &t : movie.Frame(1).colDefineTag)
        inFrame1 = inFrame1 || t->ID() == first;
    EXPECT_TRUE(inFrame1);

    // From a count of 0 this call gave 3, and from 5 it gives 1. The incoming value is not added
    // to, and it has to be set before each call.
    count = 5;
    DefineVectorInstance(movie, *def, start, &end, 1, count);
    EXPECT_EQ(count, 1);
}

namespace {

// A one-frame FLV whose video tag names the codec.
std::shared_ptr<clsMovie> flvOfCodec(int codec)
{
    // Static, so the directory and its files last until the program ends and not just until this
    // function returns.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c%1.flv").arg(codec));
    // The explicit length is needed because the literal contains zero bytes. It covers the 9-byte
    // file header and the 4-byte size of the tag before the first, which is 0.
    QByteArray flv("FLV\x01\x01\0\0\0\x09\0\0\0\0", 13);
    // The high half of the first byte marks a key frame and the low half is the codec, so codec 4
    // gives 0x14. With the 24 zero bytes the body is 25 bytes long.
    const QByteArray body = QByteArray(1, char(0x10 | codec)) + QByteArray(24, '\0');
    const int size = int(body.size());
    flv += char(9);
    // The size takes three bytes, high byte first: 25 becomes 00 00 19 in hex.
    flv += char(size >> 16) + QByteArray(1, char(size >> 8)) + QByteArray(1, char(size));
    // Timestamp (4 bytes) and stream number (3 bytes), all zero.
    flv += QByteArray(7, '\0');
    flv += body;
    // The trailing size counts the 11-byte tag header too: 25 + 11 = 36.
    const int previous = size + 11;
    // Beginning with a QByteArray makes each + append a byte; plain chars would be added up as
    // integers.
    flv += QByteArray(1, char(previous >> 24)) + char(previous >> 16) + char(previous >> 8) + char(previous);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(flv);
    // Closing flushes the buffered bytes, so the loader below sees the whole file.
    f.close();
    auto movie = std::make_shared<clsMovie>();
    movie->LoadFromFile(toStoredPath(path));
    return movie;
}

} // namespace

// The warning depends on codec and target version together: codec 3 warns for version 6 but not
// for 7. A warning does not stop the definition, since the movie symbol gets its ID in every case.
TEST_F(Definitions, VideoCodecWarnings)
{
    struct Case {
        int codec;
        int version;
        const char *warning;
    } cases[] = {
        {4, 7, "SWF7ではOn2 VP6形式のFLVは再生できない可能性があります。"},
        {3, 6, "SWF6ではScreen Video形式のFLVは再生できない可能性があります。"},
        {3, 7, nullptr},
        {2, 6, nullptr},
        {6, 8, nullptr},
    };
    for (const Case &c : cases) {
        // The message list outlives a pass of the loop, so a warning from the previous case would
        // spoil the count.
        messages->entries.clear();
        SetTargetSWFVersion(c.version);
        auto m = symbol(8, 1)->PropertyAs<clsPropertyMovie>();
        m->setInMovie(flvOfCodec(c.codec));
        // Makes sure the hand-built file was really parsed; otherwise the cases without a warning
        // could pass for the wrong reason.
        ASSERT_EQ(m->CodecID(), c.codec);
        const qint32 id = DefineMovieSymbol(movie, *m, 1);
        EXPECT_EQ(id, movie.DefineID);
        if (c.warning) {
            ASSERT_EQ(messages->entries.size(), 1u);
            EXPECT_EQ(messages->entries[0].text, QString::fromUtf8(c.warning));
            EXPECT_EQ(messages->entries[0].style, Msg::Exclamation);
        } else {
            EXPECT_TRUE(messages->entries.empty());
        }
    }
}
