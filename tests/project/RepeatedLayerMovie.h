#pragma once
// Large projects made from the authoring fixture's movie: its tweened
// rectangle layer (rows 10 to 14 of the file) repeated, as the bulk of a
// real project is such layers. For the opening tests and benchmarks.
#include <QByteArray>
#include <QFile>
#include <QList>

#include <algorithm>

namespace vantor::test {

class RepeatedLayerMovie {
public:
    // Reads the fixture; false where it cannot be read or is too short.
    bool read()
    {
        QFile f(QStringLiteral(VANTOR_TEST_DATA "/authoring/movie.vpj"));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QList<QByteArray> rows = f.readAll().split('\n');
        if (rows.size() <= 15)
            return false;
        for (int r = 10; r <= 14; ++r)
            m_layer += rows[r] + '\n';
        for (int r = 0; r <= 4; ++r)
            m_head += rows[r] + '\n';
        for (int r = 6; r <= 9; ++r)
            m_tail += rows[r] + '\n';
        for (int r = 15; r < rows.size(); ++r)
            m_tail += rows[r] + (r + 1 < rows.size() ? "\n" : "");
        return true;
    }

    // How many copies of the layer make a text of about `bytes`.
    qint64 copiesFor(qint64 bytes) const
    {
        return std::max<qint64>(1, (bytes - m_head.size() - m_tail.size()) / m_layer.size());
    }

    // The movie with the layer `copies` times over its own layers.
    QByteArray text(qint64 copies) const
    {
        const qsizetype layers = m_tail.indexOf("-1,,,");
        QByteArray text = m_head + QByteArray::number(copies + 3) + "\r\n";
        text.reserve(qsizetype(m_head.size() + m_tail.size() + copies * m_layer.size() + 32));
        text += m_tail.left(layers);
        for (qint64 i = 0; i < copies; ++i)
            text += m_layer;
        text += m_tail.mid(layers);
        return text;
    }

private:
    QByteArray m_head, m_layer, m_tail;
};

} // namespace vantor::test
