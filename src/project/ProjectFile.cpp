#include "project/ProjectFile.h"
#include "foundation/LoadRefusal.h"

#include "foundation/AppFolder.h"
#include "foundation/Compression.h"
#include "foundation/EntryRanges.h"
#include "foundation/Files.h"
#include "foundation/FontList.h"
#include "foundation/Paths.h"
#include "foundation/ProgramVersion.h"
#include "foundation/ProgressDisplay.h"
#include "foundation/SettingKeys.h"
#include "foundation/SettingsStore.h"
#include "foundation/SystemPages.h"
#include "foundation/ShellDialogs.h"
#include "foundation/Startup.h"
#include "foundation/VBConvert.h"
#include "foundation/clsCSV.h"
#include "media/sound/SoundFacts.h"
#include "media/sound/SoundWorkFiles.h"
#include "model/library/LoopReport.h"
#include "model/library/LibraryCells.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/clsPropertyBmp.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsPropertyKoma.h"
#include "model/library/clsPropertyMovie.h"
#include "model/library/clsPropertySound.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertySymbolFolder.h"
#include "model/library/clsPropertyText.h"
#include "model/library/clsPropertyVector.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/LinkLayerFolderChildren.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/RecordCells.h"
#include "model/timeline/TimelineSource.h"
#include "model/timeline/TimelineSlabAllocator.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsUndoRedo.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"
#include "platform/MessageSink.h"
#include "platform/codepage.h"
#include "project/MediaLoader.h"
#include "project/ProjectState.h"
#include "project/ProjectSymbolServices.h"
#include "project/UnmappableWarning.h"

#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <new>
#include <unordered_map>
#include <vector>

namespace vantor {

QString InvalidProjectFileText()
{
    return QStringLiteral("読込できませんでした。ファイルは本ソフト用ではない可能性があります。");
}

QString InvalidProjectFileText(const QString &file, qint32 row, qint32 cell, const QString &reason)
{
    QString text = InvalidProjectFileText() + QStringLiteral("\r\n\r\n") + toDisplayPath(file);
    if (row > 0)
        text += QStringLiteral("\r\n%1行目、%2列目").arg(row).arg(cell)
                + (reason.isEmpty() ? QString() : QStringLiteral("：") + reason);
    else if (!reason.isEmpty())
        text += QStringLiteral("\r\n") + reason;
    return text;
}

QString UnreadableProjectFileText()
{
    return QStringLiteral("ファイルを読み込めませんでした。");
}

QString InvalidProjectFileTitle()
{
    return QStringLiteral("ファイルが不正です");
}

namespace {

// The gate of the text symbols' link row.
constexpr qint32 kTextLinkRowGate = FileVersionGate::V0_6_3;

// The library's rows a reader gives up to the table at once.
constexpr qint32 kRowsReleasedAtOnce = 64;

bool isCompressedName(const QString &path)
{
    return GetFileExtension(path).compare(QLatin1String("vpjz"), Qt::CaseInsensitive) == 0;
}

void putCell(clsCSV &csv, const QString &text)
{
    csv.setValue(text);
    csv.Right();
}

// The [HTML] settings in the order of the page-options row.
struct PageOptions {
    QString sizeUnit;
    qint32 width = 0;
    qint32 height = 0;
    QString align, salign;
    bool play = true, loop = true, menu = false;
    QString quality, wmode, scale;
    bool namedAnchors = true;

