#pragma once
// An undo step's change to the library and to timelines other than the
// edited one (a symbol deletion clears every timeline that placed it; an
// import adds symbols and main-timeline layers). Undo puts the library back
// as it stood before the step, each symbol in its place with its folder, and
// the noted timelines as they were; redo makes the step's result again.
// Symbols made since the step (which record no step of their own) are kept,
// at the end of the library, and a symbol that a timeline still places is
// never taken out.
#include "model/timeline/clsUndoRedoData.h"

#include <QtGlobal>
#include <memory>
#include <vector>

namespace vantor {

class ProjectState;

class LibraryUndoChange : public UndoSideChange {
public:
    // Notes the library as it stands before the step.
    explicit LibraryUndoChange(ProjectState &project);

    // Notes the layers of a timeline that the step is about to change (owner
    // none: the main timeline); a timeline noted again keeps its first state.
    void noteTimeline(const std::shared_ptr<TimelineSymbol> &owner, const std::shared_ptr<LayerCollection> &layers);
    bool notesAnyTimeline() const { return !m_timelines.empty(); }
    // Notes the result: the library and the noted timelines after the step.
    void finish();

    void undo() override;
    void redo() override;

private:
    struct LibraryEntry {
        std::shared_ptr<TimelineSymbol> symbol;
        std::shared_ptr<TimelineSymbol> parent;
        qint32 folderCount = -1; // a symbol folder's member count; -1 for other symbols
    };
    using Library = std::vector<LibraryEntry>;
    // What a symbol points at that a deletion may clear: a button's states,
    // a frame sequence's frames, a text's fit shape, a vector's morph target.
    struct References {
        std::shared_ptr<TimelineSymbol> symbol;
        std::vector<std::shared_ptr<TimelineSymbol>> before, after;
    };
    struct Timeline {
        std::shared_ptr<TimelineSymbol> owner;
        std::vector<std::shared_ptr<clsLayer>> before, after;
    };

    Library captureLibrary() const;
    static std::vector<std::shared_ptr<TimelineSymbol>> referencesOf(const TimelineSymbol &symbol);
    void restoreReferences(bool before);
    void restoreLibrary(const Library &target, const Library &other);
    void restoreTimelines(bool before);
    bool placedAnywhere(const std::shared_ptr<TimelineSymbol> &symbol, const SymbolCollection &library) const;

    ProjectState &m_project;
    Library m_before, m_after;
    std::vector<Timeline> m_timelines;
    std::vector<References> m_references; // before finish: every symbol's; after: the changed ones
};

} // namespace vantor
