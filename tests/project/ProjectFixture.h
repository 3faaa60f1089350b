#pragma once
// A test case's own program folder (so app.ini is its own), a recording
// message sink and shell, and a media loader that reads nothing; and a
// project that holds every kind of symbol, for the project file tests.
#include "SymbolFixtures.h"
#include "TestFiles.h"
#include "foundation/AppFolder.h"
#include "foundation/Paths.h"
#include "foundation/ProgressDisplay.h"
#include "foundation/SettingKeys.h"
#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertyMovieEmp.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsObjFrameAction.h"
#include "platform/MessageSink.h"
#include "platform/Shell.h"
#include "project/MediaLoader.h"
#include "project/ProjectFile.h"
#include "project/ProjectState.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vantor::test {

// Reads nothing; answers as told and notes every call.
class FakeMediaLoader : public MediaLoader {
public:
    bool SetBitmapData(clsPropertyBmp &d, const QString &path) override
    {
        calls.push_back(QStringLiteral("bitmap ") + path);
        d.setWidth(16);
        d.setHeight(8);
        return ok;
    }
    bool SetVecterData(clsPropertyVector &d, const QString &path) override
    {
        calls.push_back(QStringLiteral("vector ") + path);
        d.setWidth(40);
        d.setHeight(30);
        return ok;
    }
    qint32 SetMovieData(clsPropertyMovie &, const QString &path) override
    {
        calls.push_back(QStringLiteral("movie ") + path);
        return ok ? 0 : 3;
    }
    bool ReadWaveMp3Info(clsPropertySound &, const QString &path) override
    {
        calls.push_back(QStringLiteral("wave ") + path);
        return ok;
    }
    bool ReadMidiInfo(clsPropertySound &, const QString &path, const QString &ext) override
    {
        calls.push_back(QStringLiteral("midi ") + ext + QLatin1Char(' ') + path);
        return ok;
    }
    void ConvertSoundToWavFiles(clsSymbolData &, ProgressDisplay *progress) override
    {
        calls.push_back(QStringLiteral("work file"));
        if (progress) {
            progress->StatusText(QStringLiteral("converting"));
            progress->ShowEx();
            progress->HideEx();
        }
    }

    bool ok = true;
    QStringList calls;
};

inline SymbolPtr addSymbol(ProjectState &project, qint32 type, qint32 id, const QString &file = QString())
{
    auto s = testing::addLibrarySymbol(*project.colSymbol(), type, id);
    s->setFilePathName(file);
    return s;
}

// A layer showing the symbol, with one span.
inline std::shared_ptr<clsLayer> layerOf(const std::shared_ptr<TimelineSymbol> &symbol, const QString &name)
{
    auto layer = std::make_shared<clsLayer>();
    layer->setSymbolData(symbol);
    layer->setLayerName(name);
    layer->Add(0);
    return layer;
}

// A script that the CSV dialect must quote: quotes, commas, line breaks.
inline QString awkwardScript()
{
    return QStringLiteral("trace(\"a, b\");\r\nvar s = \"引用\"\"符\";\r\n// 終わり");
}

// Every kind of symbol, a symbol folder holding two of them, a sprite with
// its own layers (a layer folder among them), buttons, a class, frame
// sequences and Japanese names. Media symbols name files made in folder.
inline void fillEverySymbolKind(ProjectState &project, const QString &folder)
{
    auto touch = [&folder](const QString &name) {
        testing::writeTestFile(toHostPath(folder + name), QByteArray());
        return folder + name;
    };
    auto symbolFolder = addSymbol(project, SymbolTypeCode::SymbolFolder, 1);
    symbolFolder->PropertyAs<clsPropertySymbolFolder>()->setFolderName(QStringLiteral("素材フォルダ"));
    symbolFolder->PropertyAs<clsPropertySymbolFolder>()->setLayerCount(2);
    auto bitmap = addSymbol(project, SymbolTypeCode::Bitmap, 2, touch(QStringLiteral("画像.png")));
    auto vector = addSymbol(project, SymbolTypeCode::Vector, 3, touch(QStringLiteral("shape.svg")));
    bitmap->setParentFolder(symbolFolder);
    vector->setParentFolder(symbolFolder);
    auto morph = addSymbol(project, SymbolTypeCode::Vector, 4, touch(QStringLiteral("morph.svg")));
    vector->PropertyAs<clsPropertyVector>()->setMorphSymbol(morph);
    auto sound = addSymbol(project, SymbolTypeCode::Sound, 5, touch(QStringLiteral("音.wav")));
    auto movie = addSymbol(project, SymbolTypeCode::Movie, 6, touch(QStringLiteral("clip.flv")));
    auto text = addSymbol(project, SymbolTypeCode::Text, 7);
    auto t = text->PropertyAs<clsPropertyText>();
    t->setFontName(QStringLiteral("_sans"));
    t->setInitialText(QStringLiteral("こんにちは, \"世界\"\r\n二行目"));
    t->setFitShapeSymbol(vector);
    auto sprite = addSymbol(project, SymbolTypeCode::Sprite, 8);
    auto sp = sprite->PropertyAs<clsPropertySprite>();
    sp->setSpriteName(QStringLiteral("スプライト1"));
    auto empty = addSymbol(project, SymbolTypeCode::MovieEmpty, 9);
    empty->PropertyAs<clsPropertyMovieEmp>()->setMovieName(QStringLiteral("空動画1"));
    auto button = addSymbol(project, SymbolTypeCode::Button, 10);
    auto b = button->PropertyAs<clsPropertyButton>();
    b->setButtonName(QStringLiteral("ボタン1"));
    b->setUpSymbol(sprite);
    b->setOverSymbol(bitmap);
    auto koma = addSymbol(project, SymbolTypeCode::Koma, 11);
    koma->PropertyAs<clsPropertyKoma>()->setKomaName(QStringLiteral("コマ動画1"));
    koma->PropertyAs<clsPropertyKoma>()->Komas()->Add(bitmap);
    koma->PropertyAs<clsPropertyKoma>()->Komas()->Add(bitmap);
    auto noFrames = addSymbol(project, SymbolTypeCode::Koma, 12);
    noFrames->PropertyAs<clsPropertyKoma>()->setKomaName(QStringLiteral("コマ動画2"));
    // Class symbols carry the ID -5 (their type forces it).
    auto cls = addSymbol(project, SymbolTypeCode::Class, -5);
    auto c = cls->PropertyAs<clsPropertyClass>();
    c->setClassName(QStringLiteral("game.Player"));
    c->setExtends(QStringLiteral("MovieClip"));
    c->colLayer()->Item(1)->FastObject()->ObjectAs<clsObjFrameAction>()->inScript()->setScript(awkwardScript());

    // The sprite's timeline: a layer folder holding the bitmap and an action layer.
    auto layerFolder = layerOf(NewSymbol(SymbolTypeCode::LayerFolder), QStringLiteral("フォルダ1"));
    layerFolder->Folder()->setLayerCount(2);
    auto inFolder = layerOf(bitmap, QStringLiteral("画像レイヤー"));
    inFolder->setParentFolder(layerFolder);
    auto action = layerOf(NewSymbol(SymbolTypeCode::FrameAction), QStringLiteral("アクション"));
    action->setParentFolder(layerFolder);
    action->FastObject()->ObjectAs<clsObjFrameAction>()->inScript()->setScript(awkwardScript());
    sp->colLayer()->Add(layerFolder);
    sp->colLayer()->Add(inFolder);
    sp->colLayer()->Add(action);
    sp->colLayer()->Add(layerOf(text, QStringLiteral("テキスト")));

    // The main timeline: the button, the sprite, the sound over the background.
    auto &main = *project.colMainLayer();
    main.Add(layerOf(button, QStringLiteral("ボタン, \"押す\"")), QString(), 1);
    main.Add(layerOf(sprite, QStringLiteral("スプライト")), QString(), 2);
    main.Add(layerOf(sound, QStringLiteral("音")), QString(), 3);
}

