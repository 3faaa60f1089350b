/*
 * Builds a SWF movie in memory and writes it out. Makers turn library items into tags: definitions
 * take the next character ID in a shared collection, while control tags are filed into frames that
 * are added on demand. A sprite is a nested writer over the same collection, so IDs run on through
 * both. Saving writes the header, the frames with their fonts and tween in-betweens, patches the
 * length and may pack the result. Fonts own the first IDs, so InitSWF has to run once FontAdmin is
 * set and filled, before other characters are added.
 */
#include "swf/clsSWFAdmin.h"

#include "foundation/AppFolder.h"
#include "foundation/Compression.h"
#include "foundation/Geometry.h"
#include "foundation/KeptPages.h"
#include "foundation/VantorError.h"
#include "platform/MessageSink.h"
#include "platform/SaveFile.h"
#include "swf/SWFAuthoringServices.h"
#include "swf/SWFFitText.h"
#include "swf/SWFScriptServices.h"
#include "swf/SWFTweenEasing.h"
#include "swf/SWFTweenRuns.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/SoundFormatCode.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/TimelineLength.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/clsSWFTagDefineButton.h"
#include "swf/clsSWFTagDefineSprite.h"
#include "swf/format/SWFTwips.h"

#include <QFileInfo>

#include <QRandomGenerator>
#include <QThreadPool>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include "import/vector/clsVectorData2.h"
#include "swf/clsSWFTagDefineBitsJPEG.h"
#include "swf/clsSWFTagDefineBitsLossless.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyText.h"
#include "swf/clsSWFTagCSMTextSettings.h"
#include "swf/clsSWFTagDefineEditText.h"
#include "swf/clsSWFTagDefineFont.h"
#include "swf/clsSWFTagDefineScalingGrid.h"
#include "swf/clsSWFTagDefineText.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagFileAttributes.h"
#include "swf/clsSWFTagImport.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/clsSWFTagRemoveObject.h"
#include "swf/clsSWFTagSetBackgroundColor.h"
#include "swf/SWFStreamCutter.h"
#include "swf/clsSWFTagDefineSound.h"
#include "swf/clsSWFTagDefineVideoStream.h"
#include "swf/clsSWFTagSoundStreamBlock.h"
#include "swf/clsSWFTagSoundStreamHead.h"
#include "swf/clsSWFTagStartSound.h"
#include "swf/clsSWFTagVideoFrame.h"
#include "foundation/Files.h"
#include "media/sound/VBMP3.h"
#include "media/sound/CarriedPcm.h"
#include "media/sound/mdlSound.h"
#include "model/library/clsMovie.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertyMovieEmp.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsSymbolData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <zlib.h>

