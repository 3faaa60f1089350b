/*
 * Keeps a list of pictures, the size worked out from them and a display count, most of it in a
 * More block made on first need. Setters avoid making that block for a value that is already the
 * default, and pictures() reads the list without making anything. The record holds just the name
 * and the display count.
 */
#include "model/library/clsPropertyKoma.h"

#include "foundation/VBConvert.h"
#include "model/timeline/ModelRevision.h"
#include "model/timeline/RecordCells.h"
#include "foundation/clsCSV.h"

#include <algorithm>

namespace vantor {

// A field that pushes the object past 32 bytes stops the build; placed in More it doesn't add to
// this size.
static_assert(sizeof(clsPropertyKoma) <= 32);

clsPropertyKoma::More &clsPropertyKoma::more() const
{
    if (!m_more)
        m_more = std::make_unique<More>();
    return *m_more;
}

const std::shared_ptr<SymbolCollection> &clsPropertyKoma::Komas() const
{
    // Makes both the block and the list if missing, so code that only reads should go through
    // pictures() instead.
    More &m = more();
    if (!m.komas)
        m.komas = std::make_shared<SymbolCollection>();
    return m.komas;
}

void clsPropertyKoma::setKomas(const std::shared_ptr<SymbolCollection> &v)
{
    ModelRevision::Step();
    // Without a block there is no list to drop; with one, null must still be stored to remove the
    // old list.
    if (!v && !m_more)
        return;
    more().komas = v;
}

void clsPropertyKoma::setWidth(qint32 v)
{
    ModelRevision::Step();
    // Zero is stored only where a block exists, since it may have to replace an earlier width
    // there.
    if (v != 0 || m_more)
        more().width = v;
}

void clsPropertyKoma::setHeight(qint32 v)
{
    ModelRevision::Step();
    if (v != 0 || m_more)
        more().height = v;
}

void clsPropertyKoma::setDispCount(qint32 v)
{
    ModelRevision::Step();
    // Follows the same rule as the size setters, with kDefaultDispCount in place of zero.
    if (v != kDefaultDispCount || m_more)
        more().dispCount = v;
}

const SymbolCollection &clsPropertyKoma::pictures() const
{
    static const SymbolCollection none;
    return m_more && m_more->komas ? *m_more->komas : none;
}

std::vector<std::shared_ptr<TimelineSymbol>> clsPropertyKoma::colKomas() const { return pictures().items(); }

QString clsPropertyKoma::TypeText() const { return QStringLiteral("ｺﾏ動画"); }

void clsPropertyKoma::SetSize()
{
    ModelRevision::Step();
    // Width and height are maximised separately, so pictures of 100 x 50 and 60 x 80 give 100 x
    // 80, a size neither has. With no usable picture the result is 0 x 0.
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
    setWidth(w);
    setHeight(h);
}

void clsPropertyKoma::CopyTo(std::shared_ptr<SymbolDefinition> &target) const
{
    ModelRevision::Step();
    auto t = CopyTarget<clsPropertyKoma>(target);
    t->m_name = m_name;
    // The target gets a new collection, not the source's pointer, so the two symbols don't share
    // one list object. A source without a list passes null, which drops the target's.
    t->setKomas(m_more && m_more->komas ? std::make_shared<SymbolCollection>(*m_more->komas) : nullptr);
}

// Two cells, the cursor left on the second.
void clsPropertyKoma::Save(clsCSV &csv) const
{
    csv.setValue(m_name.text());
    csv.Right();
    csv.setValue(vb::CStr(int(DispCount())));
}

void clsPropertyKoma::Load(clsCSV &csv)
{
    ModelRevision::Step();
    takeName(csv, m_name);
    // The count is the record's last cell: the cursor stays on it.
    setDispCount(record::peekInt(csv));
}

} // namespace vantor
