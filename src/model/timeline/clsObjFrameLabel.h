#pragma once
// The object of a frame-label span: a frame label, optionally a named anchor.
// A project may hold a label on each of very many layers, so that a label is
// its text alone: the rare anchor (and a name that starts with the mark
// below) is told by a mark and a flag character in front of the name.
#include "model/timeline/ModelRevision.h"
#include "model/timeline/SymbolTypeCode.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace vantor {

class clsCSV;
class CsvCellReader;

class clsObjFrameLabel {
public:
    qint32 eType() const { return SymbolTypeCode::FrameLabel; }

    QString LabelName() const { return marked() ? m_text.mid(kMarkLength) : m_text; }
    void setLabelName(const QString &v) { ModelRevision::Step(); store(QString(v), blAnchor()); }
    bool blAnchor() const { return marked() && m_text.at(1) == kAnchorFlag; }
    void setBlAnchor(bool v) { ModelRevision::Step(); store(LabelName(), v); }
    // "▼" in front of an anchor's name.
    QString TimeLineText() const;

    // The names only, case-sensitive; the anchor flag is not compared.
    bool Compare(const clsObjFrameLabel &other) const { return LabelName() == other.LabelName(); }
    std::shared_ptr<clsObjFrameLabel> Copy() const;
    // Name and anchor flag; a record without the flag keeps the flag as it is.
    void Load(clsCSV &csv);
    // The same from the cells of a reader that stands on the name (a span
    // row read in one pass); the flag's cell is taken too when it holds one.
    void Load(CsvCellReader &cells);
    void Save(clsCSV &csv) const;

private:
    // A noncharacter, which no decoded project text holds.
    static constexpr char16_t kMark = u'\uFFFF';
    static constexpr char16_t kAnchorFlag = u'A';
    static constexpr char16_t kPlainFlag = u'N';
    static constexpr qsizetype kMarkLength = 2;

    bool marked() const { return !m_text.isEmpty() && m_text.at(0) == QChar(kMark); }
    void store(QString &&name, bool anchor);

    // The name, or the mark, the flag and the name.
    QString m_text;
};

} // namespace vantor