namespace vantor {

namespace {
// Holds the character ID of an embedded font until the font is written.
class FontPlaceholder : public clsSWFTag {
public:
    explicit FontPlaceholder(int id) : m_id(id) {}
    int TagNum() const override { return swftag::DefineFont2; }
    int ID() const override { return m_id; }
    // Writes nothing on purpose: FramesSave writes the fonts that texts use, ahead of the frames.
    void Save(mdlSWFTag &) override {}

private:
    int m_id;
};

const QString kSource = QStringLiteral("clsSWFAdmin");

// The room a CWS movie of a plain one of size bytes may take: its 8 header
// bytes and the most the body can pack to.
std::size_t compressedRoom(qsizetype size) { return 8 + DeflateBound(std::max<qsizetype>(size - 8, 0)); }
} // namespace

clsSWFAdmin::clsSWFAdmin()
{
    InitSWF();
}

// A nested writer only borrows its collection and must leave it whole, since the writer it came
// from still keeps its characters there.
clsSWFAdmin::~clsSWFAdmin()
{
    // The collection holds the sprite tags whose nested movies share it;
    // emptying it here lets them go.
    if (m_ownsDefineObj && m_defineObj)
        m_defineObj->Clear();
}

// IDs count from 1 and are the positions in the collection. An ID of 0, a negative one or one past
// the end gives null, which callers use to tell an unknown character.
SWFTagPtr clsSWFAdmin::DefineObj(int index) const
{
    if (index < 1 || index > m_defineObj->Count())
        return nullptr;
    return m_defineObj->Item(index);
}

// Borrows another writer's collection and counts on from its end: with 12 characters there, the
// next one added here gets ID 13. Ownership is dropped so that neither InitSWF nor the destructor
// empties a collection the other writer still uses.
void clsSWFAdmin::setColDefineObj(std::shared_ptr<SWFDefineCollection> collection)
{
    m_defineObj = std::move(collection);
    m_ownsDefineObj = false;
    DefineID = m_defineObj->Count();
}

// DefineID and the collection's count have to move together, one tag for each ID, because
// DefineObj and IncPlaceCount look a character up by its position. An ID taken without adding a
// tag would make every later lookup miss by one.
int clsSWFAdmin::AddDefineObj(const SWFTagPtr &tag)
{
    DefineID += 1;
    tag->setID(DefineID);
    m_defineObj->Add(tag);
    return DefineID;
}

void clsSWFAdmin::RaiseFrameCountOverflow(const QString &source, qint64 n)
{
    raiseError(ErrNo::Overflow, source,
               QStringLiteral("フレーム数（%1）がSWFの上限の%2フレームを超えています。").arg(n).arg(MaxFrameCount));
}

// Growing adds empty frames and keeps the ones there; shrinking drops the last frames with all
// their tags. A count below 1 is taken as 1. The upper limit is checked before anything changes,
// so a refused count leaves the frames as they were.
void clsSWFAdmin::setFrameCount(int n)
{
    if (n < 1)
        n = 1;
    if (n > MaxFrameCount)
        RaiseFrameCountOverflow(kSource + QStringLiteral("[FrameCount]"), n);
    const std::size_t old = m_frames.size();
    m_frames.resize(std::size_t(n));
    for (std::size_t i = old; i < m_frames.size(); ++i)
        m_frames[i] = std::make_unique<clsSWFrame>();
}

// Only ever lengthens the movie: filing into frame 10 of a movie of 4 adds frames 5 to 10, and a
// frame already there changes nothing.
void clsSWFAdmin::ensureFrames(int frame)
{
    if (frame > FrameCount())
        setFrameCount(frame);
}

void clsSWFAdmin::SetFrameLabel(int frame, const QString &name, bool blAnchor)
{
    if (frame < 1)
        return;
    ensureFrames(frame);
    Frame(frame).SetLabelName(name, blAnchor);
}

// Starts a new movie. The old collection is emptied only when this writer owns it, but a fresh one
// is made either way, so a nested writer that runs this no longer shares its parent's characters.
void clsSWFAdmin::InitSWF()
{
    m_initActions.clear();
    if (m_ownsDefineObj && m_defineObj)
        m_defineObj->Clear();
    m_defineObj = std::make_shared<SWFDefineCollection>();
    m_ownsDefineObj = true;
    m_fontGroup1.clear();
    m_fontGroup2.clear();
    m_fontGroupsBuilt = false;
    m_endTags.clear();
    m_frames.clear();
    // The runs belong to the frames just let go.
    m_tweenRuns.reset();
    m_filingOrder = 0;
    // Has to come after the frames and runs are let go: tags still held by a frame would keep the
    // arena in use, and its memory could not be taken again.
    releaseTagMemory();
    DefineID = 0;
    // Fonts take the IDs 1 to FontCount, so with 3 fonts the first character added gets 4. The
    // placeholders fill those places in the collection, which keeps its positions equal to the
    // IDs.
    if (FontAdmin) {
        DefineID = FontAdmin->FontCount();
        FontAdmin->InitAuthorFrame();
        for (int i = 1; i <= DefineID; ++i)
            m_defineObj->Add(std::make_shared<FontPlaceholder>(i));
    }
    BackGroundColor = -1;
    m_streamWarning = true;
}

// Clears what was placed but keeps the frames, the collection and DefineID, so characters already
// made can be placed again under the same IDs. The runs and the filing order restart together
// because each run's span carries an order number. The font groups go too, and the next FramesSave
// builds them anew.
void clsSWFAdmin::InitPlacements()
{
    for (const auto &frame : m_frames)
        frame->ClearControlTags();
    m_tweenRuns.reset();
    m_filingOrder = 0;
    m_fontGroup1.clear();
    m_fontGroup2.clear();
    m_fontGroupsBuilt = false;
    releaseTagMemory();
    BackGroundColor = -1;
}

void clsSWFAdmin::KeepDefinedBytes()
{
    for (const auto &frame : m_frames)
        frame->KeepDefinedBytes();
}

// A writer kept for movie after movie would otherwise take fresh tag memory
// for each and never give it back. Where no tag of the last movie is alive the
// memory is used again (its pages already touched); where one still is, the
// arena is left to it and goes with it.
void clsSWFAdmin::releaseTagMemory()
{
    if (!m_tagArena)
        return;
    // The one reference left is this writer's own; a living tag from the arena holds another.
    if (m_tagArena.use_count() == 1)
        m_tagArena->rewind();
    else
        m_tagArena.reset();
}

const std::shared_ptr<SWFTagArena> &clsSWFAdmin::TagArena()
{
    if (!m_tagArena)
        m_tagArena = std::make_shared<SWFTagArena>();
    return m_tagArena;
}

std::shared_ptr<clsSWFTagDefineScalingGrid> clsSWFAdmin::GetNewScalingGrid(int characterID, int xmin,
                                                                          int xmax, int ymin, int ymax)
{
    auto t = std::make_shared<clsSWFTagDefineScalingGrid>();
    t->setID(characterID);
    t->XMin = xmin;
    t->XMax = xmax;
    t->YMin = ymin;
    t->YMax = ymax;
    return t;
}

// Three results are possible. An empty script leaves blOK as the caller had it and gives no tag; a
// script that compiles to no bytes gives true and still no tag; a failed compile, or no script
// services, gives false. Callers therefore have to test doAction even when blOK is true.
void clsSWFAdmin::GetNewDoAction(const QString &script, bool &blOK,
                                 std::shared_ptr<clsSWFTagDoAction> &doAction)
{
    doAction = nullptr;
    if (script.isEmpty())
        return;
    QByteArray bytes;
    SWFScriptServices *svc = scriptServices();
    blOK = svc && svc->CompileActionScript(bytes, script, Ver, true);
    if (blOK && !bytes.isEmpty()) {
        doAction = std::make_shared<clsSWFTagDoAction>();
        doAction->bufAction = bytes;
    }
}

std::shared_ptr<clsSWFTagRemoveObject> clsSWFAdmin::GetNewRemoveObject(int depth, int count)
{
    auto t = std::make_shared<clsSWFTagRemoveObject>();
    t->depth = depth;
    t->RemoveCnt = count;
    return t;
}

// The nested writer starts counting from this writer's last character. Until finishSprite brings
// its count back, this writer must not add a definition of its own, or both would give out the
// same ID.
std::shared_ptr<clsSWFAdmin> clsSWFAdmin::newInnerWriter() const
{
    auto inner = std::make_shared<clsSWFAdmin>();
    inner->Ver = TargetSWFVersion();
    inner->FrameRate = FrameRate;
    inner->setColDefineObj(m_defineObj);
    inner->m_inBetweensWritten = m_inBetweensWritten;
    return inner;
}

void clsSWFAdmin::finishSprite(const std::shared_ptr<clsSWFTagDefineSprite> &tag,
                               const std::shared_ptr<clsSWFAdmin> &inner, bool moveInitActions)
{
    tag->inSWF = inner;
    // The inner count is taken over before the sprite gets its own ID. With 5 characters before
    // and 3 made inside, DefineID becomes 8 and the sprite is 9, so it is defined after the
    // characters it uses.
    DefineID = inner->DefineID;
    AddDefineObj(tag);
    if (!moveInitActions)
        return;
    // A negative SpriteID marks an action waiting for the ID of the sprite being made, which
    // exists only now. Actions that came up from deeper sprites already have theirs and keep it.
    // All of them move to this writer, so those of a nested sprite climb one level at each
    // finishSprite.
    for (auto &action : inner->m_initActions) {
        if (action->SpriteID < 0)
            action->SpriteID = tag->ID();
        m_initActions.push_back(action);
    }
    inner->m_initActions.clear();
}

std::shared_ptr<clsSWFTagDefineSprite> clsSWFAdmin::GetNewSprite(const clsPropertySprite &sprite, clsSWFAdmin *parent)
{
    SWFAuthoringServices &svc = requireAuthoringServices(kSource + QStringLiteral("[GetNewSprite]"));
    const auto layers = sprite.colLayer();
    auto inner = newInnerWriter();
    inner->SetDimension(0, sprite.Width(), 0, sprite.height(), 0);
    // A sprite has at least one frame, even without layers. The count is set before the timeline
    // is made, though a tag filed past it would still lengthen the sprite.
    inner->setFrameCount(layers ? std::max(1, int(LastShownFrame(*layers))) : 1);
    auto tag = std::make_shared<clsSWFTagDefineSprite>();
    if (layers)
        svc.MakeTimeline(*inner, layers, parent, sprite.BasePoint());
    finishSprite(tag, inner, true);
    return tag;
}

// Makes a sprite for one edited picture instead of a timeline: no frame count is set beforehand,
// so its frames come from what MakeEditFrame files. Its init actions stay in the inner writer and
// are not handed up.
std::shared_ptr<clsSWFTagDefineSprite> clsSWFAdmin::GetNewSpriteEdit(const clsPropertySprite &sprite,
                                                                     clsSWFAdmin *parent)
{
    SWFAuthoringServices &svc = requireAuthoringServices(kSource + QStringLiteral("[GetNewSpriteEdit]"));
    const auto layers = sprite.colLayer();
    auto inner = newInnerWriter();
    inner->SetDimension(0, sprite.Width(), 0, sprite.height(), 0);
    auto tag = std::make_shared<clsSWFTagDefineSprite>();
    if (layers)
        svc.MakeEditFrame(*inner, layers, 0, 1, parent, sprite.BasePoint(), 1, -1, QString());
    finishSprite(tag, inner, false);
    return tag;
}

std::shared_ptr<clsSWFTagDefineSprite> clsSWFAdmin::GetNewClass(const std::shared_ptr<clsPropertyClass> &definition)
{
    SWFAuthoringServices &svc = requireAuthoringServices(kSource + QStringLiteral("[GetNewClass]"));
    auto inner = newInnerWriter();
    inner->setFrameCount(1);
    inner->inClass = definition;
    auto tag = std::make_shared<clsSWFTagDefineSprite>();
    if (definition && definition->colLayer())
        svc.MakeClassAction(*inner, definition->colLayer());
    finishSprite(tag, inner, true);
    return tag;
}

std::shared_ptr<clsSWFTagDefineButton> clsSWFAdmin::GetNewButton(const clsPropertyButton &button, int depth)
{
    auto t = std::make_shared<clsSWFTagDefineButton>();
    t->Ver = 2;
    t->depth = depth;
    t->HitTestSymbolID = button.HitTestID();
    t->DownSymbolID = button.DownID();
    t->OverSymbolID = button.OverID();
    t->UpSymbolID = button.UpID();
    // A down or over state without a symbol of its own takes the up state's matrix, so the two are
    // never mixed.
    t->matrixDown = t->DownSymbolID != 0 ? button.matrixDown() : button.matrixUP();
    t->matrixOver = t->OverSymbolID != 0 ? button.matrixOver() : button.matrixUP();
    t->matrixUP = button.matrixUP();
    AddDefineObj(t);
    return t;
}

// Takes its ID by hand because the number belongs to the imported symbol inside the tag. One
// symbol to a tag keeps DefineID level with the collection's count.
std::shared_ptr<clsSWFTagImport> clsSWFAdmin::GetNewImport(const QString &url, const QString &name)
{
    auto t = std::make_shared<clsSWFTagImport>();
    t->URL = url;
    DefineID += 1;
    t->AddSymbol(DefineID, name);
    m_defineObj->Add(t);
    return t;
}

std::shared_ptr<clsSWFTagDefineShape> clsSWFAdmin::GetNewShape(int version,
                                                              const std::shared_ptr<clsVectorData2> &data)
{
    // A shape of the data's parts takes them over as it is made: it makes
    // no empty parts of its own to replace.
    auto t = data ? std::make_shared<clsSWFTagDefineShape>(data->colFillStyles, data->colLineStyles,
                                                           data->inSWFTShapeRecords)
                  : std::make_shared<clsSWFTagDefineShape>();
    // The version argument counts only for a shape made without data. With data, its own version
    // is used from target version 8 on; below that the tag keeps the version it was made with.
    if (!data) {
        t->Ver = version;
        t->blUsesNonScalingStrokes = false;
        t->blUsesScalingStrokes = true;
    } else {
        if (TargetSWFVersion() >= 8)
            t->Ver = data->Ver;
        t->blUsesNonScalingStrokes = data->blUsesNonScalingStrokes;
        t->blUsesScalingStrokes = data->blUsesScalingStrokes;
    }
    AddDefineObj(t);
    return t;
}

std::shared_ptr<clsSWFTagDefineShape> clsSWFAdmin::GetNewMorphShape(const std::shared_ptr<clsVectorData2> &start,
                                                                   const std::shared_ptr<clsVectorData2> &end)
{
    auto t = std::make_shared<clsSWFTagDefineShape>();
    // Morph shapes are marked by negative versions: -2 needs a start of version 4 or more and a
    // target of at least 8, and everything else is -1. The stroke flags are the start's as well;
    // the end gives only its styles and records.
    t->Ver = start->Ver >= 4 && TargetSWFVersion() >= 8 ? -2 : -1;
    t->blUsesNonScalingStrokes = start->blUsesNonScalingStrokes;
    t->blUsesScalingStrokes = start->blUsesScalingStrokes;
    t->colFillStyles = start->colFillStyles;
    t->colLineStyles = start->colLineStyles;
    t->ShapeRecords = start->inSWFTShapeRecords;
    t->colFillStyles2 = end->colFillStyles;
    t->colLineStyles2 = end->colLineStyles;
    t->ShapeRecords2 = end->inSWFTShapeRecords;
    AddDefineObj(t);
    return t;
}

// Draws a rectangle of the bitmap's size, from the lower right corner round and back to it so that
// the outline closes. At 20 twips a pixel, 10 by 5 pixels starts at (200, 100) and runs to x 0, y
// 0, x 200 and y 100.
std::shared_ptr<clsSWFTagDefineShape> clsSWFAdmin::GetNewBitmapShape(int bitmapID, int w, int h)
{
    auto t = GetNewShape(1, nullptr);
    const int index = t->AddBitmapFill(bitmapID, 0, 0);
    clsSWFTShapeRecords &r = *t->ShapeRecords;
    r.SetFill0(index);
    r.MovePenTo(SwfTwipsPerPixel * w, SwfTwipsPerPixel * h);
    r.DrawLineHTo(0);
    r.DrawLineVTo(0);
    r.DrawLineHTo(SwfTwipsPerPixel * w);
    r.DrawLineVTo(SwfTwipsPerPixel * h);
    return t;
}

std::shared_ptr<clsSWFTagDefineBitsLossless> clsSWFAdmin::GetNewBitmap(const QByteArray &pixels, int bitCount,
                                                                       int width, int height)
{
    auto t = std::make_shared<clsSWFTagDefineBitsLossless>();
    t->Width = width;
    t->height = height;
    t->SetBitmap(pixels, bitCount);
    AddDefineObj(t);
    return t;
}

std::shared_ptr<clsSWFTagDefineBitsJPEG> clsSWFAdmin::GetNewJpeg(const QByteArray &jpeg, bool hasAlpha,
                                                                 const QByteArray &alpha)
{
    auto t = std::make_shared<clsSWFTagDefineBitsJPEG>();
    t->bufJpeg = jpeg;
    if (hasAlpha)
        t->setBufAlpha(alpha);
    AddDefineObj(t);
    return t;
}

std::shared_ptr<clsSWFTagDefineBitsJPEG> clsSWFAdmin::GetNewJpeg(const clsPropertyBmp &bitmap)
{
    return GetNewJpeg(bitmap.bufBmp(), bitmap.HasAlphaTbl(), bitmap.bufAlpha());
}

// Finds the embedded font for the text's name and style. The index is also the font's character
// ID, as InitSWF gave the fonts the first IDs. Without a font admin, or with an index past its
// last font, an error is raised, so the callers need no check of their own.
clsFontAdmin &clsSWFAdmin::fontsOf(const clsPropertyText &text, int &index, std::shared_ptr<clsFontObject> &font)
{
    auto *admin = dynamic_cast<clsFontAdmin *>(FontAdmin.get());
    const QString key = clsFontAdmin::MkFontName(text.FontName(), text.FontBold(), text.FontItalic());
    index = admin ? admin->GetIndex(key) : 0;
    if (!admin || index > admin->FontCount())
        raiseError(ErrNo::InvalidCall, kSource + QStringLiteral("[GetNewText]"),
                   QStringLiteral("フォントが埋め込まれていません。[%1]").arg(key));
    font = admin->FontObject(index);
    return *admin;
}

// Unlike the fonts of FontAdmin, which own the first IDs, this one takes the next free ID as any
// other character does.
std::shared_ptr<clsSWFTagDefineFont> clsSWFAdmin::GetNewFont(int version, const clsPropertyText &text,
                                                             std::shared_ptr<clsFontObject> fontObject)
{
    auto t = std::make_shared<clsSWFTagDefineFont>();
    t->Ver = version;
    t->FontName = text.FontName();
    t->Italic = text.FontItalic();
    t->Bold = text.FontBold();
    t->FontObject = std::move(fontObject);
    t->FontLeading = 0;
    t->FontCharSpace = 16;
    AddDefineObj(t);
    return t;
}

std::shared_ptr<clsSWFTagDefineText> clsSWFAdmin::GetNewText(int version, const clsPropertyText &text)
{
    int index = 0;
    std::shared_ptr<clsFontObject> font;
    fontsOf(text, index, font);
    auto t = std::make_shared<clsSWFTagDefineText>();
    t->Ver = version;
    t->m_fontID = index;
    t->FontSize = text.FontSize() * SwfTwipsPerPixel;
    // Leading and spacing may be parts of a pixel and are rounded to whole twips, halves to the
    // even side: 0.125 pixels is 2.5 twips and is stored as 2.
    t->FontLeading = RoundHalfEvenInt32(double(text.FontLeading()) * SwfTwipsPerPixel);
    t->FontCharSpace = RoundHalfEvenInt32(double(text.FontCharSpace()) * SwfTwipsPerPixel);
    t->setFontColor(text.FontColor());
    t->Alignment = text.Alignment();
    t->FontObject = font;
    t->setText(text.InitialText());
    AddDefineObj(t);
    return t;
}

std::shared_ptr<clsSWFTagCSMTextSettings> clsSWFAdmin::GetNewCSMTextSettings(int textID, const clsPropertyText &text)
{
    auto t = std::make_shared<clsSWFTagCSMTextSettings>();
    t->TextID = textID;
    t->UseFlashType = text.blFlashType() ? 1 : 0;
    t->GridFit = 0;
    t->Thickness = float(text.Thickness() * 2);
    t->Sharpness = float(text.Sharpness() * 4);
    return t;
}

std::shared_ptr<clsSWFTagDefineEditText> clsSWFAdmin::GetNewEditText(const clsPropertyText &text)
{
    int index = 0;
    std::shared_ptr<clsFontObject> font;
    fontsOf(text, index, font);
    auto t = std::make_shared<clsSWFTagDefineEditText>();
    // An autosized field leaves the tag's own size, since the text decides it.
    if (!text.blAutoSize()) {
        t->Width = text.Width() * SwfTwipsPerPixel;
        t->height = text.height() * SwfTwipsPerPixel;
    }
    t->blWordWrap = text.blWordWrap();
    t->blMultiLine = text.blMultiLine();
    t->blPassword = text.blPassword();
    t->blReadOnly = !text.blInput();
    t->MaxLength = 0;
    t->blAutoSize = text.blAutoSize();
    t->blNoSelect = !text.blSelect();
    t->blBorder = text.blBorder();
    t->blHtml = text.blHtml();
    // Names that begin with an underscore, such as _sans, stand for the player's device fonts, so
    // no embedded outlines are asked for. The name must still be known to FontAdmin, as fontsOf
    // has run for it above.
    t->blUseOutLines = !text.FontName().startsWith(QLatin1Char('_'));
    t->m_fontID = index;
    t->FontSize = text.FontSize() * SwfTwipsPerPixel;
    t->setFontColor(text.FontColor());
    t->Alignment = text.Alignment();
    t->FontLeading = RoundHalfEvenInt32(double(text.FontLeading()) * SwfTwipsPerPixel);
    t->VariableName = text.VariableName();
    t->setInitialText(text.InitialText());
    AddDefineObj(t);
    return t;
}

namespace {
// A frame-table entry; 0 outside the table the caller built.
int32_t tableAt(const std::vector<int32_t> &table, int index)
{
    return index >= 0 && std::size_t(index) < table.size() ? table[std::size_t(index)] : 0;
}

} // namespace

// Steps a frame sequence by one frame. table[0] counts the frames left for the picture shown,
// table[1] is the count for each picture, and the pictures' IDs follow from entry 2. With {1, 3,
// 7, 8} and index 2, this call reloads the count to 3 and places 8; the next two only count down,
// and the one after wraps round to 7. A table without any picture does nothing.
void clsSWFAdmin::TweenPictureStep(clsSWFTagPlaceObject &p, const clsSWFTagPlaceObject &start, int f,
                                   std::vector<int32_t> &table, int &index)
{
    if (table.size() < 3)
        return;
    if (table[0] != 1) {
        table[0] -= 1;
        return;
    }
    table[0] = table[1];
    index = std::size_t(index) >= table.size() - 1 ? 2 : index + 1;
    p.PlaceID = table[std::size_t(index)];
    // The old picture leaves the depth before the new one is placed.
    AddTag(f, GetNewRemoveObject(start.depth, start.PlaceCnt), false);
}

// Files the start placement at frame and the in-betweens of the count - 1 frames after it. The end
// is not filed, but its morph flags are set here, and for shapes and movies its ratio too. The
// path states, the easing and the frame table carry over from step to step, so the steps have to
// be taken in order.
void clsSWFAdmin::AddTweenPlaceObjects(int frame, int count, std::shared_ptr<clsSWFTagPlaceObject> &start,
                                       clsSWFTagPlaceObject &end, SWFPath &path, int32_t edging,
                                       const TimelineSymbol *symbol, std::vector<int32_t> &frameTable,
                                       const clsLayerObjElement *element, int editFrame, int &tableIndex)
{
    if (!start || count < 1)
        return;
    TagArena();
    const int kind = symbol ? symbol->eTypeEx() : 0;
    SWFTweenEasing easing(edging, element);
    int segment = 0;
    double lengthState = 0, paramState = 0;
    int32_t p = 0, q = 0;

    // An edited frame needs one in-between only. It is filed at frame 1 whatever its place in the
    // tween, and start is replaced by it, so the caller goes on with the placement that is shown.
    // With frame 5, count 10 and editFrame 8 it lies 0.3 of the way.
    if (editFrame != 0) {
        easing.Ratios(float(editFrame - frame) / float(count), p, q);
        end.setblMatrixMorphing(true);
        end.setblColorMorphing(true);
        if (TargetSWFVersion() >= 8)
            end.blFilterMorphing = true;
        auto n = start->GetTweenPlaceObject(end, p, q, path, segment, lengthState, paramState, m_tagArena);
        if (kind == SymbolTypeCode::Vector)
            n->setRatio(q);
        else if (kind == SymbolTypeCode::Movie)
            n->setRatio(start->Ratio());
        n->PlaceID = start->PlaceID;
        n->seteBlend(start->eBlend());
        AddPlaceObj(1, n);
        start = n;
        return;
    }

    // A picture change empties the depth, and a placement on an empty depth inherits nothing. A
    // frame sequence therefore writes each part that either end has, even when both ends agree on
    // it.
    if (kind == SymbolTypeCode::Koma) {
        end.setblMatrixMorphing(start->blHasMatrix || end.blHasMatrix);
        end.setblColorMorphing(start->blHasColorTransform || end.blHasColorTransform);
        if (TargetSWFVersion() >= 8)
            end.blFilterMorphing = start->FilterCount() + end.FilterCount() > 0;
    } else {
        // Only a path of a single entry lets the comparison of the ends decide; with a longer one
        // the flag the caller set on the end stands.
        if (path.size() == 1)
            end.setblMatrixMorphing(start->CkMatrixMorphing(end));
        end.setblColorMorphing(start->CkColorMorphing(end));
        if (TargetSWFVersion() >= 8) {
            // For a shape that has a morph symbol the start's filters alone decide, and the end's
            // are not compared.
            const TimelineSymbolDefinition *def = symbol ? symbol->PropertyData() : nullptr;
            if (symbol && symbol->eType() == SymbolTypeCode::Vector && def && def->MorphSymbol())
                end.blFilterMorphing = start->FilterCount() != 0;
            else
                end.blFilterMorphing = end.CkFilterMorphing(*start);
        }
    }
    // What a ratio means depends on the kind: for a morph shape it runs from 0 here to 65535 on
    // the end, and for a movie it is the video frame to show, read from the frame table.
    if (kind == SymbolTypeCode::Vector)
        start->setRatio(0);
    else if (kind == SymbolTypeCode::Movie)
        start->setRatio(tableAt(frameTable, tableIndex));
    else if (kind == SymbolTypeCode::Koma)
        TweenPictureStep(*start, *start, frame, frameTable, tableIndex);
    AddPlaceObj(frame, start);

    // The in-between of frame + i into n.
    const auto inBetween = [&](clsSWFTagPlaceObject &n, int i) {
        easing.RatiosAt(i, count, p, q);
        start->TweenPlaceObjectInto(n, end, p, q, path, segment, lengthState, paramState);
        if (kind == SymbolTypeCode::Vector)
            n.setRatio(q);
        else if (kind == SymbolTypeCode::Movie)
            n.setRatio(tableAt(frameTable, tableIndex + i));
        else if (kind == SymbolTypeCode::Koma)
            TweenPictureStep(n, *start, frame + i, frameTable, tableIndex);
    };
    // As a run, the in-betweens are not made as tags here; they are worked out while the frames
    // are saved. Otherwise each becomes a placement of its own, made in the tag arena.
    if (m_inBetweensWritten) {
        fileTweenRun(frame, count, *start, end, path, easing, kind, frameTable, tableIndex);
    } else {
        for (int i = 1; i < count; ++i) {
            auto n = MakeTag<clsSWFTagPlaceObject>(m_tagArena);
            inBetween(*n, i);
            AddPlaceObj(frame + i, std::move(n));
        }
    }
    if (kind == SymbolTypeCode::Vector) {
        end.setRatio(65535);
    } else if (kind == SymbolTypeCode::Movie) {
        // Entry tableIndex was the start's and the next count - 1 were the in-betweens', so the
        // end takes the entry count further on, and a following tween continues from there.
        tableIndex += count;
        end.setRatio(tableAt(frameTable, tableIndex));
    }
}

// Files the in-betweens as one run covering frame + 1 to frame + count - 1. What cannot be worked
// out again from the two ends, a movie's ratios or a sequence's pictures, is stored as one value
// for each step. The run keeps the target version of this moment.
void clsSWFAdmin::fileTweenRun(int frame, int count, clsSWFTagPlaceObject &start, const clsSWFTagPlaceObject &end,
                               const SWFPath &path, const SWFTweenEasing &easing, int kind,
                               std::vector<int32_t> &frameTable, int &tableIndex)
{
    using Value = SWFTweenRun::StepValue;
    const Value value = kind == SymbolTypeCode::Vector  ? Value::Morph
                        : kind == SymbolTypeCode::Movie ? Value::Ratio
                        : kind == SymbolTypeCode::Koma  ? Value::Character
                                                        : Value::None;
    if (!m_tweenRuns)
        m_tweenRuns = std::make_unique<SWFTweenRuns>();
    const uint32_t id = m_tweenRuns->add(start, end, path, easing, count, value, TargetSWFVersion());
    SWFTweenRun &run = m_tweenRuns->run(id);
    // A tween of one frame has no in-betweens: its run gets no span and no values.
    if (count < 2)
        return;
    // No tag is filed for these frames, so nothing else would make them exist by the time they are
    // saved.
    ensureFrames(frame + count - 1);
    for (int i = 1; i < count && value == Value::Ratio; ++i)
        run.addStepValue(tableAt(frameTable, tableIndex + i));
    for (int i = 1; i < count && value == Value::Character; ++i) {
        // The picture steps (and the old one leaves) as the frames are
        // filed; the step carries the picture it shows, if it changed.
        clsSWFTagPlaceObject picture;
        TweenPictureStep(picture, start, frame + i, frameTable, tableIndex);
        run.addStepValue(picture.PlaceID);
        // The pictures of a run do not pass through AddPlaceObj, so their characters are counted
        // here. IncPlaceCount passes over an ID of 0.
        IncPlaceCount(picture.PlaceID, start.PlaceCnt);
    }
    // Filed after a frame sequence's removals: each step follows its frame's.
    m_tweenRuns->setSpan(id, frame + 1, frame + count - 1, ++m_filingOrder);
    // The start placement is left as its last in-between leaves it.
    start.LastTweenRatio = run.lastRatio();
}

std::shared_ptr<clsSWFTagDefineSprite> clsSWFAdmin::GetNewFitText(int frame, int, clsPropertyText &text)
{
    return SWFFitText(*this).Build(frame, text);
}

std::shared_ptr<clsLayerObjElement> clsSWFAdmin::MakeShapePathElement(const clsPropertyVector &vector, float scaleX,
                                                                     float scaleY)
{
    return SWFFitText::MakeShapePathElement(vector, scaleX, scaleY);
}

std::shared_ptr<clsSWFTagDefineSound> clsSWFAdmin::GetNewSound(const clsPropertySound &sound, const QString &filePath)
{
    auto t = std::make_shared<clsSWFTagDefineSound>();
    t->seteFormat(sound.eFormat());
    QByteArray data;
    // Only sampled formats have a rate, a width and a sample count to set; the rest are read whole
    // below. If no samples can be read the tag is still defined, without data, so the ID it takes
    // stays valid for whatever names it.
    if (SoundFormatCode::IsSampled(sound.eFormat())) {
        t->sampleRate = sound.sampleRate();
        t->blStereo = sound.blStereo();
        t->SamplesCount = sound.SamplesCount();
        t->Is16bits = sound.bl16Bits();
        if (sound.eFormat() == SoundFormatCode::MP3) {
            LoadMP3Frames(data, filePath, sound.eSubFormat());
        } else {
            CarriedPcm pcm;
            if (ReadCarriedPcm(filePath, pcm)) {
                // A rate the tag cannot name has been resampled to one it can.
                if (pcm.changed) {
                    // These replace the library item's values set above, because rate and count
                    // must describe the bytes that go into the tag, not the file they came from.
                    t->sampleRate = pcm.rate;
                    t->SamplesCount = pcm.frames;
                    t->blStereo = pcm.channels == 2;
                    t->Is16bits = pcm.bits == 16;
                }
                data = std::move(pcm.data);
            }
        }
    } else {
        // A device sound goes in whole; an unreadable file leaves no data.
        try {
            if (FileExists(filePath))
                ReadFileBytesUpTo(data, filePath, kMaxSoundFileBytes);
        } catch (const VantorError &) {
            // Drops what was read before the failure, so half a file is never taken for a sound.
            data.clear();
        }
    }
    t->SoundData = data;
    AddDefineObj(t);
    return t;
}

std::shared_ptr<clsSWFTagStartSound> clsSWFAdmin::GetNewStartSound(int soundID, bool blPlay, int loops, int volumeL,
                                                                  int volumeR, int inPoint, int outPoint, int fadeIn,
                                                                  int fadeOut)
{
    auto t = std::make_shared<clsSWFTagStartSound>();
    t->SoundID = soundID;
    t->blPlay = blPlay;
    t->setLoops(loops);
    t->setVolumeL(volumeL);
    t->setVolumeR(volumeR);
    t->InPoint = inPoint;
    // A linked sound is an imported character whose length is unknown here.
    const auto define = std::dynamic_pointer_cast<clsSWFTagDefineSound>(DefineObj(soundID));
    const int32_t length = define ? define->SamplesCount2() : 0;
    t->EndPoint = length;
    // A negative outPoint is passed on as it is, and one before inPoint is moved up to it, leaving
    // nothing to play. One at or past the sound's length is not set at all, so the tag keeps the
    // value it was made with.
    if (outPoint < 0)
        t->OutPoint = outPoint;
    else if (outPoint < inPoint)
        t->OutPoint = inPoint;
    else if (outPoint < length)
        t->OutPoint = outPoint;
    // A stored loop count of 0 plays once, and so does the envelope.
    const int64_t covered = int64_t((t->OutPoint >= 0 ? t->OutPoint : length) - t->InPoint) * std::max(loops, 1);
    // The envelope's end covers all the loops: from 1000 to 5000 with 3 loops is 12000 samples.
    // The product is made in 64 bits and then limited, since a long sound with many loops passes
    // 32 bits.
    t->EndPoint = int32_t(std::clamp<int64_t>(covered, INT32_MIN, INT32_MAX));
    // FadeOutTime is where the fade begins: an end of 12000 with fadeOut 2000 gives 10000. For a
    // sound of unknown length both times are set so that nothing fades.
    if (define) {
        t->FadeInTime = fadeIn;
        t->FadeOutTime = t->EndPoint - fadeOut;
    } else {
        t->FadeInTime = 0;
        t->FadeOutTime = t->EndPoint;
    }
    return t;
}

std::shared_ptr<clsSWFTagDefineVideoStream> clsSWFAdmin::GetNewVideoStream(const clsPropertyMovie &movie)
{
    auto t = std::make_shared<clsSWFTagDefineVideoStream>();
    t->FrameCount = movie.FrameCount();
    t->CodecID = movie.CodecID();
    t->Width = movie.Width();
    t->height = movie.height();
    t->blSmoothing = movie.blSmoothing();
    AddDefineObj(t);
    return t;
}

// A stream without pictures: only its size is known, and the frame count and codec stay as the tag
// was made.
std::shared_ptr<clsSWFTagDefineVideoStream> clsSWFAdmin::GetNewVideoStreamEmp(const clsPropertyMovieEmp &movie)
{
    auto t = std::make_shared<clsSWFTagDefineVideoStream>();
    t->Width = movie.Width();
    t->height = movie.height();
    AddDefineObj(t);
    return t;
}

std::shared_ptr<clsSWFTagVideoFrame> clsSWFAdmin::GetNewVideoFrame(int videoID, int frameNum, const clsMovie &movie,
                                                                  int index)
{
    auto t = std::make_shared<clsSWFTagVideoFrame>();
    t->VideoID = videoID;
    t->FrameNum = frameNum;
    const int count = movie.FrameCount();
    if (count > 0) {
        // An index past the last frame wraps, so the movie repeats: index 12 of 10 frames shows
        // frame 2. A negative index or an empty movie gives a tag without picture data.
        if (index >= count)
            index %= count;
        if (index >= 0)
            t->setBufVideo(movie.VideoFrameRec(index).Data);
    }
    return t;
}

std::shared_ptr<clsSWFTagSoundStreamHead> clsSWFAdmin::GetNewSoundStreamHead(const clsPropertySound &sound)
{
    auto t = std::make_shared<clsSWFTagSoundStreamHead>();
    t->eFormat = sound.eFormat();
    // Uncompressed samples are streamed at the rate they are resampled to.
    t->sampleRate = sound.eFormat() == SoundFormatCode::Uncompressed ? SwfStoredRate(sound.sampleRate()) : sound.sampleRate();
    t->blStereo = sound.blStereo();
    t->Is16bits = sound.bl16Bits();
    // A frame rate below one half still gives every frame its samples.
    t->SamplesSize = t->sampleRate / std::max(RoundHalfEvenInt32(FrameRate), 1);
    return t;
}

std::shared_ptr<clsSWFTagSoundStreamBlock> clsSWFAdmin::GetNewSoundStreamBlock(const QByteArray &data, int start,
                                                                              int count, int samples, int seek,
                                                                              int format)
{
    auto t = std::make_shared<clsSWFTagSoundStreamBlock>();
    if (count != 0)
        t->CopyBufSound(data, start, count);
    t->eFormat = format;
    t->SampleCount = samples;
    t->OffsetNum = seek;
    return t;
}

// Joins the movie's audio records from first to last. Records outside the movie are passed over,
// so the block may hold less than totalBytes, which only sizes the buffer; a total of 0 leaves the
// block empty.
std::shared_ptr<clsSWFTagSoundStreamBlock> clsSWFAdmin::GetNewSoundStreamBlock2(const clsMovie &movie, int first,
                                                                               int last, int totalBytes, int samples,
                                                                               int seek, int format)
{
    auto t = std::make_shared<clsSWFTagSoundStreamBlock>();
    if (totalBytes != 0) {
        QByteArray joined;
        joined.reserve(totalBytes);
        for (int i = std::max(first, 0); i <= last && i < movie.AudioCount(); ++i)
            joined += movie.AudioBlockRec(i).Data;
        t->bufSound = joined;
    }
    t->eFormat = format;
    t->SampleCount = samples;
    t->OffsetNum = seek;
    return t;
}

// Shown once, until InitSWF arms it again; each further overlapping sound would otherwise bring up
// a box of its own.
void clsSWFAdmin::showStreamWarning()
{
    if (!m_streamWarning)
        return;
    MsgBox(QStringLiteral("サウンドのストリーミング定義が重複しています。\n"
                          "ストリーミング再生は重複させることができません。"),
           Msg::OKOnly | Msg::Exclamation);
    m_streamWarning = false;
}

// A timeline carries one sound stream, so a start on a frame that already has a block is refused
// with the warning. An endFrame of -1 becomes the last frame the movie has now. This is asked
// before the head is filed, so a refused sound leaves nothing behind.
bool clsSWFAdmin::beginStream(int startFrame, int &endFrame)
{
    if (startFrame < 1)
        return false;
    if (startFrame <= FrameCount() && Frame(startFrame).HasSoundBlock()) {
        showStreamWarning();
        return false;
    }
    if (endFrame == -1)
        endFrame = FrameCount();
    // A span ending before it starts still streams its first frame only.
    endFrame = std::max(endFrame, startFrame);
    return true;
}

// Cuts a sound into one block for each frame and files them from startFrame on. Formats other than
// MP3 and uncompressed get a head but no blocks.
void clsSWFAdmin::AddTagStreaming(int startFrame, int endFrame, int startOffset, const clsSymbolData &symbol)
{
    const auto *sound = dynamic_cast<const clsPropertySound *>(symbol.PropertyData());
    if (!sound || !beginStream(startFrame, endFrame))
        return;
    const auto head = GetNewSoundStreamHead(*sound);
    // The frame holds this same head object, so the rate and width corrected further down still
    // reach the saved movie.
    AddTag(startFrame, head, true);
    const int32_t perFrame = head->SamplesSize;
    const int frames = endFrame - startFrame + 1;
    std::vector<SWFTagPtr> blocks;
    QByteArray data;
    if (sound->eFormat() == SoundFormatCode::MP3) {
        LoadMP3Frames(data, symbol.FilePathName(), sound->eSubFormat());
        const std::vector<SWFMpegFrame> mpeg = WalkMpegFrames(data);
        std::vector<int32_t> samples;
        for (const SWFMpegFrame &f : mpeg)
            samples.push_back(f.Samples);
        for (const SWFStreamBlockCut &c : CutStreamBlocks(samples, 0, startOffset, perFrame, frames)) {
            // Turns a range of MPEG frames into a range of bytes. If each frame is 400 bytes,
            // First 2 and Count 3 run from 800 to 1600 + 400, which is 1200 bytes. A cut past the
            // last frame starts at the end of the data and is empty.
            const qsizetype from = c.First < int(mpeg.size()) ? mpeg[std::size_t(c.First)].Offset : data.size();
            const qsizetype to = c.Count ? mpeg[std::size_t(c.First + c.Count - 1)].Offset
                                               + mpeg[std::size_t(c.First + c.Count - 1)].Length
                                         : from;
            blocks.push_back(GetNewSoundStreamBlock(data, int(from), int(to - from), c.Samples, c.Seek, 2));
        }
    } else if (sound->eFormat() == SoundFormatCode::Uncompressed) {
        CarriedPcm pcm;
        if (ReadCarriedPcm(symbol.FilePathName(), pcm))
            data = std::move(pcm.data);
        // The bit rate is that of one channel: 705600 bits at 44100 samples gives 2 bytes, and
        // stereo doubles it to 4. An unknown rate gives 0 instead of a division by zero.
        int32_t bytesPerSample = sound->sampleRate() > 0 ? sound->BitRate() / 8 / sound->sampleRate() : 0;
        if (sound->blStereo())
            bytesPerSample *= 2;
        if (pcm.changed) {
            // Resampled (or cut to two channels): the offset counts the
            // file's samples, the blocks the samples as streamed.
            bytesPerSample = pcm.bytesPerFrame();
            head->sampleRate = pcm.rate;
            head->blStereo = pcm.channels == 2;
            head->Is16bits = pcm.bits == 16;
            // Keeps the start at the same moment of the sound: where 48000 samples a second became
            // 44100, an offset of 48000 turns into 44100.
            startOffset = int(std::llround(double(startOffset) * SwfPlayedRate(pcm.rate) / double(pcm.fileRate)));
        }
        // The format holds at most 16-bit stereo; wider facts come from a
        // file this format cannot carry, and would make huge blocks.
        if (bytesPerSample > 4)
            bytesPerSample = 0;
        for (const QByteArray &b : CutPcmBlocks(data, bytesPerSample, startOffset, perFrame, frames))
            blocks.push_back(GetNewSoundStreamBlock(b, 0, int(b.size()), perFrame, 0, 3));
    }
    // Stops at the first frame that already has a block, as the rest of the span may belong to the
    // other stream.
    for (std::size_t k = 0; k < blocks.size(); ++k)
        if (!AddTagSoundBlock(startFrame + int(k), blocks[k]))
            break;
}

// Streams a movie's own sound track, whose records are already separate pieces of sound, so they
// are joined and not cut inside. The head is filed even when there is no MP3 sound to follow it.
void clsSWFAdmin::AddTagStreaming2(int startFrame, int endFrame, int startTime, const clsMovie &movie)
{
    const auto &sound = movie.inPropertySound();
    if (!sound || !beginStream(startFrame, endFrame))
        return;
    const auto head = GetNewSoundStreamHead(*sound);
    AddTag(startFrame, head, true);
    if (sound->eFormat() != SoundFormatCode::MP3 || movie.AudioCount() == 0)
        return;
    std::vector<int32_t> samples;
    for (int i = 0; i < movie.AudioCount(); ++i)
        samples.push_back(movie.AudioBlockRec(i).SampleCount);
    // Starts with the record at startTime and no offset inside it, so the sound begins on a
    // record's edge.
    const auto cuts =
        CutStreamBlocks(samples, movie.GetAudioIndex(startTime), 0, head->SamplesSize, endFrame - startFrame + 1);
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        const SWFStreamBlockCut &c = cuts[k];
        int bytes = 0;
        for (int i = c.First; i < c.First + c.Count; ++i)
            bytes += int(movie.AudioBlockRec(i).Data.size());
        const auto block = GetNewSoundStreamBlock2(movie, c.First, c.First + c.Count - 1, bytes, c.Samples, c.Seek, 2);
        if (!AddTagSoundBlock(startFrame + int(k), block))
            break;
    }
}

