// The undo history: entries, position and counters, the events, pending
// snapshots, restoring copies and putting missing symbols back, and the
// modified state across saves.
#include "FakeSymbols.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsUndoRedo.h"

#include "foundation/VantorError.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vantor;
using vantor::test::FakeSymbol;
using vantor::test::symbol;

namespace {

// Drives one clsUndoRedo and records the events it raises. Tests use step() to add states and
// undoName() or redoName() to walk through them, comparing layer names instead of whole snapshots.
struct History {
    clsUndoRedo undo;
    std::vector<std::pair<char, bool>> events; // 'U' / 'R' with the flag
    SymbolCollection symbols;

    // Both callbacks capture this, so a History must stay where it was built: a copied or moved
    // one would still write to the events of the first.
    History()
    {
        undo.OnUndo = [this](bool v) { events.push_back({'U', v}); };
        undo.OnRedo = [this](bool v) { events.push_back({'R', v}); };
    }

    // A snapshot of n bitmap layers named by step.
    static clsUndoRedoData snapshot(const QString &name, qint32 layers = 1,
                                    std::shared_ptr<TimelineSymbol> sprite = nullptr,
                                    std::shared_ptr<TimelineSymbol> sym = nullptr)
    {
        // With sym given, all n layers share that one symbol; without it, each layer gets a
        // PseudoSymbol of its own. The sprite names the timeline the snapshot belongs to, and null
        // stands for the main one.
        clsUndoRedoData data;
        data.setInSprite(std::move(sprite));
        for (qint32 i = 0; i < layers; ++i) {
            auto layer = std::make_shared<clsLayer>();
            layer->setSymbolData(sym ? sym : std::make_shared<PseudoSymbol>(1));
            layer->Add(0);
            layer->setLayerName(name);
            data.colEditLayer()->Add(layer);
        }
        return data;
    }

    // Items count from 1, so Item(1) is the first layer. A state without layers gives an empty
    // name, which stays distinct from the "-" that restore() gives for a refused step.
    static QString nameOf(const clsUndoRedoData &data)
    {
        return data.colEditLayer()->isEmpty() ? QString() : data.colEditLayer()->Item(1)->LayerName();
    }

    // The second argument of Change picks the mode: 0 adds a new entry, 1 replaces the current
    // one.
    void step(const QString &name) { undo.Change(snapshot(name), 0); }

    // The first layer's name of the state an undo or redo restores; "-" when none.
    QString restore(bool undoStep)
    {
        // Each call starts from a null sprite and a selection of 0 and drops what comes back in
        // them; tests that care about those values call Undo and Redo directly. The snapshot is
        // read only after a successful step, because a refused one leaves nothing to dereference.
        clsUndoRedo::Snapshot out;
        std::shared_ptr<TimelineSymbol> sprite;
        qint32 sel = 0, obj = 0;
        const bool done = undoStep ? undo.Undo(out, symbols, sprite, sel, obj) : undo.Redo(out, symbols, sprite, sel, obj);
        return done ? nameOf(*out) : QStringLiteral("-");
    }
    QString undoName() { return restore(true); }
    QString redoName() { return restore(false); }
};

} // namespace

