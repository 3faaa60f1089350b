// Writes the script editor's default keyword lists and colours from the
// compiler's own tables, so the editor colours exactly what the compiler
// knows:
//   vantor-mkkeywords <resources folder>
// writes keyword/default/keyword1.txt ... keyword4.txt and color.txt. Run it
// again when the compiler learns words, and commit what it writes.
// Group 5 is the user's: no default list is shipped for it.
#include "ascompiler/LanguageTables.h"
#include "platform/codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

using namespace vantor;

namespace {

const QString LineEnd = QStringLiteral("\r\n");

struct Group {
    const char *file;
    QString name;
    QStringList words;
};

// Comments, numbers, strings, then keyword groups 1 to 5.
const char *const Colors[] = {"#008000", "#C00000", "#A000A0", "#0000FF",
                              "#0080C0", "#800000", "#008080", "#808000"};

bool writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = codepage::toAnsi(text);
    return f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantor-mkkeywords <resources folder>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("keyword/default"));
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
        return 1;
    }
    const Group groups[] = {
        {"keyword1.txt", QStringLiteral("ステートメント"), asc::statementWords()},
        {"keyword2.txt", QStringLiteral("グローバル関数"), asc::globalFunctionNames()},
        {"keyword3.txt", QStringLiteral("プロパティ"), asc::propertyNames()},
        {"keyword4.txt", QStringLiteral("オブジェクト"), asc::objectNames()},
    };
    for (const Group &g : groups) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(g.file));
        if (!writeFile(path, (QStringList{g.name} + g.words).join(LineEnd))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    QStringList colors;
    for (const char *c : Colors)
        colors << QString::fromLatin1(c);
    if (!writeFile(QDir(folder).filePath(QStringLiteral("color.txt")), colors.join(LineEnd))) {
        std::fprintf(stderr, "cannot write color.txt\n");
        return 1;
    }
    return 0;
}
