#pragma once
// Reader of the still image of an SWF file: the shapes placed in its first
// frame, moved by their placements, in depth order, with the bitmap tags
// their bitmap fills use.
#include <QString>

namespace vantor {

class clsVector;

class SWFShapeReader {
public:
    explicit SWFShapeReader(clsVector &target) : m_v(target) {}
    bool LoadSWFFile(const QString &path); // stored or host form

private:
    clsVector &m_v;
};

} // namespace vantor
