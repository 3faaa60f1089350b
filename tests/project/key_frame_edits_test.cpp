// The key-frame commands on a layer's spans: copy, remove, the three pastes,
// adding a key frame and the shifts over several layers.
#include "ProjectFixture.h"

#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObjElement.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjSound.h"
#include "model/timeline/clsScriptData.h"
#include "project/KeyFrameEdits.h"

#include <functional>

using namespace vantor;
using namespace vantor::test;

namespace {

struct Span {
    qint32 start, end;
    bool fixed = false, tween = false;
};

// A layer of a sprite symbol whose spans cover the given frames.
std::shared_ptr<clsLayer> spans(std::initializer_list<Span> list, qint32 type = SymbolTypeCode::Sprite)
{
    auto layer = std::make_shared<clsLayer>();
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setEType(type);
    layer->setSymbolData(symbol);
    for (const Span &s : list) {
        auto span = layer->Object(layer->Add(s.start));
        span->setEndFrame(s.end);
        span->setBlFixed(s.fixed);
        span->setBlTween(s.tween);
    }
    return layer;
}

// "3-5 6-9f 10-10t": start-end with f for fixed, t for tweened.
QString shape(const clsLayer &layer)
{
    QStringList out;
    for (const auto &s : layer.Spans())
        out << QStringLiteral("%1-%2%3%4")
                   .arg(s->StartFrame())
                   .arg(s->endFrame())
                   .arg(s->blFixed() ? QStringLiteral("f") : QString())
                   .arg(s->blTween() ? QStringLiteral("t") : QString());
    return out.join(QLatin1Char(' '));
}

QString shape(const KeyFrameClipboard &clip)
{
    clsLayer holder;
    holder.SetObjCollection(clip);
    return shape(holder);
}

} // namespace

TEST(KeyFrameEdits, CopyTakesTheSpansStartingInTheRangeRebasedAndEndsTheLastWithIt)
{
    struct Case {
        std::initializer_list<Span> layer;
        qint32 a, b;
        QString copied; // empty: nothing copied
        qint32 frameCount;
    } cases[] = {
        // The span starting at 3 covers frame 5 but does not start in the range.
        {{{3, 5}, {6, 7}, {8, 20}}, 5, 9, QStringLiteral("2-3 4-5"), 5},
        // Either order of the selected frames.
        {{{3, 5}, {6, 7}, {8, 20}}, 9, 5, QStringLiteral("2-3 4-5"), 5},
        // A fixed or tweened last copy is one frame long.
        {{{1, 4}, {6, 30, true}}, 1, 10, QStringLiteral("1-4 6-6f"), 10},
        {{{1, 4}, {6, 30, false, true}, {31, 40}}, 1, 10, QStringLiteral("1-4 6-6t"), 10},
        // A last copy ending inside the range keeps its length.
        {{{2, 3}, {10, 12}}, 1, 20, QStringLiteral("2-3 10-12"), 20},
        // No key frame in the range.
        {{{1, 4}, {10, 12}}, 5, 9, QString(), 77},
    };
    for (const Case &c : cases) {
        auto layer = spans(c.layer);
        const QString before = shape(*layer);
        qint32 count = 77;
        const auto clip = CopyKeyFrames(*layer, c.a, c.b, count);
        if (c.copied.isEmpty()) {
            EXPECT_EQ(clip, nullptr);
        } else {
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(shape(*clip), c.copied) << c.a << ".." << c.b;
            // The copies are the layer's no more.
            clip->Item(1)->setStartFrame(99);
        }
        EXPECT_EQ(count, c.frameCount);
        EXPECT_EQ(shape(*layer), before);
    }
}

TEST(KeyFrameEdits, RemoveNeverTakesTheLastSpanButOverwriteDoes)
{
    auto layer = spans({{1, 4}, {5, 9}});
    EXPECT_TRUE(RemoveKeyFrames(*layer, 1, 9));
    EXPECT_EQ(shape(*layer), QStringLiteral("1-4"));
    EXPECT_FALSE(RemoveKeyFrames(*layer, 2, 9));

    auto source = spans({{1, 3}});
    qint32 count = 0;
    const auto clip = CopyKeyFrames(*source, 1, 3, count);
    ASSERT_NE(clip, nullptr);
    PasteKeyFrames(*layer, *clip, count, 1, 20, KeyFramePaste::OverWrite);
    EXPECT_EQ(shape(*layer), QStringLiteral("1-3"));
}

