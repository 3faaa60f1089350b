#pragma once
// A bitmap tag taken over unchanged from an imported SWF file; bitmap fills
// refer to this object, so a renumbered ID is what they all write.
#include <QByteArray>
#include <QtGlobal>

namespace vantor {

class VectorKeptBitmap {
public:
    qint32 TagNum() const { return m_tagNum; }
    void setTagNum(qint32 v) { m_tagNum = v; }
    qint32 ID() const { return m_id; }
    void setID(qint32 v) { m_id = v; }
    QByteArray bufBitmap() const { return m_buf; }
    void setBufBitmap(const QByteArray &v) { m_buf = v; }
    // The tag as the movie writes it: long header, ID, the kept body.
    QByteArray Save() const;

private:
    qint32 m_tagNum = 0;
    qint32 m_id = 0;
    QByteArray m_buf;
};

} // namespace vantor
