/*
 * Maps Qt's three check states to this class's 0, 1 and 2 and back, and keeps clicks from ever
 * choosing grey.
 */
#include "ui/properties/TriCheckBox.h"

namespace vantor {

TriCheckBox::TriCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
    // Qt's own number is ignored because it counts grey as 1 and checked as 2; value() gives this
    // class's numbers.
    connect(this, &QCheckBox::stateChanged, this, [this](int) { Q_EMIT valueChanged(value()); });
}

int TriCheckBox::value() const
{
    switch (checkState()) {
    case Qt::Checked:
        return Checked;
    case Qt::PartiallyChecked:
        return Grey;
    default:
        return Unchecked;
    }
}

void TriCheckBox::setValue(int v)
{
    if (v == Grey) {
        setTristate(true);
        setCheckState(Qt::PartiallyChecked);
    } else {
        setCheckState(v == Checked ? Qt::Checked : Qt::Unchecked);
    }
}

void TriCheckBox::nextCheckState()
{
    // Once grey has turned tristate on, Qt's default step would cycle through grey as well.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void SetMultiCheck(TriCheckBox *box, int flagsOn, int symbols)
{
    // Tested first, so 0 of 0 symbols gives unchecked; 2 of 3 gives grey.
    if (flagsOn == 0)
        box->setValue(TriCheckBox::Unchecked);
    else if (flagsOn == symbols)
        box->setValue(TriCheckBox::Checked);
    else
        box->setValue(TriCheckBox::Grey);
}

} // namespace vantor
