#include "foundation/clsFileMap.h"

#include "foundation/AppFolder.h"
#include "platform/RegularFile.h"

#include <QFileInfo>

namespace vantor {

clsFileMap::~clsFileMap() { FileMapClose(); }

bool clsFileMap::FileMapOpen(std::span<const std::uint8_t> &data, const QString &path)
{
    FileMapClose(data);
    if (path.isEmpty() || isForeignPath(path))
        return false;
    const QString host = toHostPath(path);
    if (!openRegularFile(m_file, host)) {
        FileMapClose(data);
        return false;
    }
    const qint64 size = m_file.size();
    if (size <= 0 || size > qint64(UINT32_MAX)) {
        FileMapClose(data);
        return false;
    }
    m_view = m_file.map(0, size);
    if (!m_view) {
        FileMapClose(data);
        return false;
    }
    m_size = std::uint32_t(size);
    data = this->data();
    return true;
}

void clsFileMap::FileMapClose(std::span<const std::uint8_t> &data)
{
    FileMapClose();
    data = {};
}

void clsFileMap::FileMapClose()
{
    if (m_view)
        m_file.unmap(const_cast<std::uint8_t *>(m_view));
    m_view = nullptr;
    m_size = 0;
    if (m_file.isOpen())
        m_file.close();
}

QByteArray clsFileMap::bytes() const
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(m_view), qsizetype(m_size));
}

} // namespace vantor
