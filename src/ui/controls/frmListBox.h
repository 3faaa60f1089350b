#pragma once
// The modal pick list: the caller sets the caption and the lines, shows it
// and reads the chosen line ("" when nothing was chosen).
#include "foundation/Collection.h"

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;

namespace vantor {

class frmListBox : public QDialog {
    Q_OBJECT
public:
    explicit frmListBox(QWidget *parent = nullptr);

    QString SelValue() const { return m_value; }
    void SetList(const Collection<QString> &items);

    QListWidget *List1() const { return m_list; }
    QPushButton *cmdOK() const { return m_ok; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QListWidget *m_list;
    QPushButton *m_ok;
    QString m_value;
};

} // namespace vantor