TEST(UndoRedo, InitStepsUndoAndRedo)
{
    History h;
    // The default limit is 2 below the largest qint32, so the one entry kept beyond the limit (see
    // EntryLimits) can still be counted without overflow: 2147483645 + 1 fits.
    EXPECT_EQ(h.undo.MaxHistory(), 2147483645);
    clsUndoRedo::Snapshot none;
    // Before Init there is no current entry. Ondo and Undo answer false, while Change throws. The
    // exact event list below also shows that none of these calls raised an event; both entries
    // come from RaiseOnUndoRedo.
    EXPECT_FALSE(h.undo.Ondo(none, h.symbols));
    EXPECT_THROW(h.step(QStringLiteral("before Init")), VantorError);
    EXPECT_EQ(h.undoName(), QStringLiteral("-"));
    h.undo.RaiseOnUndoRedo();
    EXPECT_EQ(h.events, (std::vector<std::pair<char, bool>>{{'U', false}, {'R', false}}));

    h.events.clear();
    auto first = History::snapshot(QStringLiteral("s0"));
    // The state given to Init is the base entry: it counts in EntryCount but is no step, so
    // TotalHistory stays 0 and neither direction is open.
    h.undo.Init(&first);
    EXPECT_EQ(h.undo.TotalHistory(), 0);
    EXPECT_EQ(h.undo.EntryCount(), 1);
    EXPECT_EQ(h.events, (std::vector<std::pair<char, bool>>{{'U', false}, {'R', false}}));

    h.step(QStringLiteral("s1"));
    h.step(QStringLiteral("s2"));
    // The entries are now s0, s1 and s2. The last step ends with the undo event followed by the
    // redo event, which is why the test looks at the last two.
    EXPECT_EQ(h.undo.TotalHistory(), 2);
    EXPECT_EQ(h.events.back(), std::make_pair('R', false));
    EXPECT_EQ(h.events[h.events.size() - 2], std::make_pair('U', true));

    h.events.clear();
    // An undo restores the state before the current one, so from s2 it gives s1. Only the redo
    // flag changes here, and only that event is raised; undo stays possible until s0 is reached.
    EXPECT_EQ(h.undoName(), QStringLiteral("s1"));
    EXPECT_EQ(h.events, (std::vector<std::pair<char, bool>>{{'R', true}}));
    EXPECT_EQ(h.undoName(), QStringLiteral("s0"));
    EXPECT_EQ(h.events.back(), std::make_pair('U', false));
    // At the base entry a further undo is refused, and the counter does not fall below the 0 it
    // has reached.
    EXPECT_EQ(h.undoName(), QStringLiteral("-"));
    EXPECT_EQ(h.undo.TotalHistory(), 0);

    h.events.clear();
    // From s0 the redo goes to s1. Since s2 still lies ahead, redo was and stays possible, so the
    // undo event comes alone.
    EXPECT_EQ(h.redoName(), QStringLiteral("s1"));
    EXPECT_EQ(h.events, (std::vector<std::pair<char, bool>>{{'U', true}}));
    EXPECT_EQ(h.undo.TotalHistory(), 1);

    // A new step after an undo drops the redo side.
    h.step(QStringLiteral("s3"));
    // Position counts back from the newest entry, which is 1. The redo had left s1 current with s2
    // ahead; the new step removed s2 and put s3 in its place.
    EXPECT_EQ(h.undo.Position(), 1);
    EXPECT_EQ(h.undo.EntryCount(), 3); // s0, s1, s3
    EXPECT_EQ(h.redoName(), QStringLiteral("-"));
    EXPECT_EQ(h.events.back(), std::make_pair('R', false));
    EXPECT_EQ(h.undoName(), QStringLiteral("s1"));
}

TEST(UndoRedo, EntryLimits)
{
    History h;
    // The limit counts steps, not entries, so one entry more is kept. With a limit of 2, the base
    // and s1 fall off the old end and s2, s3 and s4 remain: two undos reach s2 and the third is
    // refused.
    h.undo.setMaxHistory(2);
    h.undo.Init();
    for (int i = 1; i <= 4; ++i)
        h.step(QStringLiteral("s%1").arg(i));
    EXPECT_EQ(h.undo.EntryCount(), 3);
    EXPECT_EQ(h.undoName(), QStringLiteral("s3"));
    EXPECT_EQ(h.undoName(), QStringLiteral("s2"));
    EXPECT_EQ(h.undoName(), QStringLiteral("-"));

    History zero;
    // Even a limit of 0 keeps the current state, so Init and each step leave one entry. With
    // nothing before it, undo must never be announced as possible.
    zero.undo.setMaxHistory(0);
    zero.undo.Init();
    zero.step(QStringLiteral("a"));
    zero.step(QStringLiteral("b"));
    EXPECT_EQ(zero.undo.EntryCount(), 1);
    for (const auto &e : zero.events)
        if (e.first == 'U')
            EXPECT_FALSE(e.second);

    History ten;
    ten.undo.Init();
    for (int i = 1; i <= 9; ++i)
        ten.step(QStringLiteral("s%1").arg(i));
    EXPECT_EQ(ten.undo.EntryCount(), 10);
    // Eight undos from s9 lead to s1, which is position 9 of 10. Cutting the history to 4 entries
    // leaves s6 to s9, so s1 is gone and the position is pulled in to 4, the oldest one kept. That
    // is s6, and the redo from it gives s7.
    for (int i = 0; i < 8; ++i)
        ten.undoName();
    ten.undo.setMaxHistory(3);
    EXPECT_EQ(ten.undo.EntryCount(), 4);
    // The position stays on an entry that is kept.
    EXPECT_EQ(ten.undo.Position(), 4);
    EXPECT_EQ(ten.redoName(), QStringLiteral("s7"));
}

