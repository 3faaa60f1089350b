#pragma once
// A fonts.conf of a test's own, in a folder of its own: one rule that draws
// a family in another, read over the system's configuration as a user's own
// file is.
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace vantor::test {

class FamilyAliasConf {
public:
    FamilyAliasConf(const QString &from, const QString &to)
    {
        QFile f(path());
        const QString conf =
            QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                           "<match target=\"pattern\"><test name=\"family\"><string>%1</string></test>"
                           "<edit name=\"family\" mode=\"assign\" binding=\"strong\"><string>%2</string></edit>"
                           "</match>\n</fontconfig>\n")
                .arg(from.toHtmlEscaped(), to.toHtmlEscaped());
        m_ready = m_dir.isValid() && f.open(QIODevice::WriteOnly) && f.write(conf.toUtf8()) > 0;
    }
    // Whether the file was written.
    bool ready() const { return m_ready; }
    QString path() const { return m_dir.filePath(QStringLiteral("fonts.conf")); }
    // A file beside it that is not there.
    QString missing() const { return m_dir.filePath(QStringLiteral("missing.conf")); }

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
};

} // namespace vantor::test
