#include "authoring/DefineSymbols.h"

#include "authoring/ClassScript.h"
#include "authoring/DefineVector.h"
#include "authoring/FrameAction.h"
#include "authoring/ScriptCompile.h"
#include "authoring/mdlSWFAuthoring.h"
#include "foundation/ProgressDisplay.h"
#include "foundation/StringBuffer.h"
#include "model/library/clsMovie.h"
#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyClass.h"
#include "model/library/clsPropertyLinkSymbol.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertyMovieEmp.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsObjSound.h"
#include "platform/MessageSink.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagCSMTextSettings.h"
#include "swf/clsSWFTagDefineBitsJPEG.h"
#include "swf/clsSWFTagDefineBitsLossless.h"
#include "swf/clsSWFTagDefineEditText.h"
#include "swf/clsSWFTagDefineFont.h"
#include "swf/clsSWFTagDefineScalingGrid.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagDefineSprite.h"
#include "swf/clsSWFTagDefineSound.h"
#include "swf/clsSWFTagDefineText.h"
#include "swf/clsSWFTagDefineVideoStream.h"
#include "swf/clsSWFTagExport.h"
#include "swf/clsSWFTagImport.h"
#include "swf/format/SWFTwips.h"
#include "swf/mdlSWFTag.h"

#include "model/library/LoopReport.h"

#include <set>