TEST(UndoRedo, PendingSnapshotsAndReplace)
{
    auto spriteA = symbol(7, 1), spriteB = symbol(7, 2);
    History same;
    same.undo.Init();
    // SetUndoRedoData only holds the snapshot as pending. The next Change for the same sprite
    // records it ahead of its own: the Init entry, "base" and "edit" make 3 entries and 2 steps.
    same.undo.SetUndoRedoData(History::snapshot(QStringLiteral("base"), 1, spriteA));
    same.undo.Change(History::snapshot(QStringLiteral("edit"), 1, spriteA), 0);
    EXPECT_EQ(same.undo.EntryCount(), 3);
    EXPECT_EQ(same.undo.TotalHistory(), 2);
    EXPECT_EQ(same.undoName(), QStringLiteral("base"));

    History other;
    other.undo.Init();
    other.undo.SetUndoRedoData(History::snapshot(QStringLiteral("base"), 1, spriteA));
    // The pending snapshot belongs to another sprite than this change, so it is not recorded: only
    // the Init entry and "edit" are there.
    other.undo.Change(History::snapshot(QStringLiteral("edit"), 1, spriteB), 0);
    EXPECT_EQ(other.undo.EntryCount(), 2);
    EXPECT_EQ(other.undo.TotalHistory(), 1);

    History replace;
    replace.undo.Init();
    replace.step(QStringLiteral("a"));
    replace.events.clear();
    // A replace swaps the content of the current entry in place: count, position and counter stay,
    // and no event is raised because neither direction opens or closes.
    replace.undo.Change(History::snapshot(QStringLiteral("a2")), 1);
    EXPECT_EQ(replace.undo.EntryCount(), 2);
    EXPECT_EQ(replace.undo.Position(), 1);
    EXPECT_EQ(replace.undo.TotalHistory(), 1);
    EXPECT_TRUE(replace.events.empty());
    clsUndoRedo::Snapshot out;
    // Ondo restores the current entry without moving through the history, so it shows the replaced
    // content directly.
    ASSERT_TRUE(replace.undo.Ondo(out, replace.symbols));
    EXPECT_EQ(out->colEditLayer()->Item(1)->LayerName(), QStringLiteral("a2"));
}

TEST(UndoRedo, RestoredLayersAreFreshCopiesWithTheSelection)
{
    History h;
    auto sprite = symbol(7, 9);
    auto data = History::snapshot(QStringLiteral("s"), 3, sprite);
    // The selection lies beyond the 3 layers on purpose: restoring limits it to the last layer, 3,
    // and EditLayer is then the copy at that place, not the recorded layer.
    data.setSelIndex(5);
    data.setObjIndex(2);
    h.undo.Init(&data);

    clsUndoRedo::Snapshot one, two;
    ASSERT_TRUE(h.undo.Ondo(one, h.symbols));
    ASSERT_TRUE(h.undo.Ondo(two, h.symbols));
    EXPECT_EQ(one->SelIndex(), 3);
    EXPECT_EQ(one->ObjIndex(), 2);
    EXPECT_EQ(one->EditLayer(), one->colEditLayer()->Item(3));
    EXPECT_EQ(one->inSprite(), sprite);
    // The sprite's own timeline becomes the restored copies.
    EXPECT_EQ(sprite->definition.layers, two->colEditLayer());
    // Every restore makes its own copies, so renaming a layer in one reaches neither the other
    // restore nor the entry behind them.
    one->colEditLayer()->Item(1)->setLayerName(QStringLiteral("changed"));
    EXPECT_EQ(two->colEditLayer()->Item(1)->LayerName(), QStringLiteral("s"));
    clsUndoRedo::Snapshot three;
    h.undo.Ondo(three, h.symbols);
    EXPECT_EQ(three->colEditLayer()->Item(1)->LayerName(), QStringLiteral("s"));
    // A change of the live layers after recording does not reach the entry.
    data.colEditLayer()->Item(1)->setLayerName(QStringLiteral("live"));
    h.undo.Ondo(three, h.symbols);
    EXPECT_EQ(three->colEditLayer()->Item(1)->LayerName(), QStringLiteral("s"));

    auto none = History::snapshot(QStringLiteral("s"), 2);
    // Index 0 selects no layer. The variable three still holds a state with a selected layer, so a
    // null EditLayer shows that it was replaced.
    none.setSelIndex(0);
    History h0;
    h0.undo.Init(&none);
    h0.undo.Ondo(three, h0.symbols);
    EXPECT_EQ(three->EditLayer(), nullptr);

    // A definition without a timeline cannot take the restored layers.
    auto bitmap = symbol(3, 4);
    auto bad = History::snapshot(QStringLiteral("s"), 1, bitmap);
    History hb;
    hb.undo.Init(&bad);
    clsUndoRedo::Snapshot untouched;
    // The failure must leave the caller's snapshot as it was, here null, so that no half-restored
    // state is taken up.
    EXPECT_THROW(hb.undo.Ondo(untouched, hb.symbols), VantorError);
    EXPECT_EQ(untouched, nullptr);
}

