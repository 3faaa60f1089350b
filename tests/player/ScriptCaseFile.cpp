/*
 * Turns the text of a case file into sections of tables and rows in one pass, a line at a time.
 * Reader carries the state of that pass: the named texts, the section names seen so far and the
 * text that a piece line would extend. A trimmed line is told apart by its opening mark, or else
 * by its first colon, and acts on the newest section, table or row. Faults are stored as words and
 * do not stop the read, so sections after a bad one are still read. What needs a complete section
 * is checked when the next one starts or the text ends.
 */
#include "ScriptCaseFile.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace avm1test {

namespace {

const QLatin1String kSectionMark("== ");
const QLatin1String kPieceMark("+ ");
const QLatin1String kNamedPieceMark("& ");
const QLatin1String kTextKey("text ");
constexpr QChar kQuote = u'`';
constexpr QChar kComment = u'#';

// A text written between backquotes stands without them: the way to keep
// blanks at either end, which a line's end would lose.
QString unquoted(const QString &value)
{
    // The size test leaves a lone backquote as it is, since it would otherwise count as both the
    // opening and the closing one. Two backquotes give an empty text.
    if (value.size() >= 2 && value.startsWith(kQuote) && value.endsWith(kQuote))
        return value.mid(1, value.size() - 2);
    return value;
}

QString withoutTrailingBlanks(QString line)
{
    // A carriage return counts as a blank here, so files with either kind of line end read alike.
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return line;
}

bool modeNamed(const QString &name, CaseMode &mode)
{
    static const QMap<QString, CaseMode> modes{
        {QStringLiteral("traces"), CaseMode::Traces},
        {QStringLiteral("each"), CaseMode::Each},
        {QStringLiteral("scripts"), CaseMode::Scripts},
    };
    const auto it = modes.constFind(name);
    if (it == modes.constEnd())
        return false;
    mode = *it;
    return true;
}

// "6" or "5-8"; false for anything else.
bool versionRange(const QString &key, int &first, int &last)
{
    static const QRegularExpression range(QStringLiteral("^(\\d{1,2})(?:-(\\d{1,2}))?$"));
    const QRegularExpressionMatch m = range.match(key);
    if (!m.hasMatch())
        return false;
    first = m.captured(1).toInt();
    // A single version is a range of one: "6" gives 6 and 6, "5-8" gives 5 and 8.
    last = m.capturedLength(2) ? m.captured(2).toInt() : first;
    // Both outputs are already written when a backward range such as "8-5" is refused, so callers
    // must go by the result. Refusing 0 leaves a table's first version of 0 free to mean that none
    // was given.
    return first >= 1 && first <= last;
}

} // namespace

// Holds references to parse's result and path, so it must not outlive that call.
struct ScriptCaseFile::Reader {
    ScriptCaseFile &file;
    const QString &path;
    QMap<QString, QString> texts;
    QSet<QString> names;
    QString *open = nullptr; // the text a piece line adds to
    int line = 0;

    CaseSection *section() { return file.sections.isEmpty() ? nullptr : &file.sections.back(); }

    // Puts the fault on the newest section, or on the file while there is none. The first fault is
    // kept, as later ones may merely follow from it.
    void fail(const QString &why)
    {
        const QString where = path + u':' + QString::number(line) + QStringLiteral(": ");
        CaseSection *s = section();
        QString &error = s ? s->error : file.error;
        if (error.isEmpty())
            error = where + why;
        open = nullptr;
    }

