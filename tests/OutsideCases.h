#pragma once
// Outside test suites (cases made by other projects, with the answers of
// real programs) sit in the workplace's shared folder beside the checkout, or
// beside the folder that holds a worktree; an environment variable names
// another place. A clone without them skips the tests that read them.
//
// Beside such a test lies the list of cases that do not yet give the real
// program's answer: one case a line, its name first, then a word of why;
// "#" starts a comment line. The list may only shrink.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QTextStream>

namespace vantor::testing {

// The suite's folder under test-cases/, or empty where it is not here.
inline QString outsideCasesFolder(const QString &suite, const char *environmentVariable)
{
    const QString given = qEnvironmentVariable(environmentVariable);
    if (!given.isEmpty())
        return QDir(given).exists() ? given : QString();
    QDir d(QStringLiteral(VANTOR_TEST_DATA)); // <source>/tests/data
    d.cdUp();
    d.cdUp();
    for (int up = 0; up < 4; ++up) {
        const QString candidate = d.absoluteFilePath(QStringLiteral("../shared/test-cases/") + suite);
        if (QDir(candidate).exists())
            return QDir(candidate).canonicalPath();
        if (!d.cdUp())
            break;
    }
    return QString();
}

// Case name → the reason given for it (may be empty).
inline QMap<QString, QString> readKnownFailures(const QString &path)
{
    QMap<QString, QString> cases;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return cases;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        cases.insert(blank < 0 ? line : line.left(blank), blank < 0 ? QString() : line.mid(blank + 1).trimmed());
    }
    return cases;
}

} // namespace vantor::testing
