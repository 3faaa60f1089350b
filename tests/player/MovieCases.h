#pragma once
// The outside player suites (picture and trace cases alike) hold one folder
// a case: its movie test.swf, a test.toml that may say how many frames it
// plays, and what the real Flash Player made of it.
#include "OutsideCases.h"
#include "player/SwfPlayer.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace vantor::testing {

inline QString caseFileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The frames the case plays ("num_frames = N" of its test.toml); 1 where none is given.
inline int caseFramesToPlay(const QString &caseFolder)
{
    static const QRegularExpression line(QStringLiteral("^\\s*num_frames\\s*=\\s*(\\d+)"),
                                         QRegularExpression::MultilineOption);
    const auto m = line.match(caseFileText(caseFolder + QStringLiteral("/test.toml")));
    return m.hasMatch() ? qMax(1, m.captured(1).toInt()) : 1;
}

// The stage quality the case's picture was drawn at ("quality = ..." of its
// test.toml) as the player's quality: "low" draws without antialiasing,
// "medium" and above with it (the player has no 2 × 2 medium of its own).
// Low where none is given.
inline int caseQuality(const QString &caseFolder)
{
    static const QRegularExpression line(QStringLiteral("^\\s*quality\\s*=\\s*\"(\\w+)\""),
                                         QRegularExpression::MultilineOption);
    const auto m = line.match(caseFileText(caseFolder + QStringLiteral("/test.toml")));
    return m.hasMatch() && m.captured(1).compare(QLatin1String("low"), Qt::CaseInsensitive) != 0 ? 1 : 0;
}

// Loads the case's movie into the player and plays the frames it asks for;
// false, with why, where it would not load.
inline bool playCaseFrames(SwfPlayer &player, const QString &caseFolder, QString &why)
{
    player.setMovie(QDir(caseFolder).absoluteFilePath(QStringLiteral("test.swf")));
    if (!player.isLoaded()) {
        why = QStringLiteral("not loaded: ") + player.lastError();
        return false;
    }
    // The first frame runs as the movie loads; each later one is a tick.
    for (int frame = 2; frame <= caseFramesToPlay(caseFolder); ++frame)
        player.advance();
    return true;
}

inline bool isMovieCase(const QString &suiteFolder, const QString &name)
{
    return QFile::exists(suiteFolder + QLatin1Char('/') + name + QStringLiteral("/test.swf"));
}

// The suite's cases, by name: its folders that hold a movie.
inline QStringList movieCaseNames(const QString &suiteFolder)
{
    QStringList names;
    for (const QString &name : QDir(suiteFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (isMovieCase(suiteFolder, name))
            names << name;
    return names;
}

// Every case on a known-failures list is a case of the suite and says why it fails.
inline void expectKnownFailuresNameMovieCasesWithAReason(const QString &suiteFolder, const QString &listPath)
{
    const QMap<QString, QString> known = readKnownFailures(listPath);
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
        EXPECT_TRUE(isMovieCase(suiteFolder, it.key())) << it.key().toStdString();
        EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString() << " gives no reason";
    }
}

// The known-failures list's check, skipped where the suite is not here.
inline void checkKnownFailuresList(const QString &suiteFolder, const QString &listPath)
{
    if (suiteFolder.isEmpty())
        GTEST_SKIP() << "the outside cases are not here";
    expectKnownFailuresNameMovieCasesWithAReason(suiteFolder, listPath);
}

// Opens the report of a run over a suite, made anew as report.txt in the
// build's folder `folderName`, where the run leaves what its failing cases
// made too; returns that folder, or an empty string when it cannot be written.
inline QString startSuiteReport(QFile &report, const char *folderName)
{
    const QString out = QStringLiteral(VANTOR_BINARY_DIR "/") + QLatin1String(folderName);
    QDir().mkpath(out);
    report.setFileName(out + QStringLiteral("/report.txt"));
    return report.open(QIODevice::WriteOnly | QIODevice::Text) ? out : QString();
}

// The cases' outcome against the known-failures list: a case off the list
// that fails, or one on it that passes, fails the run.
class CaseTally {
public:
    explicit CaseTally(const QMap<QString, QString> &known) : m_known(known) {}

    void passed(const QString &name)
    {
        ++m_total;
        ++m_passed;
        if (m_known.contains(name))
            m_mended << name;
    }
    void failed(const QString &name, const QString &detail)
    {
        ++m_total;
        if (!m_known.contains(name))
            m_failing << name + QLatin1Char(' ') + detail;
    }
    // Prints "<title>: N of M <theyDo>" and fails for each case that
    // changed, in the words of itDoes.
    void report(const char *title, const char *theyDo, const char *itDoes, const char *listName) const
    {
        std::printf("%s: %d of %d %s\n", title, m_passed, m_total, theyDo);
        for (const QString &f : m_failing)
            ADD_FAILURE() << "no longer " << itDoes << ": " << f.toStdString();
        for (const QString &m : m_mended)
            ADD_FAILURE() << "now " << itDoes << "; take it off " << listName << ": " << m.toStdString();
    }

private:
    QMap<QString, QString> m_known;
    int m_passed = 0, m_total = 0;
    QStringList m_failing, m_mended;
};

// What one case of a suite came to: whether it passed, its words on the
// report, and, where it failed, what to leave beside the report for a
// person to compare (given the path stem build/<suite>/<case>).
struct CaseOutcome {
    bool passed = false;
    QString words;
    std::function<void(const QString &stem)> leave;
    bool leaveAlways = false; // leave it when the case passes too
};

struct SuiteWords {
    const char *reportFolder; // under the build folder
    const char *title, *theyDo, *itDoes, *listName; // as CaseTally::report takes them
};

// Plays every case of the suite through play, writes a line a case to the
// report ("pass" or "FAIL", the case, its words) and fails for each case
// whose outcome differs from the known-failures list.
inline void runMovieSuite(const QString &suiteFolder, const QString &knownFailuresPath, const SuiteWords &words,
                          const std::function<CaseOutcome(const QString &name)> &play)
{
    QFile report;
    const QString out = startSuiteReport(report, words.reportFolder);
    ASSERT_FALSE(out.isEmpty());
    CaseTally tally(readKnownFailures(knownFailuresPath));
    for (const QString &name : movieCaseNames(suiteFolder)) {
        const CaseOutcome o = play(name);
        report.write(QStringLiteral("%1 %2 %3\n").arg(o.passed ? "pass" : "FAIL", name, o.words).toUtf8());
        if (o.leave && (!o.passed || o.leaveAlways))
            o.leave(out + QLatin1Char('/') + name);
        if (o.passed)
            tally.passed(name);
        else
            tally.failed(name, o.words);
    }
    tally.report(words.title, words.theyDo, words.itDoes, words.listName);
}

} // namespace vantor::testing
