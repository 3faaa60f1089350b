#pragma once
// The snippet editor "コードスニペット編集": the list of snippet names (the
// new entry " 新規" first), the name and text of the selected one, and the
// commands to insert, overwrite, rename and delete snippets. It browses or
// edits: the boxes are open only while editing, the list and OK only while
// browsing. OK writes the user's snippet file; Cancel writes nothing.
#include "ui/script/SnippetFile.h"
#include "ui/shell/ModalDialog.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace vantor {

class frmSnippetEdit : public ModalDialog {
    Q_OBJECT
public:
    explicit frmSnippetEdit(QWidget *owner = nullptr);

    QListWidget *lstShortCut() const { return m_list; }
    QLineEdit *txtShortCut() const { return m_txtShortCut; }
    QPlainTextEdit *txtEdit() const { return m_txtEdit; }
    QPushButton *cmdEdit() const { return m_cmdEdit; }
    QPushButton *cmdInsShortCut() const { return m_cmdInsShortCut; }
    QPushButton *cmdWrite() const { return m_cmdWrite; }
    QPushButton *cmdDelete() const { return m_cmdDelete; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancelButton; }
    const SnippetList &snippets() const { return m_snippets; }
    bool editing() const;

    void EditToggle();
    void InsertSnippet();
    void OverwriteSnippet();
    void DeleteSnippet();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void UpdateEditButtons();
    bool CheckShortCutDefined();
    void listSelected();
    void reloadBoxes();
    void addToList(const QString &name);
    void removeFromList(const QString &name);
    void selectByName(const QString &name);
    // The selected snippet's place in the collection; -1 for the new entry.
    int selectedSnippet() const;
    QString boxText() const;
    void onOK();

    SnippetList m_snippets;
    bool m_listSwitch = false;
    QListWidget *m_list;
    QLineEdit *m_txtShortCut;
    QPlainTextEdit *m_txtEdit;
    QPushButton *m_cmdEdit, *m_cmdInsShortCut, *m_cmdWrite, *m_cmdDelete;
    QPushButton *m_ok, *m_cancelButton;
};

} // namespace vantor
