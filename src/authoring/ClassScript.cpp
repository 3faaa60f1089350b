/*
 * Rewrites script text before compilation, in two directions: initialisation blocks are cut out of
 * scripts, and class bodies are turned into such blocks. A shared member reader walks a class body
 * by position. The conversion uses it to emit code, the inheritance lookup to gather names, and
 * the two line functions to map errors back to the source. Two process-wide tables, null until
 * someone assigns them, supply base classes and linkage identifiers, so they must be filled before
 * a conversion that should see them.
 */
#include "authoring/ClassScript.h"

#include "authoring/ActionScriptScan.h"
#include "foundation/StringBuffer.h"
#include "foundation/VBConvert.h"
#include "model/library/clsPropertyClass.h"

#include <QRegularExpression>

namespace vantor {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Positions here are 1-based while QString is 0-based. Out of range gives a null character, so
// looking one character ahead needs no bounds check.
QChar at(const QString &text, int position)
{
    return position >= 1 && position <= text.size() ? text[position - 1] : QChar();
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// 1-based, inclusive range.
QString span(const QString &text, int from, int to)
{
    return text.mid(from - 1, to - from + 1);
}

// The next word at or after position, string literals stepped over as a
// whole; past the end when there is none.
int nextWord(const QString &text, int position)
{
    int p = SkipToWord(text, position);
    // Quotes are not punctuation, so SkipToWord stops at them. The loop is needed because one
    // literal may be followed directly by another.
    while (p <= text.size() && isQuote(at(text, p)))
        p = SkipToWord(text, SkipStringLiteral(text, p));
    return p;
}

int afterWord(const QString &text, int position)
{
    const int end = GetWordEnd(text, position);
    // Steps at least one character even if no word starts at position, otherwise the scanning
    // loops that call this could stand still.
    return end > position ? end : position + 1;
}

// The first occurrence of c at or after position outside comments.
int findOutsideComments(const QString &text, int position, QChar c)
{
    int p = position;
    while (p <= text.size()) {
        // SkipComment answers 0 when no comment starts here, so a non-zero result is both the test
        // and the place to go on from.
        if (const int after = SkipComment(text, p)) {
            p = after;
            continue;
        }
        if (at(text, p) == c)
            return p;
        ++p;
    }
    return 0;
}

// The order word on the directive's line: a whole number of 0 or more.
int32_t orderOf(const QString &script, int from, int lineEnd)
{
    // SkipToWord runs across line ends, so a word found at or after lineEnd belongs to the block's
    // body and is not the order.
    const int w = SkipToWord(script, from);
    if (w >= lineEnd)
        return -1;
    const QString word = script.mid(w - 1, GetWordEnd(script, w) - w);
    if (!vb::IsNumeric(word))
        return -1;
    // A word may pass as numeric and still fail to convert, for example when it is too large. That
    // counts as having no order rather than stopping the scan.
    try {
        const qint32 v = vb::CLng(word);
        return v >= 0 ? v : -1;
    } catch (const VantorError &) {
        return -1;
    }
}

} // namespace

std::shared_ptr<LinkageTable> &LinkageNamesByClass()
{
    // Returned by reference so that the caller can both create and reset the table. It starts out
    // null, which AppendRegisterClass takes as nothing to register.
    static std::shared_ptr<LinkageTable> table;
    return table;
}

QString EscapeActionScriptString(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Works character by character in one pass, so the backslashes it inserts are not escaped
    // again. A CR LF pair becomes the four characters \r\n.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '"': out += QStringLiteral("\\\""); break;
        case '\'': out += QStringLiteral("\\'"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        default: out += c;
        }
    }
    return out;
}

