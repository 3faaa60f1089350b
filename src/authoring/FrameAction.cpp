#include "authoring/FrameAction.h"

#include "authoring/ClassScript.h"
#include "authoring/ScriptCompile.h"
#include "authoring/mdlSWFAuthoring.h"
#include "foundation/SettingKeys.h"
#include "foundation/StringBuffer.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsObjFrameAction.h"
#include "platform/MessageSink.h"
#include "swf/clsSWFAdmin.h"
#include "swf/mdlSWFTag.h"

namespace vantor {

namespace {

// Any failed compilation counts, the init action's as well as the frame's:
// a frame whose init code was refused must not pass as compiled. A refused
// include leaves its own text in why.
bool compileFrame(clsSWFAdmin &target, qint32 frame, QString &script, QString &why)
{
    QString chain;
    if (const int n = ExpandIncludes(script, QString(), chain, false); n != 0) {
        why = IncludeFailureText(n, chain);
        return false;
    }
    bool ok = true;
    if (frame == 1 && TargetSWFVersion() >= 6) {
        if (target.inClass)
            script = ConvertClassToInitClip(script, *target.inClass);
        InitClipRecord block;
        if (!ExtractInitClip(script, block))
            return false;
        if (!block.text.isEmpty() && &target != CurrentSWFAdmin) {
            std::shared_ptr<clsSWFTagDoAction> tag;
            bool initOk = true;
            target.GetNewDoAction(block.text, initOk, tag);
            target.AddInitAction(tag, block.order, -1);
            ok = initOk;
        }
    }
    if (!script.isEmpty()) {
        std::shared_ptr<clsSWFTagDoAction> tag;
        bool frameOk = true;
        target.GetNewDoAction(script, frameOk, tag);
        if (tag)
            target.AddTag(frame, tag, false);
        ok = ok && frameOk;
    }
    return ok;
}

} // namespace

void MakeFrameAction(clsSWFAdmin &target, qint32 frame, QString &script)
{
    InstallAuthoringScriptServices();
    QString why;
    if (!compileFrame(target, frame, script, why))
        MsgBox((why.isEmpty() ? QStringLiteral("文法に誤りがあります。") : why)
                   + QStringLiteral("\r\nフレームアクション（フレーム ") + QString::number(frame) + QStringLiteral("）"),
               Msg::Critical, QStringLiteral("スクリプトエラー"));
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
