// A project whose scripts reach every place a movie holds actions: frame
// scripts, a button's and a clip's handlers, a sprite's init code, a class
// and the registration of the sprite exported with it.
#include "AuthoringFixture.h"

#include "authoring/ScriptCompile.h"
#include "authoring/mdlSWFAuthoring.h"
#include "import/vector/clsVector.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyVector.h"
#include "model/timeline/clsObjFrameAction.h"

#include <QtEndian>

using namespace vantor;
using namespace vantor::authoringtest;

namespace {

// Compiles one project to a file, splits the file into frames of tags and looks for the bytecode
// of each script in the tag that should hold it. The expected bytes come from compiling the same
// source separately, so the test checks where actions land and not which opcodes they use. Symbols
// go into the library first, then scripts into the spans or layers that use them, and MakeSWF runs
// last. Sprite IDs are learned while walking the tags and are needed afterwards to match the init
// actions to their sprites.
class ScriptedProject : public AuthoringTest {
protected:
    // The index is taken after the symbol is added, so the count includes it and the first symbol
    // gets 1.
    SymbolPtr add(qint32 type, qint32 id)
    {
        auto s = newSymbol(type, id);
        library.Add(s);
        s->setIndex(library.Count());
        return s;
    }
    // The span is a position in the layer counted from 1, not a frame number: span 2 of {1,1},
    // {5,5} starts at frame 5.
    static void setScript(const std::shared_ptr<clsLayer> &layer, qint32 span, const QString &script)
    {
        auto action = layer->Object(span)->ObjectAs<clsObjFrameAction>();
        action->inScript()->setEScriptMode(-1);
        action->inScript()->setScript(script);
    }
    // The result has no closing zero byte, which is why the comparisons append one. A failed
    // compile marks the test as failed but still returns, so the checks after it run too.
    static QByteArray compiled(const QString &script)
    {
        QByteArray out;
        EXPECT_TRUE(CompileActionScript(out, script, 6, true));
        return out;
    }
    // Does not check the size, so two bytes must exist at the given offset.
    static quint16 u16(const QByteArray &b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

    SymbolCollection library;
};

} // namespace

TEST_F(ScriptedProject, ActionsStandWhereTheyBelong)
{
    auto shape = add(SymbolTypeCode::Vector, 1);
    clsVector image;
    image.SetRectShape(0, 0, 400, 400, qint32(0xFF00FF00u));
    shape->PropertyAs<clsPropertyVector>()->setInVector(image.inVector());
    // 400 twips at 20 to the pixel make the 20 pixels given here.
    shape->PropertyAs<clsPropertyVector>()->setWidth(20);
    shape->PropertyAs<clsPropertyVector>()->setHeight(20);

    // A sprite with init code in its first frame, exported and linked to the class.
    auto sprite = add(SymbolTypeCode::Sprite, 2);
    auto spriteDef = sprite->PropertyAs<clsPropertySprite>();
    auto inner = layerOf(std::make_shared<PseudoSymbol>(10), {{1, 1}});
    setScript(inner, 1, QStringLiteral("#initclip 4\r\nsetup = 1;\r\n#endinitclip\r\nstop();"));
    spriteDef->colLayer()->Add(inner);
    spriteDef->colLayer()->Add(layerOf(shape, {{1, 1}}));
    sprite->setblExport(true);
    sprite->setObjectName(QStringLiteral("s1"));
    // This text has to equal the class name set below, as it ties the sprite to its class.
    sprite->setLinkClassName(QStringLiteral("game.Ball"));

    auto cls = add(SymbolTypeCode::Class, 3);
    auto clsDef = cls->PropertyAs<clsPropertyClass>();
    clsDef->setClassName(QStringLiteral("game.Ball"));
    // The class definition already has a layer with a span, so the script goes into that one and
    // no layer is added.
    setScript(clsDef->colLayer()->Item(1), 1, QStringLiteral("var speed:Number = 3;\r\nfunction bounce() { speed = -speed; }"));
    cls->setblExport(true);

    auto button = add(SymbolTypeCode::Button, 4);
    button->PropertyAs<clsPropertyButton>()->setUpSymbol(shape);

    auto frames = layerOf(std::make_shared<PseudoSymbol>(10), {{1, 1}, {5, 5}});
    setScript(frames, 1, QStringLiteral("stop();"));
    // The comment and the bare line feed must leave no code behind: frame 5 is compared with the
    // goto statement alone.
    setScript(frames, 2, QStringLiteral("// again\ngotoAndPlay(1);"));
    auto buttonLayer = layerOf(button, {{1, 5}});
    buttonLayer->inScript()->setScript(QStringLiteral("on (release, keyPress \"<Enter>\") {\r\n\tplay();\r\n}"));
    auto clipLayer = layerOf(sprite, {{1, 5}});
    clipLayer->inScript()->setScript(QStringLiteral("onClipEvent (enterFrame) { _x++; }"));
    LayerCollection layers = layersOf({frames, buttonLayer, clipLayer});

    MakeSWF(4000, 4000, 12.0f, library, layers, nullptr, storedPath("scripted.swf"), nullptr, false, 0xFFFFFF,
            nullptr, true, false);
    // Reported before the tags are examined, so a script that failed to compile shows its message
    // next to the checks it breaks.
    for (const auto &m : messages->entries)
        ADD_FAILURE() << m.text.toStdString();
    const auto movie = framesOf(fileBytes("scripted.swf"));
    ASSERT_EQ(movie.size(), 5u);

    // Frame scripts: a DoAction in frames 1 and 5.
    auto doActions = [&](int frame) {
        std::vector<QByteArray> out;
        for (const Tag &t : movie[std::size_t(frame - 1)])
            if (t.code == 12)
                out.push_back(t.body);
        return out;
    };
    EXPECT_EQ(doActions(1), std::vector<QByteArray>{compiled(QStringLiteral("stop();")) + '\0'});
    EXPECT_EQ(doActions(5), std::vector<QByteArray>{compiled(QStringLiteral("gotoAndPlay(1);")) + '\0'});

    int spriteID = 0, classID = 0;
    std::vector<std::pair<int, QByteArray>> initActions; // sprite ID, actions
    bool buttonHasPlay = false, clipHasActions = false;
    QByteArray exports;
    for (const auto &frame : movie) {
        for (const Tag &t : frame) {
            // DefineSprite. Zero in spriteID means none seen yet, so the first goes there and a
            // later one to classID.
            if (t.code == 39) {
                // The class sprite is the one-frame sprite defined after the exported one.
                (spriteID == 0 ? spriteID : classID) = u16(t.body, 0);
            } else if (t.code == 59) {
                // A DoInitAction body starts with the two-byte sprite ID, and the actions follow.
                initActions.emplace_back(u16(t.body, 0), t.body.mid(2));
            } else if (t.code == 34) {
                buttonHasPlay = t.body.contains(compiled(QStringLiteral("play();")) + '\0');
                // The key press Enter (13) travels in the condition word's top bits.
                const int actionOffset = u16(t.body, 3);
                // The offset at byte 3 counts from its own position, and the extra 2 skips the
                // size field ahead of the condition word.
                const quint16 condition = u16(t.body, 3 + actionOffset + 2);
                EXPECT_EQ(condition >> 9, 13);
                EXPECT_EQ(condition & 0x0008, 0x0008); // release: OverDownToOverUp
            } else if (t.code == 26) {
                const auto p = swftest::decodePlace(t, 6);
                if (p.flags & 0x80) {
                    clipHasActions = true;
                    // Bit 0x0002 is enterFrame. The mask lets other event bits be set without
                    // failing.
                    EXPECT_EQ(p.allEvents & 0x0002u, 0x0002u);
                }
            } else if (t.code == 56) {
                // Joined together, so a name is found whichever export tag carries it.
                exports += t.body;
            }
        }
    }
    EXPECT_TRUE(buttonHasPlay);
    EXPECT_TRUE(clipHasActions);
    ASSERT_NE(spriteID, 0);
    ASSERT_NE(classID, 0);
    // The sprite's init code, then the class code registering the sprite.
    ASSERT_EQ(initActions.size(), 2u);
    EXPECT_EQ(initActions[0].first, spriteID);
    EXPECT_EQ(initActions[0].second, compiled(QStringLiteral("setup = 1;\r\n")) + '\0');
    EXPECT_EQ(initActions[1].first, classID);
    EXPECT_TRUE(initActions[1].second.contains("registerClass"));
    // Length 3 takes in the closing zero, so a longer name that starts with s1 does not match.
    EXPECT_TRUE(initActions[1].second.contains(QByteArray("s1", 3)));
    EXPECT_TRUE(initActions[1].second.contains("bounce"));
    EXPECT_TRUE(exports.contains(QByteArray("s1", 3)));
    EXPECT_TRUE(exports.contains(QByteArray("__Packages.game.Ball", 21)));
}
