#pragma once
// The object of a background span: the movie's background colour from the
// span's first frame.
#include "model/timeline/ModelRevision.h"
#include "model/timeline/SymbolTypeCode.h"

#include <QtGlobal>
#include <memory>

namespace vantor {

class clsCSV;

class clsObjBackGround {
public:
    qint32 eType() const { return SymbolTypeCode::BackGround; }

    // Red in the lowest byte: red + green x 256 + blue x 65536; set ignores
    // the highest byte.
    qint32 BackColor() const;
    void setBackColor(qint32 color);
    // Red and blue swapped (the RRGGBB form).
    qint32 BackColorRev() const;
    void setBackColorRev(qint32 color);
    quint8 BackColorRed() const { return m_red; }
    void setBackColorRed(quint8 v) { ModelRevision::Step(); m_red = v; }
    quint8 BackColorGreen() const { return m_green; }
    void setBackColorGreen(quint8 v) { ModelRevision::Step(); m_green = v; }
    quint8 BackColorBlue() const { return m_blue; }
    void setBackColorBlue(quint8 v) { ModelRevision::Step(); m_blue = v; }

    std::shared_ptr<clsObjBackGround> Copy() const;
    // Red, green and blue; the cursor stays on the blue cell.
    void Load(clsCSV &csv);
    void Save(clsCSV &csv) const;

private:
    quint8 m_blue = 255;
    quint8 m_green = 255;
    quint8 m_red = 255;
};

} // namespace vantor
