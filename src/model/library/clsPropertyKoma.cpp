#include "model/library/clsPropertyKoma.h"

#include "foundation/VBConvert.h"
#include "foundation/clsCSV.h"

#include <algorithm>

namespace vantor {

static_assert(sizeof(clsPropertyKoma) <= 56);

const std::shared_ptr<SymbolCollection> &clsPropertyKoma::Komas() const
{
    if (!m_komas)
        m_komas = std::make_unique<std::shared_ptr<SymbolCollection>>();
    if (!*m_komas)
        *m_komas = std::make_shared<SymbolCollection>();
    return *m_komas;
}

void clsPropertyKoma::setKomas(const std::shared_ptr<SymbolCollection> &v)
{
    if (!v && !m_komas)
        return;
    if (!m_komas)
        m_komas = std::make_unique<std::shared_ptr<SymbolCollection>>();
    *m_komas = v;
}

const SymbolCollection &clsPropertyKoma::pictures() const
{
    static const SymbolCollection none;
    return m_komas && *m_komas ? **m_komas : none;
}

std::vector<std::shared_ptr<TimelineSymbol>> clsPropertyKoma::colKomas() const { return pictures().items(); }

QString clsPropertyKoma::TypeText() const { return QStringLiteral("ｺﾏ動画"); }

void clsPropertyKoma::SetSize()
{
    qint32 w = 0, h = 0;
    for (const auto &picture : pictures()) {
        const SymbolPtr symbol = AsSymbolData(picture);
        if (!symbol || !symbol->PropertyData())
            continue;
        try {
            const SymbolDefinition &d = *symbol->PropertyData();
            w = std::max(w, d.Width());
            h = std::max(h, d.height());
        } catch (const VantorError &) {
            // A picture whose size cannot be read (a movie without its file) is passed over.
        }
    }
    m_width = w;
    m_height = h;
}

void clsPropertyKoma::CopyTo(std::shared_ptr<SymbolDefinition> &target) const
{
    auto t = CopyTarget<clsPropertyKoma>(target);
    t->m_name = m_name;
    t->setKomas(m_komas && *m_komas ? std::make_shared<SymbolCollection>(**m_komas) : nullptr);
}

// Two cells, the cursor left on the second.
void clsPropertyKoma::Save(clsCSV &csv) const
{
    csv.setValue(m_name);
    csv.Right();
    csv.setValue(vb::CStr(int(m_dispCount)));
}

void clsPropertyKoma::Load(clsCSV &csv)
{
    m_name = csv.Value();
    csv.Right();
    m_dispCount = vb::CLng(csv.Value());
}

} // namespace vantor
