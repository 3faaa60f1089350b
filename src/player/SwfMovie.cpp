#include "player/SwfMovie.h"

#include "foundation/VantorError.h"
#include "platform/RegularFile.h"
#include "platform/codepage.h"
#include "player/SwfBitmapDecoder.h"
#include "player/SwfInflate.h"
#include "player/SwfShapeCache.h"
#include "swf/format/SWFStyleRecords.h"
#include "swf/format/SWFTagCode.h"

#include <QFile>

namespace vantor {

namespace {

// Each timeline (the root and every sprite) reads at most this many tags, so
// that a hostile file cannot make us loop or allocate for long; a sprite's
// frames are bounded by MaxSpriteFrames.
constexpr int MaxTags = 4 * 1024 * 1024;

QString errorText(const QString &why)
{
    return QStringLiteral("The movie cannot be read: %1").arg(why);
}

// Codes of movies before version 6 are in the ANSI code page.
quint16 toUnicode(quint16 code, int version)
{
    if (version >= 6 || code < 0x80)
        return code;
    QByteArray b;
    if (code > 0xff)
        b.append(char(code >> 8));
    b.append(char(code & 0xff));
    const QString s = codepage::fromAnsi(b);
    return s.size() == 1 ? s.at(0).unicode() : code;
}

} // namespace

std::shared_ptr<SwfMovie> SwfMovie::load(const QString &path, QString *error)
{
    const FileBytes file = readRegularFile(path, MaxMovieBytes);
    if (file.refusal == FileRefusal::TooLarge) {
        if (error)
            *error = errorText(QStringLiteral("the file is too large"));
        return nullptr;
    }
    if (!file.ok()) {
        if (error)
            *error = QStringLiteral("The movie cannot be opened: %1").arg(path);
        return nullptr;
    }
    return parse(file.bytes, error);
}

std::shared_ptr<SwfMovie> SwfMovie::parse(const QByteArray &file, QString *error, const SwfMovie *previous)
{
    auto fail = [error](const QString &why) -> std::shared_ptr<SwfMovie> {
        if (error)
            *error = errorText(why);
        return nullptr;
    };
    if (file.size() < 8)
        return fail(QStringLiteral("the file is too short"));
    const bool cws = file.startsWith("CWS");
    if (!cws && !file.startsWith("FWS"))
        return fail(file.startsWith("ZWS") ? QStringLiteral("LZMA compression is not supported")
                                           : QStringLiteral("not an SWF file"));
    auto movie = std::make_shared<SwfMovie>();
    movie->version = quint8(file[3]);
    movie->compressed = cws;
    SWFBitReader head(file, movie->version);
    head.skip(4);
    const quint32 declared = head.u32();
    if (declared < 8)
        return fail(QStringLiteral("bad file length"));
    movie->declaredBytes = declared;
    // The body's bytes: a plain file's own, shared rather than copied (its
    // frames may keep them), or those inflated.
    QByteArray body;
    qsizetype start = 0, length = 0;
    if (cws) {
        const qsizetype want = qMin<qsizetype>(qsizetype(declared) - 8, MaxMovieBytes);
        const auto inflated = swfInflate(file.constData() + 8, file.size() - 8, want);
        if (!inflated)
            return fail(QStringLiteral("the compressed data is damaged"));
        body = *inflated;
        length = body.size();
    } else {
        length = qMin<qsizetype>(qsizetype(declared) - 8, file.size() - 8);
        // Bytes the array does not own (fromRawData: no room of its own)
        // may go before the movie does.
        if (file.capacity() >= file.size()) {
            body = file;
            start = 8;
        } else {
            body = file.mid(8, length);
        }
    }
    try {
        movie->m_body = body;
        movie->m_previous = previous && previous->version == movie->version ? previous : nullptr;
        SWFBitReader r(body.constData() + start, length, movie->version);
        movie->parseBody(r, body, start);
        movie->m_previous = nullptr;
    } catch (const VantorError &e) {
        return fail(e.description());
    } catch (const std::bad_alloc &) {
        return fail(QStringLiteral("out of memory"));
    }
    if (error)
        error->clear();
    return movie;
}

void SwfMovie::parseBody(SWFBitReader &r, const QByteArray &body, qsizetype bodyStart)
{
    frameRect = swfrec::readRect(r);
    frameRate = r.u16() / 256.0;
    root.frameCount = qMax(1, int(r.u16()));
    parseTags(r, root, &body, bodyStart);
}

namespace {
// The tags up to the next ShowFrame that a frame keeps (placements, removals
// and actions), read from the tag headers alone; damaged headers end the
// count, which only sizes the frame's room (never beyond the tags a movie
// may have).
qsizetype countFrameControlTags(SWFBitReader r)
{
    qsizetype count = 0;
    while (r.remaining() >= 2 && count < MaxTags) {
        const quint16 head = r.u16();
        const int code = head >> 6;
        qsizetype len = head & swftag::LongLength;
        if (len == swftag::LongLength) {
            if (r.remaining() < 4)
                break;
            len = r.u32();
        }
        if (code == swftag::ShowFrame || code == swftag::End || len > r.remaining())
            break;
        if (SwfFrameTags::isControlTag(code))
            ++count;
        r.skip(len);
    }
    return count;
}
} // namespace

void SwfMovie::parseTags(SWFBitReader &r, SwfTimeline &tl, const QByteArray *body, qsizetype bodyStart)
{
    const bool inSprite = body == nullptr;
    tl.frames.resize(tl.frameCount);
    int frame = 0;
    int tags = 0;
    bool ended = false, trailing = false; // the End tag came; tags came after the last ShowFrame
    // The root's frames keep their control tags as bytes (checked here
    // once) until the player asks for each: a frame of a sound
    // start is read whole. Each frame made here starts with room for its
    // tags, counted ahead, so that they are not moved again and again as it
    // grows (a long movie's frames hold hundreds).
    const bool keepBytes = body != nullptr;
    qsizetype frameTags = keepBytes ? 0 : countFrameControlTags(r);
    qsizetype frameFrom = r.pos(); // where the frame's tags start
    qsizetype frameKeptTags = 0;   // its control tags, while it keeps them as bytes
    bool frameKept = keepBytes;
    // Ends the frame's tags at byte to: kept as bytes when it has any.
    auto keepFrame = [&](qsizetype to) {
        if (frameKept && frameKeptTags > 0 && frame < tl.frames.size())
            tl.frames.keepAsBytes(frame, *body, version, bodyStart + frameFrom, bodyStart + to, frameKeptTags);
    };
    SwfControlTag outside; // a tag of no frame (past the last) is read and dropped
    SwfControlTag checked; // a tag of a frame kept as bytes, read to check it
    while (!r.atEnd()) {
        if (++tags > MaxTags)
            r.fail("too many tags");
        const qsizetype tagAt = r.pos();
        int code = 0;
        SWFBitReader t = SwfFrameTags::nextTag(r, code);
        if (code == swftag::End) {
            keepFrame(tagAt);
            ended = true;
            break;
        }
        trailing = code != swftag::ShowFrame;
        // The frame's next tag, made in place.
        auto controlSlot = [&]() -> SwfControlTag & {
            // A sprite has the frames its tags show, whatever its header says.
            if (inSprite && frame >= tl.frames.size() && frame < MaxSpriteFrames)
                tl.frames.resize(frame + 1);
            if (frame >= tl.frames.size()) {
                outside = SwfControlTag();
                return outside;
            }
            QVector<SwfControlTag> &tagsOfFrame = tl.frames[frame];
            if (tagsOfFrame.isEmpty())
                tagsOfFrame.reserve(frameTags);
            return tagsOfFrame.emplace_back();
        };
        if (SwfFrameTags::isControlTag(code)) {
            if (frameKept && frame < tl.frames.size()) {
                // Checked, and what it holds noted; the frame keeps its
                // bytes. A placement is walked over; one the walk cannot
                // vouch for, and any other tag, is read whole, which
                // raises for a damaged one. One tag is read into again and
                // again: what is noted of it is read anew each time but its
                // clip actions, which a placement may leave out.
                const char *bytes = body->constData() + bodyStart + r.pos() - t.size();
                if (!tl.frames.noteWalked(code, bytes, t.size())) {
                    checked.place.clipActions.clear();
                    SwfFrameTags::readControlTag(code, t, checked);
                    tl.frames.noteKept(checked);
                }
                ++frameKeptTags;
            } else {
                SwfFrameTags::readControlTag(code, t, controlSlot());
            }
            continue;
        }
        switch (code) {
        case swftag::ShowFrame:
            keepFrame(tagAt);
            ++frame;
            frameFrom = r.pos();
            frameKeptTags = 0;
            frameKept = keepBytes;
            if (!keepBytes)
                frameTags = countFrameControlTags(r);
            break;
        case swftag::ExportAssets: {
            const int count = t.u16();
            for (int i = 0; i < count && !t.atEnd(); ++i) {
                const quint16 id = t.u16();
                exports.insert(t.string().toLower(), id); // linkage names are case-blind
            }
            break;
        }
        case swftag::FrameLabel:
            if (frame < (inSprite ? MaxSpriteFrames : tl.frameCount))
                tl.labels.insert(t.string(), frame);
            break;
        case swftag::SetBackgroundColor:
            if (!inSprite && !background.isValid()) // the first colour holds, as players keep it
                background = swfrec::readRGB(t);
            break;
        case swftag::DefineSprite: {
            if (inSprite)
                r.fail("sprite inside a sprite");
            auto s = std::make_shared<SwfSpriteChar>();
            s->id = t.u16();
            s->timeline.frameCount = qMax(1, int(t.u16()));
            s->tagBytes = t.remaining();
            parseTags(t, s->timeline, nullptr);
            add(s);
            break;
        }
        default:
            if (frameKept && (code == swftag::StartSound || code == swftag::StartSound2)) {
                // A sound start goes among the frame's tags in its order:
                // the tags before it are read now, the rest as they come.
                keepFrame(tagAt);
                if (frame < tl.frames.size())
                    (void)tl.frames[frame];
                frameKept = false;
            }
            if (parseMediaTag(code, t, tl, frame)) // sounds and video: SwfMovieMedia.cpp
                break;
            if (!inSprite)
                defineTag(code, t);
        }
    }
    if (!ended)
        keepFrame(r.pos());
    if (!inSprite && !ended) // the file stopped before its End tag: the frames shown are there
        tl.framesArrived = frame;
    if (inSprite) {
        // Tags after the last ShowFrame make a frame of their own that the
        // sprite reaches and holds on; so does one whose tags stop before End.
        tl.frameCount = qBound(1, frame + (trailing ? 1 : 0), MaxSpriteFrames);
        tl.frames.resize(tl.frameCount);
        tl.loops = ended && !trailing;
    }
}

void SwfMovie::add(std::shared_ptr<SwfCharacter> c)
{
    // The first definition of an id holds, as players keep it.
    const quint16 id = c->id;
    if (m_dict.size() <= id)
        m_dict.resize(std::size_t(id) + 1);
    if (!m_dict[id])
        m_dict[id] = std::move(c);
}

const SwfCharacter *SwfMovie::character(quint16 id) const
{
    return entry(id);
}

const SwfFontChar *SwfMovie::fontNamed(const QString &name, bool bold, bool italic) const
{
    // Fonts with outlines before those without; the same style before
    // another; the lowest id first, so the choice does not vary.
    const SwfFontChar *best = nullptr;
    int bestRank = 0;
    for (const auto &c : m_dict) {
        if (!c || c->kind != SwfCharacter::Font)
            continue;
        const auto *f = static_cast<const SwfFontChar *>(c.get());
        if (f->name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const int rank = (f->glyphs.isEmpty() ? 0 : 4) + (f->bold == bold ? 2 : 0) + (f->italic == italic ? 1 : 0) + 1;
        if (rank > bestRank || (rank == bestRank && f->id < best->id)) {
            best = f;
            bestRank = rank;
        }
    }
    return best;
}

void SwfMovie::defineShape(int code, SWFBitReader &t)
{
    const int v = code == swftag::DefineShape ? 1 : code == swftag::DefineShape2 ? 2 : code == swftag::DefineShape3 ? 3 : 4;
    const quint16 id = t.u16();
    const char *bytes = t.data() + t.pos();
    const qsizetype size = t.size() - t.pos();
    // The first definition of an id holds; a later one is read all the
    // same (a damaged one refuses the movie).
    if (m_shapeTags.size() <= id)
        m_shapeTags.resize(std::size_t(id) + 1);
    if (m_shapeTags[id].code == 0) {
        m_shapeTags[id] = ShapeTag{code, bytes, size};
        if (auto same = previousShape(id, code, bytes, size)) {
            add(std::move(same));
            return;
        }
    }
    auto s = std::make_shared<SwfShapeChar>();
    s->id = id;
    SwfShapeCache &cache = SwfShapeCache::local();
    const QByteArray key = SwfShapeCache::key(code, t.version(), t.range(t.pos(), t.size()).rest());
    if (auto kept = cache.find(key)) {
        s->shape = std::move(kept->shape);
        s->geometry = std::move(kept->geometry);
        add(s);
        return;
    }
    s->shape.bounds = swfrec::readRect(t);
    if (v == 4) {
        swfrec::readRect(t); // edge bounds
        const quint8 flags = t.u8();
        s->shape.windingRule = flags & 4;
    }
    s->shape.readWithStyles(t, v);
    s->geometry = s->shape.geometry();
    cache.keep(key, {s->shape, s->geometry});
    add(s);
}

std::shared_ptr<SwfCharacter> SwfMovie::previousShape(quint16 id, int code, const char *bytes, qsizetype size) const
{
    if (!m_previous)
        return nullptr;
    if (id >= m_previous->m_shapeTags.size())
        return nullptr;
    const ShapeTag &tag = m_previous->m_shapeTags[id];
    if (tag.code != code || tag.size != size || std::memcmp(tag.bytes, bytes, std::size_t(size)) != 0)
        return nullptr;
    const SwfCharacter *c = m_previous->entry(id);
    return c && c->kind == SwfCharacter::Shape ? m_previous->m_dict[id] : nullptr;
}

void SwfMovie::defineMorphShape(int code, SWFBitReader &t)
{
    const int v = code == swftag::DefineMorphShape ? 1 : 2;
    auto m = std::make_shared<SwfMorphChar>();
    m->id = t.u16();
    m->startBounds = swfrec::readRect(t);
    m->endBounds = swfrec::readRect(t);
    if (v == 2) {
        swfrec::readRect(t);
        swfrec::readRect(t);
        t.u8();
    }
    const quint32 offset = t.u32();
    const qsizetype endAt = t.pos() + qsizetype(offset);
    swfrec::readMorphFillStyles(t, m->startFills, m->endFills);
    swfrec::readMorphLineStyles(t, v, m->startLines, m->endLines);
    SwfShape start;
    start.readPlain(t, 3);
    SwfShapeRecord first;
    first.group = 0;
    start.records.prepend(first);
    SwfShape end;
    SWFBitReader e = t.range(endAt, t.size());
    end.readPlain(e, 3);
    m->start = start.records;
    m->end = end.records;
    add(m);
}

void SwfMovie::defineJpegSharedTables(SWFBitReader &t)
{
    auto b = std::make_shared<SwfBitmapChar>();
    b->id = t.u16();
    b->image = SwfBitmapDecoder::decodeJpeg(m_jpegTables, t.rest());
    add(b);
}

void SwfMovie::defineJpegOwnTables(int code, SWFBitReader &t)
{
    auto b = std::make_shared<SwfBitmapChar>();
    b->id = t.u16();
    if (code == swftag::DefineBitsJPEG2) {
        b->image = SwfBitmapDecoder::decodeEmbedded(t.rest());
    } else {
        const quint32 size = t.u32();
        const QByteArray data = t.bytes(size);
        b->image = SwfBitmapDecoder::applyAlpha(SwfBitmapDecoder::decodeEmbedded(data), t.rest());
    }
    add(b);
}

void SwfMovie::defineLossless(int code, SWFBitReader &t)
{
    auto b = std::make_shared<SwfBitmapChar>();
    b->id = t.u16();
    b->image = SwfBitmapDecoder::decodeLossless(t.rest(), code == swftag::DefineBitsLossless ? 1 : 2);
    add(b);
}

void SwfMovie::defineGlyphFont(SWFBitReader &t)
{
    auto f = std::make_shared<SwfFontChar>();
    f->id = t.u16();
    if (!t.atEnd()) {
        const qsizetype base = t.pos();
        const quint16 first = t.u16();
        const int n = first / 2;
        QVector<quint32> offsets{first};
        for (int i = 1; i < n; ++i)
            offsets.push_back(t.u16());
        for (int i = 0; i < n; ++i) {
            const qsizetype from = base + offsets[i];
            const qsizetype to = i + 1 < n ? base + offsets[i + 1] : t.size();
            SWFBitReader g = t.range(from, to);
            SwfShape s;
            s.readPlain(g, 1);
            f->glyphs.push_back(s.geometry().layers.value(0).fillPaths.value(1));
        }
    }
    add(f);
}

void SwfMovie::defineFontInfo(int code, SWFBitReader &t)
{
    const quint16 id = t.u16();
    SwfCharacter *c = entry(id);
    if (!c || c->kind != SwfCharacter::Font)
        return;
    auto *f = static_cast<SwfFontChar *>(c);
    const int nameLen = t.u8();
    f->name = t.text(t.bytes(nameLen));
    const quint8 flags = t.u8();
    f->italic = flags & 4;
    f->bold = flags & 2;
    const bool wide = flags & 1;
    if (code == swftag::DefineFontInfo2)
        t.u8();
    f->codes.clear();
    f->codeIndex.clear();
    for (int i = 0; i < f->glyphs.size() && !t.atEnd(); ++i) {
        const quint16 c = toUnicode(wide ? t.u16() : t.u8(), version);
        f->codes.push_back(c);
        f->codeIndex.insert(c, i);
    }
}

void SwfMovie::defineFont2(int code, SWFBitReader &t)
{
    auto f = std::make_shared<SwfFontChar>();
    f->fontVersion = code == swftag::DefineFont2 ? 2 : 3;
    f->id = t.u16();
    const quint8 flags = t.u8();
    const bool hasLayout = flags & 0x80, wideOffsets = flags & 0x08, wideCodes = flags & 0x04;
    f->italic = flags & 0x02;
    f->bold = flags & 0x01;
    t.u8(); // language
    const int nameLen = t.u8();
    f->name = t.text(t.bytes(nameLen));
    const int n = t.u16();
    if (n == 0 && t.remaining() == 0) {
        // A device font without glyphs ends after its count: Flash
        // writes no code table offset for it.
        add(f);
        return;
    }
    const qsizetype base = t.pos();
    if (qsizetype(n) * (wideOffsets ? 4 : 2) > t.remaining())
        t.fail("glyph table too long");
    QVector<quint32> offsets;
    for (int i = 0; i <= n; ++i) // the last is the code table's offset
        offsets.push_back(wideOffsets ? t.u32() : t.u16());
    for (int i = 0; i < n; ++i) {
        if (offsets[i + 1] < offsets[i])
            t.fail("glyph offsets out of order");
        SWFBitReader g = t.range(base + offsets[i], base + offsets[i + 1]);
        SwfShape s;
        if (g.size() > 0) // device fonts may leave their outlines out
            s.readPlain(g, 1);
        f->glyphs.push_back(s.geometry().layers.value(0).fillPaths.value(1));
    }
    t.seek(base + offsets[n]);
    for (int i = 0; i < n; ++i) {
        const quint16 c = toUnicode(wideCodes ? t.u16() : t.u8(), version);
        f->codes.push_back(c);
        f->codeIndex.insert(c, i);
    }
    if (hasLayout) {
        f->hasLayout = true;
        f->ascent = t.u16();
        f->descent = t.u16();
        f->leading = t.s16();
        for (int i = 0; i < n; ++i)
            f->advances.push_back(t.s16());
        // Bounds and kerning follow; the layout we do needs neither.
    }
    add(f);
}

void SwfMovie::defineText(int code, SWFBitReader &t)
{
    auto x = std::make_shared<SwfTextChar>();
    x->id = t.u16();
    x->bounds = swfrec::readRect(t);
    x->matrix = swfrec::transformOf(swfrecord::readMatrix(t));
    const int glyphBits = t.u8(), advanceBits = t.u8();
    SwfTextChar::Run style;
    for (;;) {
        const quint8 flags = t.u8();
        if (flags == 0)
            break;
        if (flags & 0x08) {
            style.fontId = t.u16();
        }
        if (flags & 0x04)
            style.color = code == swftag::DefineText2 ? swfrec::readRGBA(t) : swfrec::readRGB(t);
        if (flags & 0x01)
            style.x = t.s16();
        if (flags & 0x02)
            style.y = t.s16();
        if (flags & 0x08)
            style.height = t.u16();
        const int count = t.u8();
        SwfTextChar::Run run = style;
        run.glyphs.clear();
        for (int i = 0; i < count; ++i) {
            const int index = int(t.ub(glyphBits));
            const double adv = t.sb(advanceBits);
            run.glyphs.push_back({index, adv});
        }
        t.align();
        double advance = 0;
        for (const auto &g : run.glyphs)
            advance += g.advance;
        x->runs.push_back(run);
        style.x += advance; // the next run without an offset follows on
    }
    add(x);
}

void SwfMovie::defineEditText(SWFBitReader &t)
{
    auto e = std::make_shared<SwfEditTextChar>();
    e->id = t.u16();
    e->bounds = swfrec::readRect(t);
    const quint8 f1 = t.u8(), f2 = t.u8();
    const bool hasText = f1 & 0x80;
    e->wordWrap = f1 & 0x40;
    e->multiline = f1 & 0x20;
    e->password = f1 & 0x10;
    e->readOnly = f1 & 0x08;
    const bool hasColor = f1 & 0x04, hasMax = f1 & 0x02;
    e->hasFont = f1 & 0x01;
    const bool hasFontClass = f2 & 0x80;
    e->autoSize = f2 & 0x40;
    const bool hasLayout = f2 & 0x20;
    e->noSelect = f2 & 0x10;
    e->border = f2 & 0x08;
    e->html = f2 & 0x02;
    e->useOutlines = f2 & 0x01;
    if (e->hasFont)
        e->fontId = t.u16();
    if (hasFontClass)
        t.string();
    if (e->hasFont || hasFontClass)
        e->fontHeight = t.u16();
    if (hasColor)
        e->color = swfrec::readRGBA(t);
    if (hasMax)
        e->maxLength = t.u16();
    if (hasLayout) {
        e->align = t.u8();
        e->leftMargin = t.u16();
        e->rightMargin = t.u16();
        e->indent = t.u16();
        e->leading = t.s16();
    }
    e->variableName = t.string();
    if (hasText)
        e->initialText = t.string();
    add(e);
}

void SwfMovie::defineButton(int code, SWFBitReader &t)
{
    auto b = std::make_shared<SwfButtonChar>();
    b->id = t.u16();
    if (code == swftag::DefineButton2) {
        b->trackAsMenu = t.u8() & 1;
        b->conditionActions = true;
        t.u16(); // action offset
    }
    for (;;) {
        const quint8 flags = t.u8();
        if (flags == 0)
            break;
        SwfButtonChar::Record rec;
        rec.states = flags & 0x0f;
        rec.charId = t.u16();
        rec.depth = t.u16();
        rec.matrix = swfrec::transformOf(swfrecord::readMatrix(t));
        if (code == swftag::DefineButton2) {
            rec.cx = swfrec::readCxForm(t, true);
            if (flags & 0x10)
                rec.filters = swfrec::readFilters(t);
            if (flags & 0x20)
                rec.blendMode = t.u8();
        }
        b->records.push_back(rec);
    }
    b->actions = t.rest();
    add(b);
}

void SwfMovie::defineButtonCxform(SWFBitReader &t)
{
    const quint16 id = t.u16();
    SwfCharacter *c = entry(id);
    if (c && c->kind == SwfCharacter::Button) {
        const SwfCxForm cx = swfrec::readCxForm(t, false);
        for (auto &rec : static_cast<SwfButtonChar *>(c)->records)
            rec.cx = cx;
    }
}

void SwfMovie::defineScalingGrid(SWFBitReader &t)
{
    const quint16 id = t.u16();
    SwfCharacter *c = entry(id);
    if (c && c->kind == SwfCharacter::Sprite)
        static_cast<SwfSpriteChar *>(c)->scalingGrid = swfrec::readRect(t);
}

void SwfMovie::defineTextSettings(SWFBitReader &t)
{
    const quint16 id = t.u16();
    SwfCharacter *c = entry(id);
    if (!c || c->kind != SwfCharacter::EditText)
        return;
    auto *e = static_cast<SwfEditTextChar *>(c);
    const quint8 flags = t.u8();
    e->advancedAntiAlias = (flags >> 6) == 1;
    e->gridFit = (flags >> 3) & 0x07;
    e->thickness = t.f32();
    e->sharpness = t.f32();
}

void SwfMovie::defineTag(int code, SWFBitReader &t)
{
    switch (code) {
    case swftag::DefineShape:
    case swftag::DefineShape2:
    case swftag::DefineShape3:
    case swftag::DefineShape4:
        return defineShape(code, t);
    case swftag::JPEGTables:
        m_jpegTables = t.rest();
        return;
    case swftag::DefineMorphShape:
    case swftag::DefineMorphShape2:
        return defineMorphShape(code, t);
    case swftag::DefineBits:
        return defineJpegSharedTables(t);
    case swftag::DefineBitsJPEG2:
    case swftag::DefineBitsJPEG3:
        return defineJpegOwnTables(code, t);
    case swftag::DefineBitsLossless:
    case swftag::DefineBitsLossless2:
        return defineLossless(code, t);
    case swftag::DefineFont:
        return defineGlyphFont(t);
    case swftag::DefineFontInfo:
    case swftag::DefineFontInfo2:
        return defineFontInfo(code, t);
    case swftag::DefineFont2:
    case swftag::DefineFont3:
        return defineFont2(code, t);
    case swftag::DefineText:
    case swftag::DefineText2:
        return defineText(code, t);
    case swftag::DefineEditText:
        return defineEditText(t);
    case swftag::DefineButton:
    case swftag::DefineButton2:
        return defineButton(code, t);
    case swftag::DefineButtonCxform:
        return defineButtonCxform(t);
    case swftag::DefineScalingGrid:
        return defineScalingGrid(t);
    case swftag::CSMTextSettings:
        return defineTextSettings(t);
    default:
        return; // sounds, exports, metadata and the like draw nothing
    }
}

} // namespace vantor
