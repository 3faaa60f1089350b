#include "project/MainState.h"

#include "foundation/VBConvert.h"
#include "model/timeline/clsLayer.h"

#include <cmath>

namespace vantor {

MainState::MainState() : colCopyLayer(std::make_shared<LayerCollection>())
{
    for (int i = 0; i < RecentFileCount; ++i)
        RecentFiles << QString();
}

QStringList MainState::recentFileList() const
{
    QStringList list;
    for (const QString &path : RecentFiles) {
        if (path.isEmpty())
            break;
        list << path;
    }
    return list;
}

void MainState::setScriptEditorRatio(float ratio)
{
    if (std::isfinite(ratio) && ratio > 0.0f && ratio < 1.0f)
        m_editorRatio = ratio;
}

void MainState::setScriptEditorRatio(double position, double panelHeight)
{
    if (panelHeight > 0.0)
        setScriptEditorRatio(float(position / panelHeight));
}

float MainState::soundEditorRatio(float stored)
{
    return std::isfinite(stored) && stored > 0.0f && stored < 1.0f ? stored : DefaultEditorRatio;
}

QString MainState::MainEditName(qint32 swfVersion, qint32 width, qint32 height, float frameRate)
{
    return QStringLiteral("メイン(SWF%1,%2*%3,%4)")
        .arg(swfVersion)
        .arg(width)
        .arg(height)
        .arg(vb::CStr(frameRate));
}

} // namespace vantor
