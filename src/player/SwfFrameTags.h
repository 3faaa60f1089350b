#pragma once
// The control tags of a timeline, frame by frame. A frame of a movie file
// may keep its tags as the bytes they came in until the frame is first
// asked for: a long movie holds hundreds of thousands of placements, and
// the player shows a few frames of it long before the rest is wanted (a
// preview may be closed before). The movie's reader has checked every such
// tag once already (a placement walked over, SwfPlaceCheck; the others
// read), so reading it then reads it whole.
#include "player/SwfControlTag.h"
#include "swf/format/SWFBitReader.h"

#include <QByteArray>
#include <QSet>
#include <QVector>
#include <initializer_list>
#include <vector>

namespace vantor {


class SwfFrameTags {
public:
    using Tags = QVector<SwfControlTag>;

    // What frames hold that the action runner looks for.
    struct Contents {
        bool actions = false;   // frame or init actions, or clip actions on a placement
        QSet<quint16> placed;   // the characters placed
    };

    SwfFrameTags() = default;
    SwfFrameTags(std::initializer_list<Tags> frames);

    qsizetype size() const { return qsizetype(m_frames.size()); }
    bool isEmpty() const { return m_frames.empty(); }
    void resize(qsizetype n) { m_frames.resize(std::size_t(n)); }

    // Frame i's tags, read from its bytes when first asked for.
    const Tags &operator[](qsizetype i) const { return tagsOf(m_frames[std::size_t(i)]); }
    Tags &operator[](qsizetype i) { return tagsOf(m_frames[std::size_t(i)]); }
    // A copy of frame i's tags; none for a frame out of range.
    Tags value(qsizetype i) const { return i >= 0 && i < size() ? (*this)[i] : Tags(); }

    class const_iterator {
    public:
        const_iterator(const SwfFrameTags *frames, qsizetype i) : m_frames(frames), m_i(i) {}
        const Tags &operator*() const { return (*m_frames)[m_i]; }
        const_iterator &operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator!=(const const_iterator &o) const { return m_i != o.m_i; }

    private:
        const SwfFrameTags *m_frames;
        qsizetype m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Frame i keeps its tags as bytes: body[from, to) holds them among tags
    // of other kinds, count of them control tags, in a movie of the given
    // version. Every frame kept so shares the one body.
    void keepAsBytes(qsizetype i, const QByteArray &body, int version, qsizetype from, qsizetype to, qsizetype count);
    // Adds what tags kept as bytes hold, as the reader found it.
    void noteKept(const SwfControlTag &tag) { note(tag, m_keptContents); }
    // Adds what a placement kept as bytes holds (data[0, size), its body),
    // walked over without decoding it. False, noting nothing, for a tag the
    // walk cannot vouch for (any other kind, one with filters, a damaged
    // one): the caller reads that one whole.
    bool noteWalked(int code, const char *data, qsizetype size);
    // What every frame holds; a frame kept as bytes is not read for it.
    Contents contents() const;

    // A placement, removal, frame or init action tag of the given code read
    // into c; false (c as it was) for a tag of any other code.
    static bool readControlTag(int code, SWFBitReader &t, SwfControlTag &c);
    // Whether readControlTag reads tags of the code (placements, removals, actions).
    static bool isControlTag(int code);
    // The body of the tag r is at (r moves past it), its code into code.
    static SWFBitReader nextTag(SWFBitReader &r, int &code);

private:
    struct Frame {
        Tags tags;
        qsizetype from = 0, to = 0, count = 0;
        bool kept = false; // its tags are still body[from, to)
    };
    Tags &tagsOf(Frame &f) const
    {
        if (f.kept)
            read(f);
        return f.tags;
    }
    void read(Frame &f) const;
    static void note(const SwfControlTag &tag, Contents &contents);

    // Mutable: a frame's tags are read from its bytes on a reader's first look.
    mutable std::vector<Frame> m_frames;
    QByteArray m_body;
    int m_version = 0;
    Contents m_keptContents;
};

} // namespace vantor
