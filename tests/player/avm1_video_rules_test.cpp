// A Video on the stage as scripts see it: its display properties (_x,
// _width, _alpha, _name, _parent ...) read and set as a clip's, a stream's
// picture drawn over the size they give; and the NetStream playing into it:
// the statuses and script data of the FLV in Flash Player's order, its time
// and its bytes. The FLVs are made here of Screen Video frames of one colour.
#include "Avm1Support.h"

#include <QDir>
#include <QTemporaryDir>

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

constexpr int Version = 8;
constexpr int VideoWidth = 40, VideoHeight = 30;
constexpr int ScreenVideoCodec = 3;
constexpr int KeyFrame = 1, InterFrame = 2;

QByteArray be(quint32 v, int n)
{
    QByteArray b;
    for (int i = n - 1; i >= 0; --i)
        b += char((v >> (8 * i)) & 0xff);
    return b;
}

// A Screen Video frame of width × height in blocks of 16 × 16, all of one
// colour (each block's pixels bottom-up, BGR, zlib-compressed); an inter
// frame changes no block. With the FLV's codec byte first.
QByteArray screenFrame(int width, int height, QRgb colour, bool key)
{
    constexpr int Block = 16;
    QByteArray body(1, char((key ? KeyFrame : InterFrame) << 4 | ScreenVideoCodec));
    body += be(quint32((Block / 16 - 1) << 12 | width), 2) + be(quint32((Block / 16 - 1) << 12 | height), 2);
    for (int y = 0; y < height; y += Block)
        for (int x = 0; x < width; x += Block) {
            if (!key) {
                body += be(0, 2);
                continue;
            }
            const int w = qMin(Block, width - x), h = qMin(Block, height - y);
            QByteArray pixels;
            for (int i = 0; i < w * h; ++i)
                pixels += char(qBlue(colour)) + QByteArray(1, char(qGreen(colour))) + char(qRed(colour));
            const QByteArray zlib = qCompress(pixels).mid(4); // without Qt's length in front
            body += be(quint32(zlib.size()), 2) + zlib;
        }
    return body;
}

// An AMF0 script tag's body: the name, then an object of number members.
QByteArray scriptData(const char *name, const QVector<std::pair<const char *, double>> &numbers)
{
    auto str = [](const char *s) { return be(quint32(qstrlen(s)), 2) + QByteArray(s); };
    QByteArray body = char(2) + str(name) + char(3);
    for (const auto &[key, value] : numbers) {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        body += str(key) + char(0) + be(quint32(bits >> 32), 4) + be(quint32(bits), 4);
    }
    return body + be(0, 2) + char(9);
}

// An FLV of tags (type, time in ms, body).
QByteArray flv(const QVector<std::tuple<int, int, QByteArray>> &tags)
{
    QByteArray out("FLV\x01\x01\0\0\0\x09\0\0\0\0", 13);
    for (const auto &[type, ms, body] : tags) {
        const QByteArray t = char(type) + be(quint32(body.size()), 3) + be(quint32(ms) & 0xFFFFFF, 3) +
                             char(ms >> 24) + be(0, 3) + body;
        out += t + be(quint32(t.size()), 4);
    }
    return out;
}

constexpr int VideoTag = 9, ScriptTag = 18;

QByteArray defineVideo(int id, int width, int height)
{
    Bits b;
    b.u16(id);
    b.u16(0);
    b.u16(width);
    b.u16(height);
    b.u8(0);
    b.u8(ScreenVideoCodec);
    return tag(60, b.out);
}

// A movie of 100 × 100 pixels on white at 12 frames a second, whose clip
// "holder" holds the video "vid" at (10, 20); the script runs in the root's
// first frame, then every frame of the root stays.
struct VideoMovie : FolderMovie {
    bool start(const QString &script)
    {
        const QByteArray holder = sprite(10, 1, defineVideo(1, VideoWidth, VideoHeight) +
                                                    placeNamed(1, 1, "vid", 10 * 20, 20 * 20) + showFrame());
        const QByteArray tags = background(Qt::white) + holder + placeNamed(10, 1, "holder") +
                                doAction(compiled(script + QStringLiteral("stop();"), Version)) + showFrame();
        return play(movie(tags, 100 * 20, 100 * 20, 1, Version));
    }
    QImage shown() { return player.renderImage(QSize(100, 100)); }
};

