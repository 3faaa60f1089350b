#pragma once
// The time-based media of a timeline: the start-sound tags and sound streams
// of a sound layer, and the video frames of a movie span with the table of
// the video frame each timeline frame shows.
#include <QtGlobal>
#include <vector>

namespace vantor {

class clsLayer;
class clsPropertyMovie;
class clsSWFAdmin;

// A sound layer (its symbol a sound, or a link symbol to one).
void AddFrameSoundTags(clsSWFAdmin &target, const clsLayer &layer);

// Files the video frames of the block startFrame..endFrame (timeline frames)
// and rebuilds table: entry k is the video frame shown k frames after
// startFrame. nextVideoFrame is the next video frame to write (0 for the
// first block); on return the last one written + 1.
void AddMovieFrameTags(clsSWFAdmin &target, qint32 streamID, const clsPropertyMovie &movie, qint32 startFrame,
                       qint32 endFrame, std::vector<qint32> &table, qint32 &nextVideoFrame);

// The canvas form: files into frame 1 the key frame shown frameOffset
// timeline frames after the span's start and answers its number.
qint32 AddMovieFrameTagsEdit(clsSWFAdmin &target, qint32 streamID, const clsPropertyMovie &movie,
                             qint32 frameOffset);

} // namespace vantor
