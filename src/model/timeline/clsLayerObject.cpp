/*
 * Keeps one frame span: its start and count, flags, type code and a variant holding the object
 * shown there. makeObject chooses the object for a type code, and this has to happen before Load,
 * since the row carries no code and the object reads its own cells after those of the span. The
 * setters and assignments change frames through setFrames, which steps SpanFramesRevision only
 * when the range differs; Load writes them directly and steps it itself. Copying either gives dest
 * an object of its own or fills the one it has.
 */
#include "model/timeline/clsLayerObject.h"

#include "foundation/CsvCellReader.h"
#include "foundation/VantorError.h"
#include "foundation/clsCSV.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/RecordCells.h"
#include "model/timeline/SpanFramesRevision.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjBitmap.h"
#include "model/timeline/clsObjButton.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjKoma.h"
#include "model/timeline/clsObjMovie.h"
#include "model/timeline/clsObjSound.h"
#include "model/timeline/clsObjSprite.h"
#include "model/timeline/clsObjText.h"
#include "model/timeline/clsObjVector.h"
#include "model/timeline/SymbolTypeCode.h"
#include "model/timeline/TimelineSlabAllocator.h"

namespace vantor {

namespace {

// Does not return, so the setters reach setFrames only with a value that passed their check. The
// member appears in the error as clsLayer[StartFrame].
[[noreturn]] void raiseRange(const char *member)
{
    raiseError(ErrNo::ObjectError, QStringLiteral("clsLayer[%1]").arg(QLatin1String(member)),
               QStringLiteral("範囲外の数値が設定されました。"));
}

// Placed display objects are turned into base pointers here, so the variant holds them under one
// alternative and Element finds them all; the others keep their own class. An unknown code gives
// no object.
SpanObject makeObject(qint32 code)
{
    switch (code) {
    case SymbolTypeCode::BackGround:
        return makeSlabShared<clsObjBackGround>();
    case SymbolTypeCode::FrameLabel:
        return makeSlabShared<clsObjFrameLabel>();
    case SymbolTypeCode::Bitmap:
        return std::shared_ptr<clsLayerObjElement>(makeSlabShared<clsObjBitmap>());
    case SymbolTypeCode::Text:
        return std::shared_ptr<clsLayerObjElement>(makeSlabShared<clsObjText>());
    case SymbolTypeCode::Sound:
        return makeSlabShared<clsObjSound>();
    case SymbolTypeCode::Vector:
        return std::shared_ptr<clsLayerObjElement>(makeSlabShared<clsObjVector>());
    case SymbolTypeCode::Sprite:
        return std::shared_ptr<clsLayerObjElement>(makeSlabShared<clsObjSprite>());
    case SymbolTypeCode::Movie:
    // Both codes share one class, and only the flag set below tells them apart.
    case SymbolTypeCode::MovieEmpty: {
        auto movie = makeSlabShared<clsObjMovie>();
        movie->setBlEmpty(code == SymbolTypeCode::MovieEmpty);
        return std::shared_ptr<clsLayerObjElement>(movie);
    }
    case SymbolTypeCode::FrameAction:
        return makeSlabShared<clsObjFrameAction>();
    case SymbolTypeCode::Button:
        return std::shared_ptr<clsLayerObjElement>(makeSlabShared<clsObjButton>());
    case SymbolTypeCode::Koma:
        return std::shared_ptr<clsLayerObjElement>(makeSlabShared<clsObjKoma>());
    case SymbolTypeCode::LayerFolder:
        return makeSlabShared<clsLayerFolder>();
    default:
        return std::monostate{};
    }
}

// A null reference of any kind is no object.
SpanObject normalized(SpanObject object)
{
    bool empty = std::visit(
        [](const auto &p) {
            if constexpr (std::is_same_v<std::decay_t<decltype(p)>, std::monostate>)
                return true;
            else
                return p == nullptr;
        },
        object);
    return empty ? SpanObject{} : object;
}

// Copies what two objects share into dest's own object: display objects
// share their element, frame objects of one class everything; objects of
// different kinds share nothing.
void copyInto(const SpanObject &from, SpanObject &to)
{
    if (auto src = std::get_if<std::shared_ptr<clsLayerObjElement>>(&from)) {
        // CopyTo gets the pointer held in the target and fills that object, so its class stays: a
        // sprite copied onto a movie leaves a movie with the sprite's placement.
        if (auto dst = std::get_if<std::shared_ptr<clsLayerObjElement>>(&to))
            (*src)->CopyTo(*dst);
        return;
    }
    std::visit(
        [&to](const auto &src) {
            using P = std::decay_t<decltype(src)>;
            if constexpr (!std::is_same_v<P, std::monostate> && !std::is_same_v<P, std::shared_ptr<clsLayerObjElement>>) {
                if (auto dst = std::get_if<P>(&to))
                    **dst = *src->Copy();
            }
        },
        from);
}

} // namespace

clsLayerObject::clsLayerObject(qint32 code) : m_object(makeObject(code)), m_type(code)
{
    ModelRevision::Step();
}

// Leaves m_type as it is; setSymbolType is the call that changes code and object together.
void clsLayerObject::setObject(SpanObject object)
{
    ModelRevision::Step();
    m_object = normalized(std::move(object));
}

bool clsLayerObject::hasObject() const
{
    return !std::holds_alternative<std::monostate>(m_object);
}

// Null when the span has no object or one that is not a placed element, such as a folder or a
// sound.
std::shared_ptr<clsLayerObjElement> clsLayerObject::Element() const
{
    if (auto p = std::get_if<std::shared_ptr<clsLayerObjElement>>(&m_object))
        return *p;
    return nullptr;
}

// Shares the object instead of copying it, so a later change to it shows in both spans. Copy gives
// a separate one.
clsLayerObject &clsLayerObject::operator=(const clsLayerObject &other)
{
    m_object = other.m_object;
    takeFramesAndFlags(other);
    return *this;
}

clsLayerObject &clsLayerObject::operator=(clsLayerObject &&other) noexcept
{
    if (this == &other)
        return *this;
    // Only the object is moved; other keeps its frames and flags but no longer its object.
    m_object = std::move(other.m_object);
    takeFramesAndFlags(other);
    return *this;
}

void clsLayerObject::takeFramesAndFlags(const clsLayerObject &other) noexcept
{
    ModelRevision::Step();
    setFrames(other.m_start, other.m_count);
    m_tween = other.m_tween;
    m_fixed = other.m_fixed;
    m_visible = other.m_visible;
    m_type = other.m_type;
}

// Takes the range as given, because the checks belong to the public setters that call it.
void clsLayerObject::setFrames(qint32 start, qint32 count) noexcept
{
    ModelRevision::Step();
    if (start == m_start && count == m_count)
        return;
    m_start = start;
    m_count = count;
    SpanFramesRevision::Step();
}

void clsLayerObject::setStartFrame(qint32 frame)
{
    ModelRevision::Step();
    if (frame < 1)
        raiseRange("StartFrame");
    // The count stays, so the end moves along: frames 5 to 14 with a new start of 8 become 8 to
    // 17.
    setFrames(frame, m_count);
}

void clsLayerObject::setDispCount(qint32 count)
{
    ModelRevision::Step();
    if (count < 1)
        raiseRange("DispCount");
    setFrames(m_start, count);
}

void clsLayerObject::setEndFrame(qint32 frame)
{
    ModelRevision::Step();
    // An end equal to the start is allowed and gives a count of 1. The difference is taken in 64
    // bits because a very low frame number would overflow 32.
    if (qint64(frame) - m_start < 0)
        raiseRange("EndFrame");
    // Both ends belong to the span: start 5 and end 14 give a count of 10.
    setFrames(m_start, qint32(qint64(frame) - m_start + 1));
}

void clsLayerObject::setSymbolType(qint32 code)
{
    ModelRevision::Step();
    m_type = code;
    // The object held before is dropped even when the code is the same, and a default one takes
    // its place.
    m_object = makeObject(code);
}

std::shared_ptr<clsLayerObject> clsLayerObject::Copy() const
{
    const ModelRevision::Hold madeAnew;
    std::shared_ptr<clsLayerObject> copy;
    CopyTo(copy, false);
    return copy;
}

void clsLayerObject::CopyTo(std::shared_ptr<clsLayerObject> &dest, bool keepTarget) const
{
    ModelRevision::Step();
    if (!dest) {
        dest = std::make_shared<clsLayerObject>();
        // A new copy takes a copy of the object below: a default object made
        // first would be thrown away at once.
        if (keepTarget || !hasObject())
            dest->setSymbolType(m_type);
        else
            dest->m_type = m_type;
    }
    // The checking setters are used, so a start below 1 raises before any object is copied.
    dest->setStartFrame(m_start);
    dest->setDispCount(m_count);
    dest->setBlFixed(m_fixed);
    dest->setBlTween(m_tween);
    dest->setBlVisible(m_visible);
    // With nothing to copy, an existing dest keeps its object and a new one keeps the default made
    // for its type.
    if (!hasObject())
        return;
    // Fills the object dest already has, without replacing it, and does nothing when the two are
    // of different kinds.
    if (keepTarget) {
        copyInto(m_object, dest->m_object);
        return;
    }
    // Each kind makes its own copy, so dest does not share this span's object.
    dest->m_object = std::visit(
        [](const auto &p) -> SpanObject {
            if constexpr (std::is_same_v<std::decay_t<decltype(p)>, std::monostate>)
                return std::monostate{};
            else
                return p->Copy();
        },
        m_object);
}

void clsLayerObject::Load(clsCSV &csv)
{
    ModelRevision::Step();
    {
        CsvCellReader cells(csv);
        m_start = cells.integer();
        // A count of 0 or less in the file is raised to 1, so the span covers at least one frame.
        m_count = qMax(cells.integer(), 1);
        SpanFramesRevision::Step();
        // The end must stay a frame number.
        if (qint64(m_start) + m_count - 1 > std::numeric_limits<qint32>::max())
            raiseBadFile(QStringLiteral("clsLayerObject"), QStringLiteral("フレーム範囲が不正です。"));
        m_fixed = cells.boolean();
        m_tween = cells.boolean();
        // Earlier records lack this cell, and the span then keeps the visibility it had.
        if (ProjectFileVersion() >= FileVersionGate::V0_5_10)
            m_visible = cells.boolean();
        // A label span's row (most spans of a label layer) is read in one pass.
        if (auto label = std::get_if<std::shared_ptr<clsObjFrameLabel>>(&m_object)) {
            (*label)->Load(cells);
            // The reader is still open on this path, so it is flushed before endRow works on csv
            // itself.
            cells.flush();
            record::endRow(csv);
            return;
        }
    }
    // The other objects read from csv directly, which is why the reader's scope has closed by now.
    // A span without an object has no further cells.
    std::visit(
        [&csv](const auto &p) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(p)>, std::monostate>)
                p->Load(csv);
        },
        m_object);
    record::endRow(csv);
}

void clsLayerObject::Save(clsCSV &csv) const
{
    {
        // Closed before the object writes its cells, so that these follow the span's five on the
        // same row.
        CsvCellWriter cells(csv);
        cells.integer(m_start);
        cells.integer(m_count);
        cells.boolean(m_fixed);
        cells.boolean(m_tween);
        cells.boolean(m_visible);
    }
    std::visit(
        [&csv](const auto &p) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(p)>, std::monostate>)
                p->Save(csv);
        },
        m_object);
    record::endRow(csv);
}

} // namespace vantor