    static PageOptions fromSettings()
    {
        PageOptions o;
        o.sizeUnit = GetHTMLSizeUnit();
        o.width = GetHTMLWidth();
        o.height = GetHTMLHeight();
        o.align = GetHTMLAlign();
        o.salign = GetHTMLSAlign();
        o.play = GetHTMLPlay();
        o.loop = GetHTMLLoop();
        o.menu = GetHTMLMenu();
        o.quality = GetHTMLQuality();
        o.wmode = GetHTMLWMode();
        o.scale = GetHTMLScale();
        o.namedAnchors = GetHTMLNamedAnchors();
        return o;
    }
    void toSettings() const
    {
        SetHTMLSizeUnit(sizeUnit);
        SetHTMLWidth(width);
        SetHTMLHeight(height);
        SetHTMLAlign(align);
        SetHTMLSAlign(salign);
        SetHTMLPlay(play);
        SetHTMLLoop(loop);
        SetHTMLMenu(menu);
        SetHTMLQuality(quality);
        SetHTMLWMode(wmode);
        SetHTMLScale(scale);
        SetHTMLNamedAnchors(namedAnchors);
    }
    QStringList cells() const
    {
        return {QStringLiteral("HTML"), sizeUnit, QString::number(width), QString::number(height), align, salign,
                vb::CStr(play), vb::CStr(loop), vb::CStr(menu), quality, wmode, scale, vb::CStr(namedAnchors)};
    }
};

// ---- writing ------------------------------------------------------------------

void writeLinkRow(clsCSV &csv, const clsSymbolData &symbol)
{
    switch (symbol.eType()) {
    case SymbolTypeCode::Text:
        if (auto text = symbol.PropertyAs<clsPropertyText>())
            csv.setValue(QString::number(text->FitShapeIndex()));
        break;
    case SymbolTypeCode::Vector:
        if (auto vector = symbol.PropertyAs<clsPropertyVector>())
            csv.setValue(QString::number(vector->MorphIndex()));
        break;
    case SymbolTypeCode::Button:
        if (auto button = symbol.PropertyAs<clsPropertyButton>()) {
            putCell(csv, QString::number(button->HitTestIndex()));
            putCell(csv, QString::number(button->DownIndex()));
            putCell(csv, QString::number(button->OverIndex()));
            csv.setValue(QString::number(button->UpIndex()));
        }
        break;
    case SymbolTypeCode::Koma:
        if (auto koma = symbol.PropertyAs<clsPropertyKoma>())
            for (const auto &frame : *koma)
                putCell(csv, QString::number(frame ? frame->Index() : 0));
        break;
    default:
        return;
    }
    csv.CrLf();
}

void writeLayers(clsCSV &csv, const LayerCollection &layers)
{
    csv.setValue(QString::number(layers.Count()));
    csv.Down();
    for (const auto &layer : layers)
        layer->Save(csv);
}

} // namespace

void WriteProjectRows(clsCSV &csv, const ProjectState &project, const QString &folder)
{
    const ProgramVersionNumber &v = ProgramVersion;
    QStringList header{QStringLiteral("VPJ"), QString::number(v.major), QString::number(v.minor),
                       QString::number(v.build)};
    if (v.revision != 0)
        header << QString::number(v.revision);
    csv.setClip(header);
    csv.Down();

    putCell(csv, QString::number(project.MainWidth()));
    putCell(csv, QString::number(project.MainHeight()));
    putCell(csv, vb::CStr(project.ProjectFrameRate()));
    csv.setValue(QString::number(project.SWFVersion()));
    csv.CrLf();

    if (GetFlgHTMLtoProject()) {
        const QStringList cells = PageOptions::fromSettings().cells();
        for (qsizetype i = 0; i + 1 < cells.size(); ++i)
            putCell(csv, cells[i]);
        csv.setValue(cells.last());
        csv.CrLf();
    }

    const SymbolCollection &symbols = *project.colSymbol();
    csv.setValue(QString::number(symbols.Count()));
    csv.Down();
    for (const auto &symbol : symbols)
        AsSymbolData(symbol)->Save(csv, folder);
    for (const auto &symbol : symbols)
        writeLinkRow(csv, *AsSymbolData(symbol));
    for (const auto &symbol : symbols)
        if (symbol->eType() == SymbolTypeCode::Sprite)
            if (auto sprite = AsSymbolData(symbol)->PropertyAs<clsPropertySprite>()) {
                static const LayerCollection noLayers;
                const LayerCollection *layers = sprite->layersIfMade();
                writeLayers(csv, layers ? *layers : noLayers);
            }
    writeLayers(csv, *project.colMainLayer());
}

bool WriteVPJZFile(const QByteArray &bytes, const QString &path, int *systemError)
{
    if (systemError)
        *systemError = 0;
    QByteArray file("VPJZ", 4);
    char length[4];
    qToLittleEndian<quint32>(quint32(bytes.size()), length);
    file.append(length, 4);
    if (DeflateWhole(bytes.constData(), bytes.size(), file) != 0)
        return false;
    return WriteFileBytes(file, path, 1, systemError);
}

bool SaveProjectFile(ProjectState &project, const QString &path, std::optional<VantorError> *error)
{
    try {
        if (project.beforeSave)
            project.beforeSave();
        // The link rows name symbols by position: make every Index its position.
        qint32 position = 0;
        for (const auto &symbol : *project.colSymbol())
            symbol->setIndex(++position);
        const qsizetype cut = path.lastIndexOf(QLatin1Char('\\'));
        const QString folder = cut < 0 ? QString() : path.left(cut);
        // The rows are encoded as they are written, none of them kept (the
        // writers keep DefColSize 1, so the bytes are the table's text too):
        // a plain file takes them a block at a time as they come.
        const bool compressed = isCompressedName(path);
        clsCSV csv;
        if (compressed)
            csv.BeginStream();
        else
            csv.BeginStreamToFile(path);
        WriteProjectRows(csv, project, folder);

        // Characters CP932 lacks are asked about before the file goes in
        // place: given up, nothing is written and the old file stays.
        const auto confirmed = [](std::optional<char32_t> unmappable) {
            return !unmappable || ConfirmUnmappableCharacter(*unmappable);
        };
        if (!compressed)
            return csv.SaveToFile(path, confirmed);
        const QByteArray bytes = csv.EndStream();
        if (!confirmed(csv.FirstUnmappable()))
            return false;
        int err = 0;
        if (!WriteVPJZFile(bytes, path, &err)) {
            // The system's reason where there is one ("Unknown error" tells nobody anything).
            if (error)
                *error = VantorError(err ? SaveErrorNumber(err) : ErrNo::FileIO, QStringLiteral("SaveProjectFile"),
                                     err ? QStringLiteral("ファイルに書き込めませんでした。") + systemErrorText(err)
                                         : QStringLiteral("ファイルに書き込めませんでした。"));
            return false;
        }
        return true;
    } catch (const VantorError &e) {
        if (error)
            *error = e;
    } catch (const std::bad_alloc &) {
        if (error)
            *error = VantorError(ErrNo::OutOfMemory, QStringLiteral("SaveProjectFile"),
                                 QStringLiteral("メモリが不足しています。"));
    }
    return false;
}

// ---- reading ------------------------------------------------------------------

namespace {

// Why a read stopped, thrown out of the reader and told once by runReader.
struct ProjectReadFailure {
    enum Kind {
        InvalidFile,    // damaged or not a project: the invalid-file report
        MediumFailed,   // a medium was missing and not replaced, or could not be read (already told)
        UnreadableFile, // the file itself could not be read; text: the system's reason
        LoopFound,      // a sprite or button contains itself; text: the loop warning
    };
    Kind kind;
    QString text; // for an invalid file: why, when known
    // An invalid file is told with its file and place; an import the user
    // declined is told with the report alone.
    bool told = true;
    // The fault is at the table's cursor (else in the library as a whole,
    // which the text names).
    bool atCursor = true;
};

[[noreturn]] void invalid(const QString &why = QString())
{
    throw ProjectReadFailure{ProjectReadFailure::InvalidFile, why};
}

qint32 takeCount(clsCSV &csv)
{
    const qint32 n = record::peekInt(csv);
    // Every item takes at least one row of its own.
    if (n < 0 || n > csv.Rows() - csv.Y() - 1)
        invalid(QStringLiteral("個数 %1 が残りの行と合いません。").arg(n));
    csv.Down();
    return n;
}

// The pseudo-symbol IDs of the layer kinds: -1 background, -2 label,
// -3 action, -4 layer folder.
constexpr qint32 kLowestKindID = -4;

// Folders nest as deep as their counts say, and linking them walks every
// level in turn: a damaged file must not nest them beyond any real project.
constexpr qint32 kMaxFolderDepth = 1000;

// folderCount: the member count of a folder entry, -1 for any other entry.
template <typename Items, typename FolderCount>
void checkFolderNesting(const Items &items, FolderCount folderCount)
{
    std::vector<qint64> ends; // the last member position of every open folder
    qint64 position = 0;
    for (const auto &item : items) {
        ++position;
        while (!ends.empty() && ends.back() < position)
            ends.pop_back();
        const qint32 count = folderCount(item);
        if (count < 0)
            continue;
        if (qint32(ends.size()) >= kMaxFolderDepth)
            throw ProjectReadFailure{ProjectReadFailure::InvalidFile,
                                     QStringLiteral("フォルダの入れ子が%1段を超えています。").arg(kMaxFolderDepth), true,
                                     false};
        ends.push_back(position + count);
    }
}

// The rows a timeline's reading gives back at a time: a layer's rows are
// few bytes, and giving them back one layer at a time cost more than the
// reading of some of them (a few kilobytes wait the longer).
constexpr qint32 kReleasedRowsAtOnce = 256;

// What a timeline's reading has read goes back to the table once there
// are enough of its rows: the timelines of a library's sprites are a few
// rows each, and are given back a few timelines at a time.
void releaseTimelineRows(clsCSV &csv)
{
    if (csv.Y() - csv.RowsReleased() >= kReleasedRowsAtOnce)
        csv.ReleaseRowsAbove(csv.Y());
}

// The count layers of a timeline from the row after its count row on;
// symbolOf gives each layer its symbol by the ID its record names.
template <typename SymbolOf>
std::shared_ptr<LayerCollection> readLayerRows(clsCSV &csv, qint32 count, SymbolOf symbolOf)
{
    auto timeline = makeSlabShared<LayerCollection>();
    timeline->reserve(count);
    // Whether any layer is a folder, told as each is read: a timeline
    // without one (most, and those of very many layers) is not walked
    // again for its folders.
    bool folders = false;
    for (qint32 i = 1; i <= count; ++i) {
        auto layer = makeSlabShared<clsLayer>();
        layer->setSymbolData(symbolOf(record::takeInt(csv)));
        layer->Load(csv);
        folders = folders || layer->isFolderLayer();
        timeline->Add(std::move(layer));
        releaseTimelineRows(csv);
    }
    // A timeline without layers is its count row alone.
    releaseTimelineRows(csv);
    if (!folders)
        return timeline;
    checkFolderNesting(*timeline, [](const std::shared_ptr<clsLayer> &layer) {
        return layer->isFolderLayer() && layer->Folder() ? layer->Folder()->LayerCount() : -1;
    });
    for (qint32 i = 1; i <= timeline->Count(); ++i) {
        const auto &layer = timeline->Item(i);
        if (layer->SymbolData() && layer->SymbolData()->eType() == SymbolTypeCode::LayerFolder)
            i = LinkLayerFolderChildren(*timeline, i + 1, layer);
    }
    return timeline;
}

// The layers of a timeline from its count row at the cursor on.
template <typename SymbolOf> std::shared_ptr<LayerCollection> readLayers(clsCSV &csv, SymbolOf symbolOf)
{
    const qint32 count = takeCount(csv);
    return readLayerRows(csv, count, symbolOf);
}

// The main timeline as the file's text holds it, read again when an undo
// goes back to the state the file was opened in: the text is shared with
// the table it was read through, the symbols are those the layers placed.
class StoredTimeline : public TimelineSource {
public:
    StoredTimeline(QByteArray text, qsizetype offset, qint32 versionCode,
                   std::map<qint32, std::shared_ptr<TimelineSymbol>> symbols)
        : m_text(std::move(text)), m_offset(offset), m_versionCode(versionCode), m_symbols(std::move(symbols))
    {
    }

