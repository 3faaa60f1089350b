#pragma once
// A framed group of a check that applies a setting and a button that opens
// the setting's editor: the 9-slice group of the sprite and the button
// dialog, the free-transformation group of the vector dialog.
#include <QString>

class QGroupBox;
class QPushButton;
class QWidget;

namespace vantor {

class TriCheckBox;

struct CheckEditGroup {
    // The names are the widgets' object names; the button reads "編集".
    CheckEditGroup(QWidget *owner, const QString &title, const QString &groupName, const QString &checkText,
                   const QString &checkName, const QString &editName);
    // The 9-slice group ("picFra9Scale", "chk9Scale", "cmd9ScaleEdit").
    static CheckEditGroup NineSlice(QWidget *owner);

    QGroupBox *group;
    TriCheckBox *check;
    QPushButton *edit; // never the dialog's default button
};

} // namespace vantor
