#pragma once
// Helpers of the script tests: scripts compiled by our compiler, movies of
// frames, sprites and clip events spelled by hand, and a recorder of traces.
#include "SwfBuilder.h"
#include "TestFiles.h"

#include "ascompiler/ActionCompiler.h"
#include "player/SwfPlayer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}
QT_END_NAMESPACE

namespace avm1test {

// A file beside a movie under test.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    vantor::testing::writeTestFile(path, bytes);
}

inline QByteArray compiled(const QString &script, int version)
{
    const vantor::ActionCodeResult r = vantor::compileActionScript(script, version);
    EXPECT_TRUE(r.ok) << script.toStdString() << ": " << r.errorText.toStdString();
    return r.bytes;
}

// Commands the player raised, traces as their text, others as "name:args".
struct Recorder {
    QStringList out;
    void attach(vantor::SwfPlayer &p)
    {
        QObject::connect(&p, &vantor::SwfPlayer::fsCommand, [this](const QString &c, const QString &a) {
            out << (c == QLatin1String("CorvixTrace") ? a : c + u':' + a);
        });
    }
};

// One action record spelled by hand: the code, and from 0x80 on the
// payload with its 16-bit length.
inline QByteArray actionRecord(int code, const QByteArray &payload = {})
{
    QByteArray r(1, char(code));
    if (code >= 0x80) {
        char size[2];
        qToLittleEndian<quint16>(quint16(payload.size()), size);
        r += QByteArray(size, 2) + payload;
    }
    return r;
}

// Push of one string, and of one register's value, spelled by hand.
inline QByteArray pushString(const QByteArray &s)
{
    return actionRecord(0x96, QByteArray(1, 0) + s + '\0');
}

inline QByteArray pushRegister(int n)
{
    return actionRecord(0x96, QByteArray(1, 4) + char(n));
}

inline QByteArray doAction(const QByteArray &actions)
{
    return swfb::tag(12, actions + '\0', true);
}

// A FrameLabel tag naming the frame it stands in.
inline QByteArray frameLabel(const char *label)
{
    swfb::Bits b;
    b.str(label);
    return swfb::tag(43, b.out);
}

// A DoAction tag of the script compiled for `version`.
inline QByteArray scriptTag(const QString &script, int version)
{
    return doAction(compiled(script, version));
}

inline QByteArray initAction(int spriteId, const QByteArray &actions)
{
    swfb::Bits b;
    b.u16(spriteId);
    b.bytes(actions + '\0');
    return swfb::tag(59, b.out, true);
}

// The CLIPACTIONS record of PlaceObject2: (32-bit event flags, actions) pairs.
inline QByteArray clipActions(const QVector<std::pair<quint32, QByteArray>> &handlers)
{
    swfb::Bits b;
    b.u16(0);
    quint32 all = 0;
    for (const auto &h : handlers)
        all |= h.first;
    b.u32(all);
    for (const auto &h : handlers) {
        b.u32(h.first);
        b.u32(uint32_t(h.second.size() + 1));
        b.bytes(h.second + '\0');
    }
    b.u32(0);
    return b.out;
}

// The same for handlers given as script text, compiled for `version`.
inline QByteArray clipScripts(const QVector<std::pair<quint32, QString>> &handlers, int version)
{
    QVector<std::pair<quint32, QByteArray>> compiledHandlers;
    for (const auto &[events, script] : handlers)
        compiledHandlers.append({events, compiled(script, version)});
    return clipActions(compiledHandlers);
}

// PlaceObject2 of a character with an instance name, a translation and clip actions.
inline QByteArray placeNamed(int id, int depth, const char *name, int tx = 0, int ty = 0,
                             const QByteArray &events = {})
{
    swfb::Bits b;
    b.u8(0x02 | 0x04 | 0x20 | (events.isEmpty() ? 0 : 0x80));
    b.u16(depth);
    b.u16(id);
    swfb::matrix(b, 1, 1, 0, 0, tx, ty);
    b.str(name);
    if (!events.isEmpty())
        b.bytes(events);
    return swfb::tag(26, b.out, true);
}

// A DefineButton2 showing character `shows` in every state (its hit area
// too), with its conditions: (the condition's flags, its compiled actions).
inline QByteArray button2(int id, int shows, const QVector<std::pair<int, QByteArray>> &conditions = {})
{
    swfb::Bits btn;
    btn.u16(id);
    btn.u8(0);
    swfb::Bits rec;
    rec.u8(0x0F);
    rec.u16(shows);
    rec.u16(1);
    swfb::matrix(rec);
    swfb::cxform(rec, {}, {});
    btn.u16(2 + int(rec.out.size()) + 1);
    btn.bytes(rec.out);
    btn.u8(0);
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        const QByteArray code = conditions[i].second + '\0';
        btn.u16(i + 1 < conditions.size() ? int(code.size()) + 4 : 0);
        btn.u16(conditions[i].first);
        btn.bytes(code);
    }
    return swfb::tag(34, btn.out);
}

