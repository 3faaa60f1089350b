#include "ui/controls/mToolTips.h"

#include <QWidget>

namespace vantor {

QWidget *CreateToolTipWindow(QWidget *parent)
{
    if (!parent)
        return nullptr;
    // One look on every system: the rectangular tip of the newer common
    // controls in its colours.
    parent->setStyleSheet(parent->styleSheet() +
                          QStringLiteral("QToolTip { color: #ffffff; background-color: rgb(56,112,168); "
                                         "border: 1px solid rgb(56,112,168); max-width: 1000px; }"));
    return parent;
}

} // namespace vantor
