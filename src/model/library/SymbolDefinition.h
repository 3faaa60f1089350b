#pragma once
// What the library symbol asks of the definition object of its type: the
// type code and text, a copy of the settings into another definition of the
// same class, and the record cells written into the symbol's row; beside what
// the timeline reads of every definition. The definition classes keep
// everything else to themselves.
#include "foundation/VantorError.h"
#include "model/library/LibraryAllocator.h"
#include "model/timeline/TimelineSymbol.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace vantor {

class clsCSV;

class SymbolDefinition : public TimelineSymbolDefinition {
public:
    virtual qint32 eType() const = 0;
    virtual QString TypeText() const = 0;
    // Copies the settings into target, making a new definition of this class
    // when target is none. A target of another class is a type mismatch.
    virtual void CopyTo(std::shared_ptr<SymbolDefinition> &target) const = 0;
    // The definition's cells at the cursor; the symbol record ends the row.
    virtual void Load(clsCSV &csv) = 0;
    virtual void Save(clsCSV &csv) const = 0;

    // The size in pixels, for definitions that have one (frame-sequence
    // pictures, button states); the others answer no size.
    virtual bool HasSize() const { return false; }
    virtual qint32 Width() const { return 0; }
    virtual qint32 height() const { return 0; }
};

using SymbolDefinitionPtr = std::shared_ptr<SymbolDefinition>;

// The target of a CopyTo as its own class: a new one when target is none.
template <typename T>
std::shared_ptr<T> CopyTarget(std::shared_ptr<SymbolDefinition> &target)
{
    if (!target) {
        auto made = makeLibraryObject<T>();
        target = made;
        return made;
    }
    auto typed = std::dynamic_pointer_cast<T>(target);
    if (!typed)
        raiseError(ErrNo::TypeMismatch, QStringLiteral("CopyTo"), QStringLiteral("型が一致しません。"));
    return typed;
}

} // namespace vantor
