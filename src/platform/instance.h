#pragma once
// One running program per user: a second start hands its command line to
// the running instance over a per-user local socket and ends. The running
// instance listens on instanceServerName() with owner-only access (the main
// window does, see listenForHandOffs), reads each message with
// takeHandOffMessage and answers it with one byte (handOffAnswerByte), which
// the second start waits for and reports.
#include <QByteArray>
#include <QString>
#include <optional>

class QLocalServer;
class QObject;

namespace vantor::instance {

// The socket name of this user's running instance: in the user's runtime
// folder when there is one, else in a folder "vantor-<uid>" of the user's
// own (mode 0700, owned by the user, not a link) in the temporary folder or,
// when that name is taken, in the user's cache folder. Empty when there is
// no such place: then no instance listens and none is asked.
QString instanceServerName();

// What became of a hand-off. The running instance answers every message
// with one byte: whether it takes the request or why not.
enum class HandOff {
    NoInstance,  // none listens: this start is the first
    Taken,       // the running instance opens it (an empty command line: reached)
    Busy,        // it shows a modal window and drops the request
    NotAProject, // the text names no project file
    Missing,     // the file it names is not there
    NotAFile,    // it names a folder, a pipe or a device
    NoAnswer,    // it took the message but said nothing in time
};
// The answer's byte for a hand-off, and back (NoAnswer for any other byte).
char handOffAnswerByte(HandOff answer);
HandOff handOffFromAnswerByte(char byte);

// When an instance runs: hands it the command line (nothing for an empty
// one) and waits up to answerMs for its answer; NoInstance when none listens.
HandOff handToRunningInstance(const QString &commandLine, int timeoutMs = 1000, int answerMs = 10000);

// Starts listening for later starts; nullptr when another instance already
// listens. A stale socket left by a crashed instance is removed first.
QLocalServer *listenForHandOffs(QObject *parent);

// One message: its length as 4 bytes little-endian, then its UTF-8 text.
QByteArray handOffMessage(const QString &commandLine);
// Takes one whole message from the front of buffer; nullopt until one is
// complete (or for a length no command line has).
std::optional<QString> takeHandOffMessage(QByteArray &buffer);

} // namespace vantor::instance
