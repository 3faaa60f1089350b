#pragma once
// The canvas's small project: a 200 x 150 stage of colour #336699 with a
// red 100 x 60 rectangle at (5, 7) on the front layer and a blue 40 x 40
// one at (50, 30) on the layer behind it, each shown for frames 1 to 10.
#include "RectangleSvg.h"
#include "SymbolFixtures.h"
#include "model/timeline/clsObjBackGround.h"
#include "foundation/AppFolder.h"
#include "project/ProjectState.h"

#include <QFile>

#include <QImage>
#include <memory>

namespace vantor::testing {

constexpr int CanvasStageWidth = 200, CanvasStageHeight = 150;
constexpr QRgb StageColor = 0xFF336699, RedColor = 0xFFFF0000, BlueColor = 0xFF0000FF;

// mediaFolder (when given) receives the symbols' files.
inline void buildCanvasProject(ProjectState &project, const QString &mediaFolder = QString())
{
    project.NewProject();
    project.setMainWidth(CanvasStageWidth);
    project.setMainHeight(CanvasStageHeight);
    auto red = rectangleSymbol(1, 100, 60, 0xFF0000FFu);
    auto blue = rectangleSymbol(2, 40, 40, 0xFFFF0000u);
    if (!mediaFolder.isEmpty()) {
        red->setFilePathName(writeRectangleSvg(mediaFolder, QStringLiteral("red.svg"), 100, 60, "#ff0000"));
        blue->setFilePathName(writeRectangleSvg(mediaFolder, QStringLiteral("blue.svg"), 40, 40, "#0000ff"));
    }
    project.colSymbol()->Add(red);
    red->setIndex(1);
    project.colSymbol()->Add(blue);
    blue->setIndex(2);
    auto &layers = *project.colMainLayer();
    layers.Add(rectangleLayer(red, 5, 7), QString(), 1);
    layers.Add(rectangleLayer(blue, 50, 30), QString(), 2);
    layers.Item(layers.Count())->Object(1)->ObjectAs<clsObjBackGround>()->setBackColorRev(0x336699);
}

} // namespace vantor::testing