bool near(QColor a, QColor b)
{
    constexpr int Tolerance = 3;
    return qAbs(a.red() - b.red()) <= Tolerance && qAbs(a.green() - b.green()) <= Tolerance &&
           qAbs(a.blue() - b.blue()) <= Tolerance;
}

} // namespace

TEST(Avm1VideoRules, AVideosDisplayPropertiesReadAndSetAsAClips)
{
    VideoMovie m;
    const char *rows[][2] = {
        {"v._x", "10"},
        {"v._y", "20"},
        {"v._width", "40"},
        {"v._height", "30"},
        {"v._xscale", "100"},
        {"v._alpha", "100"},
        {"v._visible", "true"},
        {"v._name", "vid"},
        {"v._target", "/holder/vid"},
        {"v._parent == holder", "true"},
        {"v._currentframe", "undefined"},
        {"v.width", "0"}, // no stream: no picture
        {"(v._width = 80, v._xscale)", "200"},
        {"(v._height = 15, v._yscale)", "50"},
        {"(v._x = 5.5, v._x)", "5.5"},
        {"(v._alpha = 50, v._alpha)", "50"},
        {"(v._rotation = 90, Math.round(v._rotation))", "90"},
        {"(v._rotation = 0, v._visible = false, v._visible)", "false"},
        {"(v.note = 'own', v.note)", "own"},
        {"(w = function () { with (v) { _x = 7; } return v._x; }, w())", "7"},
    };
    QString script = QStringLiteral("var v = holder.vid;");
    for (const auto &row : rows)
        script += QStringLiteral("trace(%1);").arg(QLatin1String(row[0]));
    ASSERT_TRUE(m.start(script));
    ASSERT_EQ(m.r.out.size(), qsizetype(std::size(rows))) << m.r.out.join(u'|').toStdString();
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(m.r.out[qsizetype(i)], QLatin1String(rows[i][1])) << rows[i][0];
}

TEST(Avm1VideoRules, AStreamsPictureIsDrawnOverTheSizeAScriptGivesTheVideo)
{
    // The stream's picture is 16 × 16; the video 40 × 30, placed at (10, 20),
    // set by the script to 60 × 40 at (20, 30): the picture covers that.
    VideoMovie m;
    const QRgb blue = qRgb(0x20, 0x60, 0xC0);
    m.add(QStringLiteral("clip.flv"), flv({{VideoTag, 0, screenFrame(16, 16, blue, true)}}));
    ASSERT_TRUE(m.start(QStringLiteral("nc = new NetConnection(); nc.connect(null); ns = new NetStream(nc);"
                                       "holder.vid.attachVideo(ns); ns.play('clip.flv');"
                                       "holder.vid._width = 60; holder.vid._height = 40;"
                                       "holder.vid._x = 20; holder.vid._y = 30;"
                                       "onEnterFrame = function () { trace(holder.vid.width + 'x' + holder.vid.height); };")));
    m.frames(2);
    EXPECT_EQ(m.r.out.value(0), QStringLiteral("16x16"));
    const QImage shown = m.shown();
    const struct {
        QPoint at;
        QColor colour;
    } pixels[] = {{{21, 31}, blue}, {{50, 50}, blue}, {{78, 68}, blue}, {{18, 50}, Qt::white},
                  {{50, 28}, Qt::white}, {{82, 50}, Qt::white}, {{50, 72}, Qt::white}};
    for (const auto &p : pixels)
        EXPECT_TRUE(near(shown.pixelColor(p.at), p.colour))
            << p.at.x() << "," << p.at.y() << " is " << shown.pixelColor(p.at).name().toStdString();
}

namespace {

const QString kStream = QStringLiteral(
    "nc = new NetConnection(); nc.connect(null); ns = new NetStream(nc); holder.vid.attachVideo(ns);"
    "ns.onStatus = function (info) { trace(info.code); };");

const QRgb Red = qRgb(0xD0, 0x20, 0x20), Green = qRgb(0x20, 0xB0, 0x40), Blue = qRgb(0x20, 0x40, 0xD0);

// Key frames of red, green and blue at 0, 250 and 500 ms.
QVector<std::tuple<int, int, QByteArray>> threeColours()
{
    return {{VideoTag, 0, screenFrame(VideoWidth, VideoHeight, Red, true)},
            {VideoTag, 250, screenFrame(VideoWidth, VideoHeight, Green, true)},
            {VideoTag, 500, screenFrame(VideoWidth, VideoHeight, Blue, true)}};
}

QColor centre(VideoMovie &m)
{
    return m.shown().pixelColor(10 + VideoWidth / 2, 20 + VideoHeight / 2);
}

} // namespace

