/*
 * Reads a script with one cursor that only moves forward, turning its leading run of "name =
 * value;" declarations into effect parameters. ParseEffectParams drives the Scanner: skip to a
 * word, take the name, take the value, then gather the comments that follow before the next
 * declaration. applyLabel splits a block comment into label, type and items. Parameters added
 * before a malformed declaration stay in the effect, since each is appended as soon as it is
 * complete.
 */
#include "model/timeline/ParseEffectParams.h"

#include "model/timeline/clsEffectData.h"
#include "model/timeline/clsEffectParam.h"

namespace vantor {

namespace {

bool isBlank(QChar c)
{
    // U+3000 is the full-width space, so scripts typed with a Japanese input method split into
    // words as well.
    return c == QLatin1Char(' ') || c == QChar(0x3000) || c == QLatin1Char('\t') || c == QLatin1Char('\r')
        || c == QLatin1Char('\n');
}

class Scanner {
public:
    explicit Scanner(const QString &text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    bool startsWith(const char *s) const { return m_text.mid(m_pos, qsizetype(qstrlen(s))) == QLatin1String(s); }

    void skipBlanks()
    {
        while (!atEnd() && isBlank(m_text[m_pos]))
            ++m_pos;
    }

    // Blanks and comments up to the next word.
    void skipToWord()
    {
        for (;;) {
            skipBlanks();
            if (startsWith("//")) {
                lineComment();
            } else if (startsWith("/*")) {
                // An unclosed comment swallows the rest of the text, so the caller then finds the
                // end and stops.
                const qsizetype end = m_text.indexOf(QStringLiteral("*/"), m_pos + 2);
                m_pos = end < 0 ? m_text.size() : end + 2;
            } else {
                return;
            }
        }
    }

    // A word runs up to a blank, "=", ";" or a comment.
    QString word()
    {
        const qsizetype start = m_pos;
        while (!atEnd()) {
            const QChar c = m_text[m_pos];
            if (isBlank(c) || c == QLatin1Char('=') || c == QLatin1Char(';') || startsWith("//") || startsWith("/*"))
                break;
            ++m_pos;
        }
        return m_text.mid(start, m_pos - start);
    }

    // "= value ;" after the name; false when the declaration is malformed.
    bool value(QString &out)
    {
        // The first semicolon bounds the search, so "__a; __b = 1;" fails at __a instead of taking
        // the value of __b. The cursor moves only on success.
        const qsizetype semicolon = m_text.indexOf(QLatin1Char(';'), m_pos);
        if (semicolon < 0)
            return false;
        const qsizetype equals = m_text.indexOf(QLatin1Char('='), m_pos);
        if (equals < 0 || equals > semicolon)
            return false;
        out = m_text.mid(equals + 1, semicolon - equals - 1).trimmed();
        m_pos = semicolon + 1;
        return true;
    }

    // The text of a "//" comment, the cursor after its line end.
    QString lineComment()
    {
        const qsizetype start = m_pos + 2;
        qsizetype end = start;
        while (end < m_text.size() && m_text[end] != QLatin1Char('\r') && m_text[end] != QLatin1Char('\n'))
            ++end;
        const QString text = m_text.mid(start, end - start).trimmed();
        m_pos = end;
        // CR LF counts as one line end; a lone CR or LF is stepped over singly.
        if (startsWith("\r\n"))
            m_pos += 2;
        else if (!atEnd())
            ++m_pos;
        return text;
    }

    // The inside of a closed "/* */" comment; false (cursor kept) when unclosed.
    bool blockComment(QString &out)
    {
        const qsizetype end = m_text.indexOf(QStringLiteral("*/"), m_pos + 2);
        if (end < 0)
            return false;
        out = m_text.mid(m_pos + 2, end - m_pos - 2).trimmed();
        m_pos = end + 2;
        return true;
    }

private:
    // Held by reference: the text must outlive the scanner.
    const QString &m_text;
    qsizetype m_pos = 0;
};

// "Speed : NUM : 1:2" gives label "Speed", type 1 and items "1:2", as only the first two colons
// split. With one colon the items are emptied; with none, type and items keep what they had. An
// unknown type becomes 0.
void applyLabel(const QString &text, clsEffectParam &param)
{
    const qsizetype first = text.indexOf(QLatin1Char(':'));
    if (first < 0) {
        param.setName2(text);
        return;
    }
    param.setName2(text.left(first).trimmed());
    const qsizetype second = text.indexOf(QLatin1Char(':'), first + 1);
    QString type;
    if (second < 0) {
        type = text.mid(first + 1);
        param.setParamElement(QString());
    } else {
        type = text.mid(first + 1, second - first - 1);
        param.setParamElement(text.mid(second + 1).trimmed());
    }
    type = type.trimmed().toLower();
    param.setParamType(type == QLatin1String("cbo") ? 2 : type == QLatin1String("num") ? 1 : 0);
}

} // namespace

void ParseEffectParams(const QString &script, clsEffectData &effect)
{
    Scanner scan(script);
    for (;;) {
        scan.skipToWord();
        if (scan.atEnd())
            return;
        QString name = scan.word();
        if (name == QLatin1String("var")) {
            scan.skipBlanks();
            name = scan.word();
        }
        auto param = std::make_shared<clsEffectParam>();
        QString value;
        if (name.isEmpty() || !scan.value(value))
            return;
        param->setDefValue(value);
        param->setValue(value);
        // Blanks include line ends, so comments on the following lines still belong to this
        // declaration. Line comments are joined with nothing between them, while a later block
        // comment replaces the label of an earlier one.
        for (;;) {
            scan.skipBlanks();
            if (scan.startsWith("//")) {
                param->setComment(param->Comment() + scan.lineComment());
            } else if (scan.startsWith("/*")) {
                QString label;
                if (!scan.blockComment(label))
                    break;
                applyLabel(label, *param);
            } else {
                break;
            }
        }
        // Checked only now so that other variables are still read past, with their comments:
        // "__speed" is added as "speed", while "speed" or a bare "__" is dropped.
        if (name.size() > 2 && name.startsWith(QLatin1String("__"))) {
            param->setName(name.mid(2));
            effect.colPrm()->Add(param);
        }
    }
}

} // namespace vantor