// Returns false only when the frame already had a block, after the warning. With nothing to file
// it returns true, so a caller's loop goes on.
bool clsSWFAdmin::AddTagSoundBlock(int frame, SWFTagPtr block)
{
    if (frame < 1 || !block)
        return true;
    ensureFrames(frame);
    bool first = true;
    Frame(frame).AddTagSoundBlock(std::move(block), first);
    if (!first)
        showStreamWarning();
    return first;
}

bool clsSWFAdmin::AddTag(int frame, SWFTagPtr tag, bool blDefine)
{
    if (frame < 1 || !tag)
        return false;
    ensureFrames(frame);
    // Notes on which frame a text uses its font. FramesSave writes only fonts noted here, and puts
    // those of frame 1 ahead of it.
    if (blDefine && FontAdmin) {
        const int code = tag->TagNum();
        if (code == swftag::DefineText || code == swftag::DefineText2 || code == swftag::DefineEditText)
            FontAdmin->SetAuthorFrame(tag->FontID(), frame);
    }
    // Control tags get numbers that rise over the whole movie, and a tween run takes one from the
    // same counter; that is how its in-betweens find their place among a frame's tags. Definitions
    // take no part in this order and get 0.
    Frame(frame).AddTag(std::move(tag), blDefine, blDefine ? 0 : ++m_filingOrder);
    return true;
}

