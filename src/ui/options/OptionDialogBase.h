#pragma once
// What the settings dialogs of the Tools and File menus share: a number-box
// dialog whose OK is the default button and whose buttons never take the
// focus, so a click leaves the box being typed in and OK checks it itself.
#include "ui/shell/NumberBoxDialog.h"

#include <QString>

namespace vantor {

class OptionDialogBase : public NumberBoxDialog {
    Q_OBJECT
public:
    OptionDialogBase(QWidget *owner, const QString &caption, const QString &okCaption = QStringLiteral("&OK"),
                     const QString &cancelCaption = QStringLiteral("キャンセル(&C)"));
};

} // namespace vantor
