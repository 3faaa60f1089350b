// ActionScript that behaves like Flash Player: every case of the outside
// AVM1 suite (a movie with the lines the real Flash Player traced while
// playing its first frames) is played frame by frame, as on the player's
// timer, and must trace exactly those lines. Cases that do not yet are
// listed beside this file with a word of why; the list may only shrink, so a
// listed case that starts to pass fails the run until it is taken off.
#include "FixedZone.h"
#include "MovieCases.h"
#include "ScriptedSocketTransport.h"

#include "player/SwfPlayer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cstdio>
#include <exception>

namespace vantor {
namespace {

const char *const kKnownFailures = "avm1_known_failures.txt";
const char *const kTraceCommand = "CorvixTrace";

QString casesFolder() { return testing::outsideCasesFolder(QStringLiteral("avm1"), "VANTOR_AVM1_CASES"); }

QString knownFailuresPath() { return QStringLiteral(VANTOR_TEST_DATA "/../player/") + QLatin1String(kKnownFailures); }

// What a case's trace comes to for comparing: carriage returns and trailing
// blank lines do not count.
QString normalised(QString text)
{
    text.remove(QLatin1Char('\r'));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// The peer a case's XMLSocket talks to, when its folder scripts one
// (socket.json); null without. False with why set when the script is unreadable.
bool scriptedPeer(const QString &folder, std::shared_ptr<avm1test::ScriptedSocketTransport> &peer, QString &why)
{
    QFile script(folder + QStringLiteral("/socket.json"));
    if (!script.exists())
        return true;
    peer = std::make_shared<avm1test::ScriptedSocketTransport>();
    QString error;
    if (script.open(QIODevice::ReadOnly) && peer->load(script.readAll(), error))
        return true;
    why = QStringLiteral("socket.json: ") + (error.isEmpty() ? script.errorString() : error);
    return false;
}

struct CaseResult {
    bool passed = false;
    QString traced;
    QString why;
};

CaseResult play(const QString &folder)
{
    CaseResult r;
    QFile movie(folder + QStringLiteral("/test.swf"));
    if (!movie.open(QIODevice::ReadOnly)) {
        r.why = QStringLiteral("unreadable");
        return r;
    }
    QStringList traces;
    std::shared_ptr<avm1test::ScriptedSocketTransport> peer;
    if (!scriptedPeer(folder, peer, r.why))
        return r;
    try {
        SwfPlayer player;
        if (peer) {
            peer->setLog([&](const QStringList &lines) { traces << lines; });
            player.setSocketTransport(peer);
        }
        QObject::connect(&player, &SwfPlayer::fsCommand, [&](const QString &command, const QString &args) {
            if (command == QLatin1String(kTraceCommand))
                traces << args;
        });
        // An address the movie asks to open is logged as the suite's own
        // player logs what it would navigate to (nothing is opened).
        QObject::connect(&player, &SwfPlayer::urlRequested, [&](const QString &url, const QString &target) {
            traces << QStringLiteral("Navigator::navigate_to_url:") << QStringLiteral("  URL: ") + url
                   << QStringLiteral("  Target: ") + target;
        });
        QObject::connect(&player, &SwfPlayer::requestRefused,
                         [&](const QString &url, const QString &contentType, const QByteArray &body) {
                             QStringList bytes;
                             for (char b : body)
                                 bytes << QStringLiteral("%1").arg(quint8(b), 2, 16, QLatin1Char('0')).toUpper();
                             traces << QStringLiteral("Navigator::fetch:") << QStringLiteral("  URL: ") + url
                                    << QStringLiteral("  Method: POST") << QStringLiteral("  Mime-Type: ") + contentType
                                    << QStringLiteral("  Body: [") + bytes.join(QStringLiteral(", ")) + u']';
                         });
        if (!testing::playCaseFrames(player, folder, r.why))
            return r;
        r.why = player.scriptError();
        if (peer && !peer->fault().isEmpty())
            r.why = QStringLiteral("socket: ") + peer->fault();
    } catch (const std::exception &e) {
        r.why = QStringLiteral("threw: ") + QString::fromLocal8Bit(e.what());
        return r;
    }
    r.traced = normalised(traces.join(QLatin1Char('\n')));
    r.why.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A movie that did not talk as its peer expected fails whatever it traced.
    const bool talked = !peer || peer->fault().isEmpty();
    r.passed = talked && r.traced == normalised(testing::caseFileText(folder + QStringLiteral("/output.txt")));
    return r;
}

TEST(Avm1Corpus, EveryCaseTracesWhatFlashPlayerTraced)
{
    const QString folder = casesFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "the outside AVM1 cases are not here";
    // The cases' traces were recorded on a clock five hours and three quarters
    // ahead of UTC (a Date's toString shows it); they are played on one too.
    const avm1test::FixedZone zone;
    const testing::SuiteWords words{"avm1-corpus", "AVM1 cases", "trace what Flash Player traced",
                                    "traces what Flash Player traced", kKnownFailures};
    testing::runMovieSuite(folder, knownFailuresPath(), words, [&](const QString &name) {
        const CaseResult r = play(folder + QLatin1Char('/') + name);
        testing::CaseOutcome o;
        o.passed = r.passed;
        o.words = r.why;
        // What we traced, for comparing with the case's output.txt.
        o.leave = [traced = r.traced](const QString &stem) {
            QFile f(stem + QStringLiteral(".txt"));
            if (f.open(QIODevice::WriteOnly))
                f.write(traced.toUtf8());
        };
        return o;
    });
}

TEST(Avm1Corpus, KnownFailuresNameRealCasesWithAReason)
{
    testing::checkKnownFailuresList(casesFolder(), knownFailuresPath());
}

} // namespace
} // namespace vantor
