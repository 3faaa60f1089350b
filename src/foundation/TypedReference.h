#pragma once
// A reference to a model object seen as one of its classes (As<clsLayer>(p)).
// The conversion is checked: a reference of another class gives an empty one
// rather than a blind cast.
#include "foundation/Collection.h"

#include <memory>

namespace vantor {

template <typename T, typename U>
std::shared_ptr<T> As(const std::shared_ptr<U> &object)
{
    return std::dynamic_pointer_cast<T>(object);
}

// Empties a collection; nothing for none.
template <typename T>
void ClearCollection(Collection<T> *collection)
{
    if (collection)
        collection->Clear();
}

} // namespace vantor
