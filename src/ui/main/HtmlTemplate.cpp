/*
 * Builds an HTML page by replacing placeholders in a template text. ReadHtmlTemplate loads the
 * text and FillHTMLTemplate rewrites it in place, using an HtmlPageOptions that FromSettings can
 * supply. The options pass through checked() before they are written, so the unit tests in the
 * fill step meet only the stored spellings. Where an option is left out, its placeholder is
 * removed together with the line break or space that follows it.
 */
#include "ui/main/HtmlTemplate.h"
#include "platform/RegularFile.h"

#include "foundation/AppFolder.h"
#include "foundation/SettingsStore.h"
#include "platform/codepage.h"

#include <QFile>
#include <QStringList>

namespace vantor {

namespace {
const QString CrLf = QStringLiteral("\r\n");
constexpr qint32 FirstAnchorVersion = 6;

// The stored form of value when it is in the set (compared ignoring case),
// else the fallback.
QString inSet(const QString &value, const QStringList &set, const QString &fallback)
{
    // Returning the entry rather than value settles the letter case: "PIXEL" comes back as
    // "pixel", which the exact comparisons in FillHTMLTemplate rely on.
    for (const QString &entry : set)
        if (entry.compare(value, Qt::CaseInsensitive) == 0)
            return entry;
    return fallback;
}

// An on/off option: off writes its "false" texts, on removes the placeholders.
void replaceSwitch(QString &text, bool on, const QString &name)
{
    // One option has two placeholders: for "play" they are P_PLAY, filled with a PARAM element,
    // and E_PLAY, filled with an attribute.
    const QString p = QStringLiteral("<<P_%1>>").arg(name.toUpper());
    const QString e = QStringLiteral("<<E_%1>>").arg(name.toUpper());
    if (on) {
        // The line break goes with the placeholder so that no blank line stays behind; the
        // template needs CR LF line ends for this to match.
        text.replace(p + CrLf, QString());
        text.replace(e + QLatin1Char(' '), QString());
    } else {
        text.replace(p, QStringLiteral("<PARAM NAME=\"%1\" VALUE=\"false\">").arg(name));
        text.replace(e, QStringLiteral("%1=\"false\"").arg(name));
    }
}

// A text option: empty removes the placeholders, else the parameter is written.
void replaceValue(QString &text, const QString &value, const QString &name)
{
    const QString p = QStringLiteral("<<P_%1>>").arg(name.toUpper());
    const QString e = QStringLiteral("<<E_%1>>").arg(name.toUpper());
    if (value.isEmpty()) {
        text.replace(p + CrLf, QString());
        text.replace(e + QLatin1Char(' '), QString());
    } else {
        const QString v = EscapeHtml(value);
        // Passing both arguments in one arg call keeps a percent sequence inside the value from
        // being taken as a place marker.
        text.replace(p, QStringLiteral("<PARAM NAME=\"%1\" VALUE=\"%2\">").arg(name, v));
        text.replace(e, QStringLiteral("%1=\"%2\"").arg(name, v));
    }
}

// A label as the NAME of an anchor: as it stands when it needs no quoting,
// else quoted, so no label can add attributes of its own.
QString anchorName(const QString &label)
{
    // One character from this list is enough to quote the whole label: top stays as it is, while
    // my page becomes "my page".
    for (const QChar c : label)
        if (c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('=') ||
            c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('`') || c == QLatin1Char('&'))
            return QLatin1Char('"') + EscapeHtml(label) + QLatin1Char('"');
    return label;
}

QString fileTitle(const QString &fileName)
{
    // Cuts at the last dot only: intro.v2.swf gives intro.v2, and a name without a dot is returned
    // whole.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}
} // namespace

QString EscapeHtml(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Each source character is looked at once, so the ampersands written here are not escaped
        // again; a reference already present in the input does get its ampersand escaped.
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

HtmlPageOptions HtmlPageOptions::FromSettings()
{
    HtmlPageOptions o;
    o.SizeUnit = GetHTMLSizeUnit();
    o.WIDTH = GetHTMLWidth();
    o.HEIGHT = GetHTMLHeight();
    o.align = GetHTMLAlign();
    o.quality = GetHTMLQuality();
    o.play = GetHTMLPlay();
    o.loop = GetHTMLLoop();
    o.menu = GetHTMLMenu();
    o.scale = GetHTMLScale();
    o.salign = GetHTMLSAlign();
    o.wmode = GetHTMLWMode();
    o.NamedAnchors = GetHTMLNamedAnchors();
    return o.checked();
}

HtmlPageOptions HtmlPageOptions::checked() const
{
    // Starting from a copy carries WIDTH, HEIGHT and the switches over unchanged; only the text
    // options and the unit are tested.
    HtmlPageOptions o = *this;
    const QString none;
    o.align = inSet(align, {none, QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("top"),
                            QStringLiteral("bottom")}, none);
    // The empty text is not in this set, so an empty quality turns into "high", unlike the other
    // options here, which may stay empty.
    o.quality = inSet(quality, {QStringLiteral("low"), QStringLiteral("medium"), QStringLiteral("high"),
                                QStringLiteral("best"), QStringLiteral("autolow"), QStringLiteral("autohigh")},
                      QStringLiteral("high"));
    o.scale = inSet(scale, {none, QStringLiteral("noborder"), QStringLiteral("exactfit"), QStringLiteral("noscale")},
                    none);
    o.salign = inSet(salign, {none, QStringLiteral("L"), QStringLiteral("R"), QStringLiteral("T"), QStringLiteral("B"),
                              QStringLiteral("TL"), QStringLiteral("TR"), QStringLiteral("BL"), QStringLiteral("BR")},
                     none);
    o.wmode = inSet(wmode, {none, QStringLiteral("opaque"), QStringLiteral("transparent")}, none);
    // A unit the page cannot size by would leave its placeholders in the page.
    o.SizeUnit = inSet(SizeUnit, {none, QStringLiteral("pixel"), QStringLiteral("percent")}, none);
    return o;
}

void FillHTMLTemplate(QString &text, const QString &fileName, qint32 width, qint32 height, const QString &anchors,
                      qint32 swfVersion, const HtmlPageOptions &given)
{
    // Checked here as well because the caller may have filled the options by hand; checking twice
    // gives the same result.
    const HtmlPageOptions o = given.checked();
    text.replace(QStringLiteral("<<VERSION>>"), QString::number(swfVersion) + QStringLiteral(",0,0,0"));
    // Without a unit the page takes the width and height passed in; with one, the option's own
    // numbers are used instead, so 80 under percent is written as 80%.
    if (o.SizeUnit.isEmpty()) {
        text.replace(QStringLiteral("<<WIDTH>>"), QString::number(width));
        text.replace(QStringLiteral("<<HEIGHT>>"), QString::number(height));
    } else if (o.SizeUnit == QLatin1String("pixel")) {
        text.replace(QStringLiteral("<<WIDTH>>"), QString::number(o.WIDTH));
        text.replace(QStringLiteral("<<HEIGHT>>"), QString::number(o.HEIGHT));
    } else if (o.SizeUnit == QLatin1String("percent")) {
        text.replace(QStringLiteral("<<WIDTH>>"), QString::number(o.WIDTH) + QLatin1Char('%'));
        text.replace(QStringLiteral("<<HEIGHT>>"), QString::number(o.HEIGHT) + QLatin1Char('%'));
    }
    text.replace(QStringLiteral("<<ALIGN>>"), EscapeHtml(o.align));
    text.replace(QStringLiteral("<<QUALITY>>"), EscapeHtml(o.quality));
    replaceSwitch(text, o.play, QStringLiteral("play"));
    replaceSwitch(text, o.loop, QStringLiteral("loop"));
    replaceSwitch(text, o.menu, QStringLiteral("menu"));
    replaceValue(text, o.scale, QStringLiteral("scale"));
    replaceValue(text, o.salign, QStringLiteral("salign"));
    replaceValue(text, o.wmode, QStringLiteral("wmode"));
    // Escaping turns each opening bracket into a reference, so a file name cannot bring in a
    // placeholder that the replacements below would act on.
    text.replace(QStringLiteral("<<FILENAME>>"), EscapeHtml(fileName));
    text.replace(QStringLiteral("<<ID>>"), EscapeHtml(fileTitle(fileName)));

    if (swfVersion >= FirstAnchorVersion && o.NamedAnchors && !anchors.isEmpty()) {
        const QStringList head = {QStringLiteral("<script language=\"JavaScript\">"),
                                  QStringLiteral("function flashGetHref() { return location.href; }"),
                                  QStringLiteral("function flashPutHref(href) { location.href = href; }"),
                                  QStringLiteral("function flashGetTitle() { return document.title; }"),
                                  QStringLiteral("function flashPutTitle(title) { document.title = title; }"),
                                  QStringLiteral("</script>")};
        text.replace(QStringLiteral("<<H_ANCHOR>>"), head.join(CrLf));
        QStringList lines;
        // Each label ends with a tab, so the split gives an empty last part; skipping empty parts
        // drops it and avoids an anchor without a name.
        for (const QString &label : anchors.split(QLatin1Char('\t'), Qt::SkipEmptyParts))
            lines << QStringLiteral("<A NAME=") + anchorName(label) + QStringLiteral("></A>");
        text.replace(QStringLiteral("<<B_ANCHOR>>"), lines.join(CrLf));
    } else {
        text.replace(QStringLiteral("<<H_ANCHOR>>") + CrLf, QString());
        text.replace(QStringLiteral("<<B_ANCHOR>>") + CrLf, QString());
    }
}

std::optional<QString> ReadHtmlTemplate()
{
    const FileBytes file = readRegularFile(programFolder() + QStringLiteral("/template.txt"), kMaxOwnTextFileBytes);
    // Decoding waits until the read is known to have succeeded, so a failed read gives no value
    // rather than an empty page.
    if (!file.ok())
        return std::nullopt;
    return codepage::fromAnsi(file.bytes);
}

} // namespace vantor
