/*
 * Searches a sprite's timeline for loops, writes its preview movie, and copies and stores its
 * definition. The loop search alternates between CkHasLoop, which keeps the record of visited
 * sprites, and FindLoopPath, which goes through the layers and calls back into the sprites and
 * buttons placed there. Both share one LoopWalk for the whole search. Save and Load cover the
 * name, size, base point and 9-slice cells but not the layers, while CopyTo duplicates the layers
 * as well.
 */
#include "model/library/clsPropertySprite.h"
#include "model/library/LibraryCells.h"
#include "model/timeline/ModelRevision.h"
#include "model/library/SymbolPreviewFile.h"

#include "foundation/AppFolder.h"
#include "model/library/clsFontAdmin.h"
#include "model/library/LoopWalk.h"
#include "model/library/Scale9Cells.h"
#include "model/library/clsPropertyButton.h"
#include "model/library/clsSymbolData.h"
#include "model/timeline/LinkLayerFolderChildren.h"
#include "model/timeline/RecordCells.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsUndoRedo.h"
#include "swf/SWFAuthoringServices.h"
#include "swf/clsSWFAdmin.h"
#include "swf/format/SWFTwips.h"

namespace vantor {

// A library may hold a million sprites: the definition and its control
// block keep to one pool slot of 88 bytes.
static_assert(sizeof(clsPropertySprite) <= 72);

clsPropertySprite::clsPropertySprite() = default;

QString clsPropertySprite::TypeText() const { return QStringLiteral("ｽﾌﾟﾗｲﾄ"); }

// A depth-first search. The outermost call has no rootLayers: it empties path, takes its own
// layers as the root and lends its local walk to the nested calls. In the walk, onPath holds the
// sprites between the root and here, and clear holds those already searched without finding a
// loop, so a sprite placed in many spots is searched once.
bool clsPropertySprite::CkHasLoop(QString &path, qint32 depth, const LayerCollection *rootLayers, LoopWalk *walk) const
{
    LoopWalk own;
    if (!rootLayers) {
        path.clear();
        // A timeline without layers reaches nothing.
        if (!m_layers)
            return false;
        rootLayers = m_layers.get();
        walk = &own;
    } else if (!walk) {
        walk = &own;
    }
    // A sprite met again on the way holds a loop of its own.
    if (walk->onPath.count(this))
        return true;
    if (walk->clear.count(this))
        return false;
    // On the path only while its own layers are searched: a sprite placed twice side by side is no
    // loop, one met below itself is.
    walk->onPath.insert(this);
    const bool found = FindLoopPath(path, depth, rootLayers, *walk);
    walk->onPath.erase(this);
    if (!found)
        walk->clear.insert(this);
    return found;
}

// Stops at the first layer that leads to a loop and adds this sprite's line to path while the
// calls return.
bool clsPropertySprite::FindLoopPath(QString &path, qint32 depth, const LayerCollection *rootLayers,
                                     LoopWalk &walk) const
{
    if (!m_layers)
        return false;
    for (const auto &layer : *m_layers) {
        const SymbolPtr symbol = layer ? AsSymbolData(layer->SymbolData()) : nullptr;
        if (!symbol)
            continue;
        QString name;
        bool found = false;
        if (symbol->eType() == SymbolTypeCode::Sprite) {
            // The root is recognised by its layer list. A direct hit goes no deeper and leaves
            // path empty, so this sprite writes the first line.
            if (auto sprite = symbol->PropertyAs<clsPropertySprite>())
                found = sprite->m_layers.get() == rootLayers || sprite->CkHasLoop(path, depth + 1, rootLayers, &walk);
        } else if (symbol->eType() == SymbolTypeCode::Button) {
            if (auto button = symbol->PropertyAs<clsPropertyButton>()) {
                // A button writes its symbol's value into the line of the sprite that holds it.
                name = QStringLiteral(" | ") + symbol->Value();
                found = button->CkHasLoop(path, depth + 1, rootLayers, &walk);
            }
        }
        if (found) {
            // Lines arrive innermost first, so each outer one goes in front. If A holds B and B
            // holds A, B at depth 1 writes its line with two wide spaces, then A at depth 0 puts
            // its own above with one.
            const QString line = QString(depth + 1, QChar(0x3000)) + QStringLiteral("└「") + m_name.text() + name
                                 + QStringLiteral("」");
            path = path.isEmpty() ? line : line + QStringLiteral("\r\n") + path;
            return true;
        }
    }
    return false;
}

QString clsPropertySprite::PreviewPath()
{
    return SymbolPreviewPath();
}

void clsPropertySprite::PreView(SymbolCollection &symbols, const std::shared_ptr<clsFontAdmin> &fontAdmin) const
{
    PreView(symbols, fontAdmin, m_width, m_height);
}

void clsPropertySprite::PreView(SymbolCollection &symbols, const std::shared_ptr<clsFontAdmin> &fontAdmin,
                                qint32 width, qint32 height) const
{
    clsSWFAdmin movie;
    movie.SetDimension(0, width * SwfTwipsPerPixel, 0, height * SwfTwipsPerPixel, 0);
    movie.FrameRate = 24;
    const QString path = toStoredPath(PreviewPath());
    // Without layers an empty movie of the given size is still saved, so the path does not keep an
    // earlier preview.
    if (m_layers && m_layers->Count() >= 1) {
        movie.FontAdmin = fontAdmin;
        requireAuthoringServices(QStringLiteral("clsPropertySprite[PreView]"))
            .MakeEditSWF(movie, symbols, m_layers, 0, 1, path, 1, -1);
    } else {
        movie.SaveWorkFile(path);
    }
}

void clsPropertySprite::CopyTo(std::shared_ptr<SymbolDefinition> &target) const
{
    ModelRevision::Step();
    auto t = CopyTarget<clsPropertySprite>(target);
    t->m_name = m_name;
    t->m_width = m_width;
    t->m_height = m_height;
    t->m_baseX = m_baseX;
    t->m_baseY = m_baseY;
    t->m_scale9 = m_scale9;
    // A source without layers leaves the target without any, rather than with an empty list.
    std::shared_ptr<LayerCollection> layers;
    if (m_layers) {
        layers = std::make_shared<LayerCollection>();
        for (const auto &layer : *m_layers)
            layers->Add(layer->Copy());
        LinkAllLayerFolders(*layers);
    }
    t->m_layers = layers;
    // Any history the target had belongs to the layers just replaced.
    t->m_undo.reset();
}

void clsPropertySprite::Save(clsCSV &csv) const
{
    using namespace record;
    put(csv, m_name.text());
    putInt(csv, m_width);
    putInt(csv, m_height);
    putInt(csv, m_baseX);
    putInt(csv, m_baseY);
    putBool(csv, m_scale9.on());
    // The rectangle is written even when the flag is off, which keeps the number of cells the
    // same.
    SaveScale9Cells(csv, m_scale9.rect());
}

void clsPropertySprite::Load(clsCSV &csv)
{
    ModelRevision::Step();
    using namespace record;
    takeName(csv, m_name);
    // The numbers and flags in turn through one reader.
    CsvCellReader cells(csv);
    m_width = cells.integer();
    m_height = cells.integer();
    m_baseX = cells.integer();
    m_baseY = cells.integer();
    // An empty cell after the base point ends the reading; the 9-slice flag and rectangle then
    // keep their present values.
    if (cells.atEmpty())
        return;
    m_scale9.setOn(cells.boolean());
    m_scale9.setRect(LoadScale9Cells(cells));
}

} // namespace vantor