// The waiting actions go to one frame and the list is emptied, so none is filed twice. With a
// frame below 1 they are dropped.
void clsSWFAdmin::AddColInitAction(int frame)
{
    if (m_initActions.empty())
        return;
    if (frame >= 1) {
        ensureFrames(frame);
        Frame(frame).AddColInitAction(m_initActions);
    }
    m_initActions.clear();
}

// A negative spriteID means the sprite now being made; finishSprite fills it in.
void clsSWFAdmin::AddInitAction(std::shared_ptr<clsSWFTagDoAction> doAction, int orderNum, int spriteID)
{
    if (!doAction)
        return;
    doAction->OrderNum = orderNum;
    doAction->SpriteID = spriteID;
    m_initActions.push_back(std::move(doAction));
}

void clsSWFAdmin::IncPlaceCount(int firstID, int count)
{
    if (firstID == 0)
        return;
    // Read in place, not copied out: every placement of every canvas step
    // counts its characters here.
    const SWFDefineCollection &defines = *m_defineObj;
    // One placement may stand for several characters with consecutive IDs: firstID 5 and count 3
    // count 5, 6 and 7. IDs outside the collection are passed over.
    for (int id = std::max(firstID, 1); id < firstID + count && id <= defines.Count(); ++id)
        if (const SWFTagPtr &t = defines.Item(id))
            t->IncPlaceCnt();
}