TEST(Avm1VideoRules, ScriptDataIsToldAsTheStreamPassesItsTimeAmongTheStatuses)
{
    VideoMovie m;
    auto tags = threeColours();
    tags.insert(0, {ScriptTag, 0, scriptData("onMetaData", {{"duration", 0.5}, {"width", 40}, {"height", 30}})});
    tags.insert(2, {ScriptTag, 250, scriptData("onCuePoint", {{"time", 0.25}})});
    m.add(QStringLiteral("clip.flv"), flv(tags));
    ASSERT_TRUE(m.start(kStream + QStringLiteral(
                                      "ns.onMetaData = function (info) { trace('metadata ' + info.duration + ' ' +"
                                      " info.width + 'x' + info.height); };"
                                      "ns.onCuePoint = function (info) { trace('cue ' + info.time + ' '"
                                      " + (ns.time >= info.time)); };"
                                      "ns.play('clip.flv');")));
    m.frames(1);
    const QStringList start{"NetStream.Play.Start", "metadata 0.5 40x30", "NetStream.Buffer.Full"};
    EXPECT_EQ(m.r.out, start);
    m.frames(12); // a second: past the cue point and the end
    const QStringList later{"cue 0.25 true", "NetStream.Buffer.Flush", "NetStream.Play.Stop", "NetStream.Buffer.Empty"};
    EXPECT_EQ(m.r.out, start + later);
    m.frames(12); // held at its end: told once
    EXPECT_EQ(m.r.out.size(), 7);
}

TEST(Avm1VideoRules, TheFrameOfTheStreamsTimeIsDrawnAsTheMoviePlays)
{
    VideoMovie m;
    m.add(QStringLiteral("clip.flv"), flv(threeColours()));
    ASSERT_TRUE(m.start(kStream + QStringLiteral("ns.play('clip.flv');")));
    // Frames of the movie a twelfth of a second apart: the picture of the
    // stream's time in each, the last staying at the end.
    const struct {
        int frames;
        QRgb colour;
    } steps[] = {{1, Red}, {3, Green}, {3, Blue}, {12, Blue}};
    int played = 0;
    for (const auto &s : steps) {
        m.frames(s.frames);
        played += s.frames;
        EXPECT_TRUE(near(centre(m), s.colour)) << "after " << played << " frames: " << centre(m).name().toStdString();
    }
}

TEST(Avm1VideoRules, TimeBytesPauseSeekAndTheEnd)
{
    VideoMovie m;
    const QByteArray file = flv(threeColours());
    m.add(QStringLiteral("clip.flv"), file);
    // Each step runs on the frame after the test asks for it (go).
    const char *steps[] = {
        "trace('playing ' + (ns.time > 0) + ' ' + ns.bufferLength); ns.pause(true); held = ns.time;",
        "trace('held ' + (ns.time == held)); ns.seek(0.25); trace('sought ' + (ns.time == held));",
        "ns.pause(false);",
        "trace('end ' + ns.time + ' ' + ns.bufferLength); ns.seek(0); trace('rewound ' + ns.time);",
        "trace('still ' + ns.time); ns.pause();",
        "ns.close(); trace('closed ' + ns.time);",
    };
    QString script = kStream + QStringLiteral("trace(ns.bytesTotal + ' ' + ns.time + ' ' + ns.bufferLength);"
                                              "ns.play('clip.flv'); step = 0;"
                                              "onEnterFrame = function () { if (go == undefined) return;"
                                              " go = undefined; ++step;");
    for (size_t i = 0; i < std::size(steps); ++i)
        script += QStringLiteral(" if (step == %1) { %2 }").arg(i + 1).arg(QLatin1String(steps[i]));
    ASSERT_TRUE(m.start(script + QStringLiteral(" };")));
    m.frames(1);
    EXPECT_EQ(m.r.out, (QStringList{"0 0 0", "NetStream.Play.Start", "NetStream.Buffer.Full"}))
        << "nothing read before the file comes";
    EXPECT_EQ(m.player.getVariable(QStringLiteral("ns.bytesLoaded")), QString::number(file.size()));
    EXPECT_EQ(m.player.getVariable(QStringLiteral("ns.bytesTotal")), QString::number(file.size()));
    const struct {
        int framesBefore;
        QStringList told; // by the step and the frames after it
        QRgb colour;      // shown then
    } expected[] = {
        {0, {"playing true 0.1", "NetStream.Pause.Notify"}, Red}, // the buffer holds its time's worth
        {3, {"held true", "sought true", "NetStream.Seek.Notify"}, Green}, // made on the next frame
        {0, {"NetStream.Buffer.Flush", "NetStream.Play.Stop", "NetStream.Buffer.Empty"}, Blue},
        {0, {"end 0.5 0", "rewound 0.5", "NetStream.Seek.Notify"}, Red}, // sought, it stays held
        {0, {"still 0", "NetStream.Buffer.Flush", "NetStream.Play.Stop", "NetStream.Buffer.Empty"}, Blue},
        {0, {"closed 0"}, Blue}, // the last picture stays
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        m.frames(expected[i].framesBefore);
        m.r.out.clear();
        m.player.setVariable(QStringLiteral("go"), QStringLiteral("1"));
        m.frames(12);
        EXPECT_EQ(m.r.out, expected[i].told) << "step " << i + 1;
        EXPECT_TRUE(near(centre(m), expected[i].colour)) << "step " << i + 1 << ": " << centre(m).name().toStdString();
    }
}

