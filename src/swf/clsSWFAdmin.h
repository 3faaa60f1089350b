#pragma once
// The movie being written: a whole SWF file, or the timeline of a sprite
// nested in another movie. It hands out character IDs, keeps every defined
// character (a nested timeline shares its parent's collection, so IDs stay
// unique), files tags into frames, places the embedded fonts, and writes the
// header, the frames and the End tag.
#include "foundation/Collection.h"
#include "model/timeline/TimelineSymbol.h"
#include "swf/SWFFontSource.h"
#include "swf/SWFPathSegment.h"
#include "swf/SWFTagArena.h"
#include "swf/clsSWFTag.h"
#include "swf/clsSWFTagDoAction.h"
#include "swf/clsSWFrame.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vantor {

class clsPropertyClass;
class clsPropertySprite;
class clsPropertyButton;
class clsSWFTagDefineSprite;
class clsSWFTagDefineButton;
class clsLayerObjElement;
class clsSWFTagDefineScalingGrid;
class clsSWFTagRemoveObject;
class clsSWFTagImport;
class clsSWFTagPlaceObject;
class SWFTweenEasing;
class SWFTweenRuns;
class clsSWFTagDefineShape;
class clsSWFTagDefineBitsLossless;
class clsSWFTagDefineBitsJPEG;
class clsVectorData2;
class clsPropertyBmp;
class clsPropertyText;
class clsPropertyVector;
class clsFontAdmin;
class clsFontObject;
class clsSWFTagDefineFont;
class clsSWFTagDefineText;
class clsSWFTagDefineEditText;
class clsSWFTagCSMTextSettings;
class clsPropertySound;
class clsPropertyMovie;
class clsPropertyMovieEmp;
class clsMovie;
class clsSymbolData;
class clsSWFTagDefineSound;
class clsSWFTagStartSound;
class clsSWFTagDefineVideoStream;
class clsSWFTagVideoFrame;
class clsSWFTagSoundStreamHead;
class clsSWFTagSoundStreamBlock;

using SWFDefineCollection = Collection<SWFTagPtr>;

// One piece of a custom easing curve: its x course a·t² + 2·b·t + c (c its
// starting x) and its three Bezier y values. The last entry only closes the
// curve: its c is the curve's final x.
struct SWFEaseSegment {
    float a = 0, b = 0, c = 0, y0 = 0, y1 = 0, y2 = 0;
};

class clsSWFAdmin {
public:
    clsSWFAdmin();
    ~clsSWFAdmin();
    clsSWFAdmin(const clsSWFAdmin &) = delete;
    clsSWFAdmin &operator=(const clsSWFAdmin &) = delete;

    int Ver = 6;              // header version; scripts compile for it
    int32_t BackGroundColor = -1; // red in the low byte; negative: no tag
    float FrameRate = 12.0f;
    bool blCompress = false;
    int DefineID = 0;         // the last character ID handed out
    std::shared_ptr<clsPropertyClass> inClass;
    std::shared_ptr<SWFFontSource> FontAdmin;

    struct Rect {
        int32_t Xmin = 0, Ymin = 0, Xmax = 0, Ymax = 0;
    } FrameRect;

    // The tag at 1-based position index of colDefineObj, null outside.
    SWFTagPtr DefineObj(int index) const;
    const std::shared_ptr<SWFDefineCollection> &colDefineObj() const { return m_defineObj; }
    // Shares another movie's collection; DefineID continues after its count.
    void setColDefineObj(std::shared_ptr<SWFDefineCollection> collection);
    // Appends a defining tag with the next character ID; answers the ID.
    int AddDefineObj(const SWFTagPtr &tag);

    // The SWF header counts frames in 16 bits: a movie or sprite never holds more.
    static constexpr int MaxFrameCount = 65535;

    int FrameCount() const { return int(m_frames.size()); }
    // Raises (ErrNo::Overflow) beyond MaxFrameCount, before anything is allocated.
    void setFrameCount(int n);
    // The error for a timeline of n frames, more than a movie holds.
    [[noreturn]] static void RaiseFrameCountOverflow(const QString &source, qint64 n);
    clsSWFrame &Frame(int frame) { return *m_frames[std::size_t(frame - 1)]; }
    const clsSWFrame &Frame(int frame) const { return *m_frames[std::size_t(frame - 1)]; }

    std::vector<std::shared_ptr<clsSWFTagDoAction>> &colInitAction() { return m_initActions; }
    void setColInitAction(std::vector<std::shared_ptr<clsSWFTagDoAction>> actions)
    {
        m_initActions = std::move(actions);
    }

