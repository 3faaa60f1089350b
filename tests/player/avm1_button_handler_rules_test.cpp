// A button placed on the stage is an object of its own from SWF 6 on: the
// handlers a script gives it (onRollOver, onRollOut, onPress, onRelease,
// onDragOut, onDragOver, onReleaseOutside) hear the pointer as the button's
// own state changes do, after the button's actions; a press dragged off
// and let go away from it is a release outside. SWF 5 buttons have no
// object, so nothing is heard.
#include "Avm1Support.h"
#include "SwfBuilder.h"
#include "TestSupport.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr int kButtonId = 30;

// A 50 × 50 pixel button "b" at the stage's corner (every state the same
// square), each handler tracing its name.
QByteArray handlerMovie(int version)
{
    auto record = [](int states) {
        Bits b;
        b.u8(states);
        b.u16(1);
        b.u16(1);
        matrix(b);
        cxform(b, {}, {});
        return b.out;
    };
    Bits button;
    button.u16(kButtonId);
    button.u8(0);
    button.u16(0);
    button.bytes(record(1 | 2 | 4 | 8));
    button.u8(0);
    QString script;
    for (const char *name :
         {"onRollOver", "onRollOut", "onPress", "onRelease", "onDragOut", "onDragOver", "onReleaseOutside"})
        script += QStringLiteral("b.%1 = function () { trace('%1'); };").arg(QLatin1String(name));
    return movie(background(Qt::white) + rectShape(1, Qt::red, 0, 0, 1000, 1000) + tag(34, button.out)
                     + placeNamed(kButtonId, 1, "b") + doAction(compiled(script, version)) + showFrame(),
                 2000, 2000, 1, version);
}

} // namespace

TEST(SwfAvm1ButtonHandlers, AButtonsObjectHearsThePointerAsItsStatesChange)
{
    const QPointF in(10, 10), out(80, 80);
    enum Step { MoveIn, MoveOut, Press, Release };
    struct Row {
        const char *what;
        std::vector<Step> steps;
        QStringList heard;
    } rows[] = {
        {"a click", {MoveIn, Press, Release}, {"onRollOver", "onPress", "onRelease"}},
        {"passing over", {MoveIn, MoveOut}, {"onRollOver", "onRollOut"}},
        {"dragged off and let go outside",
         {MoveIn, Press, MoveOut, Release},
         {"onRollOver", "onPress", "onDragOut", "onReleaseOutside"}},
        {"dragged off and back, let go on it",
         {MoveIn, Press, MoveOut, MoveIn, Release},
         {"onRollOver", "onPress", "onDragOut", "onDragOver", "onRelease"}},
        {"two clicks",
         {MoveIn, Press, Release, Press, Release},
         {"onRollOver", "onPress", "onRelease", "onPress", "onRelease"}},
    };
    for (int version : {5, 6, 8}) {
        for (const Row &r : rows) {
            SCOPED_TRACE(std::string(r.what) + ", SWF " + std::to_string(version));
            SwfPlayer player;
            Recorder traces;
            traces.attach(player);
            ASSERT_TRUE(player.loadBytes(handlerMovie(version)));
            QPointF at = out;
            for (Step s : r.steps) {
                if (s == MoveIn || s == MoveOut)
                    player.pointerMove(at = s == MoveIn ? in : out);
                else if (s == Press)
                    player.pointerPress(at);
                else
                    player.pointerRelease(at);
            }
            EXPECT_EQ(traces.out, version < 6 ? QStringList() : r.heard);
        }
    }
}