TEST(Avm1VideoRules, ClearHidesThePictureUntilTheStreamsNextFrame)
{
    VideoMovie m;
    m.add(QStringLiteral("clip.flv"), flv(threeColours()));
    ASSERT_TRUE(m.start(kStream + QStringLiteral("ns.play('clip.flv');"
                                                 "onEnterFrame = function () { if (go) { go = false; holder.vid.clear(); } };")));
    m.frames(1);
    ASSERT_TRUE(near(centre(m), Red));
    m.player.setVariable(QStringLiteral("go"), QStringLiteral("1"));
    m.frames(1);
    EXPECT_TRUE(near(centre(m), Qt::white)) << "cleared: " << centre(m).name().toStdString();
    m.frames(3); // the stream is still attached: its next frame shows
    EXPECT_TRUE(near(centre(m), Green)) << centre(m).name().toStdString();
}

TEST(Avm1VideoRules, AnErrorWithNoHandlerOnTheStreamGoesToSystemOnStatus)
{
    for (const bool ownHandler : {false, true}) {
        VideoMovie m;
        QString script = QStringLiteral("System.onStatus = function (info) { trace('system ' + info.code); };"
                                        "nc = new NetConnection(); nc.connect(null); ns = new NetStream(nc);");
        if (ownHandler)
            script += QStringLiteral("ns.onStatus = function (info) { trace('stream ' + info.code); };");
        ASSERT_TRUE(m.start(script + QStringLiteral("ns.play('missing.flv');")));
        m.frames(2);
        EXPECT_EQ(m.r.out, QStringList{ownHandler ? "stream NetStream.Play.StreamNotFound"
                                                  : "system NetStream.Play.StreamNotFound"});
    }
}

TEST(Avm1VideoRules, AnEmbeddedVideosWidthAndHeightAreItsFramesOwn)
{
    // The video is defined as 40 × 30; its one frame is 16 × 32.
    Bits frame;
    frame.u16(1);
    frame.u16(0);
    frame.bytes(screenFrame(16, 32, Red, true).mid(1)); // in a movie without the FLV's codec byte
    const QByteArray tags = defineVideo(1, VideoWidth, VideoHeight) + tag(61, frame.out, true) +
                            placeNamed(1, 1, "vid") + doAction(compiled("trace(vid.width + 'x' + vid.height);", Version)) +
                            showFrame();
    SwfPlayer p;
    Recorder r;
    r.attach(p);
    ASSERT_TRUE(p.loadBytes(movie(tags, 2000, 2000, 1, Version)));
    EXPECT_EQ(r.out, QStringList{"16x32"});
}

