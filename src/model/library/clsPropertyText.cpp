#include "model/library/clsPropertyText.h"

#include "foundation/SettingKeys.h"
#include "model/timeline/ModelRevision.h"
#include "model/library/CharOutline.h"
#include "foundation/VBConvert.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/RecordCells.h"
#include "swf/format/SWFTwips.h"

namespace vantor {

namespace {
// Files from this version on carry the fit-to-shape cells.
constexpr qint32 kFitShapeCells = FileVersionCode(0, 6, 3);

// The texts of a project mostly use a few fonts: a name equal to the one
// read before shares its string, so a library of many texts holds each name
// about once.
QString sharedFontName(const QString &name)
{
    thread_local QString last;
    if (name != last)
        last = name;
    return last;
}
} // namespace

clsPropertyText::clsPropertyText() : m_fontName(GetDefaultFont()) {}

clsPropertyText::clsPropertyText(ForRecord) {}

clsPropertyText::~clsPropertyText() = default;

QString clsPropertyText::TypeText() const { return QStringLiteral("ﾃｷｽﾄ"); }

void clsPropertyText::setFontCharSpace(float v) { ModelRevision::Step(); m_fontCharSpace = vb::RoundByFormat(v, QStringLiteral("#0.0")); }

qint32 clsPropertyText::FontColor() const { return m_red + m_green * 256 + m_blue * 65536; }

void clsPropertyText::setFontColor(qint32 rgb)
{
    ModelRevision::Step();
    const quint32 v = quint32(rgb);
    m_red = quint8(v & 0xFF);
    m_green = quint8((v >> 8) & 0xFF);
    m_blue = quint8((v >> 16) & 0xFF);
}

qint32 clsPropertyText::FitShapeIndex() const { return m_fitShape ? m_fitShape->Index() : 0; }
qint32 clsPropertyText::FitShapeID() const { return m_fitShape ? m_fitShape->ID() : 0; }

void clsPropertyText::CopyTo(std::shared_ptr<SymbolDefinition> &target) const
{
    ModelRevision::Step();
    auto t = CopyTarget<clsPropertyText>(target);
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
    t->m_fitShape = m_fitShape;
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
    put(csv, m_initialText);
    put(csv, m_defineText);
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
    if (m_dynamic) {
        putBool(csv, m_wordWrap);
        putBool(csv, m_input);
        putBool(csv, m_select);
        putBool(csv, m_multiLine);
        putBool(csv, m_border);
        putBool(csv, m_password);
        putBool(csv, m_html);
        put(csv, m_variableName);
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
    m_initialText = take(csv);
    m_defineText = take(csv);
    m_fontName = sharedFontName(take(csv));
    setWidth(takeInt(csv));
    setHeight(takeInt(csv));
    setFontSize(takeInt(csv));
    m_fontLeading = takeSingle(csv);
    m_fontCharSpace = takeSingle(csv);
    m_bold = takeBool(csv);
    m_italic = takeBool(csv);
    m_red = takeByte(csv);
    m_green = takeByte(csv);
    m_blue = takeByte(csv);
    m_alignment = takeInt(csv);
    m_autoSize = takeBool(csv);
    m_dynamic = takeBool(csv);
    if (m_dynamic) {
        m_wordWrap = takeBool(csv);
        m_input = takeBool(csv);
        m_select = takeBool(csv);
        m_multiLine = takeBool(csv);
        m_border = takeBool(csv);
        m_password = takeBool(csv);
        m_html = takeBool(csv);
        m_variableName = take(csv);
    }
    if (!atEmptyCell(csv)) {
        m_flashType = takeBool(csv);
        m_thickness = takeInt(csv);
        m_sharpness = takeInt(csv);
    }
    if (ProjectFileVersion() >= kFitShapeCells) {
        m_fitScaleX = takeSingle(csv);
        m_fitScaleY = takeSingle(csv);
        m_fitAngle = takeBool(csv);
        m_fitEven = takeBool(csv);
        m_fitOpposite = takeBool(csv);
        m_basePos = takeInt(csv);
    }
}

void clsPropertyText::MakeOutlines()
{
    ModelRevision::Step();
    m_outlines.clear();
    const CharFontDescription font = MakeFontDescription(m_fontName, m_fontSize * SwfTwipsPerPixel, m_bold, m_italic);
    if (m_initialText.isEmpty()) {
        m_textIndexes.clear();
        return;
    }
    QString work = m_initialText;
    work.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    work.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    m_textIndexes.assign(std::size_t(work.size()), 0);
    QList<bool> done(work.size(), false);
    for (qsizetype i = 0; i < work.size(); ++i) {
        const QChar c = work.at(i);
        if (done[i])
            continue;
        if (c == QLatin1Char('\r')) {
            m_textIndexes[std::size_t(i)] = -1;
            continue;
        }
        auto outline = std::make_shared<CharOutline>();
        GetCharOutline(*outline, QString(c), font);
        const qint32 n = qint32(m_outlines.size());
        m_outlines.push_back(outline);
        for (qsizetype j = i; j < work.size(); ++j)
            if (!done[j] && work.at(j) == c) {
                m_textIndexes[std::size_t(j)] = n;
                done[j] = true;
            }
    }
}

} // namespace vantor