    std::shared_ptr<LayerCollection> MakeLayers() const override
    {
        ProjectFileVersionScope version(m_versionCode);
        clsCSV csv;
        csv.setDefColSize(128);
        csv.setAnsiText(m_text.sliced(m_offset));
        try {
            return readLayers(csv, [this](qint32 id) {
                const auto it = m_symbols.find(id);
                if (it == m_symbols.end())
                    throw ProjectReadFailure{ProjectReadFailure::InvalidFile, {}};
                return it->second;
            });
        } catch (const ProjectReadFailure &) {
            // Never for the text read once already.
            raiseError(ErrNo::BadFileFormat, QStringLiteral("ProjectFile"), InvalidProjectFileText());
        }
    }

private:
    QByteArray m_text;
    qsizetype m_offset;
    qint32 m_versionCode;
    std::map<qint32, std::shared_ptr<TimelineSymbol>> m_symbols;
};

// The reader's progress window as a sound conversion sees it: the
// conversion shows its text and bar there, and the window stays up for the
// reading that goes on after it.
class ReaderProgress : public ProgressDisplay {
public:
    void StatusText(const QString &text) override { progressDisplay().StatusText(text); }
    void ShowEx() override { progressDisplay().ShowEx(); }
    void Disp(int value, int total) override { progressDisplay().Disp(value, total); }
    void HideEx() override {}
};

// The progress of one phase: the bar at step i of m. A phase of a million
// symbols moves the bar in a thousand steps, not a million: no bar shows
// more, and each step is a drawing of the bar.
class PhaseProgress {
public:
    explicit PhaseProgress(qint32 total)
        : m_total(std::max(total, 1)), m_stride(std::max(m_total / kSteps, 1)), m_next(m_stride)
    {
        progressDisplay().Disp(0, m_total);
    }
    void step(qint32 i)
    {
        if (i < m_next && i != m_total)
            return;
        progressDisplay().Disp(i, m_total);
        m_next = i + m_stride;
    }

private:
    static constexpr qint32 kSteps = 1000;
    qint32 m_total;
    qint32 m_stride;
    qint32 m_next;
};

struct ProgressShown {
    ProgressShown() { progressDisplay().ShowEx(); }
    ~ProgressShown() { progressDisplay().HideEx(); }
};

class ProjectReader {
public:
    ProjectReader(const ProjectState &project, const QString &path, bool importMode, bool keepMainText = false)
        : m_project(project), m_path(path), m_import(importMode), m_keepMainText(keepMainText)
    {
    }

    // Throws ProjectReadFailure or the errors of the records. Nothing
    // outside the reader changes: the open project and its work files stay
    // as they are until the caller adopts what was read.
    void read();
    // After a whole read: the sound waveforms' work files. In open mode the
    // closing project's work files go first and the numbering starts again.
    void makeWaveforms();
    std::shared_ptr<SymbolCollection> symbols = std::make_shared<SymbolCollection>();
    std::shared_ptr<LayerCollection> layers = std::make_shared<LayerCollection>();
    std::shared_ptr<clsFontAdmin> fontAdmin;
    std::optional<PageOptions> pageOptions;
    qint32 width = 0, height = 0, swfVersion = 0, versionCode = 0;
    float frameRate = 0;
    // When asked for: where the main timeline's layers can be made again.
    std::shared_ptr<const TimelineSource> mainTimeline;
    // Where a failed read stopped: the line of the file its row begins on
    // and the cell of that row (1-based); 0 outside the table.
    qint32 failedRow = 0, failedCell = 0;
    const QString &path() const { return m_path; }

private:
    void loadTable(clsCSV &csv) const;
    void readRows(clsCSV &csv);
    QByteArray tableBytes() const;
    qint32 lineOfRow(const clsCSV &csv, qint32 row) const;
    void notePlace(const clsCSV &csv);
    void readHeader(clsCSV &csv);
    void readMovieRow(clsCSV &csv);
    void readPageOptions(clsCSV &csv);
    void keepPagesForTimelines(clsCSV &csv) const;
    void readSymbols(clsCSV &csv);
    void checkMedium(clsSymbolData &symbol) const;
    bool rereadMedium(clsSymbolData &symbol) const;
    void readTextFont(clsPropertyText &text) const;
    void sizeText(clsPropertyText &text) const;
    void readLinkRows(clsCSV &csv);
    SymbolPtr symbolAt(const QString &cell) const;
    std::shared_ptr<LayerCollection> readTimeline(clsCSV &csv) const;
    // The count layers after a timeline's count row, which the caller took.
    std::shared_ptr<LayerCollection> readTimelineRows(clsCSV &csv, qint32 count) const;
    struct TimelineText {
        QByteArray text;
        qsizetype offset = 0;
    };
    TimelineText mainTimelineText(const clsCSV &csv) const;
    std::shared_ptr<const TimelineSource> storedMainTimeline(TimelineText text) const;
    std::shared_ptr<TimelineSymbol> layerSymbol(qint32 id) const;
    void checkContainment() const;
    [[noreturn]] void refuseLoop() const;

