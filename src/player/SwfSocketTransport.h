#pragma once
// Where XMLSocket connections go. The player is given one by whoever embeds
// it; without one every connection fails, so a movie reaches no network.
#include <QByteArray>
#include <QString>

namespace vantor {

class SwfSocketTransport {
public:
    virtual ~SwfSocketTransport() = default;
    // Opens a connection to host:port; its number (0 and up), or -1 when
    // none is made.
    virtual int open(const QString &host, int port) = 0;
    // Bytes the movie sends on a connection.
    virtual void write(int connection, const QByteArray &bytes) = 0;
    // The bytes that arrived since the last read; peerOpen turns false once
    // the other side has closed (what came before still counts).
    virtual QByteArray read(int connection, bool &peerOpen) = 0;
    // The movie closes the connection; nothing more is read from it.
    virtual void close(int connection) = 0;
};

} // namespace vantor
