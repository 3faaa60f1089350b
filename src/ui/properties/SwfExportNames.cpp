#include "ui/properties/SwfExportNames.h"

#include "foundation/Paths.h"
#include "foundation/VantorError.h"
#include "swf/SWFReader.h"
#include "swf/format/SWFTagCode.h"

namespace vantor {

namespace {
// The reader's own errors carry no description; the user is told what
// they mean here.
const QString CutShortText = QStringLiteral("SWFデータが途中で終わっています。");

QString readerErrorText(const VantorError &e)
{
    const QString description = e.description().isEmpty() ? CutShortText : e.description();
    return QLatin1Char('[') + e.source() + QStringLiteral("] ") + description;
}
} // namespace

bool ReadSwfExportNames(const QByteArray &file, QStringList &names, QString *readError)
{
    if (readError)
        readError->clear();
    SWFReader reader;
    SWFHeader header;
    try {
        header = reader.LoadMovie(file);
    } catch (const VantorError &) {
        return false;
    }
    try {
        while (!reader.atEnd()) {
            int code = 0, length = 0;
            reader.ReadTagHeader(code, length);
            if (code == swftag::End)
                break;
            const qint64 bodyStart = reader.BytePos;
            const qint64 bodyEnd = bodyStart + qint64(length);
            // A body that runs past the file ends the list.
            if (length < 0 || bodyEnd > reader.size())
                break;
            if (code == swftag::ExportAssets) {
                // The body alone, so that a name without its ending zero
                // cannot read on into the next tags.
                SWFReader body(reader.buffer().mid(qsizetype(bodyStart), qsizetype(length)));
                QStringList found;
                try {
                    body.ReadExportNames(header.Version, found);
                } catch (const VantorError &e) {
                    names += found;
                    if (readError)
                        *readError = readerErrorText(e);
                    break;
                }
                names += found;
            }
            if (bodyEnd <= bodyStart && length != 0)
                break;
            reader.BytePos = int(bodyEnd);
        }
    } catch (const VantorError &e) {
        // A tag header cut short: the names before it stand.
        if (readError)
            *readError = readerErrorText(e);
    }
    return true;
}

QString LinkSymbolURL(const QString &folder, const QString &chosenPath)
{
    const QString relative = MakeRelativePath(folder, chosenPath);
    QString url = relative;
    url.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only a path made relative loses a leading "/"; a full path keeps
    // its root.
    if (relative != chosenPath && url.startsWith(QLatin1Char('/')))
        url.remove(0, 1);
    return url;
}

} // namespace vantor
