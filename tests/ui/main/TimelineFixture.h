#pragma once
// The started window for tests of the layer table and the timeline: the
// layer icons loaded as start-up loads them, layers put above the
// background, pixels read without their alpha, screenshots kept for review.
#include "MainWindowFixture.h"
#include "ui/UserActs.h"

#include "foundation/LayerIconPictures.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/LinkLayerFolderChildren.h"
#include "model/timeline/clsLayer.h"

#include <QCheckBox>
#include <QImage>
#include <QSize>
#include <QTest>
#include <memory>
#include <vector>

namespace vantor::testing {

// The ink the ruler writes its seconds in, in time mode.
constexpr QRgb TimeText = 0x205030;

inline QRgb at(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

inline std::shared_ptr<clsSymbolData> symbolOf(qint32 type, qint32 id)
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(type);
    s->setID(id);
    return s;
}

// Layers put above the background layer, in the given order.
inline void putLayers(frmMain &w, const std::vector<std::shared_ptr<clsLayer>> &add)
{
    LayerCollection &layers = *w.colEditLayer();
    for (const auto &layer : add)
        layers.Add(layer, QString(), layers.Count());
    LinkAllLayerFolders(layers);
}

class TimelineWindowTest : public MainWindowTest {
protected:
    // Start-up makes the pictures of the visibility column before the
    // window; a valid size resizes the started window.
    frmMain &begin(QSize size = QSize())
    {
        LoadLayerIconPictures();
        frmMain &w = start();
        EXPECT_TRUE(started);
        if (size.isValid()) {
            w.resize(size);
            QApplication::processEvents();
        }
        return w;
    }
    // The time-mode box ticked or cleared as a person does: a click on its
    // box, left of the label.
    static void clickTimeMode(frmMain &w)
    {
        clickCheck(w.chkTimeMode());
    }
    // Saved for review beside the build's screenshots.
    static void saveShot(QWidget &w, const QString &name)
    {
        screenshot(w, name);
        QDir().mkpath(QStringLiteral("/tmp/shots/timeline"));
        w.grab().save(QStringLiteral("/tmp/shots/timeline/") + name + QStringLiteral(".png"));
    }
};

} // namespace vantor::testing
