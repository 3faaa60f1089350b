#include "model/library/clsPropertyMovie.h"

#include "model/timeline/RecordCells.h"

namespace vantor {

QString clsPropertyMovie::TypeText() const { return QStringLiteral("動画"); }

const clsMovie &clsPropertyMovie::movie() const
{
    if (!m_movie)
        raiseError(91, QStringLiteral("clsPropertyMovie"),
                   QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
    return *m_movie;
}

void clsPropertyMovie::CopyTo(std::shared_ptr<SymbolDefinition> &target) const
{
    auto t = CopyTarget<clsPropertyMovie>(target);
    t->m_movie = m_movie;
    t->m_startFrame = m_startFrame;
    t->m_sound = m_sound;
}

void clsPropertyMovie::Save(clsCSV &csv) const
{
    record::putInt(csv, m_startFrame);
    record::putBool(csv, m_sound);
    record::putBool(csv, m_smoothing);
}

void clsPropertyMovie::Load(clsCSV &csv)
{
    m_startFrame = record::takeInt(csv);
    m_sound = record::takeBool(csv);
    m_smoothing = record::takeBool(csv);
}

} // namespace vantor