bool clsSWFAdmin::AddPlaceObj(int frame, std::shared_ptr<clsSWFTagPlaceObject> placeObject)
{
    if (frame < 1 || !placeObject)
        return false;
    // Read out first, since placeObject is empty once it is moved into the frame.
    const int id = placeObject->PlaceID;
    const int count = placeObject->PlaceCnt;
    AddTag(frame, std::move(placeObject), false);
    IncPlaceCount(id, count);
    return true;
}

void clsSWFAdmin::SetDimension(int xmin, int xmax, int ymin, int ymax, int margin)
{
    // The rectangle takes both minima first, unlike the arguments. A width of 100 and height of 50
    // with margin 10 run from -10 to 110 and from -10 to 60.
    FrameRect = {xmin - margin, ymin - margin, xmax + margin, ymax + margin};
}

void clsSWFAdmin::FramesSave(mdlSWFTag &out)
{
    if (BackGroundColor >= 0) {
        clsSWFTagSetBackgroundColor bg;
        bg.setColor(BackGroundColor);
        bg.Save(out);
    }
    // The font tags are built on the first save and used again by later ones, until InitSWF or
    // InitPlacements clears them. Texts therefore have to be filed before the first save for their
    // fonts to be written.
    if (!m_fontGroupsBuilt) {
        m_fontGroupsBuilt = true;
        if (FontAdmin) {
            for (int i = 1; i <= FontAdmin->FontCount(); ++i) {
                const int frame = FontAdmin->AuthorFrame(i);
                // No text was filed with this font, so it is left out of the movie.
                if (frame == 0)
                    continue;
                const QString key = FontAdmin->FontName(i);
                // The key is split at its last underscore, because a name may have underscores
                // itself: "_sans_Bo" gives the name "_sans" and the style "Bo".
                const int cut = key.lastIndexOf(QLatin1Char('_'));
                const QString name = cut < 0 ? key : key.left(cut);
                const QString style = cut < 0 ? QString() : key.mid(cut + 1);
                SWFTagPtr font = FontAdmin->NewDefineFont(i, name, style.contains(QLatin1String("Bo")),
                                                          style.contains(QLatin1String("It")), 0, 16);
                if (font)
                    (frame == 1 ? m_fontGroup1 : m_fontGroup2).push_back(font);
            }
        }
    }
    if (FrameCount() == 0)
        return;
    // saveFrame uses the runs without a check, so an empty set is made for a movie without tweens.
    if (!m_tweenRuns)
        m_tweenRuns = std::make_unique<SWFTweenRuns>();
    // Lets the same movie be saved again, with its runs starting from their first step.
    m_tweenRuns->rewind();
    // Fonts have to be defined before the texts that use them. Those of frame 1 come first; the
    // others wait until frame 1 is written, so a player can show it without having loaded them.
    for (const auto &t : m_fontGroup1)
        t->Save(out);
    saveFrame(out, 1);
    for (const auto &t : m_fontGroup2)
        t->Save(out);
    for (int f = 2; f <= FrameCount(); ++f)
        saveFrame(out, f);
    for (const auto &t : m_endTags)
        t->Save(out);
}

