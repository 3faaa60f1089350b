/*
 * Builds small sample SWFs from the frames of the attached video reader, and copies and stores the
 * user's settings. Both previews start with beginPreview, which defines the stream, then add video
 * frames and place the stream, and save to the same path, so a later preview replaces an earlier
 * one. Without a reader movie() raises before anything is written.
 */
#include "model/library/clsPropertyMovie.h"
#include "model/timeline/ModelRevision.h"
#include "model/library/SymbolPreviewFile.h"

#include "foundation/AppFolder.h"
#include "model/timeline/RecordCells.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineVideoStream.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/clsSWFTagVideoFrame.h"
#include "swf/format/SWFTwips.h"

namespace vantor {

QString clsPropertyMovie::TypeText() const { return QStringLiteral("動画"); }

const clsMovie &clsPropertyMovie::movie() const
{
    if (!m_movie)
        raiseError(ErrNo::ObjectNotSet, QStringLiteral("clsPropertyMovie"),
                   QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
    return *m_movie;
}

namespace {
// A movie of the picture's size and rate with the stream as character 1.
void beginPreview(clsSWFAdmin &swf, const clsPropertyMovie &def, const clsMovie &movie)
{
    // The movie's bounds are in twips, 20 to the pixel: a width of 320 becomes 6400.
    swf.SetDimension(0, movie.Width() * SwfTwipsPerPixel, 0, movie.height() * SwfTwipsPerPixel, 0);
    swf.FrameRate = movie.FrameRate();
    swf.AddTag(1, swf.GetNewVideoStream(def), true);
}

void addFrame(clsSWFAdmin &swf, const clsMovie &movie, int movieFrame, int index)
{
    // The 1 is the stream's character id given in beginPreview, so the stream must have been added
    // first.
    swf.AddTag(movieFrame, swf.GetNewVideoFrame(1, movie.VideoFrameRec(index).FrameNum, movie, index), true);
}
} // namespace

QString clsPropertyMovie::PreviewPath()
{
    return SymbolPreviewPath();
}

void clsPropertyMovie::PreView(qint32 frame) const
{
    const clsMovie &m = movie();
    clsSWFAdmin swf;
    beginPreview(swf, *this, m);
    // With 100 frames, a request for 250 becomes 50 and one for 100 becomes 0.
    qint32 f = frame;
    // A reader without frames raises its subscript error below instead.
    if (f >= m.FrameCount() && m.FrameCount() > 0)
        f %= m.FrameCount();
    // Every frame from the key frame on, so that the player can decode f.
    for (qint32 i = m.CkKeyFrame(f); i <= f; ++i)
        addFrame(swf, m, 1, i);
    // All the video frames sit in movie frame 1; the ratio of the placed stream tells the player
    // which of them to show.
    auto place = std::make_shared<clsSWFTagPlaceObject>();
    place->PlaceID = 1;
    place->depth = 256;
    place->setRatio(f);
    swf.AddPlaceObj(1, place);
    swf.SaveWorkFile(toStoredPath(PreviewPath()));
}

void clsPropertyMovie::Preview2(qint32 frame) const
{
    const clsMovie &m = movie();
    clsSWFAdmin swf;
    beginPreview(swf, *this, m);
    // With key frames at 0, 12 and 24, frame 15 gives video frames 12 to 23 in movie frames 1 to
    // 12.
    const qint32 last = m.GetNextKeyFrame(frame) - 1;
    int n = 1;
    for (qint32 i = m.CkKeyFrame(frame); i <= last; ++i, ++n) {
        addFrame(swf, m, n, i);
        auto place = std::make_shared<clsSWFTagPlaceObject>();
        // Only the first tag names the character; the later ones leave it out and change the ratio
        // of the object already at that depth.
        if (n == 1)
            place->PlaceID = 1;
        place->depth = 256;
        place->setRatio(i);
        swf.AddPlaceObj(n, place);
    }
    swf.SaveWorkFile(toStoredPath(PreviewPath()));
}

void clsPropertyMovie::CopyTo(std::shared_ptr<SymbolDefinition> &target) const
{
    ModelRevision::Step();
    auto t = CopyTarget<clsPropertyMovie>(target);
    t->m_movie = m_movie;
    t->m_startFrame = m_startFrame;
    t->m_sound = m_sound;
}

void clsPropertyMovie::Save(clsCSV &csv) const
{
    record::putInt(csv, m_startFrame);
    record::putBool(csv, m_sound);
    record::putBool(csv, m_smoothing);
}

void clsPropertyMovie::Load(clsCSV &csv)
{
    ModelRevision::Step();
    m_startFrame = record::takeInt(csv);
    m_sound = record::takeBool(csv);
    m_smoothing = record::takeBool(csv);
}

} // namespace vantor
