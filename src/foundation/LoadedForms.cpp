/*
 * Counts loaded windows per case-folded name; an entry is erased when its count reaches 0, so the
 * key's presence alone answers IsFormLoaded.
 */
#include "foundation/LoadedForms.h"

#include <QHash>

namespace vantor {

namespace {
QHash<QString, int> &loaded()
{
    static QHash<QString, int> forms;
    return forms;
}
QString keyOf(const QString &name)
{
    return name.toCaseFolded();
}
} // namespace

void RegisterLoadedForm(const QString &name)
{
    ++loaded()[keyOf(name)];
}

void UnregisterLoadedForm(const QString &name)
{
    // A name that was never registered is left alone.
    const auto it = loaded().find(keyOf(name));
    if (it != loaded().end() && --it.value() <= 0)
        loaded().erase(it);
}

bool IsFormLoaded(const QString &name)
{
    return loaded().contains(keyOf(name));
}

} // namespace vantor
