#include "ui/main/ShortCutGuards.h"

#include "ui/options/ShortCutTables.h"

#include <QHash>

namespace vantor {

ShortCutCondition ConditionOf(const QString &commandName)
{
    using C = ShortCutCondition;
    static const QHash<QString, C> conditions{
        {QStringLiteral("mnuUndoRedo0"), C::MenuItemEnabled},
        {QStringLiteral("mnuUndoRedo1"), C::MenuItemEnabled},
        {QStringLiteral("mnuCutLayer"), C::CopyLayers},
        {QStringLiteral("mnuCopyLayer"), C::CopyLayers},
        {QStringLiteral("mnuPasteLayer"), C::PasteLayers},
        {QStringLiteral("mnuRemoveLayer"), C::RemoveLayer},
        {QStringLiteral("mnuLayerProperty"), C::RemoveLayer},
        {QStringLiteral("mnuCutKeyFrames"), C::CopyKeyFrames},
        {QStringLiteral("mnuCopyKeyFrames"), C::CopyKeyFrames},
        {QStringLiteral("mnuRemoveKeyFrames"), C::CopyKeyFrames},
        {QStringLiteral("mnuPasteKeyFrames"), C::PasteKeyFrames},
        {QStringLiteral("mnuOverWriteKeyFrames"), C::PasteKeyFrames},
        {QStringLiteral("mnuInsertKeyFrames"), C::PasteKeyFrames},
        {QStringLiteral("mnuAddKeyFrame"), C::AddKeyFrame},
        {QStringLiteral("mnuShiftRight"), C::ShiftFrames},
        {QStringLiteral("mnuShiftLeft"), C::ShiftFrames},
    };
    return conditions.value(commandName, C::Always);
}

bool ShortCutMayRun(int group, const QString &commandName, bool classEdited,
                    const std::function<bool(ShortCutCondition)> &holds)
{
    if (classEdited && group >= ShortCutTables::Layer) {
        // A class's timeline has one row per layer and no canvas.
        if (commandName == QLatin1String("mnuAddFrameAction"))
            return true;
        if (commandName != QLatin1String("mnuRemoveLayer") && commandName != QLatin1String("mnuLayerProperty"))
            return false;
    }
    const ShortCutCondition condition = ConditionOf(commandName);
    return condition == ShortCutCondition::Always || (holds && holds(condition));
}

} // namespace vantor
