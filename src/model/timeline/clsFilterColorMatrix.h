#pragma once
// The colour matrix filter: the 4 x 5 matrix of the SWF colour matrix filter,
// index 5 x row + column, held as one block of twenty singles.
#include <array>
#include <memory>
#include <span>

namespace vantor {

class clsCSV;

class clsFilterColorMatrix {
public:
    static constexpr int kSize = 20;

    clsFilterColorMatrix();

    // Index 0 to 19; an index outside reads 0 and writes nothing.
    float MatrixTbl(int index) const;
    void setMatrixTbl(int index, float v);
    // The twenty values, contiguous, for the SWF writer.
    const float *MatrixTblPtr() const { return m_values.data(); }
    // Copies the first twenty values given (fewer leave the rest as they are).
    void SetMatrixTbl(std::span<const float> values);

    bool CkMorphing(const clsFilterColorMatrix &other) const;
    std::shared_ptr<clsFilterColorMatrix> Morphing(const clsFilterColorMatrix &other, double w1, double w2) const;
    bool CkUpDate(const clsFilterColorMatrix &other) const { return CkMorphing(other); }
    std::shared_ptr<clsFilterColorMatrix> Copy() const;
    void CopyTo(std::shared_ptr<clsFilterColorMatrix> &dest) const;
    std::shared_ptr<clsFilterColorMatrix> AuthoringCopy() const;
    // dest becomes a new identity matrix, whatever it held.
    void AuthoringCopyTo(std::shared_ptr<clsFilterColorMatrix> &dest) const;

    // The project-file record at the cursor of the table; it never ends the row.
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;
    // Every value the same (a save copies the cells of the values it wrote last).
    bool operator==(const clsFilterColorMatrix &) const = default;

private:
    std::array<float, kSize> m_values{};
};

} // namespace vantor
