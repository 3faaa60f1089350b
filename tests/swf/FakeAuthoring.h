/*
 * Turns layers into simple SWF definitions and placements, and logs the requests so that a test
 * can check what a writer asked for. The timeline and edit methods share compile(), which files
 * definitions with root when it is set and puts placements in the movie it was handed. The path
 * and easing builders stand apart from this and compute their tables from their arguments.
 * AuthoringScope registers the fake together with FakeScripts and puts the former services back
 * when it ends, so it must outlive the code that uses them.
 */
#pragma once
// A stand-in for the movie compiler's services: each layer of a timeline
// defines its character into the root movie's frame 1 (a sprite through
// GetNewSprite, any other symbol as a small shape) unless its symbol has
// been defined already, and places it at the layer's depth in the spans'
// frames. Calls are recorded; tests may add
// work per timeline. The path and easing builders follow the movie
// compiler's rules, so that writer tests can hand them real tables.
#include "FakeScripts.h"
#include "foundation/Geometry.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/SWFAuthoringServices.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagDefineSprite.h"
#include "swf/clsSWFTagPlaceObject.h"

#include <QStringList>
#include <cmath>
#include <functional>

namespace vantor::swftest {

class FakeAuthoring : public SWFAuthoringServices {
public:
    // Not owned. While it is null, definitions go to the movie being compiled.
    clsSWFAdmin *root = nullptr; // where definitions are filed
    QStringList calls;
    // Runs after the layers are compiled, so it sees their tags; MakeEditSWF does not call it.
    std::function<void(clsSWFAdmin &)> onTimeline;

    void MakeTimeline(clsSWFAdmin &w, const std::shared_ptr<LayerCollection> &layers, clsSWFAdmin *,
                      POINT base) override
    {
        calls << QStringLiteral("timeline %1,%2").arg(base.x).arg(base.y);
        compile(w, *layers, 0);
        if (onTimeline)
            onTimeline(w);
    }
    // The selection and the range are just recorded. The frame limits compile() to the spans
    // covering it, and a frame of 0 would take the whole timeline.
    void MakeEditFrame(clsSWFAdmin &w, const std::shared_ptr<LayerCollection> &layers, int selected, int frame,
                       clsSWFAdmin *, POINT, int first, int last, const QString &) override
    {
        calls << QStringLiteral("edit %1 %2 %3 %4").arg(selected).arg(frame).arg(first).arg(last);
        compile(w, *layers, frame);
        if (onTimeline)
            onTimeline(w);
    }
    void MakeClassAction(clsSWFAdmin &w, const std::shared_ptr<LayerCollection> &) override
    {
        calls << QStringLiteral("class");
        if (onTimeline)
            onTimeline(w);
    }
    void MakeEditSWF(clsSWFAdmin &movie, SymbolCollection &, const std::shared_ptr<LayerCollection> &layers,
                     int current, int frame, const QString &path, int first, int last) override
    {
        calls << QStringLiteral("editswf %1 %2 %3 %4 %5").arg(current).arg(frame).arg(first).arg(last).arg(path);
        movie.InitSWF();
        clsSWFAdmin *old = root;
        // The definitions must land in the movie saved below, not in the one an outer compilation
        // files them with, so root is swapped for this call.
        root = &movie;
        compile(movie, *layers, frame);
        root = old;
        movie.Save(path);
    }

    // Walks the tween points from the element's position to end, working in twentieths of a pixel
    // from origin: x 15 with an origin x of 10 becomes 100. A point of type 1 is held as a control
    // until the next point shows where its curve ends. The table gets at least one segment, since
    // without points a line joins start and end.
    void BuildTweenPath(SWFPath &table, const clsLayerObjElement &e, PointF end, POINT origin) override
    {
        auto tw = [&](PointF p) { return PointF{(p.x - float(origin.x)) * 20, (p.y - float(origin.y)) * 20}; };
        table.clear();
        PointF cur = tw(PointF{e.X(), e.Y()});
        bool pending = false;
        PointF control;
        float total = 0;
        auto line = [&](PointF to) {
            SWFPathSegment s;
            s.points = {cur, to};
            s.length = float(std::sqrt(double(to.x - cur.x) * (to.x - cur.x) + double(to.y - cur.y) * (to.y - cur.y)));
            push(table, s, total, cur, to);
        };
        auto curve = [&](PointF c, PointF to) {
            SWFPathSegment s;
            s.kind = 1;
            s.points = {cur, c, to};
            // Both legs of the control polygon over 20: from (0,0) by (100,0) to (100,100) that is
            // (100 + 100) / 20 = 10.
            s.step = (std::hypot(double(c.x - to.x), double(c.y - to.y)) + std::hypot(double(c.x - cur.x), double(c.y - cur.y))) / 20;
            s.length = QuadraticArcLength({cur, c, to}, s.step);
            push(table, s, total, cur, to);
        };
        for (int i = 1; i <= e.tpCount(); ++i) {
            const auto &tp = e.TweenPoint(i);
            const PointF p = tw(tp->PointXY());
            if (tp->PointType() == 1) {
                // Two controls in a row imply a joint halfway between them: controls at x 100 and
                // 200 end the first curve at 150, and the second control stays pending.
                if (pending)
                    curve(control, PointF{(control.x + p.x) / 2, (control.y + p.y) / 2});
                control = p;
                pending = true;
            } else if (pending) {
                curve(control, p);
                pending = false;
            } else {
                line(p);
            }
        }
        if (pending)
            curve(control, tw(end));
        else
            line(tw(end));
    }