TEST(KeyFrameEdits, ThePastesMakeRoomAsEachOneSays)
{
    // The clipboard: key frames at 1 and 3, three frames long.
    auto source = spans({{1, 2}, {3, 3}});
    qint32 count = 0;
    const auto clip = CopyKeyFrames(*source, 1, 3, count);
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(count, 3);
    struct Case {
        const char *what;
        std::initializer_list<Span> layer;
        qint32 at;
        KeyFramePaste how;
        QString after;
        qint32 selectedStart;
    } cases[] = {
        // At a key frame: it and the later ones move right by the clipboard's end.
        {"plain at a key frame", {{1, 9}, {10, 14}, {20, 25}}, 10, KeyFramePaste::Plain,
         QStringLiteral("1-9 10-11 12-12 13-17 23-28"), 10},
        // After the last key frame nothing moves; the span before is cut.
        {"plain after the last", {{1, 9}, {10, 30}}, 15, KeyFramePaste::Plain, QStringLiteral("1-9 10-14 15-16 17-17"),
         15},
        {"overwrite", {{1, 9}, {11, 12}, {14, 20}}, 10, KeyFramePaste::OverWrite,
         QStringLiteral("1-9 10-11 12-12 14-20"), 10},
        // Insert opens three frames: 12 moves to 15, the span covering 10 grows
        // and is then cut before the pasted key frame.
        {"insert", {{1, 4}, {8, 11}, {12, 20}}, 10, KeyFramePaste::Insert, QStringLiteral("1-4 8-9 10-11 12-12 15-23"),
         10},
        // Into a layer the overwrite emptied.
        {"overwrite the only span", {{10, 11}}, 10, KeyFramePaste::OverWrite, QStringLiteral("10-11 12-12"), 10},
    };
    for (const Case &c : cases) {
        auto layer = spans(c.layer);
        const qint32 end = PasteKeyFrames(*layer, *clip, count, c.at, 40, c.how);
        EXPECT_EQ(shape(*layer), c.after) << c.what;
        EXPECT_EQ(end, c.at + count - 1) << c.what;
        EXPECT_EQ(layer->SelectObject()->StartFrame(), c.selectedStart) << c.what;
    }
    // The clipboard is left for the next paste.
    EXPECT_EQ(shape(*clip), QStringLiteral("1-2 3-3"));
}

TEST(KeyFrameEdits, PastedFixedAndTweenedSpansReachTheNextKeyFrame)
{
    auto source = spans({{1, 2}, {3, 9, true}});
    qint32 count = 0;
    const auto clip = CopyKeyFrames(*source, 1, 5, count);
    ASSERT_NE(clip, nullptr);
    auto layer = spans({{1, 9}, {10, 20}, {30, 40}});
    PasteKeyFrames(*layer, *clip, count, 20, 50, KeyFramePaste::OverWrite);
    // The plain span before is cut at the paste; the fixed one runs to 30.
    EXPECT_EQ(shape(*layer), QStringLiteral("1-9 10-19 20-21 22-29f 30-40"));
}

TEST(KeyFrameEdits, AddKeyFrameOnlyWhereNoneStartsAndNotOnBackgroundOrFolder)
{
    auto layer = spans({{1, 9}, {10, 20, true}});
    // The new key frame keeps the span's object shown up to where the span ended.
    EXPECT_TRUE(AddKeyFrame(*layer, 5, 20));
    EXPECT_EQ(shape(*layer), QStringLiteral("1-4 5-9 10-20f"));
    EXPECT_EQ(layer->SelectIndex(), 2);
    EXPECT_FALSE(AddKeyFrame(*layer, 10, 20));
    EXPECT_EQ(shape(*layer), QStringLiteral("1-4 5-9 10-20f"));
    for (qint32 type : {SymbolTypeCode::BackGround, SymbolTypeCode::LayerFolder}) {
        auto other = spans({{1, 9}}, type);
        EXPECT_FALSE(AddKeyFrame(*other, 5, 9)) << type;
        EXPECT_EQ(other->ObjectCount(), 1);
    }
}