// Repeatedly finds an opening word, reads to its closing word, moves the text between them into
// bodies and closes the gap in script. With no block, the order is -1, the text is empty, and
// start and end keep the caller's values. If a later block is incomplete, the earlier ones have
// already been cut from script.
bool ExtractInitClip(QString &script, InitClipRecord &record)
{
    record.text.clear();
    record.order = -1;
    bool first = true;
    QString bodies;
    int p = 1;
    for (;;) {
        p = nextWord(script, p);
        if (p > script.size())
            break;
        if (script.mid(p - 1, 9).toLower() != QLatin1String("#initclip")) {
            p = afterWord(script, p);
            continue;
        }
        const int start = p;
        if (first)
            record.start = start;
        // The directive takes the rest of its line, so the body starts on the next one. A
        // directive whose line is ended by the end of the script is an error.
        int lineEnd = p + 9;
        while (lineEnd <= script.size() && at(script, lineEnd) != QLatin1Char('\r')
               && at(script, lineEnd) != QLatin1Char('\n'))
            ++lineEnd;
        if (lineEnd > script.size()) {
            record.text = QStringLiteral("改行 が必要です。");
            return false;
        }
        const int32_t order = orderOf(script, p + 9, lineEnd);
        const int bodyStart =
            lineEnd + (at(script, lineEnd) == QLatin1Char('\r') && at(script, lineEnd + 1) == QLatin1Char('\n') ? 2 : 1);
        int q = bodyStart;
        for (;;) {
            q = nextWord(script, q);
            if (q > script.size()) {
                record.text = QStringLiteral("#endinitclip が必要です。");
                return false;
            }
            if (script.mid(q - 1, 12) == QLatin1String("#endinitclip"))
                break;
            q = afterWord(script, q);
        }
        // The closing word has 12 characters, so its last one is at q + 11. In "#initclip", LF,
        // "x;", LF, "#endinitclip" the body starts at 11, q is 14 and end is 25; the body taken is
        // the 3 characters from 11 to 13.
        const int end = q + 11;
        bodies += script.mid(bodyStart - 1, q - bodyStart);
        // Nothing has been cut before the first block, so its start and end are valid positions in
        // the script as it was passed in.
        if (first) {
            record.end = end;
            record.order = order;
            first = false;
        }
        // mid counts from 0, so mid(end) begins with the character after the closing word. That
        // character now stands at start, which is why the scan resumes there.
        script = script.left(start - 1) + script.mid(end);
        p = start;
    }
    record.text = bodies;
    return true;
}

// Chooses by the member's first word: "var", "function", or anything else, which is read through
// its ";" as a variable. position moves on success and stays at the unread member on failure;
// UnreadClassMemberLine relies on this. member may be partly overwritten on failure.
bool ParseClassMember(const QString &body, int &position, ClassMemberRecord &member, const QString &shortClassName)
{
    const int p = nextWord(body, position);
    if (p > body.size())
        return false;
    const int wordEnd = GetWordEnd(body, p, QLatin1Char('='), QLatin1Char(';'));
    const QString word = body.mid(p - 1, wordEnd - p).toLower();
    int next = 0;
    if (word == QLatin1String("var")) {
        member.kind = QStringLiteral("var");
        member.name.clear();
        const int end = GetStatementEnd(body, wordEnd);
        const int name = SkipToWord(body, wordEnd);
        // GetStatementEnd answers length + 1 when there is no ";". The second test catches a "var"
        // without a name, where the word found lies beyond the statement.
        if (end > body.size() || name >= end)
            return false;
        member.text = span(body, name, end);
        next = end + 1;
    } else if (word == QLatin1String("function")) {
        const int nameStart = SkipToWord(body, wordEnd);
        const int nameEnd = GetWordEnd(body, nameStart, QLatin1Char('('));
        const QString name = body.mid(nameStart - 1, nameEnd - nameStart);
        const int open = SkipSpaceAndComment(body, nameEnd);
        if (at(body, open) != QLatin1Char('('))
            return false;
        const int close = findOutsideComments(body, open + 1, QLatin1Char(')'));
        if (close == 0)
            return false;
        const int brace = findOutsideComments(body, close + 1, QLatin1Char('{'));
        if (brace == 0)
            return false;
        const int end = GetBlockEnd(body, brace + 1);
        if (end == 0)
            return false;
        member.kind = name == shortClassName ? QStringLiteral("constructor") : QStringLiteral("function");
        member.name = name;
        // The text starts at "(" and leaves the name out, so the conversion can put its own
        // assignment and "=function" in front of it.
        member.text = span(body, open, end);
        next = end + 1;
    } else {
        const int end = GetStatementEnd(body, p);
        if (end > body.size())
            return false;
        member.kind = QStringLiteral("var");
        member.name.clear();
        member.text = span(body, p, end);
        next = end + 1;
    }
    if (member.kind == QLatin1String("var")) {
        // A variable without an initial value needs no code, so its text is emptied, yet it still
        // counts as read. "var x=1;" gives "x=1;", while "var x;" gives an empty text.
        const int eq = findOutsideComments(member.text, 1, QLatin1Char('='));
        if (eq == 0 || eq >= member.text.size())
            member.text.clear();
    }
    // Passing trailing blanks and comments takes position beyond the end after the last member,
    // which ends the callers' loops.
    position = SkipSpaceAndComment(body, next);
    return true;
}

