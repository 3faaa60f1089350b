// What a compile of the canvas frame was made from: a movie a link symbol
// names beside the canvas movie is looked at again by every later render,
// also when a step along the timeline took the movies beside from the
// compile before; a link changed in between names its own movie.
#include "foundation/AppFolder.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsLayer.h"
#include "ui/main/EditFrameInputs.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

void makeFile(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("FWS");
}

} // namespace

TEST(EditFrameInputs, AMovieBesideIsLookedAtAfterEveryStepAndALinkChangedNamesItsOwn)
{
    QTemporaryDir dir;
    auto link = std::make_shared<clsSymbolData>();
    link->setEType(SymbolTypeCode::LinkSymbol);
    link->PropertyAs<clsPropertyLinkSymbol>()->setURL(QStringLiteral("beside.swf"));
    LayerCollection layers;
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(link);
    layers.Add(layer);
    EditFrameInputs::Settings settings{&layers, nullptr, nullptr, 1, 1, 1, 1, 8, -1,
                                       toStoredPath(dir.filePath(QStringLiteral("_edit.swf")))};
    for (const bool stepped : {false, true}) {
        SCOPED_TRACE(stepped ? "after a step" : "first compile");
        QFile::remove(dir.filePath(QStringLiteral("beside.swf")));
        const quint64 revision = ModelRevision::Current();
        const EditFrameInputs first = EditFrameInputs::AfterCompile(settings);
        EditFrameInputs::Settings next = settings;
        next.frame = 2;
        const EditFrameInputs inputs = stepped ? EditFrameInputs::AfterCompile(next, &first, revision) : first;
        const EditFrameInputs::Settings &asked = stepped ? next : settings;
        EXPECT_TRUE(inputs.Holds(asked));
        makeFile(dir.filePath(QStringLiteral("beside.swf")));
        EXPECT_FALSE(inputs.Holds(asked));
    }
    // The link names another movie between the two compiles: the step
    // looks at that one.
    const EditFrameInputs first = EditFrameInputs::AfterCompile(settings);
    link->PropertyAs<clsPropertyLinkSymbol>()->setURL(QStringLiteral("other.swf"));
    const quint64 revision = ModelRevision::Current();
    EditFrameInputs::Settings next = settings;
    next.frame = 2;
    const EditFrameInputs stepped = EditFrameInputs::AfterCompile(next, &first, revision);
    EXPECT_TRUE(stepped.Holds(next));
    makeFile(dir.filePath(QStringLiteral("other.swf")));
    EXPECT_FALSE(stepped.Holds(next));
}
