#pragma once
// A fonts.conf of a test's own: one rule that draws a family in another, read
// over the system's configuration as a user's own file is.
#include <QFile>
#include <QString>

namespace vantor::test {

// Writes the file at path; false when it cannot be written.
inline bool writeFamilyAlias(const QString &path, const QString &from, const QString &to)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QString conf =
        QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                       "<match target=\"pattern\"><test name=\"family\"><string>%1</string></test>"
                       "<edit name=\"family\" mode=\"assign\" binding=\"strong\"><string>%2</string></edit></match>\n"
                       "</fontconfig>\n")
            .arg(from.toHtmlEscaped(), to.toHtmlEscaped());
    return f.write(conf.toUtf8()) > 0;
}

} // namespace vantor::test
