/*
 * Records which characters a compile of one frame names, and decides whether the definitions made
 * for them can serve the next frame. A Names object either records, appending each name, or, when
 * given expected names, matches against them through a cursor and stops for good at the first
 * difference. Around a compile, Stand is asked before the kept definitions are used, then Served
 * accepts a compile of placements alone or Remember takes over a whole one. Settle comes last,
 * since it stamps the model revision that the next Stand compares.
 */
#include "authoring/EditFrameDefinitions.h"

#include "model/timeline/ModelRevision.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTag.h"

namespace vantor {

bool EditFrameDefinitions::Names::Name(qint32 layer, const void *symbol, Way way)
{
    if (m_stopped)
        return false;
    const Entry entry{layer, symbol, way};
    // Matching goes by position: with A, B expected, A then C stops at index 1. Giving only A does
    // not stop here; AllMet catches that, as the cursor then stands at 1 of 2.
    if (m_expected) {
        // Another name, or one more, would define what the kept
        // definitions were not made with.
        if (m_met >= m_expected->m_names.size() || !(m_expected->m_names[m_met] == entry)) {
            m_stopped = true;
            return false;
        }
        ++m_met;
        return true;
    }
    m_names.push_back(entry);
    return true;
}

EditFrameDefinitions::Names::Kept &EditFrameDefinitions::Names::keptOf(qint32 layer)
{
    // Layers may arrive in any order; asking for layer 4 with two entries grows the list to five,
    // leaving empty entries between. Growth can move the entries, so the reference holds only
    // until the next call.
    if (m_kept.size() <= std::size_t(layer))
        m_kept.resize(std::size_t(layer) + 1);
    return m_kept[std::size_t(layer)];
}

void EditFrameDefinitions::Names::KeepPlacement(qint32 layer, qint32 k, std::shared_ptr<clsSWFTagPlaceObject> placement,
                                               std::size_t names)
{
    if (layer >= 0)
        keptOf(layer) = {k, names, std::move(placement), nullptr};
}

void EditFrameDefinitions::Names::KeepTween(qint32 layer, qint32 k, std::shared_ptr<Tween> tween,
                                           std::size_t names)
{
    if (layer >= 0)
        keptOf(layer) = {k, names, nullptr, std::move(tween)};
}

void EditFrameDefinitions::Names::KeepDepths(qint32 layer, qint32 count, qint32 step)
{
    if (layer < 0)
        return;
    if (m_depths.size() <= std::size_t(layer))
        m_depths.resize(std::size_t(layer) + 1);
    // The flag tells a stored zero count or step from a gap that resizing filled.
    m_depths[std::size_t(layer)] = {count, step, true};
}

bool EditFrameDefinitions::Names::KeptDepths(qint32 layer, qint32 &count, qint32 &step) const
{
    if (!m_expected || layer < 0 || std::size_t(layer) >= m_expected->m_depths.size())
        return false;
    const Depths &kept = m_expected->m_depths[std::size_t(layer)];
    if (!kept.known)
        return false;
    count = kept.count;
    step = kept.step;
    return true;
}

const EditFrameDefinitions::Names::Kept *EditFrameDefinitions::Names::meet(qint32 layer, qint32 k, bool tween)
{
    if (!m_expected || m_stopped || layer < 0 || std::size_t(layer) >= m_expected->m_kept.size())
        return nullptr;
    const Kept &kept = m_expected->m_kept[std::size_t(layer)];
    // An empty entry also has k 0, so the pointer test is what keeps it from passing as span 0.
    if (kept.k != k || (tween ? !kept.tween : !kept.placement))
        return nullptr;
    // The layer's names, as the compile that made the entry heard them.
    const auto &expected = m_expected->m_names;
    // With the cursor at 3 and two names kept, entries 3 and 4 must exist and belong to this
    // layer, and the cursor moves to 5. On a mismatch it stays put and nothing is stopped, so the
    // layer can still give its names one by one.
    if (m_met + kept.names > expected.size())
        return nullptr;
    for (std::size_t n = m_met; n < m_met + kept.names; ++n)
        if (expected[n].layer != layer)
            return nullptr;
    m_met += kept.names;
    return &kept;
}

std::shared_ptr<clsSWFTagPlaceObject> EditFrameDefinitions::Names::KeptPlacement(qint32 layer, qint32 k)
{
    const Kept *kept = meet(layer, k, false);
    return kept ? kept->placement : nullptr;
}

std::shared_ptr<EditFrameDefinitions::Tween> EditFrameDefinitions::Names::KeptTween(qint32 layer, qint32 k)
{
    const Kept *kept = meet(layer, k, true);
    return kept ? kept->tween : nullptr;
}

bool EditFrameDefinitions::Names::BindToFrame()
{
    // While recording, the compile goes on and true is returned, but the flag later makes Remember
    // keep nothing.
    m_frameBound = true;
    if (m_expected)
        m_stopped = true;
    return !m_stopped;
}

EditFrameDefinitions::Shape EditFrameDefinitions::shapeOf(const clsSWFAdmin &movie)
{
    Shape shape;
    shape.defineID = movie.DefineID;
    shape.defines = movie.colDefineObj() ? movie.colDefineObj()->Count() : 0;
    shape.frames = movie.FrameCount();
    if (shape.frames >= 1)
        shape.frameDefines = movie.Frame(1).colDefineTag.size();
    return shape;
}

std::vector<int> EditFrameDefinitions::fontFramesOf(const clsSWFAdmin &movie)
{
    std::vector<int> frames;
    if (const SWFFontSource *fonts = movie.FontAdmin.get())
        for (int i = 1; i <= fonts->FontCount(); ++i)
            frames.push_back(fonts->AuthorFrame(i));
    return frames;
}

bool EditFrameDefinitions::Stand(const clsSWFAdmin &movie, const Settings &settings) const
{
    // Settings compare the layers and library by address, not by content; changes inside the model
    // are left to the revision.
    if (!m_kept || ModelRevision::Current() != m_revision || !(settings == m_settings))
        return false;
    if (TargetSWFVersion() != m_targetVersion || movie.Ver != m_movieVersion)
        return false;
    // The movie's characters are still the ones kept (a movie made anew,
    // or defined into since, has others).
    const auto defines = m_defines.lock();
    // The weak pointer keeps no movie's collection alive; once that is gone, lock gives null and
    // the definitions no longer stand.
    if (!defines || defines != movie.colDefineObj() || !(shapeOf(movie) == m_shape))
        return false;
    // The fonts are shared with every other compile of the project, which
    // sets again the frames they are first used in.
    return movie.FontAdmin.get() == m_fonts && fontFramesOf(movie) == m_fontFrames;
}

bool EditFrameDefinitions::Served(const clsSWFAdmin &movie, Names &names)
{
    if (!m_kept || !names.AllMet() || names.FrameBound() || !(shapeOf(movie) == m_shape))
        return false;
    // Nothing but the placements was filed among the control tags.
    if (m_shape.frames != 1 || movie.Frame(1).colControlTag.size() != names.FiledCount())
        return false;
    // Only the per-layer entries are replaced; the expected name list stays, since this compile
    // matched it and recorded none of its own. The caller's names are left moved from.
    m_names.m_kept = std::move(names.m_kept);
    m_names.m_depths = std::move(names.m_depths);
    return true;
}

void EditFrameDefinitions::Remember(const clsSWFAdmin &movie, const Settings &settings, Names names)
{
    // Forgetting first means that a compile which can't be kept also drops the older definitions.
    Forget();
    const Shape shape = shapeOf(movie);
    if (names.FrameBound() || shape.frames != 1 ||
        movie.Frame(1).colControlTag.size() != names.FiledCount())
        return;
    m_kept = true;
    m_settings = settings;
    m_names = std::move(names);
    m_shape = shape;
    m_targetVersion = TargetSWFVersion();
    m_movieVersion = movie.Ver;
    m_defines = movie.colDefineObj();
    m_fonts = movie.FontAdmin.get();
    m_fontFrames = fontFramesOf(movie);
}

void EditFrameDefinitions::Settle()
{
    // Taken apart from Remember because the compile may itself move the revision; an earlier stamp
    // would make the next Stand fail.
    m_revision = ModelRevision::Current();
}

void EditFrameDefinitions::Forget()
{
    // Settings, shape and versions may stay stale, as they are read only while this flag is set.
    m_kept = false;
    m_names = Names();
    m_defines.reset();
    m_fonts = nullptr;
    m_fontFrames.clear();
}

} // namespace vantor
