/*
 * Lets the SWF writer reach the movie compiler through an interface object instead of direct
 * calls. The overrides hold no state: each forwards to the free function of the same name in
 * vantor, adding null checks and default arguments. One shared instance is registered by the
 * install function, which has to run before the writer can find it.
 */
#include "authoring/AuthoringServices.h"

#include "authoring/FrameAction.h"
#include "authoring/ScriptCompile.h"
#include "authoring/EditFrame.h"
#include "authoring/TimelineCompiler.h"
#include "authoring/TweenPath.h"
#include "authoring/mdlSWFAuthoring.h"
#include "swf/SWFAuthoringServices.h"
#include "swf/SWFScriptServices.h"

namespace vantor {

namespace {

class MovieCompilerServices : public SWFAuthoringServices {
public:
    void MakeTimeline(clsSWFAdmin &writer, const std::shared_ptr<LayerCollection> &layers, clsSWFAdmin *parent,
                      POINT basePoint) override
    {
        if (layers)
            vantor::MakeTimeline(writer, *layers, parent, basePoint, nullptr, nullptr);
    }
    void MakeEditFrame(clsSWFAdmin &writer, const std::shared_ptr<LayerCollection> &layers, int selectedLayer,
                       int frame, clsSWFAdmin *parent, POINT basePoint, int firstLayer, int lastLayer,
                       const QString & /*text*/) override
    {
        if (!layers)
            return;
        // Passed in as null and dropped on return, so nothing stored in it reaches the writer.
        std::shared_ptr<PlaceObjectCollection> others;
        vantor::MakeEditFrame(writer, *layers, selectedLayer, frame, parent, basePoint, others, firstLayer,
                              lastLayer, nullptr);
    }
    void MakeClassAction(clsSWFAdmin &writer, const std::shared_ptr<LayerCollection> &layers) override
    {
        if (layers)
            vantor::MakeClassAction(writer, *layers);
    }
    void MakeEditSWF(clsSWFAdmin &movie, SymbolCollection &symbols, const std::shared_ptr<LayerCollection> &layers,
                     int currentLayer, int frame, const QString &path, int firstLayer, int lastLayer) override
    {
        std::shared_ptr<PlaceObjectCollection> others;
        // A null layer collection becomes an empty one, so the preview is still made where the
        // other layer methods simply return.
        vantor::MakeEditSWF(movie, symbols, layers ? *layers : LayerCollection(), currentLayer, frame, path,
                            firstLayer, lastLayer, others, nullptr);
    }
    void BuildTweenPath(SWFPath &table, const clsLayerObjElement &element, PointF endPoint, POINT origin) override
    {
        // The qualifier is essential: the parameters are the same, so the bare name would call
        // this method again without end.
        vantor::BuildTweenPath(table, element, endPoint, origin);
    }
    bool SmoothToCurves(std::vector<SWFEaseSegment> &table, const std::vector<PointF> &points) override
    {
        return vantor::SmoothToCurves(table, points);
    }
};

} // namespace

void InstallAuthoringServices()
{
    // The two services are tested separately, so one installed earlier is kept while the other is
    // still added.
    if (!authoringServices())
        setAuthoringServices(std::make_shared<MovieCompilerServices>());
    if (!scriptServices())
        InstallAuthoringScriptServices();
}

} // namespace vantor