    void SetFrameLabel(int frame, const QString &name, bool blAnchor);
    void InitSWF();
    // The placements made anew over the characters defined: every frame's
    // control tags and the tween runs go, and the background colour and the
    // fonts' tags are made again from what the next placements and the
    // font administration say; the definitions stay with their IDs.
    void InitPlacements();
    // Each frame's saves keep the bytes its definitions wrote, which a save
    // after InitPlacements writes again as they are.
    void KeepDefinedBytes();

    std::shared_ptr<clsSWFTagDefineScalingGrid> GetNewScalingGrid(int characterID, int xmin, int xmax,
                                                                 int ymin, int ymax);
    // Compiles script for Ver; an empty script leaves blOK as it was.
    void GetNewDoAction(const QString &script, bool &blOK, std::shared_ptr<clsSWFTagDoAction> &doAction);
    std::shared_ptr<clsSWFTagRemoveObject> GetNewRemoveObject(int depth, int count);

    // Characters with a timeline of their own, compiled by the movie
    // compiler (SWFAuthoringServices) into a nested movie that shares this
    // one's define collection: the nested definitions take the IDs below
    // the sprite's, and numbering here goes on after it. parent is the
    // writer that asks (the receiver itself).
    std::shared_ptr<clsSWFTagDefineSprite> GetNewSprite(const clsPropertySprite &sprite, clsSWFAdmin *parent);
    // Frame 1 of the sprite as the canvas shows it; no init actions move.
    std::shared_ptr<clsSWFTagDefineSprite> GetNewSpriteEdit(const clsPropertySprite &sprite, clsSWFAdmin *parent);
    // A one-frame sprite carrying the class's compiled code.
    std::shared_ptr<clsSWFTagDefineSprite> GetNewClass(const std::shared_ptr<clsPropertyClass> &definition);
    // A DefineButton2 from the state IDs the compiler stored in the
    // definition (UpID ...) and its state transforms, at the placement's depth.
    std::shared_ptr<clsSWFTagDefineButton> GetNewButton(const clsPropertyButton &button, int depth);
    std::shared_ptr<clsSWFTagImport> GetNewImport(const QString &url, const QString &name);

    // Shape tags (each takes the next character ID). Without data the tag
    // keeps its own empty builder for the caller; with data it shares the
    // shape's objects, as DefineShape3 below SWF 8.
    std::shared_ptr<clsSWFTagDefineShape> GetNewShape(int version, const std::shared_ptr<clsVectorData2> &data);
    std::shared_ptr<clsSWFTagDefineShape> GetNewMorphShape(const std::shared_ptr<clsVectorData2> &start,
                                                           const std::shared_ptr<clsVectorData2> &end);
    // A DefineShape showing the bitmap as a w x h pixel rectangle.
    std::shared_ptr<clsSWFTagDefineShape> GetNewBitmapShape(int bitmapID, int w, int h);
    // Bitmap tags: compressed lossless pixel data of 8, 16 or 32 bits, or a
    // JPEG file with an optional (uncompressed) alpha channel.
    std::shared_ptr<clsSWFTagDefineBitsLossless> GetNewBitmap(const QByteArray &pixels, int bitCount, int width,
                                                              int height);
    std::shared_ptr<clsSWFTagDefineBitsJPEG> GetNewJpeg(const QByteArray &jpeg, bool hasAlpha,
                                                         const QByteArray &alpha);

    // The bitmap definition's JPEG, with its alpha channel when it has one.
    std::shared_ptr<clsSWFTagDefineBitsJPEG> GetNewJpeg(const clsPropertyBmp &bitmap);

    // Text tags. A text names its font by the font object's position in the
    // font administration, which must already hold the text's font key
    // (SetOutLine); another key raises an error instead of defining a font
    // whose ID another character already has.
    std::shared_ptr<clsSWFTagDefineFont> GetNewFont(int version, const clsPropertyText &text,
                                                    std::shared_ptr<clsFontObject> fontObject);
    std::shared_ptr<clsSWFTagDefineText> GetNewText(int version, const clsPropertyText &text);
    std::shared_ptr<clsSWFTagCSMTextSettings> GetNewCSMTextSettings(int textID, const clsPropertyText &text);
    std::shared_ptr<clsSWFTagDefineEditText> GetNewEditText(const clsPropertyText &text);
    // A static text laid along its fit-to-shape symbol: a letter sprite
    // whose letters' tags are filed into frame first (version is not used:
    // letters are DefineText2). The text's inSprite becomes the sprite.
    std::shared_ptr<clsSWFTagDefineSprite> GetNewFitText(int frame, int version, clsPropertyText &text);
    // The path of a vector's first shape, in pixels times the scales.
    static std::shared_ptr<clsLayerObjElement> MakeShapePathElement(const clsPropertyVector &vector, float scaleX,
                                                                    float scaleY);