    const ProjectState &m_project;
    QString m_path;
    bool m_import;
    bool m_keepMainText;
    QString m_defaultFont;
    std::shared_ptr<const TextSizer> m_textSizer;
    mutable std::optional<QString> m_availableFont; // the face of the text read last, when it was there
    mutable ReaderProgress m_soundProgress;
    // The stand-in symbols of the layers that place no library symbol (the
    // background, label, action and folder layers), one of each kind for
    // all of them: they hold nothing but their kind.
    // By kind from kLowestKindID on (a layer record's ID is looked up in
    // them by the million), each marked once asked for.
    struct StandIn {
        bool asked = false;
        std::shared_ptr<TimelineSymbol> symbol;
    };
    mutable std::array<StandIn, 1 - kLowestKindID> m_standIns;
    // The sounds whose waveform is drawn; they are held by symbols.
    mutable std::vector<clsSymbolData *> m_waveforms;
    // The positive IDs of the library symbols with their positions, sorted
    // by ID: layer records name their symbols by ID. A library whose every
    // symbol has a positive ID, each above the one before (as a library
    // made symbol by symbol is), is its own index and needs none.
    std::vector<std::pair<qint32, qint32>> m_symbolIDs;
    bool m_idsInOrder = false;
    // Whether any layer read so far names a library symbol, and whether a
    // sprite's did: sprites whose layers place only the kinds without one
    // (label, action, folder, background layers) contain no other symbol.
    mutable bool m_placedLibrarySymbol = false;
    bool m_spriteLayersPlaceSymbols = false;
    // Whether the IDs read so far are positive, each above the one before
    // (told as each record is read, while its symbol is at hand: a walk
    // over a million symbols afterwards would meet each again).
    bool m_idsRising = true;
    qint32 m_lastID = 0;
    void noteID(qint32 id)
    {
        m_idsRising = m_idsRising && id > m_lastID;
        m_lastID = id;
    }
    void indexSymbolIDs();
    // The symbols whose link row named another symbol, by position from 0
    // (none until one does): the containment walk looks into the
    // definitions of only these and the sprites.
    std::vector<bool> m_linked;
    void noteLinked(qint32 position)
    {
        if (m_linked.empty())
            m_linked.assign(std::size_t(symbols->Count()), false);
        m_linked[std::size_t(position - 1)] = true;
    }
    bool linkedAt(qint32 position) const { return !m_linked.empty() && m_linked[std::size_t(position - 1)]; }
    // The type of each library symbol read, by position from 0 (the codes
    // fit a byte), and how many symbols of each type there are: the walks
    // after the records (folders, link rows, sprite timelines, the
    // containment check) go through these instead of asking a million
    // symbols and their definitions again, and a walk for a kind the
    // library lacks is not made.
    std::vector<qint8> m_types;
    std::array<qint32, 256> m_typeCounts{};
    qint32 typeAt(qint32 position) const { return m_types[std::size_t(position - 1)]; }
    qint32 countOf(qint32 type) const { return type >= -128 && type < 128 ? m_typeCounts[quint8(qint8(type))] : 0; }
    void noteType(qint32 type)
    {
        const qint8 code = qint8(std::clamp<qint32>(type, -128, 127));
        m_types.push_back(code);
        ++m_typeCounts[quint8(code)];
    }
};

void ProjectReader::loadTable(clsCSV &csv) const
{
    // Handed over, so that the bytes go as soon as they are decoded.
    csv.setAnsiText(tableBytes());
}

QByteArray ProjectReader::tableBytes() const
{
    // Read once, never beyond the largest project (the compressed form has
    // eight bytes of head before it), whatever size the file system reports.
    FileBytes file = readRegularFile(toHostPath(m_path), MaxProjectTextBytes + 8);
    if (file.refusal == FileRefusal::Unreadable || file.refusal == FileRefusal::NotRegular)
        throw ProjectReadFailure{ProjectReadFailure::UnreadableFile, refusalText(file)};
    const QString tooLarge = QStringLiteral("ファイルが大きすぎます。");
    if (!file.ok() || file.bytes.size() < 4)
        invalid(file.refusal == FileRefusal::TooLarge  ? tooLarge
                : file.refusal == FileRefusal::Missing ? QStringLiteral("ファイルが見つかりません。")
                                                       : QStringLiteral("ファイルが短すぎます。"));
    QByteArray bytes = std::move(file.bytes);
    if (codepage::fromAnsi(bytes.left(4)).toUpper() != QLatin1String("VPJZ")) {
        if (bytes.size() > MaxProjectTextBytes)
            invalid(tooLarge);
        return bytes;
    }
    if (bytes.size() < 8)
        invalid(QStringLiteral("ファイルが短すぎます。"));
    const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + 4);
    if (length > MaxProjectTextBytes)
        invalid(tooLarge);
    bytes.remove(0, 8);
    if (UncompressBytes(bytes, length) != 0 || quint32(bytes.size()) != length)
        invalid(QStringLiteral("圧縮されたデータを展開できません。"));
    return bytes;
}

// The line of the file (1-based) on which row (0-based) of the table
// begins; the row's own number when the table no longer knows where it
// began. Only a failed read asks: the file's text is read again, as the
// table has given up the rows it read.
void ProjectReader::notePlace(const clsCSV &csv)
{
    failedRow = lineOfRow(csv, csv.Y());
    failedCell = csv.X() + 1;
}

qint32 ProjectReader::lineOfRow(const clsCSV &csv, qint32 row) const
{
    qsizetype offset = 0;
    if (csv.SourceText(row, offset).isEmpty())
        return row + 1;
    QByteArray text;
    try {
        text = tableBytes();
    } catch (const ProjectReadFailure &) {
        return row + 1;
    }
    qint32 line = 1;
    const char *p = text.constData();
    const qsizetype end = std::min(offset, text.size());
    for (qsizetype i = 0; i < end; ++i)
        if (p[i] == '\n' || (p[i] == '\r' && (i + 1 >= text.size() || p[i + 1] != '\n')))
            ++line;
    return line;
}

void ProjectReader::readHeader(clsCSV &csv)
{
    if (csv.GetValue(0, 0) != QLatin1String("VPJ"))
        invalid(QStringLiteral("先頭が「VPJ」ではありません。"));
    const qint64 major = vb::CLng(csv.GetValue(1, 0));
    const qint64 minor = vb::CLng(csv.GetValue(2, 0)) & 0xFF;
    const qint64 build = vb::CLng(csv.GetValue(3, 0)) & 0xFF;
    const QString revision = csv.GetValue(4, 0);
    const qint64 code = major * (qint64(1) << 24) + (minor << 16) + (build << 8)
                        + (revision.isEmpty() ? 0 : qint64(vb::CLng(revision)));
    if (code < std::numeric_limits<qint32>::min() || code > std::numeric_limits<qint32>::max()) {
        csv.Right(); // told at the version's first cell
        invalid(QStringLiteral("バージョンが範囲外です。"));
    }
    versionCode = qint32(code);
    SetProjectFileVersion(versionCode);
    csv.Down();
}

void ProjectReader::readMovieRow(clsCSV &csv)
{
    // Each value is checked with the cursor on its cell, which a refusal names.
    using namespace entryrange;
    const auto size = [&csv] {
        const qint32 v = vb::CLng(csv.Value());
        if (v < MinCanvasSize || v > MaxCanvasSize)
            invalid(QStringLiteral("ムービーのサイズ %1 が%2～%3の外です。").arg(v).arg(MinCanvasSize).arg(MaxCanvasSize));
        csv.Right();
        return v;
    };
    width = size();
    height = size();
    if (!m_import) {
        frameRate = vb::CSng(csv.Value());
        if (!(frameRate >= MinFrameRate && frameRate <= MaxFrameRate))
            invalid(QStringLiteral("フレームレート %1 が%2～%3の外です。").arg(csv.Value()).arg(MinFrameRate).arg(MaxFrameRate));
    }
    csv.Right();
    swfVersion = vb::CLng(csv.Value());
    if (!entryrange::IsSWFVersion(swfVersion))
        invalid(QStringLiteral("SWFのバージョン %1 は使えません。").arg(swfVersion));
    if (m_import && swfVersion != m_project.SWFVersion()) {
        const int answer = MsgBox(QStringLiteral("SWFのバージョンが違います。\r\n読み込みますか？"),
                                  Msg::YesNo | Msg::Question);
        if (answer != Msg::Yes)
            throw ProjectReadFailure{ProjectReadFailure::InvalidFile, {}, false};
    }
    csv.CrLf();
}

namespace {

// The values the page options dialog stores, key by key.
bool inValueSet(const QString &value, std::initializer_list<const char *> set)
{
    return std::any_of(set.begin(), set.end(), [&value](const char *v) { return value == QLatin1String(v); });
}

bool isBooleanText(const QString &text)
{
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("false") || vb::IsNumeric(text);
}

// A page size: a whole number of pixels or percent, as the dialog's boxes hold.
constexpr qint32 kMaxPageSize = 100000;

bool isPageSize(const QString &text)
{
    if (!vb::IsNumeric(text))
        return false;
    const double v = vb::Val(text.trimmed());
    return v >= 0 && v <= kMaxPageSize && v == std::floor(v);
}

} // namespace

// A row whose values lie outside what the page options can hold (a damaged
// or hand-edited file) is passed over: the page keeps the settings it has.
void ProjectReader::readPageOptions(clsCSV &csv)
{
    if (csv.Value().toLower() != QLatin1String("html"))
        return;
    QStringList cells;
    for (int i = 0; i < 12; ++i) {
        csv.Right();
        cells << csv.Value();
    }
    csv.CrLf();
    const bool valid = inValueSet(cells[0], {"", "pixel", "percent"}) && isPageSize(cells[1]) && isPageSize(cells[2])
                       && inValueSet(cells[3], {"", "left", "right", "top", "bottom"})
                       && inValueSet(cells[4], {"", "L", "R", "T", "B", "TL", "TR", "BL", "BR"})
                       && isBooleanText(cells[5]) && isBooleanText(cells[6]) && isBooleanText(cells[7])
                       && inValueSet(cells[8], {"low", "medium", "high", "best", "autolow", "autohigh"})
                       && inValueSet(cells[9], {"", "opaque", "transparent"})
                       && inValueSet(cells[10], {"", "noborder", "exactfit", "noscale"}) && isBooleanText(cells[11]);
    if (!valid)
        return;
    PageOptions o;
    o.sizeUnit = cells[0];
    o.width = vb::CLng(cells[1]);
    o.height = vb::CLng(cells[2]);
    o.align = cells[3];
    o.salign = cells[4];
    o.play = vb::CBool(cells[5]);
    o.loop = vb::CBool(cells[6]);
    o.menu = vb::CBool(cells[7]);
    o.quality = cells[8];
    o.wmode = cells[9];
    o.scale = cells[10];
    o.namedAnchors = vb::CBool(cells[11]);
    pageOptions = o;
}

bool ProjectReader::rereadMedium(clsSymbolData &symbol) const
{
    MediaLoader &loader = mediaLoader();
    const QString &path = symbol.FilePathName();
    switch (symbol.eType()) {
    case SymbolTypeCode::Bitmap:
        return loader.SetBitmapData(*symbol.PropertyAs<clsPropertyBmp>(), path);
    case SymbolTypeCode::Vector:
        return loader.SetVecterData(*symbol.PropertyAs<clsPropertyVector>(), path);
    case SymbolTypeCode::Movie:
        return loader.SetMovieData(*symbol.PropertyAs<clsPropertyMovie>(), path) == 0;
    case SymbolTypeCode::Sound: {
        auto sound = symbol.PropertyAs<clsPropertySound>();
        const QString extension = path.mid(path.lastIndexOf(QLatin1Char('.')) + 1).toLower();
        if (extension == QLatin1String("mp3") || extension == QLatin1String("wav")
            || extension == QLatin1String("rmp")) {
            if (!loader.ReadWaveMp3Info(*sound, path))
                return false;
            // The waveform's work file is made once the whole file has been read.
            if (GetFlgWaveDisp() && sound->blWavRead())
                m_waveforms.push_back(&symbol);
            return true;
        }
        if (extension == QLatin1String("mid") || extension == QLatin1String("mld")
            || extension == QLatin1String("mmf"))
            return loader.ReadMidiInfo(*sound, path, extension);
        return true; // other sound files keep what their record holds
    }
    default:
        return true;
    }
}

QString mediaFilter(qint32 type)
{
    auto pair = [](const char *text, const char *patterns) {
        return QString::fromUtf8(text) + QChar(0) + QString::fromUtf8(patterns) + QChar(0);
    };
    switch (type) {
    case SymbolTypeCode::Bitmap: return GetBitmapFileFilter();
    case SymbolTypeCode::Vector:
        return pair("ベクタ画像ファイル (*.swf;*.pdr;*.svg;*.svgz)", "*.swf;*.pdr;*.svg;*.svgz");
    case SymbolTypeCode::Sound:
        return pair("サウンドファイル (*.mp3;*.wav;*.rmp;*.mid;*.mld;*.mmf)", "*.mp3;*.wav;*.rmp;*.mid;*.mld;*.mmf");
    default: return pair("動画ファイル (*.flv)", "*.flv");
    }
}

void ProjectReader::checkMedium(clsSymbolData &symbol) const
{
    if (!FileExists(symbol.FilePathName())) {
        // Missing, a folder of that name, or a link that leads back to
        // itself: told as what it is (pipes and devices go on to the
        // reading, which says why it refuses them).
        const QString host = toHostPath(symbol.FilePathName());
        const QString why = host.isEmpty() ? QStringLiteral("ファイルが見つかりません。") : whyNoFile(host);
        MsgBox((why.isEmpty() ? QStringLiteral("ファイルが見つかりません。") : why) + QStringLiteral("\r\n\r\n")
                   + toDisplayPath(symbol.FilePathName()),
               Msg::Exclamation);
        const QString chosen = ShowOpenFileDialog(nullptr, mediaFilter(symbol.eType()), symbol.Value(), QString(),
                                                  QStringLiteral("ファイル選択"), 0,
                                                  OFN::FileMustExist | OFN::HideReadOnly);
        if (chosen.isEmpty())
            throw ProjectReadFailure{ProjectReadFailure::MediumFailed, {}};
        symbol.setFilePathName(chosen);
    }
    if (!rereadMedium(symbol)) {
        // A refused WAVE file has had its one message.
        if (!(symbol.eType() == SymbolTypeCode::Sound && WaveRefusalTold()))
            MsgBox(TakeLoadFailureText(symbol.FilePathName()), Msg::Critical, QStringLiteral("読み込みエラー"));
        throw ProjectReadFailure{ProjectReadFailure::MediumFailed, {}};
    }
}

namespace {

// The definition of a symbol the reader made, as the class of its type (a
// symbol of a type with a definition has one of that type's class).
template <typename T>
T &definitionAs(const TimelineSymbol &symbol)
{
    return static_cast<T &>(*static_cast<const clsSymbolData &>(symbol).PropertyData());
}

// Lays texts out with the project's fonts when their sizes are first asked for.
class FontAdminTextSizer : public TextSizer {
public:
    explicit FontAdminTextSizer(std::shared_ptr<clsFontAdmin> fonts) : m_fonts(std::move(fonts)) {}
    void SetTextSize(clsPropertyText &text) const override { vantor::SetTextSize(*m_fonts, text); }

private:
    std::shared_ptr<clsFontAdmin> m_fonts;
};

} // namespace

// A text laid along a shape takes the shape's size now (the shape may be
// changed before the size is asked for); any other is laid out with its
// font when its size is first asked for, which gives the same size.
void ProjectReader::sizeText(clsPropertyText &text) const
{
    if (text.FitShapeSymbol())
        SetTextSize(*fontAdmin, text);
    else
        text.SizeWhenAsked(m_textSizer);
}

void ProjectReader::readTextFont(clsPropertyText &text) const
{
    // (most texts have the face of the text before, which was there)
    if (const QString face = text.FontName(); face != m_availableFont) {
        if (IsFontAvailable(face)) {
            m_availableFont = face;
        } else {
            MsgBox(QStringLiteral("「") + face + QStringLiteral("」が見つかりません。\r\n「") + m_defaultFont
                       + QStringLiteral("」へ変更します。"),
                   Msg::Exclamation);
            text.setFontName(m_defaultFont);
        }
    }
    fontAdmin->SetOutLine(text);
    if (versionCode < kTextLinkRowGate)
        sizeText(text);
}

namespace {
// The whole pages of a vector's room beyond its items made resident at
// once, for a vector about to be filled in turn (one call instead of a
// page fault a page).
template <typename T>
void populateRoom(const std::vector<T> &items)
{
    const std::uintptr_t page = SystemPageSize();
    const auto from = (reinterpret_cast<std::uintptr_t>(items.data() + items.size()) + page - 1) / page * page;
    const auto to = reinterpret_cast<std::uintptr_t>(items.data() + items.capacity()) / page * page;
    if (to > from)
        PopulatePages(reinterpret_cast<void *>(from), to - from);
}
} // namespace

// The pages the table gives up while the library's rows are read wait for
// the objects of the timelines after them (their layers and spans, cut
// from slabs), as many as those rows' text: a sprite's layers take a few
// times their rows' bytes, so that none is left waiting in vain, and the
// system makes that many fewer pages anew for them.
void ProjectReader::keepPagesForTimelines(clsCSV &csv) const
{
    // (the count row at the cursor; the library's reading checks it)
    qint32 records = 0;
    if (!csv.PlainInteger(records) || records < 0 || records > csv.Rows() - csv.Y() - 1)
        return;
    qsizetype offset = 0;
    const QByteArray text = csv.SourceText(csv.Y() + 1 + records, offset);
    if (!text.isEmpty() && offset < text.size())
        csv.KeepGivenUpPagesFor(std::size_t(text.size() - offset));
}

void ProjectReader::readSymbols(clsCSV &csv)
{
    const qint32 n = takeCount(csv);
    if (!m_import) {
        fontAdmin = std::make_shared<clsFontAdmin>();
        fontAdmin->setblSJis(swfVersion < 5);
        m_textSizer = std::make_shared<FontAdminTextSizer>(fontAdmin);
    }
    if (FontNameList().isEmpty())
        LoadFontNameList();
    m_defaultFont = GetDefaultFont();
    if (!IsFontAvailable(m_defaultFont))
        m_defaultFont = fallbackFontName();

    const QString folder = GetFolderPath(m_path);
    // Made once at its size (the count is bounded by the rows left), and
    // filled in turn: its pages made resident at once.
    symbols->reserve(symbols->Count() + n);
    populateRoom(symbols->items());
    m_types.reserve(std::size_t(n));
    PhaseProgress progress(n);
    for (qint32 i = 1; i <= n; ++i) {
        progress.step(i);
        auto symbol = NewSymbolData();
        symbol->setIndex(i);
        symbol->Load(csv, folder);
        // What is read is held by the symbol now: the table need not keep it
        // too (given up some rows at a time: the table gives memory back in
        // steps far larger).
        if (i % kRowsReleasedAtOnce == 0 || i == n)
            csv.ReleaseRowsAbove(csv.Y());
        const qint32 type = symbol->eType();
        if (SymbolTypeCode::HasMediumFile(type))
            checkMedium(*symbol);
        else if (type == SymbolTypeCode::Text && !m_import)
            readTextFont(static_cast<clsPropertyText &>(*symbol->PropertyData()));
        noteType(type);
        noteID(symbol->ID());
        symbols->Add(std::move(symbol));
    }

    if (countOf(SymbolTypeCode::SymbolFolder) == 0)
        return;
    qint32 position = 0;
    checkFolderNesting(*symbols, [&](const std::shared_ptr<TimelineSymbol> &s) {
        if (typeAt(++position) != SymbolTypeCode::SymbolFolder)
            return -1;
        return definitionAs<clsPropertySymbolFolder>(*s).LayerCount();
    });
    PhaseProgress folders(symbols->Count());
    for (qint32 i = 1; i <= symbols->Count(); ++i) {
        folders.step(i);
        if (typeAt(i) == SymbolTypeCode::SymbolFolder)
            i = LinkSymbolFolderChildren(*symbols, i + 1, std::static_pointer_cast<clsSymbolData>(symbols->Item(i)));
    }
}

// Layers name their symbols by ID: two library symbols of one ID would make
// every layer of the second place the first. Class symbols all carry the
// same negative ID, which no layer names.
void ProjectReader::indexSymbolIDs()
{
    m_idsInOrder = m_idsRising;
    if (m_idsInOrder)
        return;
    m_symbolIDs.reserve(std::size_t(symbols->Count()));
    qint32 position = 0;
    for (const auto &symbol : *symbols) {
        ++position;
        if (symbol->ID() > 0)
            m_symbolIDs.emplace_back(symbol->ID(), position);
    }
    std::sort(m_symbolIDs.begin(), m_symbolIDs.end());
    const auto same = [](const auto &a, const auto &b) { return a.first == b.first; };
    if (const auto twice = std::adjacent_find(m_symbolIDs.begin(), m_symbolIDs.end(), same);
        twice != m_symbolIDs.end())
        throw ProjectReadFailure{ProjectReadFailure::InvalidFile,
                                 QStringLiteral("シンボルID %1 が二つのシンボルにあります。").arg(twice->first), true,
                                 false};
}

SymbolPtr ProjectReader::symbolAt(const QString &cell) const
{
    const qint32 position = vb::CLng(cell);
    if (position < 1 || position > symbols->Count())
        invalid(QStringLiteral("%1番目のシンボルはありません。").arg(cell));
    return AsSymbolData(symbols->Item(position));
}

namespace {

// The link cell at the cursor names no symbol: it is "0" (read from the
// text's bytes when plain, as most are).
bool namesNoSymbol(const clsCSV &csv)
{
    if (QLatin1StringView plain; csv.PlainText(plain))
        return plain == QLatin1StringView("0");
    return csv.Value() == QLatin1StringView("0");
}

} // namespace

void ProjectReader::readLinkRows(clsCSV &csv)
{
    // (the rows left are given up with the first timeline's)
    // Only these kinds have a link row.
    if (countOf(SymbolTypeCode::Text) + countOf(SymbolTypeCode::Vector) + countOf(SymbolTypeCode::Button)
            + countOf(SymbolTypeCode::Koma)
        == 0)
        return;
    PhaseProgress progress(symbols->Count());
    qint32 i = 0;
    for (const auto &entry : *symbols) {
        progress.step(++i);
        const qint32 type = typeAt(i);
        if (type != SymbolTypeCode::Text && type != SymbolTypeCode::Vector && type != SymbolTypeCode::Button
            && type != SymbolTypeCode::Koma)
            continue;
        switch (type) {
        case SymbolTypeCode::Text: {
            if (versionCode < kTextLinkRowGate)
                break;
            if (!m_import) {
                auto &text = definitionAs<clsPropertyText>(*entry);
                if (!namesNoSymbol(csv)) {
                    text.setFitShapeSymbol(symbolAt(csv.Value()));
                    noteLinked(i);
                }
                csv.CrLf();
                sizeText(text);
            } else {
                csv.CrLf();
            }
            break;
        }
        case SymbolTypeCode::Vector:
            if (!namesNoSymbol(csv)) {
                definitionAs<clsPropertyVector>(*entry).setMorphSymbol(symbolAt(csv.Value()));
                noteLinked(i);
            }
            csv.CrLf();
            break;
        case SymbolTypeCode::Button: {
            auto &button = definitionAs<clsPropertyButton>(*entry);
            using Setter = void (clsPropertyButton::*)(const std::shared_ptr<TimelineSymbol> &);
            const Setter setters[] = {&clsPropertyButton::setHitTestSymbol, &clsPropertyButton::setDownSymbol,
                                      &clsPropertyButton::setOverSymbol, &clsPropertyButton::setUpSymbol};
            for (std::size_t k = 0; k < std::size(setters); ++k) {
                if (k > 0)
                    csv.Right();
                if (!namesNoSymbol(csv)) {
                    (button.*setters[k])(symbolAt(csv.Value()));
                    noteLinked(i);
                }
            }
            csv.CrLf();
            break;
        }
        case SymbolTypeCode::Koma: {
            // A sequence without pictures is given no list of them.
            std::shared_ptr<SymbolCollection> frames;
            for (; !librarycells::atEmpty(csv); csv.Right()) {
                if (!frames)
                    frames = std::make_shared<SymbolCollection>();
                frames->Add(symbolAt(csv.Value()));
            }
            csv.CrLf();
            // A sequence without pictures keeps the size it was read with,
            // none: its definition is not looked into (a library may hold
            // a million).
            if (!frames)
                break;
            auto &koma = definitionAs<clsPropertyKoma>(*entry);
            koma.setKomas(frames);
            koma.SetSize();
            noteLinked(i);
            break;
        }
        default:
            break;
        }
        if (i % kRowsReleasedAtOnce == 0)
            csv.ReleaseRowsAbove(csv.Y());
    }
}

std::shared_ptr<LayerCollection> ProjectReader::readTimeline(clsCSV &csv) const
{
    const qint32 count = takeCount(csv);
    return readTimelineRows(csv, count);
}

std::shared_ptr<LayerCollection> ProjectReader::readTimelineRows(clsCSV &csv, qint32 count) const
{
    return readLayerRows(csv, count, [this](qint32 id) { return layerSymbol(id); });
}

// Taken before the main timeline is read (its rows go once read): the
// text of its rows.
ProjectReader::TimelineText ProjectReader::mainTimelineText(const clsCSV &csv) const
{
    TimelineText rows;
    rows.text = csv.SourceText(csv.Y(), rows.offset);
    // Shared where the timeline is most of the text (a copy would cost as
    // much as the layers' own); else a copy of its rows alone, so that the
    // rest (a large library's rows) is not kept for it.
    if (!rows.text.isEmpty() && rows.text.size() - rows.offset < rows.text.size() / 2) {
        rows.text = rows.text.sliced(rows.offset);
        rows.offset = 0;
    }
    return rows;
}

// After the main timeline is read: its text with the symbols its layers
// name, which are those they were given (the library's by their IDs, the
// stand-ins of the kinds).
std::shared_ptr<const TimelineSource> ProjectReader::storedMainTimeline(TimelineText rows) const
{
    if (rows.text.isEmpty())
        return nullptr;
    std::map<qint32, std::shared_ptr<TimelineSymbol>> named;
    for (std::size_t k = 0; k < m_standIns.size(); ++k)
        if (m_standIns[k].asked)
            named.emplace(qint32(k) + kLowestKindID, m_standIns[k].symbol);
    for (const auto &layer : *layers)
        if (const auto &symbol = layer->SymbolData(); symbol && symbol->ID() > 0)
            named.emplace(symbol->ID(), symbol);
    return std::make_shared<StoredTimeline>(std::move(rows.text), rows.offset, versionCode, std::move(named));
}

namespace {
QString missingID(qint32 id)
{
    return QStringLiteral("シンボルID %1 のシンボルがありません。").arg(id);
}
} // namespace

std::shared_ptr<TimelineSymbol> ProjectReader::layerSymbol(qint32 id) const
{
    // The rest of a layer record depends on its symbol's kind: a layer whose
    // symbol the library lacks, or whose id names no kind, would read as a
    // background layer and every row after it out of step.
    if (id > 0)
        m_placedLibrarySymbol = true;
    if (id > 0 && m_idsInOrder) {
        const auto &items = symbols->items();
        const auto it = std::lower_bound(items.begin(), items.end(), id,
                                         [](const auto &symbol, qint32 wanted) { return symbol->ID() < wanted; });
        if (it == items.end() || (*it)->ID() != id)
            invalid(missingID(id));
        return *it;
    }
    if (id > 0) {
        const auto it = std::lower_bound(m_symbolIDs.begin(), m_symbolIDs.end(), std::pair(id, qint32(0)));
        if (it == m_symbolIDs.end() || it->first != id)
            invalid(missingID(id));
        return symbols->Item(it->second);
    }
    if (id < kLowestKindID)
        invalid(missingID(id));
    // 0 and -1 name the background.
    const qint32 kind = id;
    StandIn &standIn = m_standIns[std::size_t(kind - kLowestKindID)];
    standIn.asked = true;
    if (!standIn.symbol)
        standIn.symbol = GetSymbolByID(*symbols, kind);
    return standIn.symbol;
}

// The library holds a loop: told as the loop check of a sprite or button
// that contains itself describes it (a loop through frame sequences, which
// that check does not follow, is an invalid file).
void ProjectReader::refuseLoop() const
{
    for (const auto &entry : *symbols) {
        const SymbolPtr symbol = AsSymbolData(entry);
        QString chain;
        if (symbol && SymbolHasLoop(*symbol, chain)) {
            const QString verdict =
                m_import ? QStringLiteral("インポートできません。") : QStringLiteral("プロジェクトを開けません。");
            throw ProjectReadFailure{ProjectReadFailure::LoopFound, LoopText(verdict, symbol->Value(), chain)};
        }
    }
    invalid(QStringLiteral("コマ送りシンボルが自分自身を含んでいます。"));
}

// A sprite, button or frame sequence that contains itself, through any
// number of others, would make every walk over it endless; a morph target
// or a fit shape must be a vector image.
void ProjectReader::checkContainment() const
{
    // The containment edges by library position (a symbol's Index is its
    // position there): the targets of symbol i are targets[first[i] ..
    // first[i + 1]). The table is made with the first edge found: a library
    // without any (a million frame sequences without pictures) needs
    // neither it nor the walk.
    const qint32 n = symbols->Count();
    std::vector<quint32> first;
    std::vector<qint32> targets;
    auto inLibrary = [this](const std::shared_ptr<TimelineSymbol> &s) {
        return s && s->Index() >= 1 && s->Index() <= symbols->Count() && symbols->Item(s->Index()) == s;
    };
    auto isVector = [&](const std::shared_ptr<TimelineSymbol> &s) {
        return !s || (inLibrary(s) && s->eType() == SymbolTypeCode::Vector);
    };
    auto add = [&](const std::shared_ptr<TimelineSymbol> &s) {
        if (!inLibrary(s))
            return;
        if (first.empty())
            first.assign(std::size_t(n) + 2, 0); // the symbols before have no edge
        targets.push_back(s->Index());
    };
    // (sprites whose layers name no library symbol are not looked into)
    const qint32 sprites = m_spriteLayersPlaceSymbols ? countOf(SymbolTypeCode::Sprite) : 0;
    if (sprites == 0 && m_linked.empty())
        return;
    for (qint32 i = 1; i <= n; ++i) {
        if (!first.empty())
            first[std::size_t(i)] = quint32(targets.size());
        // Only the symbols that may hold or name others are looked into
        // (each look is a cast of the symbol's definition): sprites when
        // some sprite's layer names a library symbol, the other kinds when
        // their link row named one.
        const qint32 type = typeAt(i);
        if (type == SymbolTypeCode::Sprite ? !m_spriteLayersPlaceSymbols : !linkedAt(i))
            continue;
        const TimelineSymbol &symbol = *symbols->Item(i);
        if (type == SymbolTypeCode::Sprite) {
            if (const LayerCollection *layers = definitionAs<clsPropertySprite>(symbol).layersIfMade())
                for (const auto &layer : *layers)
                    add(layer->SymbolData());
        } else if (type == SymbolTypeCode::Button) {
            const auto &button = definitionAs<clsPropertyButton>(symbol);
            add(button.HitTestSymbol());
            add(button.DownSymbol());
            add(button.OverSymbol());
            add(button.UpSymbol());
        } else if (type == SymbolTypeCode::Koma) {
            for (const auto &frame : definitionAs<clsPropertyKoma>(symbol))
                add(frame);
        } else if (type == SymbolTypeCode::Vector) {
            if (!isVector(definitionAs<clsPropertyVector>(symbol).MorphSymbol()))
                invalid(QStringLiteral("「%1」のモーフィング先がベクタ画像ではありません。").arg(symbol.Value()));
        } else if (!isVector(definitionAs<clsPropertyText>(symbol).FitShapeSymbol())) {
            invalid(QStringLiteral("「%1」のフィット図形がベクタ画像ではありません。").arg(symbol.Value()));
        }
    }
    if (first.empty())
        return;
    first[std::size_t(n) + 1] = quint32(targets.size());
    // Depth-first over the containment edges without recursion: 1 on the
    // current path, 2 done.
    std::vector<quint8> state(std::size_t(n) + 1, 0);
    std::vector<std::pair<qint32, std::size_t>> stack;
    for (qint32 i = 1; i <= n; ++i) {
        if (state[std::size_t(i)] != 0)
            continue;
        stack.assign(1, {i, first[std::size_t(i)]});
        state[std::size_t(i)] = 1;
        while (!stack.empty()) {
            auto &[node, next] = stack.back();
            if (next == first[std::size_t(node) + 1]) {
                state[std::size_t(node)] = 2;
                stack.pop_back();
                continue;
            }
            const qint32 target = targets[next++];
            const quint8 s = state[std::size_t(target)];
            if (s == 1)
                refuseLoop();
            if (s == 0) {
                state[std::size_t(target)] = 1;
                stack.emplace_back(target, first[std::size_t(target)]);
            }
        }
    }
}

void ProjectReader::read()
{
    InstallLibrarySymbolServices();
    clsCSV csv;
    csv.setDefColSize(128);
    loadTable(csv);
    // A failure while the table is read is told at the cell the cursor
    // stands on: the one that did not convert or fit.
    try {
        readRows(csv);
    } catch (const ProjectReadFailure &e) {
        if (e.atCursor)
            notePlace(csv);
        throw;
    } catch (...) {
        notePlace(csv);
        throw;
    }
    // Every layer has its symbol: the index by ID goes back before the
    // containment walk makes its own tables.
    std::vector<std::pair<qint32, qint32>>().swap(m_symbolIDs);
    checkContainment();
}

void ProjectReader::readRows(clsCSV &csv)
{
    readHeader(csv);
    readMovieRow(csv);
    readPageOptions(csv);
    keepPagesForTimelines(csv);
    readSymbols(csv);
    indexSymbolIDs();
    readLinkRows(csv);

    PhaseProgress sprites(symbols->Count());
    qint32 i = 0;
    // (a library without sprites has no timeline before the main one: the
    // phase is over at once)
    const bool anySprite = countOf(SymbolTypeCode::Sprite) > 0;
    if (!anySprite)
        sprites.step(symbols->Count());
    for (const auto &entry : *symbols) {
        if (!anySprite)
            break;
        sprites.step(++i);
        if (typeAt(i) != SymbolTypeCode::Sprite)
            continue;
        // A timeline without layers is its count row alone, and is given
        // no collection of them (a new definition has none): a library of
        // very many sprites without layers makes nothing for them, nor
        // looks at their definitions again.
        const qint32 count = takeCount(csv);
        if (count == 0) {
            releaseTimelineRows(csv);
            if (!m_project.UndoesPerSprite())
                continue;
        }
        auto sprite = &definitionAs<clsPropertySprite>(*entry);
        if (count > 0)
            sprite->setColLayer(readTimelineRows(csv, count));
        if (m_project.UndoesPerSprite()) {
            auto history = std::make_shared<clsUndoRedo>();
            history->setMaxHistory(GetUndoRedoMaxCount());
            clsUndoRedoData first;
            first.setColEditLayer(sprite->colLayer());
            first.setInSprite(entry);
            history->Init(&first);
            sprite->setCUndoRedo(history);
        }
    }
    m_spriteLayersPlaceSymbols = m_placedLibrarySymbol;
    TimelineText mainRows;
    if (m_keepMainText)
        mainRows = mainTimelineText(csv);
    layers = readTimeline(csv);
    if (m_keepMainText)
        mainTimeline = storedMainTimeline(std::move(mainRows));
}

void ProjectReader::makeWaveforms()
{
    if (!m_import) {
        RemoveSoundWorkFiles();
        setNextWavFileNum(1);
    }
    MediaLoader &loader = mediaLoader();
    for (clsSymbolData *symbol : m_waveforms) {
        // A waveform that cannot be made is not drawn; the sound stays.
        try {
            loader.ConvertSoundToWavFiles(*symbol, &m_soundProgress);
        } catch (const VantorError &) {
        } catch (const std::exception &) {
        }
    }
}

// The table a project is read through is gone once it is read: what the
// heap keeps of it goes back to the system before the windows fill their
// lists (a heap that has seen large blocks come and go keeps the next ones
// of their size for itself).
void giveBackFreeHeap()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// The invalid-file report, with the file, the place and why (told), or alone.
void invalidFile(const ProjectReader &reader, bool told, const QString &why)
{
    MsgBox(told ? InvalidProjectFileText(reader.path(), reader.failedRow, reader.failedCell, why)
                : InvalidProjectFileText(),
           Msg::Exclamation, InvalidProjectFileTitle());
}

// Reads with the file's version code in force and every failure turned into
// its message; true when the whole file was read (its waveforms made then).
bool runReader(ProjectReader &reader)
{
    ProjectFileVersionScope version(ProjectFileVersion());
    ProgressShown shown;
    try {
        reader.read();
        giveBackFreeHeap();
        reader.makeWaveforms();
        return true;
    } catch (const ProjectReadFailure &e) {
        switch (e.kind) {
        case ProjectReadFailure::MediumFailed:
            MsgBox(QStringLiteral("プロジェクトを開けませんでした。"), Msg::Exclamation);
            return false;
        case ProjectReadFailure::UnreadableFile:
            MsgBox(UnreadableProjectFileText() + e.text, Msg::Exclamation);
            return false;
        case ProjectReadFailure::LoopFound:
            MsgBox(e.text, Msg::Exclamation, LoopTitle());
            return false;
        case ProjectReadFailure::InvalidFile:
            invalidFile(reader, e.told, e.text.isEmpty() ? QStringLiteral("値が不正です。") : e.text);
            return false;
        }
    } catch (const VantorError &e) {
        invalidFile(reader, true, e.description());
        return false;
    } catch (const std::bad_alloc &) {
        invalidFile(reader, true, QStringLiteral("メモリが足りません。"));
        return false;
    } catch (const std::exception &) {
    }
    invalidFile(reader, true, QString());
    return false;
}

} // namespace

