#pragma once
// Font configurations of a test's own, each a fonts.conf in a folder of its
// own: a rule that draws a family in another, and families put first for
// their kinds, each read over the system's configuration as a user's own
// file is; and a whole configuration that knows only the fonts the project's
// dependencies install, for tests that name the faces a request gets.
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vantor::test {

// The fonts.conf of a configuration's body, written in a folder of its own.
class OwnFontsConf {
public:
    // Whether the file was written.
    bool ready() const { return m_ready; }
    QString path() const { return m_dir.filePath(QStringLiteral("fonts.conf")); }
    // A file beside it that is not there.
    QString missing() const { return m_dir.filePath(QStringLiteral("missing.conf")); }

protected:
    void write(const QString &body)
    {
        const QString conf = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                            "<fontconfig>\n%1</fontconfig>\n")
                                 .arg(body);
        QFile f(path());
        m_ready = m_dir.isValid() && f.open(QIODevice::WriteOnly) && f.write(conf.toUtf8()) > 0;
    }
    QString folder(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
};

class FamilyAliasConf : public OwnFontsConf {
public:
    FamilyAliasConf(const QString &from, const QString &to)
    {
        write(QStringLiteral("<match target=\"pattern\"><test name=\"family\"><string>%1</string></test>"
                             "<edit name=\"family\" mode=\"assign\" binding=\"strong\"><string>%2</string></edit>"
                             "</match>\n")
                  .arg(from.toHtmlEscaped(), to.toHtmlEscaped()));
    }
};

// A user's fonts.conf that puts a family first for a kind (sans-serif,
// serif or monospace), as a user who likes one face may.
class GenericFirstConf : public OwnFontsConf {
public:
    struct Rule {
        const char *generic;
        QString family;
    };
    explicit GenericFirstConf(const QList<Rule> &rules)
    {
        QString body;
        for (const Rule &r : rules)
            body += QStringLiteral("<match target=\"pattern\"><test name=\"family\"><string>%1</string></test>"
                                   "<edit name=\"family\" mode=\"prepend\" binding=\"strong\"><string>%2</string>"
                                   "</edit></match>\n")
                        .arg(QString::fromUtf8(r.generic), r.family.toHtmlEscaped());
        write(body);
    }
};

// A whole configuration (read in place of the system's, as FONTCONFIG_FILE
// names one) with the system's rules and aliases but only the font folders
// of the font packages scripts/deps.sh installs, and a cache of its own: the
// faces a request gets are then the same on every machine, whatever else it
// has installed. Not ready where none of those folders is there.
class DependencyFontsConf : public OwnFontsConf {
public:
    DependencyFontsConf()
    {
        QString dirs;
        for (const char *dir : kFolders)
            if (QDir(QString::fromUtf8(dir)).exists())
                dirs += QStringLiteral("<dir>%1</dir>\n").arg(QString::fromUtf8(dir));
        if (dirs.isEmpty())
            return;
        // The distribution's rules, not the user's or the site's own files.
        QString rules;
        const QDir confD(QStringLiteral("/etc/fonts/conf.d"));
        for (const QString &name : confD.entryList({QStringLiteral("*.conf")}, QDir::Files, QDir::Name))
            if (name != QLatin1String("50-user.conf") && name != QLatin1String("51-local.conf"))
                rules += QStringLiteral("<include ignore_missing=\"yes\">%1</include>\n")
                             .arg(confD.filePath(name).toHtmlEscaped());
        write(QStringLiteral("%1<cachedir>%2</cachedir>\n%3")
                  .arg(dirs, folder(QStringLiteral("cache")).toHtmlEscaped(), rules));
    }

private:
    // fonts-dejavu-core, fonts-liberation2, fonts-ipafont-gothic,
    // fonts-ipafont-mincho and fonts-cantarell.
    static constexpr const char *kFolders[] = {
        "/usr/share/fonts/truetype/dejavu",          "/usr/share/fonts/truetype/liberation2",
        "/usr/share/fonts/opentype/ipafont-gothic", "/usr/share/fonts/opentype/ipafont-mincho",
        "/usr/share/fonts/opentype/cantarell",
    };
};

} // namespace vantor::test
