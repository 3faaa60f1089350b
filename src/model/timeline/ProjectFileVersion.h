#pragma once
// The version code of the project file being read, held program-wide: the
// project reader and the effect template reader set it from the file's header
// row before any record is read, and the record readers compare it (signed)
// with their gates to know which trailing cells the file has.
#include <QtGlobal>

namespace vantor {

// major x 2^24 + minor x 2^16 + build x 2^8 + revision (0.6.2.0 gives &H60200).
constexpr qint32 FileVersionCode(int major, int minor, int build, int revision = 0)
{
    return qint32((quint32(major & 0xFF) << 24) | (quint32(minor & 0xFF) << 16) | (quint32(build & 0xFF) << 8)
                  | quint32(revision & 0xFF));
}

// The gates the record readers compare with.
namespace FileVersionGate {
constexpr qint32 V0_5_6 = FileVersionCode(0, 5, 6);   // effect frame count, script's seventh cell
constexpr qint32 V0_5_10 = FileVersionCode(0, 5, 10); // span visibility cells
constexpr qint32 V0_5_24 = FileVersionCode(0, 5, 24);
constexpr qint32 V0_6_2 = FileVersionCode(0, 6, 2);   // element skew cells
constexpr qint32 V0_6_3 = FileVersionCode(0, 6, 3);   // text symbol index rows
} // namespace FileVersionGate

// This program's own version (0.8.1.0): what the code stands at until a file is read.
constexpr qint32 kCurrentFileVersionCode = FileVersionCode(0, 8, 1, 0);

qint32 ProjectFileVersion();
void SetProjectFileVersion(qint32 code);

// Sets the code for the life of the scope and puts the previous one back.
class ProjectFileVersionScope {
public:
    explicit ProjectFileVersionScope(qint32 code) : m_previous(ProjectFileVersion()) { SetProjectFileVersion(code); }
    ~ProjectFileVersionScope() { SetProjectFileVersion(m_previous); }
    ProjectFileVersionScope(const ProjectFileVersionScope &) = delete;
    ProjectFileVersionScope &operator=(const ProjectFileVersionScope &) = delete;

private:
    qint32 m_previous;
};

} // namespace vantor
