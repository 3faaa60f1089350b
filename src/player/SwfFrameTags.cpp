/*
 * Decodes the tags that change a timeline (placements, removals, actions) and puts that work off
 * for frames held as raw bytes. controlKindOf decides which codes count, for readControlTag and
 * isControlTag alike. keepAsBytes marks a frame with its byte range, noteKept or noteWalked
 * records what those bytes hold, and the first access to the frame runs read, which decodes the
 * range. contents joins those notes with the decoded frames' tags, so asking it decodes nothing.
 */
#include "player/SwfFrameTags.h"

#include "foundation/VantorError.h"
#include "player/SwfPlaceCheck.h"
#include "swf/format/SWFBitReader.h"
#include "swf/format/SWFPlaceFlag.h"
#include "swf/format/SWFStyleRecords.h"
#include "swf/format/SWFTagCode.h"

#include <optional>

namespace vantor {

namespace {

// A placement read into p, a fresh one (the frame's own tag: nothing is
// moved into it afterwards).
void readPlace(SWFBitReader &t, int code, SwfPlace &p)
{
    // The oldest form has no flags: a colour transform is there only if bytes are left after the
    // matrix.
    if (code == swftag::PlaceObject) {
        p.hasChar = p.hasMatrix = true;
        p.charId = t.u16();
        p.depth = t.u16();
        p.matrix = swfrec::transformOf(swfrecord::readMatrix(t));
        if (!t.atEnd()) {
            p.hasCx = true;
            p.cx = swfrec::readCxForm(t, false);
        }
        return;
    }
    using namespace placeflag;
    // The flags say which fields follow, always in the order read below, so one field skipped or
    // swapped shifts all the later ones. f2 stays 0 for PlaceObject2, which switches off every
    // branch that tests it.
    const quint8 f = t.u8();
    const quint8 f2 = code == swftag::PlaceObject3 ? t.u8() : 0;
    p.depth = t.u16();
    p.move = f & Move;
    p.hasChar = f & HasCharacter;
    p.hasMatrix = f & HasMatrix;
    p.hasCx = f & HasColorTransform;
    p.hasRatio = f & HasRatio;
    p.hasName = f & HasName;
    p.hasClipDepth = f & HasClipDepth;
    // Read only to get past it: the character id comes right behind.
    if ((f2 & HasClassName) || ((f2 & HasImage) && p.hasChar))
        t.string(); // class name
    if (p.hasChar)
        p.charId = t.u16();
    if (p.hasMatrix)
        p.matrix = swfrec::transformOf(swfrecord::readMatrix(t));
    if (p.hasCx)
        p.cx = swfrec::readCxForm(t, true);
    if (p.hasRatio)
        p.ratio = t.u16();
    if (p.hasName)
        p.name = t.string();
    if (p.hasClipDepth)
        p.clipDepth = t.u16();
    if (f2 & HasFilters) {
        p.hasFilters = true;
        p.filters = swfrec::readFilters(t);
    }
    if (f2 & HasBlendMode) {
        p.hasBlend = true;
        p.blendMode = t.u8();
    }
    if (f2 & HasCacheAsBitmap) {
        p.hasCacheAsBitmap = true;
        p.cacheAsBitmap = t.u8() != 0;
    }
    // From SWF 11: shown or hidden, and an opaque background. Both come
    // before the clip actions, which would be misread past them.
    if (f2 & HasVisible) {
        p.hasVisible = true;
        p.visible = t.u8() != 0;
    }
    if (f2 & HasBackground) {
        p.hasBackground = true;
        const quint32 r = t.u8(), g = t.u8(), b = t.u8(), a = t.u8();
        // Red lands in the top byte and alpha in the lowest: bytes 12 34 56 FF (hex) give
        // 0x123456FF.
        p.background = (r << 24) | (g << 16) | (b << 8) | a;
    }
    if (f & HasClipActions)
        p.clipActions = t.rest();
}

// What readControlTag reads a tag of the code as; none for a tag of any
// other code. The one list of the control tags' codes.
std::optional<SwfControlTag::Kind> controlKindOf(int code)
{
    switch (code) {
    case swftag::PlaceObject:
    case swftag::PlaceObject2:
    case swftag::PlaceObject3: return SwfControlTag::Place;
    case swftag::RemoveObject:
    case swftag::RemoveObject2: return SwfControlTag::Remove;
    case swftag::DoAction: return SwfControlTag::DoAction;
    case swftag::DoInitAction: return SwfControlTag::InitAction;
    default: return std::nullopt;
    }
}

} // namespace

SwfFrameTags::SwfFrameTags(std::initializer_list<Tags> frames)
{
    m_frames.reserve(frames.size());
    // kept stays false for these frames, so they never look into m_body.
    for (const Tags &t : frames)
        m_frames.push_back({t});
}

bool SwfFrameTags::isControlTag(int code) { return controlKindOf(code).has_value(); }

bool SwfFrameTags::readControlTag(int code, SWFBitReader &t, SwfControlTag &c)
{
    const std::optional<SwfControlTag::Kind> kind = controlKindOf(code);
    if (!kind)
        return false;
    // If the reader throws part way through a body, c is left half filled; read() drops such a tag
    // because it appends only after a true return.
    c.kind = *kind;
    switch (*kind) {
    case SwfControlTag::Place: readPlace(t, code, c.place); break;
    case SwfControlTag::Remove:
        if (code == swftag::RemoveObject)
            t.u16(); // its character: the depth alone says what goes
        c.depth = t.u16();
        break;
    case SwfControlTag::InitAction:
        c.spriteId = t.u16();
        [[fallthrough]];
    case SwfControlTag::DoAction: c.actions = t.rest(); break;
    case SwfControlTag::StartSound: break; // never one of these codes: a sound start is read with its sound
    }
    return true;
}

SWFBitReader SwfFrameTags::nextTag(SWFBitReader &r, int &code)
{
    const quint16 head = r.u16();
    // The low six bits hold a short length, the rest the code: 0x0686 is code 26 with 6 bytes.
    // With all six bits set, as in 0x06BF, the real length follows as 32 bits.
    code = head >> 6;
    qsizetype len = head & swftag::LongLength;
    if (len == swftag::LongLength)
        len = r.u32();
    return r.sub(len);
}

void SwfFrameTags::keepAsBytes(qsizetype i, const QByteArray &body, int version, qsizetype from, qsizetype to,
                               qsizetype count)
{
    // The first call's body and version stand for every frame, so later calls must give ranges
    // into that same body.
    if (m_body.isNull()) {
        m_body = body;
        m_version = version;
    }
    Frame &f = m_frames[std::size_t(i)];
    // read() appends, so tags decoded earlier have to go or they would show twice.
    f.tags.clear();
    f.from = from;
    f.to = to;
    f.count = count;
    f.kept = true;
}

void SwfFrameTags::read(Frame &f) const
{
    // Cleared before decoding, so a frame whose bytes fail is not decoded again, with its tags
    // appended twice, on the next access.
    f.kept = false;
    f.tags.reserve(f.count);
    // The bytes were checked once when the movie was loaded; a failure
    // here would keep the tags read before it.
    try {
        SWFBitReader r(m_body.constData() + f.from, f.to - f.from, m_version);
        while (!r.atEnd()) {
            int code = 0;
            SWFBitReader t = nextTag(r, code);
            // A new one for each tag: readPlace leaves absent fields alone, and a reused one would
            // carry over the last placement's.
            SwfControlTag c;
            if (readControlTag(code, t, c))
                f.tags.push_back(std::move(c));
        }
    } catch (const VantorError &) {
    }
}

bool SwfFrameTags::noteWalked(int code, const char *data, qsizetype size)
{
    if (code != swftag::PlaceObject && code != swftag::PlaceObject2 && code != swftag::PlaceObject3)
        return false;
    SwfPlaceCheck::Held held;
    if (!SwfPlaceCheck::walk(code, data, size, held))
        return false;
    // Noted only once the whole walk has passed, so a refused tag leaves no trace and can be noted
    // through noteKept instead.
    if (held.clipActions)
        m_keptContents.actions = true;
    if (held.hasChar)
        m_keptContents.placed.insert(held.charId);
    return true;
}

void SwfFrameTags::note(const SwfControlTag &tag, Contents &contents)
{
    if (tag.kind == SwfControlTag::DoAction || tag.kind == SwfControlTag::InitAction)
        contents.actions = true;
    if (tag.kind != SwfControlTag::Place)
        return;
    if (!tag.place.clipActions.isEmpty())
        contents.actions = true;
    if (tag.place.hasChar)
        contents.placed.insert(tag.place.charId);
}

SwfFrameTags::Contents SwfFrameTags::contents() const
{
    // A frame kept as bytes and decoded since is counted here and again below, which changes
    // nothing: the flag is only ever set and the set holds each character once.
    Contents c = m_keptContents;
    for (const Frame &f : m_frames)
        if (!f.kept)
            for (const SwfControlTag &tag : f.tags)
                note(tag, c);
    return c;
}

} // namespace vantor