// The invalid-file report for the stored file whose last line, after the
// place when one is told, is why (empty: any reason).
inline bool isInvalidReport(const QString &text, const QString &storedFile, const QString &why)
{
    const QString head = InvalidProjectFileText() + QStringLiteral("\r\n\r\n") + toHostPath(storedFile)
                         + QStringLiteral("\r\n");
    if (!text.startsWith(head) || !text.endsWith(why))
        return false;
    const QString rest = text.mid(head.size(), text.size() - head.size() - why.size());
    // Without a why given, any reason after the place, or alone.
    if (why.isEmpty())
        return QRegularExpression(QStringLiteral("^([0-9]+行目、[0-9]+列目：)?[^\\r\\n]+$")).match(rest).hasMatch();
    return rest.isEmpty() || QRegularExpression(QStringLiteral("^[0-9]+行目、[0-9]+列目：$")).match(rest).hasMatch();
}

class ProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        m_oldFolder = programFolder();
        setProgramFolder(dir.path());
        m_oldSink = setMessageSink(sink);
        m_oldShell = setShell(shellFake);
        m_oldLoader = setMediaLoader(media);
    }
    void TearDown() override
    {
        setMediaLoader(m_oldLoader);
        setShell(m_oldShell);
        setMessageSink(m_oldSink);
        setProgramFolder(m_oldFolder);
    }

    // Stored form of a file in the case's folder.
    QString path(const QString &name) const { return toStoredPath(dir.filePath(name)); }
    // The case's folder, stored form with its trailing "\".
    QString folder() const { return AddBackslash(path(QString())); }
    QString host(const QString &stored) const { return toHostPath(stored); }
    void writeFile(const QString &stored, const QByteArray &bytes) const { testing::writeTestFile(host(stored), bytes); }
    QByteArray readFile(const QString &stored) const { return testing::readTestFile(host(stored)); }
    QStringList messages() const
    {
        QStringList texts;
        for (const auto &e : sink->entries)
            texts << e.text;
        return texts;
    }
    QByteArray saved(ProjectState &project, const QString &name)
    {
        const QString p = path(name);
        EXPECT_TRUE(SaveProjectFile(project, p));
        return readFile(p);
    }

    // The project of every symbol kind, saved as name in the case's folder.
    QString savedEverySymbolKind(const QString &name)
    {
        ProjectState source;
        fillEverySymbolKind(source, folder());
        const QString file = path(name);
        EXPECT_TRUE(SaveProjectFile(source, file));
        return file;
    }

    QTemporaryDir dir;
    std::shared_ptr<RecordingMessageSink> sink = std::make_shared<RecordingMessageSink>();
    std::shared_ptr<RecordingShell> shellFake = std::make_shared<RecordingShell>();
    std::shared_ptr<FakeMediaLoader> media = std::make_shared<FakeMediaLoader>();

private:
    QString m_oldFolder;
    std::shared_ptr<MessageSink> m_oldSink;
    std::shared_ptr<Shell> m_oldShell;
    std::shared_ptr<MediaLoader> m_oldLoader;
};

} // namespace vantor::test
