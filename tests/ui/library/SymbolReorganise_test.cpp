// Reorganising the library without the window: the stable run-wise sorts,
// renumbering IDs with the clash repair, copying folders whole, removal
// with its cascades to a fixpoint, and a desktop folder drop on a tree with
// a symbolic-link loop.
#include "ui/library/LibraryFixture.h"

#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyKoma.h"
#include "project/MediaLoader.h"
#include "ui/library/SymbolCopyRemove.h"
#include "ui/library/SymbolDirectoryDrop.h"
#include "ui/library/SymbolIDs.h"
#include "ui/library/SymbolSort.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vantor::testing {
namespace {

// Walks the flat list in order, so a folder's members follow it directly and one comparison checks
// both order and grouping.
QStringList namesOf(const SymbolCollection &symbols)
{
    QStringList out;
    for (const auto &s : symbols)
        out << s->Value();
    return out;
}

QList<qint32> idsOf(const SymbolCollection &symbols)
{
    QList<qint32> out;
    for (const auto &s : symbols)
        out << s->ID();
    return out;
}

using SymbolReorganise = LibraryTest;

TEST_F(SymbolReorganise, SortsKeepFoldersAndRunsApart)
{
    // A(5), B(2), F{C(9), D(1)}, E(3), G(class, -5)
    auto F = newFolder(QStringLiteral("F"));
    auto G = newOfType(SymbolTypeCode::Class, 0);
    put(symbols(), newSprite(QStringLiteral("A"), 5));
    put(symbols(), newSprite(QStringLiteral("B"), 2));
    put(symbols(), F);
    put(symbols(), newSprite(QStringLiteral("C"), 9), F);
    put(symbols(), newSprite(QStringLiteral("D"), 1), F);
    put(symbols(), newSprite(QStringLiteral("E"), 3));
    put(symbols(), G);
    // The test gives the class no name of its own, so its name is read back for the comparison.
    const QString g = G->Value();
    // Only neighbours in the same run trade places. A(5) and B(2) swap, C(9) and D(1) swap inside
    // F, and E(3) stays behind A(5) because F ends the first run.
    SortSymbols(symbols(), SymbolSortKey::ID, false);
    EXPECT_EQ(namesOf(symbols()), (QStringList{"B", "A", "F", "D", "C", g, "E"}));
    // The stored Index must follow the new order: D now stands fourth, counting from 1.
    EXPECT_EQ(symbols().Item(4)->Index(), 4);

    // Equal keys keep their order both ways.
    SymbolCollection same;
    put(same, newSprite(QStringLiteral("x"), 1));
    put(same, newSprite(QStringLiteral("y"), 2));
    // Both are sprites, so their type keys tie. A descending sort done by reversing an ascending
    // one would give y, x here.
    SortSymbols(same, SymbolSortKey::Type, true);
    EXPECT_EQ(namesOf(same), (QStringList{"x", "y"}));
    SortSymbols(same, SymbolSortKey::Type, false);
    EXPECT_EQ(namesOf(same), (QStringList{"x", "y"}));
}

TEST_F(SymbolReorganise, GatheringFoldersUpAndDown)
{
    auto F = newFolder(QStringLiteral("F"));
    put(symbols(), newSprite(QStringLiteral("A"), 1));
    put(symbols(), F);
    put(symbols(), newSprite(QStringLiteral("C"), 2), F);
    put(symbols(), newSprite(QStringLiteral("D"), 3), F);
    put(symbols(), newSprite(QStringLiteral("B"), 4));
    // The folder moves as a block with C and D behind it, while the loose A and B keep their own
    // order.
    GatherSymbolFolders(symbols(), true);
    EXPECT_EQ(namesOf(symbols()), (QStringList{"F", "C", "D", "A", "B"}));
    GatherSymbolFolders(symbols(), false);
    EXPECT_EQ(namesOf(symbols()), (QStringList{"A", "B", "F", "C", "D"}));
}

TEST_F(SymbolReorganise, RenumberingAndTheClashRepair)
{
    for (const qint32 id : {7, 2, 9})
        put(symbols(), newSprite(QStringLiteral("s%1").arg(id), id));
    // With mode 0 the fifth argument is the first ID, so rows 1 to 3 count up from 5 whatever they
    // held before.
    RenumberSymbolIDs(symbols(), 1, 3, 0, 5, false);
    EXPECT_EQ(idsOf(symbols()), (QList<qint32>{5, 6, 7}));
    // The last flag hands out the same numbers from the bottom row upwards.
    RenumberSymbolIDs(symbols(), 1, 3, 0, 5, true);
    EXPECT_EQ(idsOf(symbols()), (QList<qint32>{7, 6, 5}));
    // With mode 1 the fifth argument is an offset added to each ID: 7, 6, 5 less one gives 6, 5,
    // 4.
    RenumberSymbolIDs(symbols(), 1, 3, 1, -1, false);
    EXPECT_EQ(idsOf(symbols()), (QList<qint32>{6, 5, 4}));

    // An unselected symbol holding one of the new IDs moves to a free one.
    put(symbols(), newSprite(QStringLiteral("other"), 5));
    // The result counts the symbols that had to move. The selected rows hold 6, 5 and 4, so only
    // "other" with 5 clashes.
    EXPECT_EQ(RepairClashingIDs(symbols(), 1, 3), 1);
    // With 4, 5 and 6 taken by the selection, 1 is the lowest free ID.
    EXPECT_EQ(symbols().Item(4)->ID(), 1);

    // The survey covers rows 1 to 3 only; otherwise the ID 1 just given to row 4 would be the
    // minimum.
    const SymbolIDSurvey survey = SurveySymbolIDs(symbols(), 1, 3);
    EXPECT_EQ(survey.count, 3);
    EXPECT_EQ(survey.minID, 4);
    EXPECT_EQ(survey.maxID, 6);
}

TEST_F(SymbolReorganise, CopyingACollapsedFolderBringsItsMembersOpen)
{
    auto F = newFolder(QStringLiteral("F"), false);
    put(symbols(), F);
    put(symbols(), newSprite(QStringLiteral("a"), 3), F);
    put(symbols(), newSprite(QStringLiteral("b"), 4), F);
    auto cls = newOfType(SymbolTypeCode::Class, 0);
    put(symbols(), cls);
    put(symbols(), newSprite(QStringLiteral("e"), 5));
    // IDs 1, 2 are free: the copies take them, the class keeps -5.
    EXPECT_EQ(CopySymbols(main, 1, 1), 6);
    // Only row 1 was asked for, yet three entries join the five: the folder and both members
    // hidden inside it.
    ASSERT_EQ(symbols().Count(), 8);
    const SymbolPtr copy = AsSymbolData(symbols().Item(6));
    EXPECT_EQ(copy->eType(), SymbolTypeCode::SymbolFolder);
    EXPECT_TRUE(copy->PropertyAs<clsPropertySymbolFolder>()->Expand());
    EXPECT_EQ(copy->PropertyAs<clsPropertySymbolFolder>()->LayerCount(), 2);
    // The member must point at the new folder, not at F, or the two folders would share members.
    EXPECT_EQ(symbols().Item(7)->ParentFolder(), copy);
    EXPECT_EQ(symbols().Item(7)->ID(), 1);
    EXPECT_EQ(symbols().Item(8)->ID(), 2);
    EXPECT_EQ(CopySymbols(main, 4, 4), 9);
    EXPECT_EQ(symbols().Item(9)->ID(), -5);
    EXPECT_TRUE(main.m_modified);
}

TEST_F(SymbolReorganise, RemovalCascadesUntilNothingMoreChanges)
{
    // pic is the up state of button; button is the only frame of koma; a
    // second button shows koma in its down state.
    auto pic = newOfType(SymbolTypeCode::Bitmap, 1);
    auto button = newOfType(SymbolTypeCode::Button, 2);
    button->PropertyAs<clsPropertyButton>()->setUpSymbol(pic);
    auto koma = newOfType(SymbolTypeCode::Koma, 3);
    koma->PropertyAs<clsPropertyKoma>()->Komas()->Add(button);
    auto second = newOfType(SymbolTypeCode::Button, 4);
    auto keep = newOfType(SymbolTypeCode::Bitmap, 5);
    // This up state is what lets the second button survive once its down state is gone.
    second->PropertyAs<clsPropertyButton>()->setUpSymbol(keep);
    second->PropertyAs<clsPropertyButton>()->setDownSymbol(koma);
    // The second button is put first on purpose of the order: a single front-to-back pass would
    // look at it before koma has gone.
    for (const auto &s : {second, pic, button, koma, keep})
        put(symbols(), s);
    mainLayers().Add(layerOf(button));

    // Removing pic leaves button without its up state, so button goes. That empties koma, which
    // goes too, and the second button then loses its down state.
    const SymbolRemoval result = RemoveSymbols(main, 2, 2);
    // The count includes the cascade: pic, button and koma.
    EXPECT_EQ(result.removed, 3);
    ASSERT_EQ(symbols().Count(), 2);
    EXPECT_EQ(symbols().Item(1), second);
    EXPECT_EQ(symbols().Item(2), keep);
    EXPECT_EQ(second->PropertyAs<clsPropertyButton>()->DownSymbol(), nullptr); // reached only by iterating
    EXPECT_EQ(second->PropertyAs<clsPropertyButton>()->UpSymbol(), keep);
    EXPECT_EQ(mainLayers().Count(), 1); // the button's layer went with it
}

TEST_F(SymbolReorganise, RemovingTheEditedSpriteIsReported)
{
    auto s = newSprite(QStringLiteral("s"), 1);
    put(symbols(), newSprite(QStringLiteral("t"), 2));
    put(symbols(), s);
    // Row 2 is s, so the removal below takes away the very timeline being edited.
    main.m_editIndex = 2;
    const SymbolRemoval result = RemoveSymbols(main, 2, 2);
    EXPECT_TRUE(result.editedTimelineRemoved);
    EXPECT_EQ(symbols().Count(), 1);
}

// Accepts any path without reading it, so the empty files made below count as pictures.
class ReadsEveryFile : public MediaLoader {
public:
    bool SetBitmapData(clsPropertyBmp &, const QString &) override { return true; }
};

TEST_F(SymbolReorganise, FolderDropBecomesFoldersAndIgnoresALinkLoop)
{
    // The loader is shared beyond this test, so the previous one is kept and put back after the
    // last drop.
    auto previousLoader = setMediaLoader(std::make_shared<ReadsEveryFile>());
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const QString root = tree.path() + QStringLiteral("/Pictures");
    QDir().mkpath(root + QStringLiteral("/Sub"));
    QDir().mkpath(root + QStringLiteral("/.hidden"));
    for (const QString &f : {QStringLiteral("/a.png"), QStringLiteral("/b.png"), QStringLiteral("/Sub/c.png"),
                             QStringLiteral("/.dot.png")}) {
        QFile file(root + f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A link back to the top: followed, it would never end.
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/Sub/loop")));
    put(symbols(), newSprite(QStringLiteral("before"), 50));

    const int added = AddDroppedPaths(main, nullptr, {root}, 1);
    // Pictures, a.png, b.png, Sub and c.png. The dot entries and the link add nothing.
    EXPECT_EQ(added, 5);
    ASSERT_EQ(symbols().Count(), 6);
    const SymbolPtr folder = AsSymbolData(symbols().Item(1));
    EXPECT_EQ(folder->Value(), QStringLiteral("Pictures"));
    // The count takes in nested entries: a.png, b.png, Sub and the c.png inside Sub.
    EXPECT_EQ(folder->PropertyAs<clsPropertySymbolFolder>()->LayerCount(), 4);
    // A folder's own files come before its subfolders, in name order.
    EXPECT_TRUE(AsSymbolData(symbols().Item(2))->FilePathName().endsWith(QStringLiteral("a.png")));
    EXPECT_TRUE(AsSymbolData(symbols().Item(3))->FilePathName().endsWith(QStringLiteral("b.png")));
    const SymbolPtr sub = AsSymbolData(symbols().Item(4));
    EXPECT_EQ(sub->Value(), QStringLiteral("Sub"));
    EXPECT_EQ(sub->ParentFolder(), folder);
    EXPECT_EQ(symbols().Item(5)->ParentFolder(), sub);
    EXPECT_EQ(symbols().Item(6)->Value(), QStringLiteral("before"));
    // Hidden entries and the link are passed over without a message, which also leaves the sink
    // empty for the count at the end.
    EXPECT_TRUE(sink->entries.empty());

    // A depth limit cuts the walk short and says so once.
    symbols().Clear();
    // With a depth of 1 the walk takes Pictures, a.png and b.png; Sub is not added even as an
    // empty folder, hence three symbols.
    AddDroppedPaths(main, nullptr, {root}, 1, DirectoryWalkLimits{1, 100});
    setMediaLoader(previousLoader);
    EXPECT_EQ(symbols().Count(), 3);
    EXPECT_EQ(sink->entries.size(), 1u);
}

} // namespace
} // namespace vantor::testing
