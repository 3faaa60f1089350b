// Why a frame's scripts were stopped is told in Japanese, as the program's
// other messages, whichever limit stopped them or whichever record was
// broken: the preview's status line and the trace window show this text.
#include "Avm1Support.h"

#include "player/SwfPlayer.h"

#include <gtest/gtest.h>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

QString stoppedWith(const QByteArray &actions)
{
    SwfPlayer p;
    EXPECT_TRUE(p.loadBytes(movie(doAction(actions) + showFrame(), 2000, 2000, 1, 8)));
    return p.scriptError();
}

} // namespace

TEST(SwfAvm1StopTexts, EachStopIsToldInJapanese)
{
    const struct {
        const char *what;
        QByteArray actions;
        const char *told;
    } cases[] = {
        {"a call that calls itself without end", compiled(QStringLiteral("function f() { f(); } f();"), 8),
         "関数の呼び出しが"},
        {"a value thrown and never caught", compiled(QStringLiteral("throw \"boom\";"), 8),
         "スクリプトで投げられた値が受け止められませんでした：boom"},
        {"a loop without end", compiled(QStringLiteral("while (true) {}"), 8),
         "スクリプトの実行に時間がかかりすぎたため、中止しました。"},
        // Push (0x96) of a two-byte record whose integer is cut off.
        {"a cut record", QByteArray("\x96\x02\x00\x07\x01", 5), "スクリプトのデータが途中で切れています（Push）。"},
        // Branch (0x99) whose offset is missing.
        {"a cut branch", QByteArray("\x99\x01\x00\x00", 4), "スクリプトのデータが途中で切れています（Branch）。"},
    };
    for (const auto &c : cases) {
        const QString told = stoppedWith(c.actions);
        EXPECT_TRUE(told.startsWith(QString::fromUtf8(c.told))) << c.what << ": " << told.toStdString();
    }
}
