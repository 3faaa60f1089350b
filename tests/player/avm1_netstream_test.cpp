// NetStream.play of an FLV file beside the movie over a connection to
// nothing: the statuses its onStatus hears, when, and what is not found.
#include "Avm1Support.h"

using namespace vantor;
using namespace swfb;
using namespace avm1test;

namespace {

// An FLV of one-byte audio tags at these times (ms).
QByteArray flv(std::initializer_list<int> times)
{
    Bits b;
    b.bytes("FLV");
    b.u8(1);
    b.u8(0x04); // audio
    QByteArray head = b.out;
    head += QByteArray::fromHex("00000009"); // header size
    head += QByteArray(4, '\0');             // no tag before
    for (int t : times) {
        QByteArray tag;
        tag += char(8);
        tag += QByteArray::fromHex("000001");
        tag += char((t >> 16) & 0xFF);
        tag += char((t >> 8) & 0xFF);
        tag += char(t & 0xFF);
        tag += char((t >> 24) & 0xFF);
        tag += QByteArray(3, '\0');
        tag += char(0x22);
        head += tag;
        head += QByteArray::fromHex("0000000C");
    }
    return head;
}

constexpr const char *kStream = "nc = new NetConnection(); nc.connect(null); trace(nc.isConnected);"
                                "ns = new NetStream(nc);"
                                "ns.onStatus = function (info) { trace(info.level + ' ' + info.code); };";

// A folder movie that plays scripts and the streams beside it.
struct Played : FolderMovie {
    // Starts the movie of the frames' scripts at 12 frames a second; it stops on its last frame.
    void start(const QString &script, const QString &second = {})
    {
        const int v = 8;
        QByteArray tags = scriptTag(script, v) + showFrame();
        if (!second.isEmpty())
            tags += scriptTag(second + QStringLiteral("stop();"), v) + showFrame();
        EXPECT_TRUE(play(movie(tags, 2000, 2000, second.isEmpty() ? 1 : 2, v))) << player.lastError().toStdString();
    }
};

} // namespace

TEST(SwfAvm1NetStream, AFileBesideTheMovieStartsAndStopsWhenItsLastTagHasPlayed)
{
    Played p;
    p.add(QStringLiteral("clip.flv"), flv({0, 500, 1000}));
    p.start(QString::fromLatin1(kStream) + QStringLiteral("ns.play('clip.flv'); trace(ns.bytesTotal);"));
    p.frames(6); // half a second
    const QStringList started{"true", "0", "status NetStream.Play.Start", "status NetStream.Buffer.Full"};
    EXPECT_EQ(p.r.out, started);
    p.frames(12);
    const QStringList ended{"status NetStream.Buffer.Flush", "status NetStream.Play.Stop",
                            "status NetStream.Buffer.Empty"};
    EXPECT_EQ(p.r.out, started + ended);
    p.frames(24); // and only once
    EXPECT_EQ(p.r.out.size(), 7);
}

TEST(SwfAvm1NetStream, WhatCannotBeReadIsNotFound)
{
    for (const char *name : {"missing.flv", "../clip.flv", "text.flv", "http://example.com/clip.flv"}) {
        Played p;
        p.add(QStringLiteral("text.flv"), "no video here");
        p.start(QString::fromLatin1(kStream) + QStringLiteral("ns.play('%1');").arg(QLatin1String(name)));
        p.frames(30);
        EXPECT_EQ(p.r.out, (QStringList{"true", "error NetStream.Play.StreamNotFound"})) << name;
    }
}

TEST(SwfAvm1NetStream, OnlyAConnectionToNothingPlaysAndCloseEndsThePlaying)
{
    Played server;
    server.add(QStringLiteral("clip.flv"), flv({0, 100}));
    server.start(QStringLiteral("nc = new NetConnection(); nc.connect('rtmp://example.com/app');"
                                "trace(nc.isConnected); ns = new NetStream(nc);"
                                "ns.onStatus = function (info) { trace(info.code); }; ns.play('clip.flv');"));
    server.frames(12);
    EXPECT_EQ(server.r.out, QStringList{"false"});

    Played closed;
    closed.add(QStringLiteral("clip.flv"), flv({0, 1000}));
    closed.start(QString::fromLatin1(kStream) + QStringLiteral("ns.play('clip.flv');"),
                 QStringLiteral("ns.close(); trace('closed');"));
    closed.frames(24);
    EXPECT_EQ(closed.r.out, (QStringList{"true", "status NetStream.Play.Start", "status NetStream.Buffer.Full",
                                          "closed"}));
}
