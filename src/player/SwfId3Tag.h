#pragma once
// The text frames of an MP3 file's ID3v2 tag (v2.2 to v2.4), as a movie's
// Sound object shows them: each T??? frame's text and each comment's, in the
// order the tag holds them. Every read is bounded by the tag's own size.
#include <QByteArray>
#include <QString>
#include <QVector>

namespace vantor {

class SwfId3Tag {
public:
    struct Frame {
        QString id;   // "TIT2", "COMM" (v2.2's three-letter ids as v2.3 names them)
        QString text; // a comment's text without its language and description
    };
    // Empty when the bytes do not start with a tag.
    static QVector<Frame> read(const QByteArray &file);
    // The size of the tag at the start of the bytes (header and footer too), or 0.
    static qsizetype size(const QByteArray &file);

private:
    static QString decodeText(int encoding, const QByteArray &bytes);
    static QString comment(const QByteArray &body);
};

} // namespace vantor
