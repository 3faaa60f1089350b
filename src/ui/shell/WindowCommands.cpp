#include "ui/shell/WindowCommands.h"

#include <QHash>

namespace vantor {

namespace {
QHash<QString, WindowCommand> &commands()
{
    static QHash<QString, WindowCommand> table;
    return table;
}
} // namespace

void registerWindowCommand(const QString &name, WindowCommand command)
{
    if (command)
        commands().insert(name, std::move(command));
    else
        commands().remove(name);
}

WindowCommand windowCommand(const QString &name) { return commands().value(name); }

bool hasWindowCommand(const QString &name) { return commands().contains(name); }

bool runWindowCommand(const QString &name)
{
    const WindowCommand command = windowCommand(name);
    if (!command)
        return false;
    command();
    return true;
}

void clearWindowCommands() { commands().clear(); }

} // namespace vantor