// The runs are told of the frame before and after it is saved, so the in-betweens that fall on it
// can be written among its own tags.
void clsSWFAdmin::saveFrame(mdlSWFTag &out, int frame)
{
    clsSWFrame &f = Frame(frame);
    m_tweenRuns->enterFrame(frame);
    f.Save(out, *m_tweenRuns);
    m_tweenRuns->leaveFrame(frame);
}

void clsSWFAdmin::writeMovie(mdlSWFTag &out)
{
    out.SetBytes(1, 'F');
    out.SetBytes(1, 'W');
    out.SetBytes(1, 'S');
    out.SetBytes(1, Ver);
    // Room for the movie's length, which is known only at the end; the last line of this method
    // patches it at byte 4.
    out.SetBytes(4, 0);
    out.WriteRect(FrameRect.Xmin, FrameRect.Xmax, FrameRect.Ymin, FrameRect.Ymax);
    // The header fields are 16 bits: a rate of 256 or more, or more than
    // 65535 frames, is kept at the largest value they hold.
    out.SetBytes(2, ClampSigned(RoundHalfEvenInt32(double(FrameRate) * 256.0), 0, 65535));
    out.SetBytes(2, ClampSigned(FrameCount(), 0, 65535));
    // From version 8 on this has to be the first tag of the file, so it goes out before anything
    // FramesSave writes.
    if (Ver >= 8)
        clsSWFTagFileAttributes().Save(out);
    FramesSave(out);
    out.WriteEndTag();
    out.PatchBytes(4, 4, uint32_t(out.BytePos));
}

