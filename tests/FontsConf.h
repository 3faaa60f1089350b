#pragma once
// Font configurations of a test's own, each in a folder of its own: one rule
// that draws a family in another, read over the system's configuration as a
// user's own file is; and one that knows only the fonts the project's
// dependencies install, for tests that name the faces a request gets.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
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

// A user's fonts.conf that puts a family first for a kind (sans-serif,
// serif or monospace), as a user who likes one face may.
class GenericFirstConf {
public:
    struct Rule {
        const char *generic;
        QString family;
    };
    explicit GenericFirstConf(const QList<Rule> &rules)
    {
        QString text;
        for (const Rule &r : rules)
            text += QStringLiteral("<match target=\"pattern\"><test name=\"family\"><string>%1</string></test>"
                                   "<edit name=\"family\" mode=\"prepend\" binding=\"strong\"><string>%2</string>"
                                   "</edit></match>\n")
                        .arg(QString::fromUtf8(r.generic), r.family.toHtmlEscaped());
        const QString conf = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                            "<fontconfig>\n%1</fontconfig>\n")
                                 .arg(text);
        QFile f(path());
        m_ready = m_dir.isValid() && f.open(QIODevice::WriteOnly) && f.write(conf.toUtf8()) > 0;
    }
    bool ready() const { return m_ready; }
    QString path() const { return m_dir.filePath(QStringLiteral("fonts.conf")); }

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
};

// A whole configuration (read in place of the system's, as FONTCONFIG_FILE
// names one) with the system's rules and aliases but only the font folders
// of the font packages scripts/deps.sh installs, and a cache of its own: the
// faces a request gets are then the same on every machine, whatever else it
// has installed.
class DependencyFontsConf {
public:
    DependencyFontsConf()
    {
        QString dirs;
        for (const char *dir : kFolders)
            if (QDir(QString::fromUtf8(dir)).exists())
                dirs += QStringLiteral("<dir>%1</dir>\n").arg(QString::fromUtf8(dir));
        // The distribution's rules, not the user's or the site's own files.
        QString rules;
        const QDir confD(QStringLiteral("/etc/fonts/conf.d"));
        for (const QString &name : confD.entryList({QStringLiteral("*.conf")}, QDir::Files, QDir::Name))
            if (name != QLatin1String("50-user.conf") && name != QLatin1String("51-local.conf"))
                rules += QStringLiteral("<include ignore_missing=\"yes\">%1</include>\n")
                             .arg(confD.filePath(name).toHtmlEscaped());
        const QString conf = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                            "<fontconfig>\n%1<cachedir>%2</cachedir>\n%3</fontconfig>\n")
                                 .arg(dirs, m_dir.filePath(QStringLiteral("cache")).toHtmlEscaped(), rules);
        QFile f(path());
        m_ready = m_dir.isValid() && !dirs.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(conf.toUtf8()) > 0;
    }
    bool ready() const { return m_ready; }
    QString path() const { return m_dir.filePath(QStringLiteral("fonts.conf")); }

private:
    // fonts-dejavu-core, fonts-liberation2, fonts-ipafont-gothic,
    // fonts-ipafont-mincho and fonts-cantarell.
    static constexpr const char *kFolders[] = {
        "/usr/share/fonts/truetype/dejavu",          "/usr/share/fonts/truetype/liberation2",
        "/usr/share/fonts/opentype/ipafont-gothic", "/usr/share/fonts/opentype/ipafont-mincho",
        "/usr/share/fonts/opentype/cantarell",
    };
    QTemporaryDir m_dir;
    bool m_ready = false;
};

} // namespace vantor::test
