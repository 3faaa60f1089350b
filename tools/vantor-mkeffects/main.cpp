// Writes the effect templates shipped in resources/effect: small projects
// whose one sprite stands for the animated letter (or object).
//   vantor-mkeffects <folder>   (the folder that holds in/, out/ and loop/)
#include "foundation/AppFolder.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "project/ProjectFile.h"
#include "project/ProjectState.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <vector>

using namespace vantor;

namespace {

// One key of the animation: from frame start on for count frames.
struct Key {
    // Frames count from 1, and each key in the table below starts where the one before it ends:
    // start 1 with count 9 is followed by start 10.
    qint32 start, count;
    // Offsets from the middle of the 200 by 200 stage, so 0, -30 lands at 100, 70, above the
    // centre.
    float x, y;
    // Opacity from 0, invisible, to 100, opaque.
    qint32 alpha;
    float scale;
    float angle;
    // True on keys that move towards the next one; the last key of a template has nothing to move
    // to and leaves it false.
    bool tween;
};

// One output file, <folder>/<name>.vpj under the root. The pointers refer to string literals, so
// nothing here is freed; only layerScript may be null.
struct Template {
    const char *folder, *name;
    const char16_t *comment;
    const char16_t *params;      // the "param" script
    const char16_t *layerScript; // the effect layer's clip script, or none
    std::vector<Key> keys;
};

// Builds a layer with a single label on frame 1. The author and comment texts travel in the
// project this way, found by layer name.
std::shared_ptr<clsLayer> labelLayer(const QString &name, const QString &text)
{
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(std::make_shared<PseudoSymbol>(SymbolTypeCode::FrameLabel));
    layer->setLayerName(name);
    layer->Add(1);
    layer->FastObject()->ObjectAs<clsObjFrameLabel>()->setLabelName(text);
    return layer;
}

// Builds the whole project in memory and saves it as the last step. Returns false, after a
// message, if the save fails.
bool write(const QString &root, const Template &t)
{
    ProjectState project;
    project.setMainWidth(200);
    project.setMainHeight(200);

    // The same object goes into the library and onto the effect layer, so the layer refers to the
    // symbol with ID 1.
    auto placeholder = std::make_shared<clsSymbolData>();
    placeholder->setEType(SymbolTypeCode::Sprite);
    placeholder->setID(1);
    placeholder->setIndex(1);
    const auto sprite = placeholder->PropertyAs<clsPropertySprite>();
    sprite->setSpriteName(QStringLiteral("letter"));
    sprite->setWidth(20);
    sprite->setHeight(20);
    project.colSymbol()->Add(placeholder);

    auto layers = std::make_shared<LayerCollection>();
    auto params = std::make_shared<clsLayer>();
    params->setSymbolData(std::make_shared<PseudoSymbol>(SymbolTypeCode::FrameAction));
    params->setLayerName(QStringLiteral("param"));
    params->Add(1);
    const auto action = params->FastObject()->ObjectAs<clsObjFrameAction>();
    action->inScript()->setEScriptMode(-1);
    action->inScript()->setScript(QString::fromUtf16(t.params));
    layers->Add(params);
    layers->Add(labelLayer(QStringLiteral("author"), QStringLiteral("Vantor")));
    layers->Add(labelLayer(QStringLiteral("comment"), QString::fromUtf16(t.comment)));

    auto effect = std::make_shared<clsLayer>();
    effect->setSymbolData(placeholder);
    effect->setLayerName(QStringLiteral("effect"));
    // Each key becomes one span. The bounce keys give frames 1-5, 6-10 and 11 with y at 100, 90
    // and 100, so the movie ends in the pose it began with.
    for (const Key &k : t.keys) {
        const qint32 index = effect->Add(k.start);
        const auto span = effect->Object(index);
        span->setDispCount(k.count);
        span->setBlTween(k.tween);
        const auto element = span->Element();
        element->setX(100 + k.x);
        element->setY(100 + k.y);
        element->setToumei(k.alpha);
        element->setScaleX(k.scale);
        element->setScaleY(k.scale);
        element->setAngle(k.angle);
    }
    // A null script leaves the layer's script untouched.
    if (t.layerScript) {
        effect->inScript()->setEScriptMode(-1);
        effect->inScript()->setScript(QString::fromUtf16(t.layerScript));
    }
    layers->Add(effect);
    // Comes after the four layers above, and before the collection is handed to the project.
    ProjectState::AddBackgroundLayer(*layers);
    project.setColMainLayer(layers);

    const QString folder = root + QLatin1Char('/') + QLatin1String(t.folder);
    QDir().mkpath(folder);
    const QString path = toStoredPath(folder + QLatin1Char('/') + QLatin1String(t.name) + QStringLiteral(".vpj"));
    if (!SaveProjectFile(project, path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

// Returns 2 for a wrong argument count and 1 when a template can't be written. It stops at the
// first failure, so templates written before it stay on disk.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantor-mkeffects <folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    // A clip script can use names that its param script declares: bounce reads __alpha, so
    // renaming it means changing both strings.
    const std::vector<Template> templates = {
        {"in", "fadein", u"上から降りながら現れます。", u"// no parameters\r\n",
         nullptr,
         {{1, 9, 0, -30, 0, 1.0f, 0, true}, {10, 1, 0, 0, 100, 1.0f, 0, false}}},
        {"in", "zoomin", u"大きく回りながら現れます。", u"// no parameters\r\n", nullptr,
         {{1, 7, 0, 0, 0, 3.0f, -90, true}, {8, 1, 0, 0, 100, 1.0f, 0, false}}},
        {"out", "fadeout", u"上へ昇りながら消えます。", u"// no parameters\r\n", nullptr,
         {{1, 9, 0, 0, 100, 1.0f, 0, true}, {10, 1, 0, -30, 0, 1.0f, 0, false}}},
        {"loop", "bounce", u"文字が跳ね続けます。",
         u"var __alpha = 100; /* 不透明度 : num */ // 0 から 100\r\n",
         u"onClipEvent (load) {\r\n\tthis._alpha = __alpha;\r\n\tthis.letter = __lettercount;\r\n}\r\n",
         {{1, 5, 0, 0, 100, 1.0f, 0, true}, {6, 5, 0, -10, 100, 1.0f, 0, true}, {11, 1, 0, 0, 100, 1.0f, 0, false}}},
    };
    for (const Template &t : templates)
        if (!write(root, t))
            return 1;
    return 0;
}
