#pragma once
// The HTML page written beside an authored movie and for the browser
// preview: the program folder's "template.txt" with its placeholders
// ("<<WIDTH>>", "<<P_PLAY>>", "<<H_ANCHOR>>" ...) replaced from the [HTML]
// page options. Every value put into the page is escaped for HTML, and the
// option values are held to the sets the page-options dialog offers, since
// app.ini and project files can hold anything.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace vantor {

struct HtmlPageOptions {
    QString SizeUnit;      // "", "pixel" or "percent"; any other unit is read as ""
    qint32 WIDTH = 0;
    qint32 HEIGHT = 0;
    QString align;         // "", "left", "right", "top", "bottom"
    QString quality = QStringLiteral("high");
    bool play = true;
    bool loop = true;
    bool menu = false;
    QString scale;         // "", "noborder", "exactfit", "noscale"
    QString salign;        // "", "L", "R", "T", "B", "TL", "TR", "BL", "BR"
    QString wmode;         // "", "opaque", "transparent"
    bool NamedAnchors = true;

    // The [HTML] keys of app.ini, each checked against its value set.
    static HtmlPageOptions FromSettings();
    // A value outside its set gives the option's default (the unit is kept:
    // an unknown unit leaves the size placeholders, as the page always did).
    HtmlPageOptions checked() const;
};

// Replaces the placeholders of text in place. fileName is the movie's file
// name without folder; anchors is the authoring run's anchor list (each
// label followed by a tab), swfVersion the project's target version.
void FillHTMLTemplate(QString &text, const QString &fileName, qint32 width, qint32 height, const QString &anchors,
                      qint32 swfVersion, const HtmlPageOptions &options);

// "&", "<", ">", '"' and "'" as character references; other text unchanged.
QString EscapeHtml(const QString &text);

// The program folder's "template.txt" read in the ANSI code page; none when
// it cannot be read.
std::optional<QString> ReadHtmlTemplate();

} // namespace vantor
