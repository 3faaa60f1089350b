#pragma once
// What the library tests share: a recording main window that also keeps the
// layer selection, the copy buffer and the undo records the library asks
// for, and builders for library entries and folders.
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "platform/MessageSink.h"
#include "project/FolderMembership.h"
#include "ui/FakeMainWindow.h"
#include "ui/ensureApplication.h"

#include <gtest/gtest.h>

namespace vantor::testing {

class LibraryFake : public FakeMainWindow {
public:
    qint32 sel1 = 1, sel2 = 1, selFrame = 1;
    // Handed out as the same shared pointer by colCopyLayer(), so layers the caller puts in it are
    // visible to the test here.
    std::shared_ptr<LayerCollection> copyBuffer = std::make_shared<LayerCollection>();
    QStringList undo2; // "layers-owner-name:mode"
    QWidget host;      // the symbol panel
    bool docked = false;

    qint32 SelIndex1() const override { return sel1; }
    qint32 SelIndex2() const override { return sel2; }
    void setSelIndex(qint32 a, qint32 b) override
    {
        sel1 = a;
        sel2 = b;
    }
    qint32 SelFrame1() const override { return selFrame; }
    // Collapses the selection to one row and logs it; the other two arguments are ignored.
    // setSelIndex() changes the same fields without logging, so ChangeSelectCalls tells the two
    // apart.
    void ChangeSelectIndex(qint32 index, qint32, qint32) override
    {
        sel1 = sel2 = index;
        ChangeSelectCalls << index;
    }
    std::shared_ptr<LayerCollection> colCopyLayer() const override { return copyBuffer; }
    void AddUndoRedoData2(std::shared_ptr<clsUndoRedo> &, const std::shared_ptr<LayerCollection> &,
                          const std::shared_ptr<TimelineSymbol> &sprite, qint32 mode) override
    {
        // A null sprite leaves the name empty: mode 1 is then recorded as ":1".
        undo2 << QStringLiteral("%1:%2").arg(sprite ? sprite->Value() : QString()).arg(mode);
    }
    QWidget *symbolListHost() override { return &host; }
    void setSymbolListDocked(bool on) override { docked = on; }
    QList<qint32> ChangeSelectCalls;
};

inline SymbolPtr newFolder(const QString &name, bool open = true)
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(SymbolTypeCode::SymbolFolder);
    s->PropertyAs<clsPropertySymbolFolder>()->setFolderName(name);
    s->PropertyAs<clsPropertySymbolFolder>()->setExpand(open);
    return s;
}

inline SymbolPtr newSprite(const QString &name, qint32 id)
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(SymbolTypeCode::Sprite);
    s->setID(id);
    s->PropertyAs<clsPropertySprite>()->setSpriteName(name);
    s->PropertyAs<clsPropertySprite>()->setWidth(100);
    s->PropertyAs<clsPropertySprite>()->setHeight(50);
    return s;
}

inline SymbolPtr newOfType(qint32 type, qint32 id)
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(type);
    // For a Class the id argument is ignored.
    if (type != SymbolTypeCode::Class)
        s->setID(id);
    return s;
}

// Appends an entry as the last member of folder.
inline void putInFolder(SymbolCollection &symbols, const SymbolPtr &entry, const SymbolPtr &folder)
{
    qint32 at = 0;
    for (int i = 1; i <= symbols.Count(); ++i)
        if (symbols.Item(i) == folder)
            at = i;
    // The count is read before AddInFolder raises it: a folder at position 3 with two members
    // gives 5, the position of its last member. The folder must already be in the collection, or
    // at stays 0.
    const qint32 end = at + folder->PropertyAs<clsPropertySymbolFolder>()->LayerCount();
    symbols.Add(entry, QString(), 0, end);
    entry->setParentFolder(folder);
    folder->AddInFolder(1);
}

// Appends an entry as the last member of folder, or at the top level; the
// indexes follow the positions.
inline void put(SymbolCollection &symbols, const SymbolPtr &entry, const SymbolPtr &in = nullptr)
{
    if (!in)
        symbols.Add(entry);
    else
        putInFolder(symbols, entry, in);
    // An entry put into a folder shifts everything behind it, so all indexes are rewritten, from
    // 1.
    for (int i = 1; i <= symbols.Count(); ++i)
        symbols.Item(i)->setIndex(i);
}

inline std::shared_ptr<clsLayer> layerOf(const SymbolPtr &symbol)
{
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(symbol);
    layer->Add(1);
    return layer;
}

// Made before the fixture's members, which are widgets.
struct ApplicationFirst {
    ApplicationFirst() { ensureApplication(); }
};

// Bases are constructed before members, so the application exists when main creates its host
// widget; SetUp() would be too late for that.
class LibraryTest : public ::testing::Test, private ApplicationFirst {
protected:
    void SetUp() override
    {
        ensureApplication();
        // The sink is shared by the whole process, so the one replaced is kept for TearDown() to
        // put back.
        previous = setMessageSink(sink);
    }
    void TearDown() override { setMessageSink(previous); }
    SymbolCollection &symbols() { return *main.project().colSymbol(); }
    LayerCollection &mainLayers() { return *main.project().colMainLayer(); }

    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    std::shared_ptr<MessageSink> previous;
    LibraryFake main;
};

} // namespace vantor::testing
