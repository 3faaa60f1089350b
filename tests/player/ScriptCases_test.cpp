// The script tables of the player's tests, kept as case files in cases/
// (the format in the README there): every section of every file is a test
// of its own, under the suite and name it gives, played with the player it
// names. A folder without case files, a file the build knew of that is gone,
// a file or a section the reader cannot take: each fails as a test of its
// own with why; nothing is passed over.
#include "ScriptCaseFile.h"
#include "ScriptPlayers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <gtest/gtest-spi.h>

#include <iterator>
#include <memory>

namespace avm1test {
namespace {

const char *const kCaseSuffix = "*.cases";
const char *const kFaultSuite = "ScriptCaseFiles";
const char *const kKnownFailures = "known-failures.txt";

QString casesFolder() { return QStringLiteral(VANTOR_SCRIPT_CASES); }

// The case files the build found in the folder.
QStringList expectedCaseFiles() { return QStringLiteral(VANTOR_SCRIPT_CASE_FILES).split(u',', Qt::SkipEmptyParts); }

// A section listed as not yet tracing what it should: why, and where it is listed.
struct KnownFailure {
    QString why;
    std::string listed;
};

QString traceOf(const QString &expression) { return QStringLiteral("trace(%1);").arg(expression); }

std::string located(const CaseSection &s, int line)
{
    return QStringLiteral("%1:%2").arg(s.file).arg(line).toStdString();
}

// The set-up, then each row's expression traced, in one movie of each version.
void playTraces(const CaseSection &s, const CaseTable &t, ScriptPlayer play)
{
    for (int version = t.first; version <= t.last; ++version) {
        QString script = t.setUp;
        for (const CaseRow &r : t.rows)
            script += traceOf(r.text);
        const QStringList out = play(script, version);
        if (out.size() != t.rows.size()) {
            ADD_FAILURE() << located(s, t.line) << ": SWF " << version << " traced " << out.size() << " lines for "
                          << t.rows.size() << " rows: " << out.join(u'|').toStdString();
            continue;
        }
        for (qsizetype k = 0; k < t.rows.size(); ++k)
            EXPECT_EQ(out[k], t.rows[k].traced.value(version))
                << t.rows[k].text.toStdString() << " in SWF " << version << " (" << located(s, t.rows[k].line) << ')';
    }
}

// Each row's expression traced after the set-up in a movie of its own.
void playEach(const CaseSection &s, const CaseTable &t, ScriptPlayer play)
{
    for (int version = t.first; version <= t.last; ++version)
        for (const CaseRow &r : t.rows) {
            const QStringList out = play(t.setUp + traceOf(r.text), version);
            const std::string where = r.text.toStdString() + " in SWF " + std::to_string(version) + " ("
                                      + located(s, r.line) + ')';
            if (out.size() != 1)
                ADD_FAILURE() << where << ": traced " << out.join(u'|').toStdString();
            else
                EXPECT_EQ(out[0], r.traced.value(version)) << where;
        }
}

// Each row's script after the set-up in a movie of its own, for each version it gives.
void playScripts(const CaseSection &s, const CaseTable &t, ScriptPlayer play)
{
    for (const CaseRow &r : t.rows)
        for (auto it = r.traced.constBegin(); it != r.traced.constEnd(); ++it)
            EXPECT_EQ(play(t.setUp + r.text, it.key()).join(u'|'), it.value())
                << r.text.toStdString() << " in SWF " << it.key() << " (" << located(s, r.line) << ')';
}

// How each mode plays a table, in the order of CaseMode.
using TablePlay = void (*)(const CaseSection &, const CaseTable &, ScriptPlayer);
constexpr TablePlay kTablePlays[] = {playTraces, playEach, playScripts};
static_assert(std::size(kTablePlays) == int(CaseMode::Scripts) + 1);

class ScriptCaseTest : public ::testing::Test
{
public:
    ScriptCaseTest(std::shared_ptr<const CaseSection> section, std::shared_ptr<const KnownFailure> known)
        : section(std::move(section)), known(std::move(known))
    {
    }

    void TestBody() override
    {
        if (!section->error.isEmpty())
            FAIL() << section->error.toStdString();
        if (known)
            expectItStillFails();
        else
            play();
    }

private:
    void play() const
    {
        const CaseSection &s = *section;
        for (const CaseTable &t : s.tables) {
            const ScriptPlayer player = scriptPlayerNamed(t.player);
            if (!player) {
                ADD_FAILURE() << located(s, t.line) << ": no player is named \"" << t.player.toStdString() << '"';
                continue;
            }
            kTablePlays[int(t.mode)](s, t, player);
        }
    }

