/*
 * Turns a stored script into the text that goes into the generated code (Script), a cut form for
 * labels (PrevScript) and a Japanese description (Comment). All three depend on the mode, which
 * also decides what the two numbers and two texts mean. The setters step the model revision, and
 * copying goes through them, while Load writes the members directly.
 */
#include "model/timeline/clsScriptData.h"

#include "foundation/clsCSV.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/ProjectSWFVersion.h"
#include "model/timeline/RecordCells.h"

namespace vantor {

namespace {

const QChar kQuote = QLatin1Char('"');

// Texts of a project file go into string literals of the generated code:
// escaped, so that a quote or backslash in a label or URL can neither break
// the script nor add code to it.
QString literal(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += kQuote;
    for (QChar c : text) {
        // The text a"b\c comes out as "a\"b\\c", outer quotes included.
        if (c == QLatin1Char('\\') || c == kQuote)
            out += QLatin1Char('\\');
        out += c;
    }
    out += kQuote;
    return out;
}

// A frame number goes in as it stands only when it is one; any other text
// is taken as a label, quoted.
QString frameTarget(const QString &text)
{
    // 12 stays 12, while 12a or -1 is quoted. An empty text has no character to fail the test and
    // comes back empty.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return literal(text);
    return text;
}

} // namespace

QString clsScriptData::Script() const
{
    // Free text is returned before the target path is looked at, so the path affects the simple
    // actions only.
    if (m_mode == -1)
        return m_text;
    QString action;
    switch (m_mode) {
    case 0:
        action = QStringLiteral("play();");
        break;
    case 1:
        action = QStringLiteral("stop();");
        break;
    case 2:
        action = m_nPrm2 == 0 ? QStringLiteral("gotoAndPlay(") : QStringLiteral("gotoAndStop(");
        // A label is always quoted, even one made of digits, so that it is not taken for a frame
        // number. With both numbers 0 and the text 12 the action is gotoAndPlay(12);
        action += (m_nPrm1 != 0 ? literal(m_strPrm1) : frameTarget(m_strPrm1)) + QStringLiteral(");");
        break;
    case 3:
        action = QStringLiteral("prevFrame();");
        break;
    case 4:
        action = QStringLiteral("nextFrame();");
        break;
    case 5:
        action = QStringLiteral("getURL(") + literal(m_strPrm1);
        if (!m_strPrm2.isEmpty())
            action += QLatin1Char(',') + literal(m_strPrm2);
        action += QStringLiteral(");");
        break;
    default:
        break;
    }
    // With the target _root.mc, stop gives _root.mc.stop(); in general and _root.mc/stop(); when
    // the SWF version is 4.
    if (!m_target.isEmpty())
        action = m_target + (ProjectSWFVersion() == 4 ? QLatin1Char('/') : QLatin1Char('.')) + action;
    return action;
}

QString clsScriptData::Comment() const
{
    switch (m_mode) {
    case 0:
        return QStringLiteral("再生");
    case 1:
        return QStringLiteral("停止");
    case 2: {
        QString text = m_nPrm2 == 0 ? QStringLiteral("ジャンプして再生(") : QStringLiteral("ジャンプして停止(");
        // The description is for reading, so texts go in without the escaping that Script applies.
        if (m_nPrm1 != 0)
            text += kQuote + m_strPrm1 + kQuote;
        else
            text += m_strPrm1;
        return text + QLatin1Char(')');
    }
    case 3:
        return QStringLiteral("前のフレームへ移動して停止");
    case 4:
        return QStringLiteral("次のフレームへ移動して停止");
    case 5: {
        // The quote opened here is closed at the return, after the window's text if there is one:
        // a.htm and _blank give URLを取得("a.htm","_blank").
        QString text = QStringLiteral("URLを取得(") + kQuote + m_strPrm1;
        if (!m_strPrm2.isEmpty())
            text += kQuote + QLatin1Char(',') + kQuote + m_strPrm2;
        return text + kQuote + QLatin1Char(')');
    }
    default:
        return QString();
    }
}

QString clsScriptData::PrevScript(qint32 length) const
{
    QString text = Script();
    // Length counts the characters of the script itself. The cut comes before the replacements, so
    // a doubled & is not split, and the result can be longer than length: a&b&c cut to 3 gives
    // a&&b...
    const bool cut = text.size() > length;
    if (cut)
        text.truncate(qMax(length, 0));
    text.replace(QLatin1Char('\t'), QStringLiteral("    "));
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (cut)
        text += QStringLiteral("...");
    return text;
}

void clsScriptData::setEScriptMode(qint32 mode)
{
    ModelRevision::Step();
    // Setting the mode it already has leaves the numbers untouched, even if they are outside 0 and
    // 1.
    if (mode == m_mode)
        return;
    m_mode = mode;
    if (mode == 2) {
        if (m_nPrm1 != 0 && m_nPrm1 != 1)
            m_nPrm1 = 0;
        if (m_nPrm2 != 0 && m_nPrm2 != 1)
            m_nPrm2 = 0;
    }
}

bool clsScriptData::Compare(const clsScriptData &other) const
{
    return m_mode == other.m_mode && m_nPrm1 == other.m_nPrm1 && m_nPrm2 == other.m_nPrm2
        && m_strPrm1 == other.m_strPrm1 && m_strPrm2 == other.m_strPrm2 && m_text == other.m_text;
}

std::shared_ptr<clsScriptData> clsScriptData::Copy() const
{
    // A copy made anew is no change of the model, hence the hold around CopyTo, whose setters step
    // the revision.
    const ModelRevision::Hold madeAnew;
    std::shared_ptr<clsScriptData> copy;
    CopyTo(copy);
    return copy;
}

void clsScriptData::CopyTo(std::shared_ptr<clsScriptData> &dest) const
{
    ModelRevision::Step();
    if (!dest)
        dest = std::make_shared<clsScriptData>();
    CopyTo(*dest);
}

void clsScriptData::CopyTo(clsScriptData &dest) const
{
    ModelRevision::Step();
    // The mode goes first: switching to jump may reset the numbers left in dest, and the source's
    // numbers then overwrite them unchanged.
    dest.setEScriptMode(m_mode);
    dest.setNPrm1(m_nPrm1);
    dest.setNPrm2(m_nPrm2);
    dest.setStrPrm1(m_strPrm1);
    dest.setStrPrm2(m_strPrm2);
    dest.setScript(m_text);
    dest.setTargetPath(m_target);
}

void clsScriptData::Load(clsCSV &csv)
{
    ModelRevision::Step();
    m_text = record::take(csv);
    m_mode = record::takeInt(csv);
    m_nPrm1 = record::takeInt(csv);
    m_nPrm2 = record::takeInt(csv);
    m_strPrm1 = record::take(csv);
    m_strPrm2 = record::take(csv);
    // For an older file the target path keeps its present value and no seventh cell is taken; Save
    // writes all seven cells regardless of the version.
    if (ProjectFileVersion() >= FileVersionGate::V0_5_6)
        m_target = record::take(csv);
}

void clsScriptData::Save(clsCSV &csv) const
{
    record::put(csv, m_text);
    record::putInt(csv, m_mode);
    record::putInt(csv, m_nPrm1);
    record::putInt(csv, m_nPrm2);
    record::put(csv, m_strPrm1);
    record::put(csv, m_strPrm2);
    record::put(csv, m_target);
}

} // namespace vantor