// A button showing character 1 that traces "button " and its key for each
// key condition given (a character, or a button key code: 1 left ... 19 escape).
inline QByteArray keyButton(int id, const QVector<std::pair<int, QString>> &keys, int version)
{
    QVector<std::pair<int, QByteArray>> conditions;
    for (const auto &[key, name] : keys)
        conditions.push_back({key << 9, compiled(QStringLiteral("trace(\"button %1\");").arg(name), version)});
    return button2(id, 1, conditions);
}

// A movie of `version` whose one frame holds `tagsBefore` (definitions the
// script uses), then the script.
inline QByteArray scriptMovie(const QByteArray &tagsBefore, const QString &script, int version)
{
    return swfb::movie(tagsBefore + scriptTag(script, version) + swfb::showFrame(), 2000, 2000, 1, version);
}

// What the script traced in its movie (as scriptMovie makes it); the script
// must run without an error.
inline QStringList playedScriptAfter(const QByteArray &tagsBefore, const QString &script, int version)
{
    vantor::SwfPlayer p;
    Recorder r;
    r.attach(p);
    EXPECT_TRUE(p.loadBytes(scriptMovie(tagsBefore, script, version)));
    EXPECT_EQ(p.scriptError(), QString()) << script.toStdString();
    return r.out;
}

// The lines a table writes joined by "|".
inline QStringList lines(const char *text)
{
    return QString::fromUtf8(text).split(u'|');
}

// What one frame of the script traces in a movie of `version`; the script
// must run without an error.
inline QStringList playedScript(const QString &script, int version)
{
    return playedScriptAfter({}, script, version);
}

// A movie of one frame's script, drawn at `size` once it ran; the script
// must run without an error.
inline QImage renderedScript(const QString &script, int version, QSize size, const QByteArray &tagsBefore = {})
{
    vantor::SwfPlayer p;
    EXPECT_TRUE(p.loadBytes(scriptMovie(tagsBefore, script, version)));
    EXPECT_EQ(p.scriptError(), QString()) << "SWF " << version;
    return p.renderImage(size);
}

// What a movie of the root's tags traced, played over its first frames as
// on the player's timer; a script error fails the test.
inline QStringList playedMovie(const QByteArray &tags, int rootFrames, int frames, int version)
{
    vantor::SwfPlayer p;
    Recorder r;
    r.attach(p);
    EXPECT_TRUE(p.loadBytes(swfb::movie(tags, 2000, 2000, rootFrames, version)));
    for (int i = 1; i < frames; ++i)
        p.advance();
    EXPECT_EQ(p.scriptError(), QString());
    return r.out;
}

// A movie of two frames written as "test.swf" into `folder` and played from
// there, so that the files beside it can be loaded: the first frame's
// script, then the second's, which stops. What the two frames traced.
inline QStringList playedFromFolder(const QString &folder, const QString &first, const QString &second, int version)
{
    const QByteArray swf = swfb::movie(doAction(compiled(first, version)) + swfb::showFrame()
                                           + doAction(compiled(second + QStringLiteral("stop();"), version))
                                           + swfb::showFrame(),
                                       2000, 2000, 2, version);
    const QString path = folder + QStringLiteral("/test.swf");
    writeFile(path, swf);
    vantor::SwfPlayer p;
    Recorder r;
    r.attach(p);
    p.setMovie(path);
    EXPECT_TRUE(p.isLoaded()) << p.lastError().toStdString();
    p.advance();
    EXPECT_EQ(p.scriptError(), QString()) << first.toStdString();
    return r.out;
}

// A movie played from a folder of its own, so that the files added beside
// it (pictures, videos, data) can be loaded; what it traces is recorded.
struct FolderMovie {
    QTemporaryDir dir;
    QString folder = dir.filePath(QStringLiteral("movie"));
    Recorder r;
    vantor::SwfPlayer player;

    FolderMovie() { QDir().mkpath(folder); }
    QString path(const char *name) const { return folder + u'/' + QLatin1String(name); }
    void add(const QString &name, const QByteArray &bytes) { writeFile(folder + u'/' + name, bytes); }
    // Writes the movie as "test.swf" and plays it; whether it loaded.
    bool play(const QByteArray &swf)
    {
        add(QStringLiteral("test.swf"), swf);
        r.attach(player);
        player.setMovie(path("test.swf"));
        return player.isLoaded();
    }
    // Plays `n` more frames, which must run without a script error.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            player.advance();
        EXPECT_EQ(player.scriptError(), QString());
    }
    // Plays the movie over its first `n` frames, as on the player's timer;
    // what it traced.
    QStringList played(const QByteArray &swf, int n)
    {
        EXPECT_TRUE(play(swf)) << player.lastError().toStdString();
        frames(n - 1);
        return r.out;
    }
};

