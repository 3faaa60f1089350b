/*
 * Gives a button what it borrows from its state symbols: the size comes from the up state, the
 * generated hit area is a rectangle of that size, and the loop check goes on into the sprites the
 * states show. Two blocks made on demand, Links for the symbols and States for transforms and IDs,
 * let a plain button stay small; code that only reads must cope with either being absent. Save and
 * Load share one cell order that ends with the down and over transforms.
 */
#include "model/library/clsPropertyButton.h"

#include "model/library/LibraryCells.h"
#include "model/timeline/ModelRevision.h"
#include "model/library/LoopWalk.h"
#include "model/library/Scale9Cells.h"
#include "model/library/clsPropertySprite.h"
#include "model/library/clsPropertyVector.h"
#include "import/vector/clsVector.h"
#include "model/timeline/ProjectFileVersion.h"
#include "model/timeline/RecordCells.h"
#include "swf/format/SWFTwips.h"

#include <algorithm>
#include <vector>

namespace vantor {

namespace {
// Files from this version on carry the down and over transforms.
constexpr qint32 kStateMatrixCells = FileVersionCode(0, 5, 12);
} // namespace

// A library may hold a million buttons: the definition and its control
// block keep to one pool slot of 72 bytes.
static_assert(sizeof(clsPropertyButton) <= 56);

// Shared by the buttons that have no Links block. All its pointers are null, so links() can return
// a reference without allocating.
const clsPropertyButton::Links clsPropertyButton::kNoLinks;

QString clsPropertyButton::TypeText() const { return QStringLiteral("ﾎﾞﾀﾝ"); }

// The pointer is borrowed from the up symbol and is null when there is no up symbol or it has no
// definition.
const SymbolDefinition *clsPropertyButton::upDefinition() const
{
    const SymbolPtr up = AsSymbolData(links().up);
    return up ? up->PropertyData() : nullptr;
}

const SymbolDefinition *clsPropertyButton::sizeDefinition() const
{
    // Down the up states to the first that is no button. A damaged file can
    // make the chain come back to a button met before: such a button has no
    // size (asking the next button in turn would never end).
    std::vector<const clsPropertyButton *> met{this};
    const SymbolDefinition *d = upDefinition();
    // The cast of a null pointer is null, so a missing up symbol ends the walk too and null is
    // returned. If A shows B and B shows a sprite, the sprite is returned; if B shows A again, A
    // is found in met and there is no size.
    while (const auto *button = dynamic_cast<const clsPropertyButton *>(d)) {
        if (std::find(met.begin(), met.end(), button) != met.end())
            return nullptr;
        met.push_back(button);
        d = button->upDefinition();
    }
    return d;
}

qint32 clsPropertyButton::Width() const
{
    const SymbolDefinition *d = sizeDefinition();
    return d ? d->Width() : 0;
}

qint32 clsPropertyButton::height() const
{
    const SymbolDefinition *d = sizeDefinition();
    return d ? d->height() : 0;
}

void clsPropertyButton::SetNewHitRect()
{
    ModelRevision::Step();
    const SymbolDefinition *d = upDefinition();
    if (!d)
        return;
    // Pixels become twips, 20 to the pixel: an up symbol of 100 x 40 gives 2000 x 800.
    const qint32 w = d->Width() * SwfTwipsPerPixel, h = d->height() * SwfTwipsPerPixel;
    qint32 x = 0, y = 0;
    // A sprite's contents are placed around its base point, so the rectangle starts at the negated
    // base: base (10, 5) gives x = -200, y = -100.
    if (const auto *sprite = dynamic_cast<const clsPropertySprite *>(d)) {
        x = -sprite->baseX() * SwfTwipsPerPixel;
        y = -sprite->baseY() * SwfTwipsPerPixel;
    }
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->setEType(SymbolTypeCode::Vector);
    clsVector rect;
    rect.SetRectShape(x, y, w, h, 0);
    auto vector = symbol->PropertyAs<clsPropertyVector>();
    // These sizes are in twips, because w and h were already multiplied above.
    vector->setWidth(w);
    vector->setHeight(h);
    vector->setInVector(rect.inVector());
    putLink(&Links::autoHit, symbol);
}

bool clsPropertyButton::CkHasLoop(QString &path, qint32 level, const LayerCollection *target, LoopWalk *walk) const
{
    // Only the outermost call clears the path; a call from a sprite's walk passes a target and
    // must keep the path gathered so far.
    if (!target)
        path.clear();
    for (const auto &state : {links().up, links().over, links().down, links().hit}) {
        const SymbolPtr symbol = AsSymbolData(state);
        if (!symbol || symbol->eType() != SymbolTypeCode::Sprite)
            continue;
        auto sprite = symbol->PropertyAs<clsPropertySprite>();
        if (!sprite)
            continue;
        // With a target, the sprite's own layers are compared first, through layersIfMade, and
        // only then is the walk carried on with the same level and walk state. Without one, each
        // state's sprite starts its own check from level 0.
        const bool found = target ? (sprite->layersIfMade() == target || sprite->CkHasLoop(path, level, target, walk))
                                  : sprite->CkHasLoop(path, 0, nullptr);
        if (found)
            return true;
    }
    return false;
}

// Const, yet it may allocate: m_states is mutable so that the const transform getters can make the
// block. Use matrixIfMade or test m_states where a read must not allocate.
clsPropertyButton::States &clsPropertyButton::states() const
{
    if (!m_states)
        m_states = std::make_unique<States>();
    return *m_states;
}

// Returns the slot itself, not a copy of the pointer, so the reference shows later changes to the
// slot and is valid only while its States block lives.
const std::shared_ptr<clsButtonMatrix> &clsPropertyButton::made(std::shared_ptr<clsButtonMatrix> &matrix)
{
    if (!matrix)
        matrix = std::make_shared<clsButtonMatrix>();
    return matrix;
}

// A transform not yet made is the untransformed state.
bool clsPropertyButton::IsMatrixSet(const clsButtonMatrix *matrix)
{
    // Only the position and the colour effect count. A matrix that exists but has neither is
    // treated like one never made, and SaveMatrix writes it as a single false cell.
    return matrix
           && (matrix->TranslatePosX() != 0 || matrix->TranslatePosY() != 0 || !matrix->fltEditColor->CkDefault());
}

const clsButtonMatrix *clsPropertyButton::matrixIfMade(MatrixSlot which) const
{
    return m_states ? (m_states.get()->*which).get() : nullptr;
}

void clsPropertyButton::CopyMatrix(clsPropertyButton &target, MatrixSlot which) const
{
    const clsButtonMatrix *source = matrixIfMade(which);
    // A transform not yet made on both sides is the untransformed state
    // already.
    if (!source && !target.matrixIfMade(which))
        return;
    // Used when only the target has a transform: its old values must be overwritten with the
    // defaults, or the copy would keep a shift the source doesn't have.
    static const clsButtonMatrix untransformed;
    const clsButtonMatrix &from = source ? *source : untransformed;
    const std::shared_ptr<clsButtonMatrix> &dest = made(target.states().*which);
    dest->setTranslatePos(from.TranslatePos());
    from.fltEditColor->CopyTo(dest->fltEditColor);
}

void clsPropertyButton::CopyTo(std::shared_ptr<SymbolDefinition> &target) const
{
    ModelRevision::Step();
    auto t = CopyTarget<clsPropertyButton>(target);
    t->m_name = m_name;
    // The state symbols are shared with the source, not duplicated. A null link clears the
    // target's old one, but allocates nothing in a target without a Links block.
    t->putLink(&Links::hit, links().hit);
    t->putLink(&Links::down, links().down);
    t->putLink(&Links::over, links().over);
    t->putLink(&Links::up, links().up);
    t->m_autoHitTest = m_autoHitTest;
    CopyMatrix(*t, &States::down);
    CopyMatrix(*t, &States::over);
}

// The cell count varies: one false cell, or true followed by x, y and the colour effect's cells.
// LoadMatrix has to branch on that first cell to stay in step.
void clsPropertyButton::SaveMatrix(clsCSV &csv, MatrixSlot which) const
{
    using namespace record;
    const clsButtonMatrix *matrix = matrixIfMade(which);
    if (!IsMatrixSet(matrix)) {
        putBool(csv, false);
        return;
    }
    putBool(csv, true);
    putInt(csv, matrix->TranslatePosX());
    putInt(csv, matrix->TranslatePosY());
    matrix->fltEditColor->Save(csv);
}

void clsPropertyButton::LoadMatrix(clsCSV &csv, MatrixSlot which)
{
    ModelRevision::Step();
    using namespace record;
    if (!takeBool(csv)) {
        // An untransformed state: a transform made before is set back, none
        // is made for it.
        if (m_states && m_states.get()->*which) {
            clsButtonMatrix &matrix = *(m_states.get()->*which);
            matrix.setTranslatePos(POINT{0, 0});
            matrix.fltEditColor->SetDefault();
        }
        return;
    }
    clsButtonMatrix &matrix = *made(states().*which);
    matrix.setTranslatePosX(takeInt(csv));
    matrix.setTranslatePosY(takeInt(csv));
    matrix.fltEditColor->Load(csv);
}

void clsPropertyButton::Save(clsCSV &csv) const
{
    using namespace record;
    put(csv, m_name.text());
    putBool(csv, m_autoHitTest);
    putBool(csv, m_scale9.on());
    SaveScale9Cells(csv, m_scale9.rect());
    // Down comes before over, as in Load; the up transform is not stored.
    SaveMatrix(csv, &States::down);
    SaveMatrix(csv, &States::over);
}

void clsPropertyButton::Load(clsCSV &csv)
{
    ModelRevision::Step();
    using namespace record;
    takeName(csv, m_name);
    {
        // The flags and the rectangle in turn through one reader.
        CsvCellReader cells(csv);
        m_autoHitTest = cells.boolean();
        // A record that stops after the hit flag ends the load here, so the 9-slice settings and
        // the transforms keep the values they had.
        if (cells.atEmpty())
            return;
        m_scale9.setOn(cells.boolean());
        m_scale9.setRect(LoadScale9Cells(cells));
    }
    // Older files have no such cells, and reading them anyway would take cells that belong to
    // whatever follows.
    if (ProjectFileVersion() >= kStateMatrixCells) {
        LoadMatrix(csv, &States::down);
        LoadMatrix(csv, &States::over);
    }
}

} // namespace vantor
