#pragma once
// A peer for XMLSocket tests that plays a script of steps: "Receive" (the
// bytes the movie must have sent by then), "Send" (bytes it gets),
// "Disconnect" (the peer closes) and "WaitForDisconnect" (the movie is to
// close). A script with no steps is no peer: each connection is only logged,
// as the outside cases' own player logs it, and fails.
#include "player/SwfSocketTransport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVector>

#include <functional>

namespace avm1test {

class ScriptedSocketTransport : public vantor::SwfSocketTransport {
public:
    using Log = std::function<void(const QStringList &lines)>;

    // Reads a script (a JSON array of steps); false with error set when it is not one.
    bool load(const QByteArray &json, QString &error)
    {
        QJsonParseError parse;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
        if (parse.error != QJsonParseError::NoError || !doc.isArray()) {
            error = parse.error != QJsonParseError::NoError ? parse.errorString() : QStringLiteral("not a list of steps");
            return false;
        }
        for (const QJsonValue &v : doc.array()) {
            Step step;
            if (!readStep(v.toObject(), step, error))
                return false;
            m_steps << step;
        }
        return true;
    }
    void setLog(Log log) { m_log = std::move(log); }
    // Where the movie departed from the script, or empty.
    QString fault() const { return m_fault; }
    bool closedByMovie() const { return m_closed; }

    int open(const QString &host, int port) override
    {
        if (m_steps.isEmpty()) {
            if (m_log)
                m_log({QStringLiteral("Navigator::connect_socket"),
                       QStringLiteral("    Host: %1; Port: %2").arg(host).arg(port)});
            return -1;
        }
        if (m_opened)
            return -1; // the script is for one connection
        m_opened = true;
        return 0;
    }
    void write(int connection, const QByteArray &bytes) override
    {
        if (connection == 0 && !m_closed)
            m_written += bytes;
    }
    QByteArray read(int connection, bool &peerOpen) override
    {
        QByteArray out;
        while (connection == 0 && !m_peerClosed && !m_closed && m_next < m_steps.size() && takeStep(out))
            ++m_next;
        peerOpen = !m_peerClosed;
        return out;
    }
    void close(int connection) override
    {
        if (connection == 0)
            m_closed = true;
    }

private:
    enum class Kind { Receive, Send, Disconnect, WaitForDisconnect };
    struct Step {
        Kind kind;
        QByteArray bytes;
    };

    static bool readStep(const QJsonObject &o, Step &step, QString &error)
    {
        const QString type = o.value(QStringLiteral("type")).toString();
        static const QHash<QString, Kind> kinds{{QStringLiteral("Receive"), Kind::Receive},
                                                {QStringLiteral("Send"), Kind::Send},
                                                {QStringLiteral("Disconnect"), Kind::Disconnect},
                                                {QStringLiteral("WaitForDisconnect"), Kind::WaitForDisconnect}};
        if (!kinds.contains(type)) {
            error = QStringLiteral("unknown step \"%1\"").arg(type);
            return false;
        }
        step.kind = kinds.value(type);
        const QJsonValue bytes = o.value(step.kind == Kind::Receive ? QStringLiteral("expected") : QStringLiteral("payload"));
        for (const QJsonValue &b : bytes.toArray()) {
            if (!b.isDouble() || b.toInt(-1) < 0 || b.toInt(-1) > 255) {
                error = QStringLiteral("a byte out of range in a \"%1\" step").arg(type);
                return false;
            }
            step.bytes += char(b.toInt());
        }
        return true;
    }

    // Plays the next step; false when it waits for the movie.
    bool takeStep(QByteArray &out)
    {
        const Step &step = m_steps[m_next];
        switch (step.kind) {
        case Kind::Receive:
            if (m_written.size() < step.bytes.size())
                return false;
            if (!m_written.startsWith(step.bytes)) {
                m_fault = QStringLiteral("the movie sent %1, not %2")
                              .arg(QString::fromLatin1(m_written.toHex(' ')), QString::fromLatin1(step.bytes.toHex(' ')));
                m_peerClosed = true;
                return false;
            }
            m_written.remove(0, step.bytes.size());
            return true;
        case Kind::Send:
            out += step.bytes;
            return true;
        case Kind::Disconnect:
            m_peerClosed = true;
            return true;
        case Kind::WaitForDisconnect:
            return false;
        }
        return false;
    }

    QVector<Step> m_steps;
    qsizetype m_next = 0;
    QByteArray m_written;
    bool m_opened = false, m_closed = false, m_peerClosed = false;
    QString m_fault;
    Log m_log;
};

} // namespace avm1test