    // A motion tween from the start placement (at frame) toward the end
    // placement count frames later. Movie mode (editFrame 0) files the start
    // and an in-between for every frame before the end key, deciding on the
    // end placement what changes; otherwise only the state at editFrame is
    // made, filed into frame 1, and start then refers to it. edging -255 to
    // 255, or SWFTweenEasing::CustomEdging for the element's own curves.
    // frameTable: a video's frame per timeline frame, or a frame sequence's
    // countdown, display count and picture IDs; tableIndex walks it.
    void AddTweenPlaceObjects(int frame, int count, std::shared_ptr<clsSWFTagPlaceObject> &start,
                              clsSWFTagPlaceObject &end, SWFPath &path, int32_t edging,
                              const TimelineSymbol *symbol, std::vector<int32_t> &frameTable,
                              const clsLayerObjElement *element, int editFrame, int &tableIndex);

    // Sound tags. A DefineSound reads its data from the file again; a
    // StartSound for a character that is no DefineSound (a linked sound)
    // takes a length of 0.
    std::shared_ptr<clsSWFTagDefineSound> GetNewSound(const clsPropertySound &sound, const QString &filePath);
    std::shared_ptr<clsSWFTagStartSound> GetNewStartSound(int soundID, bool blPlay, int loops, int volumeL,
                                                          int volumeR, int inPoint, int outPoint, int fadeIn,
                                                          int fadeOut);

    // Video tags. A frame shares the FLV reader's bytes, so it stays valid
    // after the reader is gone.
    std::shared_ptr<clsSWFTagDefineVideoStream> GetNewVideoStream(const clsPropertyMovie &movie);
    std::shared_ptr<clsSWFTagDefineVideoStream> GetNewVideoStreamEmp(const clsPropertyMovieEmp &movie);
    std::shared_ptr<clsSWFTagVideoFrame> GetNewVideoFrame(int videoID, int frameNum, const clsMovie &movie,
                                                          int index);

    // Sound streaming: a head in the start frame and one block per frame up
    // to the end frame (-1: the movie's last); a start frame that already
    // holds a block files nothing.
    std::shared_ptr<clsSWFTagSoundStreamHead> GetNewSoundStreamHead(const clsPropertySound &sound);
    std::shared_ptr<clsSWFTagSoundStreamBlock> GetNewSoundStreamBlock(const QByteArray &data, int start, int count,
                                                                      int samples, int seek, int format);
    std::shared_ptr<clsSWFTagSoundStreamBlock> GetNewSoundStreamBlock2(const clsMovie &movie, int first, int last,
                                                                       int totalBytes, int samples, int seek,
                                                                       int format);
    // startOffset in samples of the sound's own rate.
    void AddTagStreaming(int startFrame, int endFrame, int startOffset, const clsSymbolData &symbol);
    // The MP3 sound track of an FLV movie from startTime milliseconds on.
    void AddTagStreaming2(int startFrame, int endFrame, int startTime, const clsMovie &movie);

    // Whether the in-betweens of tweens in movie mode are filed as the bytes
    // they write (in the target version in force then) instead of as tag
    // objects: a long movie holds one for every frame of every tween, and
    // making, keeping and freeing the objects costs more than writing them.
    // The movie writer asks for it; by default they stay objects, to be read
    // back. Nested movies made afterwards follow this one.
    void setInBetweensWritten(bool written) { m_inBetweensWritten = written; }
    bool inBetweensWritten() const { return m_inBetweensWritten; }
    // Where the many small tags of this movie are made (placements of spans
    // and in-betweens): given back together when the movie is made again or
    // goes.
    const std::shared_ptr<SWFTagArena> &TagArena();

    bool AddTagSoundBlock(int frame, SWFTagPtr block);
    bool AddTag(int frame, SWFTagPtr tag, bool blDefine);
    void AddColInitAction(int frame);
    void AddInitAction(std::shared_ptr<clsSWFTagDoAction> doAction, int orderNum, int spriteID);
    void IncPlaceCount(int firstID, int count);
    bool AddPlaceObj(int frame, std::shared_ptr<clsSWFTagPlaceObject> placeObject);
    void AddTagEnd(SWFTagPtr tag) { m_endTags.push_back(std::move(tag)); }
    void SetDimension(int xmin, int xmax, int ymin, int ymax, int margin);