namespace vantor {

qint32 MainDefineFrame = 1;

namespace {

// The symbols whose definition is under way. Meeting one of them again is a
// symbol that contains itself (the editor and the project reader refuse
// such a loop, but the walk must end whatever the library holds): it
// defines nothing, and each such symbol is reported once, with the loop
// warning, until the outermost definition ends.
class BeingDefined {
public:
    // False when the symbol is already being defined.
    bool enter(const clsSymbolData *symbol)
    {
        if (m_open.count(symbol)) {
            if (m_reported.insert(symbol).second) {
                QString chain;
                SymbolHasLoop(*symbol, chain);
                MsgBox(LoopText(QStringLiteral("定義できません。"), symbol->Value(), chain), Msg::Exclamation,
                       LoopTitle());
            }
            return false;
        }
        m_open.insert(symbol);
        return true;
    }
    void leave(const clsSymbolData *symbol)
    {
        m_open.erase(symbol);
        if (m_open.empty())
            m_reported.clear();
    }

private:
    std::set<const clsSymbolData *> m_open;
    std::set<const clsSymbolData *> m_reported;
};

BeingDefined &beingDefined()
{
    static BeingDefined state;
    return state;
}

class DefiningScope {
public:
    explicit DefiningScope(const clsSymbolData *symbol) : m_symbol(symbol), m_entered(beingDefined().enter(symbol)) {}
    ~DefiningScope()
    {
        if (m_entered)
            beingDefined().leave(m_symbol);
    }
    DefiningScope(const DefiningScope &) = delete;
    DefiningScope &operator=(const DefiningScope &) = delete;
    bool entered() const { return m_entered; }

private:
    const clsSymbolData *m_symbol;
    bool m_entered;
};

// The ID of a button state, with one use counted.
qint32 stateID(clsSWFAdmin &movie, const std::shared_ptr<TimelineSymbol> &state, qint32 frame)
{
    const qint32 id = GetSymbolDefineID(movie, nullptr, state, frame);
    movie.IncPlaceCount(id, 1);
    return id;
}

void defineButtonStates(clsSWFAdmin &movie, clsPropertyButton &button, qint32 frame)
{
    if (button.HitTestIndex() != 0) {
        button.setHitTestID(stateID(movie, button.HitTestSymbol(), frame));
    } else if (!button.blAutoHitTest()) {
        button.setHitTestID(0);
    } else {
        const auto up = button.UpSymbol();
        const qint32 upType = up ? up->eTypeEx() : 0;
        if (SymbolTypeCode::TakesAutoHitArea(upType) && !button.AutoHitTestSymbol()) {
            button.SetNewHitRect();
            if (const SymbolPtr &hit = button.AutoHitTestSymbol()) {
                DefineSymbol(movie, hit, frame);
                button.setHitTestID(hit->DefineID());
                movie.IncPlaceCount(hit->DefineID(), 1);
            }
        }
    }
    button.setDownID(button.DownIndex() != 0 ? stateID(movie, button.DownSymbol(), frame) : 0);
    button.setOverID(button.OverIndex() != 0 ? stateID(movie, button.OverSymbol(), frame) : 0);
    if (button.UpIndex() != 0)
        button.setUpID(stateID(movie, button.UpSymbol(), frame));
}

// Walks the shown layers for what they define; upFront restricts the walk
// to the layers that start at frame 1 and to what their first frame shows.
void defineLayers(clsSWFAdmin &movie, const LayerCollection &layers, qint32 frame, bool upFront,
                  ProgressDisplay *progress)
{
    const int n = layers.Count();
    for (int i = 1; i <= n; ++i) {
        const auto &layer = layers.Item(i);
        if (layer && layer->Visible(false) && layer->SymbolData()) {
            const auto first = layer->Object(1);
            if (!upFront || (first && first->StartFrame() == 1)) {
                const auto &symbol = layer->SymbolData();
                switch (symbol->eType()) {
                case SymbolTypeCode::Sound: {
                    const int last = upFront ? std::min(1, layer->ObjectCount()) : layer->ObjectCount();
                    for (int k = 1; k <= last; ++k) {
                        const auto sound = layer->Object(k)->ObjectAs<clsObjSound>();
                        if (sound && !sound->blStreaming()) {
                            GetSymbolDefineID(movie, layer.get(), symbol, frame);
                            break;
                        }
                    }
                    break;
                }
                case SymbolTypeCode::Koma: {
                    const auto *koma = symbol->PropertyData();
                    const auto frames = koma ? koma->colKomas() : std::vector<std::shared_ptr<TimelineSymbol>>{};
                    for (std::size_t k = 0; k < frames.size() && (!upFront || k < 1); ++k)
                        GetSymbolDefineID(movie, nullptr, frames[k], frame);
                    break;
                }
                default:
                    GetSymbolDefineID(movie, layer.get(), symbol, frame);
                }
            }
        }
        if (progress)
            progress->Disp(i, n);
    }
    if (progress)
        progress->Disp(0, n);
}

void fileExport(clsSWFAdmin &movie, const clsSymbolData &symbol, qint32 exportID, qint32 definitionID, qint32 frame)
{
    if (!symbol.blExportEx() || symbol.ExportName().isEmpty())
        return;
    auto tag = std::make_shared<clsSWFTagExport>();
    tag->AddSymbol(exportID, symbol.ExportName());
    movie.AddTag(frame, tag, true);
    movie.IncPlaceCount(definitionID, 1);
}

// The tags of a type; exportID is set for the types that export.
qint32 defineByType(clsSWFAdmin &movie, clsSymbolData &symbol, qint32 frame, qint32 &exportID)
{
    const int version = TargetSWFVersion();
    switch (symbol.eType()) {
    case SymbolTypeCode::Bitmap: {
        const auto bmp = symbol.PropertyAs<clsPropertyBmp>();
        if (!bmp)
            return 0;
        SWFTagPtr image;
        if (bmp->blJpeg())
            image = movie.GetNewJpeg(*bmp);
        else
            image = movie.GetNewBitmap(bmp->bufBmp(), bmp->BitCount(), bmp->Width(), bmp->height());
        movie.AddTag(frame, image, true);
        const qint32 bitmapID = image->ID();
        auto shape = movie.GetNewBitmapShape(bitmapID, bmp->Width(), bmp->height());
        movie.AddTag(frame, shape, true);
        exportID = version >= 8 ? bitmapID : shape->ID();
        return shape->ID();
    }
    case SymbolTypeCode::Text: {
        const auto text = symbol.PropertyAs<clsPropertyText>();
        if (!text)
            return 0;
        // A device font has no glyphs to lay letters out with: the player
        // draws it, so a static text in one goes out as a field that shows
        // it as a static text would (every line, nothing to select or type).
        const bool deviceStatic = !text->blDynamic() && clsSWFTagDefineFont::IsDeviceFont(text->FontName());
        if (text->blDynamic() || deviceStatic) {
            auto edit = movie.GetNewEditText(*text);
            if (deviceStatic) {
                // Settings left over from an earlier dynamic life do not show.
                edit->blWordWrap = edit->blPassword = edit->blBorder = edit->blHtml = false;
                edit->blMultiLine = edit->blReadOnly = edit->blNoSelect = true;
                edit->VariableName.clear();
            }
            movie.AddTag(frame, edit, true);
            if (version >= 8)
                movie.AddTag(frame, movie.GetNewCSMTextSettings(edit->ID(), *text), true);
        } else if (!text->FitShapeSymbol()) {
            auto plain = movie.GetNewText(2, *text);
            movie.AddTag(frame, plain, true);
            if (version >= 8)
                movie.AddTag(frame, movie.GetNewCSMTextSettings(plain->ID(), *text), true);
        } else {
            movie.AddTag(frame, movie.GetNewFitText(frame, 2, *text), true);
        }
        exportID = movie.DefineID;
        return movie.DefineID;
    }
    case SymbolTypeCode::Sound: {
        const auto sound = symbol.PropertyAs<clsPropertySound>();
        if (!sound)
            return 0;
        auto tag = movie.GetNewSound(*sound, symbol.FilePathName());
        movie.AddTag(frame, tag, true);
        exportID = tag->ID();
        return tag->ID();
    }
    case SymbolTypeCode::Vector:
        DefineVectorSymbol(movie, symbol, frame);
        if (symbol.DefineNum() == 1)
            exportID = movie.DefineID;
        return movie.DefineID;
    case SymbolTypeCode::Sprite: {
        const auto sprite = symbol.PropertyAs<clsPropertySprite>();
        if (!sprite)
            return 0;
        if (&movie == CurrentSWFAdmin)
            MainDefineFrame = frame;
        auto tag = movie.GetNewSprite(*sprite, &movie);
        movie.AddTag(frame, tag, true);
        movie.AddColInitAction(frame);
        const qint32 id = tag->ID();
        if (version >= 8)
            AddSpriteScalingGrid(movie, *sprite, id, frame);
        exportID = id;
        return id;
    }
    case SymbolTypeCode::MovieEmpty: {
        const auto empty = symbol.PropertyAs<clsPropertyMovieEmp>();
        if (!empty)
            return 0;
        auto tag = movie.GetNewVideoStreamEmp(*empty);
        movie.AddTag(frame, tag, true);
        exportID = tag->ID();
        return tag->ID();
    }
    case SymbolTypeCode::Class: {
        const auto cls = symbol.PropertyAs<clsPropertyClass>();
        if (!cls)
            return 0;
        auto tag = movie.GetNewClass(cls);
        movie.AddTag(frame, tag, true);
        movie.AddColInitAction(frame);
        exportID = tag->ID();
        return tag->ID();
    }
    case SymbolTypeCode::LinkSymbol: {
        const auto link = symbol.PropertyAs<clsPropertyLinkSymbol>();
        if (!link)
            return 0;
        movie.AddTag(frame, movie.GetNewImport(link->URL(), link->SymbolName()), true);
        const qint32 id = movie.DefineID;
        if (link->eTypeEx() == SymbolTypeCode::Class && LinkageNamesByClass()) {
            const QString name = link->SymbolName();
            const qsizetype dot = name.indexOf(QLatin1Char('.'));
            StringBuffer lines;
            AppendRegisterClass(lines, dot < 0 ? name : name.mid(dot + 1));
            bool ok = true;
            std::shared_ptr<clsSWFTagDoAction> action;
            movie.GetNewDoAction(lines.Text(), ok, action);
            movie.AddInitAction(action, -1, id);
            movie.AddColInitAction(frame);
        }
        return id;
    }
    default:
        return 0;
    }
}

} // namespace

qint32 GetSymbolDefineID(clsSWFAdmin &movie, const clsLayer *layer, const std::shared_ptr<TimelineSymbol> &symbol,
                         qint32 frame)
{
    const SymbolPtr s = AsSymbolData(symbol);
    if (!s)
        return 0;
    if (s->eType() == SymbolTypeCode::Vector) {
        if (!layer) {
            const auto vector = s->PropertyAs<clsPropertyVector>();
            if (vector && vector->MorphSymbol())
                s->setDefineNum(2);
        } else if (layer->ClippingDepth() != 0) {
            s->setDefineNum(1);
        }
    }
    qint32 id = s->DefineID();
    if (id == 0)
        id = DefineSymbol(movie, s, frame);
    s->setDefineNum(0);
    return id;
}

void AddSpriteScalingGrid(clsSWFAdmin &movie, const clsPropertySprite &sprite, qint32 id, qint32 frame)
{
    if (TargetSWFVersion() < 8 || !sprite.bl9Scale())
        return;
    const RECT grid = sprite.Scale9Rect();
    const qint32 bx = SwfTwipsPerPixel * sprite.baseX(), by = SwfTwipsPerPixel * sprite.baseY();
    movie.AddTag(frame, movie.GetNewScalingGrid(id, grid.left - bx, grid.right - bx, grid.top - by, grid.bottom - by),
                 true);
}

qint32 DefineSymbol(clsSWFAdmin &movie, const std::shared_ptr<TimelineSymbol> &symbol, qint32 frame)
{
    const SymbolPtr s = AsSymbolData(symbol);
    if (!s)
        return 0;
    // Definitions compile scripts (class code, registrations, nested frames).
    InstallAuthoringScriptServices();
    DefiningScope scope(s.get());
    if (!scope.entered())
        return 0;
    switch (s->eType()) {
    case SymbolTypeCode::Sprite: {
        if (const auto layers = s->PropertyData() ? s->PropertyData()->colLayer() : nullptr)
            DefineSpriteLayerSymbols(movie, *layers, frame);
        const qint32 id = DefineBasicSymbol(movie, *s, frame);
        s->setDefineID(id);
        return id;
    }
    case SymbolTypeCode::Button:
        if (const auto button = s->PropertyAs<clsPropertyButton>())
            defineButtonStates(movie, *button, frame);
        return 0;
    default: {
        const qint32 id = DefineBasicSymbol(movie, *s, frame);
        s->setDefineID(id);
        return id;
    }
    }
}

void DefineSpriteLayerSymbols(clsSWFAdmin &movie, const LayerCollection &layers, qint32 frame)
{
    defineLayers(movie, layers, frame, false, nullptr);
}

void DefineLayerSymbols(clsSWFAdmin &movie, const LayerCollection &layers, ProgressDisplay *progress)
{
    defineLayers(movie, layers, 1, true, progress);
}

void DefineExportSymbols(clsSWFAdmin &movie, const SymbolCollection &library, qint32 frame)
{
    frame = std::min(frame, 2);
    LinkageNamesByClass() = std::make_shared<LinkageTable>();
    // Every class of the library, so that a class's code knows what it inherits from another.
    ClassesByName() = std::make_shared<ClassTable>();
    for (int i = 1; i <= library.Count(); ++i) {
        const SymbolPtr s = AsSymbolData(library.Item(i));
        const auto definition = s && s->eType() == SymbolTypeCode::Class ? s->PropertyAs<clsPropertyClass>() : nullptr;
        if (!definition || definition->className().isEmpty() || ClassesByName()->Contains(definition->className()))
            continue;
        ClassesByName()->Add(ClassRecord{definition->Extends(),
                                         definition->colLayer() ? ClassBodyText(*definition->colLayer()) : QString()},
                             definition->className());
    }
    std::vector<SymbolPtr> deferred;
    auto frameOf = [&](const clsSymbolData &s) { return s.blExportTop() ? 1 : frame; };
    for (int i = 1; i <= library.Count(); ++i) {
        const SymbolPtr s = AsSymbolData(library.Item(i));
        if (!s || !s->blExportEx())
            continue;
        if (s->eTypeEx() == SymbolTypeCode::BackGround)
            continue;
        if (s->eTypeEx() == SymbolTypeCode::Class) {
            deferred.push_back(s);
            continue;
        }
        if (s->eType() == SymbolTypeCode::Vector)
            s->setDefineNum(1);
        if (s->eType() == SymbolTypeCode::Sprite && !s->LinkClassName().isEmpty()) {
            LinkageTable &table = *LinkageNamesByClass();
            if (!table.Contains(s->LinkClassName()))
                table.Add(QStringList(), s->LinkClassName());
            table.Item(s->LinkClassName()).append(s->ObjectName());
        }
        if (s->DefineID() == 0)
            s->setDefineID(DefineSymbol(movie, s, frameOf(*s)));
        s->setDefineNum(0);
    }
    for (const SymbolPtr &s : deferred)
        s->setDefineID(DefineSymbol(movie, s, frameOf(*s)));
    LinkageNamesByClass().reset();
    ClassesByName().reset();
}

qint32 DefineBasicSymbol(clsSWFAdmin &movie, clsSymbolData &symbol, qint32 frame)
{
    qint32 exportID = 0;
    const qint32 id = defineByType(movie, symbol, frame, exportID);
    if (id != 0 && exportID != 0)
        fileExport(movie, symbol, exportID, id, frame);
    return id;
}

qint32 DefineMovieSymbol(clsSWFAdmin &movie, const clsPropertyMovie &definition, qint32 frame)
{
    const int version = TargetSWFVersion();
    const qint32 codec = definition.CodecID();
    if ((codec == 3 && version < 7) || ((codec == 4 || codec == 5 || codec == 6) && version < 8))
        MsgBox(QStringLiteral("SWF") + QString::number(version) + QStringLiteral("では") + clsMovie::CodecName(codec)
                   + QStringLiteral("形式のFLVは再生できない可能性があります。"),
               Msg::Exclamation | Msg::OKOnly);
    auto tag = movie.GetNewVideoStream(definition);
    movie.AddTag(frame, tag, true);
    return tag->ID();
}

} // namespace vantor