    // A listed section passes while it fails, and fails once it passes, so
    // that the list only shrinks.
    void expectItStillFails() const
    {
        ::testing::TestPartResultArray results;
        {
            const ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            play();
        }
        for (int i = 0; i < results.size(); ++i)
            if (results.GetTestPartResult(i).failed())
                return;
        FAIL() << known->listed << ": listed as failing (" << known->why.toStdString()
               << ") but traces what it should: take it off the list";
    }

    std::shared_ptr<const CaseSection> section;
    std::shared_ptr<const KnownFailure> known;
};

// A fault found before any section could be read: a test that fails with it.
class CaseFileFault : public ::testing::Test
{
public:
    explicit CaseFileFault(std::string why) : why(std::move(why)) {}
    void TestBody() override { FAIL() << why; }

private:
    std::string why;
};

void registerFault(const std::string &name, const std::string &why, const std::string &file, int line)
{
    // The tests return the plain Test, so that a suite may hold TEST()s beside them.
    ::testing::RegisterTest(kFaultSuite, name.c_str(), nullptr, nullptr, file.c_str(), line,
                            [why]() -> ::testing::Test * { return new CaseFileFault(why); });
}

void registerSection(CaseSection s, QSet<QString> &names, QHash<QString, KnownFailure> &knownFailures)
{
    const QString fullName = s.suite + u'.' + s.name;
    if (names.contains(fullName) && s.error.isEmpty())
        s.error = QStringLiteral("%1:%2: a second section named %3").arg(s.file).arg(s.line).arg(fullName);
    names.insert(fullName);
    std::shared_ptr<const KnownFailure> known;
    if (knownFailures.contains(fullName))
        known = std::make_shared<const KnownFailure>(knownFailures.take(fullName));
    const std::string file = s.file.toStdString();
    const auto section = std::make_shared<const CaseSection>(std::move(s));
    ::testing::RegisterTest(section->suite.toStdString().c_str(), section->name.toStdString().c_str(), nullptr,
                            nullptr, file.c_str(), section->line,
                            [section, known]() -> ::testing::Test * { return new ScriptCaseTest(section, known); });
}

// The list of sections that do not yet trace what they should: a section's
// name and a word of why a line. No list is an empty one.
QHash<QString, KnownFailure> readKnownFailures(QStringList &faults)
{
    QHash<QString, KnownFailure> known;
    const QString path = casesFolder() + u'/' + QLatin1String(kKnownFailures);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return known;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype gap = line.indexOf(u' ');
        const std::string listed = QStringLiteral("%1:%2").arg(path).arg(i + 1).toStdString();
        if (gap < 0)
            faults << QString::fromStdString(listed) + QStringLiteral(": a listed section gives a word of why");
        else
            known.insert(line.left(gap), {line.mid(gap + 1).trimmed(), listed});
    }
    return known;
}

bool registerCases()
{
    const QDir folder(casesFolder());
    const QFileInfoList files = folder.entryInfoList({QLatin1String(kCaseSuffix)}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        registerFault("Folder", "no case files in " + casesFolder().toStdString(), __FILE__, __LINE__);
    QSet<QString> present;
    for (const QFileInfo &info : files)
        present.insert(info.fileName());
    for (const QString &name : expectedCaseFiles())
        if (!present.contains(name))
            registerFault(QFileInfo(name).completeBaseName().toStdString(),
                          folder.filePath(name).toStdString() + ": the file is gone", __FILE__, __LINE__);
    QSet<QString> names;
    QStringList faults;
    QHash<QString, KnownFailure> knownFailures = readKnownFailures(faults);
    for (const QFileInfo &info : files) {
        QFile f(info.filePath());
        const std::string stem = info.completeBaseName().toStdString();
        if (!f.open(QIODevice::ReadOnly)) {
            registerFault(stem, info.filePath().toStdString() + ": " + f.errorString().toStdString(), __FILE__,
                          __LINE__);
            continue;
        }
        ScriptCaseFile cases = ScriptCaseFile::parse(QString::fromUtf8(f.readAll()), info.filePath());
        if (!cases.error.isEmpty())
            registerFault(stem, cases.error.toStdString(), info.filePath().toStdString(), 1);
        else if (cases.sections.isEmpty())
            registerFault(stem, info.filePath().toStdString() + ": no section", info.filePath().toStdString(), 1);
        for (CaseSection &s : cases.sections)
            registerSection(std::move(s), names, knownFailures);
    }
    for (const KnownFailure &k : std::as_const(knownFailures))
        faults << QString::fromStdString(k.listed) + QStringLiteral(": no section of that name");
    if (!faults.isEmpty())
        registerFault("KnownFailures", faults.join(u'\n').toStdString(), __FILE__, __LINE__);
    return true;
}

[[maybe_unused]] const bool registered = registerCases();

} // namespace
} // namespace avm1test
