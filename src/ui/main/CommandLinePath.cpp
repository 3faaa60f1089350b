#include "ui/main/CommandLinePath.h"

#include "foundation/AppFolder.h"
#include "foundation/clsCSV.h"

#include <QFileInfo>

namespace vantor {

namespace {
constexpr int Blank = 32;
constexpr int DoubleQuote = 34;

bool isDrivePath(const QString &token)
{
    if (token.size() < 3)
        return false;
    const QChar letter = token.at(0).toLower();
    return letter >= QLatin1Char('a') && letter <= QLatin1Char('z') && token.at(1) == QLatin1Char(':');
}

QString unquoted(QString token)
{
    if (token.size() >= 2 && token.startsWith(QLatin1Char('"')) && token.endsWith(QLatin1Char('"')))
        token = token.mid(1, token.size() - 2);
    return token;
}
} // namespace

QStringList CommandLinePath::Tokens(const QString &commandLine)
{
    clsCSV csv;
    csv.setSeparateCode(Blank);
    csv.setQuoteCode(DoubleQuote);
    csv.setText(commandLine.trimmed());
    QStringList tokens;
    if (csv.Rows() == 0)
        return tokens;
    for (qint32 i = 0; i < csv.RowCells(0); ++i) {
        const QString token = unquoted(csv.GetValue(i, 0));
        if (!token.isEmpty())
            tokens << token;
    }
    return tokens;
}

bool CommandLinePath::NamesProject(const QString &token)
{
    if (token.isEmpty() || token.startsWith(QLatin1Char('-')))
        return false;
    if (isDrivePath(token))
        return true;
    const QFileInfo info(token);
    return info.isAbsolute() || info.isFile();
}

QString CommandLinePath::ProjectPath(const QString &commandLine)
{
    for (const QString &token : Tokens(commandLine)) {
        if (!NamesProject(token))
            continue;
        if (isDrivePath(token))
            return token;
        return toStoredPath(QFileInfo(token).absoluteFilePath());
    }
    return QString();
}

} // namespace vantor
