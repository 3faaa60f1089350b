#pragma once
// The keyword editor "キーワード編集": the words and names of the five
// keyword groups and the eight colours of the script editor (comments,
// numbers, strings, the five groups). Edits live in the dialog until OK,
// which writes the user's copies of all six files and refreshes an open
// script editor; Cancel and the close box write nothing.
#include "ui/script/KeywordList.h"
#include "ui/shell/ModalDialog.h"

#include <array>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vantor {

class frmKeywordEdit : public ModalDialog {
    Q_OBJECT
public:
    static constexpr int GroupCount = 8;
    static constexpr int FirstKeywordGroup = 3;

    explicit frmKeywordEdit(QWidget *owner = nullptr);

    QComboBox *cboKeywordName() const { return m_cboKeywordName; }
    QPushButton *cmdEditName() const { return m_cmdEditName; }
    QListWidget *lstKeyword() const { return m_lstKeyword; }
    QPushButton *cmdAdd() const { return m_cmdAdd; }
    QPushButton *cmdEdit() const { return m_cmdEdit; }
    QPushButton *cmdDelete() const { return m_cmdDelete; }
    QLabel *lblColor() const { return m_lblColor; }
    QLabel *lblColorCode() const { return m_lblColorCode; }
    QLabel *picColorPrev() const { return m_picColorPrev; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancelButton; }
    qint32 GroupColor(int index) const { return m_colors[std::size_t(index)]; }

    // The commands, as their buttons run them.
    void Add();
    void Edit();
    void Delete();
    void Rename();
    void PickColor();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void loadFiles();
    void groupChanged(int index);
    void FillKeywordList(const KeywordList &words);
    void StoreKeywordList();
    // False when the word is a duplicate; drops another capitalisation of it
    // when adding (index -1).
    bool FindKeyword(const QString &word, int index);
    int insertWord(const QString &word);
    void DrawColorSample(qint32 color);
    void showColor();
    void updateWordButtons();
    void onOK();

    std::array<qint32, GroupCount> m_colors{};
    std::array<KeywordList, 5> m_words;
    int m_shown = -1;
    QComboBox *m_cboKeywordName;
    QPushButton *m_cmdEditName;
    QListWidget *m_lstKeyword;
    QPushButton *m_cmdAdd, *m_cmdEdit, *m_cmdDelete;
    QLabel *m_lblColor, *m_lblColorCode, *m_picColorPrev;
    QPushButton *m_ok, *m_cancelButton;
};

} // namespace vantor