bool LoadProjectFile(ProjectState &project, const QString &path)
{
    return LoadProjectFile(project, path, nullptr);
}

bool LoadProjectFile(ProjectState &project, const QString &path, std::shared_ptr<const TimelineSource> *mainTimeline)
{
    ProjectReader reader(project, path, false, mainTimeline != nullptr);
    // A file that fails anywhere leaves the open project whole.
    if (!runReader(reader))
        return false;
    if (reader.pageOptions)
        reader.pageOptions->toSettings();
    project.setColSymbol(reader.symbols);
    project.setColMainLayer(reader.layers);
    project.setInFontAdmin(reader.fontAdmin);
    project.setMainWidth(reader.width);
    project.setMainHeight(reader.height);
    project.setProjectFrameRate(reader.frameRate);
    project.setSWFVersion(reader.swfVersion);
    project.setFileVersionCode(reader.versionCode);
    if (mainTimeline)
        *mainTimeline = reader.mainTimeline;
    return true;
}

bool LoadProjectFile(const ProjectState &project, const QString &path, ImportedProject &out)
{
    ProjectReader reader(project, path, true);
    if (!runReader(reader))
        return false;
    if (reader.pageOptions)
        reader.pageOptions->toSettings();
    out.symbols = reader.symbols;
    out.layers = reader.layers;
    out.width = reader.width;
    out.height = reader.height;
    out.fileVersionCode = reader.versionCode;
    return true;
}

} // namespace vantor
