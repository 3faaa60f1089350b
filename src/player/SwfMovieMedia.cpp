// The sound and video tags of a movie.
#include "player/SwfMovie.h"

#include "foundation/VantorError.h"
#include "player/SwfSoundTags.h"
#include "player/SwfVideoFrames.h"
#include "swf/format/SWFTagCode.h"

namespace vantor {

// Sorts sound and video tags by where their data belongs: definitions go into the dictionary,
// sound starts and stream blocks into the given frame of the timeline, and video frames into a
// stream defined earlier. True means the code belongs here, even if the tag was ignored or
// damaged.
bool SwfMovie::parseMediaTag(int code, SWFBitReader &t, SwfTimeline &tl, int frame)
{
    // A code handled below must also be listed here, or it returns false before reaching its case.
    switch (code) {
    case swftag::DefineSound: case swftag::StartSound: case swftag::SoundStreamHead:
    case swftag::SoundStreamBlock: case swftag::SoundStreamHead2: case swftag::DefineVideoStream:
    case swftag::VideoFrame: case swftag::StartSound2:
        break;
    default:
        return false;
    }
    try {
        switch (code) {
        case swftag::DefineSound:
            add(swfsound::readDefineSound(t));
            hasSounds = true;
            break;
        case swftag::StartSound:
        case swftag::StartSound2:
            // Frames count from 0: with a frameCount of 10, a sound in frame 10 is dropped.
            if (frame < tl.frameCount) {
                SwfControlTag c;
                c.kind = SwfControlTag::StartSound;
                c.sound = swfsound::readStartSound(t, code == swftag::StartSound2);
                tl.frames[frame].push_back(std::move(c));
            }
            break;
        case swftag::SoundStreamHead:
        case swftag::SoundStreamHead2:
            if (!tl.stream) { // one stream per timeline: the first head holds
                tl.stream = swfsound::readStreamHead(t);
                // One slot per frame lets blocks be stored by frame number; a frame without a
                // block keeps an empty one.
                tl.stream->blocks.resize(tl.frameCount);
                hasSounds = true;
            }
            break;
        case swftag::SoundStreamBlock:
            // A block before any stream head is ignored, and a second one in the same frame
            // replaces the first.
            if (tl.stream && frame < tl.frameCount)
                tl.stream->blocks[frame] = t.rest();
            break;
        case swftag::DefineVideoStream:
            add(swfsound::readVideoStream(t));
            break;
        case swftag::VideoFrame: {
            const quint16 id = t.u16();
            const int number = t.u16();
            SwfCharacter *c = entry(id);
            // The kind check is what makes the cast valid; an id that is undefined or not a video
            // is passed over without a warning.
            if (c && c->kind == SwfCharacter::Video) {
                auto *v = static_cast<SwfVideoChar *>(c);
                if (v->frames)
                    v->frames->add(number, t.rest());
            }
            break;
        }
        default:
            break;
        }
    } catch (const VantorError &e) {
        warnings << QStringLiteral("tag %1 skipped: %2").arg(code).arg(e.description());
    }
    return true;
}

} // namespace vantor
