#pragma once
// The outside player suites (picture and trace cases alike) hold one folder
// a case: its movie test.swf, a test.toml that may say how many frames it
// plays, and what the real Flash Player made of it.
#include "OutsideCases.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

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
inline void expectKnownFailuresNameMovieCasesWithAReason(const QString &suiteFolder,
                                                         const QMap<QString, QString> &known)
{
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
        EXPECT_TRUE(isMovieCase(suiteFolder, it.key())) << it.key().toStdString();
        EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString() << " gives no reason";
    }
}

} // namespace vantor::testing
