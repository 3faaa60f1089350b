#include "ui/options/OptionDialogBase.h"

#include <QPushButton>

namespace vantor {

OptionDialogBase::OptionDialogBase(QWidget *owner, const QString &caption, const QString &okCaption,
                                   const QString &cancelCaption)
    : NumberBoxDialog(owner, caption)
{
    auto *ok = new QPushButton(okCaption, this);
    auto *cancel = new QPushButton(cancelCaption, this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    ok->setDefault(true);
    // A click on OK or Cancel leaves the focus in the box being typed in:
    // OK then runs the boxes' checks itself, and a refused value keeps the
    // dialog open instead of being replaced behind the click's back.
    ok->setFocusPolicy(Qt::TabFocus);
    cancel->setFocusPolicy(Qt::TabFocus);
    bindButtons(ok, cancel);
}

} // namespace vantor
