#pragma once
// The characters of the canvas movie kept from one compile of a frame to
// the next. Scrubbing compiles frame after frame of a model that does not
// change in between: a frame defines the characters its layers name, in the
// order they name them, so while the next frame names the same ones in the
// same order the definitions made for the last frame are, with their IDs,
// the ones a whole compile would make again. Only the placements are then
// made anew over them. Whatever a frame defines for itself alone (a shape
// distorted by its corners, a video frame, an empty movie's stand-in, a
// movie beside the canvas) leaves the next frame to the whole compile.
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

#include "model/timeline/TimelineSymbol.h"
#include "swf/SWFPathSegment.h"
#include "swf/clsSWFAdmin.h"

namespace vantor {

class clsLayerObjElement;
class clsSWFTagPlaceObject;

class EditFrameDefinitions {
public:
    // How a layer names a character to the definitions.
    enum class Way : quint8 {
        Symbol,      // the layer's symbol (or the picture of a frame sequence)
        ButtonState, // the shape a button shows up
        Sprite,      // a sprite, defined where it is first placed
        LayerShape,  // a vector layer's own shape
    };

    // What a tweening span's in-between is made from besides the frame: the
    // same at every frame of the span while the model stands.
    struct Tween {
        std::shared_ptr<clsSWFTagPlaceObject> start, end;
        SWFPath path;
        qint32 easing = 0, startFrame = 0, count = 0;
        std::shared_ptr<TimelineSymbol> symbol;
        std::shared_ptr<clsLayerObjElement> element;
    };

    // What one compile of the frame asked of the definitions. A compile of
    // the placements alone is given the names the kept definitions were
    // made for and stops at the first it does not meet.
    class Names {
    public:
        Names() = default;
        // Expecting these names in this order: nothing may be defined.
        explicit Names(const Names *expected) : m_expected(expected) {}

        // The layer names symbol; false when the placements must stop.
        bool Name(qint32 layer, const void *symbol, Way way);
        // The layer defines something for this frame alone; false when the
        // placements must stop.
        bool BindToFrame();
        // Placements filed among the frame's control tags.
        void Filed(std::size_t count) { m_filed += count; }

        // The placement a layer made from span k that no frame changes
        // (no tween, no picture chosen by the frame): while the model stands,
        // the same span makes the same placement at any frame it shows.
        // names: how many names the layer gave.
        void KeepPlacement(qint32 layer, qint32 k, std::shared_ptr<clsSWFTagPlaceObject> placement,
                           std::size_t names);
        // The placement the last compile made for the layer showing span k,
        // when it kept one; the layer's names are then met. None when they
        // are not the ones expected.
        std::shared_ptr<clsSWFTagPlaceObject> KeptPlacement(qint32 layer, qint32 k);
        // The same for the tween of a layer inside a tweening span.
        void KeepTween(qint32 layer, qint32 k, std::shared_ptr<Tween> tween, std::size_t names);
        std::shared_ptr<Tween> KeptTween(qint32 layer, qint32 k);
        // The depths a vector layer takes and steps over, which only the
        // model decides: kept from the last compile while it stands.
        void KeepDepths(qint32 layer, qint32 count, qint32 step);
        bool KeptDepths(qint32 layer, qint32 &count, qint32 &step) const;
        // How far the names have come (given or met).
        std::size_t Position() const { return m_expected ? m_met : m_names.size(); }
        bool Expecting() const { return m_expected != nullptr; }

        bool Stopped() const { return m_stopped; }
        bool FrameBound() const { return m_frameBound; }
        // Every expected name was met.
        bool AllMet() const { return m_expected && !m_stopped && m_met == m_expected->m_names.size(); }
        std::size_t FiledCount() const { return m_filed; }

    private:
        friend class EditFrameDefinitions;
        struct Kept {
            qint32 k = 0;
            std::size_t names = 0;
            std::shared_ptr<clsSWFTagPlaceObject> placement;
            std::shared_ptr<Tween> tween;
        };
        Kept &keptOf(qint32 layer);
        // The last compile's entry of the layer at span k, its names met;
        // null when there is none or its names are not the ones expected.
        const Kept *meet(qint32 layer, qint32 k, bool tween);
        struct Entry {
            qint32 layer = 0;
            const void *symbol = nullptr;
            Way way = Way::Symbol;
            bool operator==(const Entry &) const = default;
        };
        const Names *m_expected = nullptr;
        std::vector<Entry> m_names;
        // By layer index.
        std::vector<Kept> m_kept;
        struct Depths {
            qint32 count = 0, step = 0;
            bool known = false;
        };
        std::vector<Depths> m_depths;
        std::size_t m_met = 0;
        std::size_t m_filed = 0;
        bool m_stopped = false;
        bool m_frameBound = false;
    };

    // What besides the frame a compile is asked with.
    struct Settings {
        const LayerCollection *layers = nullptr;
        const void *library = nullptr;
        qint32 first = 0;
        qint32 last = 0;
        QString outputPath;
        bool operator==(const Settings &) const = default;
    };

    // The kept definitions serve a compile of movie with settings: nothing
    // of the model, the fonts' use or the movie's characters has moved
    // since the compile they were kept from.
    bool Stand(const clsSWFAdmin &movie, const Settings &settings) const;
    // After the placements were made over the kept definitions: they named
    // the same characters and defined nothing. The placements the compile
    // kept are then the ones the next compile may take.
    bool Served(const clsSWFAdmin &movie, Names &names);
    // After a whole compile of movie, before it is written: its definitions
    // are kept when nothing in them belongs to its frame alone.
    void Remember(const clsSWFAdmin &movie, const Settings &settings, Names names);
    // At the end of every compile that used them or made them: the model
    // as it stands now (the compile's own bookkeeping included) is the one
    // they hold for.
    void Settle();
    void Forget();

    // The names the kept definitions were made for (none kept: nothing).
    const Names *Expected() const { return m_kept ? &m_names : nullptr; }
    // How many compiles made only the placements, since this was made.
    quint64 PlacementCompiles() const { return m_placementCompiles; }
    void CountPlacementCompile() { ++m_placementCompiles; }

private:
    struct Shape {
        int defineID = 0;
        int defines = 0;
        std::size_t frameDefines = 0;
        int frames = 0;
        bool operator==(const Shape &) const = default;
    };
    static Shape shapeOf(const clsSWFAdmin &movie);
    static std::vector<int> fontFramesOf(const clsSWFAdmin &movie);

    bool m_kept = false;
    Settings m_settings;
    Names m_names;
    Shape m_shape;
    int m_targetVersion = 0;
    int m_movieVersion = 0;
    std::weak_ptr<SWFDefineCollection> m_defines;
    const SWFFontSource *m_fonts = nullptr;
    std::vector<int> m_fontFrames;
    quint64 m_revision = 0;
    quint64 m_placementCompiles = 0;
};

} // namespace vantor
