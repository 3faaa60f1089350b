/*
 * Finds effect templates by name and reads them into a clsEffectData. LoadEffectFile unpacks the
 * file if needed, checks its mark and hands the text to readTemplate, which walks one CSV cursor
 * through symbols, sprite timelines and main timeline; each part must be consumed in full for the
 * next to be found. In a full load, placeLayers then makes the positions relative to an anchor. A
 * VantorError raised on the way ends as a message and a false result, and the effect keeps what
 * was set before it.
 */
#include "model/timeline/LoadEffectFile.h"

#include "foundation/AppFolder.h"
#include "foundation/Compression.h"
#include "foundation/Files.h"
#include "foundation/Paths.h"
#include "foundation/VBConvert.h"
#include "foundation/VantorError.h"
#include "foundation/clsCSV.h"
#include "model/timeline/ParseEffectParams.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/TimelineSymbol.h"
#include "model/timeline/clsEffectData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsTweenPointData.h"
#include "platform/MessageSink.h"
#include "platform/codepage.h"
#include "model/timeline/SymbolTypeCode.h"

#include <QDir>
#include <QtEndian>
#include <limits>

namespace vantor {

namespace {

// An effect file is a small project: no larger than a project may be.
constexpr qint64 kMaxEffectFileBytes = qint64(64) << 20;

// The refusals name the template file: the effect lists read many.
QString namedFile(const QString &path)
{
    return QStringLiteral("\r\n\r\n") + toDisplayPath(path);
}

// Shows the message and returns false, so that a caller can refuse and leave in one statement.
bool failA(const QString &path, const QString &description = QString())
{
    MsgBox(QStringLiteral("読込できませんでした。ファイルは本ソフト用ではない可能性があります。") + description
               + namedFile(path),
           Msg::Exclamation, QStringLiteral("ファイルが不正です"));
    return false;
}

// A span's object that must be there for the template to make sense.
template <typename T>
std::shared_ptr<T> firstObject(const clsLayer &layer)
{
    auto span = layer.FastObject();
    auto object = span ? span->ObjectAs<T>() : nullptr;
    if (!object)
        raiseError(ErrNo::ObjectNotSet, QStringLiteral("LoadEffectFile"),
                   QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
    return object;
}

std::shared_ptr<clsLayer> readLayer(clsCSV &csv, const SymbolCollection &symbols)
{
    auto layer = std::make_shared<clsLayer>();
    // The symbol's ID stands in the cell before the layer's own record, so the cursor moves right
    // once before Load.
    layer->setSymbolData(GetSymbolByID(symbols, vb::CLng(csv.Value())));
    csv.Right();
    layer->Load(csv);
    return layer;
}

qint32 versionCode(clsCSV &csv)
{
    const qint32 major = vb::CLng(csv.GetValue(1, 0));
    const qint32 minor = vb::CLng(csv.GetValue(2, 0));
    const qint32 build = vb::CLng(csv.GetValue(3, 0));
    // One byte each from the top: version 1.2.3 with revision 4 gives 0x01020304. An empty
    // revision cell counts as 0.
    quint32 code = quint32(major) << 24 | (quint32(minor) & 0xFF) << 16 | (quint32(build) & 0xFF) << 8;
    const QString revision = csv.GetValue(4, 0);
    if (!revision.isEmpty())
        code += quint32(vb::CLng(revision));
    return qint32(code);
}

// The records after the header: symbols, sprite timelines, main timeline.
// False after message B.
bool readTemplate(clsCSV &csv, clsEffectData &effect, const QString &path, const QString &baseFolder, bool full)
{
    // Must come before the symbols are read, since the row count below depends on
    // ProjectFileVersion.
    SetProjectFileVersion(versionCode(csv));
    csv.SetPosition(0, 2);
    // This row is optional; when it is there it is skipped, so that the cursor stands on the
    // symbol count either way.
    if (csv.Value().toLower() == QLatin1String("html"))
        csv.CrLf();

    SymbolCollection symbols;
    const qint32 count = vb::CLng(csv.Value());
    csv.Down();
    // Counts the rows that follow the symbol list, one for each symbol of certain types. Two
    // vectors, a button and a text from V0_6_3 on make four.
    qint32 extraRows = 0;
    // Starts at the maximum so that the first sprite replaces it; sprites with IDs 7, 3 and 12
    // leave 3.
    qint32 spriteID = std::numeric_limits<qint32>::max();
    bool haveSprite = false;
    for (qint32 i = 1; i <= count; ++i) {
        auto symbol = symbolServices().loadSymbol(csv, baseFolder);
        symbol->setIndex(i);
        switch (symbol->eType()) {
        case SymbolTypeCode::Text:
            if (ProjectFileVersion() >= FileVersionGate::V0_6_3)
                ++extraRows;
            break;
        case SymbolTypeCode::Vector:
        case SymbolTypeCode::Button:
        case SymbolTypeCode::Koma:
            ++extraRows;
            break;
        case SymbolTypeCode::Sprite:
            haveSprite = true;
            spriteID = qMin(spriteID, symbol->ID());
            break;
        default:
            break;
        }
        symbols.Add(std::move(symbol));
    }
    if (!haveSprite) {
        MsgBox(QStringLiteral("不正なエフェクトファイルです。\r\nスプライトが最低１つは必要です。") + namedFile(path),
               Msg::Exclamation);
        return false;
    }
    // The extra rows are passed over unread; one too few or too many would put the cursor on the
    // wrong row for the sprite timelines.
    for (qint32 i = 0; i < extraRows; ++i)
        csv.CrLf();

    // Sprite timelines are stored in symbol order without a name of their own, so this loop must
    // keep the order of the list.
    for (const auto &symbol : symbols) {
        if (symbol->eType() != SymbolTypeCode::Sprite)
            continue;
        auto *sprite = symbol->PropertyData();
        const qint32 layers = vb::CLng(csv.Value());
        csv.Down();
        for (qint32 i = 1; i <= layers; ++i) {
            // Every layer is read, even one that is then dropped, because reading it is what moves
            // the cursor to the next. Only frame-action layers are kept in the sprite.
            auto layer = readLayer(csv, symbols);
            if (layer->SymbolData()->eType() == SymbolTypeCode::FrameAction && sprite && sprite->colLayer())
                sprite->colLayer()->Add(layer);
        }
    }

    const qint32 mainLayers = vb::CLng(csv.Value());
    csv.Down();
    for (qint32 i = 1; i <= mainLayers; ++i) {
        auto layer = readLayer(csv, symbols);
        // Lower-cased, so a layer called "Param" or "AUTHOR" is recognised too.
        const QString name = layer->LayerName().toLower();
        switch (layer->SymbolData()->eType()) {
        case 10:
            if (name == QLatin1String("param"))
                ParseEffectParams(firstObject<clsObjFrameAction>(*layer)->inScript()->Script(), effect);
            break;
        case 2:
            if (name == QLatin1String("author"))
                effect.setAuthor(firstObject<clsObjFrameLabel>(*layer)->LabelName());
            else if (name == QLatin1String("comment"))
                effect.setComment(firstObject<clsObjFrameLabel>(*layer)->LabelName());
            break;
        default:
            // Only layers that show the sprite with the lowest ID become effect layers. Without
            // full none are added, while parameters, author and comment are still read.
            if (full && layer->SymbolData()->ID() == spriteID)
                effect.colLayer()->Add(layer);
            break;
        }
    }
    symbols.Clear();
    return true;
}

// Places the effect's layers relative to the anchor object and finds its length.
void placeLayers(clsEffectData &effect, qint32 kind)
{
    // Item counts from 1, so the collection must not be empty; LoadEffectFile checks that first.
    // Kind 1 anchors on the layer's FastObject, other kinds on its EndObject.
    const auto &first = effect.colLayer()->Item(1);
    auto anchorSpan = kind == 1 ? first->FastObject() : first->EndObject();
    auto anchor = anchorSpan ? anchorSpan->Element() : nullptr;
    if (!anchor)
        raiseError(ErrNo::ObjectNotSet, QStringLiteral("LoadEffectFile"),
                   QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
    // Copied before the loops because the anchor is shifted as well. With the anchor at (120, 80),
    // it ends at (0, 0) and an element at (150, 100) at (30, 20).
    const float dx = anchor->X(), dy = anchor->Y();

    effect.setEndFrame(1);
    for (const auto &layer : *effect.colLayer()) {
        if (!layer->Visible(false))
            continue;
        // Searches backwards for the last visible span, so hidden spans at the end add no length:
        // visible ends at 10 and 20 and a hidden one at 30 give 20. The longest visible layer sets
        // endFrame.
        for (qint32 i = layer->ObjectCount(); i >= 1; --i) {
            const auto &span = layer->Object(i);
            if (span->blVisible()) {
                if (span->endFrame() > effect.endFrame())
                    effect.setEndFrame(span->endFrame());
                break;
            }
        }
    }
    // Hidden layers are shifted too, although they did not count for the length.
    for (const auto &layer : *effect.colLayer()) {
        for (const auto &span : layer->Spans()) {
            auto element = span->Element();
            if (!element)
                continue;
            element->setX(element->X() - dx);
            element->setY(element->Y() - dy);
            // Tween points have coordinates of their own and must move by the same offset, or the
            // path would part from its element.
            for (const auto &point : element->colTweenPoint()) {
                point->setX(point->X() - dx);
                point->setY(point->Y() - dy);
            }
        }
    }
}

} // namespace

bool LoadEffectFile(const QString &path, clsEffectData &effect, qint32 kind, bool full)
{
    // Set before any check, so the title is there even when the load fails.
    effect.setTitle(GetFileTitle(path));
    clsCSV csv;
    csv.setDefColSize(128);

    QByteArray head(4, '\0');
    if (ReadFileHead(head, path) < 4)
        return failA(path);
    try {
        // The first four bytes choose the form: with this mark in either case the file is packed,
        // otherwise it is read as plain CSV.
        if (codepage::fromAnsi(head).toUpper() != QLatin1String("VPJZ")) {
            csv.LoadFromFile(path);
        } else {
            QByteArray bytes;
            if (!ReadFileBytesUpTo(bytes, path, kMaxEffectFileBytes) || bytes.size() < 8)
                return failA(path);
            // The packed form has an eight-byte header, the mark and then the unpacked length in
            // little-endian order: bytes 00 10 00 00 mean 4096. The size check above guarantees
            // that these bytes exist, and the header is removed before unpacking.
            const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + 4);
            bytes.remove(0, 8);
            if (UncompressBytes(bytes, length) != 0)
                return failA(path);
            csv.setText(codepage::fromAnsi(bytes));
        }
    } catch (const VantorError &e) {
        return failA(path, e.description());
    }
    csv.SetPosition(0, 0);
    // Both forms meet here and must have this mark in their first cell.
    if (csv.Value() != QLatin1String("VPJ"))
        return failA(path);

    try {
        // No failA here, since readTemplate has already shown its own message.
        if (!readTemplate(csv, effect, path, GetFolderPath(path), full))
            return false;
        if (!full)
            return true;
        if (effect.colLayer()->isEmpty())
            return failA(path);
        placeLayers(effect, kind);
    } catch (const VantorError &e) {
        return failA(path, e.description());
    }
    return true;
}

QString FindEffectFile(qint32 kind, const QString &effectName)
{
    static const char *const kFolders[] = {"in", "out", "loop"};
    // The range check comes first because kind is the index into kFolders.
    if (kind < 0 || kind > 2 || effectName.isEmpty() || effectName == QLatin1String(".")
        || effectName == QLatin1String(".."))
        return QString();
    // Separators, wildcards and control characters are refused, so the name stays a plain file
    // name within the effect folder.
    for (QChar c : effectName)
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':') || c == QLatin1Char('*')
            || c == QLatin1Char('?') || c.unicode() < 0x20)
            return QString();

    const QString folder = programFolder() + QStringLiteral("/effect/") + QLatin1String(kFolders[kind]);
    // name + ".vpj*", without taking the name itself as a pattern
    const QString stem = effectName + QStringLiteral(".vpj");
    // Sorted by name, so the choice is repeatable: with fade.vpj and fade.vpjz both present,
    // "Fade" finds fade.vpj. No match gives an empty string.
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString &name : names) {
        if (name.startsWith(stem, Qt::CaseInsensitive))
            return toStoredPath(folder + QLatin1Char('/') + name);
    }
    return QString();
}

} // namespace vantor