void AppendRegisterClass(StringBuffer &buffer, const QString &className)
{
    const std::shared_ptr<LinkageTable> &table = LinkageNamesByClass();
    if (!table || !table->Contains(className))
        return;
    // The identifier goes inside a string literal and is escaped; the class name is written bare
    // because the script has to evaluate it to the constructor.
    for (const QString &id : table->Item(className))
        buffer.Append(QStringLiteral("Object.registerClass(\"") + EscapeActionScriptString(id) + QStringLiteral("\",")
                      + className + QStringLiteral(");") + kLineEnd);
}

namespace {
// What a class extending MovieClip inherits: the clip's properties, methods
// and event handlers, which a bare name in a method means.
constexpr const char *MovieClipMembers[] = {
    "_x", "_y", "_xscale", "_yscale", "_rotation", "_alpha", "_visible", "_width", "_height", "_name",
    "_currentframe", "_totalframes", "_framesloaded", "_droptarget", "_target", "_url", "_xmouse", "_ymouse",
    "_quality", "_highquality", "_focusrect", "_soundbuftime", "_lockroot", "enabled", "useHandCursor",
    "hitArea", "tabChildren", "tabEnabled", "tabIndex", "trackAsMenu", "focusEnabled", "menu", "filters",
    "blendMode", "cacheAsBitmap", "opaqueBackground", "scrollRect", "scale9Grid", "transform",
    "attachMovie", "createEmptyMovieClip", "createTextField", "duplicateMovieClip", "getBounds",
    "getBytesLoaded", "getBytesTotal", "getDepth", "getInstanceAtDepth", "getNextHighestDepth", "getRect",
    "getSWFVersion", "getTextSnapshot", "getURL", "globalToLocal", "gotoAndPlay", "gotoAndStop", "hitTest",
    "loadMovie", "loadVariables", "localToGlobal", "nextFrame", "play", "prevFrame", "removeMovieClip",
    "setMask", "startDrag", "stop", "stopDrag", "swapDepths", "unloadMovie", "attachAudio", "attachBitmap",
    "beginFill", "beginGradientFill", "beginBitmapFill", "clear", "curveTo", "endFill", "lineStyle",
    "lineGradientStyle", "lineTo", "moveTo", "onData", "onDragOut", "onDragOver", "onEnterFrame",
    "onKeyDown", "onKeyUp", "onKillFocus", "onLoad", "onMouseDown", "onMouseMove", "onMouseUp", "onPress",
    "onRelease", "onReleaseOutside", "onRollOut", "onRollOver", "onSetFocus", "onUnload",
};

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The name a member declares, read from its text as written: the modifiers
// and "var" or "function" passed over. A static member belongs to the class,
// not to this: none.
QString declaredName(QString text)
{
    // The dot has to match line ends for block comments that span lines. The line comment branch
    // excludes LF explicitly, so it still stops at its own line.
    static const QRegularExpression comments(QStringLiteral("/\\*.*?\\*/|//[^\\n]*"),
                                             QRegularExpression::DotMatchesEverythingOption);
    text.remove(comments);
    qsizetype at = 0;
    // Takes one word per pass. "private var count=0;" passes over "private" and "var" and answers
    // "count"; "public static function f" answers nothing as soon as "static" is met.
    for (;;) {
        while (at < text.size() && !isNameChar(text[at]))
            ++at;
        qsizetype end = at;
        while (end < text.size() && isNameChar(text[end]))
            ++end;
        const QString word = text.mid(at, end - at);
        if (word.isEmpty() || word == QLatin1String("static"))
            return QString();
        static const QStringList skipped{QStringLiteral("public"), QStringLiteral("private"),
                                         QStringLiteral("var"), QStringLiteral("function")};
        if (!skipped.contains(word))
            return word;
        at = end;
    }
}

// The names the members of a class body declare, in order.
QStringList declaredMembers(const QString &body, const QString &shortClassName)
{
    QStringList names;
    int position = 1;
    ClassMemberRecord member;
    // from keeps the place where the member began, since ParseClassMember moves position past it.
    // The name is read from that stretch of the body because member.name is left empty for
    // variables.
    for (int from = position; position <= body.size() && ParseClassMember(body, position, member, shortClassName);
         from = position) {
        if (member.kind != QLatin1String("constructor"))
            if (const QString name = declaredName(body.mid(from - 1, position - from)); !name.isEmpty())
                names << name;
    }
    return names;
}

QString afterDot(const QString &name)
{
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

// What a class inherits through its chain of base classes: MovieClip's
// members, and those of the movie's own classes the chain passes.
QStringList inheritedMembers(QString base)
{
    QStringList names;
    QStringList seen;
    const std::shared_ptr<ClassTable> &classes = ClassesByName();
    // seen ends the walk if classes extend each other in a circle. The walk also ends at
    // MovieClip, whose names come from the fixed list, and at a class the table does not hold.
    while (!base.isEmpty() && !seen.contains(base)) {
        seen << base;
        if (afterDot(base) == QLatin1String("MovieClip")) {
            for (const char *m : MovieClipMembers)
                names << QString::fromLatin1(m);
            break;
        }
        if (!classes || !classes->Contains(base))
            break;
        const ClassRecord &record = classes->Item(base);
        names << declaredMembers(record.body, afterDot(base));
        base = record.extends;
    }
    return names;
}
} // namespace

// Same arrangement as LinkageNamesByClass. While it is null, inheritedMembers knows no base class
// but MovieClip.
std::shared_ptr<ClassTable> &ClassesByName()
{
    static std::shared_ptr<ClassTable> table;
    return table;
}

// Members may stand in any order in the body, but the constructor must be assigned first:
// assigning it later would replace the function object whose prototype already holds the methods.
// Three buffers therefore collect the constructor, the prototype code and the initial values, and
// are joined in that order at the end.
QString ConvertClassToInitClip(const QString &body, const clsPropertyClass &definition)
{
    const QString name = definition.className();
    const QString base = definition.Extends();
    StringBuffer main, prototype, variables;
    // The test wraps the whole block, so running it again does not define an existing class a
    // second time.
    main.Append(QStringLiteral("#initclip") + kLineEnd + QStringLiteral("if(!") + name + QStringLiteral("){") + kLineEnd);
    const QStringList parts = name.split(QLatin1Char('.'));
    QString path = parts.value(0);
    // Creates the enclosing objects from the outside in. For a.b.C it tests and creates a, then
    // a.b; the last part is left to the constructor assignment.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        main.Append(QStringLiteral("if(!") + path + QStringLiteral("){") + kLineEnd + QStringLiteral("_global.") + path
                    + QStringLiteral(" = new Object();") + kLineEnd + QStringLiteral("}") + kLineEnd);
        path += QLatin1Char('.') + parts[i];
    }
    if (!base.isEmpty())
        prototype.Append(QStringLiteral("_global.") + name + QStringLiteral(".prototype.__proto__=") + base
                         + QStringLiteral(".prototype;") + kLineEnd + QStringLiteral("_global.") + name
                         + QStringLiteral(".prototype.__constructor__=") + base + QStringLiteral(";") + kLineEnd);
    // Goes into the prototype buffer because registration needs the constructor, which the main
    // buffer has assigned by then.
    AppendRegisterClass(prototype, name);
    prototype.Append(QStringLiteral("var v1=_global.") + name + QStringLiteral(".prototype;") + kLineEnd);
    // As the first line of the variables buffer it runs after the methods are in place and before
    // the initial values, so it acts on the methods and not on the variables.
    variables.Append(QStringLiteral("ASSetPropFlags(v1,null,1);") + kLineEnd);

    bool hasConstructor = false;
    int position = 1;
    ClassMemberRecord member;
    // Nearest base class first, the class's own names last; a name that is overridden is listed
    // once.
    QStringList members = inheritedMembers(base) + declaredMembers(body, definition.classNameEx());
    members.removeDuplicates();
    while (position <= body.size() && ParseClassMember(body, position, member, definition.classNameEx())) {
        if (member.kind == QLatin1String("constructor")) {
            main.Append(QStringLiteral("_global.") + name + QStringLiteral("=function") + member.text
                        + QStringLiteral(";") + kLineEnd);
            hasConstructor = true;
        } else if (member.kind == QLatin1String("function")) {
            prototype.Append(QStringLiteral("v1.") + member.name + QStringLiteral("=function") + member.text
                             + QStringLiteral(";") + kLineEnd);
        } else if (!member.text.isEmpty()) {
            // A variable's text already ends with its ";", so none is added: "x=1;" becomes
            // "v1.x=1;".
            variables.Append(QStringLiteral("v1.") + member.text + kLineEnd);
        }
    }
    // The prototype lines need a constructor function to exist. With a base class the generated
    // one calls super(), otherwise the base constructor would not run for new objects.
    if (!hasConstructor) {
        if (base.isEmpty())
            main.Append(QStringLiteral("_global.") + name + QStringLiteral("=function(){};") + kLineEnd);
        else
            main.Append(QStringLiteral("_global.") + name + QStringLiteral("=function(){") + kLineEnd
                        + QStringLiteral("super();") + kLineEnd + QStringLiteral("};") + kLineEnd);
    }
    main.Append(prototype.Text());
    main.Append(variables.Text());
    // The compiler makes these bare names in the methods members of this; the
    // line comes last so the lines above keep their numbers.
    if (!members.isEmpty())
        main.Append(QStringLiteral("#classmembers ") + members.join(QLatin1Char(' ')) + kLineEnd);
    main.Append(QStringLiteral("}") + kLineEnd + QStringLiteral("#endinitclip"));
    return main.Text();
}