    void read(const QString &text)
    {
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            line = int(i) + 1;
            take(leftTrimmed(withoutTrailingBlanks(lines[i])));
        }
        // No section mark comes after the last section, so it is checked here.
        finishSection();
        line = 0;
    }

    static QString leftTrimmed(const QString &s)
    {
        qsizetype from = 0;
        while (from < s.size() && s[from].isSpace())
            ++from;
        return s.mid(from);
    }

    void take(const QString &body)
    {
        if (body.isEmpty() || body.startsWith(kComment))
            return;
        // Looked at before the test for an earlier failure, because a new section is what ends the
        // skipping.
        if (body.startsWith(kSectionMark)) {
            startSection(body.mid(kSectionMark.size()).trimmed());
            return;
        }
        if ((section() && !section()->error.isEmpty()) || (!section() && !file.error.isEmpty()))
            return; // the rest of a section (or of the file's head) that already failed
        // A bare "+" is what trimming leaves of a piece with nothing in it, and adds an empty
        // text.
        if (body.startsWith(kPieceMark) || body == u'+') {
            addPiece(unquoted(body.mid(kPieceMark.size())));
            return;
        }
        if (body.startsWith(kNamedPieceMark)) {
            const QString name = body.mid(kNamedPieceMark.size()).trimmed();
            // The named text is copied in as the line is read, so it must have been given further
            // up.
            if (!texts.contains(name))
                fail(QStringLiteral("no text is named \"%1\"").arg(name));
            else
                addPiece(texts.value(name));
            return;
        }
        // The first colon divides the line; later ones stay in the value, as in "row: a ? b : c".
        const qsizetype colon = body.indexOf(u':');
        if (colon < 0) {
            fail(QStringLiteral("a line that is no comment, piece or \"key: value\""));
            return;
        }
        QString value = body.mid(colon + 1);
        if (value.startsWith(u' '))
            value.remove(0, 1);
        keyed(body.left(colon), unquoted(value));
    }

    // Pieces join with nothing between them, so a blank wanted at the seam must stand inside
    // backquotes.
    void addPiece(const QString &piece)
    {
        if (!open)
            fail(QStringLiteral("a piece with no text before it to add to"));
        else
            *open += piece;
    }

    void startSection(const QString &fullName)
    {
        // Checks the section before while it is still the newest; after the append below,
        // section() gives the new one.
        finishSection();
        open = nullptr;
        CaseSection s;
        s.file = path;
        s.line = line;
        const qsizetype dot = fullName.indexOf(u'.');
        s.suite = fullName.left(dot);
        s.name = fullName.mid(dot + 1);
        // Appended before its name is judged, so that fail marks this section and not the one
        // before it.
        file.sections.append(s);
        // The first dot divides, so "A.b.c" is test "b.c" of suite "A". No dot gives -1 and a
        // leading dot 0, and both are refused.
        if (dot <= 0 || dot + 1 >= fullName.size())
            fail(QStringLiteral("a section is named \"Suite.Test\", not \"%1\"").arg(fullName));
        else if (names.contains(fullName))
            fail(QStringLiteral("a second section named %1").arg(fullName));
        names.insert(fullName);
    }

    CaseTable *table()
    {
        CaseSection *s = section();
        return s && !s->tables.isEmpty() ? &s->tables.back() : nullptr;
    }

    void keyed(const QString &key, const QString &value)
    {
        // A key line closes the text before it. The pointer also has to go before a table or row
        // is appended, since growing a list can move the texts in it.
        open = nullptr;
        if (key.startsWith(kTextKey)) {
            if (section())
                fail(QStringLiteral("texts are named before the first section"));
            else
                open = &texts[key.mid(kTextKey.size()).trimmed()];
            // Still null after the fault above. A name given a second time starts over with the
            // new value.
            if (open)
                *open = value;
            return;
        }
        if (!section()) {
            fail(QStringLiteral("\"%1\" before the first section").arg(key));
            return;
        }
        if (key == QLatin1String("table")) {
            CaseTable t;
            t.line = line;
            if (!modeNamed(value, t.mode))
                fail(QStringLiteral("a table plays \"traces\", \"each\" or \"scripts\", not \"%1\"").arg(value));
            section()->tables.append(t);
            return;
        }
        CaseTable *t = table();
        if (!t) {
            fail(QStringLiteral("\"%1\" before the section's first table").arg(key));
            return;
        }
        if (key == QLatin1String("row")) {
            CaseRow r;
            r.line = line;
            r.text = value;
            t->rows.append(r);
            // Points into the stored row, not the local copy, so that later pieces reach the
            // table.
            open = &t->rows.back().text;
            return;
        }
        int first = 0, last = 0;
        // Must come before the refusal below, since version lines are keys that belong after a
        // row.
        if (versionRange(key, first, last)) {
            traced(*t, first, last, value);
            return;
        }
        if (!t->rows.isEmpty()) {
            fail(QStringLiteral("\"%1\" comes before the table's rows").arg(key));
            return;
        }
        if (key == QLatin1String("player"))
            t->player = value;
        else if (key == QLatin1String("set-up"))
            open = &(t->setUp = value);
        else if (key != QLatin1String("versions"))
            fail(QStringLiteral("no key \"%1\"").arg(key));
        else if (!versionRange(value, t->first, t->last))
            fail(QStringLiteral("versions are \"6\" or \"5-8\", not \"%1\"").arg(value));
    }

    void traced(CaseTable &t, int first, int last, const QString &value)
    {
        if (t.rows.isEmpty()) {
            fail(QStringLiteral("what is traced belongs to a row"));
            return;
        }
        CaseRow &r = t.rows.back();
        // The same value goes in under each version: "5-6: 2" stores "2" for 5 and for 6.
        for (int v = first; v <= last; ++v) {
            if (r.traced.contains(v)) {
                fail(QStringLiteral("SWF %1 is given twice").arg(v));
                return;
            }
            r.traced.insert(v, value);
        }
    }

    // What a whole section must hold to be played.
    void finishSection()
    {
        CaseSection *s = section();
        if (!s || !s->error.isEmpty())
            return;
        if (s->tables.isEmpty())
            s->error = QStringLiteral("%1:%2: the section has no table").arg(path).arg(s->line);
        for (const CaseTable &t : s->tables) {
            if (!s->error.isEmpty())
                return;
            // The reader is past these lines by now, so messages take the stored line numbers and
            // do not go through fail.
            const QString at = QStringLiteral("%1:%2: ").arg(path).arg(t.line);
            if (t.first == 0)
                s->error = at + QStringLiteral("the table names no versions");
            else if (t.rows.isEmpty())
                s->error = at + QStringLiteral("the table has no rows");
            for (const CaseRow &r : t.rows)
                if (s->error.isEmpty())
                    s->error = rowFault(t, r);
        }
    }

    QString rowFault(const CaseTable &t, const CaseRow &r) const
    {
        const QString at = QStringLiteral("%1:%2: ").arg(path).arg(r.line);
        // Has to come first, as firstKey and lastKey need a map that holds something.
        if (r.traced.isEmpty())
            return at + QStringLiteral("the row gives nothing it traces");
        // The map is sorted by version, so testing its two ends covers the keys between them.
        if (r.traced.firstKey() < t.first || r.traced.lastKey() > t.last)
            return at + QStringLiteral("the row gives a version outside the table's %1-%2").arg(t.first).arg(t.last);
        // A row of scripts may leave versions out; in the other modes each version of the table
        // needs an entry, even an empty one.
        if (t.mode != CaseMode::Scripts)
            for (int v = t.first; v <= t.last; ++v)
                if (!r.traced.contains(v))
                    return at + QStringLiteral("the row gives nothing for SWF %1").arg(v);
        return {};
    }
};

ScriptCaseFile ScriptCaseFile::parse(const QString &text, const QString &path)
{
    ScriptCaseFile file;
    Reader reader{file, path};
    reader.read(text);
    return file;
}

} // namespace avm1test
