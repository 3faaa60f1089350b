#pragma once
// The shortcut editor "ショートカット編集": pick a category and a command,
// press a combination in the capture box and assign it ("割当"), or take the
// command's shortcut away ("解除"). A combination held by any command is
// refused with a message naming it. OK writes every group to the user copy
// of the shortcut file; the main window binds the new keys at its next
// activation. The editor changes the records of the tables in place, so
// Cancel relies on that binding to bring the file's keys back.
#include "ui/shell/ModalDialog.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vantor {

class ShortCutCaptureBox;
class ShortCutTables;
struct ShortCutRecord;

class frmShortCutEdit : public ModalDialog {
    Q_OBJECT
public:
    explicit frmShortCutEdit(ShortCutTables &tables, QWidget *owner = nullptr);
    ~frmShortCutEdit() override;

    QComboBox *cboCategory() const { return m_category; }
    QListWidget *lstCommand() const { return m_commands; }
    QLabel *lblNowShortCut() const { return m_now; }
    ShortCutCaptureBox *picNewShortCut() const { return m_capture; }
    QPushButton *cmdSet() const { return m_set; }
    QPushButton *cmdReset() const { return m_reset; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancelButton; }

    // The chosen command's record; null when none is chosen.
    ShortCutRecord *chosen() const;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void onCategory(int group);
    void showChosen();
    void assign();
    void removeShortCut();
    void writeAll();

    ShortCutTables &m_tables;
    QComboBox *m_category;
    QListWidget *m_commands;
    QLabel *m_now;
    ShortCutCaptureBox *m_capture;
    QPushButton *m_set, *m_reset, *m_ok, *m_cancelButton;
};

} // namespace vantor
