#pragma once
// The texts of the script errors the movie compiler shows: where the script
// stands (a frame, a class), and, where the compiler's answer tells it, the
// line at fault, in the script's own text or in a file it includes.
#include "authoring/ScriptCompile.h"

#include <QByteArray>
#include <QString>

namespace vantor {

// The compiler's account of one error, read from its error text.
struct CompilerError {
    int line = 0; // 1-based line of the compiled text, 0 when not told
    QString message;
    QString excerpt;
};
CompilerError ReadCompilerError(const QByteArray &errorText);

// "フレームアクション（フレーム 12）"
QString FrameActionPlace(qint32 frame);
// "クラス（com.example.Ball）"
QString ClassPlace(const QString &className);

// A failed compilation of the script at place. at: where the failing line
// came from (an included file, or the script's own line; line 0 when not
// known). A frame's own lines are not named (the frame is); a class's are,
// and so are an included file's, with the compiler's excerpt and message.
QString CompileErrorText(const QString &place, const ScriptSourceLine &at, bool nameOwnLine, const CompilerError &error);

// A class body whose member at line (1-based) cannot be read.
QString UnreadClassMemberText(const QString &place, int line);

} // namespace vantor
