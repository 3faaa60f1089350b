#pragma once
// The ActionScript compiler the authoring module hands every script to.
#include <QByteArray>
#include <QString>

namespace vantor {

struct ActionCodeResult {
    bool ok = false;
    // On success the action records, without the closing end byte (empty for
    // a script of only comments); on failure the error text in CP932.
    QByteArray bytes;
    // The error text, three lines or more separated by LF:
    //   "Error:<message>", "Line <n>: '<source line>'", "Warning:<warnings>"
    QString errorText;
};

// source: the script's bytes as the front end sends them (LF line ends, an
// optional trailing NUL), UTF-8 for SWF 6 and later, CP932 below.
ActionCodeResult compileSWFActionCode(const QByteArray &source, int swfVersion);

// The same for a script already decoded.
ActionCodeResult compileActionScript(const QString &source, int swfVersion);

} // namespace vantor