// A file a movie under test loads: its name beside the movie, and its bytes.
struct BesideFile {
    const char *name;
    QByteArray bytes;
};

// What the two frames' scripts traced, as playedFromFolder, in a movie
// played from a folder of its own that holds the files.
inline QStringList playedBeside(const QVector<BesideFile> &files, const QString &first, const QString &second,
                                int version)
{
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    for (const BesideFile &f : files)
        writeFile(dir.filePath(QLatin1String(f.name)), f.bytes);
    return playedFromFolder(dir.path(), first, second, version);
}

// One expression and what it traces in every version a table covers.
struct TraceRow {
    const char *expr;
    const char *traced;
};

// Plays a script in a movie of a version and answers what it traced.
using ScriptPlayer = QStringList (*)(const QString &script, int version);

// The set-up runs first, then each row's expression is traced, in one movie
// of each version from `first` to `last` played by `play`; compared row by row.
inline void expectTraceRows(const char *setUp, const TraceRow *rows, size_t n, int first, int last,
                            ScriptPlayer play = playedScript)
{
    for (int version = first; version <= last; ++version) {
        QString script = QString::fromUtf8(setUp);
        for (size_t k = 0; k < n; ++k)
            script += QStringLiteral("trace(%1);").arg(QString::fromUtf8(rows[k].expr));
        const QStringList out = play(script, version);
        ASSERT_EQ(out.size(), qsizetype(n)) << "SWF " << version << ": " << out.join(u'|').toStdString();
        for (size_t k = 0; k < n; ++k)
            EXPECT_EQ(out[qsizetype(k)], QString::fromUtf8(rows[k].traced)) << rows[k].expr << " in SWF " << version;
    }
}

// The versions of a by-version table: SWF 5, 6, 7 and 8.
constexpr int kFirstTableVersion = 5;
constexpr int kLastTableVersion = 8;
constexpr int kTableVersions = kLastTableVersion - kFirstTableVersion + 1;

// What the BitmapData tests' scripts start with: the classes they name by
// their short names, and hex() to read a colour.
inline constexpr const char *kBitmapScriptPrelude =
    "import flash.display.BitmapData; import flash.geom.Point; import flash.geom.Rectangle;"
    "import flash.geom.ColorTransform; import flash.geom.Matrix; import flash.filters.BlurFilter;"
    "import flash.filters.DropShadowFilter; import flash.filters.ColorMatrixFilter;"
    "function hex(n) { return n.toString(16); }";

// One script, the versions it is played in and what it traces in each.
struct ScriptCase {
    QVector<int> versions;
    const char *script;
    QStringList traces;
};

// Each case's script in a movie of each of its versions.
template <size_t N> void expectScriptCases(const ScriptCase (&cases)[N])
{
    for (const ScriptCase &c : cases)
        for (int version : c.versions)
            EXPECT_EQ(playedScript(QString::fromUtf8(c.script), version), c.traces)
                << c.script << " (SWF " << version << ")";
}

// One script and the lines it traces (joined by "|"), the same in every
// version a table covers.
struct ScriptTrace {
    const char *script;
    const char *traced;
};

// Each row's script after the set-up, in a movie of its own of each version
// from `first` to `last`, played by `play`.
template <size_t N>
void expectScriptTraces(const QString &setUp, const ScriptTrace (&rows)[N], int first, int last,
                        ScriptPlayer play = playedScript)
{
    for (int version = first; version <= last; ++version)
        for (const ScriptTrace &row : rows)
            EXPECT_EQ(play(setUp + QString::fromUtf8(row.script), version).join(u'|'), QString::fromUtf8(row.traced))
                << row.script << " in SWF " << version;
}

// The tables of one file of script tests: the versions they are traced in,
// what every set-up starts with (imports, helper functions) and how a
// script is played.
struct TraceTable {
    int first;
    int last = kLastTableVersion;
    const char *prelude = "";
    ScriptPlayer play = playedScript;

    template <size_t N> void expect(const char *setUp, const TraceRow (&rows)[N]) const
    {
        expectFrom(first, setUp, rows);
    }
    // A table of what holds from a later (or an earlier) version on.
    template <size_t N> void expectFrom(int from, const char *setUp, const TraceRow (&rows)[N]) const
    {
        expectTraceRows((QByteArray(prelude) + setUp).constData(), rows, N, from, last, play);
    }
};

} // namespace avm1test
