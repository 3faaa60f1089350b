#pragma once
// The colour adjustment of a placed object (and of each button state): per
// channel red, green, blue, alpha a multiplier in percent and an addend;
// c becomes c x mult / 100 + add. Nothing here limits the values.
#include "model/timeline/ModelRevision.h"

#include <array>
#include <memory>

namespace vantor {

class clsCSV;

class clsFilterEditColor {
public:
    using Block = std::array<int, 4>; // red, green, blue, alpha

    int MultR() const { return m_mult[0]; }
    void setMultR(int v) { ModelRevision::Step(); m_mult[0] = v; }
    int MultG() const { return m_mult[1]; }
    void setMultG(int v) { ModelRevision::Step(); m_mult[1] = v; }
    int MultB() const { return m_mult[2]; }
    void setMultB(int v) { ModelRevision::Step(); m_mult[2] = v; }
    int MultA() const { return m_mult[3]; }
    void setMultA(int v) { ModelRevision::Step(); m_mult[3] = v; }
    int AddR() const { return m_add[0]; }
    void setAddR(int v) { ModelRevision::Step(); m_add[0] = v; }
    int AddG() const { return m_add[1]; }
    void setAddG(int v) { ModelRevision::Step(); m_add[1] = v; }
    int AddB() const { return m_add[2]; }
    void setAddB(int v) { ModelRevision::Step(); m_add[2] = v; }
    int AddA() const { return m_add[3]; }
    void setAddA(int v) { ModelRevision::Step(); m_add[3] = v; }

    bool CkUpDate(const clsFilterEditColor &other) const;
    // True when the transform changes nothing.
    bool CkDefault() const;
    void SetDefault();
    std::shared_ptr<clsFilterEditColor> Copy() const;
    void CopyTo(std::shared_ptr<clsFilterEditColor> &dest) const;

    const Block &MultRGBA() const { return m_mult; }
    void setMultRGBA(const Block &v) { ModelRevision::Step(); m_mult = v; }
    const Block &AddRGBA() const { return m_add; }
    void setAddRGBA(const Block &v) { ModelRevision::Step(); m_add = v; }

    // The project-file record at the cursor of the table; it never ends the row.
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;
    // Every value the same (a save copies the cells of the values it wrote last).
    bool operator==(const clsFilterEditColor &) const = default;

private:
    Block m_mult{100, 100, 100, 100};
    Block m_add{0, 0, 0, 0};
};

} // namespace vantor
