#pragma once
// Vector symbols read from the box fixture (a red 40 x 30 rectangle) and a
// look at a symbol as our player draws it.
#include "PropertyFixture.h"

#include "authoring/mdlSWFAuthoring.h"
#include "import/vector/clsVector.h"
#include "model/library/clsPropertyVector.h"
#include "model/timeline/clsLayer.h"
#include "ui/player/SamplePlayer.h"

#include <QFile>
#include <QImage>

namespace vantor {

class VectorFixture : public PropertyFixture {
protected:
    static QString boxFile() { return QStringLiteral(VANTOR_TEST_DATA "/authoring/box.svg"); }

    static std::shared_ptr<clsPropertyVector> vectorOf(const SymbolPtr &s) { return s->PropertyAs<clsPropertyVector>(); }

    // A vector symbol of the box file, its shapes read as a project load reads them.
    SymbolPtr addBox(qint32 id)
    {
        SymbolPtr s = addSymbol(SymbolTypeCode::Vector, id);
        s->setFilePathName(boxFile());
        clsVector image;
        EXPECT_TRUE(image.LoadFromFile(boxFile()));
        vectorOf(s)->setWidth(image.Width());
        vectorOf(s)->setHeight(image.height());
        vectorOf(s)->setInVector(image.inVector());
        return s;
    }

    // The symbol placed at the origin of a movie of its own size, one frame,
    // as our player shows it.
    QImage playerLook(const SymbolPtr &symbol)
    {
        auto layer = std::make_shared<clsLayer>();
        layer->setSymbolData(symbol);
        layer->Add(1);
        LayerCollection layers;
        layers.Add(layer);
        const auto def = vectorOf(symbol);
        const QString path = writablePath(QStringLiteral("look.swf"));
        QFile::remove(path);
        MakeSWF(def->Width() * 20, def->height() * 20, 12, *main.project().colSymbol(), layers, nullptr,
                toStoredPath(path), nullptr, false, 0xFFFFFF, nullptr, false, false);
        SamplePlayer player;
        player.setBackgroundColor(0xFFFFFF);
        if (!player.load(path))
            return QImage();
        return player.player().renderImage(QSize(def->Width(), def->height()));
    }

    static bool isRed(const QImage &image, int x, int y)
    {
        const QColor c = image.pixelColor(x, y);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    }
};

} // namespace vantor