TEST(UndoRedo, UndoAcrossTimelinesTakesTheRestoredSelection)
{
    History h;
    auto sprite = symbol(7, 9);
    auto main = History::snapshot(QStringLiteral("main"), 2);
    main.setSelIndex(2);
    h.undo.Init(&main);
    auto edit = History::snapshot(QStringLiteral("main2"), 2);
    edit.setSelIndex(1);
    edit.setObjIndex(7);
    h.undo.Change(edit, 0);
    auto inSprite = History::snapshot(QStringLiteral("spr"), 1, sprite);
    inSprite.setSelIndex(1);
    h.undo.Change(inSprite, 0);

    clsUndoRedo::Snapshot out;
    std::shared_ptr<TimelineSymbol> shown;
    qint32 sel = 0, obj = 0;
    // Both states have layer 1 selected, so only the object index tells them apart: 7 was set on
    // "main2" and never on the sprite's snapshot.
    ASSERT_TRUE(h.undo.Undo(out, h.symbols, shown, sel, obj));
    // Leaving the sprite for the main timeline: the restored state's values.
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(sel, 1);
    EXPECT_EQ(obj, 7);
    // Here the layer index is the telling value: "main" was recorded with 2, but the 1 of the
    // undone "main2" comes back.
    ASSERT_TRUE(h.undo.Undo(out, h.symbols, shown, sel, obj));
    // Within one timeline: the selection of the state undone.
    EXPECT_EQ(sel, 1);
    EXPECT_EQ(obj, 7);
    ASSERT_TRUE(h.undo.Redo(out, h.symbols, shown, sel, obj));
    EXPECT_EQ(obj, 7);
    // Redoing into the sprite hands the very symbol back through shown, so the caller knows which
    // timeline to display.
    ASSERT_TRUE(h.undo.Redo(out, h.symbols, shown, sel, obj));
    EXPECT_EQ(shown, sprite);
}

