#pragma once
// Small projects for the authoring tests: library symbols, layers of spans,
// a program folder of their own (the order setting lives in its app.ini),
// the messages recorded, and the written movie read back tag by tag.
#include "foundation/AppFolder.h"
#include "TestFiles.h"
#include "foundation/SettingKeys.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObjElement.h"
#include "platform/MessageSink.h"
#include "swf/SWFTestUtil.h"
#include "swf/clsSWFAdmin.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace vantor::authoringtest {

using swftest::Tag;

inline SymbolPtr newSymbol(qint32 type, qint32 id = 0)
{
    auto s = std::make_shared<clsSymbolData>();
    s->setEType(type);
    if (id > 0)
        s->setID(id);
    return s;
}

// A bitmap symbol already defined as character id, so that nothing is
// defined for it.
inline SymbolPtr definedBitmap(qint32 id)
{
    auto s = newSymbol(SymbolTypeCode::Bitmap, id);
    s->setDefineID(id);
    return s;
}

// A span from start to end; hidden or tweened on request.
struct SpanSpec {
    qint32 start, end;
    bool tween = false;
    bool visible = true;
};

inline std::shared_ptr<clsLayer> layerOf(const std::shared_ptr<TimelineSymbol> &symbol,
                                         const std::vector<SpanSpec> &spans)
{
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(symbol);
    for (const auto &s : spans) {
        const qint32 i = layer->Add(s.start);
        auto span = layer->Object(i);
        span->setEndFrame(s.end);
        span->setBlTween(s.tween);
        span->setBlVisible(s.visible);
    }
    return layer;
}

inline std::shared_ptr<clsLayerObjElement> elementOf(const clsLayer &layer, qint32 span)
{
    return layer.Object(span)->Element();
}

inline LayerCollection layersOf(std::initializer_list<std::shared_ptr<clsLayer>> layers)
{
    LayerCollection c;
    for (const auto &l : layers)
        c.Add(l);
    return c;
}

// A test with its own program folder, target version and message recorder.
class AuthoringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setProgramFolder(dir.path());
        m_oldVersion = TargetSWFVersion();
        SetTargetSWFVersion(6);
        m_previousSink = setMessageSink(messages);
    }
    void TearDown() override
    {
        setMessageSink(m_previousSink);
        SetTargetSWFVersion(m_oldVersion);
        setProgramFolder(QString());
    }

    // A file path in the test's folder, in the stored form.
    QString storedPath(const QString &name) const
    {
        QString p = dir.path() + QLatin1Char('/') + name;
        return p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    }
    QByteArray fileBytes(const QString &name) const
    {
        return vantor::testing::readTestFile(dir.path() + QLatin1Char('/') + name);
    }

    QTemporaryDir dir;
    std::shared_ptr<RecordingMessageSink> messages = std::make_shared<RecordingMessageSink>();

private:
    int m_oldVersion = 6;
    std::shared_ptr<MessageSink> m_previousSink;
};

// The tags of a movie (plain or compressed), after its header, frame by frame: each inner
// vector ends with the frame's ShowFrame; the End tag is left out.
inline std::vector<std::vector<Tag>> framesOf(const QByteArray &movie)
{
    SWFReader r;
    r.LoadMovie(movie);
    std::vector<std::vector<Tag>> frames(1);
    for (const Tag &t : swftest::readTags(r)) {
        if (t.code == 0)
            break;
        frames.back().push_back(t);
        if (t.code == 1)
            frames.emplace_back();
    }
    frames.pop_back();
    return frames;
}

// The codes of a frame's tags, ShowFrame included.
inline std::vector<int> codesOf(const std::vector<Tag> &frame)
{
    std::vector<int> codes;
    for (const Tag &t : frame)
        codes.push_back(t.code);
    return codes;
}

} // namespace vantor::authoringtest