    // Every point but the last is a control, and curves meet halfway between controls. Fewer than
    // two points give false and leave the table alone.
    bool SmoothToCurves(std::vector<SWFEaseSegment> &table, const std::vector<PointF> &pts) override
    {
        const std::size_t n = pts.empty() ? 0 : pts.size() - 1;
        if (n == 0)
            return false;
        table.assign(n + 1, SWFEaseSegment());
        PointF start{0, 0};
        for (std::size_t k = 0; k < n; ++k) {
            const PointF c = pts[k];
            const PointF e = k == n - 1 ? pts[n] : PointF{(pts[k].x + pts[k + 1].x) / 2, (pts[k].y + pts[k + 1].y) / 2};
            // The first two values are x's quadratic coefficient and half its linear one, so x = a
            // t² + 2 b t + start. For points (0.2,0), (0.8,1), (1,1) the first segment ends at
            // (0.5,0.5), with a = 0 - 0.4 + 0.5 = 0.1 and b = 0.2.
            table[k] = {start.x - 2 * c.x + e.x, c.x - start.x, start.x, start.y, c.y, e.y};
            start = e;
        }
        // The extra entry closes the table with the x where the last curve ends.
        table[n].c = pts[n].x;
        return true;
    }

private:
    // The running total includes the segment itself: lengths 30 and 50 store 30 and 80. Moving cur
    // comes last, as the next segment starts there.
    static void push(SWFPath &table, SWFPathSegment &s, float &total, PointF &cur, PointF to)
    {
        total += s.length;
        s.cumulative = total;
        table.push_back(s);
        cur = to;
    }

    // An onlyFrame of 0 takes all frames. Each layer's symbol is defined before its spans are
    // looked at, so a layer with no visible span still adds its definition.
    void compile(clsSWFAdmin &w, const LayerCollection &layers, int onlyFrame)
    {
        clsSWFAdmin &defs = root ? *root : w;
        int depth = 0;
        for (const auto &layer : layers) {
            // Counted before the test for a symbol, so a layer without one still uses up its
            // depth.
            ++depth;
            const SymbolPtr symbol = AsSymbolData(layer->SymbolData());
            if (!symbol)
                continue;
            int id = symbol->DefineID();
            if (id != 0) {
                // Already defined.
            } else if (symbol->eType() == SymbolTypeCode::Sprite) {
                auto tag = onlyFrame ? w.GetNewSpriteEdit(*symbol->PropertyAs<clsPropertySprite>(), &w)
                                     : w.GetNewSprite(*symbol->PropertyAs<clsPropertySprite>(), &w);
                defs.AddTag(1, tag, true);
                id = tag->ID();
            } else {
                auto shape = w.GetNewShape(3, nullptr);
                shape->ShapeRecords->MovePenTo(0, 0);
                shape->ShapeRecords->DrawLineTo(200, 100);
                defs.AddTag(1, shape, true);
                id = shape->ID();
            }
            for (int i = 1; i <= layer->ObjectCount(); ++i) {
                const auto span = layer->Object(i);
                if (!span->blVisible())
                    continue;
                // Both ends belong to the span: one from 3 to 5 is taken for frame 5 but not for
                // 6.
                if (onlyFrame && (span->StartFrame() > onlyFrame || span->endFrame() < onlyFrame))
                    continue;
                auto place = std::make_shared<clsSWFTagPlaceObject>();
                place->PlaceID = id;
                place->depth = depth;
                // An edited frame is compiled into a movie's frame 1, whatever its number in the
                // timeline.
                w.AddPlaceObj(onlyFrame ? 1 : span->StartFrame(), place);
            }
        }
    }
};

inline SymbolPtr symbolOf(qint32 type)
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(type);
    return s;
}

// Installs a fake movie compiler and the fake scripts for the life of the
// scope.
class AuthoringScope {
public:
    // The members are initialised in the order they are declared, so fake must stay declared
    // before m_old, whose initialiser registers it.
    AuthoringScope()
        : fake(std::make_shared<FakeAuthoring>()), m_old(setAuthoringServices(fake)),
          m_oldScripts(setScriptServices(std::make_shared<FakeScripts>()))
    {
    }
    // Nested scopes must end in reverse order, or an older service would replace the one still
    // wanted.
    ~AuthoringScope()
    {
        setAuthoringServices(m_old);
        setScriptServices(m_oldScripts);
    }
    std::shared_ptr<FakeAuthoring> fake;

private:
    std::shared_ptr<SWFAuthoringServices> m_old;
    std::shared_ptr<SWFScriptServices> m_oldScripts;
};

} // namespace vantor::swftest