namespace {

// Line breaks in text[from, to) (0-based), CR LF counted once.
int breaksIn(const QString &text, qsizetype from, qsizetype to)
{
    int n = 0;
    // A CR is counted only when no LF follows it, and the pair is then counted at its LF. If the
    // range ends between the two, that break is not yet included.
    for (qsizetype k = qMax<qsizetype>(0, from); k < to && k < text.size(); ++k)
        if (text[k] == QLatin1Char('\n') || (text[k] == QLatin1Char('\r') && (k + 1 >= text.size() || text[k + 1] != QLatin1Char('\n'))))
            ++n;
    return n;
}

// What the conversion writes in front of a member's text.
QString convertedPrefix(const ClassMemberRecord &member, const QString &className)
{
    // These strings have to equal what ConvertClassToInitClip writes, because ClassBodyLine
    // searches for them; change both together.
    if (member.kind == QLatin1String("constructor"))
        return QStringLiteral("_global.") + className + QStringLiteral("=function");
    if (member.kind == QLatin1String("function"))
        return QStringLiteral("v1.") + member.name + QStringLiteral("=function");
    return QStringLiteral("v1.");
}

} // namespace

int ClassBodyLine(const QString &body, const clsPropertyClass &definition, int convertedLine)
{
    const QString converted = ConvertClassToInitClip(body, definition);
    int position = 1;
    ClassMemberRecord member;
    while (position <= body.size()) {
        const int before = position;
        if (!ParseClassMember(body, position, member, definition.classNameEx()))
            break;
        // A variable without a value has no converted line, and its bare prefix "v1." would match
        // some other member's line.
        if (member.text.isEmpty())
            continue;
        // Starting at the member's own position avoids finding the same text in an earlier member.
        const qsizetype inBody = body.indexOf(member.text, before - 1);
        const QString prefix = convertedPrefix(member, definition.className());
        const qsizetype inConverted = converted.indexOf(prefix + member.text);
        if (inBody < 0 || inConverted < 0)
            continue;
        const int first = 1 + breaksIn(converted, 0, inConverted + prefix.size());
        const int last = first + breaksIn(member.text, 0, member.text.size());
        if (convertedLine >= first && convertedLine <= last)
            return 1 + breaksIn(body, 0, inBody) + (convertedLine - first);
    }
    return 0;
}

int UnreadClassMemberLine(const QString &body, const clsPropertyClass &definition)
{
    int position = 1;
    ClassMemberRecord member;
    while (position <= body.size() && ParseClassMember(body, position, member, definition.classNameEx())) {
    }
    const int left = position <= body.size() ? nextWord(body, position) : position;
    return left <= body.size() ? 1 + breaksIn(body, 0, left - 1) : 0;
}

} // namespace vantor
