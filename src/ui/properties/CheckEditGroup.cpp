#include "ui/properties/CheckEditGroup.h"

#include "ui/properties/TriCheckBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace vantor {

CheckEditGroup::CheckEditGroup(QWidget *owner, const QString &title, const QString &groupName,
                               const QString &checkText, const QString &checkName, const QString &editName)
{
    group = new QGroupBox(title, owner);
    group->setObjectName(groupName);
    check = new TriCheckBox(checkText, group);
    check->setObjectName(checkName);
    edit = new QPushButton(QStringLiteral("編集"), group);
    edit->setObjectName(editName);
    edit->setAutoDefault(false);
    auto *row = new QHBoxLayout(group);
    row->addWidget(check);
    row->addStretch(1);
    row->addWidget(edit);
}

CheckEditGroup CheckEditGroup::NineSlice(QWidget *owner)
{
    return CheckEditGroup(owner, QStringLiteral("９スライス（SWF8以降）"), QStringLiteral("picFra9Scale"),
                          QStringLiteral("９スライスを適用する"), QStringLiteral("chk9Scale"),
                          QStringLiteral("cmd9ScaleEdit"));
}

} // namespace vantor
