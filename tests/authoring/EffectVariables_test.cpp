// The effect variables of a template script: built-ins in their three
// spellings, template parameters, and every word that only looks like one.
#include "authoring/EffectVariables.h"
#include "model/timeline/clsEffectParam.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

// Names go into the collection bare: the parameter "speed" is what a script writes as __speed.
EffectParamCollection parameters(std::initializer_list<std::pair<const char *, const char *>> items)
{
    EffectParamCollection c;
    for (const auto &[name, value] : items) {
        auto p = std::make_shared<clsEffectParam>();
        p->setName(QString::fromUtf8(name));
        p->setValue(QString::fromUtf8(value));
        c.Add(p);
    }
    return c;
}

// Each call passes letter 2, 5 letters, 8 frames, width 120 and height 40. The parameters
// lettercount and mcwidth share their names with built-ins, so a 99 or a 1 in a result would mean
// that the wrong source won.
TEST(EffectVariables, ReplacesBuiltInsAndParametersOnly)
{
    // letter 2 of 5, 8 frames, 120 x 40 pixels
    const EffectParamCollection params =
        parameters({{"speed", "7"}, {"lettercount", "99"}, {"name", "\"あ\""}, {"mcwidth", "1"}});
    // A word is replaced together with a single _root. or _parent. before it, but stays as written
    // after the other owners tried here, before a further dot, and inside strings or comments.
    // Values go in as raw text, so the quotes around あ come from the parameter itself.
    struct Case {
        const char *script, *expected;
    } cases[] = {
        {"x = __mcwidth; // __mcheight", "x = 120; // __mcheight"},
        {"y=__mcheight;/* __mcwidth */z=__frametotal", "y=40;/* __mcwidth */z=8"},
        {"_root.__lettercount + _parent.__lettercount + this.__lettercount",
         "2 + 2 + this.__lettercount"},
        {"n = __lettertotal; m = _root.__lettertotal;", "n = 5; m = 5;"},
        {"_parent.__speed*__speed", "7*7"},
        {"__speed.x = 1; clip.__speed = 2;", "__speed.x = 1; clip.__speed = 2;"},
        {"t = \"__speed\"; u = '__speed'", "t = \"__speed\"; u = '__speed'"},
        {"a = __lettercount;", "a = 2;"}, // the built-in wins over a parameter of its name
        {"s = __name;", "s = \"あ\";"},
        {"q = __unknown + _root.__nothing;", "q = __unknown + _root.__nothing;"},
        {"trace(__mcwidth)\n// __mcwidth\nw = __mcwidth", "trace(120)\n// __mcwidth\nw = 120"},
        {"_parent._parent.__lettercount", "_parent._parent.__lettercount"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplaceEffectVariables(QString::fromUtf8(c.script), 2, 5, 8, 120, 40, &params),
                  QString::fromUtf8(c.expected))
            << c.script;
}

TEST(EffectVariables, NegativeNumbersAndNoParameters)
{
    EXPECT_EQ(ReplaceEffectVariables(QStringLiteral("x=__mcwidth;"), 0, 1, 1, -12, 0, nullptr),
              QStringLiteral("x=-12;"));
    // A null collection leaves nowhere to look __speed up, so the word stays.
    EXPECT_EQ(ReplaceEffectVariables(QStringLiteral("v = __speed;"), 0, 1, 1, 0, 0, nullptr),
              QStringLiteral("v = __speed;"));
}

TEST(EffectVariables, ScriptWithoutVariablesComesBackIdentical)
{
    // The script has CRLF ends, a tab, a Japanese comment and a word with one underscore, all of
    // which must survive unchanged.
    const QString script = QStringLiteral("onClipEvent (load) {\r\n\tthis._x += 3; // 右へ\r\n}\r\n");
    const QString result = ReplaceEffectVariables(script, 1, 2, 3, 4, 5, nullptr);
    EXPECT_EQ(result, script);
    EXPECT_TRUE(ReplaceEffectVariables(QString(), 1, 2, 3, 4, 5, nullptr).isEmpty());
}

} // namespace