    // The movie's body between header and End tag (also a sprite's frames).
    void FramesSave(mdlSWFTag &out);
    // The whole file as bytes, compressed when asked and allowed.
    QByteArray SaveToBytes();
    // Writes the file beside fileName and renames it; raises an error when
    // the movie cannot be compressed or written, leaving any old file.
    void Save(const QString &fileName);
    // As Save, for a work file the program makes again whenever it needs it
    // (the canvas and preview movies): written beside and renamed, but not
    // forced to the disk first, a wait every redraw would pay.
    void SaveWorkFile(const QString &fileName);
    // The work file's writing alone: bytes beside fileName, renamed over it.
    static void WriteWorkFile(const QString &fileName, const QByteArray &bytes);
    // A new temporary beside a work file (folder and name encoded for the
    // host), ".NAME.work-" and six letters, open for this owner alone; made
    // is its path. -1 with errno set when none can be made.
    static int OpenWorkTemporary(const QByteArray &folder, const QByteArray &name, QByteArray &made);
    // All of bytes written to fd from where it stands; false with errno set.
    static bool WriteAll(int fd, const QByteArray &bytes);

    // The ratio (0 to 65535) of a custom easing curve at progress x; segment
    // is where the search resumes, kept by the caller between frames. 0 past
    // the curve's end.
    static int32_t EasedRatio(float x, std::span<const SWFEaseSegment> curve, int &segment);

    // Compresses a whole plain movie into a CWS one; raises on failure.
    static QByteArray CompressSWF(const QByteArray &plain);

private:
    // The whole plain movie into out, header length patched.
    void writeMovie(mdlSWFTag &out);
    // Whether the movie is to be compressed (a version 4 one cannot be: the
    // user is told so).
    bool compressAllowed() const;
    static QByteArray compressSWF(const char *plain, qsizetype size);
    // The CWS movie of a plain one written into room bytes at out (room for
    // 8 + DeflateBound of the body): its length; raises on failure.
    static qsizetype compressSWFInto(const char *plain, qsizetype size, char *out, std::size_t room);
    // The movie as it is to be written (packed when it is to be), handed to
    // write; what write answers.
    int withMovieBytes(mdlSWFTag &out, const std::function<int(const QByteArray &)> &write);
    void ensureFrames(int frame);
    // A frame sequence's next picture at placement p in frame f.
    void TweenPictureStep(clsSWFTagPlaceObject &p, const clsSWFTagPlaceObject &start, int f,
                          std::vector<int32_t> &table, int &index);
    // Files the in-betweens of a tween as a run whose steps are written with
    // the frames; a frame sequence's pictures step (and leave) as they would
    // with the in-betweens filed as objects.
    void fileTweenRun(int frame, int count, clsSWFTagPlaceObject &start, const clsSWFTagPlaceObject &end,
                      const SWFPath &path, const SWFTweenEasing &easing, int kind, std::vector<int32_t> &frameTable,
                      int &tableIndex);
    // A nested movie of this one: the target version, this frame rate and
    // this define collection.
    std::shared_ptr<clsSWFAdmin> newInnerWriter() const;
    // Files the sprite tag after the nested movie's definitions.
    void finishSprite(const std::shared_ptr<clsSWFTagDefineSprite> &tag, const std::shared_ptr<clsSWFAdmin> &inner,
                      bool moveInitActions);
    // The start of a stream: false (after the one-time warning) when the
    // start frame already holds a block; else the number of frames it may fill.
    bool beginStream(int startFrame, int &endFrame);
    void showStreamWarning();
    // The font administration and the index of the text's font key.
    clsFontAdmin &fontsOf(const clsPropertyText &text, int &index, std::shared_ptr<clsFontObject> &font);

    std::shared_ptr<SWFDefineCollection> m_defineObj;
    bool m_ownsDefineObj = true;
    std::vector<std::unique_ptr<clsSWFrame>> m_frames;
    bool m_fontGroupsBuilt = false;
    std::vector<SWFTagPtr> m_fontGroup1, m_fontGroup2;
    std::vector<SWFTagPtr> m_endTags;
    // Where the in-betweens of this movie's tweens are made.
    std::shared_ptr<SWFTagArena> m_tagArena;
    void releaseTagMemory();
    std::vector<std::shared_ptr<clsSWFTagDoAction>> m_initActions;
    bool m_streamWarning = true;
    bool m_inBetweensWritten = false;
    // The tweens whose in-betweens are written with the frames.
    std::unique_ptr<SWFTweenRuns> m_tweenRuns;
    // The order control tags and tween runs were filed in, the last given.
    uint32_t m_filingOrder = 0;
    // One frame of FramesSave, with the tween runs stepping in it.
    void saveFrame(mdlSWFTag &out, int frame);
};

} // namespace vantor
