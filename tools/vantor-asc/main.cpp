// vantor-asc [--swf-version N] FILE
// Compiles one ActionScript file (UTF-8) and prints the action bytes in hex on
// one line (exit 0), or the compiler's error text (exit 1).
#include "ascompiler/ActionCompiler.h"
#include "foundation/LineEnds.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    int version = 8;
    const char *path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--swf-version") == 0 && i + 1 < argc) {
            bool ok = false;
            version = QString::fromLocal8Bit(argv[++i]).toInt(&ok);
            if (!ok || version < 1) {
                std::fprintf(stderr, "vantor-asc: bad SWF version\n");
                return 2;
            }
        } else if (!path && argv[i][0] != '-') {
            path = argv[i];
        } else {
            path = nullptr;
            break;
        }
    }
    if (!path) {
        std::fprintf(stderr, "usage: vantor-asc [--swf-version N] FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "vantor-asc: cannot read %s\n", path);
        return 2;
    }
    // Every line end made LF in one pass, so a script of CR LF lines costs
    // what the same script of LF lines costs.
    const QString source = vantor::LfLineEnds(QString::fromUtf8(file.readAll()));
    const vantor::ActionCodeResult r = vantor::compileActionScript(source, version);
    if (r.ok) {
        std::printf("%s\n", r.bytes.toHex().constData());
        return 0;
    }
    std::printf("%s\n", r.errorText.toUtf8().constData());
    return 1;
}
