#pragma once
// An existing file mapped into memory for reading, its bytes seen in place
// (nothing is copied). Read-only: the readers that use it never write, and a
// read-only media file must still open.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <span>

namespace vantor {

class clsFileMap {
public:
    clsFileMap() = default;
    ~clsFileMap();
    clsFileMap(const clsFileMap &) = delete;
    clsFileMap &operator=(const clsFileMap &) = delete;

    // Maps the whole file and points data at its bytes. False, with nothing
    // left open and data empty, for a missing, empty, foreign or unreadable
    // file, or one of 4 GiB or more.
    bool FileMapOpen(std::span<const std::uint8_t> &data, const QString &path);
    // Releases the mapping and the file and empties data; harmless twice.
    void FileMapClose(std::span<const std::uint8_t> &data);
    void FileMapClose();
    // Nothing is ever written through a read-only view; kept for callers.
    void Flush() {}

    bool isOpen() const { return m_view != nullptr; }
    std::uint32_t size() const { return m_size; }
    std::span<const std::uint8_t> data() const { return {m_view, m_size}; }
    // The bytes as an array that does not own them: valid until closed.
    QByteArray bytes() const;

private:
    QFile m_file;
    const std::uint8_t *m_view = nullptr;
    std::uint32_t m_size = 0;
};

} // namespace vantor
