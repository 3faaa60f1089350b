/*
 * Holds a text symbol's settings and moves them between memory, other definitions and the cells of
 * a project file. The width and height may still be owed to a sizer, so a change, a copy and a
 * save settle the size first. Rarely used members live in a Rare block, the writers' outlines,
 * indexes and sprite in a Work block; both are made on first need and read as shared empty values
 * until then. Save and Load walk the same cells in the same order, so a change to one needs its
 * match in the other.
 */
#include "model/library/clsPropertyText.h"

#include "foundation/SettingKeys.h"
#include "model/timeline/ModelRevision.h"
#include "model/library/CharOutline.h"
#include "model/library/LibraryCells.h"
#include "foundation/VBConvert.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/RecordCells.h"
#include "swf/format/SWFTwips.h"

#include <string>

namespace vantor {

namespace {
// Files from this version on carry the fit-to-shape cells.
constexpr qint32 kFitShapeCells = FileVersionCode(0, 6, 3);

// The texts of a project mostly use a few fonts, and a text is often
// followed by others of the same text: a cell of the same bytes as the
// same cell of the record before holds the same text and shares its string
// (decoded once), so a library of many texts holds each about once. Any
// other plain cell is its bytes, any other cell the table's reading.
class RepeatedCell {
public:
    // Moves one cell right on both paths, so the caller's place in the record does not depend on a
    // hit.
    QString take(clsCSV &csv)
    {
        QByteArrayView bytes;
        const bool read = csv.FieldBytes(bytes);
        // The quote has to match too, because the same bytes may decode to another text under
        // another quote.
        if (read && m_known && csv.QuoteCode() == m_quote
            && bytes == QByteArrayView(m_bytes.data(), qsizetype(m_bytes.size()))) {
            csv.Right();
            return m_text;
        }
        QLatin1StringView plain;
        const QString text = csv.PlainText(plain) ? (plain.isEmpty() ? QString() : QString(plain)) : csv.Value();
        csv.Right();
        if (text != m_text)
            m_text = text;
        // If the bytes could not be fetched, m_bytes still holds an older cell; m_known then keeps
        // the next call from comparing with it.
        m_known = read;
        m_quote = csv.QuoteCode();
        if (read)
            m_bytes.assign(bytes.data(), std::size_t(bytes.size()));
        return m_text;
    }

private:
    std::string m_bytes;
    qint32 m_quote = 0; // the table's quote, which the bytes were read with
    QString m_text;
    bool m_known = false;
};

} // namespace

// A definition of the pool's largest block size at most (a text and its
// control block); the rare members keep it there.
static_assert(sizeof(clsPropertyText) <= 160);

// rareValue reads from here while a text has no Rare block, and putRare compares with it to tell
// whether a value needs one.
const clsPropertyText::Rare clsPropertyText::kNoRare;

clsPropertyText::clsPropertyText() : m_fontName(GetDefaultFont()) {}

clsPropertyText::clsPropertyText(ForRecord) {}

clsPropertyText::~clsPropertyText() = default;

QString clsPropertyText::TypeText() const { return QStringLiteral("ﾃｷｽﾄ"); }

// Rounds before storing, so 1.26 is kept as 1.3. Load writes the field directly and keeps the
// number its cell gives.
void clsPropertyText::setFontCharSpace(float v)
{
    settleSize();
    ModelRevision::Step();
    m_fontCharSpace = vb::RoundByFormat(v, QStringLiteral("#0.0"));
}

// Red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023.
qint32 clsPropertyText::FontColor() const { return m_red + m_green * 256 + m_blue * 65536; }

void clsPropertyText::setFontColor(qint32 rgb)
{
    settleSize();
    ModelRevision::Step();
    const quint32 v = quint32(rgb);
    m_red = quint8(v & 0xFF);
    m_green = quint8((v >> 8) & 0xFF);
    m_blue = quint8((v >> 16) & 0xFF);
}

// Const because merely asking for the width may set off the layout. Once m_sizer is empty,
// settleSize does nothing when the setters call it, which prevents endless recursion; the local
// pointer keeps the sizer alive until SetTextSize returns.
void clsPropertyText::workOutSize() const
{
    // Given up first: the sizer sets the size through the setters.
    const std::shared_ptr<const TextSizer> sizer = std::move(m_sizer);
    m_sizer.reset();
    sizer->SetTextSize(const_cast<clsPropertyText &>(*this));
}

// Gives a Work block that belongs to this text alone: a missing one is made, and one shared with
// copies is cloned first, so a change here does not show in them.
clsPropertyText::Work &clsPropertyText::work()
{
    settleSize();
    // Handed out to be changed.
    ModelRevision::Step();
    if (!m_work)
        m_work = std::make_shared<Work>();
    else if (m_work.use_count() > 1)
        m_work = std::make_shared<Work>(*m_work);
    return *m_work;
}

namespace {
const std::shared_ptr<clsPropertySprite> kNoSprite;
const std::vector<std::shared_ptr<CharOutline>> kNoOutlines;
const std::vector<qint32> kNoIndexes;
} // namespace

const std::shared_ptr<clsPropertySprite> &clsPropertyText::inSprite() const
{
    return m_work ? m_work->inSprite : kNoSprite;
}

// Null makes no Work block where there is none, but is written into an existing one. The setters
// for outlines and indexes treat an empty list the same way.
void clsPropertyText::setInSprite(const std::shared_ptr<clsPropertySprite> &v)
{
    ModelRevision::Step();
    if (v || m_work)
        work().inSprite = v;
}

const std::vector<std::shared_ptr<CharOutline>> &clsPropertyText::CharOutlines() const
{
    return m_work ? m_work->outlines : kNoOutlines;
}

void clsPropertyText::setCharOutlines(const std::vector<std::shared_ptr<CharOutline>> &v)
{
    ModelRevision::Step();
    if (!v.empty() || m_work)
        work().outlines = v;
}

const std::vector<qint32> &clsPropertyText::TextIndexes() const { return m_work ? m_work->textIndexes : kNoIndexes; }

void clsPropertyText::setTextIndexes(const std::vector<qint32> &v)
{
    ModelRevision::Step();
    if (!v.empty() || m_work)
        work().textIndexes = v;
}

qint32 clsPropertyText::FitShapeIndex() const { return FitShapeSymbol() ? FitShapeSymbol()->Index() : 0; }
qint32 clsPropertyText::FitShapeID() const { return FitShapeSymbol() ? FitShapeSymbol()->ID() : 0; }

void clsPropertyText::CopyTo(std::shared_ptr<SymbolDefinition> &target) const
{
    settleSize();
    ModelRevision::Step();
    auto t = CopyTarget<clsPropertyText>(target);
    // A size still owed to the target would otherwise be laid out later and overwrite the width
    // and height copied below.
    t->settleSize();
    t->m_initialText = m_initialText;
    t->m_fontName = m_fontName;
    t->m_width = m_width;
    t->m_height = m_height;
    t->m_fontSize = m_fontSize;
    t->m_fontLeading = m_fontLeading;
    t->m_fontCharSpace = m_fontCharSpace;
    t->m_bold = m_bold;
    t->m_italic = m_italic;
    t->m_red = m_red;
    t->m_green = m_green;
    t->m_blue = m_blue;
    t->m_alignment = m_alignment;
    t->m_autoSize = m_autoSize;
    t->m_dynamic = m_dynamic;
    t->m_wordWrap = m_wordWrap;
    t->m_input = m_input;
    t->m_select = m_select;
    t->m_multiLine = m_multiLine;
    t->m_border = m_border;
    t->m_password = m_password;
    t->m_html = m_html;
    t->putRare(&Rare::fitShape, FitShapeSymbol());
    t->m_fitScaleX = m_fitScaleX;
    t->m_fitScaleY = m_fitScaleY;
    t->m_fitAngle = m_fitAngle;
    t->m_fitEven = m_fitEven;
    t->m_fitOpposite = m_fitOpposite;
    t->m_basePos = m_basePos;
}

void clsPropertyText::Save(clsCSV &csv) const
{
    using namespace record;
    settleSize();
    put(csv, m_initialText);
    put(csv, DefineText());
    put(csv, m_fontName);
    putInt(csv, m_width);
    putInt(csv, m_height);
    putInt(csv, m_fontSize);
    putSingle(csv, m_fontLeading);
    putSingle(csv, m_fontCharSpace);
    putBool(csv, m_bold);
    putBool(csv, m_italic);
    putInt(csv, m_red);
    putInt(csv, m_green);
    putInt(csv, m_blue);
    putInt(csv, m_alignment);
    putBool(csv, m_autoSize);
    putBool(csv, m_dynamic);
    // A static text writes none of these eight cells, so Load has to test the flag it has just
    // read to stay in step.
    if (m_dynamic) {
        putBool(csv, m_wordWrap);
        putBool(csv, m_input);
        putBool(csv, m_select);
        putBool(csv, m_multiLine);
        putBool(csv, m_border);
        putBool(csv, m_password);
        putBool(csv, m_html);
        put(csv, VariableName());
    }
    putBool(csv, m_flashType);
    putInt(csv, m_thickness);
    putInt(csv, m_sharpness);
    putSingle(csv, m_fitScaleX);
    putSingle(csv, m_fitScaleY);
    putBool(csv, m_fitAngle);
    putBool(csv, m_fitEven);
    putBool(csv, m_fitOpposite);
    putInt(csv, m_basePos);
}

void clsPropertyText::Load(clsCSV &csv)
{
    ModelRevision::Step();
    using namespace record;
    // Also empties m_sizer, so no later layout replaces the width and height read below.
    settleSize();
    // These outlive the call: each record is compared with the one loaded before it on the same
    // thread, text with text and font with font.
    thread_local RepeatedCell initialText, fontName;
    m_initialText = initialText.take(csv);
    putRare(&Rare::defineText, librarycells::take(csv));
    m_fontName = fontName.take(csv);
    // The numbers and flags in turn, each run through one reader.
    {
        CsvCellReader cells(csv);
        // The width, height and font size go through their setters for the clamp: at 20 twips to a
        // pixel, a stored 1000000000 becomes 107374182.
        setWidth(cells.integer());
        setHeight(cells.integer());
        setFontSize(cells.integer());
        m_fontLeading = cells.single();
        m_fontCharSpace = cells.single();
        m_bold = cells.boolean();
        m_italic = cells.boolean();
        m_red = cells.byte();
        m_green = cells.byte();
        m_blue = cells.byte();
        m_alignment = cells.integer();
        m_autoSize = cells.boolean();
        m_dynamic = cells.boolean();
        if (m_dynamic) {
            m_wordWrap = cells.boolean();
            m_input = cells.boolean();
            m_select = cells.boolean();
            m_multiLine = cells.boolean();
            m_border = cells.boolean();
            m_password = cells.boolean();
            m_html = cells.boolean();
        }
    }
    if (m_dynamic)
        putRare(&Rare::variableName, librarycells::take(csv));
    CsvCellReader cells(csv);
    // At an empty cell the three anti-aliasing members keep the values they had.
    if (!cells.atEmpty()) {
        m_flashType = cells.boolean();
        m_thickness = cells.integer();
        m_sharpness = cells.integer();
    }
    // With an older file these members stay as they were, which in a new definition means scales
    // of 1, angle on and base position 1.
    if (ProjectFileVersion() >= kFitShapeCells) {
        m_fitScaleX = cells.single();
        m_fitScaleY = cells.single();
        m_fitAngle = cells.boolean();
        m_fitEven = cells.boolean();
        m_fitOpposite = cells.boolean();
        m_basePos = cells.integer();
    }
}

// Positions count in the text after its line breaks are unified, not in m_initialText. "AB", CR
// LF, "A" is five characters long but gives four indexes, 0, 1, -1, 0, and two outlines.
void clsPropertyText::MakeOutlines()
{
    settleSize();
    ModelRevision::Step();
    if (m_work)
        work().outlines.clear();
    const CharFontDescription font = MakeFontDescription(m_fontName, m_fontSize * SwfTwipsPerPixel, m_bold, m_italic);
    if (m_initialText.isEmpty()) {
        if (m_work)
            work().textIndexes.clear();
        return;
    }
    std::vector<std::shared_ptr<CharOutline>> &outlines = work().outlines;
    // The call above has made the block this text's own, so this one returns the same block and
    // both references stay valid.
    std::vector<qint32> &indexes = work().textIndexes;
    QString text = m_initialText;
    // The pair goes first; if single line feeds were replaced before it, each CR LF would count as
    // two breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    indexes.assign(std::size_t(text.size()), 0);
    QList<bool> done(text.size(), false);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (done[i])
            continue;
        if (c == QLatin1Char('\r')) {
            indexes[std::size_t(i)] = -1;
            continue;
        }
        auto outline = std::make_shared<CharOutline>();
        GetCharOutline(*outline, QString(c), font);
        const qint32 n = qint32(outlines.size());
        outlines.push_back(outline);
        // Later places with the same character take the same index and are marked done, so the
        // outer loop passes over them.
        for (qsizetype j = i; j < text.size(); ++j)
            if (!done[j] && text.at(j) == c) {
                indexes[std::size_t(j)] = n;
                done[j] = true;
            }
    }
}

} // namespace vantor
