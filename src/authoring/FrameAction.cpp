#include "authoring/FrameAction.h"

#include "authoring/ClassScript.h"
#include "authoring/ScriptCompile.h"
#include "authoring/ScriptErrorText.h"
#include "authoring/mdlSWFAuthoring.h"
#include "foundation/SettingKeys.h"
#include "foundation/StringBuffer.h"
#include "model/library/clsPropertyClass.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsObjFrameAction.h"
#include "platform/MessageSink.h"
#include "swf/clsSWFAdmin.h"
#include "swf/mdlSWFTag.h"

namespace vantor {

namespace {

// Why a frame's script was refused: an include failure's own text, or the
// compiler's answer with the line of the expanded script it points at.
struct FrameFailure {
    QString why;
    CompilerError compiler;
    int line = 0; // in the expanded script (a class: in its body), 0 when not known
};

// Line breaks in text before the 1-based position, CR LF counted once.
int linesBefore(const QString &text, int position)
{
    int n = 0;
    for (int k = 0; k + 1 < position && k < text.size(); ++k)
        if (text[k] == QLatin1Char('\n') || (text[k] == QLatin1Char('\r') && (k + 1 >= text.size() || text[k + 1] != QLatin1Char('\n'))))
            ++n;
    return n;
}

// The compiler's answer for a text that did not compile (it is compiled
// again only now, to read what the movie writer keeps to itself).
CompilerError compilerAnswer(const clsSWFAdmin &target, const QString &text)
{
    QByteArray out;
    if (CompileActionScript(out, text, target.Ver, true))
        return {};
    return ReadCompilerError(out);
}

// The frame's script compiled into a DoAction tag and filed in the frame
// (whatever tag the movie writer made); false when the compiler refused it.
bool fileDoAction(clsSWFAdmin &target, qint32 frame, const QString &script)
{
    std::shared_ptr<clsSWFTagDoAction> tag;
    bool frameOk = true;
    target.GetNewDoAction(script, frameOk, tag);
    if (tag)
        target.AddTag(frame, tag, false);
    return frameOk;
}

// Any failed compilation counts, the init action's as well as the frame's:
// a frame whose init code was refused must not pass as compiled.
bool compileFrame(clsSWFAdmin &target, qint32 frame, QString &script, FrameFailure &failure)
{
    if (frame == 1 && TargetSWFVersion() >= 6) {
        const bool isClass = target.inClass != nullptr;
        const QString body = script;
        if (isClass) {
            if (const int unread = UnreadClassMemberLine(body, *target.inClass)) {
                failure.line = unread;
                failure.why = UnreadClassMemberText(ClassPlace(target.inClass->className()), unread);
                return false;
            }
            script = ConvertClassToInitClip(script, *target.inClass);
        }
        const QString whole = script;
        bool ok = true;
        InitClipRecord block;
        if (!ExtractInitClip(script, block))
            return false;
        // The block's first line follows its "#initclip" line; the rest lost
        // the block's lines from the block's line on.
        const int blockLine = 1 + linesBefore(whole, block.start);
        const int blockLines = block.end > 0 ? linesBefore(whole, block.end + 1) - linesBefore(whole, block.start) : 0;
        if (!block.text.isEmpty() && &target != CurrentSWFAdmin) {
            std::shared_ptr<clsSWFTagDoAction> tag;
            bool initOk = true;
            target.GetNewDoAction(block.text, initOk, tag);
            target.AddInitAction(tag, block.order, -1);
            if (!initOk) {
                ok = false;
                failure.compiler = compilerAnswer(target, block.text);
                if (failure.compiler.line > 0)
                    failure.line = failure.compiler.line + blockLine;
                if (isClass)
                    failure.line = failure.line > 0 ? ClassBodyLine(body, *target.inClass, failure.line) : 0;
            }
        }
        if (!script.isEmpty()) {
            if (!fileDoAction(target, frame, script) && ok) {
                ok = false;
                failure.compiler = compilerAnswer(target, script);
                const int l = failure.compiler.line;
                failure.line = isClass ? 0 : l >= blockLine && blockLines > 0 ? l + blockLines : l;
            }
        }
        return ok;
    }
    if (!script.isEmpty()) {
        if (!fileDoAction(target, frame, script)) {
            failure.compiler = compilerAnswer(target, script);
            failure.line = failure.compiler.line;
            return false;
        }
    }
    return true;
}

} // namespace

void MakeFrameAction(clsSWFAdmin &target, qint32 frame, QString &script)
{
    InstallAuthoringScriptServices();
    const bool isClass = target.inClass && frame == 1 && TargetSWFVersion() >= 6;
    const QString place = isClass ? ClassPlace(target.inClass->className()) : FrameActionPlace(frame);
    QString chain;
    ScriptSourceLines sources;
    FrameFailure failure;
    if (const int n = ExpandIncludes(script, QString(), chain, false, sources); n != 0)
        failure.why = IncludeFailureText(n, chain) + QStringLiteral("\r\n") + place;
    else if (compileFrame(target, frame, script, failure))
        return;
    if (failure.why.isEmpty())
        failure.why = CompileErrorText(place, failure.line > 0 ? SourceOfLine(sources, failure.line) : ScriptSourceLine{},
                                       isClass, failure.compiler);
    ReportScriptError(failure.why);
}

QString ClassBodyText(const LayerCollection &layers)
{
    const bool topToBottom = GetFlgTopToBottom();
    const int n = layers.Count();
    StringBuffer buffer;
    for (int k = 0; k < n; ++k) {
        const auto &layer = layers.Item(topToBottom ? k + 1 : n - k);
        if (!layer || !layer->Visible(false))
            continue;
        const auto span = layer->Object(1);
        const auto action = span ? span->ObjectAs<clsObjFrameAction>() : nullptr;
        if (action && action->inScript())
            buffer.Append(action->inScript()->Script() + QStringLiteral("\r\n"));
    }
    return buffer.Text();
}

void MakeClassAction(clsSWFAdmin &target, const LayerCollection &layers)
{
    QString script = ClassBodyText(layers);
    MakeFrameAction(target, 1, script);
}

} // namespace vantor