TEST(KeyFrameEdits, AnAddedKeyFrameCopiesAPlacedObjectButNotAScriptALabelOrASound)
{
    // What the first span holds, and whether the key frame added inside it
    // shows that again.
    struct Case {
        qint32 type;
        std::function<void(clsLayerObject &)> fill;
        std::function<QString(const clsLayerObject &)> read;
        bool copied;
    } cases[] = {
        {SymbolTypeCode::FrameAction,
         [](clsLayerObject &s) { s.ObjectAs<clsObjFrameAction>()->inScript()->setScript(QStringLiteral("stop();")); },
         [](const clsLayerObject &s) { return s.ObjectAs<clsObjFrameAction>()->inScript()->Script(); }, false},
        {SymbolTypeCode::FrameLabel,
         [](clsLayerObject &s) { s.ObjectAs<clsObjFrameLabel>()->setLabelName(QStringLiteral("loop")); },
         [](const clsLayerObject &s) { return s.ObjectAs<clsObjFrameLabel>()->LabelName(); }, false},
        {SymbolTypeCode::Sound, [](clsLayerObject &s) { s.ObjectAs<clsObjSound>()->setLoops(7); },
         [](const clsLayerObject &s) { return QString::number(s.ObjectAs<clsObjSound>()->Loops()); }, false},
        {SymbolTypeCode::Sprite, [](clsLayerObject &s) { s.Element()->setX(30); },
         [](const clsLayerObject &s) { return QString::number(s.Element()->X()); }, true},
    };
    for (const Case &c : cases) {
        auto layer = spans({{1, 9}}, c.type);
        const QString fresh = c.read(*layer->Object(1));
        c.fill(*layer->Object(1));
        const QString held = c.read(*layer->Object(1));
        ASSERT_NE(held, fresh) << c.type;
        ASSERT_TRUE(AddKeyFrame(*layer, 5, 9)) << c.type;
        ASSERT_EQ(layer->ObjectCount(), 2) << c.type;
        EXPECT_EQ(layer->Object(2)->StartFrame(), 5) << c.type;
        EXPECT_EQ(c.read(*layer->Object(2)), c.copied ? held : fresh) << c.type;
        // The span the key frame was added in keeps what it held.
        EXPECT_EQ(c.read(*layer->Object(1)), held) << c.type;
    }
}

TEST(KeyFrameEdits, ShiftsOverRowsSkipBackgroundAndFoldersAndAFolderRowShiftsItsContents)
{
    // 1 sprite, 2 folder [3 sprite, 4 folder [5 sprite]], 6 sprite, 7 background
    auto build = [] {
        auto layers = std::make_shared<LayerCollection>();
        layers->Add(spans({{1, 4}, {5, 9}}));
        auto folder = spans({{1, 1}}, SymbolTypeCode::LayerFolder);
        folder->Folder()->setLayerCount(3);
        layers->Add(folder);
        layers->Add(spans({{1, 4}, {5, 9}}));
        auto inner = spans({{1, 1}}, SymbolTypeCode::LayerFolder);
        inner->Folder()->setLayerCount(1);
        layers->Add(inner);
        layers->Add(spans({{1, 4}, {5, 9}}));
        layers->Add(spans({{1, 4}, {5, 9}}));
        layers->Add(spans({{1, 9}}, SymbolTypeCode::BackGround));
        return layers;
    };
    auto shapes = [](const LayerCollection &layers) {
        QStringList out;
        for (const auto &l : layers)
            out << shape(*l);
        return out.join(QStringLiteral(" | "));
    };
    struct Case {
        qint32 sel1, sel2;
        bool right;
        KeyFrameShift result;
        QString after;
    } cases[] = {
        {1, 7, false, KeyFrameShift::SeveralRows,
         QStringLiteral("1-2 3-7 | 1-1 | 1-2 3-7 | 1-1 | 1-2 3-7 | 1-2 3-7 | 1-9")},
        {2, 2, true, KeyFrameShift::SeveralRows,
         QStringLiteral("1-4 5-9 | 1-1 | 1-6 7-11 | 1-1 | 1-6 7-11 | 1-4 5-9 | 1-9")},
        {6, 6, true, KeyFrameShift::CurrentRow,
         QStringLiteral("1-4 5-9 | 1-1 | 1-4 5-9 | 1-1 | 1-4 5-9 | 1-6 7-11 | 1-9")},
        {7, 7, true, KeyFrameShift::None,
         QStringLiteral("1-4 5-9 | 1-1 | 1-4 5-9 | 1-1 | 1-4 5-9 | 1-4 5-9 | 1-9")},
    };
    for (const Case &c : cases) {
        auto layers = build();
        EXPECT_EQ(ShiftSelectedLayers(*layers, c.sel1, c.sel2, 3, 4, c.right), c.result) << c.sel1 << "-" << c.sel2;
        EXPECT_EQ(shapes(*layers), c.after) << c.sel1 << "-" << c.sel2;
    }
    auto layers = build();
    EXPECT_FALSE(ShiftAllLayers(*layers, 20, 21, false));
    EXPECT_TRUE(ShiftAllLayers(*layers, 3, 4, true));
    EXPECT_EQ(shapes(*layers), QStringLiteral("1-6 7-11 | 1-1 | 1-6 7-11 | 1-1 | 1-6 7-11 | 1-6 7-11 | 1-9"));
}