TEST(UndoRedo, MissingSymbolsComeBackToTheLibrary)
{
    auto up = symbol(3, 20), buttonSym = symbol(11, 21);
    buttonSym->definition.up = up;
    auto morph = symbol(6, 22), vector = symbol(6, 23);
    vector->definition.morph = morph;
    auto frame1 = symbol(3, 24), frame2 = symbol(3, 25), koma = symbol(12, 26);
    koma->definition.komas = {frame1, frame2};
    auto kept = symbol(3, 27);
    auto folderSym = symbol(13, 28);

    History h;
    for (const auto &s : {up, buttonSym, morph, vector, frame1, frame2, koma, kept, folderSym})
        h.symbols.Add(s);
    // These positions go stale once the library is replaced. The symbol up keeps Index 1 although
    // the new library holds kept at 1, so a nonzero Index alone does not prove that a symbol is
    // present.
    for (qint32 i = 1; i <= h.symbols.Count(); ++i)
        h.symbols.Item(i)->setIndex(i);
    buttonSym->parent = folderSym;

    clsUndoRedoData data;
    for (const auto &s : {std::shared_ptr<TimelineSymbol>(buttonSym), std::shared_ptr<TimelineSymbol>(vector),
                          std::shared_ptr<TimelineSymbol>(koma), std::shared_ptr<TimelineSymbol>(kept)}) {
        auto layer = std::make_shared<clsLayer>();
        layer->setSymbolData(s);
        layer->Add(0);
        data.colEditLayer()->Add(layer);
    }
    h.undo.Init(&data);

    // The library loses everything but the kept bitmap (moved to position 1).
    SymbolCollection library;
    library.Add(kept);
    // Its old Index, 8, names no place in a library of one.
    kept->setIndex(1);
    clsUndoRedo::Snapshot out;
    ASSERT_TRUE(h.undo.Ondo(out, library));
    // Missing symbols are appended in layer order, each directly followed by those its definition
    // refers to: a button's state, a vector's morph, a koma's frames. The folder symbol is used by
    // no layer and does not return.
    std::vector<std::shared_ptr<TimelineSymbol>> expected = {kept, buttonSym, up, vector, morph, koma, frame1, frame2};
    ASSERT_EQ(library.Count(), qint32(expected.size()));
    for (qint32 i = 1; i <= library.Count(); ++i) {
        EXPECT_EQ(library.Item(i), expected[std::size_t(i - 1)]) << i;
        if (i > 1)
            EXPECT_EQ(library.Item(i)->Index(), 0);
    }
    // The folder is not in the library any more, so the link to it is cut.
    EXPECT_EQ(buttonSym->parent, nullptr);
    // A second restore adds nothing: relinked symbols answer Index 0.
    h.undo.Ondo(out, library);
    EXPECT_EQ(library.Count(), qint32(expected.size()));
}

TEST(UndoRedo, RestoredFoldersAreLinked)
{
    clsUndoRedoData data;
    auto folder = std::make_shared<clsLayer>();
    folder->setSymbolData(std::make_shared<PseudoSymbol>(16));
    folder->Add(0);
    // The folder covers only the one layer after it. The snapshot sets no parent links itself;
    // restoring derives them from this count, and they must point to the restored folder, not the
    // recorded one.
    folder->Folder()->setLayerCount(1);
    data.colEditLayer()->Add(folder);
    for (int i = 0; i < 2; ++i) {
        auto layer = std::make_shared<clsLayer>();
        layer->setSymbolData(std::make_shared<PseudoSymbol>(1));
        layer->Add(0);
        data.colEditLayer()->Add(layer);
    }
    History h;
    h.undo.Init(&data);
    clsUndoRedo::Snapshot out;
    h.undo.Ondo(out, h.symbols);
    const auto &layers = *out->colEditLayer();
    EXPECT_EQ(layers.Item(2)->ParentFolder(), layers.Item(1));
    EXPECT_EQ(layers.Item(3)->ParentFolder(), nullptr);
}

// The modified state follows the entry current at the save, not a counter
// that an undo and a new edit bring back to 0.
TEST(UndoRedo, ModifiedStateAcrossSaves)
{
    History h;
    h.undo.Init();
    EXPECT_FALSE(h.undo.IsModified());
    h.step(QStringLiteral("a"));
    EXPECT_TRUE(h.undo.IsModified());
    // Setting the counter to 0 also marks the current entry as the saved one. From there it counts
    // relative to the save, so an undo gives -1.
    h.undo.setTotalHistory(0); // saved
    EXPECT_FALSE(h.undo.IsModified());

    h.undoName();
    EXPECT_TRUE(h.undo.IsModified());
    EXPECT_EQ(h.undo.TotalHistory(), -1);
    h.redoName();
    EXPECT_FALSE(h.undo.IsModified());

    // The undo gives -1 and the new step brings the counter back to 0, but "b" has taken the place
    // of the saved "a". No redo can reach the saved state now, so the history stays modified.
    h.undoName();
    h.step(QStringLiteral("b"));
    EXPECT_EQ(h.undo.TotalHistory(), 0);
    EXPECT_TRUE(h.undo.IsModified());
    h.undoName(); // back to the state before the save's: still not the saved one
    EXPECT_TRUE(h.undo.IsModified());

    History r;
    r.undo.Init();
    r.step(QStringLiteral("a"));
    r.undo.MarkSaved();
    // A replace leaves the counter alone, so the changed content of the entry itself has to count
    // as a modification.
    r.undo.Change(History::snapshot(QStringLiteral("a2")), 1); // a replace is an edit
    EXPECT_TRUE(r.undo.IsModified());
}
