#pragma once
// Helpers of the script tests: scripts compiled by our compiler, movies of
// frames, sprites and clip events spelled by hand, and a recorder of traces.
#include "SwfBuilder.h"
#include "TestFiles.h"

#include "ascompiler/ActionCompiler.h"
#include "player/SwfPlayer.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <ostream>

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

inline QByteArray doAction(const QByteArray &actions)
{
    return swfb::tag(12, actions + '\0', true);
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

// A button that traces "button " and its key for each key condition given
// (a character, or a button key code: 1 left ... 19 escape).
inline QByteArray keyButton(int id, const QVector<std::pair<int, QString>> &keys, int version)
{
    swfb::Bits btn;
    btn.u16(id);
    btn.u8(0);
    swfb::Bits rec;
    rec.u8(0x0F);
    rec.u16(1);
    rec.u16(1);
    swfb::matrix(rec);
    swfb::cxform(rec, {}, {});
    btn.u16(2 + int(rec.out.size()) + 1);
    btn.bytes(rec.out);
    btn.u8(0);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QByteArray code = compiled(QStringLiteral("trace(\"button %1\");").arg(keys[i].second), version) + '\0';
        btn.u16(i + 1 < keys.size() ? int(code.size()) + 4 : 0);
        btn.u16(keys[i].first << 9);
        btn.bytes(code);
    }
    return swfb::tag(34, btn.out);
}

// What one frame of the script traces in a movie of `version`; the script
// must run without an error.
inline QStringList playedScript(const QString &script, int version)
{
    vantor::SwfPlayer p;
    Recorder r;
    r.attach(p);
    EXPECT_TRUE(p.loadBytes(
        swfb::movie(doAction(compiled(script, version)) + swfb::showFrame(), 2000, 2000, 1, version)));
    EXPECT_EQ(p.scriptError(), QString()) << script.toStdString();
    return r.out;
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

// One expression and what it traces in every version a table covers.
struct TraceRow {
    const char *expr;
    const char *traced;
};

// The set-up runs first, then each row's expression is traced, in one movie
// of each version from `first` to `last`; compared row by row.
inline void expectTraceRows(const char *setUp, const TraceRow *rows, size_t n, int first, int last)
{
    for (int version = first; version <= last; ++version) {
        QString script = QString::fromUtf8(setUp);
        for (size_t k = 0; k < n; ++k)
            script += QStringLiteral("trace(%1);").arg(QString::fromUtf8(rows[k].expr));
        const QStringList out = playedScript(script, version);
        ASSERT_EQ(out.size(), qsizetype(n)) << "SWF " << version << ": " << out.join(u'|').toStdString();
        for (size_t k = 0; k < n; ++k)
            EXPECT_EQ(out[qsizetype(k)], QString::fromUtf8(rows[k].traced)) << rows[k].expr << " in SWF " << version;
    }
}

// The versions of a by-version table: SWF 5, 6, 7 and 8.
constexpr int kFirstTableVersion = 5;
constexpr int kLastTableVersion = 8;
constexpr int kTableVersions = kLastTableVersion - kFirstTableVersion + 1;

// One expression and what it traces in each version of a by-version table.
struct ByVersionRow {
    const char *expr;
    const char *traced[kTableVersions];
};

// Plays a script in a movie of a version and answers what it traced.
using ScriptPlayer = QStringList (*)(const QString &script, int version);

// The set-up runs first, then each row's expression is traced, in one movie
// of each version from `first` to the table's last, played by `play`;
// compared row by row with the row's text for that version.
inline void expectByVersionRows(const QString &setUp, const ByVersionRow *rows, size_t n,
                              int first = kFirstTableVersion, ScriptPlayer play = playedScript)
{
    for (int version = first; version <= kLastTableVersion; ++version) {
        QString script = setUp;
        for (size_t k = 0; k < n; ++k)
            script += QStringLiteral("trace(%1);").arg(QString::fromUtf8(rows[k].expr));
        const QStringList out = play(script, version);
        ASSERT_EQ(out.size(), qsizetype(n)) << "SWF " << version << ": " << out.join(u'|').toStdString();
        for (size_t k = 0; k < n; ++k)
            EXPECT_EQ(out[qsizetype(k)], QString::fromUtf8(rows[k].traced[version - kFirstTableVersion]))
                << rows[k].expr << " in SWF " << version;
    }
}

} // namespace avm1test
