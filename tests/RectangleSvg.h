#pragma once
// An SVG file of one filled rectangle, for a project read back from its file
// (the reader loads vector symbols from their files again): the window tests'
// canvas projects and the guide's sample project alike.
#include "foundation/AppFolder.h"

#include <QFile>
#include <QString>

namespace vantor::testing {

// Writes folder/name, a w x h rectangle of fill (corners rounded by
// cornerRadius where it is given), and answers its stored path.
inline QString writeRectangleSvg(const QString &folder, const QString &name, int w, int h, const char *fill,
                                 int cornerRadius = 0)
{
    const QString path = folder + QLatin1Char('/') + name;
    const QString corners = cornerRadius ? QStringLiteral(" rx=\"%1\"").arg(cornerRadius) : QString();
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                               "<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\"%3 fill=\"%4\"/></svg>")
                    .arg(w)
                    .arg(h)
                    .arg(corners, QString::fromLatin1(fill))
                    .toUtf8());
    return toStoredPath(path);
}

} // namespace vantor::testing