// When packing is wanted but the version is 4 or lower, the user is told and the movie is written
// plain; the save itself does not fail.
bool clsSWFAdmin::compressAllowed() const
{
    if (!blCompress)
        return false;
    if (Ver <= 4) {
        MsgBox(QStringLiteral("SWF%1では、SWF圧縮できません").arg(Ver), Msg::OKOnly | Msg::Information);
        return false;
    }
    return true;
}

QByteArray clsSWFAdmin::SaveToBytes()
{
    // The tags follow the program's target version, read once here; the
    // header carries Ver, which may differ (previews keep 6).
    mdlSWFTag out(TargetSWFVersion());
    writeMovie(out);
    if (compressAllowed())
        return compressSWF(out.data(), out.size());
    return out.bytes();
}

QByteArray clsSWFAdmin::CompressSWF(const QByteArray &plain)
{
    return compressSWF(plain.constData(), plain.size());
}

QByteArray clsSWFAdmin::compressSWF(const char *plain, qsizetype size)
{
    // Takes room for the worst case and cuts it to what was used, so the packing never has to be
    // repeated.
    QByteArray out(qsizetype(compressedRoom(size)), Qt::Uninitialized);
    out.resize(compressSWFInto(plain, size, out.data(), std::size_t(out.size())));
    return out;
}

