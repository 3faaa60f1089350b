#pragma once
// A file of script cases (tests/player/cases/*.cases, its format in the
// README beside them) read into its sections: each a test of its own, made
// of tables of rows, each row a script or an expression with what it traces
// by SWF version. A section the reader cannot take is kept with why, so that
// its test fails instead of going missing.
#include <QMap>
#include <QString>
#include <QVector>

namespace avm1test {

// How a table's rows are played.
enum class CaseMode {
    Traces,  // one movie per version: the set-up, then every row's expression traced
    Each,    // a movie per row and version: the set-up, then the row's expression traced
    Scripts, // a movie per row and version: the set-up, then the row's script; its lines joined by "|"
};

struct CaseRow {
    int line = 0;
    QString text;
    QMap<int, QString> traced; // by SWF version
};

struct CaseTable {
    int line = 0;
    CaseMode mode = CaseMode::Traces;
    QString player = QStringLiteral("plain");
    int first = 0, last = 0; // the versions played
    QString setUp;
    QVector<CaseRow> rows;
};

struct CaseSection {
    QString file; // the path, for messages
    int line = 0;
    QString suite, name;
    QVector<CaseTable> tables;
    QString error; // why the section cannot be played; empty when it can
};

class ScriptCaseFile
{
public:
    // Reads the text of the file at `path` (named in messages).
    static ScriptCaseFile parse(const QString &text, const QString &path);

    QVector<CaseSection> sections;
    QString error; // a fault outside every section (file:line: why); empty when none

private:
    struct Reader;
};

} // namespace avm1test
