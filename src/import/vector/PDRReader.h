#pragma once
// Reader of PDR vector files (CSV text, "PDR" and three digits, versions up
// to 30) into a vector image: every PDR shape becomes a path of shape
// records; shapes with one group ID are merged into one shape.
#include <QString>

namespace vantor {

class clsVector;

class PDRReader {
public:
    explicit PDRReader(clsVector &target) : m_v(target) {}
    bool LoadPDRFile(const QString &path); // stored or host form: the file reader converts it

private:
    clsVector &m_v;
};

} // namespace vantor
