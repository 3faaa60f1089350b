#pragma once
// The movie compiler's services that the writer calls back while it defines
// characters with a timeline of their own (sprites, canvas sprites, classes,
// text on a path) and while it writes tween in-betweens and previews.
//
// Filled in by movie authoring (src/authoring): it installs its
// implementation with setAuthoringServices when the program starts (and
// tests install theirs), before any movie is written. Without one, defining
// such a character raises an error.
#include "foundation/ValueTypes.h"
#include "model/timeline/TimelineSymbol.h"
#include "swf/SWFPathSegment.h"

#include <QString>
#include <memory>
#include <vector>

namespace vantor {

class clsSWFAdmin;
class clsLayerObjElement;
struct SWFEaseSegment;

class SWFAuthoringServices {
public:
    virtual ~SWFAuthoringServices() = default;

    // Compiles the layers into the frames of writer (a nested movie sharing
    // its parent's define collection); init actions go to its colInitAction.
    // parent is the calling writer, basePoint the timeline's origin (pixels).
    virtual void MakeTimeline(clsSWFAdmin &writer, const std::shared_ptr<LayerCollection> &layers,
                              clsSWFAdmin *parent, POINT basePoint) = 0;
    // The display list of one frame of the layers into frame 1 of writer, as
    // the canvas shows it; selectedLayer 0 none, lastLayer -1 the last.
    virtual void MakeEditFrame(clsSWFAdmin &writer, const std::shared_ptr<LayerCollection> &layers,
                               int selectedLayer, int frame, clsSWFAdmin *parent, POINT basePoint,
                               int firstLayer, int lastLayer, const QString &text) = 0;
    // The class's scripts compiled into writer (whose inClass is set).
    virtual void MakeClassAction(clsSWFAdmin &writer, const std::shared_ptr<LayerCollection> &layers) = 0;
    // The one-frame movie of frame of the layers, compiled into movie and
    // saved to path (stored form); currentLayer 0 none, lastLayer -1 the last.
    virtual void MakeEditSWF(clsSWFAdmin &movie, SymbolCollection &symbols,
                             const std::shared_ptr<LayerCollection> &layers, int currentLayer, int frame,
                             const QString &path, int firstLayer, int lastLayer) = 0;
    // The motion path from the element's position through its movement
    // points to endPoint (pixels), minus origin, in twips.
    virtual void BuildTweenPath(SWFPath &table, const clsLayerObjElement &element, PointF endPoint,
                                POINT origin) = 0;
    // The easing polyline as quadratic pieces; false (table untouched) for a
    // single point.
    virtual bool SmoothToCurves(std::vector<SWFEaseSegment> &table, const std::vector<PointF> &points) = 0;
};

// The services in force (none until authoring installs them).
SWFAuthoringServices *authoringServices();
// Installs services and answers the ones they replace.
std::shared_ptr<SWFAuthoringServices> setAuthoringServices(std::shared_ptr<SWFAuthoringServices> services);
// The services in force; raises an error naming source when none is installed.
SWFAuthoringServices &requireAuthoringServices(const QString &source);

} // namespace vantor
