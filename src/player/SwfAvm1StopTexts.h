#pragma once
// Why the interpreter stopped a frame's scripts or refused an action, as the
// trace window and the preview's status line tell the user: in Japanese, as
// the program's other messages. The action names of broken records stay as
// the SWF format names them.
#include <QString>

namespace vantor::avm1stop {

inline QString ranTooLong() { return QStringLiteral("スクリプトの実行に時間がかかりすぎたため、中止しました。"); }
inline QString tooMuchMemory() { return QStringLiteral("スクリプトが使うメモリが多すぎるため、中止しました。"); }
inline QString tooManyObjects() { return QStringLiteral("スクリプトが作ったオブジェクトが多すぎるため、中止しました。"); }
inline QString stackOverflowed() { return QStringLiteral("スクリプトのスタックがあふれたため、中止しました。"); }
inline QString uncaught(const QString &thrown)
{
    return QStringLiteral("スクリプトで投げられた値が受け止められませんでした：%1").arg(thrown);
}
inline QString stringTooLong(int most) { return QStringLiteral("文字列が%1文字を超えたため、中止しました。").arg(most); }
inline QString callsTooDeep(int most)
{
    return QStringLiteral("関数の呼び出しが%1段を超えて重なったため、中止しました。").arg(most);
}
inline QString blocksTooDeep(int most)
{
    return QStringLiteral("ブロックが%1段を超えて重なったため、中止しました。").arg(most);
}
inline QString chainTooLong(int most)
{
    return QStringLiteral("プロトタイプのつながりが%1を超えているか、輪になっています。").arg(most);
}
// A record of the action named (with the part of it) that ends too soon, or
// whose parts reach past the actions.
inline QString truncated(const QString &action)
{
    return QStringLiteral("スクリプトのデータが途中で切れています（%1）。").arg(action);
}
inline QString beyondTheEnd(const QString &action)
{
    return QStringLiteral("スクリプトのデータが終わりを越えています（%1）。").arg(action);
}
inline QString unterminatedString() { return QStringLiteral("スクリプトの文字列が終わっていません（Push）。"); }
inline QString unknownValueType(int type)
{
    return QStringLiteral("スクリプトの値の種類 %1 は使えません（Push）。").arg(type);
}
inline QString branchOutside() { return QStringLiteral("スクリプトの飛び先がアクションの外にあります（Branch）。"); }
inline QString tooLargeForXml() { return QStringLiteral("XMLに書くには大きすぎる値は書きませんでした。"); }
inline QString tooLargeCall() { return QStringLiteral("書き出すには大きすぎる NetConnection の呼び出しはしませんでした。"); }

} // namespace vantor::avm1stop