TEST(Avm1VideoRules, ASeekGoesToTheKeyFrameOnTheWayItMoves)
{
    // Key frames at 0 (red) and 300 ms (green), frames between that change nothing.
    VideoMovie m;
    m.add(QStringLiteral("clip.flv"), flv({{VideoTag, 0, screenFrame(VideoWidth, VideoHeight, Red, true)},
                                           {VideoTag, 100, screenFrame(VideoWidth, VideoHeight, Red, false)},
                                           {VideoTag, 200, screenFrame(VideoWidth, VideoHeight, Red, false)},
                                           {VideoTag, 300, screenFrame(VideoWidth, VideoHeight, Green, true)},
                                           {VideoTag, 400, screenFrame(VideoWidth, VideoHeight, Green, false)}}));
    ASSERT_TRUE(m.start(kStream + QStringLiteral(
                                      "ns.onStatus = function (info) { trace(info.code + ' ' + (ns.time == was)); };"
                                      "ns.play('clip.flv');"
                                      "onEnterFrame = function () { if (to != undefined) { was = ns.time;"
                                      " ns.pause(true); ns.seek(Number(to)); trace(to + ' ' + (ns.time == was));"
                                      " to = undefined; told = true; } else if (told) { trace(ns.time); told = false; } };")));
    m.frames(1);
    // Ahead: the first key frame at or after the time, else the last tag;
    // back: the last key frame at or before it, else the first tag.
    const struct {
        const char *to;
        const char *went; // the time it went to
        QRgb colour;
    } seeks[] = {{"0.2", "0.3", Green}, {"0.1", "0", Red}, {"0.4", "0.4", Green}, {"0.12", "0", Red},
                 {"9", "0.4", Green},   {"0.3", "0.3", Green}, {"-1", "0", Red}};
    for (const auto &s : seeks) {
        m.r.out.clear();
        m.player.setVariable(QStringLiteral("to"), QLatin1String(s.to));
        m.frames(3);
        // The time stays until the next frame, where the seek is told first.
        const QStringList traced{QStringLiteral("NetStream.Pause.Notify true"), QLatin1String(s.to) + QStringLiteral(" true"),
                                 QStringLiteral("NetStream.Seek.Notify true"), QLatin1String(s.went)};
        EXPECT_EQ(m.r.out, traced);
        EXPECT_TRUE(near(centre(m), s.colour)) << s.to << ": " << centre(m).name().toStdString();
    }
}

TEST(Avm1VideoRules, ASeekOfAStreamThatPlaysNothingIsToldOnTheNextFrame)
{
    VideoMovie m;
    // A pause asked for is told at once too; toggling or going on tells nothing.
    ASSERT_TRUE(m.start(kStream + QStringLiteral("ns.pause(); ns.pause(false); ns.pause(true);"
                                                 "ns.seek(2); ns.seek(3); trace('asked ' + ns.time);"
                                                 "LocalConnection.prototype.seek = NetStream.prototype.seek;"
                                                 "new LocalConnection().seek(1);")));
    m.frames(3);
    EXPECT_EQ(m.r.out, (QStringList{"NetStream.Pause.Notify", "asked 0", "NetStream.Seek.Notify"}));
}

TEST(Avm1VideoRules, AHandlerThatClosesTheStreamEndsWhatItTells)
{
    VideoMovie m;
    auto tags = threeColours();
    tags.insert(0, {ScriptTag, 0, scriptData("onMetaData", {{"duration", 0.5}})});
    tags.insert(1, {ScriptTag, 0, scriptData("onCuePoint", {{"time", 0}})});
    m.add(QStringLiteral("clip.flv"), flv(tags));
    ASSERT_TRUE(m.start(kStream + QStringLiteral("ns.onMetaData = function () { trace('metadata'); ns.close(); };"
                                                 "ns.onCuePoint = function () { trace('cue'); };"
                                                 "ns.play('clip.flv');")));
    m.frames(24);
    EXPECT_EQ(m.r.out, (QStringList{"NetStream.Play.Start", "metadata"}));
}

TEST(Avm1VideoRules, TheMouseIsReadInTheVideosOwnPixels)
{
    VideoMovie m;
    ASSERT_TRUE(m.start(QStringLiteral("onEnterFrame = function () { if (go) { go = false;"
                                       " trace(holder.vid._xmouse + ',' + holder.vid._ymouse);"
                                       " holder.vid._xscale = 200; holder.vid._yscale = 50;"
                                       " trace(holder.vid._xmouse + ',' + holder.vid._ymouse); } };")));
    m.player.pointerMove(QPointF(30, 50)); // (20, 30) from the video's corner at (10, 20)
    m.player.setVariable(QStringLiteral("go"), QStringLiteral("1"));
    m.frames(1);
    EXPECT_EQ(m.r.out, (QStringList{"20,30", "10,60"}));
}