qsizetype clsSWFAdmin::compressSWFInto(const char *plain, qsizetype size, char *out, std::size_t room)
{
    // The 8 header bytes stay as they are (the length is the plain one); the
    // rest becomes one zlib stream, packed by one call straight from the
    // writer's buffer into the room after the header.
    const std::size_t packed = size < 8 || room < 8 ? 0 : DeflateInto(plain + 8, size - 8, out + 8, room - 8);
    // A result of 0 stands for each failure: input shorter than the header, too little room or a
    // failed packing. The message tells only the first from the rest.
    if (packed == 0)
        raiseError(ErrNo::FileIO, kSource + QStringLiteral("[CompressSWF]"),
                   QStringLiteral("SWFを圧縮できません。(zlib %1)").arg(size < 8 ? Z_BUF_ERROR : Z_MEM_ERROR));
    std::memcpy(out, plain, 8);
    // The first letter alone marks a packed movie: FWS becomes CWS.
    out[0] = 'C';
    return 8 + qsizetype(packed);
}

// Hands the finished bytes to write without copying them. The array only points into out or into
// the room below, so write must not keep it after it returns.
int clsSWFAdmin::withMovieBytes(mdlSWFTag &out, const std::function<int(const QByteArray &)> &write)
{
    if (!compressAllowed())
        return write(QByteArray::fromRawData(out.data(), out.size()));
    // Packed into room kept from the last save's (as the writer's buffer
    // is): fresh room would have each page of its megabytes cleared.
    struct Room {
        // Has to stay declared before bytes: TakeKeptPages stores the real size here while bytes
        // is being set, and members are set in the order of declaration. The other way round, the
        // 0 would wipe it.
        std::size_t size = 0;
        void *bytes;
        explicit Room(std::size_t want) : bytes(TakeKeptPages(want, size))
        {
            if (!bytes)
                throw std::bad_alloc();
        }
        ~Room() { GiveBackKeptPages(bytes, size); }
        Q_DISABLE_COPY_MOVE(Room)
    };
    const Room room(compressedRoom(out.size()));
    char *at = static_cast<char *>(room.bytes);
    return write(QByteArray::fromRawData(at, compressSWFInto(out.data(), out.size(), at, room.size)));
}

// Gives the eased position for x, with 65535 for 1. segment is the caller's place in the curve and
// only moves forward, so x must not fall from one call to the next unless segment is reset.
int32_t clsSWFAdmin::EasedRatio(float x, std::span<const SWFEaseSegment> curve, int &segment)
{
    const int last = int(curve.size()) - 1;
    if (segment < 0)
        segment = 0;
    while (segment <= last && x > curve[std::size_t(segment)].c)
        segment += 1;
    // Past the last entry, or without a curve, the result is 0.
    if (segment > last || curve.empty())
        return 0;
    // At or before the curve's start: its first value.
    if (segment == 0)
        return RoundHalfEvenInt32(double(curve[0].y0) * 65535.0);
    // Each entry runs from its own c to the next one's. With entries at 0, 0.5 and 1, x 0.7 moves
    // segment to 2, so entry 1 is the one that holds it.
    const SWFEaseSegment &s = curve[std::size_t(segment - 1)];
    const double t = SolveQuadraticT(x, s.a, s.b, s.c);
    // The x side gives t, and the y side is a quadratic curve at that t: with t 0.5 and y values
    // 0, 0.2 and 1 it is 0.1 + 0.25 = 0.35, stored as 22937.
    const float y = float((1 - t) * (1 - t) * s.y0 + 2 * (1 - t) * t * s.y1 + t * t * s.y2);
    return RoundHalfEvenInt32(double(y) * 65535.0);
}

void clsSWFAdmin::Save(const QString &fileName)
{
    // As SaveToBytes, but the movie is written from the buffer it was made
    // in: no copy of a movie that may be many megabytes.
    mdlSWFTag out(TargetSWFVersion());
    writeMovie(out);
    const QString path = toHostPath(fileName);
    // The write gives 0 on success and otherwise the system's error number, which goes into the
    // message.
    if (const int err = withMovieBytes(out, [&](const QByteArray &bytes) { return saveFileBytes(path, bytes); }))
        raiseError(ErrNo::FileIO, kSource + QStringLiteral("[Save]"),
                   QStringLiteral("SWFファイルを書き込めません。[%1]\r\n%2").arg(toDisplayPath(fileName), systemErrorText(err)));
}

void clsSWFAdmin::SaveWorkFile(const QString &fileName)
{
    mdlSWFTag out(TargetSWFVersion());
    writeMovie(out);
    withMovieBytes(out, [&](const QByteArray &bytes) {
        WriteWorkFile(fileName, bytes);
        // WriteWorkFile raises its own error, so reaching this line means success.
        return 0;
    });
}

namespace {
// The work file's temporary beside it: ".NAME.work-" and six letters.
constexpr int WorkSuffixLetters = 6;
constexpr int WorkNameTries = 16;
constexpr char WorkLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
} // namespace

// A write may take fewer bytes than it was given, so the loop goes on from where it stopped, and
// starts again after a signal. A write of 0 bytes would loop forever and sets no error, so it
// fails as EIO; callers read errno after false.
bool clsSWFAdmin::WriteAll(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, std::size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        at += n;
        left -= n;
    }
    return true;
}

// O_EXCL makes the open fail when the name exists, so another writer's file is never opened. Only
// that failure brings a new name; a different error ends the search at once. The name in made is
// set even when -1 is returned, so the descriptor alone tells whether a file was made.
int clsSWFAdmin::OpenWorkTemporary(const QByteArray &folder, const QByteArray &name, QByteArray &made)
{
    for (int attempt = 0; attempt < WorkNameTries; ++attempt) {
        made = folder + "/." + name + ".work-";
        // The array's size of 63 counts its closing zero, and bounded stops below its limit, so
        // the picks are 0 to 61.
        for (int i = 0; i < WorkSuffixLetters; ++i)
            made += WorkLetters[QRandomGenerator::global()->bounded(int(sizeof WorkLetters) - 1)];
        const int fd = ::open(made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Straight through the system's calls: the canvas writes its movie on
// every redraw, and this is a wait it pays each time.
void clsSWFAdmin::WriteWorkFile(const QString &fileName, const QByteArray &bytes)
{
    const QString path = toHostPath(fileName);
    const QFileInfo target(path);
    const QByteArray encoded = QFile::encodeName(path);
    // The file keeps the rights the old one had, else those of a new file
    // (a temporary is made for its owner alone).
    struct stat old {};
    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 a new
    // movie gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = ::stat(encoded.constData(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
    QByteArray temp;
    // Cleared so that an older error is not reported for this write.
    errno = 0;
    const int fd = OpenWorkTemporary(QFile::encodeName(target.absolutePath()), QFile::encodeName(target.fileName()), temp);
    bool written = fd >= 0 && WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0;
    // The error is taken before close, which may overwrite errno.
    int err = written ? 0 : (errno ? errno : EIO);
    // Closing can bring up a write error that was held back until then. It counts only if nothing
    // failed before, so the first cause is the one reported.
    if (fd >= 0 && ::close(fd) != 0 && written) {
        written = false;
        err = errno ? errno : EIO;
    }
    // Over the old file in one step. The old file's blocks are given back
    // off this thread: on a disk told of every freed block at once (a
    // discard mount) that is a wait, and it is the old file's, not the
    // redraw's. Held open, the old file goes only when it is closed there.
    struct stat here {};
    // Opened before the rename, because afterwards the path names the new movie. Only a plain file
    // of one name is held: with a second name its blocks stay in use, and there is nothing to put
    // off.
    const int held = written && ::lstat(encoded.constData(), &here) == 0 && S_ISREG(here.st_mode) && here.st_nlink == 1
                         ? ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)
                         : -1;
    if (written && std::rename(temp.constData(), encoded.constData()) != 0)
        err = errno ? errno : EIO;
    // After a failed rename the old file is still at its path, so closing it frees nothing and
    // needs no other thread.
    if (held >= 0) {
        if (err)
            ::close(held);
        else
            QThreadPool::globalInstance()->start([held] { ::close(held); });
    }
    if (err) {
        // fd is closed by now; its number only tells that a temporary was made. An error means it
        // was never renamed, so it is still there to delete.
        if (fd >= 0)
            ::unlink(temp.constData());
        raiseError(ErrNo::FileIO, kSource + QStringLiteral("[Save]"),
                   QStringLiteral("SWFファイルを書き込めません。[%1]\r\n%2").arg(toDisplayPath(fileName), systemErrorText(err)));
    }
}

} // namespace vantor
