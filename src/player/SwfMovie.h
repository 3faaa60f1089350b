#pragma once
// A parsed movie: the header, the dictionary of characters and the root
// timeline. A damaged record in any tag but a sound or video one refuses
// the whole file with a reason; a damaged sound or video tag is skipped and
// noted in warnings. A file that ends between two tags before its End tag
// is kept with the frames that arrived (the root's framesArrived).
#include "player/SwfCharacter.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace vantor {

class SwfMovie {
public:
    // Largest uncompressed movie we accept.
    static constexpr qsizetype MaxMovieBytes = 256LL * 1024 * 1024;
    // Frames a sprite may have (as many as a movie's header can say).
    static constexpr int MaxSpriteFrames = 65535;

    // Parses a whole file. Returns null and sets *error for a file we refuse.
    // previous: a movie parsed before (the canvas's last frame); each shape
    // this one defines by the very bytes, id and version previous did is
    // previous's character, shared, not read again.
    static std::shared_ptr<SwfMovie> parse(const QByteArray &file, QString *error = nullptr,
                                           const SwfMovie *previous = nullptr);
    static std::shared_ptr<SwfMovie> load(const QString &path, QString *error = nullptr);
    // A picture loaded into a clip (a GIF, JPEG or PNG file) as a movie of
    // one frame showing it at the clip's origin, one twentieth of a twip per pixel.
    static std::shared_ptr<SwfMovie> fromImage(const QImage &image, int version);

    int version = 0;
    bool compressed = false;
    QRectF frameRect; // twips
    double frameRate = 12;
    QColor background; // invalid unless the movie sets one
    SwfTimeline root;
    QStringList warnings; // tags skipped as damaged
    QHash<QString, quint16> exports; // ExportAssets: linkage name (lower case) -> character
    bool hasSounds = false; // any DefineSound or sound stream
    QString url; // its address as scripts see it (_url), set by whoever loads it
    qint64 fileBytes = 0; // the size of its file, for the loader's progress
    qint64 declaredBytes = 0; // the length its header gives (uncompressed), as getBytesTotal answers

    const SwfCharacter *character(quint16 id) const;
    // An embedded font by its name (case-blind), the one of that style
    // first; null when the movie has none of that name.
    const SwfFontChar *fontNamed(const QString &name, bool bold, bool italic) const;
    template <class T> const T *characterAs(quint16 id, SwfCharacter::Kind k) const
    {
        const SwfCharacter *c = character(id);
        return c && c->kind == k ? static_cast<const T *>(c) : nullptr;
    }

private:
    // r reads body from bodyStart on.
    void parseBody(SWFBitReader &r, const QByteArray &body, qsizetype bodyStart);
    // The tags of the root (body: the bytes r reads from bodyStart on, which
    // its frames may keep) or of a sprite (body null).
    void parseTags(SWFBitReader &r, SwfTimeline &timeline, const QByteArray *body, qsizetype bodyStart = 0);
    void defineTag(int code, SWFBitReader &t);
    // One reader per family of character tags.
    void defineShape(int code, SWFBitReader &t);
    void defineMorphShape(int code, SWFBitReader &t);
    void defineJpegSharedTables(SWFBitReader &t);
    void defineJpegOwnTables(int code, SWFBitReader &t);
    void defineLossless(int code, SWFBitReader &t);
    void defineGlyphFont(SWFBitReader &t);
    void defineFontInfo(int code, SWFBitReader &t);
    void defineFont2(int code, SWFBitReader &t);
    void defineText(int code, SWFBitReader &t);
    void defineEditText(SWFBitReader &t);
    void defineButton(int code, SWFBitReader &t);
    void defineButtonCxform(SWFBitReader &t);
    void defineScalingGrid(SWFBitReader &t);
    void defineTextSettings(SWFBitReader &t);
    // Sound and video tags; false for other codes. A damaged one is skipped with a warning.
    bool parseMediaTag(int code, SWFBitReader &t, SwfTimeline &timeline, int frame);
    void add(std::shared_ptr<SwfCharacter> c);

    // Where the shape of an id was defined: its tag code and the bytes after
    // its id, inside m_body.
    struct ShapeTag {
        int code = 0;
        const char *bytes = nullptr;
        qsizetype size = 0;
    };
    // The shape previous defined of these bytes, or null.
    std::shared_ptr<SwfCharacter> previousShape(quint16 id, int code, const char *bytes, qsizetype size) const;

    // The character of an id, null for none.
    SwfCharacter *entry(quint16 id) const { return id < m_dict.size() ? m_dict[id].get() : nullptr; }

    // The characters by id, and where each shape was defined (code 0: none):
    // rows indexed by the id, which is at most 65535, rather than tables
    // looked up by it. The canvas reads a movie of hundreds of characters
    // for every step along the timeline, and the player asks for a
    // character at every placement.
    std::vector<std::shared_ptr<SwfCharacter>> m_dict;
    QByteArray m_jpegTables;
    QByteArray m_body; // the bytes the tags were read from, kept for m_shapeTags
    std::vector<ShapeTag> m_shapeTags;
    const SwfMovie *m_previous = nullptr; // while parsing only
};

} // namespace vantor
